// The market-research report: the input is the package's answer to the
// weekly sales summary, read with TQBNPDReport::ReadResponse and written as
// the report file with FormatReport (an empty inventory, so no row is
// enriched from the package; categories numbered in order).
//
// A read must give rows or raise EQBXMLReadError or EConvertError; the file
// must hold one line per row and the trailer last, each ending in CR LF, and
// no other line break. Anything else (a crash, a sanitizer report, another
// exception, a broken line, a time-out) is a finding.
//
// With TORVANE_FUZZ_SEEDS=<folder> the initialisation writes a few answers
// there first (items with quantities and amounts, an answer without report
// data), as a seed corpus.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "sales/core/QBNPDReport.h"
#include "sales/core/uQBConnection.h"

using namespace torvane;

namespace {

class TFuzzReport : public TQBNPDReport {
protected:
    std::vector<std::int32_t> MapIdsToNumbers(const std::vector<std::string>& ids) override {
        std::vector<std::int32_t> numbers;
        for (std::size_t at = 0; at < ids.size(); ++at)
            numbers.push_back(static_cast<std::int32_t>(at + 1));
        return numbers;
    }
};

std::string Row(const std::string& item, const std::string& quantity, const std::string& amount) {
    return "<DataRow rowNumber=\"1\"><RowData rowType=\"item\" value=\"" + item + "\"/><ColData colID=\"1\" value=\"" +
           item + "\"/><ColData colID=\"2\" value=\"" + quantity + "\"/><ColData colID=\"3\" value=\"" + amount +
           "\"/></DataRow>";
}

std::string Answer(const std::string& data) {
    return "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><GeneralSummaryReportQueryRs statusCode=\"0\" "
           "statusSeverity=\"Info\" statusMessage=\"Status OK\"><ReportRet><ReportTitle>Sales by Item Summary"
           "</ReportTitle>" +
           data + "</ReportRet></GeneralSummaryReportQueryRs></QBXMLMsgsRs></QBXML>";
}

void WriteSeeds(const std::string& folder) {
    const std::string seeds[] = {
        Answer("<ReportData>" + Row("Audio:Amplifier", "1", "250.00") + Row("Speakers:GTO-938", "2.5", "199.985") +
               "<TotalRow><RowData rowType=\"total\" value=\"TOTAL\"/></TotalRow></ReportData>"),
        Answer(""),
    };
    int n = 0;
    for (const std::string& seed : seeds) {
        std::ofstream out(folder + "/report-" + std::to_string(n++), std::ios::binary);
        out << seed;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = std::getenv("TORVANE_FUZZ_SEEDS"))
        WriteSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    TFuzzReport report;
    report.SetNPDId("123");
    report.SetStoreCount(3);
    report.SetStoreNumber(1);
    report.SetWeekEndDate(46448);
    try {
        report.ReadResponse(answer);
    } catch (const EQBXMLReadError&) {
        return 0;
    } catch (const EConvertError&) {
        return 0;
    }
    const std::string file = report.FormatReport();
    // One line per row and the trailer, each ending in CR LF, no other break.
    std::size_t lines = 0;
    for (std::size_t at = 0; at < file.size(); ++at) {
        if (file[at] == '\r' && at + 1 < file.size() && file[at + 1] == '\n') {
            ++lines;
            ++at;
        } else if (file[at] == '\r' || file[at] == '\n') {
            std::abort();
        }
    }
    if (lines != static_cast<std::size_t>(report.Rows().Count()) + 1 || file.size() < 2 ||
        file.compare(file.size() - 2, 2, "\r\n") != 0)
        std::abort();
    return 0;
}
