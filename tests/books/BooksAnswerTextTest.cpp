// The package writes its answers as text, without a document in memory; the
// bytes stay those the document form gave: each row's Ret as a pugixml tree
// built column by column and written with format_raw, and every whole answer
// exactly what pugixml writes for the tree it carries.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "books/BooksResponse.h"
#include "books/BooksRetWriter.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBValues.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

using books::TNameSet;
using books::TRetWriter;
using server::TSqlStatement;

// Text no reader may see changed: markup characters, quotes, control
// characters kept and escaped, non-ASCII and a byte that is no UTF-8.
const std::string kAwkward = "Tom & Jerry's <\"Car\" Audio> \x01\x1f\ttab\r\nline Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x80\x94 \xFF";

// Serialises one node with its subtree and no indentation or line breaks, so the result can be
// compared byte for byte with what the package writes.
std::string Printed(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// ---- the document form, as the package built its answers before -----------

pugi::xml_node DocumentRet(const TSqlStatement& row, pugi::xml_node parent, const std::string& retName) {
    int first = 0;
    std::string name = retName;
    // A first column called "@Ret" carries the element name for its row and holds no data, so the
    // loop below starts at column 1. With 'Item' || kind || 'Ret' a kind of X gives ItemXRet, and
    // retName is ignored.
    if (row.ColumnCount() > 0 && row.ColumnName(0) == "@Ret") {
        name = row.Text(0);
        first = 1;
    }
    pugi::xml_node ret = parent.append_child(name.c_str());
    for (int column = first; column < row.ColumnCount(); ++column) {
        // A NULL is skipped before its path is walked, so it leaves no aggregate behind either: a
        // NULL under "Gone/Inside" makes no Gone element.
        if (row.IsNull(column))
            continue;
        std::string path = row.ColumnName(column);
        const char kind = path.empty() ? ' ' : path[0];
        // The first character of a column name can be a type mark and is no part of the element
        // name. kind was read before the erase, so the value below can still be chosen by it:
        // "$Balance" goes through QBAmountText and lands in Balance, while '#' only loses its mark
        // and is copied as text.
        if (kind == '$' || kind == '?' || kind == '#')
            path.erase(0, 1);
        const std::string value = kind == '$'   ? QBAmountText(row.Int64(column))
                                  : kind == '?' ? std::string(QBBoolText(row.Int(column) != 0))
                                                : row.Text(column);
        // Empty text counts as NULL and writes nothing, but a single space is a value and stays.
        // SetUp stores one of each, in bill_city and phone.
        if (value.empty())
            continue;
        pugi::xml_node at = ret;
        std::size_t start = 0;
        // Walks the aggregates in front of the last slash, making those that are not there yet.
        // "A/B/C" makes A and B and leaves start at C; "A/B/D" right after it goes into the same
        // B.
        for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
            const std::string aggregate = path.substr(start, slash - start);
            pugi::xml_node last = at.last_child();
            // Only the last child is reused, so columns of one aggregate have to be adjacent to
            // share an element. BillAddress/City, Phone, BillAddress/State gives two BillAddress
            // elements once Phone has a value. A plain Name followed by "Name/ListID" puts ListID
            // inside that Name, behind its text.
            at = last && aggregate == last.name() ? last : at.append_child(aggregate.c_str());
            start = slash + 1;
        }
        // The value element is appended without a look for an existing one of that name. A path
        // without a slash leaves start at 0 and is used whole.
        at.append_child(path.substr(start).c_str()).text().set(value.c_str());
    }
    return ret;
}

// Removes the direct children of a Ret that are not in the set; an empty set keeps them all.
// Deeper levels are not looked at, so "BillAddress" keeps the whole address and a nested Ret is
// kept or dropped as one.
void KeepIncluded(pugi::xml_node ret, const TNameSet& included) {
    if (included.empty())
        return;
    for (pugi::xml_node child = ret.first_child(); child;) {
        // Taken before the removal, because remove_child destroys the node and its link to the
        // next sibling.
        const pugi::xml_node next = child.next_sibling();
        if (!included.contains(std::string_view(child.name())))
            ret.remove_child(child);
        child = next;
    }
}

// ---- rows of the company file, both ways -------------------------------------

struct TRowsCase {
    const char* Name;
    // The column names are the element paths, with the type marks DocumentRet strips.
    std::string Select;
    // Left empty when the query names each row's element in an "@Ret" column.
    std::string RetName;
    // Rows written inside each Ret, selected by the Ret row's first column.
    std::string NestedSelect;
    std::string NestedName;
    // Names of direct children to keep; empty means no restriction.
    TNameSet Included;
    // The values of this column pass through an opener that empties them.
    std::string EmptiedColumn;
};

// Opens the base fixture's company file a second way, as a database the tests can query, change
// and hand to the package themselves.
class BooksAnswerText : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        // The first UPDATE below uses ?1 for five columns, so one Bind fills them all. It also
        // sets bill_city to an empty string and phone to one space, the two values on either side
        // of the rule that empty text writes no element.
        company_ = books::OpenCompanyFile(companyFile_);
        // One customer and one invoice line with awkward text throughout.
        company_
            ->Prepare("UPDATE customers SET name = ?1, company_name = ?1, notes = ?1, bill_addr2 = ?1, "
                      "bill_city = '', ship_city = ?1, phone = ' ' WHERE list_id = (SELECT min(list_id) FROM "
                      "customers WHERE parent_list_id IS NULL)")
            .Bind(1, kAwkward)
            .Execute();
        // The lowest id picks one definite line, which the cases with nested invoice lines then
        // read.
        company_
            ->Prepare("UPDATE txn_lines SET description = ?1 WHERE txn_line_id = (SELECT min(txn_line_id) FROM "
                      "txn_lines)")
            .Bind(1, kAwkward)
            .Execute();
    }

    // The rows written by TRetWriter and by the document form, each as the
    // response element holding them.
    std::pair<std::string, std::string> BothWays(const TRowsCase& c) {
        // The statement is stepped once and both forms read the same current row, so a difference
        // in the results can only come from the writing.
        TSqlStatement rows = company_->Prepare(c.Select);
        books::TBooksResponse response("AnswerRs");
        books::TXmlWriter& out = response.Results();
        // Made once for the statement and then used for each of its rows.
        TRetWriter ret(rows, c.RetName);
        if (!c.EmptiedColumn.empty())
            ret.OpenValues(ret.ColumnIndex(c.EmptiedColumn), [](const std::string&) { return std::string(); });
        pugi::xml_document document;
        pugi::xml_node rs = document.append_child("AnswerRs");
        while (rows.Step()) {
            // Open, Columns, the nested rows and Close have to come in this order: nested elements
            // belong inside the Ret and behind its own columns, which is where DocumentRet appends
            // them too.
            ret.Open(out, nullptr, &c.Included);
            ret.Columns(out);
            pugi::xml_node node = DocumentRet(rows, rs, c.RetName);
            if (!c.NestedSelect.empty()) {
                TSqlStatement nested = company_->Prepare(c.NestedSelect);
                // The outer query's first column is bound as the nested query's ?1, so a case with
                // nested rows must select the id they refer to first, as the invoices do with
                // TxnID.
                nested.Bind(1, rows.Text(0));
                TRetWriter inner(nested, c.NestedName);
                while (nested.Step()) {
                    // The nested writer is handed the outer one, whose Ret is still open at this
                    // point.
                    inner.Write(out, &ret);
                    DocumentRet(nested, node, c.NestedName);
                }
            }
            ret.Close(out);
            // The document form has no openers, so the value is blanked in the finished tree. For
            // "CreditCardInfo/CreditCardNumber" the walk moves to CreditCardInfo and leaves
            // CreditCardNumber as the path. The element stays, with empty text. In a row without
            // the aggregate, child gives a null node and the blanking is passed over.
            if (!c.EmptiedColumn.empty()) {
                std::string path = c.EmptiedColumn;
                pugi::xml_node at = node;
                for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/')) {
                    at = at.child(path.substr(0, slash).c_str());
                    path.erase(0, slash + 1);
                }
                if (pugi::xml_node value = at.child(path.c_str()))
                    value.text().set("");
            }
            // Filtering comes after the nested rows are in place, so they are subject to it as
            // well: a set of only InvoiceLineRet leaves the lines and nothing else.
            KeepIncluded(node, c.Included);
        }
        std::string written;
        books::TXmlWriter answer(written);
        response.WriteTo(answer);
        // Only the response element is printed, as neither side has a declaration here.
        return {written, Printed(rs)};
    }

    std::shared_ptr<server::TServerDatabase> company_;
};

TEST_F(BooksAnswerText, RowsAreWrittenAsTheDocumentFormWroteThem) {
    // Phone stands between two BillAddress columns on purpose for the split aggregate. The LEFT
    // JOIN gives customers without a parent NULL ParentRef columns, and so no ParentRef element.
    const std::string customer =
        "SELECT c.list_id AS \"ListID\", c.time_created AS \"TimeCreated\", c.name AS \"Name\", c.full_name AS "
        "\"FullName\", c.is_active AS \"?IsActive\", p.list_id AS \"ParentRef/ListID\", p.full_name AS "
        "\"ParentRef/FullName\", c.sublevel AS \"#Sublevel\", c.company_name AS \"CompanyName\", c.bill_addr1 AS "
        "\"BillAddress/Addr1\", c.bill_addr2 AS \"BillAddress/Addr2\", c.bill_city AS \"BillAddress/City\", "
        "c.phone AS \"Phone\", c.bill_state AS \"BillAddress/State\", c.ship_city AS \"ShipAddress/City\", "
        "c.balance_cents AS \"$Balance\", c.card_number AS \"CreditCardInfo/CreditCardNumber\", c.card_exp_month "
        "AS \"#CreditCardInfo/ExpirationMonth\", c.notes AS \"Notes\", c.credit_limit_cents AS \"$CreditLimit\" "
        "FROM customers c LEFT JOIN customers p ON p.list_id = c.parent_list_id ORDER BY c.full_name";
    const std::string invoice =
        "SELECT t.txn_id AS \"TxnID\", t.txn_number AS \"#TxnNumber\", t.customer_list_id AS "
        "\"CustomerRef/ListID\", t.txn_date AS \"TxnDate\", t.ref_number AS \"RefNumber\", t.bill_addr1 AS "
        "\"BillAddress/Addr1\", t.ship_addr1 AS \"ShipAddress/Addr1\", t.subtotal_cents AS \"$Subtotal\", t.memo AS "
        "\"Memo\" FROM txns t WHERE t.txn_type = 'Invoice' ORDER BY t.txn_date, t.txn_number";
    const std::string lines =
        "SELECT l.txn_line_id AS \"TxnLineID\", l.item_list_id AS \"ItemRef/ListID\", l.description AS \"Desc\", "
        "l.quantity AS \"#Quantity\", l.rate_cents AS \"$Rate\", l.amount_cents AS \"$Amount\" FROM txn_lines l "
        "WHERE l.txn_id = ?1 ORDER BY l.position";
    // The case without rows must stay last, because the loop below recognises it by its position.
    const TRowsCase cases[] = {
        {"customers", customer, "CustomerRet", "", "", {}, ""},
        {"customers, some elements", customer, "CustomerRet", "", "", {"ListID", "BillAddress", "Notes"}, ""},
        // A left-out element between two columns of one aggregate still
        // splits it, as it did before it was removed.
        {"customers, the phone left out", customer, "CustomerRet", "", "", {"BillAddress", "Name"}, ""},
        {"customers, card numbers opened empty",
         customer,
         "CustomerRet",
         "",
         "",
         {},
         "CreditCardInfo/CreditCardNumber"},
        {"items named per row",
         "SELECT 'Item' || i.kind || 'Ret' AS \"@Ret\", i.list_id AS \"ListID\", i.name AS \"Name\", i.is_active AS "
         "\"?IsActive\", i.sales_desc AS \"SalesOrPurchase/Desc\", i.sales_price_cents AS "
         "\"$SalesOrPurchase/Price\", i.price_percent AS \"#SalesOrPurchase/PricePercent\", i.quantity_on_hand AS "
         "\"#QuantityOnHand\", i.tax_rate AS \"#TaxRate\" FROM items i ORDER BY i.full_name",
         "",
         "",
         "",
         {},
         ""},
        {"invoices with their lines", invoice, "InvoiceRet", lines, "InvoiceLineRet", {}, ""},
        {"invoices, lines left out", invoice, "InvoiceRet", lines, "InvoiceLineRet", {"TxnID", "RefNumber"}, ""},
        {"invoices, only lines", invoice, "InvoiceRet", lines, "InvoiceLineRet", {"InvoiceLineRet"}, ""},
        {"payments",
         "SELECT p.txn_id AS \"TxnID\", p.customer_list_id AS \"CustomerRef/ListID\", p.total_amount_cents AS "
         "\"$TotalAmount\", p.card_number AS \"CreditCardTxnInfo/CreditCardTxnInputInfo/CreditCardNumber\", "
         "p.card_exp_year AS \"#CreditCardTxnInfo/CreditCardTxnInputInfo/ExpirationYear\" FROM payments p",
         "ReceivePaymentRet",
         "SELECT a.invoice_txn_id AS \"TxnID\", a.amount_cents AS \"$Amount\" FROM payment_applications a WHERE "
         "a.payment_txn_id = ?1 ORDER BY a.position",
         "AppliedToTxnRet",
         {},
         ""},
        {"an element inside one of the same name",
         "SELECT name AS \"Name\", list_id AS \"Name/ListID\", '' AS \"Empty\", NULL AS \"Gone/Inside\", name AS "
         "\"A/B/C\", list_id AS \"A/B/D\", list_id AS \"A/E\", name AS \"F/G\" FROM customers",
         "OddRet",
         "",
         "",
         {},
         ""},
        {"no rows", customer + " LIMIT 0", "CustomerRet", "", "", {}, ""},
    };
    // Taken by reference, since the check on empty results compares the address of c with that of
    // the last array element.
    for (const TRowsCase& c : cases) {
        const auto [written, document] = BothWays(c);
        EXPECT_EQ(written, document) << c.Name;
        // Every case but the last has rows to write.
        EXPECT_EQ(written.find("Ret") == std::string::npos, &c == &cases[std::size(cases) - 1]) << c.Name;
    }
    // The awkward text made it into the answers, escaped.
    const auto [customers, unused] = BothWays(cases[0]);
    // In element text the ampersand and angle brackets are escaped and control characters become
    // numeric references, while double quotes and the tab stay as they are.
    EXPECT_NE(customers.find("Tom &amp; Jerry's &lt;\"Car\" Audio&gt; &#01;&#31;\t"), std::string::npos);
    EXPECT_NE(customers.find("<Phone> </Phone>"), std::string::npos);
}

// ---- whole answers -----------------------------------------------------------

TEST_F(BooksAnswerText, EveryAnswerIsWhatTheDocumentFormWritesForItsTree) {
    books::TBooksPackage& package = local_->Package();
    // Wraps a body in the request envelope and runs it against this fixture's database; cases that
    // need another version than 4.1 pass it.
    const auto ask = [&](const std::string& body, const std::string& version = "4.1") {
        return package.Process(*company_, QBXMLRequestText(version, body));
    };
    // A payment with the merchant service's answer kept as markup.
    company_->Prepare("UPDATE payments SET card_result = ?1 WHERE txn_id = (SELECT min(txn_id) FROM payments)")
        .Bind(1, std::string("<CreditCardTxnResultInfo><ResultCode>0</ResultCode><ResultMessage a='1'>Ok &amp; "
                             "done</ResultMessage></CreditCardTxnResultInfo>"))
        .Execute();
    package.InjectError("ClassQueryRq", 3100, kAwkward);
    // Swaps the 11 characters of "stopOnError" in the envelope for "continueOnError", so that the
    // request after a failing one is answered too and both statuses are in one answer.
    const auto onContinue = [](const std::string& body) {
        std::string text = QBXMLRequestText("4.1", body);
        return text.replace(text.find("stopOnError"), 11, "continueOnError");
    };
    // The answers are made while this array is initialised, so the changed payment and the
    // injected error have to be set up above it. The checks at the end use the positions 0, 7 and
    // 11; a case inserted before them shifts these.
    const struct {
        const char* Name;
        std::string Answer;
    } cases[] = {
        {"customers", ask("<CustomerQueryRq/>")},
        {"customers, some elements",
         ask("<CustomerQueryRq><IncludeRetElement>ListID</IncludeRetElement><IncludeRetElement>BillAddress"
             "</IncludeRetElement><IncludeRetElement>CreditCardInfo</IncludeRetElement></CustomerQueryRq>")},
        {"items with data extensions", ask("<ItemQueryRq><OwnerID>0</OwnerID></ItemQueryRq>")},
        {"item groups and tax groups", ask("<ItemGroupQueryRq/><ItemSalesTaxGroupQueryRq/>")},
        {"invoices with lines and links",
         ask("<InvoiceQueryRq><IncludeLineItems>true</IncludeLineItems><IncludeLinkedTxns>true</IncludeLinkedTxns>"
             "</InvoiceQueryRq>")},
        {"sales orders and estimates",
         ask("<SalesOrderQueryRq><IncludeLineItems>true</IncludeLineItems></SalesOrderQueryRq><EstimateQueryRq>"
             "<IncludeLinkedTxns>true</IncludeLinkedTxns></EstimateQueryRq>")},
        {"transactions", ask("<TransactionQueryRq/>", "4.0")},
        {"payments", ask("<ReceivePaymentQueryRq/>")},
        {"the company", ask("<CompanyQueryRq/>")},
        {"the report",
         ask("<GeneralSummaryReportQueryRq><GeneralSummaryReportType>SalesByItemSummary</GeneralSummaryReportType>"
             "<ReportDateMacro>LastWeek</ReportDateMacro></GeneralSummaryReportQueryRq>",
             "4.0")},
        {"an empty answer",
         ask("<CustomerQueryRq requestID=\"&quot;1&amp;\"><NameFilter><MatchCriterion>StartsWith</MatchCriterion>"
             "<Name>zzzz</Name></NameFilter></CustomerQueryRq>")},
        {"statuses with awkward messages", package.Process(*company_, onContinue("<ClassQueryRq/><NoSuchQueryRq/>"))},
        {"a page of an iterator", ask("<CustomerQueryRq iterator=\"Start\"><MaxReturned>3</MaxReturned>"
                                      "</CustomerQueryRq>",
                                      "6.0")},
        {"a refused request", package.Process(*company_, "no XML & <at all>")},
    };
    constexpr std::string_view declaration = "<?xml version=\"1.0\" ?>";
    for (const auto& c : cases) {
        ASSERT_TRUE(c.Answer.starts_with(declaration)) << c.Name;
        // The declaration is checked and cut off by itself, because the printing below leaves it
        // out.
        const std::string body = c.Answer.substr(declaration.size());
        pugi::xml_document document;
        // Whitespace-only text is kept and line ends are not normalised, as pugixml's default
        // parsing would do. Otherwise a phone of one space or a carriage return would be lost here
        // and the comparison would fail for a correct answer.
        ASSERT_TRUE(document.load_buffer(body.data(), body.size(), pugi::parse_escapes | pugi::parse_ws_pcdata))
            << c.Name;
        std::ostringstream printed;
        // Parsing and printing again gives the same bytes only if the answer already had pugixml's
        // own form. An attribute written as a='1', for example, would come back as a="1" and
        // differ.
        document.save(printed, "", pugi::format_raw | pugi::format_no_declaration);
        EXPECT_EQ(printed.str(), body) << c.Name;
    }
    EXPECT_NE(cases[0].Answer.find("&lt;\"Car\" Audio&gt;"), std::string::npos);
    // The stored result is carried as elements and not as escaped text, and its single-quoted
    // attribute comes out in double quotes.
    EXPECT_NE(cases[7].Answer.find("<ResultMessage a=\"1\">Ok &amp; done</ResultMessage>"), std::string::npos);
    // Attributes are escaped differently from text: quotes and the tab are escaped, but '>' stays.
    EXPECT_NE(cases[11].Answer.find("statusMessage=\"Tom &amp; Jerry's &lt;&quot;Car&quot; Audio> &#01;&#31;&#09;"),
              std::string::npos);
}

// The results of an answer's element as written ("" when it has none).
std::string ResultsOf(const std::string& answer, const std::string& element) {
    // Searched without the closing bracket, since attributes may follow the name.
    const std::size_t start = answer.find("<" + element);
    const std::size_t end = answer.find("</" + element + ">");
    // An element closed in its own start tag has no end tag and gives "" here.
    if (start == std::string::npos || end == std::string::npos)
        return {};
    // The content starts after the first '>', which relies on the attributes holding none.
    const std::size_t open = answer.find('>', start) + 1;
    return answer.substr(open, end - open);
}

// Continued pages hand out the results as they were written: a text with a
// carriage return keeps it, as in the whole answer and on the first page.
TEST_F(BooksAnswerText, PagesOfAnIteratorHoldTheWholeAnswersResultsByteForByte) {
    books::TBooksPackage& package = local_->Package();
    const auto ask = [&](const std::string& attributes) {
        return package.Process(*company_,
                               QBXMLRequestText("6.0", "<CustomerQueryRq " + attributes +
                                                           "><MaxReturned>7</MaxReturned></CustomerQueryRq>"));
    };
    // The whole answer is asked for in version 4.1 and the pages in 6.0; ResultsOf drops the
    // element's own attributes, so only the results are compared.
    const std::string whole =
        ResultsOf(package.Process(*company_, QBXMLRequestText("4.1", "<CustomerQueryRq/>")), "CustomerQueryRs");
    // Makes sure the data really holds a carriage return with a line feed, without which the
    // comparison would prove nothing about them.
    ASSERT_NE(whole.find("\r\n"), std::string::npos);
    std::string answer = ask("iterator=\"Start\"");
    // Skips the 12 characters of iteratorID=" and takes the 38 after them as the id, which each
    // later request sends back.
    const std::string id = answer.substr(answer.find("iteratorID=\"") + 12, 38);
    std::string paged = ResultsOf(answer, "CustomerQueryRs");
    // Runs until a page reports nothing remaining, and not at all if the first one does. The limit
    // of 1000 turns a count that never reaches zero into a failed comparison instead of an endless
    // loop.
    for (int page = 0; answer.find("iteratorRemainingCount=\"0\"") == std::string::npos && page < 1000; ++page) {
        answer = ask("iterator=\"Continue\" iteratorID=\"" + id + "\"");
        paged += ResultsOf(answer, "CustomerQueryRs");
    }
    // Equal text also means that no customer is missing, repeated or out of order across the page
    // borders.
    EXPECT_EQ(paged, whole);
}

} // namespace
} // namespace torvane::test
