/*
 * Makes the transport run its exchanges through WaitOnWorker, showing the package's wait text.
 */
#include "sales/PackageWait.h"

#include "app/kit/WorkerWait.h"
#include "sales/core/ibqTransport.h"

namespace torvane {

void RegisterPackageWait() {
    SetQBExchangeWait(
        [](const std::function<void()>& exchange) { return WaitOnWorker(QString(kPackageWaitText), exchange); });
}

} // namespace torvane
