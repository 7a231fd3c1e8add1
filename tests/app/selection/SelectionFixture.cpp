/*
 * Gives a test its application data module: the main window's when there is one, otherwise one
 * made on first use and destroyed by FreeData or TearDown.
 */
#include "SelectionFixture.h"

#include "app/shell/ShellApplicationUi.h"

#include <QCoreApplication>

#include "guide/fAddFavorite.h"
#include "server/HomePages.h"

namespace torvane::test {

void SelectionFixture::TearDown() {
    CloseMainWindow();
    FreeData();
    // Cleared here because a hook may capture locals of the test that has just ended.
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

} // namespace torvane::test
