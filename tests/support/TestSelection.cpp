/*
 * Turns the program's own options into a GoogleTest filter. The options are stripped from argv
 * first, then each registered test is kept if its source file is chosen and its name passes the
 * filter already set. The full names of the kept tests, joined by colons, replace that filter, so
 * the old one has to be read beforehand.
 */
#include "TestSelection.h"

#include <fnmatch.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace torvane::test {
namespace {

std::vector<std::string> SplitList(std::string_view text, char separator) {
    std::vector<std::string> items;
    std::string item;
    std::istringstream in{std::string(text)};
    // Empty items are dropped: "a,,b" gives a and b.
    while (std::getline(in, item, separator))
        if (!item.empty())
            items.push_back(item);
    return items;
}

// A compiler sees a source by the path it was given, absolute or relative to
// the build folder; the listed paths end it.
bool DefinedIn(const char* file, const std::vector<std::string>& sources) {
    const std::string_view path = file ? file : "";
    for (const std::string& source : sources) {
        if (path == source)
            return true;
        // The slash check keeps whole path parts: "tests/A.cpp" matches "/src/tests/A.cpp" but not
        // "/src/mytests/A.cpp".
        if (path.size() > source.size() && path.ends_with(source) && path[path.size() - source.size() - 1] == '/')
            return true;
    }
    return false;
}

bool MatchesAny(const std::string& name, const std::vector<std::string>& patterns) {
    // Without flags, * also matches a slash, which the names of parameterized tests contain.
    for (const std::string& pattern : patterns)
        if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
            return true;
    return false;
}

// GoogleTest's own filter syntax: "positive:patterns-negative:patterns".
bool PassesFilter(const std::string& name, const std::string& filter) {
    // "A.*:B.*-A.Slow" gives the positives A.* and B.* and the negative A.Slow; without a dash,
    // substr takes the whole text as positive.
    const size_t dash = filter.find('-');
    const std::vector<std::string> positive = SplitList(filter.substr(0, dash), ':');
    const std::vector<std::string> negative =
        dash == std::string::npos ? std::vector<std::string>() : SplitList(filter.substr(dash + 1), ':');
    return (positive.empty() || MatchesAny(name, positive)) && !MatchesAny(name, negative);
}

} // namespace

void SelectTestsBySource(int& argc, char** argv) {
    std::vector<std::string> own;
    std::vector<std::string> folder;
    bool selected = false;
    bool unlistedToo = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--torvane-sources=")) {
            own = SplitList(arg.substr(arg.find('=') + 1), ',');
            selected = true;
        } else if (arg.starts_with("--torvane-folder-sources=")) {
            folder = SplitList(arg.substr(arg.find('=') + 1), ',');
        } else if (arg == "--torvane-unlisted-too") {
            unlistedToo = true;
        } else {
            // Moves the other arguments down in place; kept never passes i, so no unread argument
            // is overwritten.
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    if (!selected)
        return;

    const std::string given = GTEST_FLAG_GET(filter);
    std::string chosen;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            // With the unlisted option, a test from a file in neither list is taken too.
            const bool mine = DefinedIn(info.file(), own) || (unlistedToo && !DefinedIn(info.file(), folder));
            const std::string name = std::string(suite.name()) + "." + info.name();
            if (mine && PassesFilter(name, given))
                chosen += (chosen.empty() ? "" : ":") + name;
        }
    }
    // An empty choice runs nothing, as an empty program would.
    GTEST_FLAG_SET(filter, chosen.empty() ? std::string("-*") : chosen);
}

} // namespace torvane::test
