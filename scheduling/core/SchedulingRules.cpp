/*
 * Turns the shop's bay and option records into what the calendar works with, and keeps no state of
 * its own. Bay records become storage resources. Bay-id texts run both ways: EventBayIds writes
 * one from an event, and ParseBayIds reads one back for AddEventBayIds and BayIdsToNames. The
 * option functions write captions into the labels passed in or into the scheduler's texts, or
 * return the week settings for the caller to store.
 */
#include "SchedulingRules.h"

#include <algorithm>
#include <charconv>

#include "scheduling/core/SchedulerTexts.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

// Index 1 gives 78 and index 7 gives 109; 0, 8 or a negative index gives 77, so the table is never
// read out of range.
int BayImageIndex(std::int32_t bayImageIndex) {
    static constexpr int pictures[] = {78, 98, 103, 106, 107, 108, 109};
    if (bayImageIndex >= 1 && bayImageIndex <= 7)
        return pictures[bayImageIndex - 1];
    return 77;
}

std::string BayResourceName(const std::string& caption, int position) {
    if (!caption.empty())
        return caption;
    return TitleCase("Install bay") + " #" + std::to_string(position);
}

TSchedulerResource BayResource(const hvInstallBay& bay, int position) {
    TSchedulerResource resource;
    resource.Id = bay.BayId;
    resource.Name = BayResourceName(bay.Caption, position);
    resource.ImageIndex = BayImageIndex(bay.ImageIndex);
    return resource;
}

// "3, +5,x" is compacted to "3,+5,x" and gives 3 and 5. A number too large for 32 bits is skipped
// like any other bad piece, and duplicates are kept.
std::vector<std::int32_t> ParseBayIds(const std::string& text) {
    std::string compact = text;
    std::erase(compact, ' ');
    std::vector<std::int32_t> ids;
    std::size_t start = 0;
    // The test is <= so that a start equal to the size still runs once, on an empty last piece
    // ("3," or an empty text). Reading *first there meets the string's terminator, and start then
    // moves past the size and ends the loop.
    while (start <= compact.size()) {
        std::size_t end = compact.find(',', start);
        if (end == std::string::npos)
            end = compact.size();
        const char* first = compact.data() + start;
        const char* last = compact.data() + end;
        std::int32_t id = 0;
        if (*first == '+')
            ++first; // a sign before the digits, as integer conversion takes it
        const auto [at, error] = std::from_chars(first, last, id);
        // The whole piece must be consumed: "5a" parses as 5 but stops before the "a", so it is
        // dropped.
        if (first != last && error == std::errc() && at == last)
            ids.push_back(id);
        start = end + 1;
    }
    return ids;
}

std::string EventBayIds(const TSchedulerStorage& storage, const TSchedulerEvent& event) {
    std::string text;
    for (const TSchedulerResource& resource : storage.Resources()) {
        // Walking the resources, not the event's own ids, fixes the order and leaves out ids the
        // storage has no resource for.
        if (!event.HasResource(resource.Id))
            continue;
        if (!text.empty())
            text += ',';
        text += std::to_string(resource.Id);
    }
    return text;
}

void AddEventBayIds(TSchedulerEvent& event, const std::string& text) {
    const std::vector<std::int32_t> ids = ParseBayIds(text);
    // Leaves before the edit is opened, so a text without ids causes no empty edit of the event.
    if (ids.empty())
        return;
    event.BeginEditing();
    for (std::int32_t id : ids)
        event.AddResourceId(id);
    event.EndEditing();
}

std::string BayIdsToNames(const std::string& text, const std::vector<TSchedulerResource>& resources) {
    std::string names;
    // An id that stands twice in the text gives its name twice.
    for (std::int32_t id : ParseBayIds(text)) {
        const auto at = std::find_if(resources.begin(), resources.end(), [id](const auto& r) { return r.Id == id; });
        if (at == resources.end())
            continue;
        if (!names.empty())
            names += ", ";
        names += at->Name;
    }
    return names;
}

void ApplyInstallLabelCaptions(hvSchedulingOptions3& options, TEventLabels& labels) {
    hvInstallLabels* captions = options.GetInstallLabels();
    const std::string* texts[] = {&captions->Caption1, &captions->Caption2, &captions->Caption3, &captions->Caption4,
                                  &captions->Caption5, &captions->Caption6, &captions->Caption7};
    // Bounded by both sides, since the label list may hold fewer than the seven captions.
    for (int n = 0; n < 7 && n < labels.Count(); ++n)
        if (!texts[n]->empty())
            labels.SetCaption(n, *texts[n]);
}

void ApplyShowTimeAsTexts(hvSchedulingOptions3& options) {
    hvShowTimeAs* captions = options.GetShowTimeAs();
    struct TState {
        const std::string* Caption;
        TSchedulerTextId Text;
        TSchedulerTextId MenuText;
    };
    const TState states[] = {
        {&captions->Caption1, TSchedulerTextId::StateFree, TSchedulerTextId::StateFreeMenu},
        {&captions->Caption2, TSchedulerTextId::StateTentative, TSchedulerTextId::StateTentativeMenu},
        {&captions->Caption3, TSchedulerTextId::StateBusy, TSchedulerTextId::StateBusyMenu},
        {&captions->Caption4, TSchedulerTextId::StateOutOfOffice, TSchedulerTextId::StateOutOfOfficeMenu},
    };
    for (const TState& state : states) {
        if (state.Caption->empty())
            continue;
        ReplaceSchedulerText(state.Text, *state.Caption);
        ReplaceSchedulerText(state.MenuText, *state.Caption);
    }
}

TFirstDayOfWeek FirstDayOfWeekFor(hvStartOfWeek startOfWeek) {
    switch (startOfWeek) {
    case swMonday:
        return TFirstDayOfWeek::Monday;
    case swTuesday:
        return TFirstDayOfWeek::Tuesday;
    case swWednesday:
        return TFirstDayOfWeek::Wednesday;
    case swThursday:
        return TFirstDayOfWeek::Thursday;
    case swFriday:
        return TFirstDayOfWeek::Friday;
    case swSaturday:
        return TFirstDayOfWeek::Saturday;
    default:
        // The shop's "Sunday" has always meant the system's own first day.
        return TFirstDayOfWeek::System;
    }
}

TWeekDays WorkDaysFor(hvWorkDays& days) {
    TWeekDays result;
    // Sunday comes first because the index is cast straight to TWeekDay below; the order here must
    // follow that enum.
    const bool flags[] = {days.Sunday,   days.Monday, days.Tuesday, days.Wednesday,
                          days.Thursday, days.Friday, days.Saturday};
    for (int day = 0; day < 7; ++day)
        if (flags[day])
            result.Add(static_cast<TWeekDay>(day));
    return result;
}

} // namespace torvane
