#pragma once
// Card numbers of customers at rest: the company file keeps each one sealed
// with the package's own key ("books.key" beside the user's secret key, 0600
// in a 0700 folder), never in clear. A customer answer carries the number in
// full, since the desk charges the card on file with it; the package's
// clients all signed in (a remote user of the company file, or the user's
// own program in-process), and no log of the package shows it.
#include <functional>
#include <string>

#include "server/ServerDatabase.h"

namespace torvane::books {

// The sealed form kept in the company file; the empty text stays empty.
std::string SealCardNumber(const std::string& number);

// The number a kept value holds: a sealed one opened, a clear one (a file
// of an earlier version) as it is; empty when a sealed one does not open
// (another user's key, a changed value).
std::string OpenCardNumber(const std::string& kept);

// Other text the company file keeps that may hold card numbers (the kept
// answers of message sets), sealed with the same key; false when a sealed
// text does not open (another user's key, a changed value).
std::string SealPackageText(const std::string& text);
bool OpenPackageText(const std::string& sealed, std::string& text);

// Seals the numbers a company file still keeps in clear (the sample's seed,
// files of an earlier version), in one transaction.
void SealClearCardNumbers(server::TServerDatabase& company);

// Opens the card numbers of one answer's customers as they are written: a
// sealed one with the key read at the first, a clear one as it is.
std::function<std::string(const std::string&)> AnsweredCardNumberOpener();

} // namespace torvane::books
