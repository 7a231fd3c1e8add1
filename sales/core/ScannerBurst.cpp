/*
 * Collects key-ups into a burst and decides at Enter whether they were a scan. TrackKey does the
 * timing with the injected tick source, StartBurst begins a new burst, and lastTick_ tells whether
 * one is running.
 */
#include "sales/core/ScannerBurst.h"

#include <algorithm>
#include <utility>

namespace torvane {
namespace {

constexpr uint64_t kMaxKeyGapMs = 64;
constexpr uint64_t kMaxAverageKeyMs = 25; // the average must stay below this
constexpr size_t kMinCodeLength = 4;

} // namespace

TScannerBurst::TScannerBurst(TTickSource tick) : tick_(std::move(tick)) {}

void TScannerBurst::StartBurst(char character, uint64_t now) {
    buffer_.assign(1, character);
    lastTick_ = now;
    startTick_ = now;
}

std::optional<std::string> TScannerBurst::TrackKey(int keyCode) {
    const uint64_t now = tick_();
    const char character = static_cast<char>(keyCode);
    // A gap of exactly 64 ms still continues the burst; 65 ms starts a new one with this key.
    if (!lastTick_ || now - *lastTick_ > kMaxKeyGapMs) {
        StartBurst(character, now);
        return std::nullopt;
    }
    if (keyCode != kEnterKey) {
        buffer_ += character;
        lastTick_ = now;
        return std::nullopt;
    }
    std::optional<std::string> code;
    // Average in whole milliseconds times length avoids rounding the division.
    if (buffer_.size() >= kMinCodeLength && now - startTick_ < kMaxAverageKeyMs * buffer_.size()) {
        // Shift key-ups counted towards the length and the average above, and leave the text here.
        std::string cleaned = buffer_;
        std::erase(cleaned, static_cast<char>(kShiftKey));
        code = std::move(cleaned);
    }
    buffer_.clear();
    lastTick_.reset();
    return code;
}

} // namespace torvane
