// The accounting kit's response reading and the stand-in package's request
// parsing, from one input: the first byte chooses.
//
//   even: the rest is a response the kit reads: the envelope walk and its
//         statuses, every response element as a search result, each result
//         as a generic object's aggregate (values by name, an XPath read), the
//         company fields and an address aggregate. A kit error or a
//         conversion error is an answer; anything else is a finding.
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
#include <memory>
#include <sstream>
#include <string>

#include "books/BooksCompanyFile.h"
#include "books/BooksPackage.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqQBObject.h"
#include "sales/core/ibqTransport.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBEntities.h"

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
    int n = 0;
    for (const std::string& request : requests) {
        WriteSeed(folder, "request-" + std::to_string(n), '\1', request);
        WriteSeed(folder, "response-" + std::to_string(n), '\0', State().Package.Process(*State().Company, request));
        ++n;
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
                    QBAmountToCents(item.child(name).text().get());
                } catch (const EConvertError&) {
                }
    } catch (const EQBXMLReadError&) {
    }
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
    if (data[0] % 2 == 0)
        ReadResponse(text);
    else
        AnswerRequest(text);
    return 0;
}
