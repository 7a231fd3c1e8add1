#pragma once
// The transaction editor as the scheduling desk sees it. The editor itself
// lives in the sales windows, which the scheduling windows may not include:
// it implements ITransactionEditor and registers its factory here at start.
// Empty until registered.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/SysUtils.h"
#include "scheduling/core/SchedulerStorage.h"

class QWidget;

namespace torvane {

// What the scheduling data module's launchers need of the editor: its
// appointment mode, the header frame's transaction type and fill-ins, the
// appointment box and association panel, the page tabs, and the modal
// showing.
class ITransactionEditor {
public:
    virtual ~ITransactionEditor() = default;

    // Whether the editor built its transaction header frame; without one
    // the transaction calls below do nothing.
    virtual bool HasHeaderFrame() const = 0;
    // The appointment page first, the association panel hidden and the
    // appointment box checked.
    virtual void SetAppointmentMode(bool on) = 0;
    // The header frame's transaction type ("Estimate", "Work Order",
    // "Invoice").
    virtual void SetTransactionType(const std::string& typeText) = 0;
    virtual void SetSearchPanelVisible(bool visible) = 0;
    virtual void SetWorkOrderOnly(bool on) = 0;
    virtual void SetTypeChangeable(bool changeable) = 0;
    virtual void PopulateFromEstimateId(const std::string& transactionId) = 0;
    virtual void PopulateFromInvoiceId(const std::string& transactionId) = 0;
    virtual void PopulateFromWorkOrderId(const std::string& workOrderId) = 0;
    virtual void SetAppointmentChecked(bool checked) = 0;
    virtual void SetAppointmentCheckEnabled(bool enabled) = 0;
    virtual void SetAssociatePanelVisible(bool visible) = 0;
    virtual void SetPageTabsVisible(bool visible) = 0;
    // The appointment cannot be changed by this login: its fields, the store
    // on OK and Delete are off, and the reason shows.
    virtual void SetAppointmentReadOnly(const std::string& reason) = 0;
    // Adapts the pages to the chosen type.
    virtual void ApplyTransactionType() = 0;
    virtual void ResetModified() = 0;
    // True when the user confirmed the editor.
    virtual bool ShowModal() = 0;
};

// An editor over the storage for an appointment: source is the stored
// appointment it edits, or null for a new one that starts from data.
using TTransactionEditorFactory = std::function<std::unique_ptr<ITransactionEditor>(
    TSchedulerStorage& storage, TSchedulerEvent* source, const TSchedulerEventData& data, QWidget* parent)>;

void RegisterTransactionEditorFactory(TTransactionEditorFactory factory);
// Empty until registered.
const TTransactionEditorFactory& TransactionEditorFactory();

} // namespace torvane
