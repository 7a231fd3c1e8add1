// The vehicle selection bar in the main window against the stand-in server:
// the cascade from make to chassis, the announcement, Go, vehicles selected
// elsewhere, the optional lists, message 11, the "/ShowVehicle" switch, a new
// connection, Quick Search, a picture of the window with a selected
// vehicle, and lists wide enough for their longest entries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QToolBar>

#include "app/core/VehicleMessages.h"
#include "app/core/VehicleSelectionListeners.h"
#include "app/core/dmApplication.h"
#include "app/shell/fMain.h"
#include "guide/fVehicleBar.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/vehicles/hvVehicleList.h"
#include "tests/app/support/AppWindowFixture.h"
#include "tests/support/WidgetShot.h"
#include "utils/hvMessageDispatcher.h"

namespace torvane::test {
namespace {

// Runs the real main window and works its vehicle lists through their combo boxes or through
// ApplicationData, then compares the list texts, the selected vehicle and the calls the server
// counted. A test starts the window, which also hooks a receiver to the application's message
// dispatcher, then makes its choices. The receiver records the vehicle id carried by message 10 in
// one shared list. Tests clear that list, the call counts or the captured dialogs just before the
// step they judge, so the order of clearing and choosing matters.
class VehicleBarTest : public AppWindowFixture {
protected:
    VehicleBarTest() : AppWindowFixture("torvane-vehicle-bar-server-") {}

    // The receiver joins the dispatcher after the window has started, so announcements made during
    // start-up are not recorded. A failed ASSERT in here leaves this helper but not the test that
    // called it.
    void StartWithReceiver(const std::vector<std::string>& parameters = {}) {
        ASSERT_TRUE(StartMainWindow(parameters));
        // The payload is cast only for message 10, because other messages carry other types:
        // message 11, for instance, is broadcast further down with a make.
        receiver_.OnMessage = [this](std::int32_t msg, void* arg, ThvMessageReceiver*) {
            if (msg == 10)
                announced_.push_back(static_cast<hvVehicle2*>(arg)->VehicleID);
        };
        receiver_.AddDispatcher(ApplicationData->GetMessageDispatcher());
    }
    // The callback is dropped before the base class takes the window down, so messages sent during
    // the shutdown no longer reach the recorder.
    void TearDown() override {
        receiver_.OnMessage = nullptr;
        AppWindowFixture::TearDown();
    }

    // Looked up from form_ at each call and not kept, so the helpers below work on the bar of the
    // current window.
    TVehicleBar& VehicleBar() { return TVehicleBar::Of(*form_); }
    QComboBox* List(TVehicleBarList list) { return VehicleBar().List(list); }
    std::string Text(TVehicleBarList list) { return List(list)->currentText().toStdString(); }
    std::vector<std::string> Entries(TVehicleBarList list) {
        std::vector<std::string> entries;
        for (int i = 0; i < List(list)->count(); ++i)
            entries.push_back(List(list)->itemText(i).toStdString());
        return entries;
    }
    // Chooses an entry as the user does.
    void Pick(TVehicleBarList list, const std::string& text) {
        // findText compares the whole text and its case by default, so "Ford" would not find
        // "FORD" and would give -1.
        const int index = List(list)->findText(QString::fromStdString(text));
        ASSERT_GE(index, 0) << text;
        // Qt emits currentIndexChanged only when the index really changes. Picking the entry that
        // is already current therefore sets off nothing.
        List(list)->setCurrentIndex(index);
    }
    // The texts run from make down to chassis, so index 0 is the make and index 1 the model; some
    // tests read those positions directly.
    std::vector<std::string> Bar() {
        std::vector<std::string> texts;
        for (TVehicleBarList list : {TVehicleBarList::Make, TVehicleBarList::Model, TVehicleBarList::Year,
                                     TVehicleBarList::BodyType, TVehicleBarList::TrimLevel, TVehicleBarList::Chassis})
            texts.push_back(Text(list));
        return texts;
    }
    // Asks whether the cell around the list was itself hidden. isVisible would also be false while
    // the window or the ribbon tab holding it is not showing, which says nothing about the rule
    // for optional lists.
    bool Shown(TVehicleBarList list) {
        QWidget* cell = List(list)->parentWidget();
        return !cell->isHidden();
    }

    ThvMessageReceiver receiver_;
    // Vehicle ids from message 10 in the order they arrived, repeats included, so both the number
    // of announcements and the last one can be checked.
    std::vector<std::int32_t> announced_;
};

// Selecting and loading are two steps: the lists alone change the selected vehicle and announce
// it, while the vehicle's values are fetched only by the Go action.
TEST_F(VehicleBarTest, ChoosingDownToChassisAnnouncesAndGoLoadsOnce) {
    StartWithReceiver();
    // The start-up filled every level with its first entry.
    for (TVehicleBarList list : {TVehicleBarList::Make, TVehicleBarList::Model, TVehicleBarList::Year,
                                 TVehicleBarList::BodyType, TVehicleBarList::TrimLevel, TVehicleBarList::Chassis})
        EXPECT_GT(List(list)->count(), 0);
    EXPECT_TRUE(VehicleBar().IsBarVehicleComplete());
    // Start-up makes server calls of its own; the counts below must begin at zero.
    ClearCalls();

    // From another make, so every level changes.
    Pick(TVehicleBarList::Make, "TOYOTA");
    // Forgets what the step through TOYOTA announced, so the list holds only what follows from
    // choosing FORD.
    announced_.clear();
    Pick(TVehicleBarList::Make, "FORD");
    // A model without vehicles is left out.
    const std::vector<std::string> models = Entries(TVehicleBarList::Model);
    EXPECT_EQ(std::count(models.begin(), models.end(), "BRONCO"), 0);
    EXPECT_NE(std::count(models.begin(), models.end(), "F150"), 0);
    Pick(TVehicleBarList::Model, "F150");
    Pick(TVehicleBarList::Year, "2004");
    Pick(TVehicleBarList::BodyType, "CREW CAB PICKUP");
    Pick(TVehicleBarList::TrimLevel, "LARIAT");
    EXPECT_EQ(Bar(),
              (std::vector<std::string>{"FORD", "F150", "2004", "CREW CAB PICKUP", "LARIAT", "LEFT HAND DRIVE"}));
    // Levels on the way down can announce vehicles of their own as the lists below them refill, so
    // only the last announcement is compared.
    ASSERT_FALSE(announced_.empty());
    EXPECT_EQ(announced_.back(), 409);
    EXPECT_EQ(ApplicationData->GetSelectedVehicle()->VehicleID, 409);
    // The selected vehicle is already 409 here, yet no values have been requested for it.
    EXPECT_EQ(Calls("GetVehicleValues14"), 0);

    // Go loads the chosen vehicle in one call; again, nothing more.
    announced_.clear();
    ASSERT_TRUE(form_->ExecuteAction("DisplayInfoAction"));
    // The count goes from 0 to 1 at the first Go and stays at 1 after the second, because 409 is
    // then already the current vehicle.
    EXPECT_EQ(Calls("GetVehicleValues14"), 1);
    EXPECT_EQ(ApplicationData->CurrentVehicleId(), 409);
    EXPECT_EQ(announced_, std::vector<std::int32_t>{409});
    ASSERT_TRUE(form_->ExecuteAction("DisplayInfoAction"));
    EXPECT_EQ(Calls("GetVehicleValues14"), 1);
    EXPECT_EQ(form_->ActiveNavigationGroup(), "VehiclesGroup");
    EXPECT_EQ(Bar()[1], "F150");
}

// Here the selection comes from ApplicationData and the bar has to follow it, filling its lists
// without sending announcements of its own.
TEST_F(VehicleBarTest, VehicleSelectedElsewhereIsShownWithoutAnnouncement) {
    StartWithReceiver();
    announced_.clear();
    ApplicationData->SelectVehicle(917);
    EXPECT_EQ(Bar(), (std::vector<std::string>{"FORD", "MUSTANG", "2012", "COUPE", "GT", "LEFT HAND DRIVE"}));
    // Exactly one entry: the selection's own announcement. If filling the six lists announced as
    // well, more ids would follow 917.
    EXPECT_EQ(announced_, std::vector<std::int32_t>{917});
    EXPECT_FALSE(VehicleBar().Filling());

    // Right-hand drive, and the optional lists.
    ApplicationData->SelectVehicle(4367);
    EXPECT_EQ(Bar(),
              (std::vector<std::string>{"TOYOTA", "HILUX", "2012", "REGULAR CAB PICKUP", "SR", "RIGHT HAND DRIVE"}));
    // The chassis list is shown from two entries up. This model has two, so its cell is visible;
    // the F150 selected below has one, so the cell is hidden.
    EXPECT_EQ(Entries(TVehicleBarList::Chassis).size(), 2u);
    EXPECT_TRUE(Shown(TVehicleBarList::Chassis));
    // Tests the rule and not a fixed answer, since the number of trim levels depends on the
    // vehicle: one entry means hidden, two or more mean shown.
    EXPECT_EQ(Shown(TVehicleBarList::TrimLevel), List(TVehicleBarList::TrimLevel)->count() >= 2);
    EXPECT_EQ(announced_, (std::vector<std::int32_t>{917, 4367}));

    ApplicationData->SelectVehicle(409);
    EXPECT_EQ(Entries(TVehicleBarList::Chassis), std::vector<std::string>{"LEFT HAND DRIVE"});
    EXPECT_FALSE(Shown(TVehicleBarList::Chassis));
    EXPECT_EQ(Shown(TVehicleBarList::TrimLevel), List(TVehicleBarList::TrimLevel)->count() >= 2);
    // The docked toolbar's lists show the same choice.
    auto* dockedModel = VehicleBar().DockedBar()->findChild<QComboBox*>("ModelEditItemDocked");
    ASSERT_NE(dockedModel, nullptr);
    EXPECT_EQ(dockedModel->currentText().toStdString(), "F150");

    // Message 11 for the chosen make refills its models without an announcement.
    announced_.clear();
    // Sent by hand with the make now chosen as payload. The make must stay FORD while the models
    // below it are filled again.
    ApplicationData->GetMessageDispatcher()->Broadcast(kMsgMakeVehiclesLoaded, VehicleBar().ChosenMake(), nullptr);
    EXPECT_TRUE(announced_.empty());
    EXPECT_EQ(Text(TVehicleBarList::Make), "FORD");
    EXPECT_GT(List(TVehicleBarList::Model)->count(), 1);
}

// A choice that fails halfway must be undone as a whole, so that the lists and the selected
// vehicle still agree, and the same choice must work once the server answers.
TEST_F(VehicleBarTest, AServerStoppedMidSelectionLeavesTheBarWholeAndTheSameChoiceRetries) {
    StartWithReceiver();
    ApplicationData->SelectVehicle(409);
    // Kept for comparison, as all six lists have to return to these texts after the failure.
    const std::vector<std::string> before = Bar();
    ASSERT_EQ(before[0], "FORD");
    announced_.clear();
    dialogs_->Clear();

    // Nissan's models were never loaded: choosing it needs the server.
    StopServer();
    Pick(TVehicleBarList::Make, "NISSAN");
    // The dialog may appear only after Pick has returned, so the test waits for it before reading
    // the lists.
    ASSERT_TRUE(WaitFor([this] { return !dialogs_->Shown().empty(); }));
    // The bar shows the last complete choice again, and Go still means it.
    EXPECT_EQ(Bar(), before);
    EXPECT_TRUE(VehicleBar().IsBarVehicleComplete());
    EXPECT_TRUE(announced_.empty());
    EXPECT_EQ(ApplicationData->GetSelectedVehicle()->VehicleID, 409);
    // A short sentence and what to do; the transport's own text under Details.
    ASSERT_EQ(dialogs_->Shown().size(), 1u);
    const TTaskDialogOptions& shown = dialogs_->Shown()[0].Options;
    EXPECT_EQ(shown.Title, "Internet Configuration Problem");
    EXPECT_EQ(shown.MainInstruction, "The server could not be reached.");
    EXPECT_NE(shown.Content.find("server is running"), std::string::npos) << shown.Content;
    // The address belongs to the technical text: it must be missing from the content and present
    // in the expandable part.
    EXPECT_EQ(shown.Content.find("127.0.0.1"), std::string::npos) << shown.Content;
    EXPECT_NE(shown.ExpandedText.find("127.0.0.1"), std::string::npos) << shown.ExpandedText;
    EXPECT_EQ(shown.ExpandButtonCaption, "Details");

    // The server is back: the same make loads.
    RestartServer();
    // This works as a fresh choice because the bar went back to FORD. Had it stayed on NISSAN,
    // setCurrentIndex would change nothing and emit no signal.
    Pick(TVehicleBarList::Make, "NISSAN");
    EXPECT_EQ(Text(TVehicleBarList::Make), "NISSAN");
    EXPECT_FALSE(Entries(TVehicleBarList::Model).empty());
    EXPECT_TRUE(VehicleBar().IsBarVehicleComplete());
    ASSERT_FALSE(announced_.empty());
    EXPECT_EQ(ApplicationData->GetSelectedVehicle()->VehicleID, announced_.back());
    // Still the one dialog from the failure, so the retry raised none.
    EXPECT_EQ(dialogs_->Shown().size(), 1u);

    // Choosing the entry already shown refills below it and announces again.
    announced_.clear();
    QCoreApplication::processEvents();
    QComboBox* make = List(TVehicleBarList::Make);
    // Setting the same index again would be silent, so the test emits activated itself, the signal
    // Qt sends when a user chooses an entry even if it is the current one.
    emit make->activated(make->currentIndex());
    ASSERT_EQ(announced_.size(), 1u);
    EXPECT_EQ(announced_.back(), ApplicationData->GetSelectedVehicle()->VehicleID);
}

// Covers the switch both at start-up and when handled later, with its name written in different
// cases.
TEST_F(VehicleBarTest, ShowVehicleSwitch) {
    StartWithReceiver({"/showVEHICLE", "409"});
    EXPECT_EQ(ApplicationData->CurrentVehicleId(), 409);
    EXPECT_EQ(Bar()[1], "F150");

    struct TCase {
        std::vector<std::string> Parameters;
        std::int32_t Expected;
    };
    // The cases build on one another. A case that must do nothing expects the vehicle left by the
    // case before it, so 4367 stands through the three malformed ones after it; reordering the
    // rows changes the expected values.
    const TCase cases[] = {
        {{"/ShowVehicle", "917"}, 917},
        {{"/SHOWVEHICLE", "10045", "1"}, 409},                   // a company's own key
        {{"/ShowVehicle", "4367", "x"}, 4367},                   // the second value is no number
        {{"/ShowVehicle", "abc"}, 4367},                         // no number: nothing
        {{"/ShowVehicle"}, 4367},                                // the last parameter: nothing
        {{"/ShowVehicle", "-5"}, 4367},                          // negative: nothing
        {{"/ShowVehicle", "917", "/ShowVehicle", "6666"}, 6666}, // one after the other
    };
    for (const TCase& c : cases) {
        SetCommandLineParameters(c.Parameters);
        VehicleBar().HandleShowVehicleSwitch();
        EXPECT_EQ(ApplicationData->CurrentVehicleId(), c.Expected) << c.Parameters.size() << " " << c.Parameters[0];
    }
    // Malformed parameters are passed over silently, so none of the cases above may have raised a
    // dialog.
    EXPECT_TRUE(dialogs_->Shown().empty());
    // Well formed, with a numeric second value, but matching no vehicle. This does raise a
    // message, and 6666 from the last case stays current.
    SetCommandLineParameters({"/ShowVehicle", "55555", "1"});
    VehicleBar().HandleShowVehicleSwitch();
    EXPECT_EQ(ApplicationData->CurrentVehicleId(), 6666);
    const auto contents = dialogs_->Contents();
    EXPECT_NE(std::find(contents.begin(), contents.end(), "The specified vehicle was not found."), contents.end());
}

TEST_F(VehicleBarTest, ANewConnectionFillsAnEmptyMakeListOnly) {
    StartWithReceiver();
    Pick(TVehicleBarList::Make, "TOYOTA");
    TellVehicleSelectionListeners(&TVehicleSelectionListener::Reconnected);
    EXPECT_EQ(Text(TVehicleBarList::Make), "TOYOTA"); // a filled list stays as chosen

    // An empty make list is what makes the second notice fill the bar; the first notice found
    // entries and left them alone.
    List(TVehicleBarList::Make)->clear();
    TellVehicleSelectionListeners(&TVehicleSelectionListener::Reconnected);
    EXPECT_GT(List(TVehicleBarList::Make)->count(), 0);
    // Filling the makes must carry on down through the lower levels until the bar names a whole
    // vehicle again.
    EXPECT_TRUE(VehicleBar().IsBarVehicleComplete());
}

// No announcements are checked here, so the window starts without the receiver. It is activated
// because a widget gets the keyboard focus only in an active window.
TEST_F(VehicleBarTest, QuickSearchShowsTheBarWithTheFocusInTheMakeList) {
    ASSERT_TRUE(StartMainWindow());
    ASSERT_TRUE(ShowAndActivate(*form_));
    // With the ribbon: the tab of the Select Vehicle group.
    ASSERT_EQ(form_->RibbonTabs()->currentWidget()->objectName(), "HomeTab");
    ASSERT_TRUE(form_->ExecuteAction("QuickSearchAction"));
    QApplication::processEvents();
    EXPECT_EQ(form_->RibbonTabs()->currentWidget()->objectName(), "InstallationTab");
    QComboBox* make = List(TVehicleBarList::Make);
    // A disabled widget cannot take the focus, so the check is made only when the list is enabled.
    if (make->isEnabled()) {
        EXPECT_TRUE(WaitFor([make] { return make->hasFocus(); }, 2000));
    }

    // Without it: the docked bar, shown.
    form_->RibbonTabs()->hide();
    QToolBar* docked = VehicleBar().DockedBar();
    ASSERT_NE(docked, nullptr);
    ASSERT_TRUE(docked->isHidden());
    // The message is queued and takes effect when the events are processed on the next line.
    form_->PostMessage(WM_SHOWVEHICLEBAR);
    QApplication::processEvents();
    EXPECT_FALSE(docked->isHidden());
    auto* dockedMake = docked->findChild<QComboBox*>("MakeEditItemDocked");
    ASSERT_NE(dockedMake, nullptr);
    if (dockedMake->isEnabled()) {
        EXPECT_TRUE(WaitFor([dockedMake] { return dockedMake->hasFocus(); }, 2000));
    }
}

TEST_F(VehicleBarTest, PictureOfTheMainWindowWithASelectedVehicle) {
    StartWithReceiver();
    ASSERT_TRUE(ShowAndActivate(*form_));
    ApplicationData->SelectVehicle(409);
    // The vehicle lists are on this tab, so it must be in front before the picture is taken.
    form_->RibbonTabs()->setCurrentWidget(form_->RibbonTabs()->findChild<QWidget*>("InstallationTab"));
    QApplication::processEvents();
    EXPECT_EQ(Bar(),
              (std::vector<std::string>{"FORD", "F150", "2004", "CREW CAB PICKUP", "LARIAT", "LEFT HAND DRIVE"}));
    // Proves that a picture was written and does not compare its contents.
    const std::string file = SaveWidgetShot(*form_, "main-window-selected-vehicle");
    EXPECT_FALSE(file.empty());
}

// The list's text area (inside its frame, beside its arrow) holds the text
// whole in the list's own font.
bool ShowsWhole(QComboBox& list, const QString& text) {
    // QComboBox fills such an option in a protected method, so the parts that affect the size are
    // copied here through its public properties.
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.editable = list.isEditable();
    option.frame = list.hasFrame();
    option.currentText = text;
    option.subControls = QStyle::SC_All;
    const QRect field = list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list);
    // An exact fit counts as whole: a text 120 pixels wide passes in a field of 120 and fails in
    // one of 119.
    return field.width() >= list.fontMetrics().horizontalAdvance(text);
}

TEST_F(VehicleBarTest, EveryListShowsItsLongestEntriesWhole) {
    StartWithReceiver();
    ASSERT_TRUE(ShowAndActivate(*form_));
    form_->RibbonTabs()->setCurrentWidget(form_->RibbonTabs()->findChild<QWidget*>("InstallationTab"));
    Pick(TVehicleBarList::Make, "FORD");
    Pick(TVehicleBarList::Model, "F150");
    Pick(TVehicleBarList::Year, "2004");
    Pick(TVehicleBarList::BodyType, "EXTENDED CAB PICKUP");
    QApplication::processEvents();
    // Names longer than the sample data's, added without a choice.
    const std::vector<std::pair<TVehicleBarList, QString>> longNames = {
        {TVehicleBarList::Make, "MERCEDES-BENZ COMMERCIAL"},
        {TVehicleBarList::Model, "SILVERADO 3500 HD CHASSIS CAB"},
        {TVehicleBarList::BodyType, "EXTENDED CAB PICKUP WITH CAMPER SHELL"},
        {TVehicleBarList::TrimLevel, "LIMITED PLATINUM RESERVE EDITION"},
    };
    for (const auto& [level, name] : longNames) {
        // Blocks the list's signals while the name is added, so the bar does not take it for a
        // choice. The block ends with each pass of the loop.
        const QSignalBlocker quiet(List(level));
        List(level)->addItem(name);
    }
    // Both scales start from this font. From 10 points the second pass gives 12.5, and the passes
    // do not multiply one another.
    const QFont usual = form_->font();
    // At the usual font and at one a quarter larger, as the user may choose.
    for (const double scale : {1.0, 1.25}) {
        SCOPED_TRACE(scale);
        QFont font = usual;
        font.setPointSizeF(usual.pointSizeF() * scale);
        form_->setFont(font);
        QApplication::processEvents();
        // Each layout level asks the one above it in an event of its own.
        for (int round = 0; round < 10; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect window = form_->rect();
        for (TVehicleBarList level :
             {TVehicleBarList::Make, TVehicleBarList::Model, TVehicleBarList::Year, TVehicleBarList::BodyType,
              TVehicleBarList::TrimLevel, TVehicleBarList::Chassis}) {
            QComboBox* list = List(level);
            // The window is on screen here, so isVisible is the right question; an optional list
            // that is hidden has no layout worth measuring.
            if (!list->isVisible())
                continue;
            for (int i = 0; i < list->count(); ++i)
                EXPECT_TRUE(ShowsWhole(*list, list->itemText(i)))
                    << list->itemText(i).toStdString() << " in a list " << list->width() << " wide";
            // The list's position is converted to the window's coordinates, so a list pushed past
            // the edge by wide neighbours is caught too.
            const QRect placed(list->mapTo(form_.get(), QPoint(0, 0)), list->size());
            EXPECT_TRUE(window.contains(placed)) << list->objectName().toStdString() << " outside the window";
            auto* caption = list->parentWidget()->findChild<QLabel*>();
            ASSERT_NE(caption, nullptr);
            EXPECT_GE(caption->contentsRect().width(), caption->fontMetrics().horizontalAdvance(caption->text()))
                << caption->text().toStdString();
        }
        if (scale > 1)
            SaveWidgetShot(*form_, "main-window-long-vehicle-names-larger-font");
    }
    // The long names were only added, so the choice made before them must still stand.
    EXPECT_EQ(Text(TVehicleBarList::BodyType), "EXTENDED CAB PICKUP");
}

} // namespace
} // namespace torvane::test
