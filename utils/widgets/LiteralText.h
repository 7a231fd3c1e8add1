#pragma once
// Text from outside (the content server's names and descriptions, the
// accounting package's names and memos, a file's name or text, an error a
// server wrote) as a label or a tool tip shows it: literally, and within what
// its layout may cost.
//
// A label (in its default format), a tool tip and an item's tool tip read a
// text as rich text as soon as it looks like some (Qt::mightBeRichText: a
// known tag on its first line), and rich text reads every picture and style
// sheet it names, by file name too: a label given <img src="/path/to/pipe">
// waits on the pipe for good, one given a sheet of /dev/zero fills memory.
// And Qt lays a label's or tool tip's text out whole each time it measures
// it (a text of 1 MB took 2 s in a label, 7 s in a tool tip), so a text is
// cut to far more than either ever shows.
#include <QString>

class QLabel;

namespace torvane {

// Characters (UTF-16 units) of an outside text a label or tool tip shows.
inline constexpr int kMaxLiteralChars = 4096;

// Text within kMaxLiteralChars (cut between characters, "..." after a cut)
// and the marks after a character capped as in every bounded text.
QString LiteralTextBeginning(const QString& text);

// Label shows Text literally: as plain text from now on, bounded.
void SetLiteralText(QLabel& label, const QString& text);

// What a tool tip (a widget's, an action's, an item's) is given to show
// Text literally: the text bounded, and escaped when Qt would take it for
// rich text.
QString LiteralToolTip(const QString& text);

} // namespace torvane
