#pragma once
// Registers the scheduling data module as the sales screens' accounting door
// (scheduling/core/SalesAccounting.h).
namespace torvane {

void RegisterSalesAccountingDoor();

} // namespace torvane
