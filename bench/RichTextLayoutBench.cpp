// Untrusted HTML at and past the bounds, bounded (BoundRichText) and laid
// out by Qt at a page's width, as the post view and the preview page show
// it: the 727-byte post of 22 nested tables, an 80 KB page of nested lists,
// 24 KB of wide tables nested within the cap, a 64 KiB word, and, for
// comparison, ordinary paragraphs of the same sizes. Each case should stay
// well under a second; "work" is the bound's estimate and "as_text" says
// whether the page went over the budget and was shown as its text.
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "support/BenchSupport.h"
#include "utils/BoundedRichText.h"

namespace torvane {
namespace {

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string Grown(const std::string& piece, std::size_t bytes) {
    std::string out;
    while (out.size() < bytes)
        out += piece;
    return out;
}

struct TPage {
    const char* Name;
    std::function<std::string()> Make;
};

const TPage kPages[] = {
    {"22 nested tables (727 bytes)",
     [] { return Repeat("<table><tr><td>", 22) + "x" + Repeat("</td></tr></table>", 22); }},
    {"80 KB of nested lists", [] { return Grown("<ul><li>Step <li>", 80 * 1024); }},
    {"80 KB of list items", [] { return "<ul>" + Grown("<li>x", 80 * 1024); }},
    {"24 KB of wide nested tables",
     [] { return Grown("<table><tr>" + Repeat("<td>cell</td>", 60) + "<td>", 24 * 1024); }},
    {"a 64 KiB word", [] { return "<p>" + std::string(64 * 1024, 'w') + "</p>"; }},
    {"4000 nested divisions", [] { return Repeat("<div>x", 4000); }},
    {"a 100000 column span", [] { return "<table><tr><td colspan=100000 rowspan=100000>x</td></tr></table>"; }},
    {"64 KB of paragraphs",
     [] { return Grown("<p>Disconnect the battery before removing the radio.</p>", 64 * 1024); }},
};

void BM_BoundAndLayOut(benchmark::State& state) {
    const TPage& page = kPages[state.range(0)];
    state.SetLabel(page.Name);
    const std::string html = page.Make();
    TBoundedRichText bounded;
    for (auto _ : state) {
        bounded = BoundRichText(html);
        QTextDocument document;
        document.setHtml(QString::fromStdString(bounded.Html));
        document.setTextWidth(600);
        benchmark::DoNotOptimize(document.size());
    }
    state.counters["input_KB"] = static_cast<double>(html.size()) / 1024.0;
    state.counters["work"] = static_cast<double>(bounded.LayoutWork);
    state.counters["as_text"] = bounded.AsText ? 1 : 0;
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_BoundAndLayOut)->DenseRange(0, std::size(kPages) - 1)->Unit(benchmark::kMillisecond);

// The bound alone, on the largest pages the preview reads (1 MiB).
void BM_BoundOnly(benchmark::State& state) {
    const std::string html = Grown("<ul><li>Step <table><tr><td>cell", 1 << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(BoundRichText(html));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_BoundOnly)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace torvane
