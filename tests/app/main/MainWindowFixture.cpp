#include "MainWindowFixture.h"

#include "platform/Registry.h"
#include "server/HomePages.h"
#include "server/TranslationService.h"

namespace torvane::test {

void MainWindowFixture::AddRoutes(httplib::Server& http) {
    server::RegisterHomePages(http);
    server::RegisterTranslationService(http);
}

std::string MainWindowFixture::ReadString(const std::string& key, const std::string& name) {
    return ReadStringOr(key, name, std::string());
}

int MainWindowFixture::ReadInteger(const std::string& key, const std::string& name, int fallback) {
    TRegistry registry(HKEY_CURRENT_USER);
    // The order matters: the value is looked up only once the key is open.
    if (!registry.OpenKey("\\" + key, false) || !registry.ValueExists(name))
        return fallback;
    return registry.ReadInteger(name);
}

} // namespace torvane::test
