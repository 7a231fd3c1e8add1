#pragma once
// Temporary folders for tests, and a fresh home folder for a test: TestHome
// sets TORVANE_HOME (and clears TORVANE_CONFIG) while alive, restores both and
// removes the folder after.
#include <memory>
#include <string>

namespace torvane::test {

// Creates a fresh, empty temporary folder ending in "/".
std::string MakeTempFolder(const std::string& prefix = "torvane-test-");

// A fresh temporary folder (MakeTempFolder) removed with all it holds when
// the object goes, so a test leaves nothing behind in the system's folder.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "torvane-test-") : path_(MakeTempFolder(prefix)) {}
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, ending in "/".
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

class TestHome {
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    // The folder, ending in "/".
    const std::string& Path() const { return folder_.Path(); }

    // Writes torvane.conf into the folder with the given text and points
    // TORVANE_CONFIG at it.
    std::string WriteConfig(const std::string& text) const;

private:
    TempFolder folder_;
    std::string oldHome_;
    std::string oldConfig_;
    bool hadHome_ = false;
    bool hadConfig_ = false;
};

// The home of a test program's whole run, with the test configuration. A
// death test's child process gets none (null) and runs in its parent's home:
// it ends with exit(), which skips main's locals, so a home of its own would
// be left behind.
std::unique_ptr<TestHome> MakeProgramHome();

// A default configuration text for tests (loopback hosts and test secrets).
std::string DefaultTestConfig(int port = 8471);

} // namespace torvane::test
