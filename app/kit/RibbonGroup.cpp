/*
 * Assembles ribbon groups and panel header bars from plain Qt layouts. A group puts one frame into
 * its tool bar; in it, a horizontal row of entries stands above the caption. Large buttons and
 * separators join that row directly, while small buttons, button rows and controls go through
 * NextCell into a grid column. column_ and row_ mark the next free place, so the order of the Add
 * calls is the order on screen.
 */
#include "RibbonGroup.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstring>

#include "utils/widgets/ImageList.h"

namespace torvane {

namespace {

// row_ at this value means the column is full; the header starts row_ at the same 3.
constexpr int kRows = 3;

} // namespace

TRibbonGroup::TRibbonGroup(const QString& objectName, const QString& caption, QWidget* parent)
    : QToolBar(caption, parent) {
    setObjectName(objectName);
    setMovable(false);
    setFloatable(false);
    setAllowedAreas(Qt::NoToolBarArea);
    setIconSize(QSize(16, 16));
    setProperty("RibbonGroup", true);
    // A group keeps the width its buttons and captions need.
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);

    auto* frame = new QWidget(this);
    frame->setObjectName(objectName + "Body");
    auto* outer = new QVBoxLayout(frame);
    outer->setContentsMargins(4, 2, 4, 0);
    outer->setSpacing(0);
    body_ = new QWidget(frame);
    columns_ = new QHBoxLayout(body_);
    columns_->setContentsMargins(0, 0, 0, 0);
    columns_->setSpacing(2);
    outer->addWidget(body_, 1);
    caption_ = new QLabel(caption, frame);
    caption_->setObjectName("RibbonGroupCaption");
    caption_->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    outer->addWidget(caption_);
    addWidget(frame);
}

QString TRibbonGroup::Caption() const { return caption_->text(); }

// Makes, wires and records a button but does not place it: it starts as a child of body_ and moves
// when a caller adds it to a layout. The action needs its object name beforehand: "Open" gives
// "OpenLargeButton" or "OpenButton".
QToolButton* TRibbonGroup::MakeButton(QAction* action, bool large, QMenu* menu) {
    auto* button = new QToolButton(body_);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setObjectName(action->objectName() + (large ? "LargeButton" : "Button"));
    if (large) {
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(24, 24));
        button->setMinimumWidth(44);
        // Never narrower than its caption: a narrow window must not cut it.
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(16, 16));
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    if (menu) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    // Follows the command's visibility like the bar items do.
    const auto follow = [button, action] { button->setVisible(action->isVisible()); };
    connect(action, &QAction::changed, button, follow);
    // The signal reports only later changes, so the present state is applied here.
    follow();
    buttons_.push_back(button);
    return button;
}

QToolButton* TRibbonGroup::AddLarge(QAction* action, QMenu* menu) {
    QToolButton* button = MakeButton(action, true, menu);
    columns_->addWidget(button);
    // Closes the open column: after two small buttons and a large one, the next small button
    // starts a column to the right of the large one instead of filling the old one's third row.
    column_ = nullptr;
    row_ = kRows;
    return button;
}

// Makes sure column_ has a free row and returns the widget holding its grid. The caller must then
// place its entry at row_ and advance it: small buttons take rows 0, 1 and 2, then row_ is 3 and a
// fourth opens a new column at row 0.
QWidget* TRibbonGroup::NextCell() {
    if (!column_ || row_ >= kRows) {
        auto* column = new QWidget(body_);
        column_ = new QGridLayout(column);
        column_->setContentsMargins(0, 0, 0, 0);
        column_->setSpacing(0);
        column_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        columns_->addWidget(column);
        row_ = 0;
    }
    return column_->parentWidget();
}

QToolButton* TRibbonGroup::AddSmall(QAction* action, QMenu* menu) {
    NextCell();
    QToolButton* button = MakeButton(action, false, menu);
    column_->addWidget(button, row_++, 0, Qt::AlignLeft);
    return button;
}

void TRibbonGroup::AddButtonRow(const std::vector<QAction*>& actions) {
    QWidget* cell = NextCell();
    auto* row = new QWidget(cell);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QAction* action : actions) {
        QToolButton* button = MakeButton(action, false, nullptr);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setParent(row);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    // The whole strip counts as one of the three rows, however many buttons it holds.
    column_->addWidget(row, row_++, 0, Qt::AlignLeft);
}

void TRibbonGroup::AddControl(QWidget* control) {
    QWidget* cell = NextCell();
    control->setParent(cell);
    column_->addWidget(control, row_++, 0, Qt::AlignLeft);
}

void TRibbonGroup::AddGroupSeparator() {
    auto* line = new QFrame(body_);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    columns_->addWidget(line);
    column_ = nullptr;
    row_ = kRows;
}

TPanelHeader::TPanelHeader(const QString& objectName, const QString& caption, QWidget* parent) : QFrame(parent) {
    setObjectName(objectName);
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    setFixedHeight(24);
    auto* layout = new QHBoxLayout(this);
    // The right margin keeps the caption clear of the close button, which is not in the layout: 18
    // pixels of button plus 4 to the edge take 22 of the 28.
    layout->setContentsMargins(4, 2, 28, 2);
    layout->setSpacing(4);
    image_ = new QLabel(this);
    image_->setFixedSize(16, 16);
    caption_ = new QLabel(caption, this);
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    layout->addWidget(image_);
    layout->addWidget(caption_, 1);
    closeButton_ = new QToolButton(this);
    // Drops the last six characters, expected to be "Header": "FilesHeader" gives
    // "FilesCloseButton".
    closeButton_->setObjectName(objectName.left(objectName.size() - int(strlen("Header"))) + "CloseButton");
    closeButton_->setAutoRaise(true);
    closeButton_->setToolTip("Close");
    closeButton_->setText(QStringLiteral("\u2715"));
    closeButton_->setFixedSize(18, 18);
    connect(closeButton_, &QToolButton::clicked, this, &TPanelHeader::CloseClicked);
    SetFocused(false);
}

void TPanelHeader::SetImage(TImageList* images, int index) {
    image_->setPixmap(images ? images->Image(index) : QPixmap());
}

QString TPanelHeader::Caption() const { return caption_->text(); }

void TPanelHeader::SetFocused(bool focused) {
    focused_ = focused;
    QPalette palette = this->palette();
    // Window is the role the bar's background is filled with, which relies on
    // setAutoFillBackground in the constructor.
    palette.setColor(QPalette::Window, focused ? QColor(0xfd, 0xe7, 0xa6) : QColor(0xd5, 0xe3, 0xf5));
    setPalette(palette);
}

void TPanelHeader::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    PlaceCloseButton();
}

void TPanelHeader::PlaceCloseButton() {
    // In a bar 200 wide and 24 high, the 18-pixel button lands at x 178, y 3.
    closeButton_->move(width() - closeButton_->width() - 4, (height() - closeButton_->height()) / 2);
}

} // namespace torvane
