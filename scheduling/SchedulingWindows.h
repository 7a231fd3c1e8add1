#pragma once
// The windows the scheduling data module opens: their folders (the
// scheduling windows and the sales windows, which build on them) fill the
// table at start; until then each operation does nothing.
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
    // The accounting set-up wizard, modal; answers whether it ended with OK.
    std::function<bool(QWidget* parent)> RunQuickBooksWizard;
};

// The program's one table.
TSchedulingWindows& SchedulingWindows();

} // namespace torvane
