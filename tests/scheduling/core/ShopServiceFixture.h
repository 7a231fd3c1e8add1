#pragma once
// A shop's login on the stand-in server's scheduling service, reached in
// process or over HTTP as the test's parameter says: the scheduling core's
// service tests run each case both ways.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/core/dmApplication.h"
#include "remote/users/hvSessionManager.h"
#include "tests/app/core/CoreTestFixture.h"

namespace torvane::test {

enum class TServiceTransport { InProcess, Http };

// The suffix of a case's name: "InProcess" or "Http".
inline std::string TransportName(const ::testing::TestParamInfo<TServiceTransport>& info) {
    return info.param == TServiceTransport::InProcess ? "InProcess" : "Http";
}

class ShopServiceFixture : public CoreTestFixture, public ::testing::WithParamInterface<TServiceTransport> {
protected:
    // Starts the server in a folder named from prefix and signs session_ in
    // as a shop that may edit, administer and select.
    void StartShopService(const std::string& prefix) {
        const bool inProcess = GetParam() == TServiceTransport::InProcess;
        StartServer(prefix, {.InProcess = inProcess, .WriteConfig = true});
        server::TServerSession shop;
        shop.CompanyId = 1;
        shop.UserId = 1;
        shop.CanEdit = shop.CanAdmin = shop.CanSelect = true;
        session_.LoginResult()->SessionId = Sessions().Open(shop).Id;
        if (inProcess) {
            const std::string library = Home().Path() + "HalvardNode25.DLL";
            std::ofstream(library) << "in process";
            session_.SetLocation(library);
        } else {
            session_.SetLocation("http://" + ContentHost() + kServiceLocationPath);
        }
    }
    void TearDown() override { ShutDownServer(); }

    ThvSessionManager session_;
};

} // namespace torvane::test
