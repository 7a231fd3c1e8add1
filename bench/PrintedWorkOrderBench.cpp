// Printed work orders of 10, 100 and 1,000 lines: the pages filled,
// composed into one report and drawn to a PDF file through the print system.
// Reports the time per page and the fitted complexity over the lines. And
// one page whose texts from outside (the appointment's work, notes and
// vehicle, the line, the customer and the company) are each 1 MB of one word
// or of many, drawn into a picture.
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/kit/AppConstants.h"
#include "app/kit/CompositionReportLink.h"
#include "app/kit/PrintSystem.h"
#include "platform/Paths.h"
#include "sales/core/PrintedDocuments.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/fWorkOrderPrintPage.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/SchedulerStorage.h"
#include "utils/kbxSettings.h"

namespace {

using namespace torvane;

// Builds the order in memory with consistent figures: each line is 2 pieces at 6900, so 13800. An
// order of 10 lines has a subtotal of 138000. Zero lines give an order without items and a
// subtotal of 0.
TibqSalesOrder OrderOf(int lines) {
    TibqSalesOrder order;
    order.RefNumber = "7001";
    order.CustomerName = "Hollis, Grant";
    order.BillingAddress = "<Addr1>Grant Hollis</Addr1><Addr2>418 Elm Street</Addr2><City>Springfield</City>";
    for (int at = 0; at < lines; ++at) {
        TibqTxnLine line;
        line.ItemName = "Speakers:Coaxial " + std::to_string(lines - at);
        line.ItemDescription = "Two-way coaxial speaker, line " + std::to_string(at + 1);
        line.Quantity = "2";
        line.ItemRate = 6900;
        line.ItemAmount = 13800;
        order.Items.push_back(line);
    }
    order.Subtotal = 13800 * lines;
    return order;
}

// The order, the parties, the settings and the print system are set up once, outside the
// measurement. Each timed pass splits the order into pages, fills them, and writes the whole PDF
// to the same path.
void BM_WorkOrderToPdf(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const TibqSalesOrder order = OrderOf(lines);
    TibqCustomer customer;
    customer.Phone = "2175550198";
    TibqCompany company;
    company.CompanyName = "Demo Mobile Electronics";
    company.Address = "<Addr1>1450 Commerce Park Drive</Addr1><City>Springfield</City>";
    TkbxSettings settings;
    settings.SetPath("Software\\Brenmoor, Inc.\\Torvane\\");
    const std::string folder = paths::ApplicationDataFolder() + "Printing/";
    // Does nothing if the folder is already there and throws if it cannot be created.
    std::filesystem::create_directories(folder);
    TPrintSystem printing(settings, folder);
    const std::string pdf = folder + "work-order.pdf";
    int pages = 0;
    for (auto _ : state) {
        // A new report for each pass, because the filled pages are moved into it; one kept across
        // passes would gather the pages of all earlier passes.
        TCompositionReportLink report("WorkOrderLink");
        const TPrintedDocument document =
            PrintedDocumentOf(TPrintPageKind::WorkOrder, order, customer, company, GetPrintLinesPerPage(), "");
        for (const TPrintedPage& content : document.Pages) {
            auto page = std::make_unique<TWorkOrderPrintPage>();
            // No appointment is passed here, so this measures pages filled from the order alone;
            // the long-text benchmark passes one.
            page->Fill(content, nullptr, document.SalesRepName);
            report.Add(std::move(page));
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        pages = printing.RenderReport(report, printer);
    }
    state.counters["pages"] = pages;
    // The rate flag divides all pages drawn by the measured time and the invert flag turns that
    // into seconds per page. For example, 4 pages over 50 passes in 2 s are 100 pages per second,
    // shown as 0.01 s.
    state.counters["per_page"] =
        benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(lines);
}

// The single word is the given word followed by 1,048,576 letters x, with no place to break a
// line. Otherwise the word and a space repeat until that size is reached, passing it by less than
// one repeat: "Grant " takes 174,763 repeats, or 1,048,578 bytes.
std::string LongText(const std::string& word, bool manyWords) {
    constexpr std::size_t kLong = std::size_t(1) << 20;
    if (!manyWords)
        return word + std::string(kLong, 'x');
    std::string text;
    while (text.size() < kLong)
        text += word + " ";
    return text;
}

// Arg 0: one word; 1: many words.
void BM_WorkOrderPageWithLongTexts(benchmark::State& state) {
    const bool manyWords = state.range(0) != 0;
    TibqSalesOrder order = OrderOf(1);
    // Needs the one line that OrderOf(1) made; front() on an order without items would be
    // undefined.
    order.Items.front().ItemDescription = LongText("Item", manyWords);
    // The long text stays inside the address tag, so the address keeps the same form as in
    // OrderOf.
    order.BillingAddress = "<Addr1>" + LongText("Grant", manyWords) + "</Addr1>";
    order.PONumber = LongText("PO", manyWords);
    TibqCustomer customer;
    customer.Email = LongText("Mail", manyWords);
    TibqCompany company;
    company.CompanyName = LongText("Demo", manyWords);
    TSchedulerStorage storage;
    DefineAppointmentFields(storage);
    TSchedulerEventData data;
    data.Caption = LongText("Subject", manyWords);
    data.Location = LongText("Description", manyWords);
    data.Message = LongText("Notes", manyWords);
    // Times are day numbers with the hour as a fraction: 14.0 / 24 is 14:00 and 16.0 / 24 is
    // 16:00. The decimal point matters, since 14 / 24 in integers is 0.
    data.Start = 45000 + 14.0 / 24;
    data.Finish = 45000 + 16.0 / 24;
    // The reference points at the event AddEvent returned, so the storage is declared before the
    // page that is filled from it.
    TSchedulerEvent& event = *storage.AddEvent(data);
    event.SetCustomFieldValue(kInstallIdField, 41);
    event.SetCustomFieldValue(kMakeField, LongText("Make", manyWords));
    event.SetCustomFieldValue(kColorField, LongText("Color", manyWords));
    event.SetCustomFieldValue(kNotesField, LongText("Vehicle", manyWords));
    const TPrintedDocument document =
        PrintedDocumentOf(TPrintPageKind::WorkOrder, order, customer, company, GetPrintLinesPerPage(), "");
    TWorkOrderPrintPage page;
    // Splitting and filling happen before the loop, so neither counts in the measured time. Only
    // the first page is filled and drawn, whatever number of pages the long texts lead to.
    page.Fill(document.Pages.front(), &event, LongText("Rep", manyWords));
    QImage picture(711, kPrintPageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        // Wiped on each pass so that no drawing lands on top of the previous one; the wipe is part
        // of the measured time.
        picture.fill(Qt::white);
        QPainter painter(&picture);
        page.Draw(painter);
    }
}

BENCHMARK(BM_WorkOrderPageWithLongTexts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Complexity() without an argument lets the library choose the curve that fits best, using the
// line count given to SetComplexityN.
BENCHMARK(BM_WorkOrderToPdf)->Arg(10)->Arg(100)->Arg(1000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace
