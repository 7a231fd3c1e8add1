/*
 * Creates the table on the first call, so code running at start-up can fill it in any order.
 */
#include "SchedulingWindows.h"

namespace torvane {

TSchedulingWindows& SchedulingWindows() {
    static TSchedulingWindows windows;
    return windows;
}

} // namespace torvane
