#pragma once
// The accounting set-up wizard, which the sales windows register at start
// (the scheduling windows lie below them).
#include <functional>

class QWidget;

namespace torvane {

// Shows the accounting set-up wizard modally over parent; answers whether it
// ended with OK.
using TQuickBooksWizardRunner = std::function<bool(QWidget* parent)>;
void RegisterQuickBooksWizard(TQuickBooksWizardRunner runner);
// Empty until registered.
const TQuickBooksWizardRunner& QuickBooksWizard();

} // namespace torvane
