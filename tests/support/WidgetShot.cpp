/*
 * Brings a window up for a test and writes a widget's picture to disk. Saving looks up the folder
 * first, which also creates it, then grabs the widget and writes the PNG. Nothing is kept between
 * calls, so the environment variable is read again for each picture.
 */
#include "WidgetShot.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "platform/Paths.h"

namespace torvane::test {

namespace {
// <build>/screenshots/: the test programs live in <build>/tests/. Found when
// the test runs, so the build does not carry the clone's path.
std::string DefaultScreenshotFolder() {
    return std::filesystem::path(paths::ExecutableFolder() + "../screenshots/").lexically_normal().string();
}
} // namespace

std::string ScreenshotFolder() {
    std::string folder;
    if (const char* env = std::getenv("TORVANE_SCREENSHOT_DIR"); env && *env)
        folder = env;
    else
        folder = DefaultScreenshotFolder();
    // Neither branch leaves the string empty, which back() requires: a variable set to "" takes
    // the default.
    if (folder.back() != '/')
        folder += '/';
    QDir().mkpath(QString::fromUtf8(folder));
    return folder;
}

QImage GrabWidget(QWidget& widget) {
    widget.ensurePolished();
    // A size the caller set is kept; only a hidden window without one is fitted to its content.
    if (!widget.isVisible() && widget.isWindow() && !widget.testAttribute(Qt::WA_Resized))
        widget.adjustSize();
    QCoreApplication::processEvents();
    return widget.grab().toImage();
}

std::string SaveWidgetShot(QWidget& widget, const std::string& name) {
    const std::string path = ScreenshotFolder() + name + ".png";
    return GrabWidget(widget).save(QString::fromUtf8(path), "PNG") ? path : std::string();
}

bool ShowAndActivate(QWidget& window) {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window, 5000))
        return false;
    return QTest::qWaitForWindowActive(&window, 5000);
}

} // namespace torvane::test
