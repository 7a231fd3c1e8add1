#pragma once
// A test's oracle, never read by the kit: which message set made each object
// of the company file. While the package records it (a test in-process, or
// torvane-books --test-hooks), a set that carried newMessageSetID and added
// objects writes their ids beside its own in the company file (table
// test_made_by, made when missing), in the set's own transaction, so what a
// set made is known after a crash of the package too. The write kill loop's
// careful user answers the settle question truthfully by it; nothing of the
// program's own asks it.
#include <string>
#include <vector>

#include "server/ServerDatabase.h"

namespace torvane::books {

class TBooksMadeBy {
public:
    // Records the TxnID or ListID of every object the answer of set id
    // added, in the caller's open transaction.
    static void Record(server::TServerDatabase& company, const std::string& setId, const std::string& answer);
    // The set that made the object of that id; empty when none recorded.
    static std::string SetOf(server::TServerDatabase& company, const std::string& objectId);
    // The objects the set of that id made.
    static std::vector<std::string> ObjectsOf(server::TServerDatabase& company, const std::string& setId);
};

} // namespace torvane::books
