// Saves a picture of each control under <build>/screenshots/ so a person can
// look at them; the test checks only that the files were written.
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "TestImages.h"
#include "tests/support/WidgetShot.h"
#include "utils/widgets/ScrollBoxEx.h"
#include "utils/widgets/uImageEx.h"
#include "utils/widgets/uWebBrowserEx.h"

using namespace torvane;

namespace {

// The ASSERT returns from this helper only, not from the test that called it, so a test should
// call it last or expect to go on after a failure.
void ExpectSaved(QWidget& widget, const std::string& name) {
    const std::string path = test::SaveWidgetShot(widget, name);
    ASSERT_FALSE(path.empty()) << name;
    EXPECT_GT(QFileInfo(QString::fromStdString(path)).size(), 0) << path;
}

} // namespace

// Five controls in one row, each with its caption below, differ in image index, centring,
// transparency and enabled state.
TEST(Screenshots, ImageEx) {
    // Declared before the window, so it is destroyed after the window and the controls that were
    // given its raw pointer.
    auto images = test::MakeImageList(24, {QColor(220, 30, 30), QColor(30, 160, 60), QColor(40, 70, 220)});
    QWidget window;
    window.setWindowTitle("Image control");
    QPalette palette = window.palette();
    // A beige window, so that an opaque white control and a transparent one look different in the
    // picture.
    palette.setColor(QPalette::Window, QColor(235, 225, 200));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto* grid = new QGridLayout(&window);
    struct TSample {
        const char* Caption;
        int Index;
        bool Center;
        bool Transparent;
        bool Enabled;
    };
    // Indexes 0, 1 and 2 pick the red, green and blue squares; -1 picks none and leaves the
    // control's background alone.
    const TSample samples[] = {
        {"top-left", 0, false, false, true}, {"centred", 1, true, false, true},   {"transparent", 2, true, true, true},
        {"disabled", 0, true, false, false}, {"no image", -1, true, false, true},
    };
    int column = 0;
    for (const auto& s : samples) {
        // Made without a parent: adding it to the grid, which belongs to the window, makes it the
        // window's child, and it is deleted with the window.
        auto* image = new TImageEx;
        image->SetColor(Qt::white);
        image->SetImages(images.get());
        image->SetImageIndex(s.Index);
        image->SetCenter(s.Center);
        image->SetTransparent(s.Transparent);
        image->setEnabled(s.Enabled);
        // A 24 pixel square in 64 x 48 leaves 40 pixels across and 24 down, enough to tell a
        // centred image from one at the top left.
        image->setFixedSize(64, 48);
        grid->addWidget(image, 0, column);
        // The column moves on only here, after the image and its caption have both used it.
        grid->addWidget(new QLabel(s.Caption), 1, column++);
    }
    // Taken after the last widget is added, so the hint covers the whole row.
    window.resize(window.sizeHint());
    ExpectSaved(window, "image-ex");
}

TEST(Screenshots, ScrollBoxEx) {
    auto images = test::MakeImageList(48, {QColor(40, 70, 220)});
    QWidget window;
    window.setWindowTitle("Scroll box");
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(235, 225, 200));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(520, 260);
    auto* layout = new QHBoxLayout(&window);
    // The opaque box comes first and so stands on the left, the transparent one on the right.
    for (bool transparent : {false, true}) {
        auto* box = new TScrollBoxEx;
        box->SetImages(images.get());
        box->SetImageIndex(0);
        box->SetTransparent(transparent);
        // Only the opaque box gets a white palette; the other is left to show the beige window
        // behind it.
        if (!transparent) {
            QPalette white = box->palette();
            white.setColor(QPalette::Window, Qt::white);
            box->setPalette(white);
        }
        box->SetImageAlignment(transparent ? iaTopRight : iaBottomRight);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addWidget(
            new QLabel(transparent ? "Transparent box, image top right" : "Opaque box, image bottom right"));
        // Thirteen labels with the heading, in a window 260 pixels high: at more than 20 pixels a
        // row, spacing included, the content is taller than the box.
        for (int i = 1; i <= 12; ++i)
            column->addWidget(new QLabel(QString("Line %1 of the content").arg(i)));
        // Handed over once its layout and labels are in place, so its size hint is already
        // complete.
        box->setWidget(content);
        layout->addWidget(box);
    }
    ExpectSaved(window, "scroll-box-ex");
}

TEST(Screenshots, WebBrowserEx) {
    QWidget window;
    window.setWindowTitle("HTML view");
    window.resize(640, 260);
    auto* layout = new QHBoxLayout(&window);
    // Left at its defaults, to be compared with the styled view beside it.
    auto* plain = new TWebBrowserEx;
    plain->LoadFromString("<h3>Default view</h3><p>Border, scroll bars and the view's own menu.</p>"
                          "<p><a href=\"https://example.com/notes\">Release notes</a></p>");
    auto* styled = new TWebBrowserEx;
    // The border, scroll bars, menu and style sheet are all set before the page is loaded.
    styled->SetShow3DBorder(false);
    styled->SetShowScrollBars(false);
    styled->SetShowContextMenu(false);
    styled->SetCSS("body { background-color: #f4f0e6; } h3 { color: #204080; } p { color: #404040; }");
    styled->LoadFromString("<h3>Styled view</h3><p>No border, no scroll bars, a style sheet.</p>"
                           "<ul><li>Remote starters</li><li>Security systems</li><li>Car audio</li></ul>");
    layout->addWidget(plain);
    layout->addWidget(styled);
    ExpectSaved(window, "web-browser-ex");
}
