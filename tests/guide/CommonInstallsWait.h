#pragma once
// The Vehicles navigator loads its common installs on a thread of its own:
// tests that look at them run the event loop until the answer is applied.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include "guide/fVehicleCategories.h"

namespace torvane::test {

// False when the load was still under way after a generous while.
inline bool WaitForCommonInstalls(const TVehicleCategoriesFrame& frame) {
    const QDeadlineTimer deadline(30000);
    while (frame.CommonInstallsLoading() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return !frame.CommonInstallsLoading();
}

} // namespace torvane::test
