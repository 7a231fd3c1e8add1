// The top-level exception handling: the handler chain, the harmless focus
// error and the offline filter of the application data module.
#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "app/core/dmApplication.h"
#include "app/kit/ExceptionHandlers.h"
#include "app/shell/ShellApplicationUi.h"
#include "platform/remoting/ROException.h"
#include "platform/remoting/transport/ROChannel.h"

namespace torvane::test {
namespace {

using ExceptionHandlersTest = StartupFixture;

// Builds the pointer without a throw at the call site. The exception keeps its own type T, which
// the handlers need to tell one error from another.
template <class T> std::exception_ptr Raise(const std::string& message) { return std::make_exception_ptr(T(message)); }

// Type and text must both match. Capitals do not matter and the text may end differently, but
// "hidden" in place of "disabled" is not accepted, nor is the right text in another exception
// type.
TEST_F(ExceptionHandlersTest, OnlyTheFocusErrorOfTheWindowLibraryIsIgnored) {
    struct TCase {
        std::exception_ptr Error;
        bool Handled;
    } cases[] = {
        {Raise<EInvalidOperation>("Cannot focus a disabled or invisible window"), true},
        {Raise<EInvalidOperation>("CANNOT FOCUS A DISABLED window"), true},
        {Raise<EInvalidOperation>("Cannot focus a hidden window"), false},
        {Raise<Exception>("Cannot focus a disabled or invisible window"), false},
        {Raise<EROException>("cannot focus a disabled or invisible window"), false},
    };
    std::vector<std::string> reported;
    // The reporter refers to a local list, so the previous one is put back before the test ends.
    TExceptionReporter previous = SetExceptionReporter([&](const std::string& m) { reported.push_back(m); });
    const int id = AddExceptionHandler(IgnoreDisabledFocusError);
    int expectedReports = 0;
    for (const TCase& c : cases) {
        EXPECT_EQ(HandleException(c.Error), c.Handled);
        if (!c.Handled)
            ++expectedReports;
    }
    RemoveExceptionHandler(id);
    SetExceptionReporter(previous);
    // Two of the five cases are handled, which leaves three reports. The first comes from the
    // hidden window.
    EXPECT_EQ(static_cast<int>(reported.size()), expectedReports);
    EXPECT_EQ(reported.front(), "Cannot focus a hidden window");
}

TEST_F(ExceptionHandlersTest, OfflineChannelErrorsBecomeTheMainWindowsMessage) {
    std::vector<std::uint32_t> posted;
    std::vector<std::string> reported;
    TExceptionReporter previous = SetExceptionReporter([&](const std::string& m) { reported.push_back(m); });
    {
        TMainWindowServices services;
        // Set before the services are passed to the module below.
        services.PostMessage = [&](std::uint32_t message) { posted.push_back(message); };
        TShellApplicationUi ui(nullptr);
        TApplicationData data(&ui, services);
        // Recognised by the transport failure's kind, never by its text.
        const struct {
            TNetErrorKind Kind;
            bool Offline;
        } cases[] = {
            {TNetErrorKind::HostUnreachable, true}, {TNetErrorKind::NameNotResolved, true},
            {TNetErrorKind::TimedOut, true},        {TNetErrorKind::HttpStatus, false},
            {TNetErrorKind::Protocol, false},       {TNetErrorKind::Other, false},
        };
        for (const auto& c : cases)
            EXPECT_EQ(HandleException(std::make_exception_ptr(EROTransportError("no server", c.Kind))), c.Offline)
                << static_cast<int>(c.Kind);
        // The text resembles a channel failure, but the exception is not a transport error and
        // carries no kind, so it is reported.
        EXPECT_FALSE(HandleException(Raise<EROException>("WinInet HTTP Channel (2)")));
    }
    // Gone with the module.
    EXPECT_FALSE(
        HandleException(std::make_exception_ptr(EROTransportError("no server", TNetErrorKind::HostUnreachable))));
    SetExceptionReporter(previous);
    // One message for each of the three offline kinds. The five reports are the three other kinds,
    // the plain EROException and the error raised after the module was destroyed.
    EXPECT_EQ(posted, (std::vector<std::uint32_t>{0x807, 0x807, 0x807}));
    EXPECT_EQ(reported.size(), 5u);
}

} // namespace
} // namespace torvane::test
