#pragma once
// Every call of the desk to the accounting package (a save, a status check,
// a look-up) made on the window's thread waits on a worker while the windows
// stay painted, input held back, and tells what it waits for after about a
// second (app/kit/WorkerWait.h); a call on a worker runs in place.
namespace torvane {

inline constexpr const char* kPackageWaitText = "Waiting for QuickBooks to answer";

// Installs the wait with the kit's transport (sales/core/ibqTransport.h).
void RegisterPackageWait();

} // namespace torvane
