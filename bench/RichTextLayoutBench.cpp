// Untrusted HTML at and past the bounds, bounded (BoundRichText) and laid
// out by Qt at a page's width, as the post view and the preview page show
// it: the 727-byte post of 22 nested tables, an 80 KB page of nested lists,
// 24 KB of wide tables nested within the cap, a 64 KiB word, ordinary
// paragraphs for comparison, and the worst shapes known: grids wider and
// longer than their cells (empty rows, column and row spans), style sheets
// of descendant selectors, runs of inline elements, paragraphs, line
// breaks, list items and pictures, up to the largest post (64 KB) and page
// (1 MiB). Each case must lay out within 200 ms; "work" is the bound's
// estimate, "grid" the cells of its tables' grids, "as_text" says whether
// the page went over the budget and was shown as its text, and "cut"
// whether even its text was over it (cut where the budget ends: the post
// view shows that beginning, the preview page offers such a file to be
// saved).
//
// The hostile looks (tests/support/HostileRichText.h: thousands of distinct
// font faces and families, a letter under 32,000 marks, style sheets at and
// past the caps over deeply nested elements, lines that never wrap) are shown
// in a text view of a page's width, as the post view shows a post (bound,
// read and laid out in one go) and then painted: the time is the window
// thread's longest block (bench/support/WindowThreadBlocks.h), which must
// stay within 200 ms; "families" and "rules" are what the bound kept,
// "sheets_dropped" whether the style sheets went over the budget.
#include <QTextBrowser>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "support/BenchSupport.h"
#include "support/WindowThreadBlocks.h"
#include "tests/support/HostileRichText.h"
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

std::string Sized(const std::string& head, const std::string& piece, std::size_t bytes) {
    return Grown(head + piece, bytes);
}

// One wide row over many empty ones, repeated to Bytes.
std::string WideAndEmpty(int cells, int emptyRows, std::size_t bytes) {
    return Grown("<table><tr>" + Repeat("<td>c</td>", cells) + "</tr>" + Repeat("<tr></tr>", emptyRows) + "</table>",
                 bytes);
}

// Rows whose cells span many rows, each row pushed right past the ones above.
std::string SpanStairs(std::size_t bytes) {
    std::string stairs = "<table>";
    while (stairs.size() < bytes)
        stairs += "<tr>" + Repeat("<td rowspan=64 colspan=64>s</td>", 20) + "</tr>";
    return stairs;
}

// Descendant selectors and the elements they would match.
std::string StyleSoup(std::size_t bytes) {
    std::string rules = "<style>";
    while (rules.size() < bytes / 2)
        rules += "div p span b i font td tr table ul li a " + std::to_string(rules.size()) + ", ";
    rules += "x { margin: 1px }</style>";
    return Grown(rules + "<div style=\"margin:9px\" class=c>", bytes);
}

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
    // The grids Qt builds: rows times the widest row, empty rows included.
    {"150 cells over 1500 empty rows (6.6 KB)", [] { return WideAndEmpty(150, 1500, 1); }},
    {"the same to 22 KB", [] { return WideAndEmpty(150, 1500, 22 * 1024); }},
    {"the same to 1 MiB", [] { return WideAndEmpty(150, 1500, 1 << 20); }},
    {"400 cells over 3000 empty rows (64 KB)", [] { return WideAndEmpty(400, 3000, 64 * 1024); }},
    {"empty rows, then one wide row (64 KB)",
     [] { return "<table>" + Repeat("<tr>", 8000) + "<tr>" + Grown("<td>c", 64 * 1024 - 8 * 4000); }},
    {"column spans over empty rows (64 KB)",
     [] { return "<table>" + Repeat("<tr><td colspan=64>w</td></tr>", 200) + Grown("<tr>", 64 * 1024); }},
    {"row-span stairs (64 KB)", [] { return SpanStairs(64 * 1024); }},
    {"cells without rows (64 KB)", [] { return Sized("<table>", "<td colspan=100>x", 64 * 1024); }},
    // Everything else that grows Qt's layout, at the sizes of a post and of a
    // preview page.
    {"style soup (64 KB)", [] { return StyleSoup(64 * 1024); }},
    {"style soup (1 MiB)", [] { return StyleSoup(1 << 20); }},
    {"inline runs (64 KB)", [] { return Grown("<b>x</b> ", 64 * 1024); }},
    {"inline runs (1 MiB)", [] { return Grown("<font color=red>x</font> ", 1 << 20); }},
    {"unbreakable run (1 MiB)", [] { return "<p><nobr>" + Grown("abcd ", 1 << 20); }},
    {"paragraphs (1 MiB)", [] { return Grown("<p>x", 1 << 20); }},
    {"line breaks (1 MiB)", [] { return Grown("ab<br>", 1 << 20); }},
    {"list items (1 MiB)", [] { return "<ol>" + Grown("<li>x", 1 << 20); }},
    {"pictures (64 KB)", [] { return Grown("<img src=\"a.png\" width=64 height=64>", 64 * 1024); }},
    {"preformatted line (1 MiB)", [] { return "<pre>" + Grown("abcd ", 1 << 20); }},
    {"nested quotes with text (64 KB)",
     [] { return Grown(Repeat("<blockquote><div><table><tr><td>", 8) + "quoted words here ", 64 * 1024); }},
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
    state.counters["grid"] = static_cast<double>(bounded.GridCells);
    state.counters["as_text"] = bounded.AsText ? 1 : 0;
    state.counters["cut"] = bounded.OverBudget ? 1 : 0;
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_BoundAndLayOut)->DenseRange(0, std::size(kPages) - 1)->Unit(benchmark::kMillisecond);

// A hostile look shown in a view: bound, read and laid out at a page's
// width in one block, then painted.
void BM_HostileLookInAView(benchmark::State& state) {
    static const std::vector<test::THostileRichText> pages = test::HostileLookPages();
    const test::THostileRichText& page = pages[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(page.Name);
    TBoundedRichText bounded;
    for (auto _ : state) {
        QTextBrowser view;
        view.resize(640, 480);
        view.show();
        bool painted = false;
        const bench::TWindowThreadBlocks blocks = bench::MeasureWindowThread(
            [&] {
                bounded = BoundRichText(page.Html);
                view.document()->setHtml(QString::fromStdString(bounded.Html));
                view.document()->setTextWidth(view.viewport()->width());
                benchmark::DoNotOptimize(view.document()->size());
                view.viewport()->update();
            },
            [&] {
                // Done once a paint has had its turn after the layout.
                const bool done = painted;
                painted = true;
                return done;
            });
        bench::ReportWindowThread(state, blocks);
    }
    state.counters["input_KB"] = static_cast<double>(page.Html.size()) / 1024.0;
    state.counters["work"] = static_cast<double>(bounded.LayoutWork);
    state.counters["families"] = bounded.FontFamilies;
    state.counters["rules"] = bounded.StyleRules;
    state.counters["sheets_dropped"] = bounded.WithoutStyleSheets ? 1 : 0;
    state.counters["as_text"] = bounded.AsText ? 1 : 0;
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_HostileLookInAView)
    ->DenseRange(0, static_cast<int>(test::HostileLookPages().size()) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
