#pragma once
// The main window against the stand-in server: a fresh home, the server on
// an ephemeral loopback port with every service and the client home pages,
// torvane.conf pointing at it, a stored login for the demo account, the
// views of the later folders registered, and every task dialog answered by a
// recorder. StartMainWindow runs the whole start-up.
#include <string>

#include "tests/app/support/AppWindowFixture.h"

namespace torvane::test {

class MainWindowFixture : public AppWindowFixture {
protected:
    MainWindowFixture() : AppWindowFixture("torvane-main-server-") {}

    // The client home pages and the translation service.
    void AddRoutes(httplib::Server& http) override;

    // Registry reads through a fresh registry object ("" or the fallback
    // when missing).
    static std::string ReadString(const std::string& key, const std::string& name);
    static int ReadInteger(const std::string& key, const std::string& name, int fallback);
};

} // namespace torvane::test
