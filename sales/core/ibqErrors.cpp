#include "ibqErrors.h"

namespace torvane {

EIBizQB::EIBizQB(int code, const std::string& text)
    : Exception(Format("%d: %s", code, text.c_str())), code_(code), text_(text) {}

} // namespace torvane
