/*
 * Tests a control that paints one image from an image list over its own colour or its parent's
 * background. Most checks grab the widget into a QImage and compare single pixels, chosen to lie
 * inside or outside the place where the image should be; others count paint events or read
 * properties back. The image list is owned by the test and not by the control, so its changes and
 * its destruction have to reach the control too. The last test ties the control to a QAction that
 * supplies its image index, tool tip and enabled state and is triggered by a click.
 */
#include <QAction>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "TestImages.h"
#include "tests/support/WidgetShot.h"
#include "utils/widgets/ScrollBoxEx.h"
#include "utils/widgets/uImageEx.h"

using namespace torvane;
using test::kBlue;
using test::kGreen;
using test::kRed;
using test::kYellow;
using test::PixelAt;

namespace {

// A parent with a yellow background holding the control at (0, 0).
struct TImageHost {
    QWidget Parent;
    // Owned by Parent through Qt's parent and child relation, so it is not deleted here.
    TImageEx* Image;
    explicit TImageHost(QSize size) {
        Parent.resize(size);
        QPalette palette = Parent.palette();
        palette.setColor(QPalette::Window, kYellow);
        Parent.setPalette(palette);
        Parent.setAutoFillBackground(true);
        Image = new TImageEx(&Parent);
        Image->setGeometry(0, 0, size.width(), size.height());
    }
    // Grabs the parent and not the control, so that the yellow background shows wherever the
    // control paints nothing.
    QImage Grab() { return test::GrabWidget(Parent); }
};

// Counts paint events and still draws as the base class does. Tests set Paints back to 0 to watch
// for the next repaint.
class CountingImageEx : public TImageEx {
public:
    using TImageEx::TImageEx;
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++Paints;
        TImageEx::paintEvent(event);
    }
};

} // namespace

TEST(ImageEx, PositionIsTheCornerOrTheTruncatedCentre) {
    struct TCase {
        QSize Control;
        QSize Image;
        bool Center;
        QPoint Expected;
    };
    // Centring halves the space left over: (40 - 16) / 2 = 12 and (20 - 16) / 2 = 2. An odd
    // remainder is cut, 25 / 2 = 12, and a negative one too: (9 - 16) / 2 gives -3, where rounding
    // down would give -4.
    const TCase cases[] = {
        {{40, 20}, {16, 16}, true, {12, 2}}, {{40, 20}, {16, 16}, false, {0, 0}}, {{41, 21}, {16, 16}, true, {12, 2}},
        {{9, 9}, {16, 16}, true, {-3, -3}}, // smaller than the image: truncated toward zero
        {{16, 16}, {16, 16}, true, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageExPosition(c.Control, c.Image, c.Center), c.Expected)
            << c.Control.width() << "x" << c.Control.height() << " centre " << c.Center;
}

TEST(ImageEx, PaintsItsColourAndTheImageWhereItBelongs) {
    auto images = test::MakeImageList(16, {kRed, kGreen});
    TImageHost host({40, 20});
    TImageEx& image = *host.Image;
    EXPECT_EQ(image.ImageIndex(), -1);
    EXPECT_FALSE(image.Transparent());
    EXPECT_TRUE(image.ParentColor());
    EXPECT_EQ(image.Color(), kYellow) << "the parent's colour while ParentColor";

    // A new control paints its colour and no image.
    image.SetColor(Qt::white);
    EXPECT_FALSE(image.ParentColor());
    QImage shot = host.Grab();
    EXPECT_EQ(PixelAt(shot, 8, 8), QColor(Qt::white));
    // x = 30 lies right of the image in both placements, 0 to 15 at the corner and 12 to 27
    // centred, so this pixel shows the background throughout.
    EXPECT_EQ(PixelAt(shot, 30, 10), QColor(Qt::white));

    image.SetImages(images.get());
    image.SetImageIndex(1);
    shot = host.Grab();
    EXPECT_EQ(PixelAt(shot, 8, 8), kGreen) << "top-left";
    EXPECT_EQ(PixelAt(shot, 30, 10), QColor(Qt::white));

    // A 16-pixel image in a 40 by 20 control, centred: at (12, 2).
    image.SetCenter(true);
    shot = host.Grab();
    EXPECT_EQ(PixelAt(shot, 20, 10), kGreen);
    // (12, 2) is the image's first pixel and x = 11 is just outside it, so the two checks together
    // pin the left edge exactly.
    EXPECT_EQ(PixelAt(shot, 12, 2), QColor(32, 32, 32)) << "the image's corner";
    EXPECT_EQ(PixelAt(shot, 11, 10), QColor(Qt::white));

    // An index outside the list draws nothing.
    image.SetImageIndex(2);
    // The list holds indexes 0 and 1, so 2 is the first one past its end.
    shot = host.Grab();
    EXPECT_EQ(PixelAt(shot, 20, 10), QColor(Qt::white));

    // Disabled: the image greyed.
    image.SetImageIndex(0);
    image.setEnabled(false);
    shot = host.Grab();
    const QColor greyed = PixelAt(shot, 20, 10);
    // Index 0 is the red image, so the pixel must have changed from red and be grey as well.
    EXPECT_NE(greyed, kRed);
    EXPECT_TRUE(test::IsGrey(greyed)) << greyed.name().toStdString();
}

TEST(ImageEx, TransparentLeavesTheParentBackground) {
    auto images = test::MakeImageList(16, {kRed});
    TImageHost host({40, 20});
    // White is set first so that yellow pixels prove the control's own colour is skipped when
    // transparent.
    host.Image->SetColor(Qt::white);
    host.Image->SetTransparent(true);
    QImage shot = host.Grab();
    EXPECT_EQ(PixelAt(shot, 5, 5), kYellow);
    EXPECT_EQ(PixelAt(shot, 30, 15), kYellow);
    EXPECT_TRUE(IsTransparentControl(host.Image));

    host.Image->SetImages(images.get());
    host.Image->SetImageIndex(0);
    shot = host.Grab();
    EXPECT_EQ(PixelAt(shot, 8, 8), kRed);
    EXPECT_EQ(PixelAt(shot, 30, 15), kYellow);
}

TEST(ImageEx, ImageListChangesAndDestructionReachTheControl) {
    auto images = test::MakeImageList(16, {kRed});
    QWidget window;
    window.resize(60, 40);
    auto* image = new CountingImageEx(&window);
    image->setGeometry(0, 0, 40, 20);
    image->SetColor(Qt::white);
    image->SetImages(images.get());
    image->SetImageIndex(0);
    ASSERT_TRUE(test::ShowAndActivate(window));
    // The first paint has to be over before the counter is reset, or it would be taken for the
    // repaint caused by Replace.
    ASSERT_TRUE(QTest::qWaitFor([&] { return image->Paints > 0; }));

    // A change inside the list (an image replaced) repaints the control.
    image->Paints = 0;
    images->Replace(0, test::SquareImage(16, kBlue));
    EXPECT_TRUE(QTest::qWaitFor([&] { return image->Paints > 0; }));
    EXPECT_EQ(PixelAt(test::GrabWidget(*image), 8, 8), kBlue);

    // Setting the same index repaints nothing.
    QTest::qWait(20);
    // The short wait above lets repaints still pending run first; the longer one below gives an
    // unwanted repaint time to show up in the count.
    image->Paints = 0;
    image->SetImageIndex(0);
    QTest::qWait(50);
    EXPECT_EQ(image->Paints, 0);

    // Destroying the list leaves Images nil; only the background is painted.
    images.reset();
    EXPECT_EQ(image->Images(), nullptr);
    EXPECT_EQ(PixelAt(test::GrabWidget(*image), 8, 8), QColor(Qt::white));
}

TEST(ImageEx, ShowsTheImageOfItsAction) {
    auto images = test::MakeImageList(16, {kRed, kGreen, kBlue, kRed, kGreen, kBlue, kRed, kGreen, kBlue, kRed});
    QWidget parent;
    QAction action("Find");
    // The action carries its image index as a dynamic property. It is set before SetAction here,
    // and changed afterwards below to show that the control keeps following it.
    action.setProperty(kActionImageIndexProperty, 7);
    action.setToolTip("Find a vehicle");

    auto* image = new TImageEx(&parent);
    image->SetImages(images.get());
    image->SetAction(&action);
    EXPECT_EQ(image->ImageIndex(), 7);
    EXPECT_EQ(image->toolTip(), "Find a vehicle");

    action.setProperty(kActionImageIndexProperty, 9);
    EXPECT_EQ(image->ImageIndex(), 9) << "follows the action's image";
    action.setEnabled(false);
    EXPECT_FALSE(image->isEnabled());
    action.setEnabled(true);
    EXPECT_TRUE(image->isEnabled());

    // An index set beforehand is kept when the action's defaults are applied.
    auto* kept = new TImageEx(&parent);
    kept->SetImageIndex(3);
    kept->SetAction(&action);
    // The action's index is 9 by now. It is taken over by a control still at the default -1, as
    // above, but not by one whose index was already set.
    EXPECT_EQ(kept->ImageIndex(), 3);

    // A click triggers the action.
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    image->resize(16, 16);
    // The action was enabled again above, which matters because a disabled QAction does not emit
    // triggered. The point lies inside the 16 by 16 size just given.
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(triggered, 1);
}
