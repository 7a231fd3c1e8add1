#pragma once
// A small journal file of one entry a line, the user's alone (0600 in a 0700
// folder), replaced whole on every change through a temporary copy beside it
// ("<file>.XXXXXX"), so a reader finds either the old entries or the new
// ones, never a mix. A program ended while writing leaves such a copy
// behind: the first read or write of a journal in a run removes them, and a
// copy another running program is writing (it holds the copy's lock until
// the rename) stays.
#include <cstddef>
#include <string>
#include <vector>

namespace torvane {

// The non-empty lines, trimmed; none when the file is missing.
std::vector<std::string> ReadJournalLines(const std::string& file);
// Replaces the file with those lines; raises torvane::Exception naming
// `what` ("The card charge journal") when it cannot be written.
void WriteJournalLines(const std::string& file, const std::vector<std::string>& lines, const std::string& what);
// Removes the temporary copies an ended program left beside the file;
// returns how many.
std::size_t RemoveStrayJournalCopies(const std::string& file);
// The fields of one entry, separated by tabs; empty fields kept, so a line
// without a tab is one field.
std::vector<std::string> SplitJournalFields(const std::string& line);
// A key for a journal's entries made of an address (a server's, a company
// file's): a digest, so the file names no address, and one word (hex).
std::string JournalKey(const std::string& text);

} // namespace torvane
