/*
 * Turns an accounting exception into the summary, advice and original message the error dialog
 * shows; an error of another type yields nothing.
 */
#include "AccountingErrorReport.h"

#include "sales/core/AccountingErrorText.h"

namespace torvane {

std::optional<TErrorReport> DescribeAccountingError(const std::exception& error) {
    const auto* accounting = dynamic_cast<const EIBizQB*>(&error);
    if (!accounting)
        return std::nullopt;
    const TAccountingErrorText text = AccountingErrorText(*accounting);
    return TErrorReport{text.Summary, text.Advice, accounting->what()};
}

} // namespace torvane
