#pragma once
// Tells a keyboard-wedge scanner's bursts from typing: keys arriving within
// 64 ms of each other, ended by Enter, at least 4 of them and below 25 ms a
// key on average, are a scanned code.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace torvane {

class TScannerBurst {
public:
    // Key codes as the tracker takes them (the window maps its keys to these).
    static constexpr int kEnterKey = 13;
    static constexpr int kShiftKey = 16;

    // Milliseconds from any fixed start; injectable so tests set the pace.
    using TTickSource = std::function<uint64_t()>;

    explicit TScannerBurst(TTickSource tick);

    // Feeds one key-up; gives the scanned code when this Enter ended a scan.
    std::optional<std::string> TrackKey(int keyCode);

private:
    void StartBurst(char character, uint64_t now);

    TTickSource tick_;
    std::string buffer_;
    std::optional<uint64_t> lastTick_; // empty while no burst is tracked
    uint64_t startTick_ = 0;
};

} // namespace torvane
