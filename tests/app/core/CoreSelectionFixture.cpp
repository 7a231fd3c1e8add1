/*
 * Runs the data module against a live server: the login is stored before Data() first builds the
 * module, and TearDown destroys the module before the server goes away.
 */
#include "CoreSelectionFixture.h"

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

} // namespace torvane::test
