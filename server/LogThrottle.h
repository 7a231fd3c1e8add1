#pragma once
// TLogThrottle: lets at most LinesPerWindow lines through per Window, so a
// flood of bad requests cannot flood the server's error output. The lines
// held back are counted and reported with the next line let through
// ("... N messages left out").
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

namespace torvane::server {

class TLogThrottle {
public:
    using TClock = std::chrono::steady_clock;

    TLogThrottle(std::function<void(const std::string&)> write, std::size_t linesPerWindow = 20,
                 std::chrono::milliseconds window = std::chrono::seconds(1));

    void Log(const std::string& line);
    // Test seam: the clock the windows are measured on.
    std::function<TClock::time_point()> Clock = [] { return TClock::now(); };

private:
    std::function<void(const std::string&)> write_;
    const std::size_t linesPerWindow_;
    const std::chrono::milliseconds window_;
    std::mutex mutex_;
    TClock::time_point windowStart_{};
    std::size_t linesInWindow_ = 0;
    std::size_t leftOut_ = 0;
};

} // namespace torvane::server
