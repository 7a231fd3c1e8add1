#pragma once
// Where the accounting package is installed: each installed version has a
// key "Software\Intuit\QuickBooks\<version>\" under HKEY_LOCAL_MACHINE of the
// registry store whose value "path" (or that of a key below it) names the
// package's program.
#include <string>

namespace torvane {

// The package's program file name (matched without case).
inline constexpr const char* kQuickBooksProgram = "torvane-books";
inline constexpr const char* kQuickBooksVersionsKey = "Software\\Intuit\\QuickBooks\\";

// The program named by the key's "path", else by the first of its sub-keys
// (in the order the store lists them) that names one; empty when none.
std::string FindQuickBooksExecutable(const std::string& key);

// The program of the highest numbered version key that leads to one; version
// names that are no number are never chosen. Empty when none.
std::string GetQuickBooksExecutablePath();

} // namespace torvane
