// The accounting kit's response reading and the stand-in package's request
// parsing, from one input: the first byte chooses.
//
//   even: the rest is a response the kit reads: the envelope walk and its
//         statuses, every response element as a search result, each result
//         as a generic object's aggregate (values by name, an XPath read), the
//         company fields and an address aggregate; each result also as the
//         aggregate of the kit's customer, employee and documents and as a
//         customer record; the whole text as a transaction and a
//         received-payment query's answer, and as the accounting lists'
//         entries and item and item-group answers; and as a query's answer
//         read in slices as it arrives, which must read as the whole does.
//         A kit error, a reader error or a conversion error is an answer;
//         anything else is a finding.
//   odd:  the rest is a request text for the package over a copy of the
//         sample company file (built once per process in a temporary
//         folder). Every request must be answered with a qbXML response that
//         parses and carries a status; an exception out of the package, a
//         crash or a sanitizer report is a finding.
//
// With TORVANE_FUZZ_SEEDS=<folder> the initialisation writes a few real
// requests and responses there first, as a seed corpus.
#include <pugixml.hpp>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "books/BooksCompanyFile.h"
#include "books/BooksPackage.h"
#include "sales/core/QBAnswerSlicer.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqEmployee.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqEstimate.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/core/ibqTransport.h"
#include "sales/core/ibqXml.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBCustomer.h"
#include "sales/core/uQBEntities.h"
#include "sales/core/uQBInventory.h"
#include "sales/core/uQBLists.h"
#include "sales/core/uQBReceivedPayments.h"
#include "sales/core/uQBTransactions.h"

using namespace torvane;

namespace {

struct TState {
    std::shared_ptr<server::TServerDatabase> Company;
    books::TBooksPackage Package;
};

TState& State() {
    static TState* state = [] {
        const std::string folder =
            (std::filesystem::temp_directory_path() / ("torvane-fuzz-books-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(folder);
        // The package's key of the card numbers lives in this home, not the user's.
        setenv("TORVANE_HOME", folder.c_str(), 1);
        const std::string file = folder + "/Fuzz.qbw";
        books::CreateCompanyFile(file);
        auto* created = new TState;
        created->Company = books::OpenCompanyFile(file);
        return created;
    }();
    return *state;
}

void WriteSeed(const std::string& folder, const std::string& name, char kind, const std::string& text) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out << kind << text;
}

void WriteSeeds() {
    const char* folder = std::getenv("TORVANE_FUZZ_SEEDS");
    if (!folder)
        return;
    std::filesystem::create_directories(folder);
    const std::string requests[] = {
        QBXMLRequestText("2.1", "<CompanyQueryRq></CompanyQueryRq>"),
        QBXMLRequestText("4.0", "<CustomerQueryRq><NameFilter><MatchCriterion>StartsWith</MatchCriterion><Name>B"
                                "</Name></NameFilter>" +
                                    IncludeRetElements(QBCustomerElements()) + "</CustomerQueryRq>"),
        QBXMLRequestText("4.0", "<ItemQueryRq><ActiveStatus>ActiveOnly</ActiveStatus><MaxReturned>3</MaxReturned>"
                                "<OwnerID>0</OwnerID></ItemQueryRq>"),
        QBXMLRequestText("2.1", "<SalesOrderQueryRq><TxnDateRangeFilter><FromTxnDate>2020-01-01</FromTxnDate>"
                                "</TxnDateRangeFilter><RefNumberFilter><MatchCriterion>Contains</MatchCriterion>"
                                "<RefNumber>60</RefNumber></RefNumberFilter><IncludeLineItems>true</IncludeLineItems>"
                                "<MaxReturned>2</MaxReturned></SalesOrderQueryRq>"),
        QBXMLRequestText("6.0", "<InvoiceAddRq><InvoiceAdd><CustomerRef><ListID>80000001-1260000001</ListID>"
                                "</CustomerRef><LinkToTxnID>1A64-1263000100</LinkToTxnID></InvoiceAdd>"
                                "</InvoiceAddRq>"),
        QBXMLRequestText("2.1", "<SalesRepQueryRq><ActiveStatus>All</ActiveStatus></SalesRepQueryRq>"),
    };
    // The documents, customers and payments.
    const std::string documents[] = {
        QBXMLRequestText("4.0", "<TransactionQueryRq><TransactionEntityFilter><FullName>Brightwater Realty</FullName>"
                                "</TransactionEntityFilter><TransactionTypeFilter><TxnTypeFilter>Invoice"
                                "</TxnTypeFilter></TransactionTypeFilter>" +
                                    IncludeRetElements(QBTransactionElements()) + "</TransactionQueryRq>"),
        QBXMLRequestText("4.1", "<ReceivePaymentQueryRq><TxnDateRangeFilter><FromTxnDate>2020-01-01</FromTxnDate>"
                                "</TxnDateRangeFilter>" +
                                    IncludeRetElements(QBReceivedPaymentElements()) + "</ReceivePaymentQueryRq>"),
        QBXMLRequestText("3.0", "<CustomerAddRq><CustomerAdd><Name>Fuzz &amp; Sons</Name><BillAddress><Addr1>1 Main"
                                "</Addr1></BillAddress><CreditLimit>100.00</CreditLimit><CreditCardInfo>"
                                "<ExpirationYear>2030</ExpirationYear></CreditCardInfo></CustomerAdd></CustomerAddRq>"),
        QBXMLRequestText("3.0", "<SalesOrderAddRq><SalesOrderAdd><CustomerRef><ListID>80000003-1260000003</ListID>"
                                "</CustomerRef><Memo>m</Memo><SalesOrderLineAdd><ItemRef><ListID>80000101-1263104401"
                                "</ListID></ItemRef><Quantity>2</Quantity><Rate>549.00</Rate></SalesOrderLineAdd>"
                                "</SalesOrderAdd></SalesOrderAddRq>"),
        QBXMLRequestText("3.0", "<InvoiceModRq><InvoiceMod><TxnID>3A66-1264000102</TxnID><EditSequence>1"
                                "</EditSequence><Memo>stale</Memo></InvoiceMod></InvoiceModRq>"),
        QBXMLRequestText("4.1", "<ReceivePaymentAddRq><ReceivePaymentAdd><CustomerRef><ListID>80000003-1260000003"
                                "</ListID></CustomerRef><TotalAmount>10.00</TotalAmount><AppliedToTxnAdd><TxnID>"
                                "3A66-1264000102</TxnID><PaymentAmount>10.00</PaymentAmount></AppliedToTxnAdd>"
                                "</ReceivePaymentAdd></ReceivePaymentAddRq>"),
    };
    // The lists' raw queries.
    const std::string lists[] = {
        TQBInventoryItemList::RequestText(true),
        TQBInventoryItem::RefreshRequestText("80000101-1263104401"),
        QBXMLRequestText("4.0", "<ItemGroupQueryRq><IncludeRetElement>ItemGroupLine</IncludeRetElement>"
                                "</ItemGroupQueryRq>"),
        QBXMLRequestText("2.1", "<ClassQueryRq></ClassQueryRq>"),
    };
    // Each request with the package's answer to it, named by group.
    const struct {
        const char* Prefix;
        const std::string* Begin;
        const std::string* End;
    } kGroups[] = {{"list-", std::begin(lists), std::end(lists)},
                   {"document-", std::begin(documents), std::end(documents)},
                   {"", std::begin(requests), std::end(requests)}};
    for (const auto& group : kGroups) {
        int n = 0;
        for (const std::string* request = group.Begin; request != group.End; ++request, ++n) {
            const std::string prefix = group.Prefix;
            WriteSeed(folder, prefix + "request-" + std::to_string(n), '\1', *request);
            WriteSeed(folder, prefix + "response-" + std::to_string(n), '\0',
                      State().Package.Process(*State().Company, *request));
        }
    }
}

// Runs a read that may fail as a reader or a conversion fails.
template <class Read> void ToleratingReadErrors(Read&& read) {
    try {
        read();
    } catch (const EConvertError&) {
    } catch (const EQBXMLReadError&) {
    }
}

void ReadResponse(const std::string& text) {
    try {
        pugi::xml_document document;
        const pugi::xml_node messages = ParseQBXMLResponse(text, document);
        try {
            CheckQBXMLStatus(messages);
        } catch (const EIBizQB&) {
        }
        for (const pugi::xml_node& response : messages.children())
            for (const pugi::xml_node& ret : response.children()) {
                if (ret.type() != pugi::node_element)
                    continue;
                std::ostringstream aggregate;
                ret.print(aggregate, "", pugi::format_raw);
                TibqQBObject object;
                object.SetQBResponseAggregate(aggregate.str());
                for (const char* name : {"ListID", "FullName", "Address", "BillAddress", "TxnID", "IsActive"})
                    object.GetProperty(name);
                object.GetXPathValue("/*/PreferredPaymentMethodRef/FullName");
                TibqAddress address;
                address.SetAggregate(object.GetProperty("BillAddress"));
                TQBEntity entity;
                try {
                    entity.LoadFromObject(object);
                } catch (const EConvertError&) {
                }
            }
    } catch (const EIBizQB&) {
    }
    try {
        const TQBResponseReader reader(text);
        for (const pugi::xml_node& item : reader.Rets("ItemQueryRq", IsItemRetTag))
            for (const char* name : {"SalesPrice", "QuantityOnHand"})
                try {
                    QBAmountCents(item.child(name).text().get());
                } catch (const EConvertError&) {
                }
    } catch (const EQBXMLReadError&) {
    }
}

template <class Component> void ReadAsComponent(const std::string& aggregate) {
    try {
        Component().SetQBResponseAggregate(aggregate);
    } catch (const EIBizQB&) {
    }
}

void ReadAsCustomerRecord(const pugi::xml_node& ret) {
    ToleratingReadErrors([&] {
        TQBCustomer customer;
        customer.LoadFromNode(ret);
        customer.LoadFromXML(customer.GetCustomerRetXML());
    });
}

template <class List> void ReadAsListAnswer(const std::string& text) {
    ToleratingReadErrors([&] { List().ReadResponse(text); });
}

template <class Entry> void ReadAsEntry(const TibqQBObject& object) {
    ToleratingReadErrors([&] { Entry().LoadFromObject(object); });
}

// Hands every Ret element of a response, with its markup, to read.
template <class Read> void ForEachRet(const std::string& text, Read&& read) {
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size()))
        return;
    for (const pugi::xml_node& response : document.child("QBXML").child("QBXMLMsgsRs").children())
        for (const pugi::xml_node& ret : response.children()) {
            if (ret.type() != pugi::node_element)
                continue;
            std::ostringstream out;
            ret.print(out, "", pugi::format_raw);
            read(ret, out.str());
        }
}

// Every Ret as the kit's customer, employee and documents and as a customer
// record; the whole text as the answer of the two raw queries.
void ReadDocuments(const std::string& text) {
    static void (*const kComponents[])(const std::string&) = {
        ReadAsComponent<TibqCustomer>, ReadAsComponent<TibqEmployee>, ReadAsComponent<TibqSalesOrder>,
        ReadAsComponent<TibqInvoice>, ReadAsComponent<TibqEstimate>};
    ForEachRet(text, [](const pugi::xml_node& ret, const std::string& aggregate) {
        for (const auto read : kComponents)
            read(aggregate);
        ReadAsCustomerRecord(ret);
    });
    ReadAsListAnswer<TQBTransactionList>(text);
    ReadAsListAnswer<TQBReceivedPaymentList>(text);
}

// The query's records and error as the kit reads the whole answer, and as
// read in slices while it arrives (cut at every 7th byte): they must agree.
void ReadSlicedAsWhole(const std::string& text) {
    const std::string request = "TransactionQueryRq";
    const auto records = [](const pugi::xml_node& parent, std::string& into) {
        for (const pugi::xml_node& record : parent.children())
            if (record.type() == pugi::node_element) {
                std::ostringstream out;
                record.print(out, "", pugi::format_raw);
                into += out.str() + "\n";
            }
    };
    std::string whole;
    int wholeCode = 0;
    try {
        pugi::xml_document document;
        const pugi::xml_node messages = ParseQBXMLResponse(text, document);
        CheckQBXMLStatus(messages);
        records(ChildNoCase(messages, QBResponseName(request)), whole);
    } catch (const EIBizQB& error) {
        wholeCode = error.Code();
        whole.clear();
    }
    std::string sliced;
    int slicedCode = 0;
    try {
        TQBAnswerSlicer slicer(
            request, [&](const pugi::xml_node& parent) { records(parent, sliced); }, 16);
        for (std::size_t at = 0; at < text.size(); at += 7)
            slicer.Write(std::string_view(text).substr(at, 7));
        slicer.Finish();
    } catch (const EIBizQB& error) {
        slicedCode = error.Code();
        sliced.clear();
    }
    if (wholeCode != slicedCode || whole != sliced)
        std::abort();
}

// The accounting lists: every Ret as each list's entry through the generic
// object, the whole text as an item and an item-group answer.
void ReadLists(const std::string& text) {
    static void (*const kEntries[])(const TibqQBObject&) = {
        ReadAsEntry<TQBDateDrivenTerm>, ReadAsEntry<TQBStandardTerm>, ReadAsEntry<TQBSalesRep>,
        ReadAsEntry<TQBSalesTaxCode>,   ReadAsEntry<TQBItemSalesTax>, ReadAsEntry<TQBNamedEntity>,
        ReadAsEntry<TQBClass>};
    ForEachRet(text, [](const pugi::xml_node&, const std::string& aggregate) {
        TibqQBObject object;
        try {
            object.SetQBResponseAggregate(aggregate);
        } catch (const EIBizQB&) {
            return;
        }
        for (const auto read : kEntries)
            read(object);
    });
    ReadAsListAnswer<TQBInventoryItemList>(text);
    ReadAsListAnswer<TQBInventoryGroupList>(text);
}

void AnswerRequest(const std::string& text) {
    const std::string response = State().Package.Process(*State().Company, text);
    pugi::xml_document document;
    if (!document.load_buffer(response.data(), response.size()))
        std::abort();
    const pugi::xml_node messages = document.child("QBXML").child("QBXMLMsgsRs");
    if (!messages)
        std::abort();
    if (!messages.attribute("statusCode") && !messages.first_child().attribute("statusCode"))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    State();
    WriteSeeds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        ReadResponse(text);
        ReadDocuments(text);
        ReadLists(text);
        ReadSlicedAsWhole(text);
    } else
        AnswerRequest(text);
    return 0;
}
