#pragma once
// Small helpers the sales windows share.

#include <QString>

namespace torvane {

class TAccountingSession;
class TkbxSettings;
class TSchedulingData;
struct TBooksWrite;

// The program's settings; null before the application data is made.
TkbxSettings* ApplicationSettings();

// The accounting session (DeskAccounting); throws while there is none.
TAccountingSession& RequiredAccounting();
// The scheduling data module; throws when there is none.
TSchedulingData& RequiredScheduling();

// Every open list and picker shows what one of the desk's own saves wrote
// (ShowBooksWrite over the session's connection, customer cache and the
// application's dispatcher); the one place a window hands a save it has
// seen through. Nothing without the accounting session.
void ShowDeskWrite(const TBooksWrite& write);

// The widget, given the object name tests and saved layouts find it by.
template <class Widget> Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace torvane
