/*
 * Builds the surroundings of the sales tests: an in-process server with a stored login, a books
 * package on a copy of the sample company, and the application data signed in to the server. SetUp
 * registers the package and the data factory before it creates the application data, and TearDown
 * takes them away in the opposite direction. While a test runs, the package logs its requests and
 * the receiver collects messages, which the tests then read.
 */
#include "SalesPackageFixture.h"

#include "app/kit/BackgroundWork.h"
#include "books/BooksCompanyFile.h"
#include "remote/users/hvSessionManager.h"
#include "sales/core/SalesMessages.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqLocalPackage.h"
#include "scheduling/dmScheduling.h"
#include "tests/books/BooksTestSupport.h"
#include "utils/kbxSettings.h"

namespace torvane::test {

void SalesPackageTest::SetUp() {
    StartServer("torvane-sales-package-", {.InProcess = true, .WriteConfig = true});
    StoreLogin("demo", "demo");
    companyFile_ = CopyOfSampleCompany(Home().Path());
    books_ = std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder());
    books_->Package().EnableRequestLog();
    RegisterQBLocalPackage(books_);
    RegisterSchedulingDataFactory([] { return std::make_unique<TSchedulingData>(); });
    TMainWindowServices services;
    services.LogMethodCall = [this](const std::string& name, std::int32_t, std::int32_t) { logged_.push_back(name); };
    data_ = std::make_unique<TApplicationData>(&ui_, services);
    // Signed in as the program is before any desk window opens: the desk's
    // rights come from the login.
    data_->GetSessionManager()->GetSessionID();
    Settings().WriteString("QBFileName", companyFile_);
    receiver_.OnMessage = [this](std::int32_t message, void* data, ThvMessageReceiver*) {
        // Only the customer messages carry a kit customer.
        const bool customer = message == kMsgCustomerAdded || message == kMsgCustomerChanged;
        // The data pointer is untyped, so the message number decides whether the cast is allowed;
        // other messages are kept with an empty name.
        messages_.emplace_back(message,
                               data && customer ? static_cast<TibqCustomer*>(data)->CustomerName : std::string());
    };
    receiver_.AddDispatcher(data_->GetMessageDispatcher());
}

void SalesPackageTest::TearDown() {
    // A read still on its way (a list page's, the customer list's) ends
    // before the package goes.
    WaitForBackgroundWork();
    // Must come before the reset below, because the dispatcher belongs to the application data.
    receiver_.RemoveDispatcher(data_->GetMessageDispatcher());
    data_.reset();
    RegisterSchedulingDataFactory({});
    RegisterQBLocalPackage(nullptr);
    books_.reset();
    ShutDownServer();
}

std::vector<std::string> SalesPackageTest::Requests() const {
    std::vector<std::string> names;
    const auto& log = books_->Package().RequestLog();
    // Starts at the mark left by ClearRequests, so a test sees just the requests made since then.
    for (std::size_t at = requestsSeen_; at < log.size(); ++at)
        names.push_back(log[at].Requests);
    return names;
}

std::vector<std::string> SalesPackageTest::RequestTexts(const std::string& name) const {
    std::vector<std::string> texts;
    const auto& log = books_->Package().RequestLog();
    for (std::size_t at = requestsSeen_; at < log.size(); ++at)
        if (log[at].Requests == name)
            texts.push_back(log[at].Text);
    return texts;
}

// Moves the mark to the end of the log and erases nothing, so the package's own log stays whole.
void SalesPackageTest::ClearRequests() { requestsSeen_ = books_->Package().RequestLog().size(); }

} // namespace torvane::test
