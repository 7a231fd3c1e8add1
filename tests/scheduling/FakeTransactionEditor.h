/*
 * Replaces the program's transaction editor with one that writes down the calls made on it.
 * Constructing the recorder installs a factory; when that factory is asked for an editor, it adds
 * a record and returns a fake bound to it. The fake turns its setter calls into short strings,
 * which a test reads from Editors afterwards, even once the fake itself is gone.
 */
#pragma once
// A transaction editor that records what the scheduling data module asks of
// it instead of showing a window; registered as the program's editor while
// the recorder lives.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "scheduling/SchedulingWindows.h"

namespace torvane::test {

struct TEditorRecord {
    std::int64_t SourceId = -1; // -1: a new appointment
    // A copy of the source event's data when there is one, otherwise of the data passed to the
    // factory.
    TSchedulerEventData Data;
    // The calls in the order they were made, switches written with their state, as in "SearchPanel
    // off".
    std::vector<std::string> Calls;
    bool Shown = false;
};

class TTransactionEditorRecorder {
public:
    // The factory captures this recorder's address, so it may be used just as long as the recorder
    // lives.
    explicit TTransactionEditorRecorder(bool headerFrame = true) {
        SchedulingWindows().CreateTransactionEditor = [this, headerFrame](TSchedulerStorage&, TSchedulerEvent* source,
                                                                          const TSchedulerEventData& data, QWidget*) {
            Editors.push_back({source ? source->Id() : -1, source ? source->Data() : data, {}, false});
            return std::make_unique<TFake>(Editors.back(), headerFrame);
        };
    }
    // Clears the factory instead of restoring an earlier one, so recorders must not overlap.
    ~TTransactionEditorRecorder() { SchedulingWindows().CreateTransactionEditor = nullptr; }
    // A copy would not be the object the factory writes to; deleting the copies also rules out
    // moves.
    TTransactionEditorRecorder(const TTransactionEditorRecorder&) = delete;
    TTransactionEditorRecorder& operator=(const TTransactionEditorRecorder&) = delete;

    // A deque keeps each record in place while more are added.
    std::deque<TEditorRecord> Editors;

private:
    class TFake : public ITransactionEditor {
    public:
        TFake(TEditorRecord& record, bool headerFrame) : record_(&record), headerFrame_(headerFrame) {}
        bool HasHeaderFrame() const override { return headerFrame_; }
        void SetAppointmentMode(bool on) override { Note("AppointmentMode", on); }
        void SetTransactionType(const std::string& type) override { Note("Type " + type); }
        void SetSearchPanelVisible(bool visible) override { Note("SearchPanel", visible); }
        void SetWorkOrderOnly(bool on) override { Note("WorkOrderOnly", on); }
        void SetTypeChangeable(bool changeable) override { Note("TypeChangeable", changeable); }
        void PopulateFromEstimateId(const std::string& id) override { Note("Estimate " + id); }
        void PopulateFromInvoiceId(const std::string& id) override { Note("Invoice " + id); }
        void PopulateFromWorkOrderId(const std::string& id) override { Note("WorkOrder " + id); }
        void SetAppointmentChecked(bool checked) override { Note("AppointmentChecked", checked); }
        void SetAppointmentCheckEnabled(bool enabled) override { Note("AppointmentCheckEnabled", enabled); }
        void SetAssociatePanelVisible(bool visible) override { Note("AssociatePanel", visible); }
        void SetPageTabsVisible(bool visible) override { Note("PageTabs", visible); }
        void SetAppointmentReadOnly(const std::string& reason) override { Note("AppointmentReadOnly " + reason); }
        void ApplyTransactionType() override { Note("ApplyTransactionType"); }
        void ResetModified() override { Note("ResetModified"); }
        // Returns at once with false, so the caller continues on its path for an unconfirmed
        // dialog.
        bool ShowModal() override {
            record_->Shown = true;
            return false;
        }

    private:
        void Note(const std::string& call) { record_->Calls.push_back(call); }
        void Note(const std::string& call, bool on) { Note(call + (on ? " on" : " off")); }
        // Points into the recorder's Editors and is not owned.
        TEditorRecord* record_;
        bool headerFrame_;
    };
};

} // namespace torvane::test
