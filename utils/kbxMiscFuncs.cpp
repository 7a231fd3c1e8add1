// The wait cursor, the update lock and the questions about the running
// system; the folder, file and process functions are in kbxMiscFuncsShell.cpp.
#include "kbxMiscFuncs.h"

#include <algorithm>
#include <grp.h>
#include <locale>
#include <unistd.h>

namespace torvane {

namespace {

// Nesting state of the wait bracket. EndWait keeps count from falling below 0, and waitCursorShown
// changes only in ShowCursor.
struct WaitState {
    int count = 0;
    bool waitCursorShown = false; // what the screen shows without a hook
    TWaitCursorHook hook;
};

struct LockState {
    int count = 0;
    TUpdateLockHook hook;
};

// A function-local static is built on first use, so a hook may be installed from another file's
// static initialiser.
WaitState& Wait() {
    static WaitState state;
    return state;
}

LockState& Lock() {
    static LockState state;
    return state;
}

TKeyStateHook& KeyHook() {
    static TKeyStateHook hook;
    return hook;
}

bool ScreenShowsDefaultCursor() {
    WaitState& w = Wait();
    // An installed hook is the authority, because other code can change the cursor without passing
    // through here.
    if (w.hook.IsDefaultCursor)
        return w.hook.IsDefaultCursor();
    return !w.waitCursorShown;
}

void ShowCursor(bool wait) {
    WaitState& w = Wait();
    // Tracked even when a hook draws the cursor, so the answer stays right if the hook is later
    // removed.
    w.waitCursorShown = wait;
    const auto& show = wait ? w.hook.ShowWaitCursor : w.hook.ShowDefaultCursor;
    if (show)
        show();
}

} // namespace

// --- Wait cursor and update lock ---------------------------------------------

void BeginWait() {
    WaitState& w = Wait();
    // If something restored the default cursor while count was 2, this call restarts at 0 and ends
    // at 1, so its own EndWait restores the cursor again. Without the reset the stale 2 would keep
    // the wait cursor up.
    if (ScreenShowsDefaultCursor())
        w.count = 0;
    ShowCursor(true);
    ++w.count;
}

void EndWait() {
    WaitState& w = Wait();
    // A surplus EndWait leaves the count at 0 but still shows the default cursor below.
    if (w.count > 0)
        --w.count;
    if (w.count == 0)
        ShowCursor(false);
}

void BeginLockUpdate() {
    LockState& l = Lock();
    // Returns before counting, so a lock requested without a main window adds nothing to the
    // nesting.
    if (!l.hook.HasMainForm || !l.hook.HasMainForm())
        return;
    // Only the outermost call locks; inner ones just count.
    if (l.count == 0 && l.hook.LockMainForm)
        l.hook.LockMainForm();
    ++l.count;
}

void EndLockUpdate() {
    LockState& l = Lock();
    if (l.count > 0)
        --l.count;
    // Also reached when the count was already 0, so the hook must accept an unlock that follows no
    // lock.
    if (l.count == 0 && l.hook.UnlockMainForm)
        l.hook.UnlockMainForm();
}

int WaitCount() { return Wait().count; }
int LockUpdateCount() { return Lock().count; }

void SetWaitCursorHook(TWaitCursorHook hook) { Wait().hook = std::move(hook); }
void SetUpdateLockHook(TUpdateLockHook hook) { Lock().hook = std::move(hook); }

// --- The running system --------------------------------------------------------

bool IsWin9x() { return false; }
bool IsWinNT() { return true; }
bool IsWinVistaOrLater() { return IsWinNT(); }
bool IsWinXPOrLater() { return IsWinNT() && IsWinVistaOrLater(); }

void SetKeyStateHook(TKeyStateHook hook) { KeyHook() = std::move(hook); }

bool IsKeyDown(std::int32_t virtualKey) {
    const TKeyStateHook& hook = KeyHook();
    return hook ? hook(virtualKey) : false;
}

bool IsLeftButtonDown() { return IsKeyDown(kVirtualKeyLeftButton); }

bool IsUserInGroup(std::uint32_t rid) {
    constexpr std::uint32_t kAdministrators = 544;
    constexpr std::uint32_t kUsers = 545;
    switch (rid) {
    case kAdministrators: {
        if (geteuid() == 0 || getegid() == 0)
            return true;
        // A size of 0 asks only for the number of supplementary groups, which sizes the buffer
        // below.
        const int count = getgroups(0, nullptr);
        if (count <= 0)
            return false;
        std::vector<gid_t> groups(static_cast<size_t>(count));
        const int got = getgroups(count, groups.data());
        if (got < 0)
            return false;
        // The second call may report fewer groups than the first; the unused zero entries must go,
        // or they would match gid 0.
        groups.resize(static_cast<size_t>(got));
        return std::find(groups.begin(), groups.end(), gid_t(0)) != groups.end();
    }
    case kUsers:
        return true;
    default:
        return false;
    }
}

bool IsAdministrator() { return IsUserInGroup(544); }

std::uint64_t GetPhysicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Both factors are widened first so the product cannot overflow a 32-bit long.
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

std::string FormatPhysicalMemoryText(std::uint64_t bytes, const std::string& thousandsSeparator) {
    // Kilobytes rounded to a whole number, as "%.0n" does.
    const auto kilobytes = static_cast<std::uint64_t>(static_cast<long double>(bytes) / 1024.0L + 0.5L);
    const std::string digits = std::to_string(kilobytes);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes wherever a multiple of three digits remains: "1234567" has 6 left at i
        // = 1 and 3 left at i = 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += thousandsSeparator;
        grouped += digits[i];
    }
    // Pads by bytes, separators included: "1,234,567" gets one space, while a longer number is
    // left whole.
    if (grouped.size() < 10)
        grouped.insert(0, 10 - grouped.size(), ' ');
    return grouped + " KB";
}

std::string GetPhysicalMemoryText() {
    std::string separator = ",";
    try {
        const std::locale user("");
        const auto& punct = std::use_facet<std::numpunct<char>>(user);
        // An empty grouping means the locale does not group digits, so the comma stays.
        if (!punct.grouping().empty())
            separator = std::string(1, punct.thousands_sep());
    } catch (const std::exception&) {
        // An unknown locale in the environment: the English separator.
    }
    return FormatPhysicalMemoryText(GetPhysicalMemoryBytes(), separator);
}

void DisableWindowsGhosting() {}

void LoadHandCursor() {}

} // namespace torvane
