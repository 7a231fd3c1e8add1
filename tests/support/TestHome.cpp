/*
 * Builds temporary folders and points the process's environment at them. TestHome saves the two
 * variables before it changes them and its destructor puts them back; since the environment
 * belongs to the whole process, nested homes must end in reverse order.
 */
#include "TestHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace torvane::test {

std::string MakeTempFolder(const std::string& prefix) {
    // mkdtemp overwrites the six X's in place, so the string holds the real name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return pattern + "/";
}

TempFolder::~TempFolder() {
    // The error_code form reports failure without throwing, which a destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::unique_ptr<TestHome> MakeProgramHome() {
    if (!GTEST_FLAG_GET(internal_run_death_test).empty())
        return nullptr;
    auto home = std::make_unique<TestHome>();
    home->WriteConfig(DefaultTestConfig());
    return home;
}

std::string DefaultTestConfig(int port) {
    const std::string host = "127.0.0.1:" + std::to_string(port);
    return "ContentHost = " + host + "\nDocumentsHost = " + host + "\nForumWebSite = http://" + host + "/forum" +
           "\nEnvelopePassword = test-envelope-password\n"
           "DefaultCipherKey = test-cipher-key\n";
}

TestHome::TestHome() {
    // The flag tells a variable that was set but empty from one that was unset.
    if (const char* h = std::getenv("TORVANE_HOME")) {
        hadHome_ = true;
        oldHome_ = h;
    }
    if (const char* c = std::getenv("TORVANE_CONFIG")) {
        hadConfig_ = true;
        oldConfig_ = c;
    }
    setenv("TORVANE_HOME", Path().c_str(), 1);
    unsetenv("TORVANE_CONFIG");
}

TestHome::~TestHome() {
    if (hadHome_)
        setenv("TORVANE_HOME", oldHome_.c_str(), 1);
    else
        unsetenv("TORVANE_HOME");
    if (hadConfig_)
        setenv("TORVANE_CONFIG", oldConfig_.c_str(), 1);
    else
        unsetenv("TORVANE_CONFIG");
}

std::string TestHome::WriteConfig(const std::string& text) const {
    const std::string file = Path() + "torvane.conf";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the variable names the file.
    std::ofstream(file, std::ios::binary) << text;
    setenv("TORVANE_CONFIG", file.c_str(), 1);
    return file;
}

} // namespace torvane::test
