#pragma once
// The header band of the small dialogs: a picture from the main window's
// images and a bold title on the base colour, with a sunken line under it,
// and the wrapped explanation that follows.
#include <QString>

class QFrame;
class QLabel;
class QMargins;
class QVBoxLayout;
class QWidget;

namespace torvane {

struct TDialogHeader {
    QWidget* Panel = nullptr; // the picture ("HeaderImage") and title ("HeaderLabel")
    QFrame* Line = nullptr;   // the line under the panel
};

// A panel on the base colour, as the dialogs' headers and title bands are.
QWidget* CreateBasePanel(QWidget* owner, const QString& objectName);

// Creates the header widgets as children of owner; the caller lays them out.
TDialogHeader CreateDialogHeader(QWidget* owner, const QString& objectName, int imageIndex, int imageSize,
                                 const QString& title);

// Lays owner out as the header dialogs are: the header and its line on top,
// under them a body with bodyMargins that takes the rest of the height, and 8
// pixels below it. Returns the body's layout for the caller to fill; spacing
// between the header, line and body: the style's when -1.
QVBoxLayout* LayOutBelowHeader(QWidget* owner, const TDialogHeader& header, const QMargins& bodyMargins,
                               int spacing = -1);

// The word-wrapped explanation under the header ("InfoLabel").
QLabel* CreateInfoLabel(const QString& text, QWidget* owner);

} // namespace torvane
