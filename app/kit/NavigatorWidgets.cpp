/*
 * Supplies the widgets of a navigator frame, which handle mouse, key and paint events and leave
 * the decisions to the frame. The tree passes events on through optional std::function handlers,
 * for mouse and keys after Qt's own handling, and asks OnDragOver before it takes a drop. The
 * header, the flow panel and the splitter bar report through signals instead. A header's hot and
 * pressed looks are states the frame sets through SetHot and SetPressed; its own mouse events only
 * emit signals.
 */
#include "NavigatorWidgets.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "utils/widgets/ImageList.h"
#include "utils/widgets/LiteralText.h"

namespace torvane {

int VirtualKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_PageUp:
        return kVirtualKeyPageUp;
    case Qt::Key_PageDown:
        return kVirtualKeyPageDown;
    case Qt::Key_End:
        return kVirtualKeyEnd;
    case Qt::Key_Home:
        return kVirtualKeyHome;
    case Qt::Key_Left:
        return kVirtualKeyLeft;
    case Qt::Key_Up:
        return kVirtualKeyUp;
    case Qt::Key_Right:
        return kVirtualKeyRight;
    case Qt::Key_Down:
        return kVirtualKeyDown;
    default:
        return 0;
    }
}

// The four arrow codes are consecutive, 37 to 40, so one range test covers them. End (35) and Home
// (36) fall just below it and give false, as does the 0 that VirtualKeyOf returns for other keys.
bool OpensSelectionOnKeyUp(int virtualKey) {
    return virtualKey == kVirtualKeyPageUp || virtualKey == kVirtualKeyPageDown ||
           (virtualKey >= kVirtualKeyLeft && virtualKey <= kVirtualKeyDown);
}

// ---------------------------------------------------------------------------
// TNavigatorTree

TNavigatorTree::TNavigatorTree(const QString& objectName, QWidget* parent) : QTreeWidget(parent) {
    setObjectName(objectName);
    setHeaderHidden(true);
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setExpandsOnDoubleClick(true);
    // The selection keeps its colour when the tree loses the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
}

// itemAt matches anywhere in the row, while visualItemRect starts after the indent. Only the left
// edge is compared, so a point to the right of the text in the same row still yields the item.
QTreeWidgetItem* TNavigatorTree::ItemOnLabel(const QPoint& point) const {
    QTreeWidgetItem* item = itemAt(point);
    if (!item)
        return nullptr;
    const QRect rect = visualItemRect(item);
    return point.x() >= rect.left() ? item : nullptr;
}

// Walks depth first with an explicit stack, pushing in reverse so that the first sibling is popped
// first: roots A (with child A1) and B are visited as A, A1, B.
void TNavigatorTree::ForEachItem(const std::function<void(QTreeWidgetItem*)>& visit) const {
    std::vector<QTreeWidgetItem*> stack;
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        stack.push_back(topLevelItem(i));
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back();
        stack.pop_back();
        visit(item);
        // The children are read after the visit, so visit may change them, but it must not delete
        // the item itself or an item still waiting on the stack.
        for (int i = item->childCount() - 1; i >= 0; --i)
            stack.push_back(item->child(i));
    }
}

// Qt's handling runs first, so the handler sees the current item and selection as the press left
// them.
void TNavigatorTree::mousePressEvent(QMouseEvent* event) {
    QTreeWidget::mousePressEvent(event);
    if (OnMouseDown)
        OnMouseDown(event);
}

void TNavigatorTree::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidget::mouseReleaseEvent(event);
    if (OnMouseUp)
        OnMouseUp(event);
}

void TNavigatorTree::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    if (OnDoubleClick)
        OnDoubleClick(event);
}

// A held key produces repeated release events; skipping them makes the handler run once, at the
// real release. Keys without a code reach it as 0.
void TNavigatorTree::keyReleaseEvent(QKeyEvent* event) {
    QTreeWidget::keyReleaseEvent(event);
    if (OnKeyUp && !event->isAutoRepeat())
        OnKeyUp(VirtualKeyOf(event->key()));
}

// Replaces Qt's version, which would remove the selected rows itself after a completed move; here
// the tree's items change only through the handlers.
void TNavigatorTree::startDrag(Qt::DropActions supportedActions) {
    if (!currentItem())
        return;
    auto* data = new QMimeData;
    data->setData(kNavigatorNodeMimeType, objectName().toUtf8());
    // The drag takes ownership of the mime data, and Qt deletes the drag object after exec, so
    // neither is freed here.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QIcon icon = currentItem()->icon(0);
    if (!icon.isNull())
        drag->setPixmap(icon.pixmap(16, 16));
    drag->exec(supportedActions, Qt::MoveAction);
}

// source() is null for a drag from another application, so OnDragOver has to cope with null.
// Without a handler every drag is refused.
void TNavigatorTree::dragEnterEvent(QDragEnterEvent* event) {
    if (OnDragOver && OnDragOver(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TNavigatorTree::dragMoveEvent(QDragMoveEvent* event) {
    if (OnDragOver && OnDragOver(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Asks OnDragOver once more, since the answer may have changed since the last move. The base class
// is not called, so Qt inserts nothing and OnDragDrop does the whole transfer.
void TNavigatorTree::dropEvent(QDropEvent* event) {
    if (OnDragOver && OnDragOver(event->source()) && OnDragDrop) {
        event->acceptProposedAction();
        OnDragDrop(event->source());
    } else {
        event->ignore();
    }
}

// ---------------------------------------------------------------------------
// THeaderPanel

THeaderPanel::THeaderPanel(const QString& objectName, const QString& caption, QWidget* parent) : QFrame(parent) {
    setObjectName(objectName);
    setFixedHeight(19);
    auto* layout = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the contents off the border line that paintEvent draws in the
    // last pixel row, leaving 18 of the 19 pixels for the 16-pixel image.
    layout->setContentsMargins(4, 0, 4, 1);
    layout->setSpacing(4);
    image_ = new QLabel(this);
    image_->setObjectName(objectName + "Image");
    image_->setFixedSize(16, 16);
    image_->hide();
    caption_ = new QLabel(this);
    SetLiteralText(*caption_, caption);
    caption_->setObjectName(objectName + "Caption");
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    layout->addWidget(image_);
    layout->addWidget(caption_, 1);
}

QString THeaderPanel::Caption() const { return caption_->text(); }

void THeaderPanel::SetCaption(const QString& caption) { SetLiteralText(*caption_, caption); }

// The label is hidden when there is no pixmap, so the layout gives its room to the caption.
// Without a list the stored index becomes -1, whatever index was passed.
void THeaderPanel::SetImage(TImageList* images, int index) {
    imageIndex_ = images ? index : -1;
    const QPixmap pixmap = images ? images->Image(index) : QPixmap();
    image_->setPixmap(pixmap);
    image_->setVisible(!pixmap.isNull());
}

void THeaderPanel::SetPressed(bool pressed) {
    pressed_ = pressed;
    update();
}

void THeaderPanel::SetHot(bool hot) {
    hot_ = hot;
    update();
}

void THeaderPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QColor top(0xe3, 0xef, 0xff), bottom(0xaf, 0xd2, 0xff);
    if (hot_) {
        top = QColor(0xff, 0xf5, 0xcc);
        bottom = QColor(0xff, 0xd9, 0x7a);
    }
    // Swapping after the hot colours are chosen lets both states combine: a hot, pressed header
    // shows the hot gradient upside down.
    if (pressed_)
        std::swap(top, bottom);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(rect(), gradient);
    painter.setPen(QColor(0x65, 0x8d, 0xc7));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void THeaderPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit MouseDown();
}

// MouseUp is emitted wherever the button is released, so a pressed look can be undone; Clicked
// follows only inside the header. The panel is still used after MouseUp, so a slot must not delete
// it directly.
void THeaderPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    emit MouseUp();
    if (rect().contains(event->position().toPoint()))
        emit Clicked();
}

void THeaderPanel::enterEvent(QEnterEvent* /*event*/) { emit MouseEnter(); }

void THeaderPanel::leaveEvent(QEvent* /*event*/) { emit MouseLeave(); }

// ---------------------------------------------------------------------------
// TFlowPanel

TFlowPanel::TFlowPanel(const QString& objectName, QWidget* parent) : QFrame(parent) {
    setObjectName(objectName);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(6);
    image_ = new QLabel(this);
    image_->setObjectName(objectName + "Image");
    image_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    title_ = new QLabel(this);
    title_->setObjectName(objectName + "Title");
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    // Stays hidden until SetTitle gets a non-empty text, so a panel with only a caption has no gap
    // above it.
    title_->hide();
    caption_ = new QLabel(this);
    caption_->setObjectName(objectName + "Caption");
    caption_->setWordWrap(true);
    caption_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    texts->addWidget(title_);
    texts->addWidget(caption_, 1);
    layout->addWidget(image_, 0, Qt::AlignTop);
    layout->addLayout(texts, 1);
}

QString TFlowPanel::Title() const { return title_->text(); }

void TFlowPanel::SetTitle(const QString& title) {
    SetLiteralText(*title_, title);
    title_->setVisible(!title.isEmpty());
}

QString TFlowPanel::Caption() const { return caption_->text(); }

void TFlowPanel::SetCaption(const QString& caption) { SetLiteralText(*caption_, caption); }

// The list and index are kept so that changeEvent can choose the picture again. The list is not
// owned and must outlive its use here.
void TFlowPanel::SetImage(TImageList* images, int index) {
    images_ = images;
    imageIndex_ = index;
    image_->setPixmap(images ? (isEnabled() ? images->Image(index) : images->DisabledImage(index)) : QPixmap());
    if (images)
        image_->setFixedWidth(images->Width());
}

void TFlowPanel::SetLink(bool link) {
    setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QPalette colours = title_->palette();
    if (link)
        colours.setColor(QPalette::WindowText, colours.color(QPalette::Link));
    title_->setPalette(colours);
}

void TFlowPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        emit Clicked();
}

// Swaps between the normal and the disabled image; isEnabled already gives the new state when this
// event arrives.
void TFlowPanel::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && images_)
        SetImage(images_, imageIndex_);
}

// ---------------------------------------------------------------------------
// TScrollKeeper

TScrollKeeper::TScrollKeeper(QTreeWidget* tree)
    : tree_(tree), vertical_(tree->verticalScrollBar()->value()), horizontal_(tree->horizontalScrollBar()->value()) {}

// The tree must still exist here. setValue clamps to the bar's current range, so if the tree
// became shorter the view ends at the nearest possible position.
TScrollKeeper::~TScrollKeeper() {
    tree_->verticalScrollBar()->setValue(vertical_);
    tree_->horizontalScrollBar()->setValue(horizontal_);
}

// ---------------------------------------------------------------------------
// TSplitterBar

TSplitterBar::TSplitterBar(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setFixedHeight(4);
    setCursor(Qt::SizeVerCursor);
    setAutoFillBackground(true);
}

// The panel lies below the bar, so a positive delta (down) shrinks it: height 100 and delta 10
// give 90. Moved is emitted even when the limits leave the height as it was.
void TSplitterBar::MoveBy(int delta) {
    if (!control_)
        return;
    int height = control_->height() - delta;
    // Leaves room above for the minimum size and the bar: a holder of 200 with minimum 19 and bar
    // height 4 allows at most 177. In a holder of 30 the result, 7, is raised to 19, so the upper
    // limit never drops below the minimum.
    if (QWidget* holder = control_->parentWidget())
        height = std::min(height, std::max(minimumSize_, holder->height() - minimumSize_ - this->height()));
    height = std::max(height, minimumSize_);
    control_->setFixedHeight(height);
    emit Moved();
}

void TSplitterBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    // Global coordinates are needed because the bar itself moves during the drag, which would
    // shift local ones.
    pressY_ = event->globalPosition().toPoint().y();
}

void TSplitterBar::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_)
        return;
    const int y = event->globalPosition().toPoint().y();
    const int delta = y - pressY_;
    if (delta != 0) {
        // Each move is measured from the previous one, so MoveBy gets only the new step and not
        // the whole distance again.
        pressY_ = y;
        MoveBy(delta);
    }
}

void TSplitterBar::mouseReleaseEvent(QMouseEvent* /*event*/) { dragging_ = false; }

} // namespace torvane
