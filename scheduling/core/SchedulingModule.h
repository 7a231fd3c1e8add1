#pragma once
// The scheduling data module as the scheduling feature's state, kept with
// the application data module, and what the sales and scheduling commands
// call on it: the accounting package's state and start, the transaction
// editors, the set-up wizard and options, the weekly market report's offer.
// The module is made while the application data module is created, through
// the registered factory (the desk's real module, a test's own), and freed
// right after the log-off, before the accounting session
// (app/core/StartFeatureStates.h). The commands reach it through
// SchedulingModule(). The answers here are neutral (nothing installed,
// nothing configured, nothing to do).
#include <functional>
#include <memory>
#include <string>

#include "app/core/dmApplication.h"
#include "remote/scheduling/hvScheduling_Intf.h"

namespace torvane {

class ISchedulingModule : public TFeatureState {
public:
    // Tests of the accounting package; the configured test gates every sales
    // command of the main window.
    virtual bool IsQuickBooksInstalled() { return false; }
    virtual bool IsQuickBooksConfigured() { return false; }
    virtual bool IsQuickBooksRunning() { return false; }
    // Starts the accounting package's program.
    virtual void LaunchQuickBooks(bool /*wait*/) {}
    // Once per installation offers the set-up of the weekly market report.
    virtual void PromptNPDParticipation() {}
    // Tells the scheduling service that this week's market report was sent.
    virtual void AddNPDSubmission() {}
    // Open the transaction editor for a new estimate, work order or invoice.
    virtual void CreateEstimate() {}
    virtual void CreateWorkOrder() {}
    virtual void CreateInvoice() {}
    // Open the transaction editor on an existing estimate, work order or
    // invoice by its TxnID.
    virtual void EditEstimate(const std::string& /*transactionId*/) {}
    virtual void EditWorkOrder(const std::string& /*workOrderId*/) {}
    virtual void EditInvoice(const std::string& /*transactionId*/) {}
    // True: the editor is not opened after a bay change.
    virtual bool SkipInstallerAdjustment() { return false; }
    // The modal set-up wizard of the accounting link; answers whether it
    // ended with OK.
    virtual bool RunQuickBooksWizard() { return false; }
    // The scheduling options dialog, opened on the named page (empty: the
    // first page; "TQuickBooksOptions": the accounting page).
    virtual void ShowSchedulingOptions(const char* /*pageClassName*/) {}
    // Drops every cached accounting list.
    virtual void ResetQBLists() {}
    // Writes the document links that saves left pending (the scheduling
    // service or the package was away), telling the user once of those
    // still left.
    virtual void LinkPendingDocumentsAtStart() {}
    // The vehicle of the customer's most recent appointment; null when none.
    virtual std::unique_ptr<hvScheduledVehicle3> GetCustomerVehicle(const std::string& /*customerId*/) {
        return nullptr;
    }
};

// The factory of the scheduling data module, called while the application
// data module is created. The desk's registration installs the real
// module's; a test installs its own, or an empty one (no module is made).
using TSchedulingDataFactory = std::function<std::unique_ptr<ISchedulingModule>()>;
void RegisterSchedulingDataFactory(TSchedulingDataFactory factory);

// The scheduling module of the application data module; null when there is
// none (no factory registered).
ISchedulingModule* SchedulingModule();

} // namespace torvane
