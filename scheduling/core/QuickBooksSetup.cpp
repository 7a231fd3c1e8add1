/*
 * Keeps one wizard callback for the whole program in a function-local static, which exists from
 * its first use; registering again replaces it.
 */
#include "QuickBooksSetup.h"

namespace torvane {

namespace {

TQuickBooksWizardRunner& Wizard() {
    static TQuickBooksWizardRunner runner;
    return runner;
}

} // namespace

void RegisterQuickBooksWizard(TQuickBooksWizardRunner runner) { Wizard() = std::move(runner); }

const TQuickBooksWizardRunner& QuickBooksWizard() { return Wizard(); }

} // namespace torvane
