#pragma once
// The stand-in server on an ephemeral loopback port with every service, a
// fresh home whose torvane.conf points at it and a stored login of the demo
// account, and the application data module alone with a recording user
// interface: no window and no Qt.
#include <memory>
#include <string>

#include "app/core/dmApplication.h"
#include "tests/app/core/CoreTestFixture.h"
#include "tests/app/core/RecordingUi.h"

namespace torvane::test {

class CoreSelectionFixture : public CoreTestFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // The client home pages.
    void AddRoutes(httplib::Server& http) override;

    // The application data module (created on first use); FreeData destroys
    // it, which writes its settings.
    TApplicationData& Data();
    void FreeData();
    TRecordingUi& Ui() { return ui_; }

private:
    TRecordingUi ui_;
    std::unique_ptr<TApplicationData> data_;
};

} // namespace torvane::test
