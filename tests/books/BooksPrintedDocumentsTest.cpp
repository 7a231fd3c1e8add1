// What the print forms read from the stand-in package: a work order,
// invoice or estimate made into its pages' contents with its customer and
// the company, and the parties a payment receipt names.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sales/core/PrintedDocuments.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqEstimate.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/core/uPaymentReceipt.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

// The session as the print forms reach it: the company read once, the
// customer read from the package, and every customer read counted.
class TPackageSession : public IPrintAccounting {
public:
    explicit TPackageSession(std::string connection) : connection_(std::move(connection)) {}
    std::string ConnectionString() override { return connection_; }
    const TibqCompany& Company() override {
        // An empty company name marks the company as not read yet, so the first call asks the
        // package and later calls return the same object without asking again.
        if (company_.CompanyName.empty()) {
            company_.QBConnectionString = connection_;
            company_.GetCompanyInfo();
        }
        return company_;
    }
    void LoadCustomer(const std::string& listId, TibqCustomer& customer) override {
        // The count goes up before the read, so a read that throws is counted as well.
        ++customerReads;
        customer.QBConnectionString = connection_;
        customer.GetByListId(listId);
    }
    int customerReads = 0;

private:
    std::string connection_;
    TibqCompany company_;
};

class BooksPrintedDocuments : public BooksTest {
protected:
    // Adds a document of the given kind for kHollis and returns the id the package gave it. The
    // three kinds are filled through their common base, so they differ only in their class. The
    // number comes from the line count, which lets a test foresee it: 11 lines give "P-11".
    std::string AddDocument(TPrintPageKind kind, int lines) {
        std::unique_ptr<TibqSalesTxn> txn;
        switch (kind) {
        case TPrintPageKind::WorkOrder:
            txn = std::make_unique<TibqSalesOrder>();
            break;
        case TPrintPageKind::Invoice:
            txn = std::make_unique<TibqInvoice>();
            break;
        case TPrintPageKind::Estimate:
            txn = std::make_unique<TibqEstimate>();
            break;
        }
        txn->QBConnectionString = LocalConnection();
        txn->CustomerId = kHollis;
        txn->RefNumber = "P-" + std::to_string(lines);
        // The count is set before the loop reaches for an item, so that indexes 0 to lines - 1
        // exist.
        txn->SetItemCount(lines);
        for (int at = 0; at < lines; ++at) {
            txn->Item(at).ItemId = kLabor;
            // The quantity goes in as a configuration text naming the item by index; the third
            // line is set by "Items[2].Quantity=1".
            txn->Config("Items[" + std::to_string(at) + "].Quantity=1");
            // Rates and amounts are in cents: 2500 is $25.00 a line. With the lines not taxable,
            // the total stays exactly 25 dollars times the line count.
            txn->Item(at).ItemRate = 2500;
            txn->Item(at).ItemAmount = 2500;
            txn->Item(at).ItemTaxCodeId = kNotTaxable;
        }
        txn->Add();
        return txn->TxnId();
    }
};

TEST_F(BooksPrintedDocuments, EachKindReadsIntoItsPagesWithTheCustomerAndTheCompany) {
    struct TCase {
        TPrintPageKind Kind;
        int Lines;
        int LinesPerPage;
        int Pages;
    };
    TPackageSession session(LocalConnection());
    // The work order and the estimate each have one line more than a page holds (11 on pages of
    // 10, 22 on pages of 21), so they must run over to a second page. The invoice's 3 lines fit on
    // one page of 17.
    for (const TCase& c : {TCase{TPrintPageKind::WorkOrder, 11, 10, 2}, TCase{TPrintPageKind::Invoice, 3, 17, 1},
                           TCase{TPrintPageKind::Estimate, 22, 21, 2}}) {
        const std::string id = AddDocument(c.Kind, c.Lines);
        const TPrintedDocument document = ReadPrintedDocument(session, c.Kind, id, c.LinesPerPage, "");
        const std::string label = "kind " + std::to_string(static_cast<int>(c.Kind));
        ASSERT_EQ(static_cast<int>(document.Pages.size()), c.Pages) << label;
        const TPrintedPage& first = document.Pages.front();
        EXPECT_EQ(first.Kind, c.Kind) << label;
        EXPECT_EQ(first.Number, "P-" + std::to_string(c.Lines)) << label;
        EXPECT_EQ(document.Pages.back().PageNumber, c.Pages) << label;
        EXPECT_FALSE(first.CompanyName.empty()) << label;
        // The label alone would mean that the customer was not read or that the number was lost on
        // the way.
        EXPECT_NE(first.Phone, "Phone: ") << "the customer's phone: " << label;
        // For the work order's 11 lines this is "$275.00", the whole document's total, although
        // its last line is on the second page.
        EXPECT_EQ(first.Total, "$" + std::to_string(25 * c.Lines) + ".00") << label;
        EXPECT_FALSE(first.Appointment.has_value()) << "left to the page: " << label;
        // Only the invoice carries a payment part; the other two kinds must leave it unset.
        EXPECT_EQ(first.Payment.has_value(), c.Kind == TPrintPageKind::Invoice) << label;
    }
    // One customer read for each of the three documents, however many pages it has.
    EXPECT_EQ(session.customerReads, 3);
}

TEST_F(BooksPrintedDocuments, AnInvoiceWithoutPricesKeepsItsTotalsAndALogoReplacesTheCompany) {
    TPackageSession session(LocalConnection());
    const std::string id = AddDocument(TPrintPageKind::Invoice, 2);
    const TPrintedDocument document =
        ReadPrintedDocument(session, TPrintPageKind::Invoice, id, 17, "/logo.png", {false, nullptr});
    ASSERT_EQ(document.Pages.size(), 1u);
    const TPrintedPage& page = document.Pages[0];
    // Both lines stay on the page and only their prices are blank. The total is still worked out
    // from the stored amounts: 2 times 2500 cents is "$50.00".
    ASSERT_EQ(page.Lines.size(), 2u);
    EXPECT_EQ(page.Lines[0].Rate, "");
    EXPECT_EQ(page.Lines[0].Amount, "");
    EXPECT_EQ(page.Total, "$50.00");
    // A page shows either the logo or the company's name, so the name must be empty once a logo
    // file is given.
    EXPECT_EQ(page.LogoFileName, "/logo.png");
    EXPECT_EQ(page.CompanyName, "");
}

TEST_F(BooksPrintedDocuments, AReceiptNamesTheCompanyAndThePayingCustomer) {
    TPackageSession session(LocalConnection());
    const TReceiptParties parties = ReadReceiptParties(session, kHollis);
    EXPECT_EQ(parties.CompanyName, session.Company().CompanyName);
    EXPECT_FALSE(parties.CompanyAddress.empty());
    EXPECT_NE(parties.CustomerBlock.find("Phone: "), std::string::npos) << parties.CustomerBlock;
    // Reading the company does not count here, since only LoadCustomer raises the number.
    EXPECT_EQ(session.customerReads, 1);
}

} // namespace
} // namespace torvane::test
