/*
 * Hands the sales windows the desk's services, looked up afresh on every call, and turns a missing
 * one into an exception where a window cannot go on without it.
 */
#include "SalesWindowSupport.h"

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "platform/SysUtils.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/BooksWrites.h"
#include "sales/core/CustomerSaving.h"
#include "scheduling/DeskAccounting.h"
#include "scheduling/dmScheduling.h"

namespace torvane {

TkbxSettings* ApplicationSettings() { return AppSettings(); }

TAccountingSession& RequiredAccounting() {
    TAccountingSession* session = DeskAccounting();
    if (!session)
        throw Exception("The accounting package is not available.");
    return *session;
}

TSchedulingData& RequiredScheduling() {
    if (!SchedulingData)
        throw Exception("The scheduling module is not available.");
    return *SchedulingData;
}

// Returns quietly where RequiredAccounting would throw: the save is already done, and an exception
// here would look like a failed one.
void ShowDeskWrite(const TBooksWrite& write) {
    TAccountingSession* session = DeskAccounting();
    if (!session)
        return;
    ShowBooksWrite({session->GetQBConnection(), session->GetCustomerCache(), AppMessageDispatcher()}, write);
}

} // namespace torvane
