#pragma once
// What one message set may hold, checked before any of it runs, so that
// neither its parse nor its answer grows past what the package budgets for
// a set:
//
// - its text holds at most kMaxRequestMarkup tags and attributes (counted as
//   the "<" and "=" it holds, which no parse can pass), so the parsed
//   document stays within a few tens of megabytes whatever the text packs
//   into its bytes;
// - it holds at most kMaxRequestsPerSet requests (a shop's sets hold one);
// - every response counts toward the answer's bound, a status alone too: a
//   response past it is refused with 3010 (TooLargeStatus), and so is every
//   one after it, as it is past the set's work. The refusals of a whole set,
//   as small as its answer can get, take at most kMaxRefusedAnswerSize (they
//   echo each request's name and requestID).
//
// A set past one of these is refused whole with 3000, unrun.
#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>

#include "books/BooksResponse.h"

namespace torvane::books {

inline constexpr std::size_t kMaxRequestMarkup = 100'000;
inline constexpr std::size_t kMaxRequestsPerSet = 500;
inline constexpr std::size_t kMaxRefusedAnswerSize = std::size_t(1) << 20;

// Why a request text holds more markup than a set may, or "" when it does not.
std::string RequestMarkupFault(std::string_view request);

// The requests of a set as its bounds see them.
struct TSetRequests {
    std::size_t Count = 0;
    // The answer's bytes when every request is refused for its size,
    // envelope included: the least room the set's answer needs.
    std::size_t RefusedAnswerSize = 0;
};

// Raises EBooksStatus (3000) for a set with more requests than a set may
// hold, or whose refusals alone would pass kMaxRefusedAnswerSize.
TSetRequests CheckSetRequests(const pugi::xml_node& messages);

// Refuses the response as too large for the answer, or as past the set's
// work (BooksWorkBudget.h): its results go, and its status (3010) says so.
void TooLargeStatus(TBooksResponse& rs);
void TooMuchWorkStatus(TBooksResponse& rs);

} // namespace torvane::books
