#pragma once
// An invoice add left undecided through a scripted package: its answer lost
// and invoices like it in the books, so that only the user can settle it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sales/core/AccountingSession.h"
#include "sales/core/MessageSetJournal.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqTransport.h"
#include "tests/sales/core/ScriptedPackage.h"

namespace torvane::test {

// The package's answer to an invoice query: the invoices of these ids.
inline std::string Invoices(const std::vector<std::string>& ids) {
    std::string rets;
    for (const std::string& id : ids)
        rets += "<InvoiceRet><TxnID>" + id +
                "</TxnID><CustomerRef><ListID>C-1</ListID><FullName>Harbor Fleet</FullName></CustomerRef>"
                "<TxnDate>2031-05-06</TxnDate><RefNumber>R" +
                id +
                "</RefNumber><Subtotal>12.50</Subtotal><InvoiceLineRet><Amount>12.50</Amount></InvoiceLineRet>"
                "</InvoiceRet>";
    return "<QBXML><QBXMLMsgsRs><InvoiceQueryRs statusCode=\"" + std::string(ids.empty() ? "1" : "0") +
           "\" statusSeverity=\"Info\">" + rets + "</InvoiceQueryRs></QBXMLMsgsRs></QBXML>";
}

// The package cannot tell whether a message set reached it.
inline const std::string kStatusUnknown = "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"600\"/></QBXML>";

// Removes the journal of sent writes.
inline void ClearWriteJournal() {
    const TMessageSetJournal journal;
    for (const std::string& file : {journal.File(), journal.LogFile(), journal.SetAsideFile(),
                                    std::filesystem::path(journal.File()).replace_extension(".unseen").string()})
        std::filesystem::remove(file);
}

// An invoice add for the customer whose answer was lost and that the
// invoices of the ids Alike make undecided (the scripted package is the
// registered one).
inline void LeaveInvoiceUndecided(TScriptedPackage& package, const std::string& customer,
                                  const std::vector<std::string>& alike) {
    package.script = {Invoices({}), "", kStatusUnknown, Invoices(alike)};
    const std::string add = QBXMLRequestText(
        "3.0", "<InvoiceAddRq><InvoiceAdd><CustomerRef><ListID>" + customer +
                   "</ListID></CustomerRef><TxnDate>2031-05-06</TxnDate><InvoiceLineAdd><Amount>12.50</Amount>"
                   "</InvoiceLineAdd></InvoiceAdd></InvoiceAddRq>");
    EXPECT_THROW(ExchangeQBXML(AccountingSession().GetConnectionString(), add), EIBizQB);
}

} // namespace torvane::test
