// The payment receipt printed to PDF through the print system and read back
// with pdftotext: pages of 29 invoices with the same totals on each, change
// or credit, the company block when the logo is missing, and never the full
// card number.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "app/kit/CompositionReportLink.h"
#include "app/kit/PrintSystem.h"
#include "app/kit/TaskDialog.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/uPaymentReceipt.h"
#include "sales/core/uQBReceivedPayments.h"
#include "sales/fPaymentPrint.h"
#include "tests/sales/SalesTestHelpers.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/TestHome.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

constexpr const char* kCardNumber = "4111222233334444";

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class PaymentReceiptPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.SetPath("Software\\Brenmoor, Inc.\\Torvane\\");
        const std::string printing = home_.Path() + "appdata/Printing/";
        std::filesystem::create_directories(printing);
        system_ = std::make_unique<TPrintSystem>(settings_, printing);
        system_->HasPrinter = [] { return false; };
        system_->PdfFileHook = [this](const std::string&) { return pdf_; };
        system_->LoadPrintSettings(false);

        company_.CompanyName = "Demo Mobile Sound";
        TibqAddress address{"Demo Mobile Sound", "400 Main St", "", "", "Springfield", "IL", "62701", ""};
        company_.Address = address.Aggregate();
        company_.Phone = "2175550150";
        TibqAddress billing{"Pat Doe", "12 Elm St", "", "", "Decatur", "IL", "62521", ""};
        customer_.BillingAddress = billing.Aggregate();
        customer_.Phone = "2175550111";
    }

    // A payment of applied dollars over entries of 10.00 due each, paid in
    // full until the amount is used up.
    void MakePayment(int entries, double applied, double due, bool keepCredit) {
        payment_ = std::make_unique<TQBReceivedPayment>();
        payment_->TotalAmount = Currency::FromDouble(applied);
        payment_->AmountDue = Currency::FromDouble(due);
        payment_->KeepAsCredit = keepCredit;
        payment_->PaymentMethodName = "Visa";
        payment_->RefNumber = "R-1001";
        payment_->Card.CardNumber = kCardNumber;
        payment_->TxnDate = 46000;
        for (int i = 0; i < entries; ++i) {
            TQBInvoicePayment* entry = payment_->AppliedTo.AddEntry();
            entry->RefNumber = "INV-" + std::to_string(1000 + i);
            entry->AmountDue = Currency::FromDouble(due / entries);
            entry->Amount = Currency::FromDouble(std::min(applied, due) / entries);
            entry->TxnDate = 45990;
        }
    }

    // Prints the receipt; answers pdftotext's text and the page count.
    std::string Print(const std::string& name, const std::string& logo, int& pages) {
        pdf_ = home_.Path() + name;
        auto link = TPaymentPrintForm::BuildReceipt(*payment_, ReceiptPartiesOf(customer_, company_), logo, true);
        pages = link->PageCount(QSizeF(700, 900));
        EXPECT_TRUE(system_->PrintReport(*link, false, false));
        return RunTool("pdftotext", {"-layout", QString::fromStdString(pdf_), "-"});
    }

    TestHome home_;
    TkbxSettings settings_;
    std::unique_ptr<TPrintSystem> system_;
    std::string pdf_;
    TibqCompany company_;
    TibqCustomer customer_;
    std::unique_ptr<TQBReceivedPayment> payment_;
};

TEST_F(PaymentReceiptPrintTest, ThirtyEntriesPrintTwoPagesWithTheSameTotals) {
    MakePayment(30, 300, 300, false);
    int pages = 0;
    const std::string text = Print("thirty.pdf", "", pages);
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(Contains(RunTool("pdfinfo", {QString::fromStdString(pdf_)}), "Pages:           2")) << text;
    EXPECT_EQ(Count(text, "Receipt"), 2) << text;
    EXPECT_EQ(Count(text, "Payment Information"), 2) << text;
    EXPECT_EQ(Count(text, "$300.00"), 4) << text; // amount due and applied on each page
    EXPECT_EQ(Count(text, "INV-10"), 30) << text;
    EXPECT_TRUE(Contains(text, "INV-1029")) << text;
    EXPECT_TRUE(Contains(text, "Decatur, IL 62521")) << text;
    EXPECT_TRUE(Contains(text, "Original Amount")) << text;
    EXPECT_FALSE(Contains(text, kCardNumber)) << text;
    EXPECT_TRUE(Contains(text, "xxxxxxxxxxxx4444")) << text;

    // The receipt's first page as a picture, for a look.
    RunTool("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", QString::fromStdString(pdf_),
                         QString::fromStdString(ScreenshotFolder() + "payment-receipt")});
}

TEST_F(PaymentReceiptPrintTest, OverpaymentShowsCreditOrChange) {
    const struct {
        bool KeepCredit;
        const char* Caption;
    } cases[] = {{true, "Credit:"}, {false, "Change:"}};
    for (const auto& c : cases) {
        MakePayment(1, 120, 100, c.KeepCredit);
        int pages = 0;
        const std::string text = Print(std::string(c.Caption).substr(0, 6) + ".pdf", "", pages);
        EXPECT_EQ(pages, 1);
        EXPECT_TRUE(Contains(text, c.Caption)) << text;
        EXPECT_TRUE(Contains(text, "$20.00")) << text;
    }
}

// Texts of 1 MB of one word from the package (the company, the customer's
// address, an invoice's number, the memo): each box prints the beginning of
// its text with the cut marked, and no more of it than the box shows.
TEST_F(PaymentReceiptPrintTest, LongTextsPrintTheBeginningOfEachBox) {
    const auto longWord = [](const std::string& word) { return word + std::string(std::size_t(1) << 20, 'x'); };
    company_.CompanyName = longWord("Companyword");
    TibqAddress billing{"Pat Doe", longWord("Streetword"), "", "", "Decatur", "IL", "62521", ""};
    customer_.BillingAddress = billing.Aggregate();
    MakePayment(1, 10, 10, false);
    payment_->Memo = longWord("Memoword");
    payment_->AppliedTo.GetItem(0)->RefNumber = longWord("Invoiceword");
    int pages = 0;
    const std::string text = Print("long-texts.pdf", "", pages);
    for (const char* word : {"Companyword", "Streetword", "Memoword", "Invoiceword"})
        EXPECT_TRUE(Contains(text, word + std::string(4, 'x'))) << word << "\n" << text.substr(0, 8192);
    EXPECT_GE(Count(text, "\xE2\x80\xA6"), 4) << text.substr(0, 8192);
    EXPECT_LT(text.size(), 32u * 1024u);
}

TEST_F(PaymentReceiptPrintTest, AMissingLogoPrintsTheCompanyAndALogoReplacesIt) {
    MakePayment(0, 50, 0, false);
    int pages = 0;
    std::string text = Print("nologo.pdf", home_.Path() + "no-such-logo.png", pages);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(Contains(text, "Demo Mobile Sound")) << text;
    EXPECT_TRUE(Contains(text, "400 Main St")) << text;
    EXPECT_TRUE(Contains(text, "Balance Due:")) << text;

    QImage logo(348, 98, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    const std::string logoFile = home_.Path() + "logo.png";
    ASSERT_TRUE(logo.save(QString::fromStdString(logoFile)));
    text = Print("logo.pdf", logoFile, pages);
    EXPECT_FALSE(Contains(text, "400 Main St")) << text;
}

// The logo is read within the bounds of any picture: a FIFO (which held the
// print for good), a progressive 20,000 x 20,000 JPEG of 2.3 MB or one of
// 10,000 scans prints the company's name, as no logo does, and the user is
// told why once. A link is followed: to a picture it prints the picture, to
// a FIFO it is refused as the FIFO is.
TEST_F(PaymentReceiptPrintTest, ALogoThatIsNoBoundedPicturePrintsTheCompany) {
    MakePayment(0, 50, 0, false);
    const std::string fifo = home_.Path() + "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    QImage logo(348, 98, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    const std::string logoFile = home_.Path() + "logo.png";
    ASSERT_TRUE(logo.save(QString::fromStdString(logoFile)));
    const std::string link = home_.Path() + "link.png";
    ASSERT_EQ(::symlink(logoFile.c_str(), link.c_str()), 0);
    const std::string fifoLink = home_.Path() + "fifo-link.png";
    ASSERT_EQ(::symlink(fifo.c_str(), fifoLink.c_str()), 0);
    const std::string huge = home_.Path() + "huge.jpg";
    std::ofstream(huge, std::ios::binary) << CraftedJpeg(20000, 20000, 3, TJpegLayout::Progressive);
    const std::string scans = home_.Path() + "scans.jpg";
    std::ofstream(scans, std::ios::binary) << ManyScanJpeg(2000, 2000, 10000);
    TTaskDialogRecorder dialogs;
    for (const std::string& file : {fifo, fifoLink, huge, scans, link}) {
        SCOPED_TRACE(file);
        const bool printed = file == link;
        dialogs.Clear();
        for (int print = 0; print < 2; ++print) {
            int pages = 0;
            const std::string text = Print("hostile-logo.pdf", file, pages);
            EXPECT_EQ(Contains(text, "400 Main St"), !printed) << text;
        }
        const std::vector<std::string> told = dialogs.Contents();
        ASSERT_EQ(told.size(), printed ? 0u : 1u);
        if (!printed) {
            EXPECT_TRUE(Contains(told.front(), file)) << told.front();
        }
    }
}

} // namespace
} // namespace torvane::test
