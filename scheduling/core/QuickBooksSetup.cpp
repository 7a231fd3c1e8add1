#include "QuickBooksSetup.h"

#include <filesystem>

namespace torvane {

bool QuickBooksFileConfigured(const std::string& qbFileName) {
    if (qbFileName.empty())
        return false;
    std::error_code error;
    if (std::filesystem::is_regular_file(qbFileName, error))
        return true;
    return qbFileName.find("URL=") != std::string::npos;
}

namespace {

TQuickBooksWizardRunner& Wizard() {
    static TQuickBooksWizardRunner runner;
    return runner;
}

} // namespace

void RegisterQuickBooksWizard(TQuickBooksWizardRunner runner) { Wizard() = std::move(runner); }

const TQuickBooksWizardRunner& QuickBooksWizard() { return Wizard(); }

} // namespace torvane
