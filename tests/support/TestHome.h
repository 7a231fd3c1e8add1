#pragma once
// A fresh home folder for a test: sets TORVANE_HOME (and clears
// TORVANE_CONFIG) while alive, restores both and removes the folder after.
#include <string>

namespace torvane::test {

class TestHome {
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    // The folder, ending in "/".
    const std::string& Path() const { return path_; }

    // Writes torvane.conf into the folder with the given text and points
    // TORVANE_CONFIG at it.
    std::string WriteConfig(const std::string& text) const;

private:
    std::string path_;
    std::string oldHome_;
    std::string oldConfig_;
    bool hadHome_ = false;
    bool hadConfig_ = false;
};

// Creates a fresh, empty temporary folder ending in "/".
std::string MakeTempFolder(const std::string& prefix = "torvane-test-");

// A default configuration text for tests (loopback hosts and test secrets).
std::string DefaultTestConfig(int port = 8471);

} // namespace torvane::test
