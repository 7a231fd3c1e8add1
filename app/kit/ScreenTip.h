#pragma once
// The ribbon's rich tool tip: a bold header, the text under it indented a
// little and, when given, a footer under a thin rule. It shows where the
// widget would show its tool tip and hides as a tool tip does: the mouse
// leaving, a click, a key, the widget hidden. Built of plain labels (the
// header is bold by its font), so its texts are the program's own words
// shown as written.
#include <QString>

class QWidget;

namespace torvane {

// Widths, in pixels, the tip's text wraps at and the text is indented by.
inline constexpr int kScreenTipWrapWidth = 300;
inline constexpr int kScreenTipTextIndent = 12;

// Target shows the screen tip instead of Qt's plain tool tip. Its toolTip()
// (what accessibility and a plain reader see) becomes the same words a line
// each: the header, the text and, after an empty line, the footer. The tip
// window is named "ScreenTip", its parts "ScreenTipHeader", "ScreenTipText",
// "ScreenTipRule" and "ScreenTipFooter". Set again, it replaces the former.
void SetScreenTip(QWidget& target, const QString& header, const QString& text, const QString& footer = QString());

} // namespace torvane
