// The install bay, work time, scheduler, activity and print-out pages of the
// scheduling options against the stand-in scheduling service: what each
// page loads, stores and counts as a change, and a picture of each.
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimeEdit>
#include <QToolButton>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "app/kit/BackgroundWork.h"
#include "app/kit/GridView.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulerTexts.h"
#include "scheduling/fActivityControl.h"
#include "scheduling/fBayOptions.h"
#include "scheduling/fDefaultInstallers.h"
#include "scheduling/fInstallerSelect.h"
#include "scheduling/fPrintOutOptions.h"
#include "scheduling/fSchedulerOptions.h"
#include "scheduling/fSchedulingOptions.h"
#include "scheduling/fWorkDayOptions.h"
#include "tests/scheduling/SchedulingOptionsFixture.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

// Helpers for the page tests. Most tests store options through module_, build a page on them, act
// on its widgets and then load the options again to see what was really saved.
class SchedulingOptionsPagesTest : public SchedulingOptionsFixture {
protected:
    // Stores bays with ids from 0 and captions from 1, so a count of 5 gives ids 0 to 4, "Bay 1"
    // to "Bay 5" and pictures 0 to 4. The id equals the row here, which is why
    // EachBayShowsAndSavesItsOwnTechnicians builds its own bays instead.
    void StoreBays(int count) {
        hvInstallBayArray bays;
        for (int i = 0; i < count; ++i) {
            auto bay = std::make_unique<hvInstallBay>();
            bay->BayId = i;
            bay->Caption = "Bay " + std::to_string(i + 1);
            bay->ImageIndex = i % 8;
            bays.Add(std::move(bay));
        }
        module_->SetInstallBays(bays);
    }
    // The model returns null for a cell it does not have, so ask only for rows that exist; several
    // tests assert the row count first for that reason.
    static std::string Cell(TBayOptions& page, int row, int column) {
        return page.BayModel()->item(row, column)->text().toStdString();
    }
    // The picture is a number kept under PictureRole, not text. A cell with no such value also
    // reads as 0, because toInt gives 0 for an empty variant.
    static int Picture(TBayOptions& page, int row) {
        return page.BayModel()->item(row, TBayOptions::ImageColumn)->data(TBayOptions::PictureRole).toInt();
    }
    // The size is fixed before the shot, so that each page is pictured at the same size whatever
    // its own layout asks for.
    static void Shoot(QWidget& page, const std::string& name) {
        page.resize(468, 298);
        SaveWidgetShot(page, name);
    }
    // The id is made from the name, "Zoe" giving "id-Zoe", so the same name in two lists stands
    // for the same technician. The caller owns the list; a call written inside an argument lives
    // just until that statement ends.
    static std::unique_ptr<hvEmployeeArray> Employees(std::initializer_list<const char*> names) {
        auto list = std::make_unique<hvEmployeeArray>();
        for (const char* name : names) {
            auto employee = std::make_unique<hvEmployee>();
            employee->EmployeeId = std::string("id-") + name;
            employee->Name = name;
            list->Add(std::move(employee));
        }
        return list;
    }
};

// Removes rows through the count box and brings them back, to show that a row returns with its
// edits rather than with what was stored.
TEST_F(SchedulingOptionsPagesTest, LoweringAndRaisingTheBayCountRestoresTheRowsAsTyped) {
    StoreBays(5);
    TBayOptions page;
    ASSERT_EQ(page.BayModel()->rowCount(), 5);
    EXPECT_EQ(page.BaysSpinEdit()->value(), 5);
    EXPECT_FALSE(page.IsModified());
    // The edits go into the last row, one of the two that the lower count removes. The stored
    // values there are "Bay 5" and picture 4, so "Detail" and 6 coming back can only be the typed
    // ones.
    page.BayModel()->item(4, TBayOptions::CaptionColumn)->setText("Detail");
    page.BayModel()->item(4, TBayOptions::ImageColumn)->setData(6, TBayOptions::PictureRole);
    EXPECT_TRUE(page.IsModified());
    Shoot(page, "scheduling-options-install-bays");

    page.BaysSpinEdit()->setValue(3);
    ASSERT_EQ(page.BayModel()->rowCount(), 3);
    page.BaysSpinEdit()->setValue(5);
    ASSERT_EQ(page.BayModel()->rowCount(), 5);
    // Row 3 was never edited and returns as stored: id 3, caption "Bay 4", picture 3 % 8 = 3.
    EXPECT_EQ(Cell(page, 3, TBayOptions::CaptionColumn), "Bay 4");
    EXPECT_EQ(Picture(page, 3), 3);
    EXPECT_EQ(Cell(page, 4, TBayOptions::BayColumn), "Install bay #5");
    EXPECT_EQ(Cell(page, 4, TBayOptions::CaptionColumn), "Detail");
    EXPECT_EQ(Picture(page, 4), 6);

    // Row 5 has never existed, so there is nothing to restore: its caption starts as its own
    // label, numbered row + 1, and its picture as 0.
    page.BaysSpinEdit()->setValue(6);
    EXPECT_EQ(Cell(page, 5, TBayOptions::CaptionColumn), "Install bay #6");
    EXPECT_EQ(Picture(page, 5), 0);
}

// Unlike the test above, the added rows here were neither stored nor shown before, so they start
// from their labels and not from remembered values.
TEST_F(SchedulingOptionsPagesTest, RaisingFromThreeAddsLabelledRowsAndAClearedCaptionIsStoredAsItsLabel) {
    StoreBays(3);
    TBayOptions page;
    page.BaysSpinEdit()->setValue(5);
    EXPECT_EQ(Cell(page, 3, TBayOptions::CaptionColumn), "Install bay #4");
    EXPECT_EQ(Cell(page, 4, TBayOptions::BayColumn), "Install bay #5");
    EXPECT_EQ(Picture(page, 3), 0);
    // Row 1 was stored as "Bay 2". After clearing, the save must fall back to the label "Install
    // bay #2", not to the old caption and not to an empty one.
    page.BayModel()->item(1, TBayOptions::CaptionColumn)->setText("");
    ASSERT_TRUE(page.SaveOptions());
    // Loads the bays again, so that the checks look at what was saved and not at what the module
    // held before.
    module_->LoadInstallBays();
    hvInstallBayArray& bays = module_->GetInstallBays();
    ASSERT_EQ(bays.Count(), 5);
    EXPECT_EQ(bays.GetItems(1)->Caption, "Install bay #2");
    EXPECT_EQ(bays.GetItems(3)->Caption, "Install bay #4");
    // The added bays carry on the numbering of the stored ones: ids 0 to 2 were there, and the
    // last of the five gets 4.
    EXPECT_EQ(bays.GetItems(4)->BayId, 4);
}

// Technicians do not count as a change of the page, so Apply stays off for them, yet OK saves
// without asking whether the page was modified.
TEST_F(SchedulingOptionsPagesTest, TechniciansAloneLeaveApplyOffButOkStoresThem) {
    StoreBays(3);
    TSchedulingOptionsForm form;
    form.OnApplySettings = [] {};
    form.ShowOptionsPage(OptionsPageClassOf<TBayOptions>());
    auto* page = dynamic_cast<TBayOptions*>(form.Page());
    ASSERT_NE(page, nullptr);
    // The names go in as Zoe, Abe and are shown as "Abe, Zoe": the cell sorts them and does not
    // keep the order given.
    page->SetBayInstallers(2, *Employees({"Zoe", "Abe"}));
    EXPECT_EQ(Cell(*page, 2, TBayOptions::InstallersColumn), "Abe, Zoe");
    // The update handler is called by hand, so the button's state is current when it is read.
    form.ApplyActionUpdate();
    EXPECT_FALSE(form.ApplyButton()->isEnabled());
    form.OkActionExecute();
    EXPECT_EQ(form.Page(), nullptr);
    module_->LoadBayInstallers();
    // The record is looked up by its bay number, since its position in the stored array is not
    // part of what is promised. The flag catches the case where no record matches and the loop
    // would check nothing.
    hvBayInstallersArray& stored = module_->GetBayInstallers();
    bool found = false;
    for (int i = 0; i < stored.Count(); ++i)
        if (stored.GetItems(i)->Bay == 2) {
            found = true;
            EXPECT_EQ(stored.GetItems(i)->GetInstallers()->Count(), 2);
        }
    EXPECT_TRUE(found);
}

// Drives the technicians column through a replaced dialog callback, then shows the real dialog on
// the same record.
TEST_F(SchedulingOptionsPagesTest, TheEllipsisOpensTheBaysTechniciansAndOnlyOkRewritesThem) {
    StoreBays(3);
    hvBayInstallersArray stored;
    // The record is used again for the dialog at the end of the test, so the array it was added to
    // has to stay alive until then.
    hvBayInstallers* record = stored.AddNew();
    record->Bay = 1;
    record->GetInstallers()->Assign(Employees({"Luis", "Dana"}).get());
    module_->SetBayInstallers(stored);
    TBayOptions page;
    EXPECT_EQ(Cell(page, 1, TBayOptions::InstallersColumn), "Dana, Luis");
    std::vector<std::string> seen;
    bool ok = false;
    // Fills in "Kim" even when it answers false, so the Cancel case proves that the page drops the
    // list it was handed. The variable ok is captured by reference, which lets the test switch the
    // answer between clicks.
    page.AskDefaultInstallers = [&](hvBayInstallers* given, hvEmployeeArray& installers) {
        seen.push_back(given ? BayInstallerNames(given) : "none");
        installers.Assign(Employees({"Kim"}).get());
        return ok;
    };
    // The button names count from 1, so InstallersButton2 belongs to row 1, the bay with the
    // stored technicians.
    auto* button = page.findChild<QToolButton*>("InstallersButton2");
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(Cell(page, 1, TBayOptions::InstallersColumn), "Dana, Luis") << "Cancel changes nothing";
    ok = true;
    button->click();
    // Bay 0 has no technicians record, so the callback gets a null pointer and notes "none". As ok
    // is still true, the row takes "Kim" all the same.
    page.InstallersColumnPropertiesButtonClick(0);
    // The second entry is still "Dana, Luis" because the cancelled first click left the bay's list
    // alone.
    EXPECT_EQ(seen, (std::vector<std::string>{"Dana, Luis", "Dana, Luis", "none"}));
    EXPECT_EQ(Cell(page, 1, TBayOptions::InstallersColumn), "Kim");
    EXPECT_EQ(Cell(page, 0, TBayOptions::InstallersColumn), "Kim");
    EXPECT_FALSE(page.IsModified());

    TDefaultInstallersForm dialog;
    EXPECT_EQ(dialog.windowTitle(), "Assign Default Technicians");
    dialog.InstallerSelect()->LoadBayInstallers(*record);
    EXPECT_EQ(dialog.InstallerSelect()->Rows().Rows().size(), 2u);
    dialog.show();
    SaveWidgetShot(dialog, "scheduling-options-default-technicians");
}

// Bays numbered from 1 (as the sample shops'), each with technicians of its
// own: every row shows its own bay's, and saving the page unchanged stores
// each bay's list under its id again.
TEST_F(SchedulingOptionsPagesTest, EachBayShowsAndSavesItsOwnTechnicians) {
    hvInstallBayArray bays;
    hvBayInstallersArray stored;
    // One different name for each bay, so that a list shown or saved one row off is noticed at
    // once.
    const char* technicians[] = {"Ann", "Bob", "Cy", "Dee", "Eve"};
    for (int id = 1; id <= 5; ++id) {
        auto bay = std::make_unique<hvInstallBay>();
        bay->BayId = id;
        bay->Caption = "Bay " + std::to_string(id);
        bays.Add(std::move(bay));
        hvBayInstallers* record = stored.AddNew();
        record->Bay = id;
        record->GetInstallers()->Assign(Employees({technicians[id - 1]}).get());
    }
    module_->SetInstallBays(bays);
    module_->SetBayInstallers(stored);

    TSchedulingOptionsForm form;
    form.OnApplySettings = [] {};
    form.ShowOptionsPage(OptionsPageClassOf<TBayOptions>());
    auto* page = dynamic_cast<TBayOptions*>(form.Page());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->BayModel()->rowCount(), 5);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(Cell(*page, row, TBayOptions::InstallersColumn), technicians[row]) << "row " << row;

    // The second row's dialog starts from bay 2's list and rewrites bay 2's.
    std::string given;
    page->AskDefaultInstallers = [&](hvBayInstallers* record, hvEmployeeArray& installers) {
        given = record ? BayInstallerNames(record) : "none";
        installers.Assign(Employees({"Bob", "Kim"}).get());
        return true;
    };
    // Row 1 holds bay id 2. Taking the row for the id would hand over bay 1's "Ann" instead of
    // "Bob".
    page->InstallersColumnPropertiesButtonClick(1);
    EXPECT_EQ(given, "Bob");
    EXPECT_EQ(Cell(*page, 1, TBayOptions::InstallersColumn), "Bob, Kim");
    // The row below must stay as it was; its bay is 3.
    EXPECT_EQ(Cell(*page, 2, TBayOptions::InstallersColumn), "Cy");

    form.OkActionExecute();
    ASSERT_EQ(form.Page(), nullptr);
    module_->LoadInstallBays();
    module_->LoadBayInstallers();
    hvInstallBayArray& savedBays = module_->GetInstallBays();
    ASSERT_EQ(savedBays.Count(), 5);
    hvBayInstallersArray& saved = module_->GetBayInstallers();
    const char* expected[] = {"Ann", "Bob, Kim", "Cy", "Dee", "Eve"};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(savedBays.GetItems(row)->BayId, row + 1);
        EXPECT_EQ(BayInstallerNames(FindBayInstallers(saved, nullptr, row + 1)), expected[row]) << "bay " << row + 1;
    }
    // The ids run from 1 to 5, so a record for 0 could only come from saving the first row under
    // its position.
    EXPECT_EQ(FindBayInstallers(saved, nullptr, 0), nullptr) << "no list under a row position";

    // A second page, built from the saved data, must show the same lists as the one that was
    // edited.
    TBayOptions reopened;
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(Cell(reopened, row, TBayOptions::InstallersColumn), expected[row]) << "row " << row;
}

// Stored values below 1 are shown as 1, so 0 and -4 both give 1, while 4 is shown unchanged.
TEST_F(SchedulingOptionsPagesTest, TheBaysPerPageShowsAtLeastOneAndFollowsTheLimitBox) {
    const std::pair<int, int> cases[] = {{0, 1}, {-4, 1}, {4, 4}};
    for (const auto& [stored, shown] : cases) {
        Settings().WriteInteger("BaysPerPage", stored);
        // With the limit off the number is still shown but cannot be edited; ticking the box frees
        // it at once, without a save.
        Settings().WriteBool("LimitBays", false);
        TBayOptions page;
        EXPECT_EQ(page.BaysPerPageEdit()->value(), shown) << stored;
        EXPECT_FALSE(page.BaysPerPageEdit()->isEnabled());
        page.LimitCheckBox()->setChecked(true);
        EXPECT_TRUE(page.BaysPerPageEdit()->isEnabled());
    }
}

// Makes the service and the module's copy disagree, then saves the page and checks that the other
// computer's change is still there.
TEST_F(SchedulingOptionsPagesTest, WorkTimeKeepsWhatAnotherComputerStoredAndStoresSundayAsSunday) {
    module_->LoadSchedulingOptions(false);
    TWorkDayOptions page;
    Shoot(page, "scheduling-options-work-time");
    // Another computer renames a label meanwhile; this one's cache does not know.
    hvSchedulingOptions3 before;
    before.Assign(&module_->GetSchedulingOptions());
    hvSchedulingOptions3 other;
    other.Assign(&before);
    other.GetInstallLabels()->Caption2 = "Renamed elsewhere";
    module_->SetSchedulingOptions(other);
    // Storing also went through this module, so its old options are put back in memory afterwards.
    // The service now holds the new label and the module the old one, which is the state the save
    // has to cope with.
    module_->GetSchedulingOptions().Assign(&before);

    // Sunday sits at index 1 of the box. The check on swSunday below makes sure that the day
    // itself is stored, whatever its place in the list.
    page.StartOfWeekComboBox()->setCurrentIndex(1);
    EXPECT_EQ(page.StartOfWeekComboBox()->currentText(), "Sunday");
    page.WorkDayStartEdit()->setTime(QTime(7, 30));
    // Flips the box instead of setting a fixed state, so there is a real change whichever way it
    // started.
    page.WorkDayCheckBox(6)->setChecked(!page.WorkDayCheckBox(6)->isChecked());
    page.WorkDaysOnlyCheckBox()->setChecked(true);
    EXPECT_TRUE(page.IsModified());
    ASSERT_TRUE(page.SaveOptions());
    module_->LoadSchedulingOptions(false);
    hvSchedulingOptions3& stored = module_->GetSchedulingOptions();
    EXPECT_EQ(stored.StartOfWeek, swSunday);
    // The label survives only if the save starts from what the service holds and changes just this
    // page's fields. Writing the module's copy back would restore the old label.
    EXPECT_EQ(stored.GetInstallLabels()->Caption2, "Renamed elsewhere");
    EXPECT_EQ(stored.GetWorkDays()->Saturday, page.WorkDayCheckBox(6)->isChecked());
    // This one is kept in the settings, not in the options record, so it is read from there.
    EXPECT_TRUE(Settings().ReadBool("WorkDaysOnly", false));
    EXPECT_FALSE(page.IsModified());
    TWorkDayOptions again;
    EXPECT_EQ(again.WorkDayStartEdit()->time(), QTime(7, 30));
}

// Mixes a reset of the labels with a typed state caption, to show that each default button touches
// its own list alone.
TEST_F(SchedulingOptionsPagesTest, AfterTheLabelDefaultsTheFirstSevenDefaultCaptionsAreStored) {
    hvSchedulingOptions3 options;
    options.Assign(&module_->GetSchedulingOptions());
    options.GetInstallLabels()->Caption1 = "Audio";
    options.GetShowTimeAs()->Caption3 = "In the bay";
    module_->SetSchedulingOptions(options);
    TSchedulerOptions page;
    EXPECT_EQ(page.LabelEdit()->text(), "Audio");
    EXPECT_EQ(page.StateCaptions()[2], "In the bay");
    Shoot(page, "scheduling-options-scheduler");

    page.ShowTimeAsComboBox()->setCurrentIndex(3);
    page.ShowTimeAsEdit()->setText("Off site");
    // QLineEdit sends textEdited only when a user types, not for setText, so the signal is sent by
    // hand to make the page take up the new caption.
    emit page.ShowTimeAsEdit()->textEdited("Off site");
    page.DefaultLabelsButtonClick();
    EXPECT_EQ(page.LabelComboBox()->currentIndex(), 0) << "the chosen label stays chosen";
    page.NavigationButtonsCheckBox()->setChecked(false);
    ASSERT_TRUE(page.SaveOptions());

    module_->LoadSchedulingOptions(false);
    hvInstallLabels& labels = *module_->GetSchedulingOptions().GetInstallLabels();
    // The expected captions come from a fresh label table, so the test holds no second copy of
    // them. "Audio" must be gone from the first place.
    const TEventLabels defaults;
    const std::string saved[] = {labels.Caption1, labels.Caption2, labels.Caption3, labels.Caption4,
                                 labels.Caption5, labels.Caption6, labels.Caption7};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(saved[i], defaults.Item(i).Caption) << i;
    EXPECT_EQ(module_->GetSchedulingOptions().GetShowTimeAs()->Caption4, "Off site");
    EXPECT_EQ(module_->GetSchedulingOptions().GetShowTimeAs()->Caption3, "In the bay");
    EXPECT_FALSE(Settings().ReadBool("SchedulerNavigationButtons", true));

    // Resets the four state captions. The edit box follows the state still chosen, index 3, so
    // "Off site" turns into "Out of office".
    page.DefaultShowTimeAsButtonClick();
    EXPECT_EQ(page.StateCaptions(), (std::vector<std::string>{"Free", "Tentative", "Busy", "Out of office"}));
    EXPECT_EQ(page.ShowTimeAsEdit()->text(), "Out of office");
}

TEST_F(SchedulingOptionsPagesTest, TheActivityPageStoresOnlyItsOwnField) {
    hvSchedulingOptions3 options;
    options.Assign(&module_->GetSchedulingOptions());
    // The start of the week belongs to another page. It is stored here as a witness: if this page
    // saved more than its own field, Monday could be lost.
    options.StartOfWeek = swMonday;
    options.InvoicePaidWorkOrders = false;
    module_->SetSchedulingOptions(options);
    TActivityControl page;
    Shoot(page, "scheduling-options-activity");
    EXPECT_FALSE(page.InvoicePaidCheckBox()->isChecked());
    page.InvoicePaidCheckBox()->setChecked(true);
    ASSERT_TRUE(page.SaveOptions());
    module_->LoadSchedulingOptions(false);
    EXPECT_TRUE(module_->GetSchedulingOptions().InvoicePaidWorkOrders);
    EXPECT_EQ(module_->GetSchedulingOptions().StartOfWeek, swMonday);
}

TEST_F(SchedulingOptionsPagesTest, TheLogoIsPreviewedScaledAndItsPathStoredAsTyped) {
    const std::string logo = Home().Path() + "logo.png";
    // The preview shows this picture at exactly half size, 696 x 98 becoming 348 x 49, so the
    // proportions are kept.
    QImage picture(696, 98, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(QString::fromStdString(logo)));
    const std::string broken = Home().Path() + "broken.png";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the page tries to read it as a picture.
    std::ofstream(broken) << "no picture";
    Settings().WriteString("LogoFileName", logo);
    TPrintOutOptions page;
    EXPECT_EQ(page.LogoEdit()->text().toStdString(), logo);
    // Read on a worker: the preview fills in when it arrives.
    EXPECT_TRUE(page.LogoLoading());
    WaitForBackgroundWork();
    ASSERT_FALSE(page.LogoPreview()->pixmap().isNull());
    EXPECT_EQ(page.LogoPreview()->pixmap().size(), QSize(348, 49));
    Shoot(page, "scheduling-options-print-out");

    // The chooser gets the folder without its closing slash and the file with its full path. The
    // slash is added here because Home().Path() ends with one.
    page.ChoosePicture = [&](const std::string& folder, const std::string& file) {
        EXPECT_EQ(folder + "/", Home().Path());
        EXPECT_EQ(file, logo);
        return broken;
    };
    page.Browse1ButtonClick();
    // The old preview is taken away as soon as another file is chosen, before the worker has
    // finished, and the failed read does not bring it back.
    EXPECT_TRUE(page.LogoPreview()->pixmap().isNull());
    WaitForBackgroundWork();
    EXPECT_TRUE(page.LogoPreview()->pixmap().isNull());
    EXPECT_EQ(Shown().size(), 1u) << "an unreadable picture is reported";
    // Saving does not depend on a readable picture: a path to a file that does not exist is stored
    // just as typed.
    page.LogoEdit()->setText("/no/such/logo.png");
    ASSERT_TRUE(page.SaveOptions());
    EXPECT_EQ(Settings().ReadString("LogoFileName", ""), "/no/such/logo.png");
}

// A logo is read within the bounds of any picture, never on the window's
// thread: a progressive 20,000 x 20,000 JPEG of 2.3 MB (2.3 GB when it was
// decoded), one of 10,000 scans, a link to either and a link to a FIFO are
// refused and reported with why; a FIFO (which held the page for good)
// shows nothing.
TEST_F(SchedulingOptionsPagesTest, AHostileLogoIsRefusedWithoutHoldingThePage) {
    const std::string huge = Home().Path() + "huge.jpg";
    std::ofstream(huge, std::ios::binary) << test::CraftedJpeg(20000, 20000, 3, test::TJpegLayout::Progressive);
    const std::string scans = Home().Path() + "scans.jpg";
    std::ofstream(scans, std::ios::binary) << test::ManyScanJpeg(2000, 2000, 10000);
    const std::string link = Home().Path() + "link.jpg";
    ASSERT_EQ(::symlink(huge.c_str(), link.c_str()), 0);
    const std::string fifo = Home().Path() + "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The FIFO comes in through the stored setting, so it is the page's constructor that has to
    // cope with it. The other files come in through the browse button below.
    Settings().WriteString("LogoFileName", fifo);
    TPrintOutOptions page;
    WaitForBackgroundWork();
    EXPECT_TRUE(page.LogoPreview()->pixmap().isNull());
    const std::string fifoLink = Home().Path() + "fifo-link.png";
    ASSERT_EQ(::symlink(fifo.c_str(), fifoLink.c_str()), 0);
    for (const std::string& file : {huge, scans, link, fifoLink}) {
        // The count is taken anew for each file, so each one must add exactly one message and an
        // earlier one cannot stand in for it.
        const std::size_t shown = Shown().size();
        page.ChoosePicture = [&file](const std::string&, const std::string&) { return file; };
        page.Browse1ButtonClick();
        WaitForBackgroundWork();
        EXPECT_TRUE(page.LogoPreview()->pixmap().isNull()) << file;
        ASSERT_EQ(Shown().size(), shown + 1) << file;
        const std::string told = Shown().back();
        // The link to the FIFO is told apart by its kind of file. The three others, the link to
        // the large picture among them, are refused with a reason that contains "too".
        EXPECT_NE(told.find(file == fifoLink ? "it is no regular file" : "too"), std::string::npos) << told;
    }
}

// The shop may keep its logo elsewhere and link to it: the link's picture
// is previewed as the file itself would be.
TEST_F(SchedulingOptionsPagesTest, ALogoThroughALinkIsPreviewed) {
    const std::string logo = Home().Path() + "kept-logo.png";
    QImage picture(696, 98, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(QString::fromStdString(logo)));
    const std::string link = Home().Path() + "logo-link.png";
    ASSERT_EQ(::symlink(logo.c_str(), link.c_str()), 0);
    Settings().WriteString("LogoFileName", link);
    TPrintOutOptions page;
    WaitForBackgroundWork();
    ASSERT_FALSE(page.LogoPreview()->pixmap().isNull());
    // The same 348 x 49 that TheLogoIsPreviewedScaledAndItsPathStoredAsTyped expects for a picture
    // of this size opened directly.
    EXPECT_EQ(page.LogoPreview()->pixmap().size(), QSize(348, 49));
    EXPECT_TRUE(Shown().empty());
}

} // namespace
} // namespace torvane::test
