/*
 * Checks a message set against fixed limits before it is run and words the refusals for responses
 * that grow too large. RequestMarkupFault works on the raw text, so it can be asked before
 * parsing; CheckSetRequests needs the parsed messages. The latter adds up what the answer would
 * take if every request were refused, measuring the real refusals that TooLargeStatus and
 * TooMuchWorkStatus write.
 */
#include "BooksSetBounds.h"

#include <algorithm>

#include "books/BooksStatus.h"
#include "platform/SysUtils.h"
#include "sales/core/QBEnvelope.h"

namespace torvane::books {

namespace {

// The declaration, QBXML and QBXMLMsgsRs with a message set's id and status
// around the responses.
constexpr std::size_t kEnvelopeSize = 512;

// The larger of the request's refusals.
std::size_t RefusedSize(const pugi::xml_node& rq) {
    // A throwaway response gets the name and requestID that the real refusal would echo, so long
    // ones are counted at their written size.
    TBooksResponse rs(QBResponseName(rq.name()));
    if (const pugi::xml_attribute id = rq.attribute("requestID"))
        rs.SetAttribute("requestID", id.value());
    TooLargeStatus(rs);
    const std::size_t tooLarge = rs.WrittenSize();
    // The second status replaces the first one's attributes in place, so each measurement holds
    // one message only.
    TooMuchWorkStatus(rs);
    return std::max(tooLarge, rs.WrittenSize());
}

} // namespace

std::string RequestMarkupFault(std::string_view request) {
    // Every element and attribute the parse makes starts with "<" or holds "=".
    const auto markup = static_cast<std::size_t>(std::count(request.begin(), request.end(), '<') +
                                                 std::count(request.begin(), request.end(), '='));
    // The count never falls short but may run high, since "=" inside plain text counts too. The
    // text <a b="1">x</a> counts 3: two "<" and one "=". Exactly kMaxRequestMarkup still passes.
    if (markup <= kMaxRequestMarkup)
        return {};
    return Format("The request holds more markup than the package reads in one message set (at most %zu tags and "
                  "attributes); send its requests in several message sets.",
                  kMaxRequestMarkup);
}

TSetRequests CheckSetRequests(const pugi::xml_node& messages) {
    TSetRequests set;
    // The envelope is counted first, so even a set without requests needs 512 bytes.
    set.RefusedAnswerSize = kEnvelopeSize;
    for (const pugi::xml_node& rq : messages.children()) {
        if (rq.type() != pugi::node_element)
            continue;
        // Counts before comparing: the 500th request passes and the 501st throws. Nodes that are
        // not elements were skipped above and do not count.
        if (++set.Count > kMaxRequestsPerSet)
            throw EBooksStatus(qb_codes::kNotQBXML,
                               Format("A message set holds at most %zu requests; send the others in later message "
                                      "sets.",
                                      kMaxRequestsPerSet));
        // Two requests whose larger refusals take 300 bytes each bring the total to 512 + 300 +
        // 300 = 1112. Checking inside the loop stops at the first request that passes the limit.
        set.RefusedAnswerSize += RefusedSize(rq);
        if (set.RefusedAnswerSize > kMaxRefusedAnswerSize)
            throw EBooksStatus(qb_codes::kNotQBXML,
                               Format("The names and requestIDs of the message set's requests are too long: its "
                                      "answer would pass %zu bytes even with every request refused.",
                                      kMaxRefusedAnswerSize));
    }
    return set;
}

void TooLargeStatus(TBooksResponse& rs) {
    // Results go first, so that only the status is left to send; attributes already set, such as
    // requestID, stay and still tie the answer to its request.
    rs.ClearResults();
    rs.SetStatus(qb_codes::kAnswerTooLarge, "Error",
                 "The answer would be larger than the package sends; ask for fewer objects (MaxReturned, a filter, "
                 "fewer requests).");
}

// Shares its status code with TooLargeStatus, so only the message tells the two apart. A change to
// either wording also changes what RefusedSize measures.
void TooMuchWorkStatus(TBooksResponse& rs) {
    rs.ClearResults();
    rs.SetStatus(qb_codes::kAnswerTooLarge, "Error",
                 "The message set asks more work of the company file than one set may; ask for fewer objects "
                 "(MaxReturned, a filter, fewer requests).");
}

} // namespace torvane::books
