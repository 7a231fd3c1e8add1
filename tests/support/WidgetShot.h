#pragma once
// Helpers for window tests (offscreen platform): show a window and wait until
// it is exposed and active, and save a widget's picture as a PNG so a person
// can look at it.
//
// Pictures go to the folder named by the environment variable
// TORVANE_SCREENSHOT_DIR when set, else to <build folder>/screenshots/.
#include <QImage>
#include <string>

class QWidget;

namespace torvane::test {

// The folder pictures are saved to, ending in "/" (created when missing).
std::string ScreenshotFolder();

// Renders the widget (laid out and polished, shown or not) into an image.
QImage GrabWidget(QWidget& widget);

// Saves the widget's picture as <folder>/<name>.png and answers the file's
// path; empty when it could not be written. The name should be a plain file
// name ("image-ex-centred").
std::string SaveWidgetShot(QWidget& widget, const std::string& name);

// Shows a top-level widget, activates it and waits (up to 5 s) until it is
// exposed and active. True when it is.
bool ShowAndActivate(QWidget& window);

} // namespace torvane::test
