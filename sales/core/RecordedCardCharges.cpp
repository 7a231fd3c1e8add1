/*
 * Looks up the payment of an approved card charge in the package, and at start sorts the charge
 * journal by such look-ups. PackageRecordsCharge sends one query for the customer's payments and
 * scans the answer. ReadUnrecordedCharges receives its check as a function, takes out of the
 * journal the charges it confirms and returns the rest in the notice.
 */
#include "RecordedCardCharges.h"

#include "sales/core/QBEnvelope.h"
#include "sales/core/ibqTransport.h"
#include "sales/core/ibqXml.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

bool PackageRecordsCharge(const std::string& connectionString, const std::string& customerListId,
                          const std::string& customerFullName, const std::string& transactionId) {
    // An empty id names no charge, and it could equal the empty text read from a payment that
    // carries none.
    if (transactionId.empty())
        return false;
    const std::string customer =
        customerListId.empty() ? XmlElement("FullName", customerFullName) : XmlElement("ListID", customerListId);
    const std::string answer =
        ExchangeQBXML(connectionString, QBXMLRequestText("3.0", "<ReceivePaymentQueryRq><EntityFilter>" + customer +
                                                                    "</EntityFilter></ReceivePaymentQueryRq>"));
    pugi::xml_document document;
    const pugi::xml_node messages = ParseQBXMLResponse(answer, document);
    // Checked before the scan, because a refused query without payments would otherwise read as
    // "not recorded".
    CheckQBXMLStatus(messages);
    for (const pugi::xml_node& payment : ChildNoCase(messages, "ReceivePaymentQueryRs").children("ReceivePaymentRet"))
        if (Trim(PathText(payment, "CreditCardTxnInfo/CreditCardTxnResultInfo/CreditCardTransID")) == transactionId)
            return true;
    return false;
}

std::string TUnrecordedChargeNotice::Text() const { return UnrecordedChargesMessage(Unrecorded, Unreadable); }

TUnrecordedChargeNotice ReadUnrecordedCharges(TCardChargeJournal& journal, const TChargeRecordedCheck& recorded) {
    journal.RemoveStrayCopies();
    TJournalContents contents = journal.Read();
    TUnrecordedChargeNotice notice;
    notice.Unreadable = contents.Unreadable;
    for (TJournaledCharge& charge : contents.Entries) {
        bool found = false;
        try {
            found = !charge.TransactionId.empty() && recorded(charge);
        } catch (const std::exception&) {
            // Not known: the user is told, as before the package could be asked.
        }
        // A charge that was found stays off the notice even when its removal fails.
        if (found) {
            try {
                journal.Remove(charge.Id);
            } catch (const std::exception&) {
                // Still recorded: the next start finds it so again.
            }
        } else
            notice.Unrecorded.push_back(std::move(charge));
    }
    return notice;
}

} // namespace torvane
