/*
 * Chooses the editor a launcher gets and supplies the last resort. CreateTransactionEditor tries
 * the window table, then the registered factory, then the wrapper around the plain appointment
 * form; the first factory that is set decides, and its result is returned as it is. The wrapper
 * accepts the calls about document types, panels and source documents without acting on them, so
 * callers can drive either kind of editor alike. Only locking, resetting the modified state and
 * showing reach its form.
 */
#include "TransactionEditor.h"

#include "scheduling/SchedulingWindows.h"
#include "scheduling/calendar/cxSchedulerEventEditor.h"

namespace torvane {

namespace {

// The appointment editor base standing in for the transaction editor: it
// edits the appointment and has no header frame.
class TBaseTransactionEditor : public ITransactionEditor {
public:
    TBaseTransactionEditor(TSchedulerStorage& storage, TSchedulerEvent* source, const TSchedulerEventData& data,
                           QWidget* parent)
        : form_(storage, source, parent) {
        // The data counts only for a new appointment; with a source event it is ignored. It has to
        // be in place before Initialize, which runs on the form's event.
        if (!source)
            form_.Event() = data;
        form_.Initialize();
    }

    bool HasHeaderFrame() const override { return false; }
    void SetAppointmentMode(bool) override {}
    void SetTransactionType(const std::string&) override {}
    void SetSearchPanelVisible(bool) override {}
    void SetWorkOrderOnly(bool) override {}
    void SetTypeChangeable(bool) override {}
    void PopulateFromEstimateId(const std::string&) override {}
    void PopulateFromInvoiceId(const std::string&) override {}
    void PopulateFromWorkOrderId(const std::string&) override {}
    void SetAppointmentChecked(bool) override {}
    void SetAppointmentCheckEnabled(bool) override {}
    void SetAssociatePanelVisible(bool) override {}
    void SetPageTabsVisible(bool) override {}
    void SetAppointmentReadOnly(const std::string& reason) override { form_.LockAppointment(reason); }
    void ApplyTransactionType() override {}
    void ResetModified() override { form_.ResetModified(); }
    // Any result other than Accepted, such as closing the window, counts as not confirmed.
    bool ShowModal() override { return form_.ShowModal() == QDialog::Accepted; }

private:
    TcxSchedulerEventEditorForm form_;
};

} // namespace

std::unique_ptr<ITransactionEditor> CreateTransactionEditor(TSchedulerStorage& storage, TSchedulerEvent* source,
                                                            const TSchedulerEventData& data, QWidget* parent) {
    if (const auto& create = SchedulingWindows().CreateTransactionEditor)
        return create(storage, source, data, parent);
    if (const auto& create = TransactionEditorFactory())
        return create(storage, source, data, parent);
    return std::make_unique<TBaseTransactionEditor>(storage, source, data, parent);
}

} // namespace torvane
