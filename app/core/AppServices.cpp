/*
 * Passes requests on to the application data module through the ApplicationData global. The global
 * is tested anew on each call, so the functions may be called before the module exists and after
 * it is gone, and callers have to test the pointers they get. The current vehicle's title and the
 * in-app preview build on the other functions here, so the same test covers them.
 */
#include "AppServices.h"

#include "app/core/dmApplication.h"
#include "guide/core/uVehicleValues.h"
#include "remote/common/hvCommon_Intf.h"

namespace torvane {

IApplicationUi& AppUi() {
    // Static because a reference is returned: it has to outlive the call.
    static IApplicationUi neutral;
    return ApplicationData ? ApplicationData->Ui() : neutral;
}

TkbxSettings* AppSettings() { return ApplicationData ? ApplicationData->GetSettings() : nullptr; }

void CommitAppSettings() {
    if (ApplicationData)
        ApplicationData->CommitSettings();
}

ThvSessionManager* AppSessionManager() { return ApplicationData ? ApplicationData->GetSessionManager() : nullptr; }

ThvMessageDispatcher* AppMessageDispatcher() {
    return ApplicationData ? ApplicationData->GetMessageDispatcher() : nullptr;
}

TPrintSystem* AppPrintSystem() { return ApplicationData ? ApplicationData->GetPrintSystem() : nullptr; }

TGridServices* AppGridServices() { return ApplicationData ? ApplicationData->GetGridServices() : nullptr; }

void LogAppMethodCall(const std::string& name, std::int32_t size, std::int32_t milliseconds) {
    if (ApplicationData)
        ApplicationData->LogMethodCall(name, size, milliseconds);
}

TMainWindowServices* AppMainWindow() { return ApplicationData ? &ApplicationData->MainWindow() : nullptr; }

void ShowInAppPreview(const std::string& fileOrUrl) {
    // ShowInPreview can be empty even when there is a main window object, so both are tested
    // before the call.
    if (TMainWindowServices* window = AppMainWindow(); window && window->ShowInPreview)
        window->ShowInPreview(fileOrUrl);
}

hvVehicle2* AppCurrentVehicle() { return ApplicationData ? ApplicationData->GetCurrentVehicle() : nullptr; }

std::string AppVehicleTitle() {
    hvVehicle2* vehicle = AppCurrentVehicle();
    // The vehicle's own right-hand-drive value is handed over separately, as the formatter takes
    // it as an argument.
    return vehicle ? FormatVehicleTitleText(*vehicle, vehicle->RightHandDrive) : std::string();
}

TContentStructures* AppContentStructures() { return ApplicationData ? &ApplicationData->ContentStructures() : nullptr; }

TVehicleHistory* AppVehicleHistory() { return ApplicationData ? &ApplicationData->VehicleHistory() : nullptr; }

bool AppHasSwitch(std::uint32_t flag) { return ApplicationData && ApplicationData->HasSwitch(flag); }

} // namespace torvane
