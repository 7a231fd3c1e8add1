#pragma once
// TShownIcons: the pictures of the icons a window shows as it first paints,
// drawn ahead a slice at a time. An icon whose pictures are painted on first
// use (an image list's, ImageListIcon) is otherwise painted inside the
// window's first paint, every button's in that one block. Only what the
// window shows is drawn: the buttons and tabs that show with it (a hidden
// page's are left for when it shows), each at the size it draws its icon.
#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <vector>

namespace torvane {

class TSliceBudget;

class TShownIcons {
public:
    // Takes the buttons and tab bars of the window (not shown yet) that will
    // show with it.
    explicit TShownIcons(QWidget& window);

    // Draws the next icons until the budget is spent; false once every
    // icon is drawn. A widget gone meanwhile is passed over.
    bool DrawSome(const TSliceBudget& budget);

private:
    std::vector<QPointer<QWidget>> widgets_;
    std::size_t next_ = 0;
};

} // namespace torvane
