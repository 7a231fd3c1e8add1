#pragma once
// TApplicationData: the application data module. The main window creates the
// one instance during its own creation and every part of the program reaches
// it through the global ApplicationData. It runs the start-up checks (content
// host probe, command line, old registry key, defaults), owns the session,
// the two settings stores, the message dispatcher, the vehicle selection
// with the content structures it loads into (ContentStructures.h), the
// vehicle history (VehicleHistory.h), the features' state and the
// post-start round (PostStartRound.h). On destruction it saves what it
// loaded and logs off. Code that needs one of these alone reaches it through
// AppServices.h.
//
// Getters create their object on first use and return the same object on
// every later call; callers never free them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/core/ApplicationUi.h"
#include "app/core/ContentStructures.h"
#include "app/core/VehicleHistory.h"
#include "platform/net/NetError.h"

namespace torvane {

class TGridServices;
class TPostStartRound;
class TPrintSystem;
class TRemoteCallTiming;
class TkbxSettings;
class ThvMessageDispatcher;
class ThvSessionManager;
class ThvVehicleList;
class hvVehicle2;
class hvVehicle;
class hvVehicleResult12;

// Command-line switches (compared without case).
inline constexpr std::uint32_t kSwitchLocalHomepage = 1;   // "/LocalHomepage"
inline constexpr std::uint32_t kSwitchNoInternetCheck = 2; // "/NoInternetCheck"
inline constexpr std::uint32_t kSwitchDebug = 4;           // "/Debug"

// The application key below HKEY_CURRENT_USER and its sub-keys.
inline constexpr const char* kApplicationKey = "Software\\Brenmoor, Inc.\\Torvane\\";
inline constexpr const char* kServersKey = "Software\\Brenmoor, Inc.\\Torvane\\Servers\\";
inline constexpr const char* kRecentVehiclesKey = "Software\\Brenmoor, Inc.\\Torvane\\RecentVehicles\\";
inline constexpr const char* kFavoritesKey = "Software\\Brenmoor, Inc.\\Torvane\\Favorites\\";
inline constexpr const char* kRankKey = "Software\\Brenmoor, Inc.\\Torvane\\Rank\\";

// The identifier this program sends with every login and update check.
inline constexpr const char* kApplicationId = "{6F1C2A7E-3B58-4D9A-A2E4-71C09D5B8E36}";

// The help context of the large-fonts alert.
inline constexpr int kLargeFontsHelpContext = 57;

// The path of the service location on the content host.
inline constexpr const char* kServiceLocationPath = "/hvs/trelmaps/HalvardNode25.dll/BIN";

// "http://<content host>/hvs/trelmaps/HalvardNode25.dll/BIN", the content
// host (host[:port]) taken from torvane.conf.
std::string BuiltInServiceLocation();
// The content host's origin (UrlOrigin's form; empty when the configured
// host is not one): the pages and texts it serves may show pictures from it
// wherever it stands, a private address included.
std::string ContentHostOrigin();

// The program's parameters after the program name, as the program entry set
// them (none until it does).
std::vector<std::string> CommandLineParameters();
void SetCommandLineParameters(std::vector<std::string> parameters);

// The running program's file name without folder and extension.
void GetExeBaseName(std::string& name);

// Whether an XML parser is available for the structure cache: ours is always
// linked in.
inline constexpr bool XmlParserAvailable() { return true; }

// What the module asks of the main window. The main window fills it before
// it creates the module; every member may be left empty (tests, no window).
// The views that follow the vehicle selection listen on their own
// (app/core/VehicleSelectionListeners.h).
struct TMainWindowServices {
    // Applies the stored skin and interface style.
    std::function<void()> RestoreLookAndFeel;
    // Queues one of the window's own messages (0x800 to 0x809).
    std::function<void(std::uint32_t message)> PostMessage;
    // Inserts a row at the top of the method-call log.
    std::function<void(const std::string& name, std::int32_t size, std::int32_t milliseconds)> LogMethodCall;
    // Opens the "Document Preview" page on a file or URL.
    std::function<void(const std::string& fileOrUrl)> ShowInPreview;
    // Whether the main window is on screen.
    std::function<bool()> IsVisible;
    // Makes the navigation group of that name ("VehiclesGroup") the active one.
    std::function<void(const std::string& group)> ActivateNavigationGroup;
    // Closes the value editor of the open information page, so that a
    // pending edit is saved before another vehicle is loaded.
    std::function<void()> PostPendingEdits;
    // Applies changed settings to the window and every page.
    std::function<void()> ApplySettings;
    // Refreshes the open pages that play a role (kProductListingPageRole);
    // nothing for a page that is not open (none is created).
    std::function<void(const std::string& role)> RefreshOpenPages;
};

// The roles by which the core and the options ask the main window for pages
// (the features say which of their pages play them): the page that previews
// a document, the pages whose value editors close before another vehicle
// loads, the pages that list products.
inline constexpr const char* kPreviewPageRole = "Preview";
inline constexpr const char* kPendingEditsPageRole = "PendingEdits";
inline constexpr const char* kProductListingPageRole = "ProductListing";

// State a feature keeps for the module's lifetime in its own module
// (TApplicationData::FeatureState): created on first use (or at start,
// StartFeatureStates.h), freed before the session is.
class TFeatureState {
public:
    virtual ~TFeatureState() = default;
};

class TApplicationData {
public:
    // Runs the whole creation sequence (see the class comment). The user
    // interface asks and shows what the module needs (null: nobody is asked,
    // see IApplicationUi); it must outlive the module. ApplicationData points
    // here from the first step.
    explicit TApplicationData(IApplicationUi* ui = nullptr, TMainWindowServices services = {});
    // Saves what was loaded, logs off when logged in, frees the modules and
    // every owned object.
    ~TApplicationData();
    TApplicationData(const TApplicationData&) = delete;
    TApplicationData& operator=(const TApplicationData&) = delete;

    // --- start-up state
    // The user chose Abort in the Internet dialog.
    bool Aborted() const { return FAborted; }
    // The Internet check passed or was ignored and the data settings were
    // loaded; the main window logs in only when Ready and not Aborted.
    bool Ready() const { return FReady; }
    bool InternetReady() const { return FInternetReady; }
    // The last failure to reach the server that became WM_OFFLINE; the
    // message's dialog shows it under its details. Null when none.
    const ENetError* LastConnectionFailure() const { return FConnectionFailure ? &*FConnectionFailure : nullptr; }
    // For the main window's WM_OFFLINE: false when the failure it was posted
    // for is one a message shown before already told (the failures of one
    // outage met by one user action post one message each; the first tells
    // them all).
    bool TakeOfflineMessage();
    bool DefaultsRestored() const { return FDefaultsRestored; }
    std::uint32_t CommandLineFlags() const { return FCommandLineFlags; }
    bool HasSwitch(std::uint32_t flag) const { return (FCommandLineFlags & flag) != 0; }
    bool Destroying() const { return FDestroying; }
    // The start-up failed: the check was aborted, it never passed, or the
    // start-up login failed. Destruction then writes nothing back.
    bool StartupFailed() const { return FAborted || !FReady || FLoginFailed; }

    // --- getters (created on first use, owned by the module)
    TkbxSettings* GetSettings();
    TkbxSettings* GetRankSettings();
    // Writes both settings stores now, as one commit: a dialog calls it when
    // it commits what it changed, so that an abrupt end of the run keeps it.
    void CommitSettings();
    ThvSessionManager* GetSessionManager();
    ThvMessageDispatcher* GetMessageDispatcher();
    // The vehicle tree; null until the vehicle client provides it.
    ThvVehicleList* GetVehicleList();
    hvVehicle2* GetCurrentVehicle();
    hvVehicle2* GetSelectedVehicle();
    // The state of type T a feature keeps with this module, created on first
    // use (from the module, when T takes it; a state that needs no more than
    // the narrow services of AppServices.h takes nothing) and the same object
    // on every later call.
    template <class T> T& FeatureState() {
        if (T* found = FindFeatureState<T>())
            return *found;
        std::unique_ptr<T> created;
        if constexpr (std::is_constructible_v<T, TApplicationData&>)
            created = std::make_unique<T>(*this);
        else
            created = std::make_unique<T>();
        T& result = *created;
        FFeatureStates.push_back(std::move(created));
        return result;
    }
    // The state of type T when one was made (at start or on first use), else
    // null; makes nothing.
    template <class T> T* FindFeatureState() const {
        for (const auto* states : {&FStartFeatureStates, &FFeatureStates})
            for (const std::unique_ptr<TFeatureState>& state : *states)
                if (T* found = dynamic_cast<T*>(state.get()))
                    return found;
        return nullptr;
    }
    // The printer, print styles, preview and report folder settings
    // (printing folder below the application data folder); null without a
    // user interface.
    TPrintSystem* GetPrintSystem();
    // The grid layouts ("GridViews/" below the application data folder),
    // the customisation switch and the watermark pictures of the pages;
    // null without a user interface.
    TGridServices* GetGridServices();

    bool GetShowUniversalProducts();
    bool GetSuppressBlankValues() const { return FSuppressBlankValues; }
    void SetSuppressBlankValues(bool value);

    std::int32_t CurrentVehicleId() const { return FCurrentVehicleId; }
    bool VehicleLoaded() const { return FVehicleLoaded; }

    // The body of a mail to support, percent-encoded for a "mailto:" address.
    void GetSupportMailBody(std::string& body);

    // --- start-up steps
    // Probe of the content host (one TCP connection attempt, port 80 unless
    // the configured host names one, within 3000 ms), with the Retry /
    // Ignore / Abort dialog.
    bool CheckInternetConnection();

    // --- login and session hooks
    // Logs in when no session is open: stored credentials first, else the
    // login dialog. Also the session manager's before-session-id hook.
    void Login(void* sender);
    // The start-up login: shows an error box for a failure; answers the
    // logged-in flag.
    bool LoginWithMessage();
    // Logs off and logs in again with the location and credentials in the
    // settings.
    void Reconnect();
    // One row at the top of the main window's method-call log (the session's
    // calls are timed by RemoteCallTiming.h).
    void LogMethodCall(const std::string& name, std::int32_t size, std::int32_t milliseconds);
    // The password entered in this run (kept in memory only) for re-login.
    void RememberSessionPassword(const std::string& userName, const std::string& password);

    // The history, recent vehicles and favourites (always present): loaded
    // with the data settings, saved when the module is freed.
    TVehicleHistory& VehicleHistory() { return *FVehicleHistory; }

    // --- vehicle selection and loading (dmApplicationVehicles.cpp)
    // Makes the vehicle current: loads its content in one call, announces it
    // (kMsgVehicleSelected), adds it to the history and the recent list.
    // Selecting the loaded vehicle again loads nothing; a vehicle whose load
    // failed is loaded again. A failed load raises.
    void SelectVehicle(std::int32_t VehicleId);
    // The vehicle a company knows by its own key; warns when there is none.
    void SelectVehicleByCorrelatedId(std::int32_t CompanyId, std::int32_t CorrelatedId);
    // Loads the current vehicle's content once per selection.
    void LoadVehicle(std::int32_t VehicleId);
    // The merge part of LoadVehicle: one answer of the vehicle service into
    // the content model.
    void MergeVehicleValues(hvVehicleResult12& Values);
    // The vehicle record; null when the server has none.
    std::unique_ptr<hvVehicle> GetVehicle(std::int32_t VehicleId);
    // Empty when the vehicle cannot be loaded.
    void GetVehicleDescription(std::int32_t VehicleId, std::string& Text);
    // The content structures the selected vehicle's content is merged into
    // (always present).
    TContentStructures& ContentStructures() { return *FContentStructures; }

    // The checks after the main window's first activation and the desktop
    // alert (always present after creation).
    TPostStartRound& PostStartRound() { return *FPostStartRound; }

    // The user interface the module asks (the neutral one when none was given).
    IApplicationUi& Ui() { return *FUi; }
    TMainWindowServices& MainWindow() { return FMainWindow; }

private:
    void Create();
    void LoadDataSettings();

    IApplicationUi FNoUi;
    IApplicationUi* FUi = &FNoUi;
    TMainWindowServices FMainWindow;

    bool FAborted = false;
    std::unique_ptr<hvVehicle2> FCurrentVehicle;
    bool FInternetReady = false;
    bool FReady = false;
    std::unique_ptr<ThvSessionManager> FSessionManager;
    std::unique_ptr<TkbxSettings> FSettings;
    std::unique_ptr<TkbxSettings> FRankSettings;
    bool FSuppressBlankValues = true;
    std::unique_ptr<TVehicleHistory> FVehicleHistory;
    std::int32_t FCurrentVehicleId = -1;
    std::unique_ptr<ThvMessageDispatcher> FDispatcher;
    std::unique_ptr<hvVehicle2> FSelectedVehicle;
    bool FDefaultsRestored = false;
    std::uint32_t FCommandLineFlags = 0;
    bool FVehicleLoaded = false;
    std::unique_ptr<TContentStructures> FContentStructures;
    std::shared_ptr<ThvVehicleList> FVehicleList;
    std::vector<std::unique_ptr<TFeatureState>> FFeatureStates;

    // Made while the module is created (StartFeatureStates.h).
    std::vector<std::unique_ptr<TFeatureState>> FStartFeatureStates;
    std::unique_ptr<TPostStartRound> FPostStartRound;

    bool FDestroying = false;
    bool FLoginFailed = false;
    // What the creation loaded, so destruction saves only that.
    bool FRecentVehiclesLoaded = false;
    bool FPrintSettingsLoaded = false;
    // The timing hooks of the session's messages.
    std::unique_ptr<TRemoteCallTiming> FCallTiming;
    // Credentials entered in this run (never stored unless asked).
    std::string FSessionUser;
    std::string FSessionPassword;
    // Crash-report filter registration.
    int FExceptionFilterId = 0;
    std::optional<ENetError> FConnectionFailure;
    // WM_OFFLINE messages posted for failures and not taken yet; those a
    // shown message told that are still on their way.
    int FQueuedOfflineMessages = 0;
    int FToldOfflineMessages = 0;
};

// The one application data module (null outside its lifetime).
extern TApplicationData* ApplicationData;

} // namespace torvane
