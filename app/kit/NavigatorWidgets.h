#pragma once
// The controls the navigator frames are built of: the tree of categories
// (TNavigatorTree), the gradient header of a section (THeaderPanel), the
// panel of an image, a title and a wrapped caption (TFlowPanel) and the bar
// that resizes the panel below it (TSplitterBar).
#include <QFrame>
#include <QTreeWidget>
#include <functional>

#include "app/kit/UpdatesOffScope.h"

class QLabel;

namespace torvane {

class TImageList;

// Key codes of the keys the trees react to, as the key-up handlers name them.
inline constexpr int kVirtualKeyPageUp = 33;
inline constexpr int kVirtualKeyPageDown = 34;
inline constexpr int kVirtualKeyEnd = 35;
inline constexpr int kVirtualKeyHome = 36;
inline constexpr int kVirtualKeyLeft = 37;
inline constexpr int kVirtualKeyUp = 38;
inline constexpr int kVirtualKeyRight = 39;
inline constexpr int kVirtualKeyDown = 40;

// The key code of a Qt key; 0 for keys the trees do not name.
int VirtualKeyOf(int qtKey);
// Page Up, Page Down and the arrow keys: the keys that open the selection
// when they are released.
bool OpensSelectionOnKeyUp(int virtualKey);

// The mime type of a node dragged between the trees of one frame.
inline constexpr const char* kNavigatorNodeMimeType = "application/x-torvane-navigator-node";

// A borderless, read-only tree without lines that keeps its selection
// visible when unfocused. Its frame attaches the handlers; drags carry the
// tree itself as their source.
class TNavigatorTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TNavigatorTree(const QString& objectName, QWidget* parent = nullptr);

    std::function<void(QMouseEvent* event)> OnMouseDown;
    std::function<void(QMouseEvent* event)> OnMouseUp;
    std::function<void(int virtualKey)> OnKeyUp;
    std::function<void(QMouseEvent* event)> OnDoubleClick;
    // Whether a drag from Source may be dropped here.
    std::function<bool(QObject* source)> OnDragOver;
    std::function<void(QObject* source)> OnDragDrop;

    // The item under a viewport point when the point lies on its label or
    // icon (not on its indent or expand button); null otherwise.
    QTreeWidgetItem* ItemOnLabel(const QPoint& point) const;
    // Every item in tree order.
    void ForEachItem(const std::function<void(QTreeWidgetItem*)>& visit) const;
    // Defers the layout of the items, so that expanding and collapsing many
    // of them costs no layout each.
    void DeferLayout() { scheduleDelayedItemsLayout(); }
    // A navigator tree takes the room its frame leaves it and asks for
    // little, so that a short navigation group needs no scrolling.
    QSize sizeHint() const override { return {QTreeWidget::sizeHint().width(), 64}; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// A section header: image and caption on a vertical gradient with a bottom
// border. It looks pressed and highlighted when the frame says so and
// reports clicks and the mouse passing.
class THeaderPanel : public QFrame {
    Q_OBJECT
public:
    THeaderPanel(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    // No image list: no image.
    void SetImage(TImageList* images, int index);
    int ImageIndex() const { return imageIndex_; }
    void SetPressed(bool pressed);
    void SetHot(bool hot);
    bool Pressed() const { return pressed_; }
    bool Hot() const { return hot_; }

signals:
    void Clicked();
    void MouseDown();
    void MouseUp();
    void MouseEnter();
    void MouseLeave();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLabel* image_;
    QLabel* caption_;
    int imageIndex_ = -1;
    bool pressed_ = false;
    bool hot_ = false;
};

// An image beside a bold title and a wrapped caption, both shown as written
// (they may name a folder or describe an attribute: LiteralText.h); the
// whole panel is one link.
class TFlowPanel : public QFrame {
    Q_OBJECT
public:
    explicit TFlowPanel(const QString& objectName, QWidget* parent = nullptr);

    QString Title() const;
    void SetTitle(const QString& title);
    QString Caption() const;
    void SetCaption(const QString& caption);
    void SetImage(TImageList* images, int index);
    // A link panel shows a hand cursor and an underlined title under the
    // mouse.
    void SetLink(bool link);

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* image_;
    QLabel* title_;
    QLabel* caption_;
    TImageList* images_ = nullptr;
    int imageIndex_ = -1;
};

// A tree's scroll positions, put back (vertical first) at the end of the
// scope.
class TScrollKeeper {
public:
    explicit TScrollKeeper(QTreeWidget* tree);
    ~TScrollKeeper();
    TScrollKeeper(const TScrollKeeper&) = delete;
    TScrollKeeper& operator=(const TScrollKeeper&) = delete;

private:
    QTreeWidget* tree_;
    int vertical_;
    int horizontal_;
};

// The bar between two stacked panels; dragging it changes the height of the
// panel below it, never below MinimumSize.
class TSplitterBar : public QWidget {
    Q_OBJECT
public:
    TSplitterBar(const QString& objectName, QWidget* parent = nullptr);
    // The panel whose height the bar changes.
    void SetControl(QWidget* control) { control_ = control; }
    void SetMinimumSize(int size) { minimumSize_ = size; }
    // Moves the bar as a drag of Delta pixels down would.
    void MoveBy(int delta);

signals:
    void Moved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* control_ = nullptr;
    int minimumSize_ = 19;
    int pressY_ = 0;
    bool dragging_ = false;
};

} // namespace torvane
