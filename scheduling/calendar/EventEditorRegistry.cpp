/*
 * Keeps a single opener for the whole program. Registering again replaces it, and registering an
 * empty one brings the built-in form back, since OpenEventEditor looks it up at each call.
 */
#include "scheduling/calendar/EventEditorRegistry.h"

#include <utility>

#include "scheduling/calendar/cxSchedulerEventEditor.h"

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
    if (opener)
        return opener(event, parent);
    TcxSchedulerEventEditorForm form(event.Storage(), &event, parent);
    form.Initialize();
    return form.ShowModal() == QDialog::Accepted;
}

} // namespace torvane
