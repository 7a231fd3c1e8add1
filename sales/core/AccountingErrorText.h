#pragma once
// What the user reads for a failure of the accounting package or of the card
// service: a plain sentence and what to do, by the error's status code. The
// code and the kit's own text stay for the error dialog's details.
#include <string>

#include "sales/core/ibqErrors.h"

namespace torvane {

struct TAccountingErrorText {
    std::string Summary;
    std::string Advice; // may be empty
};

// What a write whose outcome is unknown adds to the kit's text: the user
// reads it as the advice, since the package may have saved the change.
inline constexpr const char* kChangeMayHaveBeenSaved =
    "The change may have been saved: saving the same again does not save it twice.";

// A code without a sentence of its own keeps the kit's text (without the code).
TAccountingErrorText AccountingErrorText(const EIBizQB& error);

} // namespace torvane
