// The work order, invoice and estimate print forms against the in-process
// package: documents of known line counts split into pages, the pages drawn
// to a PDF and read back with pdftotext, the invoice's price decision and
// payment lines, the logo, the appointment blocks and the failures.
#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "app/kit/CompositionReportLink.h"
#include "app/kit/PrintSystem.h"

#include "app/kit/TaskDialog.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqReceivePayment.h"
#include "sales/core/uQBReceivedPayments.h"
#include "sales/fEstimatePrint.h"
#include "sales/fInvoicePrint.h"
#include "sales/fWorkOrderPrint.h"
#include "scheduling/core/AppointmentFields.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/sales/SalesPackageFixture.h"
#include "tests/sales/SalesTestHelpers.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

// Prints documents through the real forms while a hook catches the finished report instead of
// sending it out. A test adds a document to the package, hands its id to a form, and reads the
// page contents the hook kept; where the drawn result matters, RenderPdf prints the caught report
// to a file and reads its text back. The hook's pointers lead into the form that printed last, so
// that form must outlive every read of the pages and every RenderPdf. Appointments live in the
// fixture's storage and reach the forms as pointers.
class PrintFormsTest : public SalesPackageTest {
protected:
    void SetUp() override {
        SalesPackageTest::SetUp();
        // Stands in for the output step: it counts the call, notes whether a preview was asked
        // for, and replaces the pages of any earlier print. Returning true lets the form report
        // success, as the tests expect of a print that had lines.
        TTransactionPrintForm::SetOutputHook([this](TCompositionReportLink& report, bool preview) {
            ++outputs_;
            previewed_ = preview;
            report_ = &report;
            shown_.clear();
            // The cast is to a reference, so a link that is not a print page throws here instead
            // of leaving a null in shown_.
            for (int at = 0; at < report.LinkCount(); ++at)
                shown_.push_back(&dynamic_cast<TBasePrintPage&>(report.LinkAt(at)));
            return true;
        });
        settings_.SetPath("Software\\Brenmoor, Inc.\\Torvane\\");
        const std::string printing = Home().Path() + "Printing/";
        std::filesystem::create_directories(printing);
        printSystem_ = std::make_unique<TPrintSystem>(settings_, printing);
        printSystem_->HasPrinter = [] { return false; };
        // Reads pdf_ when the print system asks for a file, not now, so RenderPdf can name a new
        // file before each print.
        printSystem_->PdfFileHook = [this](const std::string&) { return pdf_; };
        printSystem_->LoadPrintSettings(false);
        DefineAppointmentFields(storage_);
        // Id 3 is the resource the test appointments refer to, which is how "Bay 3" comes to be
        // printed on the work order.
        TSchedulerResource bay;
        bay.Id = 3;
        bay.Name = "Bay 3";
        storage_.AddResource(bay);
    }
    void TearDown() override {
        // The output hook captures this fixture and is set on the class, not on one form, so
        // leaving it in place would let a later print call into a destroyed test. The key hook is
        // cleared too, since the price test sets one.
        TTransactionPrintForm::SetOutputHook({});
        SetKeyStateHook({});
        SalesPackageTest::TearDown();
    }

    // A document of that many lines, labor and the head unit by turns, so
    // an order by item would differ from the document's; each line
    // described as Description says when it says anything.
    template <class Txn> std::string AddDocument(int lines, const std::string& description = "") {
        // Works for sales orders, invoices and estimates alike because the three share these
        // member names. The id is read after Add, once the package has taken the document.
        Txn txn;
        txn.QBConnectionString = AccountingSession().GetConnectionString();
        txn.CustomerId = kHollis;
        txn.TermsId = "";
        txn.SetItemCount(lines);
        for (int at = 0; at < lines; ++at) {
            txn.Item(at).ItemId = at % 2 == 0 ? kLabor : kHeadUnit;
            txn.Item(at).ItemDescription = description.empty() ? "Line " + std::to_string(at + 1) : description;
            txn.Config("Items[" + std::to_string(at) + "].Quantity=1");
            // Amounts are in cents and grow by $10.00 a line. With a quantity of 1, rate and
            // amount agree, so three lines give 10 + 20 + 30 = $60.00, the subtotal the invoice
            // tests expect.
            txn.Item(at).ItemRate = 1000 * (at + 1);
            txn.Item(at).ItemAmount = 1000 * (at + 1);
        }
        txn.Add();
        return txn.TxnId();
    }
    // One count per page in page order: 11 lines on a work order read as {10, 1}. The result is
    // empty when shown_ was cleared and no print reached the hook.
    std::vector<int> LinesPerPage() const {
        std::vector<int> lines;
        for (const TBasePrintPage* page : shown_)
            lines.push_back(static_cast<int>(page->Content().Lines.size()));
        return lines;
    }
    // The last report printed to a PDF file through the print system, as
    // the forms print it; answers pdftotext's text. A picture of each page
    // is saved beside it.
    std::string RenderPdf(const std::string& name) {
        // Must be set before PrintReport, because the print system's file hook answers with it.
        // PdfPages later reads the same file, so it tells about the last PDF rendered.
        pdf_ = ScreenshotFolder() + name + ".pdf";
        EXPECT_TRUE(report_ && printSystem_->PrintReport(*report_, false, false));
        RunTool("pdftoppm",
                {"-png", "-r", "60", QString::fromStdString(pdf_), QString::fromStdString(ScreenshotFolder() + name)});
        // The layout option keeps the text of a printed row together on one line, and "-" sends
        // the text to standard output, where RunTool picks it up.
        return RunTool("pdftotext", {"-layout", QString::fromStdString(pdf_), "-"});
    }
    int PdfPages() const {
        const std::string info = RunTool("pdfinfo", {QString::fromStdString(pdf_)});
        // "Pages:" is six characters long, so the number is read from just after it; stoi skips
        // the padding blanks and stops at the line's end. Without the label the answer is -1,
        // which matches no expected count.
        const auto at = info.find("Pages:");
        return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
    }
    // Each call adds another event to storage_, which owns it; the reference stays usable after
    // the call because the storage lives as long as the test.
    TSchedulerEvent& Appointment(bool allDay) {
        TSchedulerEventData data;
        data.Caption = "Remote start";
        data.Location = "Two-way remote";
        data.Message = "Keys in the box";
        // Times are days with a fraction: 14.0 / 24 is two in the afternoon and 16.0 / 24 is four.
        // The 14.0 matters, since 14 / 24 in integers would be 0, midnight.
        data.Start = 45000 + 14.0 / 24;
        data.Finish = 45000 + 16.0 / 24;
        data.AllDay = allDay;
        data.ResourceIds = {3};
        TSchedulerEvent& event = *storage_.AddEvent(data);
        event.SetCustomFieldValue(kInstallIdField, 41);
        event.SetCustomFieldValue(kMakeField, std::string("Subaru"));
        event.SetCustomFieldValue(kYearField, 2012);
        event.SetCustomFieldValue(kNotesField, std::string("Scratch on hood"));
        return event;
    }

    TSchedulerStorage storage_;
    int outputs_ = 0;
    bool previewed_ = false;
    // Borrowed from the form that printed last and invalid once that form is gone; the next output
    // replaces them.
    std::vector<TBasePrintPage*> shown_;
    TCompositionReportLink* report_ = nullptr;
    // Declared before printSystem_, which is built on it: members are destroyed in reverse order,
    // so the settings outlast the print system.
    TkbxSettings settings_;
    std::unique_ptr<TPrintSystem> printSystem_;
    std::string pdf_;
};

TEST_F(PrintFormsTest, LinesSplitIntoPagesOfEachKind) {
    // Pages lists the lines expected on each page. The capacities show at the edges: a work order
    // holds 10 lines, so 10 fill one page and 11 spill one over; an invoice holds 17, an estimate
    // 21. A document without lines gives no page at all.
    const struct {
        const char* kind;
        int lines;
        std::vector<int> pages;
    } cases[] = {{"work order", 10, {10}},  {"work order", 11, {10, 1}}, {"invoice", 34, {17, 17}},
                 {"estimate", 22, {21, 1}}, {"work order", 0, {}},       {"estimate", 0, {}}};
    // A remembered 0 prints prices without asking, so no dialog interrupts the invoice case.
    Settings().WriteInteger(kPrintPricesSetting, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " of " + std::to_string(c.lines));
        // Reset by hand because a document without lines never reaches the hook; otherwise the
        // count and the page pointers of the previous case, whose form is already destroyed, would
        // be read.
        outputs_ = 0;
        shown_.clear();
        const std::string kind = c.kind;
        bool printed = false;
        // The shown pages belong to the form: it lives until they are read.
        std::unique_ptr<TWorkOrderPrintForm> workOrder;
        std::unique_ptr<TInvoicePrintForm> invoice;
        std::unique_ptr<TEstimatePrintForm> estimate;
        if (kind == "work order") {
            workOrder = std::make_unique<TWorkOrderPrintForm>();
            printed = workOrder->PrintWorkOrder(AddDocument<TibqSalesOrder>(c.lines), nullptr, true);
        } else if (kind == "invoice") {
            invoice = std::make_unique<TInvoicePrintForm>();
            printed = invoice->PrintInvoice(AddDocument<TibqInvoice>(c.lines), nullptr, false, nullptr);
        } else {
            estimate = std::make_unique<TEstimatePrintForm>();
            printed = estimate->PrintEstimate(AddDocument<TibqEstimate>(c.lines), nullptr, true);
        }
        // Printing nothing is an answer, not an error: the form returns false and sends out no
        // report.
        EXPECT_EQ(printed, !c.pages.empty());
        EXPECT_EQ(outputs_, c.pages.empty() ? 0 : 1);
        EXPECT_EQ(LinesPerPage(), c.pages);
        for (std::size_t at = 0; at < shown_.size(); ++at)
            EXPECT_EQ(shown_[at]->Content().PageNumber, static_cast<int>(at) + 1);
    }
}

TEST_F(PrintFormsTest, WorkOrderPdfHoldsItsTextWithTheLinesInTheDocumentsOrder) {
    TWorkOrderPrintForm form;
    ASSERT_TRUE(form.PrintWorkOrder(AddDocument<TibqSalesOrder>(11), &Appointment(false), true));
    EXPECT_TRUE(previewed_);
    ASSERT_EQ(shown_.size(), 2u);
    // Page 1 holds lines 1 to 10 as the document lists them, labor first.
    const auto& first = shown_[0]->Content().Lines;
    ASSERT_EQ(first.size(), 10u);
    for (std::size_t at = 0; at < first.size(); ++at) {
        EXPECT_EQ(first[at].Description, "Line " + std::to_string(at + 1));
        // Even positions hold labor and odd ones the head unit, so a sort by item would group them
        // and fail here.
        EXPECT_EQ(first[at].Item, at % 2 == 0 ? "Labor" : "DDX-7700");
    }
    EXPECT_EQ(shown_[1]->Content().Lines.front().Description, "Line 11");

    const std::string text = RenderPdf("work-order");
    EXPECT_EQ(PdfPages(), 2);
    for (const char* part : {"Work Order",
                             "W.O. No.",
                             "Page No.",
                             "Demo Mobile Electronics",
                             "Fax:",
                             "Name / Address",
                             "Grant Hollis",
                             "Installation Details",
                             "2012 Subaru",
                             "Appointment Details",
                             "Bay 3",
                             "Start Time:",
                             "End Time:",
                             "Work to be Performed",
                             "Remote start",
                             "Install Notes",
                             "Keys in the box",
                             "Scratch on hood",
                             "Subtotal:",
                             "Total:",
                             "Vehicle Check-In (X - See Comments)",
                             "SRS System",
                             "Tires/Wheels",
                             "You have my permission to perform the work stated above.",
                             "Hollis, Grant",
                             "DDX-7700",
                             "Line 11"})
        EXPECT_TRUE(Contains(text, part)) << part << "\n" << text;
    EXPECT_FALSE(Contains(text, "Head Units:")) << text;
    // The printed rows run down the page in the document's order.
    std::size_t previous = 0;
    for (int line = 1; line <= 10; ++line) {
        const std::size_t at = text.find("Line " + std::to_string(line) + " ");
        ASSERT_NE(at, std::string::npos) << line << "\n" << text;
        // Each row must be found further on in the text than the one before it, which proves the
        // drawn order and not just the order of the page's data.
        EXPECT_GT(at, previous) << line << "\n" << text;
        previous = at;
    }
}

TEST_F(PrintFormsTest, AppointmentBlocksFollowTheSchedule) {
    const std::string order = AddDocument<TibqSalesOrder>(2);
    TWorkOrderPrintForm allDay;
    ASSERT_TRUE(allDay.PrintWorkOrder(order, &Appointment(true), true));
    const TPrintedPage& scheduled = shown_.front()->Content();
    ASSERT_TRUE(scheduled.Appointment);
    EXPECT_TRUE(scheduled.ShowVehicleBox());
    // The appointment has a start and a finish at 14:00 and 16:00, yet as an all-day one it shows
    // this single text, and the line after it stays blank.
    EXPECT_EQ(scheduled.Appointment->AppointmentLines[4], "All day appointment");
    EXPECT_EQ(scheduled.Appointment->AppointmentLines[5], "");

    TSchedulerEvent& unscheduled = *storage_.AddEvent({});
    const TSchedulerEvent* none = nullptr;
    // An event with nothing filled in must print like no event at all. The cast and the typed null
    // give both entries one pointer type, which the braced list needs for its type to be deduced.
    for (const TSchedulerEvent* event : {static_cast<const TSchedulerEvent*>(&unscheduled), none}) {
        TWorkOrderPrintForm form;
        ASSERT_TRUE(form.PrintWorkOrder(order, event, true));
        const TPrintedPage& page = shown_.front()->Content();
        EXPECT_FALSE(page.ShowAppointmentBox());
        EXPECT_FALSE(page.ShowVehicleBox());
        EXPECT_FALSE(page.ShowWorkBox());
        EXPECT_FALSE(page.ShowNotesBox());
    }
}

TEST_F(PrintFormsTest, LogoReplacesTheCompanyNameOnlyWhenItIsAPicture) {
    const std::string picture = Home().Path() + "logo.png";
    QImage logo(200, 60, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(QString::fromStdString(picture)));
    const std::string broken = Home().Path() + "broken.png";
    {
        // The name ends in .png but the content is plain text, so the refusal has to come from
        // reading the file and not from its extension.
        std::FILE* file = std::fopen(broken.c_str(), "w");
        std::fputs("not a picture", file);
        std::fclose(file);
    }
    // Read within the bounds of any picture, before the print job: a FIFO
    // (which held the print for good), a progressive 20,000 x 20,000 JPEG
    // of 2.3 MB print the company's name. A link is followed (the shop may
    // keep its logo elsewhere); a FIFO behind one is refused as the FIFO is.
    const std::string fifo = Home().Path() + "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = Home().Path() + "link.png";
    ASSERT_EQ(::symlink(picture.c_str(), link.c_str()), 0);
    const std::string fifoLink = Home().Path() + "fifo-link.png";
    ASSERT_EQ(::symlink(fifo.c_str(), fifoLink.c_str()), 0);
    const std::string folderLink = Home().Path() + "folder-link.png";
    ASSERT_EQ(::symlink(Home().Path().c_str(), folderLink.c_str()), 0);
    const std::string huge = Home().Path() + "huge.jpg";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any print reads it.
    std::ofstream(huge, std::ios::binary) << CraftedJpeg(20000, 20000, 3, TJpegLayout::Progressive);
    // An empty setting and a missing file fall back to the company name silently; a file that
    // exists but cannot serve as a logo also gets a message.
    const struct {
        std::string setting;
        bool logoPrinted;
        const char* why; // what the user is told, once; empty: nothing
    } cases[] = {
        {"", false, ""},
        {Home().Path() + "missing.png", false, ""},
        {broken, false, "it is no picture that can be read"},
        {fifo, false, "it is no regular file"},
        {fifoLink, false, "it is no regular file"},
        {folderLink, false, "it is no regular file"},
        {huge, false, "it is too large a picture"},
        {link, true, ""},
        {picture, true, ""},
    };
    const std::string order = AddDocument<TibqSalesOrder>(1);
    TTaskDialogRecorder dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        Settings().WriteString("LogoFileName", c.setting);
        // Emptied for each case, so the count below covers just this case's two prints.
        dialogs.Clear();
        // Told once, not on every print.
        TWorkOrderPrintForm form;
        for (int print = 0; print < 2; ++print)
            ASSERT_TRUE(form.PrintWorkOrder(order, nullptr, true));
        const TPrintedPage& page = shown_.front()->Content();
        // Logo and company name exclude each other: one of the two is empty in every case.
        EXPECT_EQ(page.LogoFileName.empty(), !c.logoPrinted);
        EXPECT_EQ(page.CompanyName.empty(), c.logoPrinted);
        const std::string text = RenderPdf("work-order-logo");
        EXPECT_EQ(Contains(text, "Demo Mobile Electronics"), !c.logoPrinted) << text;
        const std::vector<std::string> told = dialogs.Contents();
        // A why whose first character is the terminator is empty and expects no message. Any other
        // expects exactly one after two prints by the same form.
        ASSERT_EQ(told.size(), *c.why ? 1u : 0u);
        if (*c.why) {
            EXPECT_TRUE(Contains(told.front(), c.setting)) << told.front();
            EXPECT_TRUE(Contains(told.front(), c.why)) << told.front();
        }
    }
}

// The logo is never read on the window's thread: while a worker reads it,
// the window's thread goes on with its events, so an event posted before
// the print is handled before the print is built. Then the logo prints.
TEST_F(PrintFormsTest, TheLogoIsReadOffTheWindowThreadBeforeThePrintBuilds) {
    const std::string picture = Home().Path() + "probed-logo.png";
    QImage logo(200, 60, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(QString::fromStdString(picture)));
    Settings().WriteString("LogoFileName", picture);
    const std::string order = AddDocument<TibqSalesOrder>(1);
    // The second pass prints a logo that was read before, by a new form, and must let the posted
    // event run just the same.
    for (int print = 0; print < 2; ++print) {
        SCOPED_TRACE(print == 0 ? "read" : "read before");
        const int outputs = outputs_;
        // Stays empty if the event never ran, which a plain counter could not tell from an event
        // that ran while the count was 0.
        std::optional<int> outputsWhenProbed;
        // Queued, so it cannot run here: it waits until this thread handles events, which has to
        // happen inside PrintWorkOrder for the check after it to pass.
        QMetaObject::invokeMethod(
            qApp, [&] { outputsWhenProbed = outputs_; }, Qt::QueuedConnection);
        TWorkOrderPrintForm form;
        ASSERT_TRUE(form.PrintWorkOrder(order, nullptr, true));
        ASSERT_TRUE(outputsWhenProbed.has_value()) << "the window's thread handled no event while the logo was read";
        // An unchanged count means the event ran before the report reached the output hook, hence
        // during the wait for the logo.
        EXPECT_EQ(*outputsWhenProbed, outputs);
        EXPECT_FALSE(shown_.front()->Content().LogoFileName.empty());
    }
}

// An appointment's texts of 1 MB, one word or many, and a line's description
// as long: each box prints the beginning of its text as written with the cut
// marked, and the page holds no more of the texts than its boxes show.
TEST_F(PrintFormsTest, LongTextsPrintTheBeginningOfEachBox) {
    constexpr std::size_t kLong = std::size_t(1) << 20;
    const std::string kCutMark = "\xE2\x80\xA6";
    // Text makes the long input and Shown the beginning that must be legible: the word with eight
    // more letters, or the word twice. The lambdas capture nothing, so they convert to plain
    // function pointers; kLong is a constant and needs no capture.
    const struct {
        const char* Name;
        std::string (*Text)(const std::string& word);
        std::string (*Shown)(const std::string& word);
    } cases[] = {
        {"one word", [](const std::string& word) { return word + std::string(kLong, 'x'); },
         [](const std::string& word) { return word + std::string(8, 'x'); }},
        {"many words",
         [](const std::string& word) {
             std::string text;
             while (text.size() < kLong)
                 text += word + " ";
             return text;
         },
         [](const std::string& word) { return word + " " + word; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSchedulerEventData data;
        data.Caption = c.Text("Subjectword");
        data.Location = c.Text("Describedword");
        data.Message = c.Text("Notedword");
        data.Start = 45000 + 14.0 / 24;
        data.Finish = 45000 + 16.0 / 24;
        data.ResourceIds = {3};
        TSchedulerEvent& event = *storage_.AddEvent(data);
        event.SetCustomFieldValue(kInstallIdField, 41);
        event.SetCustomFieldValue(kMakeField, c.Text("Makeword"));
        event.SetCustomFieldValue(kColorField, c.Text("Colorword"));
        event.SetCustomFieldValue(kNotesField, c.Text("Vehicleword"));
        TWorkOrderPrintForm form;
        ASSERT_TRUE(form.PrintWorkOrder(AddDocument<TibqSalesOrder>(1, c.Text("Itemword")), &event, true));
        const std::string text = RenderPdf("work-order-long-texts");
        for (const char* word : {"Subjectword", "Notedword", "Colorword", "Makeword", "Itemword"})
            EXPECT_TRUE(Contains(text, c.Shown(word))) << word << "\n" << text.substr(0, 8192);
        // Each box says where its text was cut: the work, the notes, the
        // vehicle's line and colour and the line's description.
        std::size_t cuts = 0;
        // The search resumes one byte past each hit, so it moves on and ends when no mark is left.
        for (auto at = text.find(kCutMark); at != std::string::npos; at = text.find(kCutMark, at + 1))
            ++cuts;
        EXPECT_GE(cuts, 5u) << text.substr(0, 8192);
        // A page of text: far from the megabytes given.
        EXPECT_LT(text.size(), 32u * 1024u);
    }
}

TEST_F(PrintFormsTest, InvoicePriceDecision) {
    const std::string invoice = AddDocument<TibqInvoice>(3);
    // The cases run in order of precedence: a held key decides first, then the remembered setting,
    // and the dialog comes last. The setting counts in reverse, 1 meaning no prices and 0 meaning
    // prices, while -1 means ask. Shift prints prices even against a remembered 1, and neither key
    // changes what is stored.
    const struct {
        const char* name;
        std::int32_t key;
        std::int32_t remembered;
        int answer; // of the dialog; mrNone: no dialog expected
        bool ticked;
        bool prices;
        std::int32_t stored;
    } cases[] = {
        {"shift", kVirtualKeyShift, 1, mrNone, false, true, 1},
        {"ctrl", kVirtualKeyControl, 0, mrNone, false, false, 0},
        {"remembered 1", 0, 1, mrNone, false, false, 1},
        {"remembered 0", 0, 0, mrNone, false, true, 0},
        {"asked, with prices", 0, -1, mrYes, false, true, -1},
        {"asked, without, once", 0, -1, mrNo, false, false, -1},
        {"asked, without, for good", 0, -1, mrNo, true, false, 1},
        {"asked, with, for good", 0, -1, mrYes, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().WriteInteger(kPrintPricesSetting, c.remembered);
        // The key is copied into the hook, which stays set after this statement. A key of 0 stands
        // for none held, so every question is then answered with no.
        SetKeyStateHook([key = c.key](std::int32_t asked) { return key != 0 && asked == key; });
        TTaskDialogRecorder dialogs;
        if (c.answer != mrNone)
            dialogs.Answer(c.answer, c.ticked);
        TInvoicePrintForm form;
        ASSERT_TRUE(form.PrintInvoice(invoice, nullptr, false, nullptr));
        // Also catches a dialog shown where a key or the remembered setting should have settled
        // the matter.
        ASSERT_EQ(dialogs.Shown().size(), c.answer == mrNone ? 0u : 1u);
        const TPrintedPage& page = shown_.front()->Content();
        // Leaving out prices blanks the rate and amount of the lines; the subtotal below is
        // printed either way.
        EXPECT_EQ(page.Lines.front().Rate.empty(), !c.prices);
        EXPECT_EQ(page.Lines.front().Amount.empty(), !c.prices);
        EXPECT_EQ(page.Subtotal, "$60.00");
        // An unticked answer leaves -1 so the next print asks again; a ticked one stores 1 for no
        // prices or 0 for prices.
        EXPECT_EQ(Settings().ReadInteger(kPrintPricesSetting, -1), c.stored);
        if (!dialogs.Shown().empty()) {
            const TTaskDialogOptions& shown = dialogs.Shown().front().Options;
            EXPECT_EQ(shown.Name, "PricesDialog");
            EXPECT_EQ(shown.Title, "Print invoice");
            ASSERT_EQ(shown.Buttons.size(), 2u);
            EXPECT_EQ(shown.Buttons[1].Caption, "Do not Print Prices");
            EXPECT_EQ(shown.Buttons[1].Note, "Do not print the indivdual prices of line items on the invoice.");
            EXPECT_EQ(shown.VerificationText, "Assume this response from now on.");
        }
    }
}

TEST_F(PrintFormsTest, InvoicePaymentLinesFromTheEditorOrThePackage) {
    Settings().WriteInteger(kPrintPricesSetting, 1);
    // An invoice the package holds a payment of $15.00 for.
    const std::string paidInvoice = AddDocument<TibqInvoice>(3);
    TibqReceivePayment earlier;
    earlier.QBConnectionString = AccountingSession().GetConnectionString();
    earlier.CustomerId = kHollis;
    // In cents, so it is the same $15.00 that the applied detail below gives in dollars.
    earlier.Amount = 1500;
    earlier.Config("AppliedToTransactionDetails=<AppliedToTxnAdd><TxnID>" + paidInvoice +
                   "</TxnID><PaymentAmount>15.00</PaymentAmount></AppliedToTxnAdd>");
    earlier.Add();
    TInvoicePrintForm form;
    ASSERT_TRUE(form.PrintInvoice(paidInvoice, nullptr, true, nullptr));
    ASSERT_TRUE(shown_.front()->Content().Payment);
    // A copy, so the values no longer depend on the form's page. Without a payment list the method
    // reads "None" and nothing is paid now, while the earlier payment still comes from the
    // package.
    const TPrintedPayment none = *shown_.front()->Content().Payment;
    EXPECT_EQ(none.Method, "None");
    EXPECT_EQ(none.PaidOnInvoice, "$0.00");
    EXPECT_EQ(none.PreviousPayments, "$15.00");
    // The total is 60.00 + 1.45 = 61.45, and less the 15.00 already paid that leaves 46.45.
    EXPECT_EQ(none.Balance, "$46.45"); // $60.00 and $1.45 tax on the head unit

    // The editor took $10.00 for it, kept $2.50 over as credit.
    TQBReceivedPaymentList payments;
    TQBReceivedPayment* payment = payments.AddPayment();
    payment->PaymentMethodName = "Visa";
    payment->KeepAsCredit = true;
    // 12.50 taken against 10.00 due leaves 2.50 over; because it is kept as credit, the line's
    // caption reads "Credit:".
    payment->TotalAmount = Currency::FromDouble(12.5);
    payment->AmountDue = Currency::FromDouble(10);
    TQBInvoicePayment* entry = payment->AppliedTo.AddEntry();
    entry->TxnID = paidInvoice;
    entry->Amount = Currency::FromDouble(10);
    TInvoicePrintForm paid;
    ASSERT_TRUE(paid.PrintInvoice(paidInvoice, nullptr, true, &payments));
    const TPrintedPayment lines = *shown_.front()->Content().Payment;
    EXPECT_EQ(lines.Method, "Visa");
    EXPECT_EQ(lines.PaidOnInvoice, "$10.00");
    EXPECT_EQ(lines.ChangeCaption, "Credit:");
    EXPECT_EQ(lines.Change, "$2.50");
    // The editor's payment is taken out of the package's total so it does not appear twice: 15.00
    // less the 10.00 shown as paid on this invoice leaves 5.00.
    EXPECT_EQ(lines.PreviousPayments, "$5.00");

    const std::string text = RenderPdf("invoice");
    for (const char* part : {"Invoice", "Invoice No.", "Payment Information", "Paid on Invoice:", "Paid on Other:",
                             "Method:", "Visa", "Previous Payments:", "Credit:", "Balance:", "Subtotal:", "Sales Tax:"})
        EXPECT_TRUE(Contains(text, part)) << part << "\n" << text;
    EXPECT_FALSE(Contains(text, "Vehicle Check-In")) << text;
}

TEST_F(PrintFormsTest, EstimatePrintsAsAQuote) {
    TEstimatePrintForm form;
    ASSERT_TRUE(form.PrintEstimate(AddDocument<TibqEstimate>(22), &Appointment(false), false));
    EXPECT_FALSE(previewed_);
    const std::string text = RenderPdf("estimate");
    EXPECT_EQ(PdfPages(), 2);
    for (const char* part : {"Quote", "Estimate No.", "Keys in the box", "Line 22"})
        EXPECT_TRUE(Contains(text, part)) << part << "\n" << text;
    // An estimate's notes leave out the vehicle's.
    EXPECT_FALSE(Contains(text, "Scratch on hood")) << text;
    EXPECT_FALSE(Contains(text, "Vehicle Check-In")) << text;
}

TEST_F(PrintFormsTest, KitErrorsReachTheCallerWithTheWaitCursorRestored) {
    // Taken before the failures and compared after all three, so a wait cursor left on by one of
    // the forms shows as a higher count.
    const int waits = WaitCount();
    TWorkOrderPrintForm order;
    EXPECT_THROW(order.PrintWorkOrder("FFFF-0000000000", nullptr, true), EibqSalesOrder);
    TEstimatePrintForm estimate;
    EXPECT_THROW(estimate.PrintEstimate("FFFF-0000000000", nullptr, true), EibqEstimate);
    // Keeps the price question from opening, so the invoice gets to the failing read without
    // waiting for an answer.
    Settings().WriteInteger(kPrintPricesSetting, 0);
    TInvoicePrintForm invoice;
    EXPECT_THROW(invoice.PrintInvoice("FFFF-0000000000", nullptr, true, nullptr), EibqInvoice);
    EXPECT_EQ(WaitCount(), waits);
    EXPECT_EQ(outputs_, 0);
    // The failure comes before a report is built, so the form holds none, and the hook was not
    // called either.
    EXPECT_EQ(order.Report(), nullptr);
}

} // namespace
} // namespace torvane::test
