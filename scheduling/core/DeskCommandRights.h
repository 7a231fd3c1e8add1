#pragma once
// Which of the desk's commands the signed-in login may run: one rule for the
// ribbon's commands and the windows' buttons alike. Every command listed
// here changes what the company keeps (appointments, the accounting
// package's documents, payments and customers, the weekly report's
// submission) or prepares this desk for such changes (the accounting set-up
// wizard, refreshing the accounting lists the documents are made from); it
// needs what the scheduling service asks for the desk's records: the
// company's scheduling switched on and the edit right. Browsing and the
// history reports need no right and are not listed.
#include <optional>
#include <string>
#include <string_view>

#include "scheduling/core/SchedulingRights.h"

namespace torvane {

enum class TDeskCommand {
    NewAppointment,
    NewEstimate,
    NewWorkOrder,
    NewInvoice,
    ReceivePayments, // the command and the window's Apply
    NewCustomer,
    EditCustomer,
    SubmitWeeklyReport,
    AccountingSetUpWizard,
    RefreshAccountingData,
    SettleAccountingWrites, // the writes QuickBooks cannot tell: in the books, or sent again
};

bool MayRunDeskCommand(const TSchedulingRights& rights, TDeskCommand command);
// The same for the signed-in login (SchedulingRights()).
bool SignedInMayRun(TDeskCommand command);
// Why the login may not run it, one sentence for a hint; empty when it may.
std::string DeskCommandRefusal(const TSchedulingRights& rights, TDeskCommand command);
// The command the shell's action of that name runs; none for an action
// that changes nothing.
std::optional<TDeskCommand> DeskCommandOfAction(std::string_view actionName);

} // namespace torvane
