/*
 * Answers whether a login may run a desk command, why not, and which command a named action stands
 * for. The right is the same for each command, so MayRunDeskCommand ignores its command; only the
 * wording of the refusal depends on it.
 */
#include "DeskCommandRights.h"

#include <array>
#include <utility>

namespace torvane {

namespace {

// The array size must match the rows: one too large leaves an entry with an empty name, which an
// empty action name would match.
constexpr std::array<std::pair<std::string_view, TDeskCommand>, 9> kActions = {{
    {"NewAppointmentAction", TDeskCommand::NewAppointment},
    {"NewEstimateAction", TDeskCommand::NewEstimate},
    {"NewWorkOrderAction", TDeskCommand::NewWorkOrder},
    {"NewInvoiceAction", TDeskCommand::NewInvoice},
    {"ReceivePaymentsAction", TDeskCommand::ReceivePayments},
    {"NpdReportAction", TDeskCommand::SubmitWeeklyReport},
    {"QuickBooksWizardAction", TDeskCommand::AccountingSetUpWizard},
    {"RecycleQBAction", TDeskCommand::RefreshAccountingData},
    {"SettleWritesAction", TDeskCommand::SettleAccountingWrites},
}};

} // namespace

bool MayRunDeskCommand(const TSchedulingRights& rights, TDeskCommand) { return rights.MayChangeAppointments(); }

bool SignedInMayRun(TDeskCommand command) { return MayRunDeskCommand(SchedulingRights(), command); }

std::string DeskCommandRefusal(const TSchedulingRights& rights, TDeskCommand command) {
    // Scheduling switched off is reported before a missing edit right, so a login lacking both
    // reads the appointments' refusal.
    if (command == TDeskCommand::NewAppointment || !rights.SchedulingEnabled)
        return rights.AppointmentsRefusal();
    if (!rights.CanEdit)
        return "Changing the shop's sales records needs the edit right; your login does not have it.";
    return {};
}

std::optional<TDeskCommand> DeskCommandOfAction(std::string_view actionName) {
    for (const auto& [name, command] : kActions)
        if (name == actionName)
            return command;
    return std::nullopt;
}

} // namespace torvane
