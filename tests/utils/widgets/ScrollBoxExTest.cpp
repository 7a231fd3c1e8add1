/*
 * Checks TScrollBoxEx mostly by the colour of single pixels. The corner image's position is first
 * tested as plain arithmetic, then in a rendered window, and then in pictures taken from the
 * screen while the content scrolls. The transparency tests rely on the host's colours: yellow is
 * the window and white is the box, so one pixel tells which of them was painted. The last test
 * covers how a see-through control is recognised from its properties.
 */
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "TestImages.h"
#include "tests/support/WidgetShot.h"
#include "utils/widgets/ScrollBoxEx.h"
#include "utils/widgets/uImageEx.h"

using namespace torvane;
using test::kRed;
using test::kYellow;
using test::PixelAt;

namespace {

// A yellow window holding a 200 x 150 box without a frame at (0, 0), whose
// content is `contentHeight` pixels tall.
struct TScrollBoxHost {
    // The only part held by value. Box is its child and Content is passed to the box, so neither
    // pointer is deleted by the host.
    QWidget Window;
    TScrollBoxEx* Box;
    QWidget* Content;
    TScrollBoxHost(int contentHeight) {
        Window.resize(240, 180);
        QPalette palette = Window.palette();
        palette.setColor(QPalette::Window, kYellow);
        Window.setPalette(palette);
        Window.setAutoFillBackground(true);
        Box = new TScrollBoxEx(&Window);
        // Without a frame the box's inner area starts at its edge, so positions worked out from
        // 200 x 150 are also window coordinates.
        Box->setFrameShape(QFrame::NoFrame);
        Box->setGeometry(0, 0, 200, 150);
        QPalette boxPalette = Box->palette();
        // Both roles are set, so the box is white whichever of them fills its background.
        boxPalette.setColor(QPalette::Window, Qt::white);
        boxPalette.setColor(QPalette::Base, Qt::white);
        Box->setPalette(boxPalette);
        Content = new QWidget;
        Content->setFixedSize(150, contentHeight);
        auto* label = new QLabel("Content", Content);
        label->move(10, 10);
        Box->setWidget(Content);
    }
    QImage Grab() { return test::GrabWidget(Window); }
};

} // namespace

// Without bars a 16 pixel image at offset 8 starts at 200 - 16 - 8 = 176 and 150 - 16 - 8 = 126. A
// bar takes 20 more from the side it stands on, giving 156 and 106. Left and top positions stay at
// 8 whatever bars show.
TEST(ScrollBoxEx, CornerImagePositionFollowsAlignmentOffsetAndScrollBars) {
    struct TCase {
        TImageAlignment Alignment;
        bool Horz;
        bool Vert;
        QPoint Expected;
    };
    const QSize box(200, 150);
    const QSize image(16, 16);
    const TCase cases[] = {
        {iaBottomRight, false, false, {176, 126}},
        {iaBottomRight, false, true, {156, 126}}, // the vertical bar takes 20 pixels
        {iaBottomRight, true, true, {156, 106}},
        {iaTopRight, true, true, {156, 8}},
        {iaBottomLeft, true, true, {8, 106}},
        {iaTopLeft, true, true, {8, 8}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CornerImagePosition(box, image, 8, c.Alignment, c.Horz, c.Vert), c.Expected)
            << c.Alignment << " " << c.Horz << c.Vert;
    // With no offset the image touches both edges: 200 - 32 = 168 and 150 - 32 = 118.
    EXPECT_EQ(CornerImagePosition(box, {32, 32}, 0, iaBottomRight, false, false), QPoint(168, 118));
}

TEST(ScrollBoxEx, DrawsTheCornerImageAndMovesItForTheScrollBar) {
    auto images = test::MakeImageList(16, {kRed});
    TScrollBoxHost host(100);
    TScrollBoxEx& box = *host.Box;
    EXPECT_EQ(box.ImageAlignment(), iaBottomRight);
    EXPECT_EQ(box.ImageIndex(), -1);
    EXPECT_EQ(box.ImageOffset(), 8);
    EXPECT_FALSE(box.Transparent());

    box.SetImages(images.get());
    box.SetImageIndex(0);
    QImage shot = host.Grab();
    // Adding 8 to each coordinate reaches the middle of the 16 pixel square, clear of its dark
    // border; the next check looks 4 pixels to its left.
    EXPECT_EQ(PixelAt(shot, 176 + 8, 126 + 8), kRed) << "8 pixels from the right and bottom edges";
    EXPECT_EQ(PixelAt(shot, 176 - 4, 126 + 8), QColor(Qt::white));

    // Content taller than the box: the vertical bar shows, the image moves left.
    ASSERT_TRUE(test::ShowAndActivate(host.Window));
    // The window has to be shown first, because a scroll bar in a hidden window does not count as
    // visible.
    host.Content->setFixedSize(150, 600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.verticalScrollBar()->isVisible(); }));
    shot = host.Grab();
    EXPECT_EQ(PixelAt(shot, 156 + 8, 126 + 8), kRed);
    // The image now covers columns 156 to 171, so its former middle at 184 lies outside it. What
    // is drawn there instead depends on the style, hence only "not red".
    EXPECT_NE(PixelAt(shot, 176 + 8, 126 + 8), kRed);

    // An index equal to the list's count draws no image.
    box.SetImageIndex(1);
    // The list holds one image, so index 0 is the last valid one.
    EXPECT_FALSE(box.ImagePosition().has_value());
    shot = host.Grab();
    EXPECT_EQ(PixelAt(shot, 156 + 8, 126 + 8), QColor(Qt::white));

    // Destroying the list leaves Images nil.
    box.SetImageIndex(0);
    // The index is valid again by now, so only the missing list can keep the image from being
    // drawn.
    images.reset();
    EXPECT_EQ(box.Images(), nullptr);
    shot = host.Grab();
    EXPECT_EQ(PixelAt(shot, 156 + 8, 126 + 8), QColor(Qt::white));
}

TEST(ScrollBoxEx, CornerImageStaysFixedWhileTheContentScrolls) {
    auto images = test::MakeImageList(16, {kRed});
    TScrollBoxHost host(1000);
    host.Box->SetImages(images.get());
    host.Box->SetImageIndex(0);
    host.Box->SetImageAlignment(iaBottomLeft);
    ASSERT_TRUE(test::ShowAndActivate(host.Window));
    QScreen* screen = host.Window.screen();
    // Waits 30 ms so that pending scrolls and paints reach the screen, then reads the window from
    // there. host.Grab() would paint everything anew and hide pixels left behind by scrolling.
    auto onScreen = [&] {
        QTest::qWait(30);
        return screen->grabWindow(host.Window.winId()).toImage();
    };
    const int imageY = 150 - 16 - 8 + 8; // middle of the image
    ASSERT_EQ(PixelAt(onScreen(), 16, imageY), kRed);

    // A line step, a page step and a drag of the thumb: the window's picture
    // (not a fresh rendering) keeps the image in its corner and nowhere else.
    QScrollBar* bar = host.Box->verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QImage shot = onScreen();
    const int moved = bar->value();
    // The step must be real, yet short enough that imageY - moved is still a row inside the box.
    ASSERT_GT(moved, 0);
    ASSERT_LT(moved, 100);
    EXPECT_EQ(PixelAt(shot, 16, imageY), kRed);
    // After a step of 20, say, a copy carried along with the content would have its middle at row
    // 114, above the fixed image, which starts at 126.
    EXPECT_NE(PixelAt(shot, 16, imageY - moved), kRed) << "no copy of the image scrolled up with the content";
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    bar->setValue(bar->value() + 37);
    shot = onScreen();
    EXPECT_EQ(PixelAt(shot, 16, imageY), kRed);
    // Row 104 is 22 rows above the image's top edge.
    EXPECT_EQ(PixelAt(shot, 16, imageY - 30), QColor(Qt::white));
}

TEST(ScrollBoxEx, TransparentBoxShowsItsParentsBackground) {
    TScrollBoxHost host(100);
    QImage shot = host.Grab();
    // The content covers rows 0 to 99, so row 100 shows the box's own background just below it.
    EXPECT_EQ(PixelAt(shot, 100, 100), QColor(Qt::white));
    host.Box->SetTransparent(true);
    shot = host.Grab();
    EXPECT_EQ(PixelAt(shot, 100, 100), kYellow);
    EXPECT_EQ(PixelAt(shot, 220, 100), kYellow) << "outside the box";
    host.Box->SetTransparent(false);
    EXPECT_EQ(PixelAt(host.Grab(), 100, 100), QColor(Qt::white));

    // The content widget set later paints no background of its own either.
    host.Box->SetTransparent(true);
    auto* other = new QWidget;
    // At 120 pixels tall this content does cover (100, 100), so yellow there means that the
    // content is see-through too.
    other->setFixedSize(150, 120);
    host.Box->setWidget(other);
    EXPECT_EQ(PixelAt(host.Grab(), 100, 100), kYellow);
}

// True and 1 count as set, but 2 does not, although QVariant would convert it to true. The case
// with a null name sets no property at all.
TEST(ScrollBoxEx, SeeThroughControlsAreRecognisedByTheirProperties) {
    struct TCase {
        const char* Property;
        QVariant Value;
        bool Expected;
    };
    const TCase cases[] = {
        {"Transparent", true, true},   {"ParentBackground", true, true}, {"NativeBackground", 1, true},
        {"Transparent", false, false}, {"Transparent", 2, false},        {nullptr, QVariant(), false},
    };
    for (const auto& c : cases) {
        // A new widget for each case, since a dynamic property set for one would still be there
        // for the next.
        QWidget widget;
        if (c.Property)
            widget.setProperty(c.Property, c.Value);
        EXPECT_EQ(IsTransparentControl(&widget), c.Expected)
            << (c.Property ? c.Property : "none") << " " << c.Value.toString().toStdString();
    }
    QWidget both;
    both.setProperty("Transparent", false);
    both.setProperty("ParentBackground", true);
    EXPECT_TRUE(IsTransparentControl(&both)) << "any of the three";

    // No setProperty from here on: for the real controls, SetTransparent alone must be enough to
    // be recognised.
    TImageEx image;
    EXPECT_FALSE(IsTransparentControl(&image));
    image.SetTransparent(true);
    EXPECT_TRUE(IsTransparentControl(&image));
    TScrollBoxEx box;
    box.SetTransparent(true);
    EXPECT_TRUE(IsTransparentControl(&box));
}
