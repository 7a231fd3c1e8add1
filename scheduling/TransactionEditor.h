#pragma once
// The transaction editor the scheduling data module's launchers open
// (ITransactionEditor, scheduling/core/TransactionEditorSlot.h): the one a
// test set in SchedulingWindows().CreateTransactionEditor, else the one the
// sales windows registered at start, else the appointment editor base,
// without a header frame.
#include <functional>
#include <memory>
#include <string>

#include "scheduling/core/TransactionEditorSlot.h"

class QWidget;

namespace torvane {

// The registered editor, else the appointment editor base.
std::unique_ptr<ITransactionEditor> CreateTransactionEditor(TSchedulerStorage& storage, TSchedulerEvent* source,
                                                            const TSchedulerEventData& data, QWidget* parent);

} // namespace torvane
