// The work-order lookup over a shop's year: 7,290 work orders of a year's
// customers (some invoiced already, which the lookup leaves out), answered by
// a local stand-in package in this process; Refresh with the year's range,
// timed as the window's thread sees it until the lookup lists them. The
// iteration's time is the longest block of the window's thread; window_ms,
// wall_ms and blocks are counters.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/kit/GridView.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/fWorkOrderLookup.h"
#include "scheduling/dmScheduling.h"
#include "support/BenchApplication.h"
#include "support/DeskBenchMain.h"
#include "support/PreparedPackage.h"
#include "support/ShopYear.h"
#include "support/WindowThreadBlocks.h"
#include "tests/support/TestHome.h"
#include "utils/kbxSettings.h"

namespace torvane::bench {
namespace {

// A year's sales-order query: count orders of two or three lines, one in
// three invoiced whole.
std::string WorkOrderYearAnswer(int count) {
    const std::vector<int> customers = YearCustomerOfDocuments(count, count / 2, 92);
    std::string rets;
    for (int at = 0; at < count; ++at) {
        const int customer = customers[static_cast<std::size_t>(at)];
        std::string lines;
        for (int line = 0; line < 2 + at % 2; ++line)
            lines += Format("<SalesOrderLineRet><TxnLineID>L%d-%d</TxnLineID><ItemRef><ListID>I%d</ListID><FullName>"
                            "Install %d</FullName></ItemRef><Desc>Installation of part %d</Desc><Quantity>1</Quantity>"
                            "<Rate>%d.00</Rate><Amount>%d.00</Amount></SalesOrderLineRet>",
                            at, line, line, line, at + line, 100 + line * 25, 100 + line * 25);
        rets += Format("<SalesOrderRet><TxnID>%X-1270000</TxnID><TxnDate>%s</TxnDate><CustomerRef><ListID>C%d"
                       "</ListID><FullName>%s</FullName></CustomerRef><RefNumber>W%d</RefNumber><BillAddress>"
                       "<Addr1>%d Main Street</Addr1><City>Springfield</City><State>OR</State><PostalCode>97%03d"
                       "</PostalCode></BillAddress><ShipAddress><Addr1>%d Main Street</Addr1><City>Springfield"
                       "</City><State>OR</State><PostalCode>97%03d</PostalCode></ShipAddress><Subtotal>%d.00"
                       "</Subtotal><SalesTaxTotal>%d.25</SalesTaxTotal><TotalAmount>%d.25</TotalAmount>"
                       "<IsManuallyClosed>false</IsManuallyClosed><IsFullyInvoiced>%s</IsFullyInvoiced>%s"
                       "</SalesOrderRet>",
                       0x10000 + at, YearDate(at, count).c_str(), customer, YearCustomerName(customer).c_str(),
                       3000 + at, 100 + customer, customer % 1000, 100 + customer, customer % 1000, 300 + at % 200,
                       20 + at % 10, 320 + at % 200 + 20 + at % 10, at % 3 == 0 ? "true" : "false", lines.c_str());
    }
    return QueryAnswer("SalesOrderQuery", rets);
}

int Listed(const TWorkOrderLookupForm& form) { return form.SalesOrderView()->SourceModel()->rowCount(); }

void BM_WorkOrderLookupYear(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RegisterQBLocalPackage(std::make_shared<TPreparedPackage>("SalesOrderQuery", WorkOrderYearAnswer(count)));
    TWorkOrderLookupForm form;
    form.show();
    MeasureWindowThread([] {}, [&] { return !form.Reading(); });
    form.SetDateRange(static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(QDate(2027, 1, 1))),
                      static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(QDate(2027, 12, 31))));
    for (auto _ : state)
        ReportWindowThread(state, MeasureWindowThread([&] { form.Refresh(); }, [&] { return !form.Reading(); }));
    // One in three was invoiced whole.
    if (Listed(form) != count - (count + 2) / 3)
        state.SkipWithError("the lookup does not list every open order");
    state.counters["rows"] = Listed(form);
    state.counters["peak_MiB"] = PeakResidentMegabytes();
    RegisterQBLocalPackage(nullptr);
}

} // namespace
} // namespace torvane::bench

BENCHMARK(torvane::bench::BM_WorkOrderLookupYear)
    ->Arg(torvane::bench::kYearWorkOrders)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return torvane::bench::RunDeskBenchmarks(argc, argv, "torvane-bench-work-order-lookup-");
}
