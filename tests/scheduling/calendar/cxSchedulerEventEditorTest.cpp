// The appointment editor's base: its named controls, the times it refuses,
// a read-only bay list, its first activation, and what it collects back
// into the appointment copy.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeEdit>

#include "app/kit/TaskDialog.h"
#include "platform/SysUtils.h"
#include "scheduling/calendar/CalendarDates.h"
#include "scheduling/calendar/cxSchedulerEventEditor.h"
#include "tests/scheduling/calendar/CalendarTestDays.h"
#include "tests/support/WatchedPipe.h"
#include "tests/support/WidgetShot.h"
#include "utils/ExceptionChain.h"

namespace torvane::test {
namespace {

// Each test starts from a storage with five bays and one appointment, and from an initialised
// editor opened on it. Tests change the named child controls, then look either at the form's own
// copy through Event() or at the stored appointment through event_->Data(). The two differ after
// an edit until accept() writes the copy back. Tests that need a read-only form or a new
// appointment build another form on the same storage, because they prepare it before calling
// Initialize().
class EventEditorTest : public testing::Test {
protected:
    void SetUp() override {
        for (int id = 1; id <= 5; ++id) {
            TSchedulerResource bay;
            bay.Id = id;
            bay.Name = "Bay " + std::to_string(id);
            bay.Visible = id != 5; // a hidden bay the list does not show
            storage_.AddResource(bay);
        }
        TSchedulerEventData data;
        data.Caption = "Remote start";
        data.Location = "Lot B";
        data.Start = kDay + 9 * kHour;
        data.Finish = kDay + 10.5 * kHour;
        // One visible bay and the hidden one, so the tests can show that a hidden bay the
        // appointment already holds is listed and kept.
        data.ResourceIds = {2, 5};
        event_ = storage_.AddEvent(data);
        form_ = std::make_unique<TcxSchedulerEventEditorForm>(storage_, event_);
        form_->Initialize();
    }
    // Looks in whatever form_ holds at the moment, so it keeps working after a test replaces the
    // form. A test with a local form has to call findChild on that form instead.
    template <class T> T* Control(const char* name) {
        T* control = form_->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    TSchedulerStorage storage_;
    TSchedulerEvent* event_ = nullptr;
    // Declared after storage_ so that it is destroyed first: the form refers to that storage for
    // as long as it lives.
    std::unique_ptr<TcxSchedulerEventEditorForm> form_;
};

TEST_F(EventEditorTest, HasItsNamedControlsAndStartsUnmodified) {
    for (const char* name : {"btnOk", "btnCancel", "btnDelete", "btnFindTime", "teSubject", "teLocation", "icbLabel",
                             "deStart", "teStart", "deEnd", "teEnd", "cbAllDayEvent", "cbReminder",
                             "cbReminderMinutesBeforeStart", "icbShowTimeAs", "meMessage", "cbResources"})
        EXPECT_NE(form_->findChild<QWidget*>(name), nullptr) << name;
    // Initialize() fills the controls from the appointment, and that filling must not count as an
    // edit by the user.
    EXPECT_FALSE(form_->Modified());
    EXPECT_EQ(Control<QLineEdit>("teSubject")->text(), "Remote start");
    EXPECT_EQ(Control<QListWidget>("cbResources")->count(), 5); // the hidden bay it holds is listed
    // Addresses are compared: the form works on the caller's storage itself, not on a copy of it.
    EXPECT_EQ(&form_->GetStorage(), &storage_);
}

TEST_F(EventEditorTest, ValidateTimesRefusesAnEndBeforeTheStart) {
    TTaskDialogRecorder dialogs;
    // The untouched times pass without a dialog, so the one counted below can only come from the
    // changed date.
    EXPECT_TRUE(form_->ValidateTimes());
    EXPECT_TRUE(dialogs.Shown().empty());
    // Only the date moves, to the day before the start. The end time stays at 10:30, so the
    // refusal is about the dates.
    Control<QDateEdit>("deEnd")->setDate(DateOf(kDay - 1));
    EXPECT_TRUE(form_->Modified());
    EXPECT_FALSE(form_->ValidateTimes());
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].Options.Content, "The end date you entered occurs before the start date.");
}

TEST_F(EventEditorTest, ValidateTimesRefusesAStartOutsideTheAllowedPeriod) {
    form_->SetAllowedPeriod(kDay + 1, kDay + 30);
    // The dates in the message follow the locale's short format, so the expected text is built
    // with the default locale instead of being written out.
    const QLocale locale;
    const std::string message = "A new date must be entered within the period of " +
                                locale.toString(DateOf(kDay + 1), QLocale::ShortFormat).toStdString() + " - " +
                                locale.toString(DateOf(kDay + 30), QLocale::ShortFormat).toStdString() + ".";
    // Both ends of the period belong to it: days +1 and +30 pass, while days 0 and +31, one step
    // outside, are refused.
    const struct {
        double StartDay;
        bool Valid;
    } cases[] = {{kDay, false}, {kDay + 1, true}, {kDay + 30, true}, {kDay + 31, false}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.StartDay - kDay);
        // A new recorder for each case, so its count is 0 or 1 and does not add up over the loop.
        TTaskDialogRecorder dialogs;
        Control<QDateEdit>("deStart")->setDate(DateOf(item.StartDay));
        // The end date moves along with the start. Otherwise a later start would be refused for
        // ending before it begins, and the period would not be what is tested.
        Control<QDateEdit>("deEnd")->setDate(DateOf(item.StartDay));
        EXPECT_EQ(form_->ValidateTimes(), item.Valid);
        ASSERT_EQ(dialogs.Shown().size(), item.Valid ? 0u : 1u);
        if (!item.Valid) {
            EXPECT_EQ(dialogs.Shown()[0].Options.Content, message);
        }
    }
}

TEST_F(EventEditorTest, AReadOnlyAppointmentsBaysCannotBeTicked) {
    for (bool readOnly : {false, true}) {
        // A separate form, because form_ was already initialised in SetUp and read-only is set
        // here before Initialize().
        TcxSchedulerEventEditorForm form(storage_, event_);
        form.SetReadOnly(readOnly);
        form.Initialize();
        auto* bays = form.findChild<QListWidget*>("cbResources");
        ASSERT_EQ(bays->count(), 5);
        // Qt lets the user toggle an item's check box only while the item is enabled, so clearing
        // that flag blocks ticking while the row stays in the list.
        for (int row = 0; row < bays->count(); ++row)
            EXPECT_EQ(bays->item(row)->flags().testFlag(Qt::ItemIsEnabled), !readOnly) << row;
    }
}

TEST_F(EventEditorTest, FormActivateRunsOnceOnTheFirstShow) {
    // Counts the calls of the protected hook by overriding it; the inherited constructors let it
    // be built like the real form.
    class TCountingForm : public TcxSchedulerEventEditorForm {
    public:
        using TcxSchedulerEventEditorForm::TcxSchedulerEventEditorForm;
        int Activations = 0;

    protected:
        void FormActivate() override { ++Activations; }
    } form(storage_, event_);
    form.Initialize();
    // Initialising alone does not activate the form; the first show does.
    EXPECT_EQ(form.Activations, 0);
    form.show();
    form.hide();
    // Showing it again after hiding must not run the activation a second time.
    form.show();
    EXPECT_EQ(form.Activations, 1);
}

TEST_F(EventEditorTest, CollectAppointmentRebuildsTheBaysOnlyWhenTheListWasEdited) {
    Control<QLineEdit>("teSubject")->setText("Stereo install");
    // Moves what the controls hold into the form's copy. The stored appointment is not touched by
    // this step.
    form_->CollectAppointment();
    EXPECT_EQ(form_->Event().Caption, "Stereo install");
    // The bay list was not edited, so the ids stay as the appointment had them, hidden bay 5
    // included.
    EXPECT_EQ(form_->Event().ResourceIds, (std::vector<std::int32_t>{2, 5}));
    // The finish is put together again from a date control and a time control, so it may differ in
    // the last digits. A tolerance of 1e-9 day is about 0.09 milliseconds.
    EXPECT_NEAR(form_->Event().Finish, kDay + 10.5 * kHour, 1e-9);
    // Checking bay 3 rebuilds the list from the checked entries.
    auto* bays = Control<QListWidget>("cbResources");
    // The rows follow the bay ids from 1, so row 2 is bay 3. With 2 and 5 already checked, the
    // rebuilt list reads 2, 3, 5 in row order.
    bays->item(2)->setCheckState(Qt::Checked);
    form_->CollectAppointment();
    EXPECT_EQ(form_->Event().ResourceIds, (std::vector<std::int32_t>{2, 3, 5}));
    // All day: the appointment ends at the day after its end date.
    Control<QCheckBox>("cbAllDayEvent")->setChecked(true);
    form_->CollectAppointment();
    EXPECT_TRUE(form_->Event().AllDay);
    // The start gives up its 9:00 and falls back to the beginning of its day.
    EXPECT_DOUBLE_EQ(form_->Event().Start, kDay);
    EXPECT_DOUBLE_EQ(form_->Event().Finish, kDay + 1);
}

TEST_F(EventEditorTest, OkWritesTheCopyBackOnceAndCancelLeavesIt) {
    int modified = 0;
    storage_.OnEventModified = [&](TSchedulerEvent&, bool&) { ++modified; };
    Control<QLineEdit>("teSubject")->setText("Cancelled edit");
    // setText does not emit textEdited as typing does, so the test reports the change to the form
    // itself.
    form_->OnChanged();
    form_->reject();
    EXPECT_EQ(event_->Data().Caption, "Remote start");
    // Cancelling ended the first dialog, so the second half opens a new editor on the same, still
    // unchanged appointment.
    form_ = std::make_unique<TcxSchedulerEventEditorForm>(storage_, event_);
    form_->Initialize();
    Control<QLineEdit>("teSubject")->setText("Dash cam");
    form_->OnChanged();
    form_->accept();
    EXPECT_EQ(event_->Data().Caption, "Dash cam");
    // The counter spans both halves: the cancelled edit added nothing and OK added exactly one.
    EXPECT_EQ(modified, 1);
}

TEST_F(EventEditorTest, OkPostsANewAppointmentOnceEvenUnchanged) {
    std::vector<std::string> raised;
    // Both handlers write into one list, so the test checks the order of the notifications as well
    // as their number.
    storage_.OnEventInserted = [&](TSchedulerEvent&, bool&) { raised.push_back("Inserted"); };
    storage_.OnEventModified = [&](TSchedulerEvent& event, bool&) {
        raised.push_back("Modified " + event.Data().Caption);
    };
    // A null event opens the editor on an appointment that the storage does not hold yet. Its copy
    // is filled before Initialize(), which loads the controls from it.
    form_ = std::make_unique<TcxSchedulerEventEditorForm>(storage_, nullptr);
    form_->Event().Caption = "Remote start";
    form_->Event().Start = kDay + 13 * kHour;
    form_->Event().Finish = kDay + 14 * kHour;
    form_->Initialize();
    // No control was touched. For an existing appointment that would mean nothing to save, but a
    // new one still has to be posted.
    form_->accept();
    EXPECT_EQ(raised, (std::vector<std::string>{"Inserted", "Modified Remote start"}));
    // The fixture's appointment is at index 0, so the new one is at index 1.
    ASSERT_EQ(storage_.EventCount(), 2);
    EXPECT_FALSE(storage_.Event(1)->Pending());
}

// A store refused by the storage's handler (the service said no) is reported
// once; nothing leaves through the dialog's buttons.
TEST_F(EventEditorTest, ARefusedStoreIsReportedAndNeverEscapesTheButtons) {
    std::vector<std::string> reported;
    // The setter hands back the reporter it replaces, which is kept so that it can be put back.
    const TExceptionReporter previous =
        SetExceptionReporter([&](const std::string& message) { reported.push_back(message); });
    storage_.OnEventModified = [](TSchedulerEvent&, bool&) { throw Exception("Changing appointments is refused."); };
    Control<QLineEdit>("teSubject")->setText("Dash cam");
    form_->OnChanged();
    // Goes through the button rather than accept(), because an exception must not travel out of a
    // slot into Qt's event handling.
    EXPECT_NO_THROW(Control<QPushButton>("btnOk")->click());
    // Restored before the checks: the ASSERT below can leave the test early, and the installed
    // lambda refers to the local list.
    SetExceptionReporter(previous);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("Changing appointments is refused."), std::string::npos) << reported[0];
}

TEST_F(EventEditorTest, ALockedAppointmentShowsWhyAndIsNeitherStoredNorDeleted) {
    std::vector<std::string> raised;
    storage_.OnEventModified = [&](TSchedulerEvent&, bool&) { raised.push_back("Modified"); };
    storage_.OnEventDeleted = [&](TSchedulerEvent&, bool&) { raised.push_back("Deleted"); };
    form_->LockAppointment("Changing appointments needs the edit right.");
    EXPECT_TRUE(form_->Locked());
    for (const char* name : {"teSubject", "teLocation", "icbLabel", "deStart", "teStart", "deEnd", "teEnd",
                             "cbAllDayEvent", "icbShowTimeAs", "cbResources", "btnOk", "btnDelete"})
        EXPECT_FALSE(Control<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(Control<QWidget>("btnCancel")->isEnabled());
    // The message is made read-only and is not among the controls expected to be disabled, since a
    // read-only text can still be scrolled and selected.
    EXPECT_TRUE(Control<QPlainTextEdit>("meMessage")->isReadOnly());
    EXPECT_EQ(Control<QLabel>("lblLocked")->text(), "Changing appointments needs the edit right.");
    SaveWidgetShot(*form_, "scheduler-event-editor-locked");

    // Whatever closes it, nothing reaches the storage.
    form_->Event().Caption = "Changed anyway";
    // The copy was changed directly, past the disabled controls, so it is the lock that stops the
    // store and not a lack of changes.
    form_->accept();
    // accept() on a locked form ends as a rejection, so a caller that looks at the result does not
    // take it for a save.
    EXPECT_EQ(form_->result(), QDialog::Rejected);
    // click() does nothing on a disabled button, so the signal is emitted directly to reach the
    // delete handler.
    emit Control<QPushButton>("btnDelete")->clicked(); // as if it were pressed
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(storage_.EventCount(), 1);
    EXPECT_EQ(event_->Data().Caption, "Remote start");
}

TEST_F(EventEditorTest, Picture) { EXPECT_FALSE(SaveWidgetShot(*form_, "scheduler-event-editor").empty()); }

} // namespace
// A customer's name as the subject, the location and a bay's name come
// from outside, and the lock's reason may name them: each, read as rich
// text naming a pipe, is shown as written and opens nothing.
TEST_F(EventEditorTest, NamesAndTheLockReasonNamingAPipeAreShownAsWrittenAndOpenNothing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const TWatchedPipe pipe(folder.filePath("pipe").toStdString());
    // Three ways for rich text to pull in a file: an image, a linked style sheet and a style
    // import. Each would open the pipe if a control rendered it.
    const std::vector<std::string> names = {
        "<img src=\"" + pipe.Path() + "\">",
        "Harbor Fleet <link rel=\"stylesheet\" href=\"" + pipe.Path() + "\">",
        "<style>@import url(" + pipe.Path() + ");</style><p>Harbor Fleet</p>",
    };
    // Raised before each use, so the first new bay is 7, clear of the fixture's 1 to 5.
    int bayId = 6;
    for (const std::string& name : names) {
        TSchedulerResource bay;
        bay.Id = ++bayId;
        bay.Name = name;
        storage_.AddResource(bay);
        TSchedulerEventData data;
        data.Caption = name;
        data.Location = name;
        data.Start = kDay + 9 * kHour;
        data.Finish = kDay + 10 * kHour;
        data.ResourceIds = {bayId};
        TSchedulerEvent* event = storage_.AddEvent(data);
        TcxSchedulerEventEditorForm form(storage_, event);
        form.Initialize();
        form.LockAppointment("The work order for " + name + " is being printed.");
        form.show();
        // Layout and painting happen while events are processed, and a rendered text would load
        // its resources then.
        QCoreApplication::processEvents();
        auto* locked = form.findChild<QLabel*>("lblLocked");
        ASSERT_NE(locked, nullptr);
        // text() returns the raw string even when a label renders it as rich text, so the format
        // is checked as well. A QLabel left at its default guesses the format from the content.
        EXPECT_EQ(locked->textFormat(), Qt::PlainText);
        EXPECT_EQ(locked->text().toStdString(), "The work order for " + name + " is being printed.");
        EXPECT_EQ(form.findChild<QLineEdit*>("teSubject")->text().toStdString(), name);
        form.close();
    }
    EXPECT_FALSE(pipe.Opened());
}

} // namespace torvane::test
