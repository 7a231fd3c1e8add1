#pragma once
// What the post rules read from the system, pinned for a test: the time zone
// (TZ) and the month names and separators of edit stamps. Both go back to
// what they were when the test ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "community/core/PostDateFormat.h"

namespace torvane::test {

// English month names with "/" and ":", as the "C" locale has them.
inline TPostDateFormat EnglishPostDateFormat() {
    return TPostDateFormat{
        {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}, "/", ":"};
}

class ForumFormattingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ"))
            oldZone_ = tz;
        UseZone("UTC0");
        SetPostDateFormat(EnglishPostDateFormat());
    }
    void TearDown() override {
        SetPostDateFormat(std::nullopt);
        if (oldZone_)
            setenv("TZ", oldZone_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void UseZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

    // The configured forum site of the test configuration.
    static std::string Site() { return "http://127.0.0.1:8471/forum"; }

private:
    std::optional<std::string> oldZone_;
};

} // namespace torvane::test
