// Test main for window tests: offscreen platform, a QApplication whose labels
// and tool tips are plain by default as the program's are, and a fresh
// TORVANE_HOME for the process.
#include <QApplication>
#include <cstdlib>
#include <exception>
#include <gtest/gtest.h>

#include "TestApplication.h"
#include "TestHome.h"
#include "TestSelection.h"
#include "utils/widgets/EnterInFields.h"
#include "utils/widgets/LiteralText.h"

namespace torvane::test {
namespace {

int exceptionsReachingTheApplication = 0;

class TTestApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            ++exceptionsReachingTheApplication;
            ADD_FAILURE() << "An exception unwound through Qt to the application object: " << error.what();
        } catch (...) {
            ++exceptionsReachingTheApplication;
            ADD_FAILURE() << "An exception unwound through Qt to the application object";
        }
        return false;
    }
};

} // namespace

int ExceptionsReachingTheApplication() { return exceptionsReachingTheApplication; }

} // namespace torvane::test

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    torvane::test::SelectTestsBySource(argc, argv);
    const auto home = torvane::test::MakeProgramHome();
    torvane::test::TTestApplication app(argc, argv);
    torvane::InstallPlainTextByDefault(app);
    torvane::InstallEnterStaysInFields(app);
    return RUN_ALL_TESTS();
}
