// Composing payment receipts of many invoices: the composed report built and
// every page painted (recorded into a picture, so the painting is measured
// rather than a rasteriser).
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPicture>

#include "app/kit/CompositionReportLink.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/uPaymentReceipt.h"
#include "sales/core/uQBReceivedPayments.h"
#include "sales/fPaymentPrint.h"

namespace {

// Measures building a receipt from one payment and painting all its pages. Payment makes the input
// once, before timing: fully applied entries of equal amounts, whose sum is the payment's total.
// The total is set apart from the entries, so the amount per entry must change in both places.
// BM_ComposeReceipt then builds a new report link per iteration, asks it for its page count and
// paints page by page.
std::unique_ptr<torvane::TQBReceivedPayment> Payment(int entries) {
    auto payment = std::make_unique<torvane::TQBReceivedPayment>();
    payment->TotalAmount = torvane::Currency::FromRaw(entries * 500000LL);
    payment->AmountDue = payment->TotalAmount;
    payment->PaymentMethodName = "Visa";
    payment->Card.CardNumber = "4111111111111111";
    payment->TxnDate = 46000;
    for (int i = 0; i < entries; ++i) {
        torvane::TQBInvoicePayment* entry = payment->AppliedTo.AddEntry();
        entry->RefNumber = "INV-" + std::to_string(i);
        entry->AmountDue = torvane::Currency::FromRaw(500000);
        entry->Amount = entry->AmountDue;
        entry->OriginalAmount = entry->AmountDue;
        entry->TxnDate = 45990;
    }
    return payment;
}

void BM_ComposeReceipt(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    const auto payment = Payment(entries);
    torvane::TibqCustomer customer;
    customer.Phone = "2175550111";
    torvane::TibqCompany company;
    company.CompanyName = "Demo Mobile Sound";
    const QRectF body(0, 0, 720, 900);
    int pages = 0;
    for (auto _ : state) {
        auto link =
            torvane::TPaymentPrintForm::BuildReceipt(*payment, torvane::ReceiptPartiesOf(customer, company), "", true);
        // Counted for the same body size the pages are painted into, so the loop's range fits the
        // layout.
        pages = link->PageCount(body.size());
        for (int page = 0; page < pages; ++page) {
            QPicture picture;
            // Declared after the picture, so the painter is destroyed first and ends its recording
            // while the picture still exists.
            QPainter painter(&picture);
            link->PaintPage(painter, page, body);
        }
    }
    state.SetComplexityN(entries);
    state.counters["pages"] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ComposeReceipt)->Arg(29)->Arg(290)->Arg(2900)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace
