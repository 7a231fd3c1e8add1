/*
 * Builds the message from code and text: 751 and "Busy" give "751: Busy".
 */
#include "ibqErrors.h"

namespace torvane {

EIBizQB::EIBizQB(int code, const std::string& text, bool answerLost)
    : Exception(Format("%d: %s", code, text.c_str())), code_(code), text_(text), answerLost_(answerLost) {}

} // namespace torvane
