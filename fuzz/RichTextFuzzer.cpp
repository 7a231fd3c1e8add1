// The rich-text bound (BoundRichText) on arbitrary markup, its output read
// back by Qt's HTML reader as the post view and the preview page read it.
// Byte 0 picks the limits: even, the program's own; odd, small ones (a few
// dozen cells, items and pictures, shallow nesting, a small work budget), so
// that short inputs reach every cap. The rest is the markup.
//
// Measured on the document Qt builds, not taken from the bound's counts: the
// cells of its tables' grids (rows times widest row) must stay within the
// cap and equal the grids the bound counted; tables nest no deeper, lists
// hold no more items and the text no more pictures than allowed; the floor
// of the layout work (characters, grid cells, pictures, weighted by the
// tables around them) stays within the budget unless the bound said the text
// is over it; no style sheet, style attribute or script is left. Anything
// else (a crash, a sanitizer report, a time-out) is a finding too.
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/SysUtils.h"
#include "tests/support/RichTextDocument.h"
#include "utils/BoundedRichText.h"

using namespace torvane;

namespace {

TRichTextLimits SmallLimits() {
    TRichTextLimits limits;
    limits.MaxNesting = 12;
    limits.MaxTableNesting = 3;
    limits.MaxListNesting = 3;
    limits.MaxCells = 40;
    limits.MaxListItems = 20;
    limits.MaxImages = 5;
    limits.MaxSpan = 8;
    limits.MaxWordChars = 16;
    limits.MaxLayoutWork = 6000;
    return limits;
}

[[noreturn]] void Finding(const char* what, unsigned long long found, unsigned long long allowed) {
    std::fprintf(stderr, "finding: %s: %llu (allowed %llu)\n", what, found, allowed);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Qt reads fonts for the document: offscreen, as the tests run.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static const TRichTextLimits kProgramLimits;
    static const TRichTextLimits kSmallLimits = SmallLimits();
    const TRichTextLimits& limits = data[0] % 2 ? kSmallLimits : kProgramLimits;
    const std::string html(reinterpret_cast<const char*>(data + 1), size - 1);

    const TBoundedRichText bounded = BoundRichText(html, limits);
    if (bounded.LayoutWork > limits.MaxLayoutWork && !bounded.OverBudget)
        Finding("estimated work over the budget", bounded.LayoutWork, limits.MaxLayoutWork);
    // Text never holds a "<" of its own, so every one starts a tag, written
    // as <name attribute="value" ...> with no '"' inside a value.
    const std::string lower = LowerCaseAscii(bounded.Html);
    for (std::size_t at = lower.find('<'); at != std::string::npos; at = lower.find('<', at + 1)) {
        const std::size_t end = lower.find('>', at);
        std::size_t next = lower.find_first_of(" >", at);
        const std::string name = lower.substr(at + 1, next - at - 1);
        if (name == "style" || name == "script" || name == "link")
            Finding("a refused element", 1, 0);
        while (next < end && lower[next] == ' ') {
            const std::size_t equals = lower.find("=\"", next);
            const std::string attribute = lower.substr(next + 1, equals - next - 1);
            if (attribute == "style" || attribute == "class" || attribute.rfind("on", 0) == 0)
                Finding("a refused attribute", 1, 0);
            next = lower.find('"', equals + 2) + 1;
        }
    }

    const test::TRichTextDocumentMeasure measure =
        test::MeasureRichTextDocument(QString::fromUtf8(bounded.Html.data(), qsizetype(bounded.Html.size())));
    if (measure.GridCells > std::uint64_t(limits.MaxCells))
        Finding("grid cells", measure.GridCells, limits.MaxCells);
    if (!bounded.AsText && measure.GridCells != bounded.GridCells)
        Finding("grid cells other than counted", measure.GridCells, bounded.GridCells);
    if (measure.DeepestTables > limits.MaxTableNesting)
        Finding("tables nested", measure.DeepestTables, limits.MaxTableNesting);
    if (measure.Images > limits.MaxImages)
        Finding("pictures", measure.Images, limits.MaxImages);
    if (measure.LongestList > limits.MaxListItems)
        Finding("list items", measure.LongestList, limits.MaxListItems);
    if (measure.WorkFloor > limits.MaxLayoutWork && !bounded.OverBudget)
        Finding("work of the document", measure.WorkFloor, limits.MaxLayoutWork);
    return 0;
}
