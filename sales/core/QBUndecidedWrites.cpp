/*
 * Stands between the user and the journal of sent writes, for the package one connection string
 * names. Ask lists what is still undecided, and Settle carries out the user's answer to one of
 * those and returns the words to show. Settled and MarkSeen are a pair for writes that were
 * settled unheard: both derive the same target digest, so the marks go to the entries that were
 * listed. The object holds nothing but the connection string, so every call works out its target
 * anew.
 */
#include "QBUndecidedWrites.h"

#include <pugixml.hpp>

#include <map>

#include "platform/SysUtils.h"
#include "sales/core/MessageSetJournal.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBStatusCodes.h"
#include "sales/core/QBWriteLookup.h"
#include "sales/core/ibqMessageSetRecovery.h"
#include "sales/core/ibqTransport.h"

namespace torvane {

namespace {

// "the invoice No. 1043" of an add's answer; the kind alone when it names
// no number.
std::string SavedName(const std::string& what, const std::string& answer) {
    pugi::xml_document document;
    std::string number;
    // Looks at direct children of the returned records only, so the number of a linked document
    // nested deeper is not taken. If several records have one, the last wins; an answer that does
    // not parse leaves the number empty.
    if (document.load_buffer(answer.data(), answer.size()))
        for (const pugi::xml_node& rs : QBXMLMessages(document).children())
            for (const pugi::xml_node& ret : rs.children())
                if (const pugi::xml_node ref = ret.child("RefNumber"))
                    number = ref.text().get();
    return "the " + what + (number.empty() ? std::string() : " No. " + number);
}

} // namespace

TQBUndecidedWrites::TQBUndecidedWrites(std::string connectionString) : connectionString_(std::move(connectionString)) {}

TQBUndecidedWrites::~TQBUndecidedWrites() { WipeString(connectionString_); }

std::vector<TQBUndecidedWrite> TQBUndecidedWrites::Ask() const {
    const auto send = QBTransportSend(connectionString_);
    std::vector<TQBUndecidedWrite> writes = UndecidedMessageSets(QBMessageSetTarget(connectionString_), send);
    // A write that named its customer by id alone is told by the customer's
    // name, as the package knows it.
    std::map<std::string, std::string> names;
    for (TQBUndecidedWrite& write : writes) {
        if (write.CustomerListID.empty())
            continue;
        // Each ListID is looked up once per call, under the version of the first write that names
        // it. An empty result is kept in the map too, so the package is not asked again for the
        // same customer.
        auto name = names.find(write.CustomerListID);
        if (name == names.end())
            name = names.emplace(write.CustomerListID, QBCustomerFullName(write.Version, write.CustomerListID, send))
                       .first;
        // With no name found, Customer keeps the ListID it came with.
        if (!name->second.empty())
            write.Customer = name->second;
    }
    return writes;
}

std::vector<TQBSettledWrite> TQBUndecidedWrites::Settled() const {
    std::vector<TQBSettledWrite> settled;
    // The values are matched to TQBSettledWrite by position. Its members are all strings, so
    // reordering them would still compile and put values under the wrong names.
    for (const TSettledMessageSet& set :
         TMessageSetJournal().Unseen(MessageSetTargetDigest(QBMessageSetTarget(connectionString_))))
        settled.push_back({set.Id, set.What, set.Customer, set.Document.TxnDate, set.Document.Amount,
                           set.Document.RefNumber, set.SentAt, set.SettledAt, set.Refusal});
    return settled;
}

void TQBUndecidedWrites::MarkSeen(const std::vector<TQBSettledWrite>& seen) const {
    std::vector<std::string> ids;
    // Only the writes passed in are marked; one settled after the list was fetched stays unseen
    // and is told next time.
    for (const TQBSettledWrite& write : seen)
        ids.push_back(write.Id);
    TMessageSetJournal().MarkSeen(MessageSetTargetDigest(QBMessageSetTarget(connectionString_)), ids);
}

std::string TQBUndecidedWrites::Settle(const TQBUndecidedWrite& write, const TQBSettleAnswer& answer) const {
    // Checked before anything is sent or settled. Later is let through, as it changes nothing.
    if (write.Open && answer.Choice != TQBSettleChoice::Later)
        throw EIBizQB(qb_codes::kEarlierWriteUndecided, std::string(kQBNotAnsweredYet) +
                                                            " about it: it is asked about again once QuickBooks can "
                                                            "be reached.");
    const std::string target = QBMessageSetTarget(connectionString_);
    switch (answer.Choice) {
    case TQBSettleChoice::InTheBooks: {
        std::string made;
        // An error thrown here skips the text below, so the user is not told of an outcome that
        // was not reached. If made stays empty, the text names no document.
        SettleQBSetInTheBooks(target, write, answer.CandidateId, QBTransportSend(connectionString_), &made);
        return made.empty() ? "It is taken as in the books." : "It is taken as " + SavedName(write.What, made) + ".";
    }
    case TQBSettleChoice::SendAgain: {
        std::string sent;
        // Sent through the whole recovery, under its own id.
        SettleQBSetNotInTheBooks(target, write, write.Readable, QBTransportSend(connectionString_), &sent);
        // Tested after the call, which unreadable writes go through as well with their flag false;
        // there is no answer to name for them.
        if (!write.Readable)
            return "It cannot be sent again from here: enter it again.";
        return "It was sent again: " + SavedName(write.What, sent) + " is in the books.";
    }
    case TQBSettleChoice::Later:
        break;
    }
    // Reached by Later: an empty text, with nothing to tell.
    return {};
}

} // namespace torvane
