/*
 * Holds the registered callback and runs it on every request, so callers get the module's current
 * answer, not a kept pointer.
 */
#include "SalesAccounting.h"

namespace torvane {

namespace {
std::function<ISalesAccounting*()>& Door() {
    static std::function<ISalesAccounting*()> door;
    return door;
}
} // namespace

ISalesAccounting* SalesAccounting() { return Door() ? Door()() : nullptr; }

void RegisterSalesAccounting(std::function<ISalesAccounting*()> door) { Door() = std::move(door); }

} // namespace torvane
