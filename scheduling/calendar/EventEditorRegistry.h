#pragma once
// The one way the scheduler control opens an appointment's editor: the
// registered opener (the transaction editor of a later folder registers its
// own at start), else the editor base TcxSchedulerEventEditorForm.
#include <functional>

class QWidget;

namespace torvane {

class TSchedulerEvent;

// Shows the editor for the event; true when the user confirmed it.
using TEventEditorOpener = std::function<bool(TSchedulerEvent& event, QWidget* parent)>;

void RegisterEventEditor(TEventEditorOpener opener);
bool OpenEventEditor(TSchedulerEvent& event, QWidget* parent);

} // namespace torvane
