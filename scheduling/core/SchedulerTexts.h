#pragma once
// The calendar's replaceable texts. Every place that shows one looks it up
// by its identity, so a replaced text shows everywhere at once.
#include <string>

namespace torvane {

enum class TSchedulerTextId {
    NewEvent,          // "&New Event"
    NewAllDayEvent,    // "New All Day &Event"
    NewRecurringEvent, // "New &Recurring Event"
    StateFree,         // "Free"
    StateFreeMenu,     // "&Free"
    StateTentative,    // "Tentative"
    StateTentativeMenu,
    StateBusy, // "Busy"
    StateBusyMenu,
    StateOutOfOffice, // "Out of office"
    StateOutOfOfficeMenu,
    Today,              // "&Today"
    GoToDate,           // "&Go to Date..."
    GoToThisDay,        // "Go to This &Day"
    ShowMoreResources,  // "Show More Resources"
    ShowFewerResources, // "Show Fewer Resources"
    FirstResource,      // "First Resource"
    PreviousResource,   // "Previous Resource"
    NextResource,       // "Next Resource"
    LastResource,       // "Last Resource"
    Count
};

// The text as it stands now.
const std::string& SchedulerText(TSchedulerTextId id);
void ReplaceSchedulerText(TSchedulerTextId id, const std::string& text);
// Every text back to its original.
void ResetSchedulerTexts();

} // namespace torvane
