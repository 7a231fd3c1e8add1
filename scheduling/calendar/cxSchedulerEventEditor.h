#pragma once
// The appointment editor's base: subject, location, label, times, all-day,
// reminder, show-time-as, notes and the bay list over a copy of an
// appointment; OK writes the copy back inside one storage update (a new
// appointment, with no source or a pending one, is posted, changed or not).
// The transaction editor derives from it and overrides its virtual
// operations.
#include <QDialog>

#include <optional>
#include <string>
#include <utility>

#include "scheduling/core/SchedulerStorage.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class QWidget;

namespace torvane {

class TcxSchedulerEventEditorForm : public QDialog {
    Q_OBJECT
public:
    // Edits a copy of source (null for a new appointment of storage). Call
    // Initialize after construction: it runs the virtual set-up in order.
    TcxSchedulerEventEditorForm(TSchedulerStorage& storage, TSchedulerEvent* source, QWidget* parent = nullptr);
    void Initialize();

    TSchedulerEventData& Event() { return event_; }
    bool Modified() const { return modified_; }
    TSchedulerStorage& GetStorage() const { return storage_; }
    // Shows the form and finishes it by its result.
    int ShowModal();

    // Set before Initialize: a read-only appointment's bays cannot be ticked.
    void SetReadOnly(bool value) { readOnly_ = value; }
    bool ReadOnly() const { return readOnly_; }
    // After Initialize: nothing of the appointment may be changed. Every
    // input, OK and Delete are off, the reason shows in lblLocked, and the
    // form closes only as Cancel does.
    void LockAppointment(const std::string& reason);
    bool Locked() const { return locked_; }
    // The days a start may fall on (both included); none set allows any.
    void SetAllowedPeriod(TDateTime first, TDateTime last);

    // The virtual operations, in slot order.
    virtual void FinishModal(int result);
    virtual QColor GetEditorColor() const;
    virtual void PrepareControls();
    virtual void ShowAppointment();
    virtual void CollectAppointment();
    virtual void CheckOverlap();
    virtual void RemoveAppointment();
    virtual bool HasBayPanel() const;
    virtual void StoreAppointment();
    virtual void CommitAppointment();
    virtual void SetRecurrenceButtonVisible(bool visible);
    virtual void ResetModified();
    virtual bool ValidateTimes();

    void OnChanged();

protected:
    // Runs once, when the form is first shown (derived editors relabel and
    // hide their own parts here).
    virtual void FormActivate() {}
    void showEvent(QShowEvent* event) override;
    // The storage appointment the copy came from or was first written into;
    // null before a new appointment's first write.
    TSchedulerEvent* SourceEvent() const { return storage_.FindEvent(sourceId_); }
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnDelete;
    QPushButton* btnRecurrence;
    QWidget* pnlInformation;
    QPushButton* btnFindTime;
    QLineEdit* teSubject;
    QLineEdit* teLocation;
    QComboBox* icbLabel;
    QDateEdit* deStart;
    QTimeEdit* teStart;
    QDateEdit* deEnd;
    QTimeEdit* teEnd;
    QCheckBox* cbAllDayEvent;
    QWidget* pnlReminder;
    QCheckBox* cbReminder;
    QComboBox* cbReminderMinutesBeforeStart;
    QComboBox* icbShowTimeAs;
    QPlainTextEdit* meMessage;
    QWidget* pnlResources;
    QListWidget* cbResources;
    // Why the appointment is locked; hidden until it is. A derived editor
    // that lays the panels out anew places it with them.
    QLabel* lblLocked;

private:
    TSchedulerStorage& storage_;
    std::int64_t sourceId_ = 0;
    TSchedulerEventData event_;
    bool modified_ = false;
    bool resourcesEdited_ = false;
    bool readOnly_ = false;
    bool locked_ = false;
    bool activated_ = false;
    std::optional<std::pair<TDateTime, TDateTime>> allowedPeriod_;
};

} // namespace torvane
