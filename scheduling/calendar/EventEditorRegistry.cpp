#include "scheduling/calendar/EventEditorRegistry.h"

#include <utility>

namespace torvane {

namespace {
TEventEditorOpener& Registered() {
    static TEventEditorOpener opener;
    return opener;
}
} // namespace

void RegisterEventEditor(TEventEditorOpener opener) { Registered() = std::move(opener); }

bool OpenEventEditor(TSchedulerEvent& event, QWidget* parent) {
    const auto& opener = Registered();
    return opener ? opener(event, parent) : false;
}

} // namespace torvane
