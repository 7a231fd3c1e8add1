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
// And Qt lays a label's, a tool tip's or a cell's text out whole each time
// it measures it (a text of 1 MB took 2 s in a label, 7 s in a tool tip, up
// to 5 s in a cell; one word of 4,096 characters 0.4 s in a wrapped label),
// so a text is cut to what its place shows (utils/TextPlace.h) before Qt
// sees it.
//
// So a window's labels and tool tips are plain unless the program's own
// rich text opts in (SetOwnRichText), whoever made them and whatever they
// are given; the helpers below add the bound. tools/check_literal_text.py
// keeps every other way to rich text out of the program.
#include <QString>
#include <QStringList>

#include <string_view>

#include "utils/TextPlace.h"

class QCoreApplication;
class QLabel;

namespace torvane {

// Characters (UTF-16 units) of an outside text a label or tool tip shows.
inline constexpr int kMaxLiteralChars = kLabelPlace.MaxChars;

// Text as a label or a tool tip shows it (kLabelPlace: its words broken or
// cut, "…" where anything was left out).
QString LiteralTextBeginning(const QString& text);

// Text as a cell or an item of a view, a list or a combo box's list shows
// it (kCellPlace). The door for every outside text a view draws: given to
// an item (QTreeWidgetItem, QListWidgetItem, a combo box's), or drawn by a
// delegate (TCellTextDelegate) from a model that keeps the text whole.
QString CellText(const QString& text);
// The same of a UTF-8 text, converted only as far as the place shows it.
QString CellText(std::string_view text);
QStringList CellTexts(const QStringList& texts);

// Label shows Text literally: as plain text from now on, bounded.
void SetLiteralText(QLabel& label, const QString& text);
// The same of a UTF-8 text, converted only as far as the label shows it.
void SetLiteralText(QLabel& label, std::string_view text);

// What a tool tip (a widget's, an action's, an item's) is given to show
// Text literally: the text bounded (every tool tip is plain, see below).
QString LiteralToolTip(const QString& text);

// Makes plain text the default of every label of the application: a label
// still in Qt's automatic format when it is polished becomes plain. Qt reads
// a label's text (and the files its rich text names) only when it first
// measures, lays out or paints it, and polishes it before it is shown or
// asked its size hint (a label measured by heightForWidth before it is shown
// is not, so such a label takes its text by SetLiteralText). Qt's tool tips are such a label, polished before it is
// given its text, so every tool tip is plain: a widget's, an action's, an
// item's, a tab's or a header's. And a view still drawing with Qt's own
// item delegate when it is polished draws with TCellTextDelegate, so every
// view's cells are fitted (CellText) whatever its model holds. Installed
// once, by the program's application object and by the window tests'.
void InstallPlainTextByDefault(QCoreApplication& application);

// Label shows Html, rich text the program wrote itself from its own words
// and escaped values (a link it makes, the task dialog's footer): the one
// way a label is rich.
void SetOwnRichText(QLabel& label, const QString& html);

} // namespace torvane
