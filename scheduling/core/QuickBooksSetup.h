#pragma once
// Whether the accounting package is set up for the desk, from the setting
// "QBFileName": a company file that exists, or a remote connection text
// (one holding "URL=", in capitals).
#include <string>

namespace torvane {

bool QuickBooksFileConfigured(const std::string& qbFileName);

} // namespace torvane
