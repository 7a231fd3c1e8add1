/*
 * Builds and takes down the surroundings of each scheduling options test: an in-process server
 * with a stored login, a copy of the sample company, a package that logs its requests and a data
 * module whose package presence comes from static flags. SetUp registers the package and the
 * module factory before it creates the application data. TearDown drops the data before it
 * withdraws both registrations, and stops the server last.
 */
#include "SchedulingOptionsFixture.h"

#include "books/BooksCompanyFile.h"
#include "sales/core/ibqLocalPackage.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulerTexts.h"
#include "tests/books/BooksTestSupport.h"
#include "utils/ExceptionChain.h"

namespace torvane::test {

void SchedulingOptionsFixture::SetUp() {
    StartServer("torvane-scheduling-options-", {.InProcess = true, .WriteConfig = true});
    StoreLogin("demo", "demo");
    companyFile_ = CopyOfSampleCompany(Home().Path());
    books_ = std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder());
    books_->Package().EnableRequestLog();
    RegisterQBLocalPackage(books_);
    // Static flags outlive a test, so they are set again here.
    TPackagePresence::Installed = true;
    TPackagePresence::Running = true;
    TPackagePresence::Launches = 0;
    RegisterSchedulingDataFactory([] { return std::make_unique<TPackagePresence>(); });
    data_ = std::make_unique<TApplicationData>(&ui_);
    module_ = SchedulingData;
    ASSERT_NE(module_, nullptr);
    EventLabels().Reset();
    ResetSchedulerTexts();
    dialogs_ = std::make_unique<TTaskDialogRecorder>();
    SetExceptionReporter([this](const std::string& message) { errors_.push_back(message); });
}

void SchedulingOptionsFixture::TearDown() {
    // The reporter captures this, so it must go before the fixture does.
    SetExceptionReporter({});
    dialogs_.reset();
    data_.reset();
    RegisterSchedulingDataFactory({});
    RegisterQBLocalPackage(nullptr);
    books_.reset();
    EventLabels().Reset();
    ResetSchedulerTexts();
    ShutDownServer();
}

int SchedulingOptionsFixture::CountRequests(const std::string& name) const {
    int count = 0;
    for (const books::TBooksLogEntry& entry : books_->Package().RequestLog())
        count += entry.Requests == name ? 1 : 0;
    return count;
}

} // namespace torvane::test
