#pragma once
// The global collection of appointment labels every scheduler view and
// editor lists. An appointment carries its label as the label's colour. It
// starts with eleven labels; the shop's start-up renames the first seven
// and deletes the rest.
#include <cstdint>
#include <string>
#include <vector>

namespace torvane {

// The colour of a label that has none of its own: views paint the default.
inline constexpr std::int32_t kDefaultLabelColor = 0x20000000;

// A colour value as stored with appointments: red in the low byte, then
// green, then blue.
constexpr std::int32_t LabelRgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

struct TEventLabel {
    std::string Caption;
    std::int32_t Color = kDefaultLabelColor;
};

class TEventLabels {
public:
    TEventLabels() { Reset(); }

    int Count() const { return static_cast<int>(labels_.size()); }
    // Raises Exception for an index out of range.
    const TEventLabel& Item(int index) const;
    void SetCaption(int index, const std::string& caption);
    void Delete(int index);
    // -1 when no label has that colour.
    int IndexOfColor(std::int32_t color) const;
    // Back to the eleven labels the collection starts with.
    void Reset();

private:
    std::vector<TEventLabel> labels_;
};

// The one collection of the program.
TEventLabels& EventLabels();

} // namespace torvane
