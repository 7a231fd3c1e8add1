#pragma once
// What the pages of the scheduling options share: the header panel (title,
// text, a 48-pixel picture of the main window's list) over the page's body,
// the bold headings inside it, and the line that tells why its
// company-wide settings are read-only.
#include <QString>
#include <string>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace torvane {

class TOptionsBaseFrame;

// Lays the page out: the header on top ("HeaderPanel"), then the body whose
// layout is returned for the page to fill.
QVBoxLayout* LayOutOptionsPage(TOptionsBaseFrame* page, const QString& title, const QString& text, int imageIndex);
QLabel* BoldLabel(const QString& text, QWidget* parent);
// A word-wrapped explanation.
QLabel* WrappedLabel(const QString& text, QWidget* parent);
// Puts on top of the body, when refusal is not empty, a line with the
// information picture and refusal ("RightsHintLabel" holds the text); null
// otherwise.
QLabel* AddRightsHint(QVBoxLayout* body, QWidget* page, const std::string& refusal);

} // namespace torvane
