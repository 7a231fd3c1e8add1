// The rich-text bound (BoundRichText) on arbitrary markup, its output read
// back by Qt's HTML reader as the post view and the preview page read it.
// Byte 0 picks the limits: even, the program's own; odd, small ones (a few
// dozen cells, items and pictures, shallow nesting, a few font families,
// marks and style rules, a small work budget), so that short inputs reach
// every cap. The rest is the markup.
//
// Measured on the document Qt builds, not taken from the bound's counts: the
// cells of its tables' grids (rows times widest row) must stay within the
// cap and equal the grids the bound counted; tables nest no deeper, lists
// hold no more items, the text no more pictures, font families and marks
// after a character than allowed, no block is longer than the paragraph cap;
// the floor of the layout work (characters, blocks, grid cells, pictures,
// weighted by the tables around them) stays within the budget, also for a
// text over it, which is cut at it; no script, linked sheet, handler,
// address in a style or at-rule is left. Qt's layout of the output (read,
// laid out at a page's width) must take no more than the view's budget of
// thread time (or a few times what a page of ordinary paragraphs at the
// work budget takes in the same process, where that is more: an instrumented
// build is slower at everything), the least of a few runs, the page timed
// again in the same minutes before an output counts, so that a busy machine
// makes no finding. Anything else (a crash, a sanitizer report, a time-out) is a
// finding too.
#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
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
    limits.MaxParagraphChars = 256;
    limits.MaxLayoutWork = 6000;
    limits.MaxMarksPerBase = 2;
    limits.Style.MaxFontFamilies = 3;
    limits.Style.MaxFamiliesPerList = 2;
    limits.Style.MaxFontSizes = 3;
    limits.Style.MaxStyleSheetBytes = 512;
    limits.Style.MaxStyleRules = 8;
    limits.Style.MaxSelectorParts = 2;
    limits.Style.MaxDeclarations = 4;
    return limits;
}

// What the post view and the preview page may block the window for.
constexpr double kLayoutBudgetMs = 200;
// An instrumented build or a loaded machine lays everything out several
// times slower: an output may also take this many times what a page of
// ordinary paragraphs at the whole work budget takes in the same process.
// A fault of the bound costs tens of times that page.
constexpr double kTimesTheBudgetPage = 3;
// Runs of a layout over the budget before it counts: the least of them is
// taken, as another process on the machine only ever adds time.
constexpr int kLayoutRuns = 3;

[[noreturn]] void Finding(const char* what, unsigned long long found, unsigned long long allowed) {
    std::fprintf(stderr, "finding: %s: %llu (allowed %llu)\n", what, found, allowed);
    std::abort();
}

// This thread's processor time: what the layout costs, without the time the
// machine gives other work.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A document answered as the views answer theirs: every picture is one (a
// transparent dot where the post view has none to show; the preview page's
// drawer likewise always has a size), and nothing is read from a file by
// the name a text gives. Qt's own drawer, left to find a picture that is
// not there, sizes one given a width alone so that the layout never ends.
class TViewDocument : public QTextDocument {
protected:
    QVariant loadResource(int type, const QUrl&) override {
        if (type != QTextDocument::ImageResource)
            return QByteArray("");
        QImage dot(1, 1, QImage::Format_ARGB32);
        dot.fill(Qt::transparent);
        return dot;
    }
};

// Qt reads the text and lays it out at a page's width, as the views do.
double LayoutMilliseconds(const QString& html) {
    const double start = ThreadMilliseconds();
    TViewDocument document;
    document.setHtml(html);
    document.setTextWidth(600);
    (void)document.size();
    return ThreadMilliseconds() - start;
}

// Ordinary paragraphs of words, as long as the program's work budget lets a
// page be.
QString BudgetPage(std::uint64_t work) {
    QString page;
    const QString paragraph = QStringLiteral("<p>") +
                              QStringLiteral("the quick brown fox jumps over the lazy dog ").repeated(20) +
                              QStringLiteral("</p>");
    const auto paragraphs = static_cast<int>(work / std::uint64_t(paragraph.size()));
    page.reserve(paragraph.size() * paragraphs);
    for (int i = 0; i < paragraphs; ++i)
        page += paragraph;
    return page;
}

// What an output may take: the view's budget, or a few times the budget
// page's layout in this process where that is more. Timed at start, and
// again before an output over it counts, so that the page is timed in the
// same minutes as the output, whatever the machine's load did meanwhile.
double TimedLayoutAllowanceMs() {
    const QString page = BudgetPage(TRichTextLimits{}.MaxLayoutWork);
    double fastest = LayoutMilliseconds(page);
    for (int run = 1; run < kLayoutRuns; ++run)
        fastest = std::min(fastest, LayoutMilliseconds(page));
    return std::max(kLayoutBudgetMs, kTimesTheBudgetPage * fastest);
}

double LayoutAllowanceMs() {
    static const double allowance = TimedLayoutAllowanceMs();
    return allowance;
}

bool HasAny(const std::string& text, std::initializer_list<const char*> needles) {
    return std::any_of(needles.begin(), needles.end(),
                       [&](const char* needle) { return text.find(needle) != std::string::npos; });
}

} // namespace

// The font library keeps what it resolved (a family's patterns, its
// language sets) for the life of the process, out of reach of the leak
// checker's roots: no leak of the program's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Qt reads fonts for the document: offscreen, as the tests run.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication application(*argc, *argv);
    // The first layout reads the font database: not part of any input's time.
    LayoutMilliseconds(QStringLiteral("<p>warm <b>up</b> \u00e9\u0301</p>"));
    std::fprintf(stderr, "layout allowance: %.0f ms\n", LayoutAllowanceMs());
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
    // Over the budget even as plain text, the text is cut at it.
    if (bounded.LayoutWork > limits.MaxLayoutWork)
        Finding("estimated work over the budget", bounded.LayoutWork, limits.MaxLayoutWork);
    // Text and style sheets never hold a "<" of their own, so every one
    // starts a tag, written as <name attribute="value" ...> with no '"'
    // inside a value.
    const std::string lower = LowerCaseAscii(bounded.Html);
    for (std::size_t at = lower.find('<'); at != std::string::npos; at = lower.find('<', at + 1)) {
        const std::size_t end = lower.find('>', at);
        std::size_t next = lower.find_first_of(" >", at);
        const std::string name = lower.substr(at + 1, next - at - 1);
        if (name == "script" || name == "link")
            Finding("a refused element", 1, 0);
        if (name == "style" && HasAny(lower.substr(end, lower.find("</style>", end) - end), {"@", "url(", "\\"}))
            Finding("an at-rule, address or escape in a style sheet", 1, 0);
        while (next < end && lower[next] == ' ') {
            const std::size_t equals = lower.find("=\"", next);
            const std::string attribute = lower.substr(next + 1, equals - next - 1);
            next = lower.find('"', equals + 2) + 1;
            if (attribute.rfind("on", 0) == 0)
                Finding("a refused attribute", 1, 0);
            if (attribute == "style" &&
                HasAny(lower.substr(equals, next - equals), {"url(", "white-space: nowrap", "\\"}))
                Finding("an address, escape or unwrapped line in a style attribute", 1, 0);
        }
    }

    const QString output = QString::fromUtf8(bounded.Html.data(), qsizetype(bounded.Html.size()));
    const test::TRichTextDocumentMeasure measure = test::MeasureRichTextDocument(output);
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
    if (measure.WorkFloor > limits.MaxLayoutWork)
        Finding("work of the document", measure.WorkFloor, limits.MaxLayoutWork);
    if (limits.MaxParagraphChars > 0 && measure.LongestBlock > limits.MaxParagraphChars)
        Finding("characters of a block", measure.LongestBlock, limits.MaxParagraphChars);
    if (measure.FontFamilies > limits.Style.MaxFontFamilies)
        Finding("font families", measure.FontFamilies, limits.Style.MaxFontFamilies);
    if (measure.LongestMarkRun > limits.MaxMarksPerBase)
        Finding("marks after a character", measure.LongestMarkRun, limits.MaxMarksPerBase);
    double allowed = LayoutAllowanceMs();
    double fastest = LayoutMilliseconds(output);
    for (int run = 1; run < kLayoutRuns && fastest > allowed; ++run)
        fastest = std::min(fastest, LayoutMilliseconds(output));
    if (fastest > allowed)
        allowed = std::max(allowed, TimedLayoutAllowanceMs());
    if (fastest > allowed)
        Finding("layout milliseconds", static_cast<unsigned long long>(fastest),
                static_cast<unsigned long long>(allowed));
    return 0;
}
