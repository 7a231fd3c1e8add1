#pragma once
// The main window against the stand-in server (MainWindowFixture) with a
// scheduling module whose accounting state the test sets and whose calls it
// records, every entry point of the commands replaced by a recorder, and the
// error reports collected instead of shown.
#include <QAction>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/fMainCommands.h"
#include "sales/SalesForms.h"
#include "scheduling/SchedulingCommands.h"
#include "scheduling/core/SchedulingModule.h"
#include "tests/app/main/MainWindowFixture.h"

namespace torvane::test {

// What the recording scheduling module answers and what it was asked.
struct TSchedulingState {
    bool Installed = false;
    bool Configured = false;
    bool Running = false;
    bool SkipInstallerAdjustment = false;
    int DialogResult = 0;
    std::vector<std::string> Calls;
};

class TRecordingScheduling : public ISchedulingModule, public ISchedulingCommands {
public:
    explicit TRecordingScheduling(std::shared_ptr<TSchedulingState> state) : state_(std::move(state)) {}

    bool IsQuickBooksInstalled() override { return state_->Installed; }
    bool IsQuickBooksConfigured() override { return state_->Configured; }
    bool IsQuickBooksRunning() override { return state_->Running; }
    void LaunchQuickBooks(bool wait) override { Call(wait ? "LaunchQuickBooks(wait)" : "LaunchQuickBooks"); }
    void PromptNPDParticipation() override { Call("PromptNPDParticipation"); }
    void CreateEstimate() override { Call("CreateEstimate"); }
    void CreateWorkOrder() override { Call("CreateWorkOrder"); }
    void CreateInvoice() override { Call("CreateInvoice"); }
    bool SkipInstallerAdjustment() override { return state_->SkipInstallerAdjustment; }
    bool RunQuickBooksWizard() override {
        Call("RunQuickBooksWizard");
        return false;
    }
    void ShowSchedulingOptions(const char* page) override {
        Call(std::string("ShowSchedulingOptions(") + (page ? page : "") + ")");
    }
    void ResetQBLists() override { Call("ResetQBLists"); }

    void EditAppointment(std::intptr_t event) override { Call("EditAppointment(" + std::to_string(event) + ")"); }
    int ExecuteDialog(TSchedulingDialog dialog, QWidget*) override {
        static const char* const names[] = {"WrongCompanyFile", "EnableUAC", "AutoLogin", "ItemInUse"};
        Call(std::string("Dialog ") + names[static_cast<int>(dialog)]);
        return state_->DialogResult;
    }
    void RefreshSchedulerStorage() override { Call("RefreshSchedulerStorage"); }

private:
    void Call(const std::string& call) { state_->Calls.push_back(call); }
    std::shared_ptr<TSchedulingState> state_;
};

class TRecordingSalesForms : public ISalesForms {
public:
    void ShowReceivePayments(QWidget*) override { Calls.push_back("ReceivePayments"); }
    void ShowPaymentReportSettings(QWidget*) override { Calls.push_back("PaymentReportSettings"); }
    void ShowTransactionReportSettings(QWidget*) override { Calls.push_back("TransactionReportSettings"); }
    void ShowUndecidedWrites(QWidget*) override { Calls.push_back("UndecidedWrites"); }
    std::vector<std::string> Calls;
};

class CommandsFixture : public MainWindowFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The command's state after an update (as the idle loop runs it).
    bool Enabled(const std::string& name);
    QAction* Action(const std::string& name) { return form_->FindAction(name); }
    // Runs the queued window messages and other events.
    static void ProcessEvents();

    // A vehicle of the stand-in server's sample data.
    static constexpr std::int32_t kVehicleA = 409;
    static constexpr std::int32_t kVehicleB = 917;
    static constexpr std::int32_t kVehicleC = 4367;

    std::shared_ptr<TSchedulingState> scheduling_ = std::make_shared<TSchedulingState>();
    std::shared_ptr<TRecordingSalesForms> sales_ = std::make_shared<TRecordingSalesForms>();
    std::vector<std::string> urls_;
    bool mailProgram_ = true; // the desktop has a program for mailto: addresses
    std::vector<int> helpContexts_;
    std::vector<std::string> errors_;
    std::vector<std::string> updateWizards_;
    std::vector<std::string> shown_; // the About box and the data statistics
    int optionsShown_ = 0;
    int eventEditors_ = 0; // appointment editors the schedule would have shown
    TDateTime now_ = 0;    // 0: the clock
    int dpi_ = 96;
    std::uint64_t tick_ = 100000;
};

} // namespace torvane::test
