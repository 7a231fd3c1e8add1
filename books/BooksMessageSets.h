#pragma once
// The package's half of a message set's recovery (sales/core/QBMessageSets.h):
// the answers of sets that carried newMessageSetID, kept in the company file
// (table message_sets, made when missing, so older company files still open)
// by owner and id, sealed with the package's key as card numbers are (an
// answer may hold a customer's card number). An answer is kept inside the
// transaction of the set's own writes, so a committed set always has its
// answer and a rolled-back one none. Owners are the signed-in user over HTTP
// and the program of a local connection: one owner never reads another's
// answers. The newest kKeptPerOwner answers of an owner stay, and of those
// no more than kKeptBytesPerOwner: a set's answer is held below
// kMaxKeptAnswerSize, so the newest always stays. Only a set that changes
// the company file is kept: one of queries alone takes no write lock and
// keeps nothing (running it again changes nothing).
#include <pugixml.hpp>

#include <cstddef>
#include <optional>
#include <string>

#include "server/ServerDatabase.h"

namespace torvane::books {

// A set's id the package keeps, as a set sent again or a status check finds
// it: none, its answer, an answer that no longer opens (sealed with another
// key: 9002, no stored response), or one kept for another request (the
// checksum of the request differs: 9001).
struct TKeptMessageSet {
    enum TState { None, Kept, Unopenable, OtherRequest } State = None;
    std::string Answer;
};

// The ids a message set carries (empty when not).
struct TMessageSetIds {
    std::string New;
    std::string Old;
};

class TBooksMessageSets {
public:
    static constexpr std::size_t kKeptPerOwner = 200;
    // The bytes of an owner's kept answers, as kept (sealed).
    static constexpr std::size_t kKeptBytesPerOwner = std::size_t(8) << 20;
    // The bound of a kept set's answer (status 3010 past it, as for any
    // answer): sealed, it stays below kKeptBytesPerOwner.
    static constexpr std::size_t kMaxKeptAnswerSize = std::size_t(4) << 20;

    // The set's ids; raises EBooksStatus: 3000 for an empty one, 9004 for
    // one longer than the form allows.
    static TMessageSetIds Read(const pugi::xml_node& messages);
    // Whether the set's answer is kept: it carries newMessageSetID and
    // holds a request that changes the company file.
    static bool Kept(const pugi::xml_node& messages, const TMessageSetIds& ids);

    // Makes the table when missing.
    static void Prepare(server::TServerDatabase& company);
    // The kept answer of the owner's set; none when never kept or dropped.
    // Only reads (a file that never kept an answer stays as it is).
    static std::optional<std::string> Answer(server::TServerDatabase& company, const std::string& owner,
                                             const std::string& id);
    // The owner's set of that id; a checksum given is compared with the one
    // kept with it (sets kept before checksums were pass).
    static TKeptMessageSet Find(server::TServerDatabase& company, const std::string& owner, const std::string& id,
                                const std::string& checksum);
    // Keeps the request's checksum with the owner's kept set, in the caller's
    // open transaction (the column is added to an older table).
    static void KeepChecksum(server::TServerDatabase& company, const std::string& owner, const std::string& id,
                             const std::string& checksum);
    // The checksum of a request text.
    static std::string Checksum(const std::string& request);
    // What the package answers a set sent again under a kept id (checksum
    // of its request) or a status check (no checksum): the kept answer,
    // 9002 or 9001; none when the owner keeps no set of that id.
    static std::optional<std::string> AnswerAgain(server::TServerDatabase& company, const std::string& owner,
                                                  const std::string& id, const std::string& checksum);
    // Keeps the answer in the caller's open transaction and drops the owner's
    // oldest beyond kKeptPerOwner or kKeptBytesPerOwner (never the newest).
    // Raises EBooksStatus (3010) for an answer past kMaxKeptAnswerSize: it
    // is not kept, and the caller's set must not commit.
    static void Keep(server::TServerDatabase& company, const std::string& owner, const std::string& id,
                     const std::string& answer);
};

// The answer to a status check of a set the package does not know.
std::string UnknownMessageSetAnswer();
// The answer of a set status other than 0 and 600 (9001, 9002, 9004), with
// its message; nothing of the set ran.
std::string MessageSetStatusAnswer(int code, const std::string& message);

} // namespace torvane::books
