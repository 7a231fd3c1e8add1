/*
 * Builds and takes apart the program's central data object, which lends out settings, session,
 * vehicle lists and message dispatcher, made when first asked for. The constructor runs Create,
 * which installs the error handler, checks the connection and, only if that passes, loads the
 * settings. Logging in waits until the session manager needs a session or LoginWithMessage or
 * Reconnect is called; all three paths end in Login. The destructor writes back what may be kept,
 * logs out and then frees the parts, users before what they use.
 */
#include "dmApplication.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

#include "app/core/AppFolders.h"
#include "app/core/AppMessages.h"
#include "app/core/AppTitles.h"
#include "app/core/PostStartRound.h"
#include "app/core/PromptOverrides.h"
#include "app/core/RemoteCallTiming.h"
#include "app/core/StartFeatureStates.h"
#include "app/core/VehicleSelectionListeners.h"
#include "guide/core/hvDocumentPaths.h"
#include "guide/core/hvVehicleFavorites.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/TorvaneConfig.h"
#include "platform/net/TcpProbe.h"
#include "platform/net/UrlOrigin.h"
#include "platform/remoting/ROException.h"
#include "platform/remoting/transport/ROChannel.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"
#include "utils/ExceptionChain.h"
#include "utils/hvDiskCache.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxHistory.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxRegFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStoredSecrets.h"
#include "utils/kbxStringCipher.h"
#include "utils/kbxStringFuncs.h"

#include "guide/core/hvAttributeStructure.h"
#include "guide/core/hvCatalogueServiceLoaders.h"
#include "guide/core/hvDocumentStructure.h"
#include "guide/core/hvProductStructure.h"
#include "remote/vehicles/hvVehicleList.h"
namespace torvane {

TApplicationData* ApplicationData = nullptr;

// --- program-wide helpers --------------------------------------------------------

std::string BuiltInServiceLocation() {
    return "http://" + Trim(TorvaneConfig::Current().Get(TorvaneConfig::kContentHost)) + kServiceLocationPath;
}

std::string ContentHostOrigin() {
    // A configured host that makes no valid origin gives an empty string, so callers need no
    // handler of their own for it.
    try {
        return UrlOrigin("http://" + TorvaneConfig::Current().GetOr(TorvaneConfig::kContentHost, "") + "/");
    } catch (const Exception&) {
        return {};
    }
}

namespace {

// The program's parameters, set from outside and read under the lock. Until they are set the
// optional is empty, which readers see as no parameters.
struct TCommandLine {
    std::mutex Lock;
    std::optional<std::vector<std::string>> Parameters;
};

TCommandLine& CommandLine() {
    static TCommandLine commandLine;
    return commandLine;
}

const char* const kOldServerKey = "Software\\Brenmoor, Inc.\\Torvane\\Servers\\Brenmoor Web Service";
const char* const kNewServerKey = "Software\\Brenmoor, Inc.\\Torvane\\Servers\\Quillmark Web Service";

// Copies every value and sub-key of the open key From to the open key To.
void CopyKey(HKEY root, const std::string& from, const std::string& to) {
    // Works down the tree by calling itself for each sub-key. Values travel raw, so their type and
    // bytes stay the same; a value of that name in the target is overwritten, others there remain.
    // A key that cannot be opened ends only its own branch.
    TRegistry source(root);
    if (!source.OpenKey("\\" + from, false))
        return;
    TRegistry target(root);
    if (!target.OpenKey("\\" + to, true))
        return;
    for (const std::string& name : source.GetValueNames()) {
        TRegValue value;
        if (source.ReadRaw(name, value))
            target.WriteRaw(value.Name, value.Type, value.Data);
    }
    for (const std::string& key : source.GetKeyNames())
        CopyKey(root, from + "\\" + key, to + "\\" + key);
}

// Copies only while the new key does not exist, so logins changed there later are not overwritten
// by the old ones at the next start.
void CopyOldServerKey() {
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.KeyExists(std::string("\\") + kOldServerKey) || registry.KeyExists(std::string("\\") + kNewServerKey))
        return;
    CopyKey(HKEY_CURRENT_USER, kOldServerKey, kNewServerKey);
}

// The switches among the program's parameters.
std::uint32_t CommandLineSwitches(const std::vector<std::string>& parameters) {
    // Case is ignored, unknown parameters are passed over, and the switches add up: "/debug
    // /NoInternetCheck" sets two bits.
    std::uint32_t flags = 0;
    for (const std::string& parameter : parameters) {
        if (SameTextAscii(parameter, "/LocalHomepage"))
            flags |= kSwitchLocalHomepage;
        else if (SameTextAscii(parameter, "/NoInternetCheck"))
            flags |= kSwitchNoInternetCheck;
        else if (SameTextAscii(parameter, "/Debug"))
            flags |= kSwitchDebug;
    }
    return flags;
}

// One TCP connection attempt to the content host (port 80 unless the
// configured host names one) within 3000 ms.
bool ProbeContentServer() {
    try {
        const HostAndPort host = SplitHostPort(Trim(TorvaneConfig::Current().Get(TorvaneConfig::kContentHost)));
        // SplitHostPort answers port 0 for a host without one, hence the 80.
        return ProbeTcpHost(host.Host, host.Port == 0 ? 80 : host.Port, 3000);
    } catch (...) {
        return false;
    }
}

// A login of the retired local service becomes the stored login of the
// built-in one.
void MigrateLocalServiceLogin(TkbxSettings& settings) {
    // The flags change before anything is read, so the migration runs once even when no stored
    // user is found and the method returns early.
    settings.WriteBool("DefaultService", true);
    settings.WriteBool("LocalService", false);
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.OpenKey(std::string("\\") + kNewServerKey + "\\", false))
        return;
    // Each sub-key is one user's login, named after the user; only the first one listed is taken
    // over.
    const std::vector<std::string> users = registry.GetKeyNames();
    registry.CloseKey();
    if (users.empty())
        return;
    TRegistry user(HKEY_CURRENT_USER);
    if (!user.OpenKey(std::string("\\") + kNewServerKey + "\\" + users.front(), false))
        return;
    std::string password = ReadStoredSecret(user, "Password");
    // Wipes the plain password on every way out, also when one of the writes below raises.
    const TWipeOnExit wipePassword(password);
    settings.WriteString("LastUser", users.front());
    settings.WriteString("LastPassword", EncryptString(password));
}

} // namespace

std::vector<std::string> CommandLineParameters() {
    {
        // The copy is made while the lock is held, so a concurrent SetCommandLineParameters cannot
        // change the list halfway.
        std::lock_guard<std::mutex> guard(CommandLine().Lock);
        if (CommandLine().Parameters)
            return *CommandLine().Parameters;
    }
    return {};
}

void SetCommandLineParameters(std::vector<std::string> parameters) {
    std::lock_guard<std::mutex> guard(CommandLine().Lock);
    CommandLine().Parameters = std::move(parameters);
}

// Folder and last extension are dropped: "bin/guide.exe" gives "guide".
void GetExeBaseName(std::string& name) { name = std::filesystem::path(GetProgramFileName()).stem().string(); }

// --- creation -------------------------------------------------------------------------

TApplicationData::TApplicationData(IApplicationUi* ui, TMainWindowServices services)
    : FUi(ui != nullptr ? ui : &FNoUi), FMainWindow(std::move(services)),
      FVehicleHistory(std::make_unique<TVehicleHistory>(*FUi)),
      FContentStructures(std::make_unique<TContentStructures>()),
      FCallTiming(std::make_unique<TRemoteCallTiming>(
          [this](const std::string& name, std::int32_t size, std::int32_t milliseconds) {
              LogMethodCall(name, size, milliseconds);
          })) {
    // The lists are written as they change, as at the end: never after a
    // start-up that failed.
    FVehicleHistory->Writable = [this] { return !StartupFailed(); };
    try {
        Create();
    } catch (...) {
        // No destructor runs for a module whose creation failed: leave no
        // handler or global pointing at it.
        if (FExceptionFilterId != 0)
            RemoveExceptionHandler(FExceptionFilterId);
        FCallTiming->Remove();
        if (ApplicationData == this)
            ApplicationData = nullptr;
        throw;
    }
}

// Whether the offline message now arriving is to be shown. Each failure posts one message, so with
// three queued the first call answers true and sets FToldOfflineMessages to 2, and the next two
// answer false. A failure that comes in meanwhile is counted afresh, and its message, posted after
// those two, is shown.
bool TApplicationData::TakeOfflineMessage() {
    if (FToldOfflineMessages > 0) {
        --FToldOfflineMessages;
        return false;
    }
    // This one tells every failure queued so far; their own messages, still
    // on their way, are skipped.
    if (FQueuedOfflineMessages > 0)
        FToldOfflineMessages = FQueuedOfflineMessages - 1;
    FQueuedOfflineMessages = 0;
    return true;
}

void TApplicationData::Create() {
    // Set before anything else, so that code called during the creation already finds the module
    // through the global; the constructor takes it back if the creation raises.
    ApplicationData = this;
    CopyOldServerKey();
    // A server the channel cannot reach (refused, no route, unknown name, no
    // answer in time) becomes the main window's offline message.
    FExceptionFilterId = AddExceptionHandler([this](const std::exception& error, bool& handled) {
        // Only these three kinds are taken over; other errors keep handled as it was. The cast
        // below relies on this check having matched an ENetError.
        if (!IsTransportFailure(error, TNetErrorKind::HostUnreachable) &&
            !IsTransportFailure(error, TNetErrorKind::NameNotResolved) &&
            !IsTransportFailure(error, TNetErrorKind::TimedOut))
            return;
        // Without a main window to show the message the error is reported
        // as any other.
        if (!FMainWindow.PostMessage)
            return;
        handled = true;
        const auto& failure = static_cast<const ENetError&>(error);
        // Stored before the message is posted, so that the window finds the failure when it
        // handles the message.
        FConnectionFailure.emplace(failure.Kind(), failure.what(), failure.HttpStatus());
        ++FQueuedOfflineMessages;
        FMainWindow.PostMessage(WM_OFFLINE);
    });
    // A factory may answer null, which leaves its feature without a start state. The factories run
    // before the members below get their starting values, so they must not rely on those.
    for (const TStartFeatureState& start : ContributedStartFeatureStates())
        if (start.Make)
            if (std::unique_ptr<TFeatureState> state = start.Make(*this))
                FStartFeatureStates.push_back(std::move(state));
    FUi->SetSplashProgress(25);
    FDefaultsRestored = false;
    FCurrentVehicleId = -1;
    FSuppressBlankValues = true;
    FAborted = false;
    FInternetReady = false;
    FReady = false;
    // Added to the flags rather than assigned, so switches set earlier stay on.
    FCommandLineFlags |= CommandLineSwitches(CommandLineParameters());
    FPostStartRound = std::make_unique<TPostStartRound>(*this, *FUi);
    FPostStartRound->SetUpDesktopAlert();
    if (FMainWindow.RestoreLookAndFeel)
        FMainWindow.RestoreLookAndFeel();
    FUi->SetSplashProgress(30);
    // When the user aborts, nothing below is loaded and FReady stays false; the module still
    // exists and its owner has to look at these flags.
    FInternetReady = CheckInternetConnection();
    if (FInternetReady) {
        FReady = true;
        FUi->SetSplashStatus("Loading data settings...");
        FUi->SetSplashProgress(45);
        LoadDataSettings();
    }
}

void TApplicationData::LoadDataSettings() {
    TkbxSettings* settings = GetSettings();
    // The request holds for one start: it is read and cleared at once, so the next start does not
    // reset everything again.
    FDefaultsRestored = settings->ReadBool("RestoreDefaults", false);
    settings->WriteBool("RestoreDefaults", false);
    TPromptOverrides& prompts = FeatureState<TPromptOverrides>();
    if (FDefaultsRestored) {
        // The defaults are registered first, so there is something to reset.
        prompts.RegisterDefaults();
        prompts.Reset();
    }
    FUi->LoadPrintSettings(FDefaultsRestored);
    // Set only after the load returned. If it raises, the flag stays false and the destructor does
    // not write unread print settings over the stored ones; the recent vehicles below work the
    // same way.
    FPrintSettingsLoaded = true;
    FVehicleHistory->LoadRecentVehicles();
    FRecentVehiclesLoaded = true;
    prompts.RegisterDefaults();
}

// Probes until the server answers or the user decides. Ignore counts as connected and lets the
// start go on, Abort ends it, and any other choice tries again. Each failed round can take the
// probe's full 3000 ms before the question appears.
bool TApplicationData::CheckInternetConnection() {
    if (HasSwitch(kSwitchNoInternetCheck))
        return true;
    for (;;) {
        if (ProbeContentServer())
            return true;
        const TInternetChoice choice = FUi->AskInternetConnection();
        if (choice == TInternetChoice::Abort) {
            FAborted = true;
            return false;
        }
        if (choice == TInternetChoice::Ignore)
            return true;
    }
}

// --- destruction ----------------------------------------------------------------------

TApplicationData::~TApplicationData() {
    // Set first, because Login and LogMethodCall return at once when they see it: the calls made
    // below can neither open a login dialog nor report to the main window.
    FDestroying = true;
    WipeString(FSessionPassword);
    // Only what this run loaded is written back, and nothing at all when
    // the start-up failed (aborted check, failed login).
    const bool keepStored = StartupFailed();
    if (FRecentVehiclesLoaded && !keepStored) {
        try {
            FVehicleHistory->SaveRecentVehicles();
        } catch (...) {
        }
    }
    if (FPrintSettingsLoaded && !keepStored) {
        try {
            FUi->SavePrintSettings();
        } catch (...) {
        }
    }
    if (!keepStored) {
        try {
            // GetFavorites loads the list here if nothing used it before. A load that raises is
            // caught before Save runs, so the stored favourites stay untouched.
            FVehicleHistory->GetFavorites()->Save();
        } catch (...) {
        }
    }
    // The logout needs the session manager and its channel, so it comes before the freeing starts.
    // A failure is swallowed, as an exception leaving a destructor would end the program.
    if (FSessionManager && FSessionManager->LoggedIn()) {
        try {
            FSessionManager->Logout();
        } catch (...) {
        }
    }
    // The states made at start, last made first, each out of the list
    // before it is freed (it is found no more meanwhile).
    while (!FStartFeatureStates.empty()) {
        std::unique_ptr<TFeatureState> state = std::move(FStartFeatureStates.back());
        FStartFeatureStates.pop_back();
        state.reset();
    }
    // Settings are written when their stores are freed, unless the
    // start-up failed.
    // Both refer to the main settings store.
    FUi->FreePrintSystem();
    FUi->FreeGridServices();
    if (keepStored) {
        if (FSettings)
            FSettings->Clear(false);
        if (FRankSettings)
            FRankSettings->Clear(false);
    }
    // From here the order matters: the vehicle list was given the session manager, so it is freed
    // first.
    FSettings.reset();
    FRankSettings.reset();
    FCallTiming->Remove();
    FVehicleHistory.reset();
    // The features' state may refer to the session and the structures.
    FFeatureStates.clear();
    FVehicleList.reset();
    FContentStructures.reset();
    FSelectedVehicle.reset();
    FDispatcher.reset();
    FSessionManager.reset();
    FCurrentVehicle.reset();
    // The handler holds a pointer to this module and must be gone before the module is. An id of 0
    // means it was never installed.
    if (FExceptionFilterId != 0)
        RemoveExceptionHandler(FExceptionFilterId);
    // Cleared only while it still names this module, so that another instance set meanwhile is
    // kept.
    if (ApplicationData == this)
        ApplicationData = nullptr;
}

// Saves both stores in one transaction: if the second save raises, Commit is not reached and the
// first is not kept alone. A store nobody asked for is not created for this.
void TApplicationData::CommitSettings() {
    registry_store::TTransaction transaction;
    if (FSettings)
        FSettings->Save();
    if (FRankSettings)
        FRankSettings->Save();
    transaction.Commit();
}

// --- getters --------------------------------------------------------------------------

TkbxSettings* TApplicationData::GetSettings() {
    // The root and path are set before the pointer is handed out, so the first read already goes
    // to the application's own key.
    if (!FSettings) {
        FSettings = std::make_unique<TkbxSettings>();
        FSettings->SetRootKey(HKEY_CURRENT_USER);
        FSettings->SetPath(kApplicationKey);
    }
    return FSettings.get();
}

TkbxSettings* TApplicationData::GetRankSettings() {
    if (!FRankSettings) {
        FRankSettings = std::make_unique<TkbxSettings>();
        FRankSettings->SetRootKey(HKEY_CURRENT_USER);
        FRankSettings->SetPath(kRankKey);
    }
    return FRankSettings.get();
}

ThvSessionManager* TApplicationData::GetSessionManager() {
    if (!FSessionManager) {
        FSessionManager = std::make_unique<ThvSessionManager>();
        // Ties the session to the login: when the manager needs a session id, Login runs first.
        // The hook captures this module, which owns the manager and so outlives it.
        FSessionManager->OnBeforeGetSessionID = [this](ThvSessionManager& sender) { Login(&sender); };
    }
    return FSessionManager.get();
}

ThvMessageDispatcher* TApplicationData::GetMessageDispatcher() {
    if (!FDispatcher)
        FDispatcher = std::make_unique<ThvMessageDispatcher>();
    return FDispatcher.get();
}

ThvVehicleList* TApplicationData::GetVehicleList() {
    if (!FVehicleList) {
        auto vehicles = std::make_shared<ThvVehicleList>();
        vehicles->SetSessionManager(GetSessionManager());
        // Stored only once it has its session manager. Callers get a plain pointer that lasts as
        // long as the list is held.
        FVehicleList = vehicles;
    }
    return FVehicleList.get();
}

hvVehicle2* TApplicationData::GetCurrentVehicle() {
    if (!FCurrentVehicle) {
        FCurrentVehicle = std::make_unique<hvVehicle2>();
        // An id of -1 marks that no vehicle is loaded yet, so callers get an object to ask and
        // never null.
        FCurrentVehicle->VehicleID = -1;
    }
    return FCurrentVehicle.get();
}

hvVehicle2* TApplicationData::GetSelectedVehicle() {
    if (!FSelectedVehicle) {
        FSelectedVehicle = std::make_unique<hvVehicle2>();
        FSelectedVehicle->VehicleID = -1;
    }
    return FSelectedVehicle.get();
}

bool TApplicationData::GetShowUniversalProducts() { return GetSettings()->ReadBool("UniversalProducts", false); }

void TApplicationData::SetSuppressBlankValues(bool value) {
    // Setting the same value again tells nobody, which spares the views a needless rebuild.
    if (value == FSuppressBlankValues)
        return;
    // Changed before the listeners are told, so that one asking for the setting sees the new
    // value.
    FSuppressBlankValues = value;
    TellVehicleSelectionListeners(&TVehicleSelectionListener::BranchesChanged);
}

// Builds the closing part of a support mail, starting with two blank lines for the user's own
// text. Missing details show placeholders to fill in, such as "Your City, State Postal Code",
// while an empty second address line or fax number is left out.
void TApplicationData::GetSupportMailBody(std::string& body) {
    TkbxSettings* settings = GetSettings();
    std::string text;
    auto line = [&text](const std::string& value) { text += value + "\r\n"; };
    line("");
    line("");
    line("Sincerely,");
    line("");
    line(settings->ReadString("Contact", "Your Name"));
    line(settings->ReadString("RegCompany", "Your Company Name"));
    line(settings->ReadString("RegAddress1", "Your Address"));
    const std::string address2 = settings->ReadString("RegAddress2", "");
    if (!address2.empty())
        line(address2);
    line(settings->ReadString("RegCity", "Your City") + ", " + settings->ReadString("RegRegion", "State") + " " +
         settings->ReadString("RegPostalCode", "Postal Code"));
    line(settings->ReadString("RegCountry", "Your Country"));
    line("");
    line("Phone: " + settings->ReadString("RegPhone", "Your Phone Number"));
    const std::string fax = settings->ReadString("RegFax", "");
    if (!fax.empty())
        line("Fax: " + fax);
    line("");
    line("Application: " + ProductTitle());
    line("Application Version: " + GetFileVersionText(GetProgramFileName()));
    // Encoded as a whole, since line breaks and blanks have to be escaped as well in a mail
    // parameter.
    body = EncodeMailParameter(text);
}

// --- login and session hooks ---------------------------------------------------------

void TApplicationData::Login(void* /*sender*/) {
    // Logs in with the stored user first and falls back to the dialog. It returns without a
    // result, so callers ask LoggedIn afterwards. An existing session is left alone, which makes
    // repeated calls harmless.
    ThvSessionManager* session = GetSessionManager();
    if (session->LoggedIn() || FDestroying)
        return;
    TkbxSettings* settings = GetSettings();
    const std::string builtIn = BuiltInServiceLocation();
    const std::string serviceLoc = Trim(settings->ReadString("ServiceLoc", builtIn));
    // A stored address equal to the built-in one becomes the default flag and an empty text, so
    // that a later change of the configured host is followed.
    if (SameTextAscii(serviceLoc, builtIn)) {
        settings->WriteBool("DefaultService", true);
        settings->WriteString("ServiceLoc", "");
    }
    // Has to run before LastUser and LastPassword are read below, because it writes both.
    if (settings->ReadBool("LocalService", false))
        MigrateLocalServiceLogin(*settings);
    // A location already set, by Reconnect for instance, is kept. Otherwise the user's own address
    // counts only when DefaultService is off and the text is not empty.
    if (Trim(session->Location()).empty()) {
        const std::string text = Trim(settings->ReadString("ServiceLoc", ""));
        session->SetLocation(settings->ReadBool("DefaultService", true) || text.empty() ? builtIn : text);
    }
    // A password entered in this run but not saved is still at hand.
    const std::string userName = Trim(settings->ReadString("LastUser", ""));
    std::string password = ReadStoredSecret(*settings, "LastPassword");
    const TWipeOnExit wipePassword(password);
    // Used only for the user it was entered for, compared without case; a stored password goes
    // before it.
    if (password.empty() && !userName.empty() && SameTextAscii(userName, FSessionUser))
        password = FSessionPassword;
    // Installed once the location is known, as the channel is looked up by it, and before the
    // login, so that this call is timed too.
    FCallTiming->Install(GetROMessage(session->Location()));
    if (!userName.empty() && !password.empty()) {
        FUi->SetSplashStatus("Logging in to web service...");
        try {
            session->Login(kApplicationId, userName, password);
        } catch (...) {
            // A stored login that fails leads to the dialog.
        }
    }
    // Reached without stored credentials as well as after a refused login. The dialog may be left
    // without a login.
    if (!session->LoggedIn()) {
        FUi->RunLoginDialog(*this);
    }
}

// Judges the outcome by LoggedIn and not by the lack of an exception, since a cancelled dialog
// raises nothing. Every way out ends the wait state that was begun here and sets FLoginFailed.
bool TApplicationData::LoginWithMessage() {
    BeginWait();
    try {
        Login(GetSessionManager());
    } catch (const std::exception& e) {
        // Ended before the message is shown, so the user does not answer it in the wait state.
        EndWait();
        FUi->ShowMessage(e.what(), TUiMessageKind::Error);
        FLoginFailed = !GetSessionManager()->LoggedIn();
        return !FLoginFailed;
    } catch (...) {
        EndWait();
        // What is no std::exception has no text to show, so it goes on to the caller with the
        // failure noted.
        FLoginFailed = true;
        throw;
    }
    EndWait();
    FLoginFailed = !GetSessionManager()->LoggedIn();
    return !FLoginFailed;
}

void TApplicationData::Reconnect() {
    ThvSessionManager* session = GetSessionManager();
    // Login does nothing while a session exists, so the old one has to end first. A logout that
    // raises is ignored, because the connection may be the very thing that was lost.
    if (session->LoggedIn()) {
        try {
            session->Logout();
        } catch (...) {
        }
    }
    TkbxSettings* settings = GetSettings();
    const std::string builtIn = BuiltInServiceLocation();
    const std::string serviceLoc = settings->ReadString("ServiceLoc", builtIn);
    if (SameTextAscii(serviceLoc, builtIn)) {
        settings->WriteBool("DefaultService", true);
        settings->WriteString("ServiceLoc", "");
    }
    // Set in every case, unlike in Login, so that an address changed in the settings takes effect.
    // The local serviceLoc still holds the text read above, but after the clearing the flag is
    // true and the first branch is taken.
    if (settings->ReadBool("DefaultService", true))
        session->SetLocation(builtIn);
    else
        session->SetLocation(serviceLoc);
    Login(session);
}

void TApplicationData::RememberSessionPassword(const std::string& userName, const std::string& password) {
    FSessionUser = userName;
    // The old password is wiped before the assignment, which alone could leave its characters in
    // memory.
    WipeString(FSessionPassword);
    FSessionPassword = password;
}

void TApplicationData::LogMethodCall(const std::string& name, std::int32_t size, std::int32_t milliseconds) {
    if (FDestroying)
        return;
    // The main window's callback is optional; without it the timing is dropped.
    if (FMainWindow.LogMethodCall)
        FMainWindow.LogMethodCall(name, size, milliseconds);
}

// --- print settings ---------------------------------------------------------------------

TPrintSystem* TApplicationData::GetPrintSystem() { return FUi->GetPrintSystem(); }

TGridServices* TApplicationData::GetGridServices() { return FUi->GetGridServices(); }

} // namespace torvane
