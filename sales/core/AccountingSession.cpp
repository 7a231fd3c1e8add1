// The accounting session's program, connection, company and single records:
// the connection string of "QBFileName", the keep-open connection, the
// company information re-read when old, customers read from the cache and
// cards stored on them, and work-order memos.
#include "AccountingSession.h"

#include <chrono>
#include <filesystem>

#include "app/core/AppTitles.h"
#include "platform/SysUtils.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/core/uQBCCAuthorize.h"
#include "sales/core/uQBCCCharge.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBConnectionText.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBCustomerCache.h"
#include "sales/core/uQBInventory.h"
#include "sales/core/uQBLists.h"
#include "sales/core/uQBMerchantTickets.h"
#include "sales/core/uQBPackage.h"
#include "sales/core/uQBProductUpcs.h"
#include "sales/core/uQBReceivedPayments.h"
#include "sales/core/uQBTransactions.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStoredSecrets.h"
#include "utils/kbxStringCipher.h"

namespace torvane {

namespace {

// Five minutes. GetCompany compares with "greater than", so information exactly this old is still
// served.
constexpr std::uint64_t kCompanyRereadMilliseconds = 300000;
// The shared documents folder; it has no counterpart here (the empty text).
constexpr std::uint8_t kCommonDocumentsFolder = 0x2E;

// The error_code overload does not throw for a path that cannot be examined; such a path, like a
// folder, counts as no file.
bool FileExists(const std::string& name) {
    std::error_code error;
    return !name.empty() && std::filesystem::is_regular_file(name, error);
}

// An empty folder stays empty; a slash added to it would name the root.
std::string WithTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// A steady clock does not jump when the computer's time is set, so differences between two
// readings stay true elapsed times.
std::uint64_t SteadyMilliseconds() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

} // namespace

// A local path counts only while its file exists, so a renamed folder turns the answer to false,
// while IsCompanyFileChosen still answers true.
bool QuickBooksFileConfigured(const std::string& qbFileName) {
    if (qbFileName.empty())
        return false;
    if (FileExists(qbFileName))
        return true;
    return qbFileName.find("URL=") != std::string::npos;
}

TAccountingSession::TAccountingSession(TApplicationData& owner) : owner_(owner) {}

TAccountingSession::~TAccountingSession() { CloseInternalConnection(); }

TkbxSettings& TAccountingSession::Settings() const { return *owner_.GetSettings(); }

// --- the package's program ----------------------------------------------------------

bool TAccountingSession::IsQuickBooksConfigured() {
    return QuickBooksFileConfigured(Settings().ReadString(kQBFileNameSetting, ""));
}

// Looks only at the setting, not at the disk; a text of nothing but blanks counts as no choice.
bool TAccountingSession::IsCompanyFileChosen() { return !Trim(Settings().ReadString(kQBFileNameSetting, "")).empty(); }

bool TAccountingSession::IsQuickBooksInstalled() { return FileExists(GetQuickBooksExecutablePath()); }

bool TAccountingSession::IsQuickBooksRunning() {
    return running_ ? running_() : IsProcessRunning(kQuickBooksProgram, false);
}

void TAccountingSession::SetRunningProbe(std::function<bool()> running) { running_ = std::move(running); }

void TAccountingSession::LaunchQuickBooks(bool wait) {
    const std::string program = GetQuickBooksExecutablePath();
    if (!program.empty())
        RunProcess(program, {}, wait);
}

// The package's folder under the shared documents is preferred; failing that, the program's own
// folder is used. A program at /opt/qb/bin/app gives /opt/qb/bin/.
std::string TAccountingSession::GetQuickBooksFolder() {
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

// --- connection ------------------------------------------------------------------------

std::string TAccountingSession::BuildConnectionString(const std::string& text) {
    // The password stays empty for a local file and is read from the settings only for a remote
    // text. wipe is declared after password, so it is destroyed first, while the string it refers
    // to still exists.
    std::string password;
    const TWipeOnExit wipe(password);
    if (IsRemoteQBText(UpperCaseAscii(text)))
        password = ReadStoredSecret(Settings(), kQBPasswordSetting);
    return BuildQBConnectionString(text, ProductTitle(), password);
}

// Raises nothing of its own for a missing file; GetConnectionString tells the user about that when
// the connection is really needed.
void TAccountingSession::OpenCompanyFileAhead() {
    const std::string text = Settings().ReadString(kQBFileNameSetting, "");
    if (IsRemoteQBText(text) || !FileExists(text))
        return;
    if (const std::shared_ptr<IQBLocalPackage> package = QBLocalPackage())
        package->OpenAhead(text);
}

// The caller must test the answer before running it, since calling an empty std::function throws.
std::function<void()> TAccountingSession::CompanyFileOpenWait() {
    const std::string text = Settings().ReadString(kQBFileNameSetting, "");
    if (IsRemoteQBText(text) || text.empty())
        return {};
    const std::shared_ptr<IQBLocalPackage> package = QBLocalPackage();
    return package ? package->OpenUnderWay(text) : std::function<void()>();
}

// More than a getter: it checks the setting, may move a stored password, and may open the
// keep-open connection with a company query, whose error reaches the caller. The steps run in that
// order, so a bad setting raises before anything is opened.
std::string TAccountingSession::GetConnectionString() {
    TkbxSettings& settings = Settings();
    std::string text = settings.ReadString(kQBFileNameSetting, "");
    if (text.empty())
        throw Exception("Please use the scheduling options to specify a location for your QuickBooks company file.");
    const bool remote = IsRemoteQBText(text);
    if (!remote && !FileExists(text)) {
        // A remote text mistyped ("url=") may carry a password: never shown.
        std::string shown = text;
        std::string password;
        const TWipeOnExit wipe(password);
        // Takes the password out of the copy in place, so the message names the text without it.
        ExtractQBTextPassword(shown, password);
        throw Exception("QuickBooks company file not found: " + shown);
    }
    // Must come before the string is built: BuildConnectionString reads the password from its own
    // setting, which this call fills when the password still sits in the file name's text.
    if (remote)
        text = SealStoredQBPassword();
    std::string result = BuildConnectionString(text);
    // Opened only for a local file, when the setting asks for it and the package's program is not
    // already running. The flag is set after the query, so a failed query leaves it false and the
    // next call tries again with a new object.
    if (!remote && settings.ReadBool("KeepQBOpen", false) && !internalConnectionOpen_ && !IsQuickBooksRunning()) {
        internalConnection_ = std::make_unique<TibqCompany>();
        internalConnection_->QBConnectionString = result;
        internalConnection_->GetCompanyInfo();
        internalConnectionOpen_ = true;
    }
    return result;
}

// Can be called at each use: once the password has been moved, nothing is extracted, nothing is
// written and the text comes back as stored.
std::string TAccountingSession::SealStoredQBPassword() {
    TkbxSettings& settings = Settings();
    std::string text = settings.ReadString(kQBFileNameSetting, "");
    std::string password;
    const TWipeOnExit wipe(password);
    if (ExtractQBTextPassword(text, password)) {
        settings.WriteString(kQBPasswordSetting, EncryptString(password));
        settings.WriteString(kQBFileNameSetting, text);
        // The password in the clear leaves the store now, not at the end of the run.
        settings.Save();
    }
    return text;
}

// The string is taken once, at creation; a later change of the setting reaches this connection
// through ResetConnectionString.
TQBConnection& TAccountingSession::GetQBConnection() {
    if (!connection_) {
        // Kept only with a string: a connection without one would bind the
        // lists to nothing and fail later with a less useful error.
        auto connection = std::make_unique<TQBConnection>();
        connection->SetConnectionString(GetConnectionString());
        connection_ = std::move(connection);
    }
    return *connection_;
}

// Call it on the session's own thread before the worker starts, as it may create the shared
// connection and read the settings.
TQBConnection TAccountingSession::ConnectionForWorker() { return GetQBConnection().ForWorker(); }

// The text is fetched first, so an error leaves the present connection as it was. The object is
// kept and only its string changes, because the cached lists are bound to it.
void TAccountingSession::ResetConnectionString() {
    const std::string text = GetConnectionString();
    if (!connection_)
        connection_ = std::make_unique<TQBConnection>();
    connection_->SetConnectionString(text);
}

void TAccountingSession::UpdateInternalConnectionString() {
    // Fetched before the test below, since this call may itself create the internal connection.
    const std::string text = GetConnectionString();
    if (internalConnection_)
        internalConnection_->QBConnectionString = text;
}

// With the flag cleared, a later GetConnectionString may open the connection again.
void TAccountingSession::CloseInternalConnection() {
    if (!internalConnectionOpen_)
        return;
    // Each kit call opens and closes its own connection: nothing stays to
    // close but the object.
    internalConnection_.reset();
    internalConnectionOpen_ = false;
}

bool TAccountingSession::InternalConnectionOpen() const { return internalConnectionOpen_; }

// --- company ---------------------------------------------------------------------------

void TAccountingSession::ReadCompanyInfo(const std::string& text) {
    // Uses an object of its own, so the text can be tried before it is stored, and the information
    // held by GetCompany stays untouched. For a remote text the password still comes from the
    // settings.
    TibqCompany company;
    company.QBConnectionString = BuildConnectionString(text);
    company.GetCompanyInfo();
}

// The one object is refreshed in place, so a reference taken earlier shows the newer information
// after a later call.
TibqCompany& TAccountingSession::GetCompany() {
    if (!company_)
        company_ = std::make_unique<TibqCompany>();
    const std::uint64_t now = tick_ ? tick_() : SteadyMilliseconds();
    // With a read at tick 1000, a call at 301000 finds a difference of 300000 and uses the held
    // information; a call at 301001 reads again. The tick is stored only after the query
    // succeeded, so a failed read is repeated at the next call.
    if (companyReadTick_ == 0 || now - companyReadTick_ > kCompanyRereadMilliseconds) {
        company_->QBConnectionString = GetConnectionString();
        company_->GetCompanyInfo();
        // 0 marks "never read".
        companyReadTick_ = now == 0 ? 1 : now;
    }
    return *company_;
}

void TAccountingSession::SetTickSource(std::function<std::uint64_t()> tick) { tick_ = std::move(tick); }

// --- single records --------------------------------------------------------------------

TQBInventoryGroup* TAccountingSession::FindInventoryGroup(const std::string& listId) {
    // The group found belongs to the cached list, so the caller must not free it or keep it past
    // FreeQBLists.
    TQBInventoryGroupList* groups = GetInventoryGroups();
    if (!groups->IsFresh())
        PopulateInventoryGroups();
    const std::string wanted = LowerCaseAscii(listId);
    for (std::int32_t i = 0; i < groups->GetCount(); ++i)
        if (LowerCaseAscii(groups->GetItem(i)->ListID) == wanted)
            return groups->GetItem(i);
    return nullptr;
}

// With a cached customer no query is sent and QBConnectionString is not set here; a caller that
// goes on to send a request with this object must set it.
void TAccountingSession::LoadCustomerObject(const std::string& listId, TibqCustomer& customer) {
    if (const TQBCustomer* cached = GetCustomerCache()->FindCustomer(listId)) {
        customer.SetQBResponseAggregate(cached->GetCustomerRetXML());
        return;
    }
    customer.QBConnectionString = GetConnectionString();
    customer.GetByListId(listId);
}

void TAccountingSession::SaveCustomerCard(const std::string& listId, const TQBCCCharge& charge) {
    const TWaitScope wait;
    TibqCustomer customer;
    customer.QBConnectionString = GetQBConnection().ConnectionString();
    customer.QBXMLVersion = "3.0";
    // Read from the package and not from the cache, because the update needs the record's current
    // edit sequence. An error here leaves before any card data is set.
    customer.GetByListId(listId);
    customer.CreditCardAddress = charge.StreetAddress;
    customer.CreditCardExpMonth = charge.ExpirationMonth;
    customer.CreditCardExpYear = charge.ExpirationYear();
    customer.CreditCardNumber = charge.CardNumber;
    customer.CreditCardPostalCode = charge.PostalCode;
    customer.NameOnCard = charge.NameOnCard;
    customer.Update();
    // Done after the update, so a failed one leaves the cache alone. The package's answer
    // refreshes an entry the cache already holds; a customer it lacks is not added.
    if (TQBCustomer* cached = GetCustomerCache()->FindCustomer(listId))
        GetCustomerCache()->ReadAgain(*cached, customer.QBResponseAggregate());
}

TQBCCAuthorize& TAccountingSession::GetCardAuthorizer() {
    if (!cardAuthorizer_) {
        // Set up fully before it is stored, so an error on the way leaves the member null and the
        // next call starts afresh.
        auto authorizer = std::make_unique<TQBCCAuthorize>();
        authorizer->SetRegistryKey(kQBMSRegistryKey);
        authorizer->SetApplicationLogin("");
        authorizer->SetApplicationId("");
        cardAuthorizer_ = std::move(authorizer);
    }
    return *cardAuthorizer_;
}

void TAccountingSession::SetWorkOrderMemo(const std::string& workOrderId, const std::string& memo) {
    const TWaitScope wait;
    TibqSalesOrder order;
    order.QBConnectionString = GetConnectionString();
    // The order is read first because QuickBooks accepts the change only with the order's current
    // edit sequence; the memo then replaces the old one whole.
    order.GetByTxnId(workOrderId);
    order.Memo = memo;
    // Without lines the update leaves the order's lines as they are.
    order.SetItemCount(0);
    // Set after the read, so it applies to the update alone.
    order.QBXMLVersion = "3.0";
    order.Update();
}

TAccountingSession& AccountingSession() { return ApplicationData->FeatureState<TAccountingSession>(); }

} // namespace torvane
