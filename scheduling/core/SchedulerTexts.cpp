/*
 * Keeps the current texts in one array indexed by TSchedulerTextId, filled from the originals on
 * first use and overwritten by replacing or resetting.
 */
#include "SchedulerTexts.h"

#include <array>

namespace torvane {

namespace {

constexpr std::size_t kTextCount = static_cast<std::size_t>(TSchedulerTextId::Count);

std::array<std::string, kTextCount> OriginalTexts() {
    // Position is identity: index 5 is StateTentative, so a new text must go in at its enum place.
    // One too few would leave the last text empty.
    return {"&New Event",     "New All Day &Event", "New &Recurring Event", "Free",
            "&Free",          "Tentative",          "&Tentative",           "Busy",
            "&Busy",          "Out of office",      "&Out of Office",       "&Today",
            "&Go to Date...", "Go to This &Day",    "Show More Resources",  "Show Fewer Resources",
            "First Resource", "Previous Resource",  "Next Resource",        "Last Resource"};
}

std::array<std::string, kTextCount>& Texts() {
    static std::array<std::string, kTextCount> texts = OriginalTexts();
    return texts;
}

} // namespace

// The reference points into the array, so a later replacement changes what it reads.
const std::string& SchedulerText(TSchedulerTextId id) { return Texts().at(static_cast<std::size_t>(id)); }

void ReplaceSchedulerText(TSchedulerTextId id, const std::string& text) {
    Texts().at(static_cast<std::size_t>(id)) = text;
}

void ResetSchedulerTexts() { Texts() = OriginalTexts(); }

} // namespace torvane
