/*
 * Sets the core size limit to zero and clears the dumpable flag, trying both even if one fails.
 */
#include "platform/CoreDumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace torvane {

bool DisableCoreDumps() {
    const rlimit none{0, 0};
    const bool limited = ::setrlimit(RLIMIT_CORE, &none) == 0;
    const bool undumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return limited && undumpable;
}

} // namespace torvane
