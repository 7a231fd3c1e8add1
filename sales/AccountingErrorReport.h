#pragma once
// The error dialog's report for the accounting package's and the card
// service's failures: the plain sentence first, the code and the kit's text
// under Details. Registered with DescribeError by the sales module.
#include <exception>
#include <optional>

#include "app/kit/ErrorReport.h"

namespace torvane {

// Nothing for an error that is not the accounting kit's.
std::optional<TErrorReport> DescribeAccountingError(const std::exception& error);

} // namespace torvane
