// The scheduling data module as the door to the accounting package: the
// connection string of "QBFileName", the package's program, the company
// test and information, and the cached lists with their time-outs.
#include <chrono>
#include <filesystem>

#include "app/core/dmApplication.h"
#include "app/kit/DisabledActiveWindow.h"
#include "app/kit/TaskDialog.h"
#include "platform/SysUtils.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/uQBConnectionText.h"
#include "sales/core/uQBPackage.h"
#include "scheduling/SchedulingAccounting.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStoredSecrets.h"
#include "utils/kbxStringCipher.h"

namespace torvane {

namespace {

constexpr std::uint64_t kCompanyRereadMilliseconds = 300000;
// The shared documents folder; it has no counterpart here (the empty text).
constexpr std::uint8_t kCommonDocumentsFolder = 0x2E;

bool FileExists(const std::string& name) {
    std::error_code error;
    return !name.empty() && std::filesystem::is_regular_file(name, error);
}

std::string WithTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::uint64_t SteadyMilliseconds() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

} // namespace

// --- the package's program ----------------------------------------------------------

bool TSchedulingData::IsQuickBooksInstalled() { return FileExists(GetQuickBooksExecutablePath()); }

bool TSchedulingData::IsQuickBooksRunning() { return IsProcessRunning(kQuickBooksProgram, false); }

void TSchedulingData::LaunchQuickBooks(bool wait) {
    const std::string program = GetQuickBooksExecutablePath();
    if (!program.empty())
        RunProcess(program, {}, wait);
}

std::string TSchedulingData::GetQuickBooksExecutablePath() { return torvane::GetQuickBooksExecutablePath(); }

std::string TSchedulingData::GetQuickBooksFolder() {
    const std::string documents = GetShellFolder(kCommonDocumentsFolder);
    if (!documents.empty()) {
        const std::string folder = WithTrailingSlash(documents) + "Intuit/QuickBooks/";
        std::error_code error;
        if (std::filesystem::is_directory(folder, error))
            return folder;
    }
    const std::string program = GetQuickBooksExecutablePath();
    if (program.empty())
        return {};
    return WithTrailingSlash(std::filesystem::path(program).parent_path().string());
}

// --- connection string ----------------------------------------------------------------

std::string TSchedulingData::BuildConnectionString(const std::string& text) {
    std::string password;
    const TWipeOnExit wipe(password);
    if (IsRemoteQBText(UpperCaseAscii(text)))
        password = ReadStoredSecret(*GetSettings(), kQBPasswordSetting);
    return BuildQBConnectionString(text, owner_.GetProductTitle(), password);
}

std::string TSchedulingData::GetConnectionString() {
    TkbxSettings& settings = *GetSettings();
    std::string text = settings.ReadString(kQBFileNameSetting, "");
    if (text.empty())
        throw Exception("Please use the scheduling options to specify a location for your QuickBooks company file.");
    const bool remote = IsRemoteQBText(text);
    if (!remote && !FileExists(text)) {
        // A remote text mistyped ("url=") may carry a password: never shown.
        std::string shown = text;
        std::string password;
        const TWipeOnExit wipe(password);
        ExtractQBTextPassword(shown, password);
        throw Exception("QuickBooks company file not found: " + shown);
    }
    if (remote)
        text = SealStoredQBPassword();
    std::string result = BuildConnectionString(text);
    if (!remote && settings.ReadBool("KeepQBOpen", false) && !accounting_->InternalConnectionOpen &&
        !IsQuickBooksRunning()) {
        accounting_->InternalConnection = std::make_unique<TibqCompany>();
        accounting_->InternalConnection->QBConnectionString = result;
        accounting_->InternalConnection->GetCompanyInfo();
        accounting_->InternalConnectionOpen = true;
    }
    return result;
}

std::string TSchedulingData::SealStoredQBPassword() {
    TkbxSettings& settings = *GetSettings();
    std::string text = settings.ReadString(kQBFileNameSetting, "");
    std::string password;
    const TWipeOnExit wipe(password);
    if (ExtractQBTextPassword(text, password)) {
        settings.WriteString(kQBPasswordSetting, EncryptString(password));
        settings.WriteString(kQBFileNameSetting, text);
    }
    return text;
}

TQBConnection& TSchedulingData::GetQBConnection() {
    if (!accounting_->Connection) {
        // Kept only with a string: a connection without one would bind the
        // lists to nothing and fail later with a less useful error.
        auto connection = std::make_unique<TQBConnection>();
        connection->SetConnectionString(GetConnectionString());
        accounting_->Connection = std::move(connection);
    }
    return *accounting_->Connection;
}

void TSchedulingData::ResetConnectionString() {
    const std::string text = GetConnectionString();
    if (!accounting_->Connection)
        accounting_->Connection = std::make_unique<TQBConnection>();
    accounting_->Connection->SetConnectionString(text);
}

void TSchedulingData::UpdateInternalConnectionString() {
    const std::string text = GetConnectionString();
    if (accounting_->InternalConnection)
        accounting_->InternalConnection->QBConnectionString = text;
}

void TSchedulingData::CloseInternalConnection() {
    if (!accounting_ || !accounting_->InternalConnectionOpen)
        return;
    // Each kit call opens and closes its own connection: nothing stays to
    // close but the object.
    accounting_->InternalConnection.reset();
    accounting_->InternalConnectionOpen = false;
}

bool TSchedulingData::InternalConnectionOpen() const { return accounting_->InternalConnectionOpen; }

// --- company ---------------------------------------------------------------------------

bool TSchedulingData::TestCompanyFile(const std::string& text) {
    for (;;) {
        TTaskDialogOptions box;
        {
            const TWaitScope wait;
            const TDisabledActiveWindow disabled;
            try {
                accounting_->QBCompany.QBConnectionString = BuildConnectionString(text);
                accounting_->QBCompany.GetCompanyInfo();
                return true;
            } catch (const EibqCompany& error) {
                if (error.Code() == qb_codes::kFirstAccess)
                    box.Content = "This is the first time this application has tried to access the specified "
                                  "QuickBooks company file. In order for this to work, please make sure "
                                  "QuickBooks is open.QuickBooks should prompt you to allow access from " +
                                  owner_.GetShortTitleForMenu() +
                                  ". Select the option to always allow access, even when QuickBooks is not "
                                  "running.";
                else if (error.Code() == qb_codes::kDialogOpen)
                    box.Content = "QuickBooks is running, but there is a dialog currently open that is preventing "
                                  "a successful connection. QuickBooks needs your approval to allow this "
                                  "application's connection, but cannot ask for approval while there is a dialog "
                                  "open. Please close open dialogs in QuickBooks and try again.";
                else
                    throw;
            }
        }
        box.Name = "QBCompanyAccessDialog";
        box.Title = owner_.GetProductTitle();
        box.MainIcon = TTaskDialogIcon::Information;
        box.CommonButtons = tcbOk | tcbRetry;
        if (ShowTaskDialog(box) != mrRetry)
            return false;
    }
}

TibqCompany& TSchedulingData::GetCompany() {
    if (!accounting_->Company)
        accounting_->Company = std::make_unique<TibqCompany>();
    const std::uint64_t now = tick_ ? tick_() : SteadyMilliseconds();
    if (accounting_->CompanyReadTick == 0 || now - accounting_->CompanyReadTick > kCompanyRereadMilliseconds) {
        accounting_->Company->QBConnectionString = GetConnectionString();
        accounting_->Company->GetCompanyInfo();
        // 0 marks "never read".
        accounting_->CompanyReadTick = now == 0 ? 1 : now;
    }
    return *accounting_->Company;
}

void TSchedulingData::SetTickSource(std::function<std::uint64_t()> tick) { tick_ = std::move(tick); }

} // namespace torvane
