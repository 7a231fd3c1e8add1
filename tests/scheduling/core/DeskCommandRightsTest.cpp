// Which desk commands a login may run: every command that changes the
// company's records needs the company's scheduling and the edit right, for
// each kind of login; the shell's actions are found by name and the browsing
// ones are not the rights' to refuse.
#include <gtest/gtest.h>

#include "scheduling/core/DeskCommandRights.h"

namespace torvane::test {
namespace {

// The list is kept by hand, so a new command is checked against the logins only once it has been
// added here.
constexpr TDeskCommand kEveryCommand[] = {
    TDeskCommand::NewAppointment,         TDeskCommand::NewEstimate,
    TDeskCommand::NewWorkOrder,           TDeskCommand::NewInvoice,
    TDeskCommand::ReceivePayments,        TDeskCommand::NewCustomer,
    TDeskCommand::EditCustomer,           TDeskCommand::SubmitWeeklyReport,
    TDeskCommand::AccountingSetUpWizard,  TDeskCommand::RefreshAccountingData,
    TDeskCommand::SettleAccountingWrites,
};

TEST(DeskCommandRights, EveryCommandNeedsTheSchedulingSwitchAndTheEditRight) {
    // Rights are filled by position: the scheduling switch, the edit right, then the administrator
    // right.
    struct TLogin {
        const char* Who;
        TSchedulingRights Rights;
        bool Allowed;
    };
    // The administrator flag decides nothing by itself: with scheduling on, only the edit right
    // turns a refusal into a permission.
    const TLogin logins[] = {
        {"no rights, scheduling off (the viewer)", {false, false, false}, false},
        {"every right, scheduling off", {false, true, true}, false},
        {"no rights, scheduling on", {true, false, false}, false},
        {"administrator only", {true, false, true}, false},
        {"edit only", {true, true, false}, true},
        {"edit and administrator", {true, true, true}, true},
    };
    for (const TLogin& login : logins)
        for (TDeskCommand command : kEveryCommand) {
            SCOPED_TRACE(std::string(login.Who) + ", command " + std::to_string(static_cast<int>(command)));
            EXPECT_EQ(MayRunDeskCommand(login.Rights, command), login.Allowed);
            const std::string refusal = DeskCommandRefusal(login.Rights, command);
            // The refusal text is empty exactly when the command may run, so the two functions
            // must change together or a caller would see a refusal without a reason.
            EXPECT_EQ(refusal.empty(), login.Allowed) << refusal;
            // The switch is reported before the edit right. The viewer lacks both and is still
            // told that scheduling is not switched on.
            if (!login.Rights.SchedulingEnabled) {
                EXPECT_NE(refusal.find("not switched on"), std::string::npos) << refusal;
            } else if (!login.Allowed) {
                EXPECT_NE(refusal.find("edit right"), std::string::npos) << refusal;
            }
        }
    // The refusal opens with what the command would have changed, so its wording depends on the
    // command and not only on the login.
    EXPECT_TRUE(
        DeskCommandRefusal({true, false, true}, TDeskCommand::NewAppointment).starts_with("Changing appointments"));
}

TEST(DeskCommandRights, TheShellsActionsAreFoundByName) {
    // The names needn't resemble their commands, as with NpdReportAction and RecycleQBAction, so
    // each pair is spelled out. NewCustomer and EditCustomer have no action in this table.
    const std::pair<const char*, TDeskCommand> actions[] = {
        {"NewAppointmentAction", TDeskCommand::NewAppointment},
        {"NewEstimateAction", TDeskCommand::NewEstimate},
        {"NewWorkOrderAction", TDeskCommand::NewWorkOrder},
        {"NewInvoiceAction", TDeskCommand::NewInvoice},
        {"ReceivePaymentsAction", TDeskCommand::ReceivePayments},
        {"NpdReportAction", TDeskCommand::SubmitWeeklyReport},
        {"QuickBooksWizardAction", TDeskCommand::AccountingSetUpWizard},
        {"RecycleQBAction", TDeskCommand::RefreshAccountingData},
        {"SettleWritesAction", TDeskCommand::SettleAccountingWrites},
    };
    for (const auto& [name, command] : actions)
        EXPECT_EQ(DeskCommandOfAction(name), command) << name;
    // No command means the rights have nothing to decide. The lower-case "newestimateaction" shows
    // that names match by exact case, and the empty name is simply not found.
    for (const char* browsing :
         {"BrowseInvoicesAction", "CustomersAction", "BrowsePaymentsAction", "PaymentReportAction",
          "TransactionReportAction", "InstallerActivityAction", "SchedulingAction", "newestimateaction", ""})
        EXPECT_EQ(DeskCommandOfAction(browsing), std::nullopt) << browsing;
}

} // namespace
} // namespace torvane::test
