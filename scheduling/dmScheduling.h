#pragma once
// TSchedulingData: the scheduling data module. The application data module
// creates the one instance (after registration by the program) before the
// content data module and frees it; SchedulingData points at it meanwhile.
//
// It owns the calendar storage every schedule view shares, the install bays
// as the storage's resources, the default installers per bay, the shop's
// scheduling options and how the calendar shows them, the month cache, the
// desk's task dialogs with their remembered answers, and the one-time offer
// of the weekly market report. Every service call runs under the wait
// cursor on the session manager's location with the session id first; a
// failure goes to the caller.
#include <cstdint>
#include <memory>
#include <string>

#include "app/core/AppModules.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "scheduling/SchedulingCommands.h"
#include "scheduling/SchedulingDialogs.h"
#include "scheduling/core/SchedulerStorage.h"
#include "scheduling/core/SchedulerViewSettings.h"
#include "scheduling/core/SchedulingModule.h"
#include "scheduling/core/hvScheduleCacher.h"

namespace torvane {

class TApplicationData;
class TTaskDialog;
class ThvSessionManager;
class TkbxSettings;

class TSchedulingData : public ISchedulingData, public ISchedulingModule, public ISchedulingCommands {
public:
    explicit TSchedulingData(TApplicationData& owner);
    ~TSchedulingData() override;
    TSchedulingData(const TSchedulingData&) = delete;
    TSchedulingData& operator=(const TSchedulingData&) = delete;

    TApplicationData& Owner() const { return owner_; }
    ThvSessionManager* GetSessionManager() const;
    TkbxSettings* GetSettings() const;

    TSchedulerStorage& SchedulerStorage() { return storage_; }
    // Clears a storage's custom fields and defines the appointment fields.
    static void DefineCustomFields(TSchedulerStorage& storage);

    // --- bays ---
    // The cached bays; empty until loaded.
    hvInstallBayArray& GetInstallBays();
    // Reads the bays again (the cache stays empty when the call fails).
    void LoadInstallBays();
    // Stores the bays on the service, then in the cache.
    void SetInstallBays(const hvInstallBayArray& bays);
    // The storage's resources rebuilt from the cached bays; an event whose bay
    // is gone stays on no bay.
    void LoadResources(TSchedulerStorage& storage);
    static int BayImageIndex(std::int32_t bayImageIndex);
    std::string GetEventBayIds(const TSchedulerEvent& event) const;
    static void SetEventBayIds(TSchedulerEvent& event, const std::string& bayIds);
    static std::string BayIdsToNames(const std::string& bayIds, const std::vector<TSchedulerResource>& resources);

    // --- default installers per bay ---
    // Read on first use (and again after a failed read).
    hvBayInstallersArray& GetBayInstallers();
    void LoadBayInstallers();
    void SetBayInstallers(const hvBayInstallersArray& bayInstallers);

    // --- options ---
    // The cached options; an empty record until loaded.
    hvSchedulingOptions3& GetSchedulingOptions();
    // Reads the options (and the bays when asked), then applies them.
    void LoadSchedulingOptions(bool getBays);
    // Stores the options on the service, then in the cache, then applies them.
    void SetSchedulingOptions(const hvSchedulingOptions3& options);
    void ApplySchedulingOptions();
    void ApplyInstallLabels();
    void ApplyShowTimeAsCaptions();
    void ApplyStartOfWeek(TSchedulerViewSettings& view);
    void ApplyWorkDays(TSchedulerViewSettings& view);

    // --- month cache ---
    // Created on first use with the session manager and "ScheduleTimeOut".
    ThvSchedulerCacher& GetSchedulerCacher();
    // The cache's freshness from "ScheduleTimeOut" (milliseconds) again.
    void ApplyScheduleTimeOut();

    // --- dialogs ---
    // Shows the dialog with the owner of the module's dialogs; answers the
    // chosen result. verificationChecked (when given) receives the box.
    int ShowTaskDialog(const TTaskDialogOptions& options, bool* verificationChecked = nullptr);
    // A question the user may answer once for good: with the integer setting
    // at -1 the dialog is shown, and a ticked box with rememberedResult writes
    // 0; any other value skips the dialog and answers rememberedResult.
    int AskRemembered(TSchedulingTaskDialog dialog, const std::string& setting, int rememberedResult);
    // The progress dialog shown while the product codes are matched.
    void ShowUpcSynchDialog();
    void CloseUpcSynchDialog();

    // --- market report ---
    void PromptNPDParticipation() override;
    void AddNPDSubmission() override;

    // --- ISchedulingModule ---
    bool IsQuickBooksConfigured() override;
    bool RunQuickBooksWizard() override;
    void ShowSchedulingOptions(const char* pageClassName) override;

    // --- ISchedulingCommands ---
    void EditAppointment(std::intptr_t event) override;
    int ExecuteDialog(TSchedulingDialog dialog, QWidget* parent) override;
    void RefreshSchedulerStorage() override {}
    void ShowInstallerReportSettings(QWidget*) override {}

private:
    TApplicationData& owner_;
    // Freed last: the module's other parts may still refer to it.
    std::unique_ptr<ThvSchedulerCacher> cacher_;
    TSchedulerStorage storage_;
    std::unique_ptr<hvInstallBayArray> installBays_;
    std::unique_ptr<hvSchedulingOptions3> options_;
    std::unique_ptr<hvBayInstallersArray> bayInstallers_; // null: read on next use
    std::unique_ptr<TTaskDialog> upcSynchDialog_;
};

// The one scheduling data module (null outside its lifetime).
extern TSchedulingData* SchedulingData;

// Registers the module's factory with the application core and the desk's
// post-start checks, desktop alert items, message handlers and views; the
// program calls it once before the main window is created.
void RegisterSchedulingModule();

} // namespace torvane
