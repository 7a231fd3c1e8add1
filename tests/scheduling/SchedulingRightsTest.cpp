// The scheduling options under the login's rights, against the stand-in
// server: what a login without rights, an editor and an administrator may
// change, what a read-only page still stores on this computer, and a write
// the service refuses after the page was opened.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimeEdit>
#include <QToolButton>

#include "app/kit/GridView.h"
#include "scheduling/core/SchedulingRights.h"
#include "scheduling/fActivityControl.h"
#include "scheduling/fBayOptions.h"
#include "scheduling/fDefaultInstallers.h"
#include "scheduling/fInstallerSelect.h"
#include "scheduling/fQuickBooksOptions.h"
#include "scheduling/fSchedulerOptions.h"
#include "scheduling/fSchedulingOptions.h"
#include "scheduling/fWorkDayOptions.h"
#include "tests/scheduling/SchedulingOptionsFixture.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

// Runs the scheduling options dialog under three logins and checks that a control is enabled just
// where the service would take its value, while settings of this computer stay open to change. The
// fixture rebuilds the application data for a login, and the first test crosses a table of logins
// with a table of pages. The other two tests save through the dialog: one counts write calls and
// the bays in the server's database, the other switches scheduling off by SQL behind an open page,
// so that the client's view of the rights and the server's differ.
constexpr const char* kSwitchedOffHint =
    "Scheduling is not switched on for your company, so its settings and appointments "
    "cannot be changed.";
// Both hints are compared whole with the text of RightsHintLabel, so a change of wording in the
// pages has to be made here as well.
constexpr const char* kNoAdminHint = "These settings are kept for the whole company; changing them needs the "
                                     "administrator right, which your login does not have.";

// NoRights signs in as "viewer"; the other two share the user "demo" and differ only in its
// can_admin column.
enum class TLogin { NoRights, Editor, Administrator };

const char* LoginName(TLogin login) {
    switch (login) {
    case TLogin::NoRights:
        return "no rights";
    case TLogin::Editor:
        return "editor";
    case TLogin::Administrator:
        return "administrator";
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler that checks enum switches can report a login added without a name.
    return "";
}

class SchedulingRightsTest : public SchedulingOptionsFixture {
protected:
    // The module made again and signed in as that login. "viewer" has no
    // right and its company no scheduling; the demo user is the
    // administrator, and the editor once its administrator right is taken.
    void SignInAs(TLogin login) {
        // The old objects go first: assigning a new make_unique result alone would build the new
        // one while the old still lives.
        dialogs_.reset();
        data_.reset();
        if (login == TLogin::NoRights) {
            StoreLogin("viewer", "viewer");
        } else {
            // Written for both logins, 1 as well as 0, so an administrator pass after an editor
            // pass gets its right back and the order of the rows does not matter.
            ExecuteSql(std::string("UPDATE users SET can_admin = ") + (login == TLogin::Administrator ? "1" : "0") +
                       " WHERE username = 'demo'");
            StoreLogin("demo", "demo");
        }
        data_ = std::make_unique<TApplicationData>(&ui_);
        // Read again after the new TApplicationData is made, as module_ still holds the pointer
        // from before the reset.
        module_ = SchedulingData;
        dialogs_ = std::make_unique<TTaskDialogRecorder>();
        ClearCalls();
    }
    std::unique_ptr<TSchedulingOptionsForm> MakeDialog() {
        auto form = std::make_unique<TSchedulingOptionsForm>();
        // The handler does nothing, since the tests look at what was stored and not at what the
        // dialog's owner does with it.
        form->OnApplySettings = [] {};
        return form;
    }
    // Gives null when the page shown is not a T, so callers assert on the result before using it.
    template <class T> T* OpenPage(TSchedulingOptionsForm& form) {
        form.ShowOptionsPage(OptionsPageClassOf<T>());
        return dynamic_cast<T*>(form.Page());
    }
    // A name without a matching child fails the test by itself. Returning false alone would not
    // do, because false is the expected answer for the logins without the right.
    static bool Enabled(QWidget& page, const char* name) {
        auto* control = page.findChild<QWidget*>(QString::fromUtf8(name));
        EXPECT_NE(control, nullptr) << name;
        return control && control->isEnabled();
    }
    // A page without the label and one with an empty label both give "", which is what the
    // administrator's row expects.
    static std::string Hint(QWidget& page) {
        auto* label = page.findChild<QLabel*>(QStringLiteral("RightsHintLabel"));
        return label ? label->text().toStdString() : std::string();
    }
    // The sum is zero only if none of the three writes was logged since the last ClearCalls.
    int SetUpWrites() const {
        return Calls("SetInstallBays") + Calls("SetBayInstallers") + Calls("SetSchedulingOptions3");
    }
    // COUNT(*) yields a row even for a company without bays, so 0 means no bays and -1 means that
    // the query gave no row.
    int ServerBays(int companyId) {
        auto q = Database().Prepare("SELECT COUNT(*) FROM install_bays WHERE company_id = ?1");
        q.Bind(1, companyId);
        return q.Step() ? q.Int(0) : -1;
    }
};

// Each page: its controls of what the service keeps for the company (off
// without the administrator right) and of what this computer keeps (always
// on).
struct TPageControls {
    TOptionsPageClass PageClass;
    // Object names as Enabled looks them up, so renaming a widget in a page breaks these lists.
    std::vector<const char*> CompanyKept;
    std::vector<const char*> Local;
};

TEST_F(SchedulingRightsTest, EachLoginCanChangeWhatTheServiceWouldAcceptAndIsToldWhyNotTheRest) {
    const TPageControls pages[] = {
        {OptionsPageClassOf<TBayOptions>(), {"BaysSpinEdit", "InstallersButton1"}, {"LimitCheckBox", "BayView"}},
        {OptionsPageClassOf<TSchedulerOptions>(),
         {"LabelEdit", "ShowTimeAsEdit", "DefaultLabelsButton", "DefaultShowTimeAsButton"},
         {"AllDayEventsAboveCheckBox", "NavigationButtonsCheckBox", "LabelComboBox"}},
        {OptionsPageClassOf<TWorkDayOptions>(),
         {"StartOfWeekComboBox", "WorkDayStartEdit", "WorkDayEndEdit", "MondayCheckBox"},
         {"WorkDaysOnlyCheckBox"}},
        {OptionsPageClassOf<TActivityControl>(), {"InvoicePaidCheckBox"}, {}},
    };
    // The two rights are separate columns because the editor has the first without the second.
    // Hint is empty where nothing is refused.
    struct TRow {
        TLogin Login;
        bool Appointments;
        bool SetUp;
        const char* Hint;
    };
    const TRow rows[] = {
        {TLogin::NoRights, false, false, kSwitchedOffHint},
        {TLogin::Editor, true, false, kNoAdminHint},
        {TLogin::Administrator, true, true, ""},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(LoginName(row.Login));
        SignInAs(row.Login);
        auto form = MakeDialog(); // reads the options, and so signs in
        const TSchedulingRights rights = SchedulingRights();
        EXPECT_EQ(rights.MayChangeAppointments(), row.Appointments);
        EXPECT_EQ(rights.MayChangeSetUp(), row.SetUp);
        EXPECT_EQ(rights.AppointmentsRefusal().empty(), row.Appointments);
        for (const TPageControls& controls : pages) {
            form->ShowOptionsPage(controls.PageClass);
            TOptionsBaseFrame* page = form->Page();
            // An assertion here ends the whole test, so the remaining pages and logins are not
            // tried after it.
            ASSERT_NE(page, nullptr);
            SCOPED_TRACE(page->objectName().toStdString());
            EXPECT_EQ(Hint(*page), row.Hint);
            for (const char* name : controls.CompanyKept)
                EXPECT_EQ(Enabled(*page, name), row.SetUp) << name;
            for (const char* name : controls.Local)
                EXPECT_TRUE(Enabled(*page, name)) << name;
            if (auto* bays = dynamic_cast<TBayOptions*>(page)) {
                EXPECT_EQ(bays->MayChangeBays(), row.SetUp);
                // Needs at least one bay in the company of each login, as row 0 is read without a
                // check.
                const QStandardItem* caption = bays->BayModel()->item(0, TBayOptions::CaptionColumn);
                EXPECT_EQ(caption->isEditable(), row.SetUp);
                // Compares two truth values: the view must have no edit triggers exactly when the
                // set-up may not be changed.
                EXPECT_EQ(bays->BayView()->editTriggers() == QAbstractItemView::NoEditTriggers, !row.SetUp);
                if (row.Login == TLogin::Editor)
                    SaveWidgetShot(*form, "scheduling-rights-bays-read-only");
            }
            if (auto* scheduler = dynamic_cast<TSchedulerOptions*>(page)) {
                // Choosing another label must not turn its edit back on.
                scheduler->LabelComboBox()->setCurrentIndex(1);
                EXPECT_EQ(scheduler->LabelEdit()->isEnabled(), row.SetUp);
            }
            // Each page is closed before the next is opened, so every round of the loop starts
            // from a dialog without a page.
            form->CancelButtonClick();
            EXPECT_EQ(form->Page(), nullptr);
        }

        // The accounting set-up wizard prepares the desk to write documents.
        TQuickBooksOptions accounting;
        // Follows the appointments right and not the set-up right: the editor gets the panel
        // enabled although the company's settings are closed to it.
        EXPECT_EQ(accounting.Panel("WizardPanel")->isEnabled(), row.Appointments);

        TDefaultInstallersForm installers;
        EXPECT_EQ(Hint(installers), row.SetUp ? "" : row.Hint);
        EXPECT_EQ(installers.OkButton()->isEnabled(), row.SetUp);
        EXPECT_TRUE(installers.CancelButton()->isEnabled());
        EXPECT_EQ(installers.InstallerSelect()->ReadOnly(), !row.SetUp);
        EXPECT_EQ(installers.InstallerSelect()->InstallerComboBox()->isEnabled(), row.SetUp);
        // With a name typed in, an empty box cannot be the reason for a disabled add action, so
        // its state speaks for the right alone.
        installers.InstallerSelect()->InstallerComboBox()->setEditText("Pat Quinn");
        installers.InstallerSelect()->UpdateActions();
        EXPECT_EQ(installers.InstallerSelect()->AddAction()->isEnabled(), row.SetUp);
        if (row.Login == TLogin::NoRights) {
            installers.show();
            SaveWidgetShot(installers, "scheduling-rights-default-technicians-read-only");
        }
        // The streamed text is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(errors_.empty()) << errors_.front();
    }
}

// What a read-only page keeps on this computer is still stored, and nothing
// goes to the service (which would refuse it).
TEST_F(SchedulingRightsTest, AReadOnlyPageStoresThisComputersSettingsAndSendsNothing) {
    struct TRow {
        TOptionsPageClass PageClass;
        const char* CheckBox;
        const char* Setting;
    };
    const TRow rows[] = {
        {OptionsPageClassOf<TBayOptions>(), "LimitCheckBox", "LimitBays"},
        {OptionsPageClassOf<TWorkDayOptions>(), "WorkDaysOnlyCheckBox", "WorkDaysOnly"},
        {OptionsPageClassOf<TSchedulerOptions>(), "AllDayEventsAboveCheckBox", "AllDayEventsAbove"},
    };
    for (TLogin login : {TLogin::NoRights, TLogin::Editor}) {
        SCOPED_TRACE(LoginName(login));
        SignInAs(login);
        // The viewer belongs to company 2 and the demo user to company 1; the count taken here is
        // compared again after all pages were saved.
        const int bays = ServerBays(login == TLogin::NoRights ? 2 : 1);
        auto form = MakeDialog();
        for (const TRow& row : rows) {
            form->ShowOptionsPage(row.PageClass);
            ASSERT_NE(form->Page(), nullptr);
            auto* box = form->Page()->findChild<QCheckBox*>(QString::fromUtf8(row.CheckBox));
            ASSERT_NE(box, nullptr) << row.CheckBox;
            const bool stored = Settings().ReadBool(row.Setting, !box->isChecked());
            // Flipped from whatever the page shows, so the test needs no known starting value.
            box->setChecked(!box->isChecked());
            form->OkActionExecute();
            EXPECT_EQ(form->Page(), nullptr) << row.Setting << ": the page closes as stored";
            // The old value is passed as the default, so a setting that was not written reads as
            // unchanged and fails. With false stored before, only a stored true passes.
            EXPECT_NE(Settings().ReadBool(row.Setting, stored), stored) << row.Setting;
        }
        // This page has no local setting in the tables above; OK must still close it without a
        // write.
        form->ShowOptionsPage(OptionsPageClassOf<TActivityControl>());
        form->OkActionExecute();
        EXPECT_EQ(form->Page(), nullptr);
        EXPECT_EQ(SetUpWrites(), 0) << "nothing the service would refuse was sent";
        EXPECT_EQ(ServerBays(login == TLogin::NoRights ? 2 : 1), bays);
        EXPECT_TRUE(errors_.empty()) << errors_.front();
    }
}

// The rights changed on the server after the page opened: the refusal is
// shown with the server's reason, the page stays open with what was typed,
// and neither the service's nor this computer's settings change.
TEST_F(SchedulingRightsTest, ARefusedSaveShowsTheServersReasonAndKeepsThePageWithItsInput) {
    auto form = MakeDialog();

    auto* bays = OpenPage<TBayOptions>(*form);
    ASSERT_NE(bays, nullptr);
    // Proves that the page opened with the right in place; otherwise the save below would not
    // reach the service's refusal.
    ASSERT_TRUE(bays->MayChangeBays());
    const int before = ServerBays(1);
    bays->BaysSpinEdit()->setValue(before + 2);
    bays->BayModel()->item(0, TBayOptions::CaptionColumn)->setText("Detail bay");
    // LimitBays is kept on this computer. Changing it along with the bays shows that a refused
    // write holds back the local half of the page too.
    const bool limit = Settings().ReadBool("LimitBays", false);
    bays->LimitCheckBox()->setChecked(!limit);

    // Has to come after the page is open and filled in, or the page would open read-only.
    ExecuteSql("UPDATE companies SET scheduling_enabled = 0 WHERE company_id = 1");
    form->OkActionExecute();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("Scheduling is not switched on for this company."), std::string::npos) << errors_[0];
    EXPECT_EQ(form->Page(), bays) << "the page stays open";
    EXPECT_EQ(bays->BaysSpinEdit()->value(), before + 2);
    // The typed rows survive as well: with 3 bays before, the model still has 5 rows while the
    // server has 3.
    EXPECT_EQ(bays->BayModel()->rowCount(), before + 2);
    EXPECT_EQ(bays->BayModel()->item(0, TBayOptions::CaptionColumn)->text(), "Detail bay");
    EXPECT_TRUE(bays->IsModified()) << "the input is still to be stored";
    EXPECT_EQ(Settings().ReadBool("LimitBays", false), limit) << "nothing of the page was stored";
    EXPECT_EQ(ServerBays(1), before);
    EXPECT_EQ(module_->GetInstallBays().Count(), before) << "the module's copy is the service's";

    // Switched on again, the same input is stored as it stands.
    ExecuteSql("UPDATE companies SET scheduling_enabled = 1 WHERE company_id = 1");
    form->OkActionExecute();
    EXPECT_EQ(form->Page(), nullptr);
    EXPECT_EQ(ServerBays(1), before + 2);
    // At least one and not exactly one, because the refused attempt may be in the log too.
    EXPECT_GE(Calls("SetInstallBays"), 1) << "the request log names the write";
    EXPECT_EQ(Settings().ReadBool("LimitBays", false), !limit);

    // The options record: the work times refused the same way.
    auto* week = OpenPage<TWorkDayOptions>(*form);
    ASSERT_NE(week, nullptr);
    const bool monday = week->WorkDayCheckBox(1)->isChecked();
    week->WorkDayCheckBox(1)->setChecked(!monday);
    ExecuteSql("UPDATE companies SET scheduling_enabled = 0 WHERE company_id = 1");
    form->ApplyActionExecute();
    // The list is not emptied between the saves, so the second refusal is entry 1.
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_NE(errors_[1].find("Scheduling is not switched on for this company."), std::string::npos) << errors_[1];
    EXPECT_EQ(form->Page(), week);
    EXPECT_EQ(week->WorkDayCheckBox(1)->isChecked(), !monday);
    EXPECT_TRUE(week->IsModified());
    // Loaded anew so that the comparison does not rest on what the module held since before the
    // refused save.
    module_->LoadSchedulingOptions(false);
    EXPECT_EQ(module_->GetSchedulingOptions().GetWorkDays()->Monday, monday);
}

} // namespace
} // namespace torvane::test
