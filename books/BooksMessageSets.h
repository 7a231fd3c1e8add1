#pragma once
// The package's half of a message set's recovery (sales/core/QBMessageSets.h):
// the answers of sets that carried newMessageSetID, kept in the company file
// (table message_sets, made when missing, so older company files still open)
// by owner and id, sealed with the package's key as card numbers are (an
// answer may hold a customer's card number). An answer is kept inside the
// transaction of the set's own writes, so a committed set always has its
// answer and a rolled-back one none. Owners are the signed-in user over HTTP
// and the program of a local connection: one owner never reads another's
// answers. The newest kKeptPerOwner answers of an owner stay.
#include <pugixml.hpp>

#include <cstddef>
#include <optional>
#include <string>

#include "server/ServerDatabase.h"

namespace torvane::books {

// The ids a message set carries (empty when not).
struct TMessageSetIds {
    std::string New;
    std::string Old;
};

class TBooksMessageSets {
public:
    static constexpr std::size_t kKeptPerOwner = 200;

    // The set's ids; raises EBooksStatus (3000) for an empty one or one
    // longer than the form allows.
    static TMessageSetIds Read(const pugi::xml_node& messages);

    // Makes the table when missing.
    static void Prepare(server::TServerDatabase& company);
    // The kept answer of the owner's set; none when never kept or dropped.
    static std::optional<std::string> Answer(server::TServerDatabase& company, const std::string& owner,
                                             const std::string& id);
    // Keeps the answer in the caller's open transaction and drops the owner's
    // oldest beyond kKeptPerOwner.
    static void Keep(server::TServerDatabase& company, const std::string& owner, const std::string& id,
                     const std::string& answer);
};

// The answer to a status check of a set the package does not know.
std::string UnknownMessageSetAnswer();

} // namespace torvane::books
