#pragma once
// The application data module's shared services, for code that needs one of
// them and nothing else of the module (TApplicationData, dmApplication.h).
// Each answers null, or does nothing, outside the module's lifetime.
#include <cstdint>
#include <string>

namespace torvane {

class IApplicationUi;
class TContentStructures;
class TGridServices;
class TPrintSystem;
class TVehicleHistory;
class TkbxSettings;
class ThvMessageDispatcher;
class ThvSessionManager;
class hvVehicle2;
struct TMainWindowServices;

// The user interface the module asks (the neutral one, which asks and shows
// nothing, outside the module's lifetime).
IApplicationUi& AppUi();
TkbxSettings* AppSettings();
// Writes the settings changed so far to the store, all or none
// (TApplicationData::CommitSettings); what a dialog calls when it commits.
void CommitAppSettings();
ThvSessionManager* AppSessionManager();
ThvMessageDispatcher* AppMessageDispatcher();
TPrintSystem* AppPrintSystem();
TGridServices* AppGridServices();
// One row at the top of the main window's method-call log.
void LogAppMethodCall(const std::string& name, std::int32_t size, std::int32_t milliseconds);
// What the module asks of the main window.
TMainWindowServices* AppMainWindow();
// Opens the "Document Preview" page on the file or URL.
void ShowInAppPreview(const std::string& fileOrUrl);
// The current vehicle (the module's, with id -1 when none is selected).
hvVehicle2* AppCurrentVehicle();
// The current vehicle's title.
std::string AppVehicleTitle();
// The content structures (attributes, documents, products, manufacturers,
// the document locator).
TContentStructures* AppContentStructures();
// The history, recent vehicles and favourites.
TVehicleHistory* AppVehicleHistory();
// Whether the program was started with the command-line switch (kSwitch...).
bool AppHasSwitch(std::uint32_t flag);

} // namespace torvane
