#pragma once
// The scheduling options and their pages against the stand-in scheduling
// service and the in-process stand-in package over a copy of the sample
// company: the module with the package's presence set by the test, the
// package's request log, task dialogs answered and recorded, unhandled
// errors collected.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/dmApplication.h"
#include "app/kit/TaskDialog.h"
#include "books/BooksLocal.h"
#include "scheduling/dmScheduling.h"
#include "tests/app/core/RecordingUi.h"
#include "tests/app/support/AppTestFixture.h"

namespace torvane::test {

class TPackagePresence : public TSchedulingData {
public:
    using TSchedulingData::TSchedulingData;
    bool IsQuickBooksInstalled() override { return Installed; }
    bool IsQuickBooksRunning() override { return Running; }
    void LaunchQuickBooks(bool) override { ++Launches; }
    static inline bool Installed = true;
    static inline bool Running = true;
    static inline int Launches = 0;
};

class SchedulingOptionsFixture : public AppTestFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    TkbxSettings& Settings() { return *data_->GetSettings(); }
    // How many requests of that name the package answered.
    int CountRequests(const std::string& name) const;
    // The texts of the task dialogs shown so far.
    std::vector<std::string> Shown() const { return dialogs_->Contents(); }

    TRecordingUi ui_;
    std::unique_ptr<TApplicationData> data_;
    TSchedulingData* module_ = nullptr;
    std::shared_ptr<books::TBooksLocalPackage> books_;
    std::string companyFile_;
    std::unique_ptr<TTaskDialogRecorder> dialogs_;
    std::vector<std::string> errors_;
};

} // namespace torvane::test
