/*
 * Points the process-wide hooks of the main window's commands at the members of the fixture, so
 * that a test runs a command and then reads what it did from urls_, shown_, sales_->Calls and the
 * like. SetUp lets the base fixture prepare first and installs the recorders afterwards; the test
 * starts the window itself. TearDown runs the base fixture's part while the recorders are still in
 * place and only then resets the hooks, because the lambdas hold a pointer to a fixture about to
 * be destroyed.
 */
#include "CommandsFixture.h"

#include <QCoreApplication>

#include "app/kit/AppHelp.h"
#include "app/kit/ExceptionHandlers.h"
#include "remote/updates/hvUpdateCheck.h"
#include "reports/NpdReportCommand.h"
#include "scheduling/calendar/EventEditorRegistry.h"
#include "scheduling/dmScheduling.h"

namespace torvane::test {

void CommandsFixture::SetUp() {
    MainWindowFixture::SetUp();
    // The factory's lambda holds its own reference to the state, so every module it makes answers
    // from the same flags and records into the same Calls.
    auto state = scheduling_;
    RegisterSchedulingDataFactory(
        [state]() -> std::unique_ptr<ISchedulingModule> { return std::make_unique<TRecordingScheduling>(state); });
    RegisterSalesForms(sales_);
    // New Appointment opens the editor modally: counted instead.
    RegisterEventEditor([this](TSchedulerEvent&, QWidget*) {
        ++eventEditors_;
        return false;
    });
    SetNpdReportOpener([this](QWidget*, int imageIndex, const std::string& hint) {
        sales_->Calls.push_back("NPDReport " + std::to_string(imageIndex) + " " + hint);
    });
    TCommandSeams& seams = CommandSeams();
    seams = TCommandSeams();
    seams.OpenUrl = [this](const std::string& url) {
        urls_.push_back(url);
        return true;
    };
    seams.ShowOptions = [this] { ++optionsShown_; };
    seams.ShowUpdateWizard = [this] { updateWizards_.push_back("welcome"); };
    seams.ShowAvailableUpdate = [this](const std::string& version, const std::string& url, const std::string& news) {
        updateWizards_.push_back(version + " " + url + (news.empty() ? "" : " +news"));
    };
    seams.ShowAbout = [this] { shown_.push_back("about"); };
    seams.ShowUpdatedData = [this] { shown_.push_back("updated data"); };
    // The lambda reads now_ at each call, so a test can change the time while the window runs.
    seams.Now = [this] { return now_ != 0 ? now_ : LocalNow(); };
    seams.ScreenLogicalDpi = [this] { return dpi_; };
    seams.TickCount = [this] { return tick_; };
    seams.HasMailProgram = [this] { return mailProgram_; };
    SetHelpContextHook([this](int context) { helpContexts_.push_back(context); });
    SetExceptionReporter([this](const std::string& message) { errors_.push_back(message); });
}

void CommandsFixture::TearDown() {
    MainWindowFixture::TearDown();
    CommandSeams() = TCommandSeams();
    RegisterSalesForms(nullptr);
    RegisterSchedulingEventEditor();
    SetNpdReportOpener({});
    SetHelpContextHook({});
    SetExceptionReporter({});
}

bool CommandsFixture::Enabled(const std::string& name) {
    // Without this update the action would still show the state of the previous one. A name that
    // is not found reads as disabled.
    form_->UpdateActions();
    QAction* action = form_->FindAction(name);
    return action && action->isEnabled();
}

void CommandsFixture::ProcessEvents() {
    // Handling one event can post another, hence more than one round.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace torvane::test
