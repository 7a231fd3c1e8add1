// What the scheduling data module adds to the accounting session: the
// package's program as the commands see it, the company test with its retry
// dialog, and the time-outs of the lists and the month cache.
#include "app/core/AppTitles.h"
#include "app/core/dmApplication.h"
#include "app/kit/DisabledActiveWindow.h"
#include "app/kit/TaskDialog.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqErrors.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane {

// This and the next two only pass the question on to the accounting session, which knows the
// package's program.
bool TSchedulingData::IsQuickBooksInstalled() { return AccountingSession().IsQuickBooksInstalled(); }

bool TSchedulingData::IsQuickBooksRunning() { return AccountingSession().IsQuickBooksRunning(); }

void TSchedulingData::LaunchQuickBooks(bool wait) { AccountingSession().LaunchQuickBooks(wait); }

// Tries to read the company's details until it succeeds or the user stops. Success returns true
// from inside the try; the two errors the user can cure choose a message and lead to the dialog,
// where Retry starts the loop over.
bool TSchedulingData::TestCompanyFile(const std::string& text) {
    for (;;) {
        // Made anew on each pass, so a retry that fails for the other reason shows only its own
        // message.
        TTaskDialogOptions box;
        {
            // The busy cursor and the disabled window last only for the attempt. Both scopes must
            // be over before the dialog opens, or the user would be asked to answer under them.
            const TWaitScope wait;
            const TDisabledActiveWindow disabled;
            try {
                AccountingSession().ReadCompanyInfo(text);
                return true;
            } catch (const EibqCompany& error) {
                // Only first access and an open dialog are handled here; any other code is
                // rethrown to the caller, and no dialog appears.
                if (error.Code() == qb_codes::kFirstAccess)
                    box.Content = "This is the first time this application has tried to access the specified "
                                  "QuickBooks company file. In order for this to work, please make sure "
                                  "QuickBooks is open.QuickBooks should prompt you to allow access from " +
                                  ShortTitleForMenu() +
                                  ". Select the option to always allow access, even when QuickBooks is not "
                                  "running.";
                else if (error.Code() == qb_codes::kDialogOpen)
                    box.Content = "QuickBooks is running, but there is a dialog currently open that is preventing "
                                  "a successful connection. QuickBooks needs your approval to allow this "
                                  "application's connection, but cannot ask for approval while there is a dialog "
                                  "open. Please close open dialogs in QuickBooks and try again.";
                else
                    throw;
            }
        }
        box.Name = "QBCompanyAccessDialog";
        box.Title = ProductTitle();
        box.MainIcon = TTaskDialogIcon::Information;
        box.CommonButtons = tcbOk | tcbRetry;
        // Whatever answer is not Retry counts as giving up, so closing the box does the same as
        // Ok.
        if (ShowTaskDialog(box) != mrRetry)
            return false;
    }
}

// Falls back to 60000 when the setting has not been stored.
std::int32_t TSchedulingData::GetScheduleTimeOut() { return GetSettings()->ReadInteger("ScheduleTimeOut", 60000); }

// Passes the time-outs on again in one go: the session's two groups, then the schedule's own,
// which the module keeps itself.
void TSchedulingData::ApplyTimeOuts() {
    TAccountingSession& session = AccountingSession();
    session.ApplyPrimaryTimeOuts();
    session.ApplySecondaryTimeOuts();
    ApplyScheduleTimeOut();
}

void TSchedulingData::ResetQBLists() { AccountingSession().FreeQBLists(); }

} // namespace torvane
