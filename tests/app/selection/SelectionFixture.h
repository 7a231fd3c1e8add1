#pragma once
// The stand-in server on an ephemeral loopback port with every service, a
// fresh home whose torvane.conf points at it and a stored login of the demo
// account. A test works either with the application data module alone
// (Data) or with the whole main window (StartMainWindow); task dialogs are
// answered by a recorder.
#include <memory>
#include <string>
#include <vector>

#include "app/core/dmApplication.h"
#include "app/shell/ShellApplicationUi.h"
#include "tests/app/support/AppWindowFixture.h"

namespace torvane::test {

class SelectionFixture : public AppWindowFixture {
protected:
    SelectionFixture() : AppWindowFixture("torvane-select-server-") {}

    void TearDown() override;
    // The client home pages.
    void AddRoutes(httplib::Server& http) override;

    // The application data module without a main window (created on first
    // use); FreeData destroys it, which writes its settings.
    TApplicationData& Data();
    void FreeData();

private:
    // The windows behind the module's questions; outlives the module.
    std::unique_ptr<TShellApplicationUi> ui_;
    std::unique_ptr<TApplicationData> data_;
};

} // namespace torvane::test
