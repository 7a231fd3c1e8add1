// The icons a window shows first, drawn ahead a slice at a time: each shown
// button's and tab's picture is painted once, a hidden page's and a hidden
// tab's are left for when they show, and a widget gone between two slices
// is passed over.
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "app/kit/ShownIcons.h"
#include "app/kit/SlicedWork.h"
#include "utils/widgets/ImageList.h"
#include "utils/widgets/ImageListIcon.h"

using namespace torvane;

namespace {

// An image list whose pictures are painted on first use, counting each
// picture's paints.
class TCountedImages {
public:
    TCountedImages() : images_(16, 16) {}

    QIcon Icon(const char* name) {
        const int index = images_.AddPainted([this, name] {
            ++paints_[name];
            QPixmap picture(16, 16);
            picture.fill(Qt::darkGreen);
            return picture;
        });
        return ImageListIcon({&images_}, index);
    }
    int Paints(const char* name) const {
        const auto found = paints_.find(name);
        return found == paints_.end() ? 0 : found->second;
    }

private:
    TImageList images_;
    std::map<std::string, int> paints_;
};

QToolButton* AddButton(QWidget& parent, const QIcon& icon) {
    auto* button = new QToolButton(&parent);
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    parent.layout()->addWidget(button);
    return button;
}

// Slices of no time: one widget a slice. The slices it took.
int DrawAll(TShownIcons& icons) {
    int slices = 1;
    while (icons.DrawSome(TSliceBudget(std::chrono::milliseconds(0))))
        ++slices;
    return slices;
}

} // namespace

TEST(ShownIcons, DrawsTheShownIconsOnceAndLeavesTheHiddenOnes) {
    TCountedImages images;
    QWidget window;
    new QVBoxLayout(&window);
    AddButton(window, images.Icon("shown"));
    const QIcon shared = images.Icon("shown twice");
    AddButton(window, shared);
    AddButton(window, shared);
    AddButton(window, QIcon());
    auto* page = new QWidget(&window);
    new QVBoxLayout(page);
    AddButton(*page, images.Icon("on a hidden page"));
    window.layout()->addWidget(page);
    page->hide();
    auto* tabs = new QTabBar(&window);
    tabs->setIconSize(QSize(16, 16));
    tabs->addTab(images.Icon("tab"), "Shown");
    tabs->addTab(images.Icon("hidden tab"), "Hidden");
    tabs->setTabVisible(1, false);
    window.layout()->addWidget(tabs);

    TShownIcons icons(window);
    // A slice for each widget that shows, at least the four buttons and
    // the tab bar.
    EXPECT_GE(DrawAll(icons), 5);
    EXPECT_FALSE(icons.DrawSome(TSliceBudget(std::chrono::milliseconds(0))));
    EXPECT_EQ(images.Paints("shown"), 1);
    EXPECT_EQ(images.Paints("shown twice"), 1);
    EXPECT_EQ(images.Paints("tab"), 1);
    EXPECT_EQ(images.Paints("on a hidden page"), 0);
    EXPECT_EQ(images.Paints("hidden tab"), 0);

    // The window's paint finds the pictures ready.
    window.show();
    window.repaint();
    EXPECT_EQ(images.Paints("shown"), 1);
    EXPECT_EQ(images.Paints("tab"), 1);
}

TEST(ShownIcons, PassesOverAWidgetGoneBetweenSlices) {
    TCountedImages images;
    QWidget window;
    new QVBoxLayout(&window);
    AddButton(window, images.Icon("first"));
    QToolButton* gone = AddButton(window, images.Icon("gone"));
    AddButton(window, images.Icon("last"));

    TShownIcons icons(window);
    EXPECT_TRUE(icons.DrawSome(TSliceBudget(std::chrono::milliseconds(0))));
    delete gone;
    while (icons.DrawSome(TSliceBudget(std::chrono::milliseconds(0)))) {
    }
    EXPECT_EQ(images.Paints("first"), 1);
    EXPECT_EQ(images.Paints("gone"), 0);
    EXPECT_EQ(images.Paints("last"), 1);
}
