#pragma once
// Whether the accounting package is set up for the desk, from the setting
// "QBFileName": a company file that exists, or a remote connection text
// (one holding "URL=", in capitals). And the set-up wizard, which the sales
// windows register at start (the scheduling windows may not include them).
#include <functional>
#include <string>

class QWidget;

namespace torvane {

bool QuickBooksFileConfigured(const std::string& qbFileName);

// Shows the accounting set-up wizard modally over parent; answers whether it
// ended with OK.
using TQuickBooksWizardRunner = std::function<bool(QWidget* parent)>;
void RegisterQuickBooksWizard(TQuickBooksWizardRunner runner);
// Empty until registered.
const TQuickBooksWizardRunner& QuickBooksWizard();

} // namespace torvane
