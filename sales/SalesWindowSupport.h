#pragma once
// Small helpers the sales windows share.

#include <QString>

namespace torvane {

class ISalesAccounting;
class TkbxSettings;

// The program's settings; null before the application data is made.
TkbxSettings* ApplicationSettings();

// The accounting package's door; throws when no package is set up.
ISalesAccounting& RequiredAccounting();

// The widget, given the object name tests and saved layouts find it by.
template <class Widget> Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace torvane
