#pragma once
// The accounting session as the desk's windows reach it: only while the
// scheduling data module lives, so that without the desk they read nothing
// from the package.
namespace torvane {

class TAccountingSession;

// Null while there is no scheduling data module.
TAccountingSession* DeskAccounting();

} // namespace torvane
