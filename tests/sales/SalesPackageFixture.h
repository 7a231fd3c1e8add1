#pragma once
// The sales windows against the in-process stand-in package: the scheduling
// data module as the accounting door over a copy of the sample company, the
// package's request log, the dispatcher's messages recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/dmApplication.h"
#include "books/BooksLocal.h"
#include "tests/app/core/RecordingUi.h"
#include "tests/app/support/AppTestFixture.h"
#include "utils/hvMessageDispatcher.h"

namespace torvane::test {

class SalesPackageTest : public AppTestFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    TkbxSettings& Settings() { return *data_->GetSettings(); }
    // The request names the package answered since the last ClearRequests.
    std::vector<std::string> Requests() const;
    std::vector<std::string> RequestTexts(const std::string& name) const;
    void ClearRequests();

    TRecordingUi ui_;
    std::unique_ptr<TApplicationData> data_;
    std::shared_ptr<books::TBooksLocalPackage> books_;
    std::string companyFile_;
    ThvMessageReceiver receiver_;
    // (message, customer name of the kit component it carried)
    std::vector<std::pair<std::int32_t, std::string>> messages_;
    std::vector<std::string> logged_;
    std::size_t requestsSeen_ = 0;
};

} // namespace torvane::test
