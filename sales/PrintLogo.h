#pragma once
// The company logo the printed forms draw ("LogoFileName"). A print never
// reads it on the window's thread: the file is read and decoded through the
// bounded picture reader (app/kit/BoundedPicture.h) on a worker before the
// print builds, while the window's thread handles its events (user input
// held back, as under the wait cursor). Read once: the next print of the
// same file, unchanged, takes the picture read before. The shop may keep
// the file anywhere and link to it.
#include <QImage>

#include <string>

namespace torvane {

// The company logo of File as the printed forms draw it, at most as large as
// the forms' logo block at 600 dots an inch. A null picture when File is
// empty, does not exist or is no picture that can be read: the company's
// name and address print instead; for a file that exists the user is told
// why, once a file in a run of the program.
QImage ReadPrintLogo(const std::string& file);

// The logo the "LogoFileName" setting names, read by ReadPrintLogo; File is
// empty unless there is a picture.
struct TPrintLogo {
    std::string File;
    QImage Picture;
};
TPrintLogo ReadSettingsPrintLogo();

} // namespace torvane
