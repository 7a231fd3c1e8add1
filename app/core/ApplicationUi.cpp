/*
 * Supplies the default clock, local time, which a derived class can override.
 */
#include "ApplicationUi.h"

#include "remote/updates/hvUpdateCheck.h"

namespace torvane {

TDateTime IApplicationUi::Now() { return LocalNow(); }

} // namespace torvane
