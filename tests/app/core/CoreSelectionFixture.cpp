#include "CoreSelectionFixture.h"

#include <algorithm>

#include "server/HomePages.h"

namespace torvane::test {

void CoreSelectionFixture::SetUp() {
    StartServer("torvane-core-select-server-");
    StoreLogin("demo", "demo");
}

void CoreSelectionFixture::TearDown() {
    FreeData();
    ShutDownServer();
}

void CoreSelectionFixture::AddRoutes(httplib::Server& http) { server::RegisterHomePages(http); }

TApplicationData& CoreSelectionFixture::Data() {
    if (!data_)
        data_ = std::make_unique<TApplicationData>(&ui_);
    return *data_;
}

void CoreSelectionFixture::FreeData() { data_.reset(); }

int CoreSelectionFixture::Calls(const std::string& operation) const {
    const std::vector<std::string> received = ReceivedOperations();
    return static_cast<int>(std::count(received.begin(), received.end(), operation));
}

void CoreSelectionFixture::ExecuteSql(const std::string& sql) { Dispatcher().Database()->ExecuteFixed(sql); }

} // namespace torvane::test
