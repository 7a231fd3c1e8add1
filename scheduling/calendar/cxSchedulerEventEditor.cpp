/*
 * Shows an appointment's data in a dialog and carries the result back to the storage. Initialize
 * fills the lists, loads the private copy event_ into the widgets and clears the change flags;
 * user edits then run through OnChanged, which sets modified_. The way out is done: it checks the
 * times, calls FinishModal to commit or remove, and closes only when that has worked or the result
 * is a cancel. A commit reads the widgets back into event_ and then adds, posts or assigns it. The
 * source is held by id and looked up again for each write.
 */
#include "scheduling/calendar/cxSchedulerEventEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>

#include "app/kit/TaskDialog.h"
#include "scheduling/calendar/CalendarDates.h"
#include "scheduling/calendar/SchedulerSheet.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulerTexts.h"
#include "utils/ExceptionChain.h"
#include "utils/widgets/LiteralText.h"

namespace torvane {

namespace {

// The reminder choices in minutes, used both as the text and as the data of the combo's entries. A
// value outside this list gets its own entry in ShowAppointment.
const int kReminderMinutes[] = {0, 5, 10, 15, 30, 60, 120, 1440};

// Returns the widget it was given, with its own type, so a member can be created, named and
// assigned in one expression.
template <class T> T* Named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// A label entry's picture: a square of the label's colour.
QIcon LabelIcon(std::int32_t color) {
    QPixmap square(12, 12);
    square.fill(LabelColour(color));
    return QIcon(square);
}

// Setting the layout makes the panel the parent of the widgets in it. The panel itself has no
// parent until the caller adds it to a layout of the dialog.
QWidget* Panel(const char* name, QLayout* layout) {
    auto* panel = new QWidget;
    panel->setObjectName(name);
    panel->setLayout(layout);
    return panel;
}

} // namespace

TcxSchedulerEventEditorForm::TcxSchedulerEventEditorForm(TSchedulerStorage& storage, TSchedulerEvent* source,
                                                         QWidget* parent)
    : QDialog(parent), storage_(storage) {
    setObjectName("cxSchedulerEventEditorForm");
    // Only the id and a copy of the data are kept, so the caller's pointer is not needed after
    // construction. Without a source sourceId_ stays 0 and event_ keeps its default values.
    if (source) {
        sourceId_ = source->Id();
        event_ = source->Data();
    }
    // The widgets are created without a parent; they get one, and with it an owner, when their
    // layout is set on a panel or on the dialog. A widget left out of the layouts below would be
    // owned by nobody.
    btnOk = Named(new QPushButton("OK"), "btnOk");
    btnOk->setDefault(true);
    btnCancel = Named(new QPushButton("Cancel"), "btnCancel");
    btnDelete = Named(new QPushButton("&Delete"), "btnDelete");
    btnRecurrence = Named(new QPushButton("&Recurrence"), "btnRecurrence");
    btnFindTime = Named(new QPushButton("Find available time"), "btnFindTime");
    teSubject = Named(new QLineEdit, "teSubject");
    teLocation = Named(new QLineEdit, "teLocation");
    icbLabel = Named(new QComboBox, "icbLabel");
    deStart = Named(new QDateEdit, "deStart");
    teStart = Named(new QTimeEdit, "teStart");
    deEnd = Named(new QDateEdit, "deEnd");
    teEnd = Named(new QTimeEdit, "teEnd");
    cbAllDayEvent = Named(new QCheckBox("All day event"), "cbAllDayEvent");
    cbReminder = Named(new QCheckBox("Reminder:"), "cbReminder");
    cbReminderMinutesBeforeStart = Named(new QComboBox, "cbReminderMinutesBeforeStart");
    icbShowTimeAs = Named(new QComboBox, "icbShowTimeAs");
    meMessage = Named(new QPlainTextEdit, "meMessage");
    cbResources = Named(new QListWidget, "cbResources");
    lblLocked = Named(new QLabel, "lblLocked");
    lblLocked->setWordWrap(true);
    // An explicit hide lasts when the dialog is shown, so the label stays away until
    // LockAppointment shows it.
    lblLocked->hide();
    for (QDateEdit* date : {deStart, deEnd})
        date->setCalendarPopup(true);

    auto* information = new QHBoxLayout;
    information->addWidget(new QLabel("Conflicts with another event in your schedule."), 1);
    information->addWidget(btnFindTime);
    pnlInformation = Panel("pnlInformation", information);

    auto* caption = new QFormLayout;
    caption->addRow("Subject:", teSubject);
    caption->addRow("Location:", teLocation);
    caption->addRow("Label:", icbLabel);
    auto* times = new QFormLayout;
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(deStart);
    startRow->addWidget(teStart);
    startRow->addWidget(cbAllDayEvent);
    auto* endRow = new QHBoxLayout;
    endRow->addWidget(deEnd);
    endRow->addWidget(teEnd);
    endRow->addStretch();
    times->addRow("Start time:", startRow);
    times->addRow("End time:", endRow);
    auto* reminder = new QHBoxLayout;
    reminder->addWidget(cbReminder);
    reminder->addWidget(cbReminderMinutesBeforeStart);
    reminder->addWidget(new QLabel("Show time as:"));
    reminder->addWidget(icbShowTimeAs);
    reminder->addStretch();
    pnlReminder = Panel("pnlReminder", reminder);
    auto* bays = new QVBoxLayout;
    bays->setContentsMargins(0, 0, 0, 0);
    bays->addWidget(new QLabel("Bays:"));
    bays->addWidget(cbResources);
    pnlResources = Panel("pnlResources", bays);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnRecurrence);
    buttons->addStretch();

    auto* main = new QVBoxLayout(this);
    main->addLayout(buttons);
    main->addWidget(lblLocked);
    main->addWidget(pnlInformation);
    main->addWidget(Panel("pnlCaption", caption));
    main->addWidget(Panel("pnlTime", times));
    main->addWidget(pnlReminder);
    auto* notes = new QHBoxLayout;
    notes->addWidget(meMessage, 2);
    notes->addWidget(pnlResources, 1);
    // The stretch of 1 gives the spare height to the notes and bays; within that row the notes
    // take two thirds of the width and the bays one.
    main->addLayout(notes, 1);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Delete ends the dialog with its own result, 2, which is neither Rejected (0) nor Accepted
    // (1). FinishModal tests for the same value, so the two must change together.
    connect(btnDelete, &QPushButton::clicked, this, [this] { done(QDialog::Rejected + 2); });
    // The minutes can be chosen only while the reminder is on. This marks the change itself and
    // does not go through OnChanged, so CheckOverlap is not called for it.
    connect(cbReminder, &QCheckBox::toggled, this, [this](bool on) {
        modified_ = true;
        cbReminderMinutesBeforeStart->setEnabled(on);
    });
    auto changed = [this] { OnChanged(); };
    // textEdited and, below, activated come from the user's input and not from values set in code,
    // so loading an appointment through them marks nothing as changed.
    for (QLineEdit* edit : {teSubject, teLocation})
        connect(edit, &QLineEdit::textEdited, this, changed);
    connect(meMessage, &QPlainTextEdit::textChanged, this, changed);
    for (QComboBox* box : {icbLabel, cbReminderMinutesBeforeStart, icbShowTimeAs})
        connect(box, &QComboBox::activated, this, changed);
    // dateChanged and timeChanged also fire when code sets a value. Loading an appointment can
    // therefore set modified_, which is why Initialize clears it at its end.
    for (QDateEdit* date : {deStart, deEnd})
        connect(date, &QDateEdit::dateChanged, this, changed);
    for (QTimeEdit* time : {teStart, teEnd})
        connect(time, &QTimeEdit::timeChanged, this, changed);
    // The time fields have no meaning for an all-day event and are hidden. ShowAppointment blocks
    // this signal and sets their visibility itself.
    connect(cbAllDayEvent, &QCheckBox::toggled, this, [this](bool on) {
        teStart->setVisible(!on);
        teEnd->setVisible(!on);
        OnChanged();
    });
    // The separate flag tells CollectAppointment that the ticks were touched and the bay ids have
    // to be rebuilt from them.
    connect(cbResources, &QListWidget::itemChanged, this, [this] {
        resourcesEdited_ = true;
        OnChanged();
    });
}

void TcxSchedulerEventEditorForm::Initialize() {
    // The combos must be filled before ShowAppointment, which selects their entries by index or by
    // data. Both calls are virtual, so this has to run after the constructor for a derived
    // editor's versions to be used.
    PrepareControls();
    ShowAppointment();
    pnlInformation->hide();
    // Recurrence is never offered.
    SetRecurrenceButtonVisible(false);
    // A locale whose short time pattern has an AM/PM mark gets the 12-hour form, the others the
    // 24-hour form: five past two in the afternoon shows as 2:05 PM or as 14:05.
    const QString format = QLocale().timeFormat(QLocale::ShortFormat).contains("AP", Qt::CaseInsensitive)
                               ? QStringLiteral("h:mm AP")
                               : QStringLiteral("HH:mm");
    for (QTimeEdit* time : {teStart, teEnd})
        time->setDisplayFormat(format);
    // Comes last because setting the dates and times above may already have raised OnChanged;
    // without it an untouched appointment would count as modified.
    ResetModified();
}

int TcxSchedulerEventEditorForm::ShowModal() {
    // done runs FinishModal before it closes the dialog, so on a normal return the appointment is
    // already stored or removed and the result only tells the caller which way it ended.
    int result = exec();
    return result;
}

// Result 2 past Rejected is the delete button's (the form's Abort).
void TcxSchedulerEventEditorForm::LockAppointment(const std::string& reason) {
    // done and CommitAppointment test this flag as well, so the lock does not rest on the disabled
    // widgets alone.
    locked_ = true;
    for (QWidget* input : std::initializer_list<QWidget*>{
             teSubject, teLocation, icbLabel, deStart, teStart, deEnd, teEnd, cbAllDayEvent, cbReminder,
             cbReminderMinutesBeforeStart, icbShowTimeAs, cbResources, btnOk, btnDelete, btnFindTime})
        input->setEnabled(false);
    // The notes stay readable and scrollable.
    meMessage->setReadOnly(true);
    // OK was the default button and is now disabled, so Enter is given to Cancel.
    btnCancel->setDefault(true);
    SetLiteralText(*lblLocked, QString::fromStdString(reason));
    lblLocked->show();
}

void TcxSchedulerEventEditorForm::done(int result) {
    // A locked appointment is neither stored nor deleted.
    if (locked_)
        result = QDialog::Rejected;
    // Only OK needs valid times; Cancel and Delete go on without the check. After a failed check
    // the window stays open with the input as it was.
    if (result == QDialog::Accepted && !ValidateTimes())
        return;
    // The appointment is stored (or deleted) before the window closes: when
    // the storage's handlers raise (the scheduling service refused or could
    // not be reached) the error is reported and the window stays open with
    // the input. Qt calls here from the buttons, so nothing passes through
    // Qt's frames.
    bool finished = false;
    RunGuarded([this, result, &finished] {
        // finished is set only after FinishModal has returned, so an error raised inside it leaves
        // the flag false.
        FinishModal(result);
        finished = true;
    });
    // A cancel closes the window even if its FinishModal raised; OK and Delete keep it open so
    // that the user can try again.
    if (!finished && result != QDialog::Rejected)
        return;
    QDialog::done(result);
}

void TcxSchedulerEventEditorForm::FinishModal(int result) {
    if (result == QDialog::Accepted)
        CommitAppointment();
    else if (result == QDialog::Rejected + 2)
        RemoveAppointment();
    else
        modified_ = false;
}

// The colour of the kit's own edits, taken from the location edit.
QColor TcxSchedulerEventEditorForm::GetEditorColor() const { return teLocation->palette().color(QPalette::Base); }

void TcxSchedulerEventEditorForm::PrepareControls() {
    pnlReminder->setVisible(true);
    cbReminder->setVisible(storage_.SupportsReminders());
    cbReminderMinutesBeforeStart->setVisible(storage_.SupportsReminders());
    icbShowTimeAs->clear();
    // The order matters: an entry's index is the appointment's State, from 0 for free to 3 for out
    // of office. ShowAppointment and CollectAppointment use the index directly.
    for (auto id : {TSchedulerTextId::StateFree, TSchedulerTextId::StateTentative, TSchedulerTextId::StateBusy,
                    TSchedulerTextId::StateOutOfOffice})
        icbShowTimeAs->addItem(CellText(QString::fromStdString(SchedulerText(id))));
    icbLabel->clear();
    const TEventLabels& labels = EventLabels();
    // Each entry carries its colour as data, since an appointment names its label by colour and
    // not by position.
    for (int i = 0; i < labels.Count(); ++i)
        icbLabel->addItem(LabelIcon(labels.Item(i).Color), CellText(QString::fromStdString(labels.Item(i).Caption)),
                          labels.Item(i).Color);
    cbReminderMinutesBeforeStart->clear();
    for (int minutes : kReminderMinutes)
        cbReminderMinutesBeforeStart->addItem(CellText(QString("%1 minutes").arg(minutes)), minutes);
}

void TcxSchedulerEventEditorForm::ShowAppointment() {
    // These three widgets would report values set from code as edits; for the bay list that would
    // also set resourcesEdited_ while it is being filled.
    const QSignalBlocker blockers[] = {QSignalBlocker(cbResources), QSignalBlocker(meMessage),
                                       QSignalBlocker(cbAllDayEvent)};
    teSubject->setText(QString::fromStdString(event_.Caption));
    teLocation->setText(QString::fromStdString(event_.Location));
    meMessage->setPlainText(QString::fromStdString(event_.Message));
    // findData answers -1 for a colour that no label has; the maximum turns that into 0, so the
    // first label is shown.
    icbLabel->setCurrentIndex(std::max(icbLabel->findData(event_.LabelColor), 0));
    deStart->setDate(DateOf(event_.Start));
    teStart->setTime(TimeOf(event_.Start));
    // An all-day appointment's end shows as the day it ends on.
    TDateTime finish = event_.AllDay ? std::floor(std::max(event_.Finish, event_.Start)) : event_.Finish;
    deEnd->setDate(DateOf(finish));
    teEnd->setTime(TimeOf(finish));
    cbAllDayEvent->setChecked(event_.AllDay);
    teStart->setVisible(!event_.AllDay);
    teEnd->setVisible(!event_.AllDay);
    // Keeps the index inside the four entries: a state of 5 selects entry 3, a state of -1 entry
    // 0.
    icbShowTimeAs->setCurrentIndex(std::clamp(event_.State, 0, 3));
    cbReminder->setChecked(event_.Reminder);
    // Set here as well because toggled fires only on a change: a box that was unchecked and stays
    // so would leave the minutes enabled.
    cbReminderMinutesBeforeStart->setEnabled(event_.Reminder);
    int minutes = cbReminderMinutesBeforeStart->findData(event_.ReminderMinutes);
    // An unlisted value is added so that storing does not replace it. With 45 minutes findData
    // gives -1, "45 minutes" is appended behind the eight standard entries and index 8 is
    // selected.
    if (minutes < 0) {
        cbReminderMinutesBeforeStart->addItem(CellText(QString("%1 minutes").arg(event_.ReminderMinutes)),
                                              event_.ReminderMinutes);
        minutes = cbReminderMinutesBeforeStart->count() - 1;
    }
    cbReminderMinutesBeforeStart->setCurrentIndex(minutes);
    cbResources->clear();
    const auto& resources = storage_.Resources();
    for (int i = 0; i < static_cast<int>(resources.size()); ++i) {
        const auto& resource = resources[i];
        bool holds =
            std::find(event_.ResourceIds.begin(), event_.ResourceIds.end(), resource.Id) != event_.ResourceIds.end();
        // A hidden bay is listed only if the appointment already holds it, so that it can be seen
        // and unticked. The resource with id 0 is left out.
        if (resource.Id == 0 || !(resource.Visible || holds))
            continue;
        auto* item = new QListWidgetItem(CellText(QString::fromStdString(resource.Name)), cbResources);
        // Without ItemIsEnabled the tick still shows but cannot be changed. The flags are given
        // only while the list is filled, so the read-only setting has to be known by then.
        item->setFlags(readOnly_ ? Qt::ItemIsUserCheckable : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(holds ? Qt::Checked : Qt::Unchecked);
        // The position in storage_.Resources() is kept, not the id. CollectAppointment uses it to
        // find the resource again and so relies on the order staying the same while the form is
        // open.
        item->setData(Qt::UserRole, i);
    }
    resourcesEdited_ = false;
}

void TcxSchedulerEventEditorForm::CollectAppointment() {
    event_.Caption = teSubject->text().toStdString();
    event_.Location = teLocation->text().toStdString();
    event_.Message = meMessage->toPlainText().toStdString();
    event_.AllDay = cbAllDayEvent->isChecked();
    if (event_.AllDay) {
        event_.Start = ToDateTime(deStart->date());
        event_.Finish = ToDateTime(deEnd->date()) + 1; // ends at the day after its end date
    } else {
        event_.Start = ToDateTime(deStart->date(), teStart->time());
        event_.Finish = ToDateTime(deEnd->date(), teEnd->time());
    }
    event_.State = icbShowTimeAs->currentIndex();
    // With no label selected the colour in event_ is left as it was.
    if (icbLabel->currentIndex() >= 0)
        event_.LabelColor = icbLabel->currentData().toInt();
    // The bays are rebuilt only when the list was edited: ids the list does
    // not show (hidden bays) stay otherwise.
    if (HasBayPanel() && resourcesEdited_) {
        event_.ResourceIds.clear();
        const auto& resources = storage_.Resources();
        for (int row = 0; row < cbResources->count(); ++row) {
            QListWidgetItem* item = cbResources->item(row);
            int index = item->data(Qt::UserRole).toInt();
            if (item->checkState() == Qt::Checked && index >= 0 && index < static_cast<int>(resources.size()))
                event_.ResourceIds.push_back(resources[index].Id);
        }
    }
    event_.Reminder = cbReminder->isChecked();
    event_.ReminderMinutes = cbReminderMinutesBeforeStart->currentData().toInt();
}

void TcxSchedulerEventEditorForm::CheckOverlap() {
    // Overlapping appointments are allowed: nothing to refuse.
}

void TcxSchedulerEventEditorForm::RemoveAppointment() {
    // An appointment the storage does not hold, such as a new one not yet written, needs no
    // deletion, and the form just closes.
    if (TSchedulerEvent* source = storage_.FindEvent(sourceId_))
        storage_.DeleteEvent(source);
}

// isHidden tells whether the panel itself was hidden; isVisible would also be false whenever the
// dialog is not on screen.
bool TcxSchedulerEventEditorForm::HasBayPanel() const { return !pnlResources->isHidden(); }

void TcxSchedulerEventEditorForm::StoreAppointment() {
    TSchedulerEvent* source = storage_.FindEvent(sourceId_);
    // Confirming a new appointment is what stores it, changed or not. It is
    // known by id before it is posted: a post whose error left it in place
    // is changed by the next write, never posted twice.
    if (!source) {
        source = storage_.AddPendingEvent(event_);
        sourceId_ = source ? source->Id() : 0;
        if (!source)
            return;
    }
    // A pending appointment is posted with the whole of event_, whether modified_ is set or not.
    // sourceId_ then follows the event PostEvent returns, or goes back to 0 when it returns none.
    if (source->Pending()) {
        TSchedulerEvent* posted = storage_.PostEvent(*source, event_);
        sourceId_ = posted ? posted->Id() : 0;
        return;
    }
    // An appointment already stored is written only if something was edited, so OK on an untouched
    // form changes nothing.
    if (modified_)
        source->Assign(event_);
}

void TcxSchedulerEventEditorForm::CommitAppointment() {
    // A locked appointment is never stored, whatever else the editor saves.
    if (locked_)
        return;
    storage_.BeginUpdate();
    // The widgets are read into event_ first, as StoreAppointment writes event_ and does not look
    // at the widgets.
    CollectAppointment();
    StoreAppointment();
    storage_.EndUpdate();
}

void TcxSchedulerEventEditorForm::SetRecurrenceButtonVisible(bool visible) { btnRecurrence->setVisible(visible); }

void TcxSchedulerEventEditorForm::ResetModified() {
    for (QLineEdit* edit : {teSubject, teLocation})
        edit->setModified(false);
    meMessage->document()->setModified(false);
    modified_ = false;
    resourcesEdited_ = false;
}

bool TcxSchedulerEventEditorForm::ValidateTimes() {
    // All-day times count as midnight, since the hidden time fields may hold anything. With 14:00
    // and 09:00 left in them, a one-day event would otherwise be refused. Equal start and end
    // pass.
    TDateTime start = ToDateTime(deStart->date(), cbAllDayEvent->isChecked() ? QTime(0, 0) : teStart->time());
    TDateTime finish = ToDateTime(deEnd->date(), cbAllDayEvent->isChecked() ? QTime(0, 0) : teEnd->time());
    if (finish < start) {
        MessageDlg("The end date you entered occurs before the start date.", TMsgDlgType::mtWarning, tcbOk, this);
        deEnd->setFocus();
        return false;
    }
    // Only the start's day is compared, and both ends of the period are allowed: with a last day
    // of 45006, a start of 45006.75 is cut to 45006 and passes. The end date is not held to the
    // period.
    if (allowedPeriod_ && (std::floor(start) < allowedPeriod_->first || std::floor(start) > allowedPeriod_->second)) {
        const QLocale locale;
        MessageDlg(Format("A new date must be entered within the period of %s - %s.",
                          locale.toString(DateOf(allowedPeriod_->first), QLocale::ShortFormat).toStdString().c_str(),
                          locale.toString(DateOf(allowedPeriod_->second), QLocale::ShortFormat).toStdString().c_str()),
                   TMsgDlgType::mtWarning, tcbOk, this);
        deStart->setFocus();
        return false;
    }
    return true;
}

void TcxSchedulerEventEditorForm::SetAllowedPeriod(TDateTime first, TDateTime last) {
    // Times of day are cut off so that the first and last day count in full.
    allowedPeriod_ = std::make_pair(std::floor(first), std::floor(last));
}

void TcxSchedulerEventEditorForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // exchange returns the old value, so FormActivate runs on the first show and not when the form
    // is hidden and shown again.
    if (!std::exchange(activated_, true))
        FormActivate();
}

void TcxSchedulerEventEditorForm::OnChanged() {
    modified_ = true;
    // An override of CheckOverlap is also called while ShowAppointment sets the dates, when some
    // fields are not loaded yet.
    CheckOverlap();
}

void TcxSchedulerEventEditorForm::keyPressEvent(QKeyEvent* event) {
    // Escape closes with Cancel unless the focused control uses it (an open
    // drop-down closes itself first).
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace torvane
