#include "SelectionFixture.h"

#include "app/shell/ShellApplicationUi.h"

#include <QCoreApplication>
#include <algorithm>

#include "app/shell/fAddFavorite.h"
#include "server/HomePages.h"

namespace torvane::test {

void SelectionFixture::TearDown() {
    CloseMainWindow();
    FreeData();
    SetAddFavoriteFormHook({});
    AppWindowFixture::TearDown();
}

void SelectionFixture::AddRoutes(httplib::Server& http) { server::RegisterHomePages(http); }

TApplicationData& SelectionFixture::Data() {
    if (form_)
        return *ApplicationData;
    if (!data_) {
        ui_ = std::make_unique<TShellApplicationUi>(nullptr);
        data_ = std::make_unique<TApplicationData>(ui_.get());
    }
    return *data_;
}

void SelectionFixture::FreeData() {
    data_.reset();
    QCoreApplication::processEvents();
}

int SelectionFixture::Calls(const std::string& operation) const {
    const std::vector<std::string> received = ReceivedOperations();
    return static_cast<int>(std::count(received.begin(), received.end(), operation));
}

void SelectionFixture::ExecuteSql(const std::string& sql) { Dispatcher().Database()->ExecuteFixed(sql); }

} // namespace torvane::test
