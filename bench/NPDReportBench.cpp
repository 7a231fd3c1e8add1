// The weekly market-research report's build over 100, 1,000 and 10,000
// report rows against 5,000 items with custom fields: the answer read into
// rows, the rows enriched (items found by name), the category ids numbered
// and the lines written; fitted complexity over the row count. The category
// numbers come from the benchmark instead of the scheduling service.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "sales/core/QBNPDReport.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBInventory.h"
#include "support/BenchSupport.h"

namespace torvane::bench {
namespace {

// Times turning one prepared answer of report rows into the finished report text, against an item
// list filled in memory. BuildNPDReport registers a canned company package, sets the report up,
// fills its inventory and composes the answer, all before the timed loop. An iteration then clears
// the rows, reads that same answer again and formats it. FillItems and ReportAnswer share this
// count and one naming scheme, so a change to either has to keep the row names among the item
// names.
constexpr int kItems = 5000;

// Answers the company query only (the report reads the shop's address once).
class TCompanyPackage : public IQBLocalPackage {
public:
    // Ignores its three arguments: whatever is asked, the reply is this one company with status 0.
    std::string ProcessRequest(const std::string&, const std::string&, const std::string&) override {
        return "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><CompanyQueryRs statusCode=\"0\" statusSeverity=\"Info\">"
               "<CompanyRet><CompanyName>Bench</CompanyName><Address><State>IL</State><PostalCode>62704</PostalCode>"
               "<Country>US</Country></Address></CompanyRet></CompanyQueryRs></QBXMLMsgsRs></QBXML>";
    }
};

class TBenchReport : public TQBNPDReport {
protected:
    std::vector<std::int32_t> MapIdsToNumbers(const std::vector<std::string>& ids) override {
        // Numbers an id by its place in the list, from 1, so three ids give 1, 2, 3. The result is
        // as long as the input, and an id listed twice gets two numbers.
        std::vector<std::int32_t> numbers(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i)
            numbers[i] = static_cast<std::int32_t>(i + 1);
        return numbers;
    }
};

// 20 top levels, 10 parents each, the rest items under them.
void FillItems(TQBInventoryItemList& items) {
    for (int i = 0; i < kItems; ++i) {
        TQBInventoryItem* item = items.AddItem();
        item->ListID = "ID-" + std::to_string(i);
        // 20 divides 200, so the two remainders agree and a parent's name stays under one top
        // level. Item 4999 gets Top 19 and Parent 199, and entry 199 itself is "Top 19:Parent
        // 199".
        const std::string top = "Top " + std::to_string(i % 20);
        const std::string parent = "Parent " + std::to_string(i % 200);
        if (i < 20) {
            item->Name = item->FullName = top;
        } else if (i < 200) {
            item->Name = parent;
            item->FullName = top + ":" + parent;
        } else {
            item->Name = "Item " + std::to_string(i);
            item->FullName = top + ":" + parent + ":" + item->Name;
        }
        item->Description = "Bench item";
        item->Price = 1999;
        item->CustomFields = {{"Manufacturer", "Bench"}, {"SKU", "S" + std::to_string(i)}, {"UPC", "0123"}};
    }
}

std::string ReportAnswer(int rows) {
    std::string data;
    for (int r = 0; r < rows; ++r) {
        // Picks from the 4,800 entries past the tops and parents, so every row names an item that
        // exists. Row 0 is Item 200, row 1 Item 207, and row 686 wraps round to Item 202. 7 shares
        // no factor with 4,800, so a name comes back only after 4,800 rows; the run of 10,000 rows
        // repeats names.
        const std::string name = "Item " + std::to_string(200 + (r * 7) % (kItems - 200));
        data += "<DataRow><RowData rowType=\"item\" value=\"" + name + "\"/><ColData colID=\"1\" value=\"" + name +
                "\"/><ColData colID=\"2\" value=\"2\"/><ColData colID=\"3\" value=\"39.98\"/></DataRow>";
    }
    return "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><GeneralSummaryReportQueryRs statusCode=\"0\">"
           "<ReportRet><ReportData>" +
           data +
           "<TotalRow><RowData rowType=\"total\" value=\"TOTAL\"/></TotalRow></ReportData></ReportRet>"
           "</GeneralSummaryReportQueryRs></QBXMLMsgsRs></QBXML>";
}

void BuildNPDReport(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    RegisterQBLocalPackage(std::make_shared<TCompanyPackage>());
    // Declared before the report, which is given its address, so it is destroyed after it.
    TQBConnection connection;
    connection.SetConnectionString("ApplicationName = \"Torvane\" CompanyFile = \"/tmp/Bench.qbw\"");
    TBenchReport report;
    report.SetConnection(&connection);
    report.SetNPDId("123");
    report.SetStoreCount(1);
    report.SetStoreNumber(1);
    FillItems(report.Inventory());
    const std::string answer = ReportAnswer(rows);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The report object serves all iterations; clearing starts each from no rows, whatever the
        // one before left.
        report.Rows().Clear();
        report.ReadResponse(answer);
        const std::string text = report.FormatReport();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetComplexityN(rows);
    state.counters["rows"] = rows;
    state.counters["report_KiB"] = static_cast<double>(bytes) / 1024.0;
    state.counters["peak_MiB"] = PeakResidentMegabytes();
    // Takes the canned package out of the global registration, so it does not stay in place after
    // this run.
    RegisterQBLocalPackage(nullptr);
}

BENCHMARK(BuildNPDReport)->Arg(100)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace torvane::bench

BENCHMARK_MAIN();
