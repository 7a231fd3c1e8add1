// The schedule page, its search frames and the month navigator in the main
// window against the stand-in server (and, for the work-order kind, the
// in-process stand-in accounting package).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/core/dmApplication.h"
#include "app/kit/BackgroundWork.h"
#include "app/kit/GridView.h"
#include "app/kit/LookAndFeel.h"
#include "app/kit/PopupEdit.h"
#include "app/kit/SearchBox.h"
#include "app/kit/TaskDialog.h"
#include "books/BooksCompanyFile.h"
#include "books/BooksLocal.h"
#include "platform/Registry.h"
#include "platform/remoting/transport/RODLLChannel.h"
#include "remote/users/hvSessionManager.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBPackage.h"
#include "scheduling/calendar/CalendarDates.h"
#include "scheduling/calendar/EventEditorRegistry.h"
#include "scheduling/calendar/SchedulerDateNavigator.h"
#include "scheduling/calendar/SchedulerDayView.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/CustomerPicker.h"
#include "scheduling/core/ScheduleSearch.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulingCall.h"
#include "scheduling/dmScheduling.h"
#include "scheduling/fSchedule.h"
#include "scheduling/fScheduleCustomerSearch.h"
#include "scheduling/fScheduleMonths.h"
#include "scheduling/fScheduleSearchBase.h"
#include "scheduling/fScheduleSearchOptions.h"
#include "tests/app/support/AppWindowFixture.h"
#include "tests/books/BooksTestSupport.h"
#include "tests/support/WidgetShot.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

TDateTime At(int year, int month, int day, int hour) { return ToDateTime(QDate(year, month, day), QTime(hour, 0)); }

// The in-process server as the program reaches it, noting which thread made
// each call; while held, the answer of a call from any other thread than the
// window's waits, as a read the service answered stays on its way.
class TThreadWatchingServer : public IROInProcessServer {
public:
    explicit TThreadWatchingServer(server::TServerDispatcher& dispatcher) : dispatcher_(dispatcher) {}

    TROBytes DispatchRequest(std::span<const std::uint8_t> request) override {
        const bool window = QThread::currentThread() == QCoreApplication::instance()->thread();
        TROBytes reply;
        {
            // One at a time: the call's name is the dispatcher's last log entry.
            const std::lock_guard lock(callMutex_);
            reply = dispatcher_.DispatchRequest(request);
            const std::vector<server::TServerLogEntry> log = dispatcher_.RequestLog();
            calls_.emplace_back(log.empty() ? std::string() : log.back().MessageName, window);
        }
        if (!window) {
            std::unique_lock lock(gateMutex_);
            gate_.wait(lock, [this] { return !held_; });
        }
        return reply;
    }

    void Hold(bool held) {
        {
            const std::lock_guard lock(gateMutex_);
            held_ = held;
        }
        gate_.notify_all();
    }
    int Calls(const std::string& operation, bool onWindowThread) const {
        const std::lock_guard lock(callMutex_);
        return static_cast<int>(std::count(calls_.begin(), calls_.end(), std::pair(operation, onWindowThread)));
    }

private:
    server::TServerDispatcher& dispatcher_;
    std::mutex gateMutex_;
    std::condition_variable gate_;
    bool held_ = false;
    mutable std::mutex callMutex_;
    std::vector<std::pair<std::string, bool>> calls_;
};

class SchedulePageTest : public AppWindowFixture {
protected:
    SchedulePageTest() : AppWindowFixture("torvane-schedule-page-") {}

    void SetUp() override {
        AppWindowFixture::SetUp();
        SetExceptionReporter([this](const std::string& message) { errors_.push_back(message); });
        // The editor is not shown: the test counts what would open it.
        RegisterEventEditor([this](TSchedulerEvent&, QWidget*) {
            ++editors_;
            return false;
        });
        dialogs_ = std::make_unique<TTaskDialogRecorder>();
    }
    void TearDown() override {
        if (watching_)
            watching_->Hold(false);
        dialogs_.reset();
        AppWindowFixture::TearDown();
        if (watching_) {
            UnregisterInProcessServer(watching_.get());
            watching_.reset();
        }
        RegisterQBLocalPackage(nullptr);
        books_.reset();
        SetExceptionReporter({});
        RegisterSchedulingEventEditor();
    }

    TkbxSettings& Settings() { return *ApplicationData->GetSettings(); }

    // Starts the window; with a package, a copy of the sample company is the
    // configured company file of the in-process stand-in package.
    void Start(bool package = false) {
        if (package) {
            books_ = std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder());
            books_->Package().EnableRequestLog();
            RegisterQBLocalPackage(books_);
        }
        ASSERT_TRUE(StartMainWindow());
        if (package)
            Settings().WriteString("QBFileName", CopyOfSampleCompany(Home().Path()));
        form_->resize(1100, 760);
        form_->show();
    }

    TSchedulePage* Page() {
        form_->ShowPage(PageClassOf<TSchedulePage>());
        auto* page = qobject_cast<TSchedulePage*>(form_->FindPage(PageClassOf<TSchedulePage>()));
        QCoreApplication::processEvents();
        return page;
    }
    TScheduleMonthsFrame* Months() { return qobject_cast<TScheduleMonthsFrame*>(form_->GroupFrame("SchedulingGroup")); }

    std::int32_t AddInstall(TDateTime start, const std::string& subject, const std::string& vin = {},
                            bool allDay = false) {
        hvScheduledInstall5 install;
        install.Bays = std::to_string(FirstBay());
        install.Subject = subject;
        install.Description = "Booked by phone: " + subject;
        install.StartTime = start;
        install.EndTime = allDay ? std::floor(start) + 1 : start + 2.0 / 24;
        install.AllDayEvent = allDay;
        // The job categories' colours in turn.
        const int labels = EventLabels().Count();
        install.LabelColor = labels > 0 ? EventLabels().Item(++added_ % labels).Color : kDefaultLabelColor;
        install.GetScheduledVehicle()->Make = "Ford";
        install.GetScheduledVehicle()->VINNumber = vin;
        auto installer = std::make_unique<hvEmployee>();
        installer->EmployeeId = "80000001-1";
        installer->Name = "Dana Rivers";
        install.GetInstallers()->Add(std::move(installer));
        return CallSchedulingService(ApplicationData->GetSessionManager(),
                                     [&](IhvSchedulingServices& service, const std::string& id) {
                                         std::int32_t newId = 0;
                                         service.AddScheduledInstall4(id, &install, newId);
                                         return newId;
                                     });
    }
    std::int32_t FirstBay() {
        if (SchedulingData->GetInstallBays().Count() == 0)
            SchedulingData->LoadInstallBays();
        hvInstallBayArray& bays = SchedulingData->GetInstallBays();
        return bays.Count() > 0 ? bays.GetItems(0)->BayId : 0;
    }
    TSchedulerEvent* StoredEvent(std::int32_t installId) {
        TSchedulerStorage& storage = SchedulingData->SchedulerStorage();
        for (int i = 0; i < storage.EventCount(); ++i)
            if (storage.Event(i)->CustomInteger(kInstallIdField, 0) == installId)
                return storage.Event(i);
        return nullptr;
    }

    // Types the text into the search edit as the user does.
    static void Type(TScheduleSearchBaseFrame* frame, const QString& text) {
        QLineEdit* edit = frame->GetSearchEdit();
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    static QColor TextColor(TScheduleSearchBaseFrame* frame) {
        return frame->GetSearchEdit()->palette().color(QPalette::Text);
    }

    // Puts the thread-watching server between the program and the stand-in:
    // the session's calls go to the in-process server from now on.
    TThreadWatchingServer& WatchThreads() {
        watching_ = std::make_shared<TThreadWatchingServer>(Dispatcher());
        RegisterInProcessServer(watching_);
        const std::string library = Home().Path() + "HalvardNode25.DLL";
        std::ofstream(library) << "in process";
        ApplicationData->GetSessionManager()->SetLocation(library);
        return *watching_;
    }
    // Runs the window's events until the month read on its way has ended.
    static void WaitForMonthRead() {
        for (int wait = 0; wait < 2000 && SchedulingData->MonthReadPending(); ++wait)
            QTest::qWait(5);
    }

    std::shared_ptr<books::TBooksLocalPackage> books_;
    std::shared_ptr<TThreadWatchingServer> watching_;
    std::unique_ptr<TTaskDialogRecorder> dialogs_;
    std::vector<std::string> errors_;
    int editors_ = 0;
    int added_ = 0;
};

TEST_F(SchedulePageTest, FirstOpeningWithoutAPackageTurnsASavedWorkOrderKindIntoTheVinKind) {
    Start();
    Settings().WriteInteger("ScheduleSearch", 1);
    TSchedulePage* page = Page();
    ASSERT_NE(page, nullptr);
    TScheduleSearchBaseFrame* frame = page->GetSearchFrame();
    EXPECT_EQ(frame->Kind(), TScheduleSearchKind::Vin);
    EXPECT_EQ(Settings().ReadInteger("ScheduleSearch", -1), 2);
    EXPECT_EQ(frame->GetSearchEdit()->placeholderText(), "Enter VIN# to Search");
    EXPECT_EQ(frame->GetSearchEdit()->width(), 193);
    EXPECT_TRUE(page->SearchOptionsFrame()->VINNumberRadioButton->isChecked());
    EXPECT_EQ(form_->ActiveNavigationGroup(), "SchedulingGroup");

    // The result grid: 24 columns in order, the description as the preview.
    QAbstractItemModel* model = page->SearchGrid()->SourceModel();
    ASSERT_EQ(model->columnCount(), 24);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Subject");
    EXPECT_EQ(model->headerData(19, Qt::Horizontal, Qt::DisplayRole).toString(), "VIN Number");
    EXPECT_EQ(model->headerData(23, Qt::Horizontal, Qt::DisplayRole).toString(), "Chassis");
    EXPECT_EQ(page->SearchGrid()->PreviewColumn(), 1);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The schedule's first open, as the Schedule command makes it: the page
// shows at once without asking the service for the month on the window's
// thread; the month is read on a worker and its appointments show once the
// read ends.
TEST_F(SchedulePageTest, TheFirstOpenShowsThePageAtOnceAndItsMonthWhenTheWorkersReadEnds) {
    Start();
    const TDateTime today = Today();
    const std::int32_t booked = AddInstall(today + 9.0 / 24, "Remote start, booked today");
    TThreadWatchingServer& server = WatchThreads();
    server.Hold(true);
    ASSERT_TRUE(form_->ExecuteAction("SchedulingAction"));
    QCoreApplication::processEvents();
    auto* page = qobject_cast<TSchedulePage*>(form_->GetActivePage());
    ASSERT_NE(page, nullptr) << "the page shows while the month is read";
    EXPECT_TRUE(page->isVisible());
    ASSERT_TRUE(SchedulingData->MonthReadPending());
    EXPECT_EQ(StoredEvent(booked), nullptr);
    EXPECT_EQ(server.Calls("GetScheduledInstalls5", true), 0);

    server.Hold(false);
    WaitForMonthRead();
    EXPECT_FALSE(SchedulingData->MonthReadPending());
    EXPECT_EQ(server.Calls("GetScheduledInstalls5", true), 0);
    EXPECT_EQ(server.Calls("GetScheduledInstalls5", false), 1);
    EXPECT_NE(SchedulingData->LastMonthReadThread(), std::this_thread::get_id());
    ASSERT_NE(StoredEvent(booked), nullptr);
    EXPECT_EQ(StoredEvent(booked)->Data().Caption, "Remote start, booked today");
    EXPECT_EQ(page->Scheduler()->Days().front(), today);

    // Opened again, the month the cache holds fresh shows at once, unread.
    form_->ShowPage("THomePage");
    form_->SetActiveNavigationGroup("VehiclesGroup");
    ASSERT_TRUE(form_->ExecuteAction("SchedulingAction"));
    EXPECT_FALSE(SchedulingData->MonthReadPending());
    EXPECT_NE(StoredEvent(booked), nullptr);
    EXPECT_EQ(server.Calls("GetScheduledInstalls5", false) + server.Calls("GetScheduledInstalls5", true), 1);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Opening the schedule never locks the main window's updates (unlocking
// repaints the whole window, ribbon and all): not the first open, whose
// month comes from the worker, nor a later one, whose month the cache holds
// and the day view shows at once.
TEST_F(SchedulePageTest, OpeningTheScheduleNeverLocksTheWindowAndACachedMonthShowsAtOnce) {
    Start();
    const TDateTime today = Today();
    const std::int32_t booked = AddInstall(today + 9.0 / 24, "Amplifier, booked today");
    const auto locks = std::make_shared<int>(0);
    SetUpdateLockHook({[] { return true; }, [locks] { ++*locks; }, [] {}});
    const auto shownInDayView = [this](std::int32_t installId) {
        auto* page = qobject_cast<TSchedulePage*>(form_->GetActivePage());
        if (!page || !StoredEvent(installId))
            return false;
        for (const TPlacedEvent& placed : PlaceEvents(SchedulingData->SchedulerStorage(), page->Scheduler()->Sheet()))
            if (placed.Event == StoredEvent(installId))
                return true;
        return false;
    };

    ASSERT_TRUE(form_->ExecuteAction("SchedulingAction"));
    WaitForMonthRead();
    EXPECT_TRUE(shownInDayView(booked));
    EXPECT_EQ(*locks, 0);
    form_->ShowPage("THomePage");
    form_->SetActiveNavigationGroup("VehiclesGroup");
    *locks = 0;
    ASSERT_TRUE(form_->ExecuteAction("SchedulingAction"));
    EXPECT_FALSE(SchedulingData->MonthReadPending()) << "the cache holds the month";
    EXPECT_TRUE(shownInDayView(booked));
    // The month again from the navigator, as a pick of today does.
    SchedulingData->MoveToMonth(today);
    EXPECT_TRUE(shownInDayView(booked));
    EXPECT_EQ(*locks, 0);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Appointments stored and changed after the service answered the first
// open's read, while its answer is on its way: the older answer is not shown
// over them; the month shows every appointment as stored, each once.
TEST_F(SchedulePageTest, AChangeMadeWhileTheFirstOpensReadIsOnItsWayIsKept) {
    Start();
    const TDateTime today = Today();
    const std::int32_t booked = AddInstall(today + 9.0 / 24, "Alarm, booked earlier");
    TThreadWatchingServer& server = WatchThreads();
    server.Hold(true);
    ASSERT_TRUE(form_->ExecuteAction("SchedulingAction"));
    ASSERT_TRUE(SchedulingData->MonthReadPending());
    ASSERT_EQ(server.Calls("GetScheduledInstalls5", true), 0);

    // A new appointment confirmed meanwhile (the storage stores it on the
    // service at once, on the window's thread).
    TSchedulerStorage& storage = SchedulingData->SchedulerStorage();
    TSchedulerEventData data;
    data.Start = today + 13.0 / 24;
    data.Finish = today + 14.0 / 24;
    data.ResourceIds = {storage.Resources().at(0).Id};
    TSchedulerEvent* added = storage.AddEvent(data);
    added->SetCaption("Dash cam, booked while the month was read");
    const std::int32_t addedId = added->CustomInteger(kInstallIdField, 0);
    ASSERT_GT(addedId, 0);
    // The earlier appointment changed on the service by this program, as a
    // search result's editor does.
    hvScheduledInstall5* stored = SchedulingData->GetScheduledInstall(booked, true);
    ASSERT_NE(stored, nullptr);
    hvScheduledInstall5 changed;
    changed.Assign(stored);
    changed.Subject = "Alarm, moved to the afternoon";
    SchedulingData->GetSchedulerCacher().UpdateInstall(changed);

    server.Hold(false);
    WaitForMonthRead();
    ASSERT_FALSE(SchedulingData->MonthReadPending());
    ASSERT_NE(StoredEvent(addedId), nullptr);
    EXPECT_EQ(StoredEvent(addedId)->Data().Caption, "Dash cam, booked while the month was read");
    ASSERT_NE(StoredEvent(booked), nullptr);
    EXPECT_EQ(StoredEvent(booked)->Data().Caption, "Alarm, moved to the afternoon");
    int shown = 0;
    for (int i = 0; i < storage.EventCount(); ++i)
        shown += storage.Event(i)->CustomInteger(kInstallIdField, 0) == addedId ? 1 : 0;
    EXPECT_EQ(shown, 1) << "each appointment once";
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(SchedulePageTest, OneResultGoesToTheAppointmentAndSeveralFillTheGrid) {
    Start();
    const std::int32_t only = AddInstall(At(2031, 5, 14, 9), "Remote start", "1FTEW1EP5JFA00001");
    const std::int32_t first = AddInstall(At(2031, 6, 3, 13), "Zebrawood dash kit", "1FTEW1EP5JFA00002");
    const std::int32_t second = AddInstall(At(2031, 6, 2, 10), "Zebrawood trim and alarm", "1FTEW1EP5JFA00003");
    TSchedulePage* page = Page();
    page->ChooseSearchKind(TScheduleSearchKind::Vin);
    TScheduleSearchBaseFrame* frame = page->GetSearchFrame();

    // One result: no grid; the calendar shows its day with it selected.
    Type(frame, "1ftew1ep5jfa00001");
    page->SearchAction()->trigger();
    EXPECT_TRUE(page->SearchGrid()->isHidden());
    EXPECT_TRUE(page->Scheduler()->isVisible());
    ASSERT_FALSE(page->Scheduler()->Days().empty());
    EXPECT_EQ(page->Scheduler()->Days().front(), std::floor(At(2031, 5, 14, 0)));
    ASSERT_NE(page->Scheduler()->SelectedEvent(), nullptr);
    EXPECT_EQ(page->Scheduler()->SelectedEvent()->CustomInteger(kInstallIdField), only);
    EXPECT_FALSE(frame->HasLastSearch()) << "going to the appointment resets the search";

    // Several: the grid in the service's order; a double click opens the
    // focused one.
    page->ChooseSearchKind(TScheduleSearchKind::Text);
    frame = page->GetSearchFrame();
    EXPECT_EQ(Settings().ReadInteger("ScheduleSearch", -1), 3);
    Type(frame, "zebrawood");
    QTest::keyClick(frame->GetSearchEdit(), Qt::Key_Return);
    ASSERT_FALSE(page->SearchGrid()->isHidden());
    EXPECT_TRUE(page->Scheduler()->isHidden());
    EXPECT_EQ(TextColor(frame), QColor(Qt::blue));
    TScheduleSearch& results = frame->GetResults();
    ASSERT_EQ(results.ResultCount(), 2);
    TGridView* grid = page->SearchGrid();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(grid->model()->index(row, 0).data().toString().toStdString(), results.Result(row).Subject);
    const int secondRow = results.Result(0).InstallId == second ? 0 : 1;
    EXPECT_EQ(results.Result(1 - secondRow).InstallId, first);
    const QModelIndex target = grid->model()->index(secondRow, 0);
    grid->setCurrentIndex(target);
    emit grid->doubleClicked(target);
    EXPECT_TRUE(grid->isHidden());
    EXPECT_EQ(page->Scheduler()->Days().front(), std::floor(At(2031, 6, 2, 0)));
    ASSERT_NE(page->Scheduler()->SelectedEvent(), nullptr);
    EXPECT_EQ(page->Scheduler()->SelectedEvent()->CustomInteger(kInstallIdField), second);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(SchedulePageTest, TheWholeDayScrollsAndAFoundEveningAppointmentComesIntoSight) {
    Start();
    AddInstall(At(2031, 5, 20, 21), "Evening remote start", "1FTEW1EP5JFA00009");
    TSchedulePage* page = Page();
    auto* box = page->findChild<QScrollArea*>("SchedulerScrollBox");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->widget(), page->Scheduler());
    page->ChooseSearchKind(TScheduleSearchKind::Vin);
    Type(page->GetSearchFrame(), "1FTEW1EP5JFA00009");
    page->SearchAction()->trigger();
    QCoreApplication::processEvents();

    // The day view is as tall as the whole day, more than the page shows.
    const TTimeGridGeometry grid = page->Scheduler()->Geometry();
    EXPECT_GE(page->Scheduler()->height(), static_cast<int>(grid.Top + grid.Height()));
    EXPECT_GT(box->verticalScrollBar()->maximum(), 0);
    // 21:00 lies in the shown part.
    const int y = static_cast<int>(grid.Top + grid.Slots.SlotOf(21.0 / 24) * grid.SlotHeight);
    const int shownTop = box->verticalScrollBar()->value();
    EXPECT_GE(y, shownTop);
    EXPECT_LT(y, shownTop + box->viewport()->height());
}

TEST_F(SchedulePageTest, TheDayFirstShowsFromTheWorkStartUnderItsHeaders) {
    Start();
    TSchedulePage* page = Page();
    auto* box = page->findChild<QScrollArea*>("SchedulerScrollBox");
    ASSERT_NE(box, nullptr);
    const TDateTime workStart = TimeFraction(SchedulingData->GetSchedulingOptions().WorkDayStart);
    ASSERT_GT(workStart, 0.0);
    const TTimeGridGeometry grid = page->Scheduler()->Geometry();
    // The headers are drawn again over the top of what is seen: the work
    // start's row stands right under them, the night hours above.
    EXPECT_EQ(box->verticalScrollBar()->value(), static_cast<int>(grid.Slots.SlotOf(workStart) * grid.SlotHeight));
    EXPECT_GT(box->verticalScrollBar()->value(), 0);
}

TEST_F(SchedulePageTest, TheLastSearchCancelsEscapeSearchesANewTextAndNothingFoundIsRed) {
    Start();
    AddInstall(At(2031, 7, 8, 9), "Quillback amplifier");
    AddInstall(At(2031, 7, 9, 9), "Quillback woofix");
    AddInstall(At(2031, 7, 10, 9), "Marlin woofix");
    TSchedulePage* page = Page();
    page->ChooseSearchKind(TScheduleSearchKind::Text);
    TScheduleSearchBaseFrame* frame = page->GetSearchFrame();
    QAction* action = page->SearchAction();

    Type(frame, "Quillback");
    EXPECT_EQ(action->text(), "Search");
    action->trigger();
    ASSERT_FALSE(page->SearchGrid()->isHidden());
    // The text still equals the last search (in other capitals too).
    Type(frame, "QUILLBACK");
    EXPECT_EQ(action->text(), "Cancel");
    EXPECT_EQ(action->toolTip(), "Cancel Search");
    action->trigger();
    EXPECT_TRUE(page->SearchGrid()->isHidden());
    EXPECT_TRUE(page->Scheduler()->isVisible());
    EXPECT_TRUE(frame->GetSearchEdit()->text().isEmpty());
    EXPECT_EQ(frame->GetSearchEdit()->placeholderText(), "Enter Appointment Text to Search");
    EXPECT_FALSE(frame->HasLastSearch());

    // Escape over a new text searches rather than cancels.
    Type(frame, "Quillback");
    action->trigger();
    ClearCalls();
    Type(frame, "woofix");
    QTest::keyClick(frame->GetSearchEdit(), Qt::Key_Escape);
    EXPECT_EQ(Calls("SearchForScheduledInstalls5"), 1);
    EXPECT_EQ(frame->GetLastSearch(), "woofix");
    ASSERT_FALSE(page->SearchGrid()->isHidden());
    EXPECT_EQ(page->SearchGrid()->model()->rowCount(), 2);

    // Nothing found: red text, no last search, the button searches again.
    Type(frame, "no such appointment text");
    action->trigger();
    EXPECT_EQ(TextColor(frame), QColor(Qt::red));
    EXPECT_FALSE(frame->HasLastSearch());
    EXPECT_EQ(action->text(), "Search");
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(SchedulePageTest, AWorkOrderSearchThatFindsNoOrderNeverAsksTheService) {
    Start(true);
    Settings().WriteInteger("ScheduleSearch", 1);
    TSchedulePage* page = Page();
    TScheduleSearchBaseFrame* frame = page->GetSearchFrame();
    ASSERT_EQ(frame->Kind(), TScheduleSearchKind::WorkOrder);
    ClearCalls();
    // Quotes and markup reach the package as a value only.
    Type(frame, "9999\"<x/>");
    page->SearchAction()->trigger();
    EXPECT_EQ(Calls("SearchForScheduledInstalls5"), 0);
    EXPECT_EQ(TextColor(frame), QColor(Qt::red));
    EXPECT_TRUE(page->SearchGrid()->isHidden());
    frame->ResetSearch();
    EXPECT_EQ(frame->GetSearchEdit()->placeholderText(), "Enter Work Order Number to Search");
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The customer kind's picker is made when its pop-up first drops down (the
// page's first paint shows only the edit), and then drops down in it.
TEST_F(SchedulePageTest, TheCustomerKindMakesItsPickerAtTheFirstDropDown) {
    Start(true);
    Settings().WriteInteger("ScheduleSearch", 0);
    TSchedulePage* page = Page();
    auto* frame = qobject_cast<TScheduleCustomerSearchFrame*>(page->GetSearchFrame());
    ASSERT_NE(frame, nullptr);
    TPopupEdit* edit = frame->PopupEdit();
    EXPECT_EQ(edit->Popup()->findChild<TGridView*>("CustomerTreeList"), nullptr) << "not made with the page";
    edit->DropDown();
    EXPECT_TRUE(edit->IsPoppedUp());
    auto* tree = edit->Popup()->findChild<TGridView*>("CustomerTreeList");
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->isVisible());
    ASSERT_NE(frame->Picker(), nullptr);
    EXPECT_EQ(tree->window(), edit->Popup());
    edit->ClosePopup();
    edit->DropDown();
    EXPECT_EQ(edit->Popup()->findChildren<TGridView*>("CustomerTreeList").size(), 1) << "made once";
    edit->ClosePopup();
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The customer kind searches the customer whose full name its edit shows: a
// name typed (in any case) over a customer picked before finds the typed
// customer's appointments, never the picked one's; a text of no customer
// finds nothing (the service is not asked) and says why.
TEST_F(SchedulePageTest, TheCustomerSearchFindsTheCustomerItsEditShows) {
    Start(true);
    Settings().WriteInteger("ScheduleSearch", 0);
    TSchedulePage* page = Page();
    auto* frame = qobject_cast<TScheduleCustomerSearchFrame*>(page->GetSearchFrame());
    ASSERT_NE(frame, nullptr);
    ICustomerPicker* picker = frame->Picker();
    ASSERT_NE(picker, nullptr);
    const auto ordersOf = [](const char* fullName) {
        const std::vector<std::string> ids = FindSalesOrderTxnIds(AccountingSession().GetConnectionString(),
                                                                  TSalesOrderMatch::CustomerFullName, fullName);
        return std::set<std::string>(ids.begin(), ids.end());
    };
    const auto foundOrders = [&] {
        std::set<std::string> found;
        for (int at = 0; at < frame->GetResults().ResultCount(); ++at)
            found.insert(frame->GetResults().Result(at).WorkOrderId);
        return found;
    };
    const std::set<std::string> okonkwo = ordersOf("Okonkwo, Adaeze");
    const std::set<std::string> hollis = ordersOf("Hollis, Grant");
    ASSERT_FALSE(hollis.empty());

    // Okonkwo picked and searched.
    picker->ShowLetter("Okonkwo");
    WaitForBackgroundWork();
    picker->SelectCustomerById("80000002-1260000002");
    frame->PopupEdit()->Pick();
    page->SearchAction()->trigger();
    ASSERT_GT(frame->GetResults().ResultCount(), 0);
    for (const std::string& order : foundOrders())
        EXPECT_TRUE(okonkwo.count(order)) << order;

    // Hollis typed over the pick: Hollis's appointments.
    Type(frame, "hollis, GRANT");
    page->SearchAction()->trigger();
    ASSERT_GT(frame->GetResults().ResultCount(), 0);
    for (const std::string& order : foundOrders())
        EXPECT_TRUE(hollis.count(order)) << order;

    // Nobody: nothing found and shown, and why.
    ClearCalls();
    Type(frame, "Hollis");
    page->SearchAction()->trigger();
    EXPECT_EQ(frame->GetResults().ResultCount(), 0);
    EXPECT_EQ(Calls("SearchForScheduledInstalls5"), 0);
    EXPECT_EQ(TextColor(frame), QColor(Qt::red));
    EXPECT_EQ(frame->PopupEdit()->toolTip(), "No customer is named \"Hollis\".");
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(SchedulePageTest, SettingsDecideTheBaysPerPageAndWhereAllDayAppointmentsStand) {
    Start();
    TSchedulePage* page = Page();
    struct Case {
        bool limitBays;
        int baysPerPage;
        bool allDayAbove;
        int expectedPerPage;
        bool expectedInContent;
    };
    const int bays = static_cast<int>(SchedulingData->SchedulerStorage().Resources().size());
    ASSERT_GE(bays, 2);
    const Case cases[] = {
        {false, 1, true, 0, false},
        {true, 1, false, 1, true},
        {true, bays + 5, true, bays, false},
    };
    for (const Case& c : cases) {
        Settings().WriteBool("LimitBays", c.limitBays);
        Settings().WriteInteger("BaysPerPage", c.baysPerPage);
        Settings().WriteBool("AllDayEventsAbove", c.allDayAbove);
        page->ApplySettings();
        EXPECT_EQ(page->Scheduler()->ResourcesPerPage(), c.expectedPerPage) << c.limitBays << c.baysPerPage;
        EXPECT_EQ(page->Scheduler()->AllDayEventsInContent(), c.expectedInContent);
        EXPECT_EQ(Settings().ReadInteger("BaysPerPage", 3), c.baysPerPage) << "applying writes nothing back";
    }
    // The bay buttons write what they show.
    Settings().WriteBool("LimitBays", true);
    Settings().WriteInteger("BaysPerPage", 1);
    page->ApplySettings();
    page->Scheduler()->ShowMoreResources();
    EXPECT_EQ(Settings().ReadInteger("BaysPerPage", 3), 2);
    EXPECT_TRUE(Settings().ReadBool("LimitBays", false));
}

TEST_F(SchedulePageTest, DragHooksAskAboutInvoicesAndFillTheWorkingInstallers) {
    Start();
    const TDateTime start = At(2031, 8, 12, 9);
    const std::int32_t invoiced = AddInstall(start, "Invoiced remote start");
    TSchedulePage* page = Page();
    // The appointment's work order became an invoice.
    {
        hvScheduledInstall5 install;
        CallSchedulingService(ApplicationData->GetSessionManager(),
                              [&](IhvSchedulingServices& service, const std::string& id) {
                                  std::unique_ptr<hvScheduledInstall5> found;
                                  service.GetScheduledInstall5(id, invoiced, found);
                                  found->WorkOrderId = "1A90-1263000190";
                                  service.SetScheduledInstall4(id, found.get());
                              });
        hvLinkedTransaction invoice;
        invoice.TransactionType = ttInvoice;
        invoice.TransactionId = "3A90-1264000190";
        hvLinkedTransaction workOrder;
        workOrder.TransactionType = ttWorkOrder;
        workOrder.TransactionId = "1A90-1263000190";
        SchedulingData->AddLinkedTransaction(invoice, workOrder);
    }
    SchedulingData->LoadMonth(true, start);
    TSchedulerDayView* view = page->Scheduler();
    view->GoToDate(std::floor(start));
    TSchedulerEvent* event = StoredEvent(invoiced);
    ASSERT_NE(event, nullptr);

    // The user keeps the invoiced appointment where it was.
    ClearCalls();
    dialogs_->Answer(mrNo);
    bool accept = true;
    view->OnBeforeDrag(*event, accept);
    EXPECT_EQ(SchedulingData->GetAppointmentInstallers().Count(), 1);
    TDropTarget target;
    target.Start = start + 1.0 / 24;
    target.Finish = start + 3.0 / 24;
    target.ResourceIds = event->Data().ResourceIds;
    view->OnAfterDrag(*event, target, accept);
    EXPECT_FALSE(accept);
    EXPECT_EQ(dialogs_->Shown().size(), 1u);
    EXPECT_EQ(event->Data().Start, start);
    EXPECT_EQ(Calls("SetScheduledInstall4"), 0);

    // An appointment not stored yet has no installers to copy.
    TSchedulerEventData data;
    data.Start = start;
    data.Finish = start + 1.0 / 24;
    TSchedulerStorage scratch;
    TSchedulingData::DefineCustomFields(scratch);
    TSchedulerEvent* fresh = scratch.AddEvent(data);
    ASSERT_NE(fresh, nullptr);
    view->OnBeforeDrag(*fresh, accept);
    EXPECT_EQ(SchedulingData->GetAppointmentInstallers().Count(), 0);
    view->OnBeforeSizing(*event, accept);
    EXPECT_EQ(SchedulingData->GetAppointmentInstallers().Count(), 1);

    // Editing opens the registered editor, not the kit's own.
    bool edit = true;
    view->OnBeforeEditing(*event, false, edit);
    EXPECT_FALSE(edit);
    EXPECT_EQ(editors_, 1);
    edit = true;
    view->OnBeforeEditing(*fresh, true, edit);
    EXPECT_TRUE(edit) << "the caption is edited in place by the view";
    EXPECT_EQ(SchedulingData->GetAppointmentInstallers().Count(), 0);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The server stopped while the schedule shows a month it read a while ago:
// a double-click on an appointment, which reads its installers before the
// editor opens, tells the failure once, and so does a drag the failed read
// stopped; a plain click selects it and tells nothing. No failure passes
// into Qt, and nothing moves.
TEST_F(SchedulePageTest, AnAppointmentOpenedOrDraggedWhileTheServerIsDownIsToldOnce) {
    Start();
    const TDateTime start = At(2031, 9, 16, 10);
    const std::int32_t installId = AddInstall(start, "Alarm while the server rests");
    TSchedulePage* page = Page();
    SchedulingData->LoadMonth(true, start);
    TSchedulerDayView* view = page->Scheduler();
    view->GoToDate(std::floor(start));
    TSchedulerEvent* event = StoredEvent(installId);
    ASSERT_NE(event, nullptr);
    QPoint middle;
    for (const TPlacedEvent& placed : PlaceEvents(view->Storage(), view->Sheet()))
        if (placed.Event == event)
            middle = QPoint(static_cast<int>(placed.Rect.X + placed.Rect.Width / 2),
                            static_cast<int>(placed.Rect.Y + placed.Rect.Height / 2));
    ASSERT_FALSE(middle.isNull());
    WaitForMonthRead();
    QTest::qWait(50);
    // The month read long enough ago: the installers are read again.
    SchedulingData->GetSchedulerCacher().SetFreshSeconds(0);
    const std::shared_ptr<IROInProcessServer> inProcess(&Dispatcher(), [](IROInProcessServer*) {});
    UnregisterInProcessServer(&Dispatcher());
    StopServer();

    const struct {
        const char* name;
        std::function<void()> gesture;
        std::size_t told;
    } gestures[] = {
        // As the window system delivers it: a click, then the second press
        // with the double-click.
        {"double-click",
         [&] {
             QTest::mouseClick(view, Qt::LeftButton, {}, middle);
             QTest::mousePress(view, Qt::LeftButton, {}, middle);
             QTest::mouseDClick(view, Qt::LeftButton, {}, middle);
             QTest::mouseRelease(view, Qt::LeftButton, {}, middle);
         },
         1},
        {"drag an hour down",
         [&] {
             const QPoint lower = middle + QPoint(0, static_cast<int>(2 * view->Geometry().SlotHeight));
             QTest::mousePress(view, Qt::LeftButton, {}, middle);
             QTest::mouseMove(view, lower);
             QTest::mouseRelease(view, Qt::LeftButton, {}, lower);
         },
         1},
        {"click", [&] { QTest::mouseClick(view, Qt::LeftButton, {}, middle); }, 0},
    };
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.name);
        errors_.clear();
        dialogs_->Clear();
        editors_ = 0;
        EXPECT_NO_THROW(g.gesture());
        // A server that cannot be reached is told as the window's offline
        // message, any other failure in the error report.
        QTest::qWait(50);
        EXPECT_EQ(errors_.size() + dialogs_->Shown().size(), g.told)
            << testing::PrintToString(errors_) << testing::PrintToString(dialogs_->Contents());
        EXPECT_EQ(editors_, 0);
        EXPECT_EQ(event->Data().Start, start);
    }
    EXPECT_EQ(view->SelectedEvent(), event);

    // The desk's own editor: its job page reads the vehicle's lists while it
    // opens, and each read meets the stopped server.
    RegisterSchedulingEventEditor();
    SchedulingData->GetSchedulerCacher().SetFreshSeconds(60);
    bool editorShown = false;
    QTimer::singleShot(0, [&] {
        if (auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            editorShown = true;
            editor->reject();
        }
    });
    errors_.clear();
    dialogs_->Clear();
    EXPECT_NO_THROW(gestures[0].gesture());
    QTest::qWait(50);
    EXPECT_EQ(errors_.size() + dialogs_->Shown().size(), 1u)
        << editorShown << testing::PrintToString(errors_) << testing::PrintToString(dialogs_->Contents());

    RestartServer();
    RegisterInProcessServer(inProcess);
}

TEST_F(SchedulePageTest, TheMonthNavigatorLoadsOnlyWhileItsGroupIsActive) {
    Start();
    const std::int32_t march = AddInstall(At(2032, 3, 30, 9), "Late March alarm");
    TSchedulePage* page = Page();
    TScheduleMonthsFrame* months = Months();
    ASSERT_NE(months, nullptr);
    form_->SetActiveNavigationGroup("SchedulingGroup");
    QCoreApplication::processEvents();
    EXPECT_EQ(months->NewAction()->text(), "       New Appointment");
    EXPECT_EQ(months->ReportAction()->text(), "       Technician History");
    EXPECT_EQ(months->ReportAction()->toolTip(), "Report on technician activity");

    // Another group active: picking days loads nothing.
    form_->SetActiveNavigationGroup("VehiclesGroup");
    QCoreApplication::processEvents();
    ClearCalls();
    months->Navigator()->SelectDays(At(2032, 4, 2, 0), At(2032, 4, 2, 0));
    EXPECT_EQ(Calls("GetScheduledInstalls5"), 0);

    // Activating the group opens the page and cancels a shown result grid.
    page->ChooseSearchKind(TScheduleSearchKind::Text);
    AddInstall(At(2031, 9, 1, 9), "Osprey harness");
    AddInstall(At(2031, 9, 2, 9), "Osprey speakers");
    Type(page->GetSearchFrame(), "Osprey");
    page->SearchAction()->trigger();
    ASSERT_FALSE(page->SearchGrid()->isHidden());
    form_->ShowPage("THomePage");
    form_->SetActiveNavigationGroup("SchedulingGroup");
    QCoreApplication::processEvents();
    EXPECT_EQ(form_->GetActivePage(), page);
    EXPECT_TRUE(page->SearchGrid()->isHidden());
    EXPECT_TRUE(page->Scheduler()->isVisible());

    // Refresh over days of two months loads the earlier month, forced.
    months->Navigator()->SelectDays(At(2032, 3, 30, 0), At(2032, 4, 2, 0));
    EXPECT_EQ(months->EarliestSelectedDay(), std::floor(At(2032, 3, 30, 0)));
    SchedulingData->LoadMonth(false, At(2032, 3, 30, 0));
    ClearCalls();
    months->DoRefresh();
    EXPECT_GE(Calls("GetScheduledInstalls5"), 1) << "forced, though the month was cached";
    EXPECT_NE(StoredEvent(march), nullptr);

    // The history link runs the report command by name.
    EXPECT_TRUE(form_->FindAction("InstallerActivityAction"));
    // The command opens its settings form modally: closed as soon as it shows.
    QString shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = dialog->windowTitle();
            dialog->reject();
        }
    });
    closer.start(10);
    months->ReportAction()->trigger();
    closer.stop();
    EXPECT_FALSE(shown.isEmpty()) << "the report command ran";
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(SchedulePageTest, ALoginThatMayNotChangeAppointmentsGetsAReadOnlyCalendar) {
    Start();
    TSchedulePage* page = Page();
    hvLoginResult17* login = ApplicationData->GetSessionManager()->LoginResult();
    struct Case {
        bool canEdit;
        bool schedulingEnabled;
        bool allowed;
    };
    const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        login->CanEdit = c.canEdit;
        login->GetSchedulingInfo()->SchedulingEnabled = c.schedulingEnabled;
        form_->ApplySettings();
        form_->UpdateActions();
        EXPECT_EQ(page->Scheduler()->ReadOnly(), !c.allowed) << c.canEdit << c.schedulingEnabled;
        EXPECT_EQ(form_->FindAction("NewAppointmentAction")->isEnabled(), c.allowed);
        EXPECT_EQ(Months()->NewAction()->isEnabled(), c.allowed);
        // The navigator's link looks as it acts: in the link colour only
        // while the login may use it.
        auto* link = Months()->findChild<QToolButton*>("NewLabel");
        ASSERT_NE(link, nullptr);
        const QPalette::ColorGroup shown = link->isEnabled() ? QPalette::Active : QPalette::Disabled;
        EXPECT_EQ(link->palette().color(shown, QPalette::ButtonText) == RootLookAndFeel().LinkColor(), c.allowed)
            << c.canEdit << c.schedulingEnabled;
        editors_ = 0;
        page->NewAppointment();
        EXPECT_EQ(editors_, c.allowed ? 1 : 0);
    }
    // New Appointment opens the page and the editor on a new appointment.
    login->CanEdit = true;
    login->GetSchedulingInfo()->SchedulingEnabled = true;
    form_->ApplySettings();
    form_->ShowPage("THomePage");
    editors_ = 0;
    const int before = SchedulingData->SchedulerStorage().EventCount();
    ASSERT_TRUE(form_->ExecuteAction("NewAppointmentAction"));
    EXPECT_EQ(form_->GetActivePage(), page);
    EXPECT_EQ(editors_, 1);
    EXPECT_EQ(SchedulingData->SchedulerStorage().EventCount(), before) << "an unconfirmed appointment is not kept";
}

TEST_F(SchedulePageTest, TheSetUpWizardIsOfferedOnceAndOnlyToALoginThatMayRunIt) {
    Start();
    // The package installed (its program in the machine's store), no
    // company file chosen yet.
    const std::string folder = Home().Path() + "books/";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "torvane-books") << "#!/bin/sh\n";
    {
        TRegistry registry(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey(std::string(kQuickBooksVersionsKey) + "19.0\\", true));
        registry.WriteString("path", folder + "torvane-books");
    }
    Settings().WriteString("QBFileName", "");
    ASSERT_TRUE(SchedulingData->IsQuickBooksInstalled());
    ASSERT_FALSE(SchedulingData->IsQuickBooksConfigured());
    hvLoginResult17* login = ApplicationData->GetSessionManager()->LoginResult();
    const auto offers = [&] {
        int count = 0;
        for (const std::string& content : dialogs_->Contents())
            count += content.find("launch a wizard") != std::string::npos ? 1 : 0;
        return count;
    };
    const auto activate = [&] {
        form_->ShowPage("THomePage");
        Page();
    };
    // Every offer is answered "No", so one made in error is counted rather
    // than opening the wizard.
    for (int answer = 0; answer < 4; ++answer)
        dialogs_->Answer(mrNo);

    // Without the edit right or without scheduling: no offer, and the offer
    // is kept for a login that may run the wizard.
    struct Case {
        bool canEdit;
        bool schedulingEnabled;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        login->CanEdit = c.canEdit;
        login->GetSchedulingInfo()->SchedulingEnabled = c.schedulingEnabled;
        dialogs_->Clear();
        activate();
        EXPECT_EQ(offers(), 0) << c.canEdit << c.schedulingEnabled;
        EXPECT_TRUE(Settings().ReadBool("QBWizardPrompt", true)) << c.canEdit << c.schedulingEnabled;
    }

    // A login that may: asked once; after "No" it is not asked again.
    login->CanEdit = true;
    login->GetSchedulingInfo()->SchedulingEnabled = true;
    dialogs_->Clear();
    activate();
    EXPECT_EQ(offers(), 1);
    EXPECT_FALSE(Settings().ReadBool("QBWizardPrompt", true));
    activate();
    EXPECT_EQ(offers(), 1);
}

TEST_F(SchedulePageTest, Screenshots) {
    Start();
    const TDateTime day = At(2031, 10, 14, 0);
    const char* jobs[] = {"Remote start - Honda Accord", "Backup camera - F-150", "Tint, 3 windows",
                          "Amplifier and subwoofer",     "Alarm - Camry",         "Dash cam hard-wire"};
    for (int i = 0; i < 6; ++i)
        AddInstall(day + (8.5 + i * 1.25) / 24, jobs[i], "2HGCV1F3XKA00000" + std::to_string(i));
    AddInstall(day, "Shop closed for stock-take at 5", {}, true);
    TSchedulePage* page = Page();
    form_->SetActiveNavigationGroup("SchedulingGroup");
    Months()->Navigator()->SelectDays(day, day);
    QCoreApplication::processEvents();
    EXPECT_FALSE(SaveWidgetShot(*form_, "schedule-page-busy-day").empty());
    Months()->resize(230, 320);
    EXPECT_FALSE(SaveWidgetShot(*Months(), "schedule-months-frame").empty());

    page->AdvancedAction()->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->SearchOptionsFrame()->isVisible());
    EXPECT_FALSE(SaveWidgetShot(*form_, "schedule-page-search-kinds").empty());
    page->SearchOptionsFrame()->TextRadioButton->click();
    EXPECT_FALSE(page->SearchOptionsFrame()->isVisible());
    EXPECT_FALSE(page->AdvancedAction()->isChecked());

    Type(page->GetSearchFrame(), "a");
    page->SearchAction()->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->SearchGrid()->isHidden());
    EXPECT_FALSE(SaveWidgetShot(*form_, "schedule-page-search-results").empty());
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

} // namespace
} // namespace torvane::test
