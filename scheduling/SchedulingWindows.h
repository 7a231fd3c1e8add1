#pragma once
// The windows the scheduling data module opens: their folders fill the table
// at start; until then each operation does nothing. (The set-up wizard of
// the sales windows registers through scheduling/core/QuickBooksSetup.h.)
#include <functional>
#include <string>

#include "scheduling/TransactionEditor.h"

class QWidget;

namespace torvane {

class TSchedulerEvent;

struct TSchedulingWindows {
    // The scheduling options dialog, modal, on the named page (empty: the
    // first page).
    std::function<void(QWidget* parent, const std::string& pageClassName)> ShowSchedulingOptions;
    // The transaction editor (null: the appointment editor base).
    TTransactionEditorFactory CreateTransactionEditor;
};

// The program's one table.
TSchedulingWindows& SchedulingWindows();

} // namespace torvane
