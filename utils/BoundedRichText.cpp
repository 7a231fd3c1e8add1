#include "utils/BoundedRichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <initializer_list>
#include <vector>

#include "platform/SysUtils.h"
#include "utils/CombiningMarks.h"
#include "utils/RichTextTags.h"
#include "utils/ScriptRuns.h"

namespace torvane {

namespace {

using TKind = TRichTextElement;

constexpr std::string_view kBreakOpportunity = "\xE2\x80\x8B";
// U+2029: the reader begins a new block at it wherever it stands, so a
// paragraph is broken without an element (none nests deeper for it).
constexpr std::string_view kParagraphSeparator = "\xE2\x80\xA9";
constexpr char32_t kParagraphSeparatorCode = 0x2029;
// A line begun where an element was dropped: an empty block, closed at once,
// so the structure around it stays as counted.
constexpr const char* kFlattenedLine = "<div></div>";
// How far down the open elements a closing tag looks. An element further
// down stays open (in the count and, as its closing tag is dropped, in the
// view).
constexpr std::size_t kSearchWindow = 64;
// Layout work of each piece, in plain characters laid out (Qt takes about
// as long for a block or an inline element as for 30 to 40 characters, for an
// item of a list or a cell of a grid, empty or not, as for 80 to 100, for a
// picture as for about 250; lines of preformatted text are never wrapped).
constexpr std::uint64_t kCharWork = 1;
constexpr std::uint64_t kPreformattedCharWork = 2;
constexpr std::uint64_t kBlockWork = 32;
constexpr std::uint64_t kInlineWork = 32;
constexpr std::uint64_t kTableWork = 128;
constexpr std::uint64_t kGridCellWork = 96;
constexpr std::uint64_t kImageWork = 256;
constexpr std::uint64_t kListItemWork = 80;
// A list item's work grows with the items before it in its list.
constexpr int kListItemWorkShift = 4;
// A mark shapes with its character, at about twice a character's cost.
constexpr std::uint64_t kMarkWork = 2;
// A run of another script or direction of writing is shaped on its own.
constexpr std::uint64_t kScriptRunWork = 16;
// A font family not seen before: a font resolution (for a family the system
// lacks, a search through its fallbacks), about 0.3 ms.
constexpr std::uint64_t kFontFamilyWork = 512;
// A declaration is parsed once and applied to its element.
constexpr std::uint64_t kDeclarationWork = 4;
// Every compound of every rule's selectors is matched against every element
// and, past a combinator, each element around it: about 20 ns each, a
// thirty-second of a character.
constexpr std::uint64_t kSelectorMatchesPerWork = 32;
// Longest class or id kept (the reader splits a class into names, each
// matched against the style sheets).
constexpr std::size_t kMaxClassChars = 128;
// Longest named reference read as one ("&thetasym;").
constexpr std::size_t kMaxEntityChars = 12;
// Output reserved ahead: what the budget lets through, not the input's size.
constexpr std::size_t kMaxOutputReserve = std::size_t(4) << 20;

// Where a numeric reference starting at In[At] ends ("&#769;", "&#x301", with
// or without its ";", as readers take it) and the character it names; 0
// when none starts there or it names none a reader shows (0, a surrogate,
// past Unicode).
char32_t ReadNumericReference(std::string_view in, std::size_t at, std::size_t& end) {
    if (in.substr(at, 2) != "&#")
        return 0;
    std::size_t digitsAt = at + 2;
    const bool hex = digitsAt < in.size() && (in[digitsAt] == 'x' || in[digitsAt] == 'X');
    digitsAt += hex ? 1 : 0;
    end = digitsAt;
    while (end < in.size() && (hex ? std::isxdigit(static_cast<unsigned char>(in[end]))
                                   : std::isdigit(static_cast<unsigned char>(in[end]))))
        ++end;
    std::uint32_t value = 0;
    if (end == digitsAt ||
        std::from_chars(in.data() + digitsAt, in.data() + end, value, hex ? 16 : 10).ec != std::errc() || value == 0 ||
        value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    if (end < in.size() && in[end] == ';')
        ++end;
    return value;
}

// The characters (UTF-16 units, as a block's length counts them) the reader
// makes of one text unit of Code (0 for none): a named reference it may not
// know shows as it is written.
std::uint64_t ShownChars(std::string_view unit, char32_t code) {
    if (code == 0 && unit.size() > 1 && unit[0] == '&') {
        for (const std::string_view common : {"&amp;", "&lt;", "&gt;", "&quot;", "&nbsp;"})
            if (unit == common)
                return 1;
        return unit.size();
    }
    return code > 0xFFFF ? 2 : 1;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':' || c == '_'; }
bool IsOneOf(TKind kind, std::initializer_list<TKind> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}
// Elements whose content is rows, row groups or cells, never text.
bool HoldsOnlyTableParts(TKind kind) { return IsOneOf(kind, {TKind::Table, TKind::Section, TKind::Row}); }
// Elements that start a line of their own (in plain text, a new paragraph).
bool StartsLine(TKind kind) {
    return IsOneOf(kind, {TKind::Block, TKind::Rule, TKind::List, TKind::ListItem, TKind::Table, TKind::Section,
                          TKind::Row, TKind::Cell, TKind::Separator, TKind::LineBreak});
}
// Elements after whose start or end the reader begins a new block (a line
// break only ends a line within its block).
bool StartsBlock(TKind kind) { return StartsLine(kind) && kind != TKind::LineBreak; }

// Where "</name" (any case) starts at or after From, or npos.
std::size_t FindClosingTag(std::string_view in, std::size_t from, std::string_view name) {
    for (std::size_t at = in.find("</", from); at != std::string_view::npos; at = in.find("</", at + 2))
        if (LowerCaseAscii(std::string(in.substr(at + 2, name.size()))) == name &&
            (at + 2 + name.size() >= in.size() || !IsNameChar(in[at + 2 + name.size()])))
            return at;
    return std::string_view::npos;
}

// The grid Qt's table reader builds: as many rows as the table has (empty
// ones included), as many columns as its widest row, a cell placed after the
// columns that cells of earlier rows still span (the reader steps over a
// spanning cell by that cell's column span).
struct TTableGrid {
    struct TSpan {
        int Row = 0;
        int RowSpan = 0;
        int ColumnSpan = 0;
    };
    int Rows = 0;
    int Widest = 0;
    int Column = 0; // where the current row goes on
    std::vector<TSpan> SpanAtColumn;

    std::uint64_t Cells() const { return static_cast<std::uint64_t>(Rows) * static_cast<std::uint64_t>(Widest); }
    // The column of the next cell of Row, reading on from Column.
    int FreeColumn(int row, int column) const {
        while (column < static_cast<int>(SpanAtColumn.size())) {
            const TSpan& span = SpanAtColumn[column];
            if (span.Row + span.RowSpan <= row)
                break;
            column += span.ColumnSpan;
        }
        return column;
    }
    void AddCell(int column, int columnSpan, int rowSpan) {
        const int end = column + columnSpan;
        Widest = std::max(Widest, end);
        SpanAtColumn.resize(Widest);
        for (int at = column; at < end; ++at)
            SpanAtColumn[at] = {Rows - 1, rowSpan, columnSpan};
        Column = end;
    }
};

// Where the reader's current block stands: what text after an element the
// reader drops (a table without a cell) goes on from.
struct TBlockState {
    std::uint64_t ParagraphChars = 0;
    TScriptRuns Runs;
    int WordChars = 0;
    bool AtLineStart = true;
};

struct TOpenElement {
    std::string Name;
    TKind Kind = TKind::Unknown;
    bool Kept = false;
    // Its style keeps the text's line breaks (white-space: pre-wrap).
    bool KeepsLineBreaks = false;
    int Items = 0;        // list items so far, for a list
    int Grid = -1;        // for a kept table, its grid in grids_
    TBlockState Before{}; // for a kept table, the block it began after
};

// How much of the text's look a pass keeps.
enum class TBoundMode {
    Styled,             // style sheets, style attributes and the structure
    WithoutStyleSheets, // the structure and style attributes
    Text,               // the text alone
};

class TRichTextBounder {
public:
    TRichTextBounder(const TRichTextLimits& limits, TBoundMode mode)
        : limits_(limits), mode_(mode), asText_(mode == TBoundMode::Text), style_(limits.Style) {}

    void Run(std::string_view in);

    // The work of matching the style sheets' selectors against the elements.
    std::uint64_t StyleMatchWork() const { return style_.SelectorParts() * elementDepths_ / kSelectorMatchesPerWork; }
    std::uint64_t TotalWork() const { return Work + StyleMatchWork(); }
    const TStyleBounder& Style() const { return style_; }

    std::string Out;
    // The rules of every style sheet kept, in their order: Qt applies every
    // sheet to every element, wherever the sheet stands, so they go first,
    // outside every element.
    std::string StyleSheets;
    bool Flattened = false;
    bool MarksCut = false;
    std::uint64_t Work = 0;
    std::uint64_t GridCells = 0;
    // The text ended where the budget did (plain text only).
    bool Cut() const { return cut_; }
    // Nothing more is read: plain text was cut, or the structure is over
    // the budget and will not be shown.
    bool Stopped() const { return cut_ || (!asText_ && TotalWork() > limits_.MaxLayoutWork); }

private:
    // The tag with its look bounded: the first attribute of each name (as
    // the reader takes it), style and face values within the style caps,
    // over-long classes and ids dropped.
    TRichTextTag WithBoundedLook(const TRichTextTag& tag);
    // Runs a style bound and counts the families and declarations it added.
    template <typename TBound> std::string Priced(TBound bound);
    // A style sheet's content (from After to its closing tag); returns
    // where reading goes on.
    std::size_t StyleSheet(std::string_view in, std::size_t after);
    std::uint64_t Weighted(std::uint64_t work, int tables) const { return work << std::clamp(tables, 0, 30); }
    std::uint64_t Weighted(std::uint64_t work) const { return Weighted(work, keptTables_); }
    void Text(std::string_view in, std::size_t& at);
    void TextUnit(std::string_view unit);
    void LineBreak();
    // Text whose line breaks the reader keeps, each a block of its own.
    bool Preformatted() const { return keptPreformatted_ > 0 || keptLineBreaks_ > 0 || sheetsKeepLineBreaks_; }
    // Content may stand here (a blank between rows is no content).
    bool ContentHasPlace() const { return asText_ || !NearestKept() || !HoldsOnlyTableParts(NearestKept()->Kind); }
    // Whether a new block begins before Chars more characters: near the
    // cap at a word's start, else when they (and the marks that may follow
    // them) would grow the paragraph past it.
    bool ParagraphFull(std::uint64_t chars, bool atWordStart) const;
    void BreakParagraph();
    // The reader begins a block: its characters and runs count afresh.
    void BlockBegins() {
        paragraphChars_ = 0;
        runs_.Reset();
    }
    // A block begun right in a list item is one more item of the list to
    // the reader: the item ends before it (its text goes on outside it).
    // True when it ended one.
    bool EndListItemForBlock();
    // Plain text ends where its work would pass the budget: true when Work
    // more is within it.
    bool Affordable(std::uint64_t work);
    // Returns where reading goes on.
    std::size_t Open(std::string_view in, const TRichTextTag& tag);
    void OpenElement(const TRichTextTag& tag, TKind kind);
    // A cell or row of the tag, or an implied one (no tag); false when refused.
    bool OpenCell(const TRichTextTag* tag);
    bool OpenRow(const TRichTextTag* tag);
    void Close(const TRichTextTag& tag);
    void Keep(const TRichTextTag& tag, TKind kind, std::string_view written);
    // An element that holds content: kept (its work counted) when Allowed,
    // else refused; true when kept.
    bool KeepContent(const TRichTextTag& tag, TKind kind, bool allowed, std::uint64_t work);
    void Refuse(const TRichTextTag& tag, TKind kind);
    // Content that must stand in a cell where the nearest kept element is a
    // table, row group or row: an implied cell (and row) when the grid has
    // room, else the table ends here.
    void PlaceContent();
    void EndInnermostTable();

    // The nearest kept element (an index into kept_) of one of Kinds above
    // any of Stops, or npos.
    std::size_t FindKept(std::initializer_list<TKind> kinds, std::initializer_list<TKind> stops) const;
    std::size_t FindKeptNamed(std::initializer_list<std::string_view> names, std::initializer_list<TKind> stops) const;
    const TOpenElement* NearestKept() const { return kept_.empty() ? nullptr : &open_[kept_.back()]; }
    // Rows, row groups and cells belong to the innermost open table: none
    // when that table was dropped.
    bool InKeptTable() const { return !tables_.empty() && open_[tables_.back()].Kept; }
    TOpenElement& KeptAt(std::size_t keptIndex) { return open_[kept_[keptIndex]]; }
    // Closes (and forgets) every open element above the kept one.
    void CloseAbove(std::size_t keptIndex) { PopFrom(kept_[keptIndex] + 1); }
    void PopFrom(std::size_t index);
    // Closes the kept elements from Index up in the output; they stay open
    // here, as dropped ones, for their own closing tags.
    void UnkeepFrom(std::size_t index);
    void Forget(TOpenElement& element);
    TTableGrid& GridOf(std::size_t keptTableIndex) { return grids_[KeptAt(keptTableIndex).Grid]; }
    bool GridRoom(const TTableGrid& grid, std::uint64_t cellsAfter) const {
        return GridCells - grid.Cells() + cellsAfter <= static_cast<std::uint64_t>(limits_.MaxCells);
    }
    void GrowGrid(TTableGrid& grid, std::uint64_t cellsBefore);

    const TRichTextLimits& limits_;
    const TBoundMode mode_;
    const bool asText_;
    TStyleBounder style_;
    // Each kept element with the elements around it: what a selector's
    // compounds are matched against.
    std::uint64_t elementDepths_ = 0;
    int marksInRun_ = 0;
    std::vector<TOpenElement> open_;
    std::vector<std::size_t> kept_;   // indexes into open_ of the kept elements
    std::vector<std::size_t> tables_; // indexes into open_ of the tables, kept or not
    std::vector<TTableGrid> grids_;
    int keptTables_ = 0;
    int keptLists_ = 0;
    int keptPreformatted_ = 0;
    int keptLineBreaks_ = 0;
    // A style sheet keeps line breaks: of any element, as far as known here.
    bool sheetsKeepLineBreaks_ = false;
    // The blocks the line breaks read so far would make if a later style
    // sheet keeps them.
    std::uint64_t unchargedLineBreakWork_ = 0;
    // Characters and runs of the block as the reader builds it.
    std::uint64_t paragraphChars_ = 0;
    TScriptRuns runs_;
    bool cut_ = false;
    int images_ = 0;
    int looseItems_ = 0;
    int wordChars_ = 0;
    bool atLineStart_ = true;
    bool noMoreTags_ = false;       // a tag ran to the end of the text: the rest is text
    std::size_t nextMarkupEnd_ = 0; // the first ">" at or after the last search
};

void TRichTextBounder::Run(std::string_view in) {
    Out.reserve(std::min(in.size() + in.size() / 8, kMaxOutputReserve));
    std::size_t at = 0;
    while (at < in.size()) {
        // Past the budget the structure is not shown: no use reading on.
        if (Stopped())
            return;
        if (in[at] != '<') {
            Text(in, at);
            continue;
        }
        if (in.substr(at, 4) == "<!--") {
            const std::size_t end = in.find("-->", at + 4);
            at = end == std::string_view::npos ? in.size() : end + 3;
            continue;
        }
        // Declarations and processing instructions ("<!DOCTYPE", "<?xml")
        // show nothing.
        if (at + 1 < in.size() && (in[at + 1] == '!' || in[at + 1] == '?')) {
            if (nextMarkupEnd_ != std::string_view::npos && nextMarkupEnd_ <= at)
                nextMarkupEnd_ = in.find('>', at);
            if (nextMarkupEnd_ == std::string_view::npos) {
                TextUnit("&lt;");
                ++at;
            } else {
                at = nextMarkupEnd_ + 1;
            }
            continue;
        }
        const std::size_t nameAt = at + (at + 1 < in.size() && in[at + 1] == '/' ? 2 : 1);
        const bool startsTag = nameAt < in.size() && std::isalpha(static_cast<unsigned char>(in[nameAt]));
        TRichTextTag tag;
        if (startsTag && !noMoreTags_ && !ReadRichTextTag(in, at, tag))
            // A tag that runs to the end of the text: reading every later
            // one that starts inside it would read to the end again, so the
            // rest is text.
            noMoreTags_ = true;
        if (!startsTag || noMoreTags_) {
            TextUnit("&lt;");
            ++at;
            continue;
        }
        if (tag.Closing) {
            Close(tag);
            at = tag.End;
        } else {
            at = Open(in, tag);
        }
    }
    if (!asText_)
        PopFrom(0);
}

void TRichTextBounder::Text(std::string_view in, std::size_t& at) {
    while (at < in.size() && in[at] != '<' && !Stopped()) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(in[at]);
        if (in[at] == '&') {
            std::size_t end = at;
            if (const char32_t code = ReadNumericReference(in, at, end)) {
                // Written in the one form every reader takes as that
                // character, so what is counted here is what is shown.
                TextUnit("&#" + std::to_string(static_cast<std::uint32_t>(code)) + ";");
                at = end;
                continue;
            }
            std::size_t nameEnd = at + 1;
            while (nameEnd < in.size() && nameEnd - at <= kMaxEntityChars &&
                   std::isalnum(static_cast<unsigned char>(in[nameEnd])))
                ++nameEnd;
            if (nameEnd == at + 1 || nameEnd >= in.size() || in[nameEnd] != ';') {
                // A "&" that begins no reference is written as one, so that
                // no text after it (with markup dropped between) makes one.
                TextUnit("&amp;");
                ++at;
                continue;
            }
            length = nameEnd + 1 - at;
        } else if (lead >= 0x80) {
            length = Utf8CharacterLength(in, at);
            if (!IsWholeUtf8Character(in.substr(at, length))) {
                // Written as the replacement character the reader shows for
                // it: its bytes could otherwise join the bytes after a tag
                // dropped between them into another character, a mark the
                // cap never counted.
                TextUnit("\xEF\xBF\xBD");
                at += length;
                continue;
            }
        }
        TextUnit(in.substr(at, length));
        at += length;
    }
}

bool TRichTextBounder::Affordable(std::uint64_t work) {
    if (!asText_ || Work + work <= limits_.MaxLayoutWork)
        return true;
    cut_ = true;
    return false;
}

bool TRichTextBounder::ParagraphFull(std::uint64_t chars, bool atWordStart) const {
    if (limits_.MaxParagraphChars <= 0 || paragraphChars_ == 0)
        return false;
    const auto cap = static_cast<std::uint64_t>(limits_.MaxParagraphChars);
    const auto marksPerBase = static_cast<std::uint64_t>(std::max(limits_.MaxMarksPerBase, 0));
    // Room for a word of marked characters (two units each at most), so
    // that a paragraph is broken between words; a word longer than that is
    // broken where it must be.
    const std::uint64_t word = std::min<std::uint64_t>(
        2 * static_cast<std::uint64_t>(std::max(limits_.MaxWordChars, 1)) * (1 + marksPerBase), cap / 4);
    if (atWordStart && paragraphChars_ + word > cap)
        return true;
    // Marks stay with their character: room for them is kept ahead.
    return paragraphChars_ + chars + std::min<std::uint64_t>(2 * marksPerBase, cap / 2) > cap;
}

bool TRichTextBounder::EndListItemForBlock() {
    for (std::size_t at = kept_.size(); at > 0; --at) {
        const TOpenElement& element = KeptAt(at - 1);
        if (!StartsBlock(element.Kind))
            continue;
        if (element.Name != "li")
            return false;
        Flattened = true;
        UnkeepFrom(kept_[at - 1]);
        return true;
    }
    return false;
}

void TRichTextBounder::BreakParagraph() {
    // An item's end begins a block of its own.
    if (!EndListItemForBlock())
        Out.append(kParagraphSeparator);
    Work += Weighted(kBlockWork);
    BlockBegins();
    wordChars_ = 0;
}

void TRichTextBounder::TextUnit(std::string_view unit) {
    const char32_t code = CodePointOfTextUnit(unit);
    const std::uint64_t chars = ShownChars(unit, code);
    if (code != 0 && JoinsAdjacentCharacter(code)) {
        // A mark belongs to the character before it: no break opportunity
        // between them, and only a few after one character.
        if (marksInRun_ >= limits_.MaxMarksPerBase) {
            MarksCut = true;
            return;
        }
        if (!Affordable(Weighted(kMarkWork)))
            return;
        ++marksInRun_;
        if (!asText_)
            PlaceContent();
        atLineStart_ = false;
        Out.append(unit);
        Work += Weighted(kMarkWork);
        paragraphChars_ += chars;
        return;
    }
    marksInRun_ = 0;
    if (code == kParagraphSeparatorCode || (code == '\n' && Preformatted() && ContentHasPlace())) {
        // The reader begins a block here.
        if (!asText_)
            PlaceContent();
        if (!Affordable(Weighted(kBlockWork)))
            return;
        if (!asText_)
            EndListItemForBlock();
        Out.append(unit);
        Work += Weighted(kBlockWork);
        BlockBegins();
        wordChars_ = 0;
        atLineStart_ = true;
        return;
    }
    if (code == '\n' && mode_ == TBoundMode::Styled)
        unchargedLineBreakWork_ += Weighted(kBlockWork);
    const bool space = unit.size() == 1 && IsHtmlSpace(unit[0]);
    if (!space && !asText_)
        PlaceContent();
    const bool wordBreaks = !space && wordChars_ >= limits_.MaxWordChars;
    const bool breakParagraph = (!space || (Preformatted() && ContentHasPlace())) &&
                                ParagraphFull(chars, space || wordChars_ == 0 || wordBreaks);
    const bool breakWord = !breakParagraph && wordBreaks;
    // The runs as they are after this character (in a new block, if one
    // begins before it).
    TScriptRuns runs = breakParagraph ? TScriptRuns() : runs_;
    const bool newRun = !space && code != 0 && runs.Begins(code);
    const std::uint64_t work =
        Weighted((keptPreformatted_ > 0 ? kPreformattedCharWork : kCharWork) * chars + (newRun ? kScriptRunWork : 0));
    if (!Affordable(work + (breakParagraph ? Weighted(kBlockWork) : breakWord ? Weighted(kCharWork) : 0)))
        return;
    if (breakParagraph) {
        BreakParagraph();
    } else if (breakWord) {
        Out.append(kBreakOpportunity);
        Work += Weighted(kCharWork);
        wordChars_ = 0;
        ++paragraphChars_;
    }
    if (space) {
        wordChars_ = 0;
    } else {
        ++wordChars_;
        atLineStart_ = false;
    }
    Out.append(unit);
    Work += work;
    paragraphChars_ += chars;
    runs_ = runs;
}

void TRichTextBounder::LineBreak() {
    wordChars_ = 0;
    if (atLineStart_)
        return;
    // Between rows and cells a line has no place; the text that follows
    // finds its cell.
    if (!ContentHasPlace())
        return;
    if (!Affordable(Weighted(kBlockWork)))
        return;
    // A block, not a line break: flattened lines stay blocks of their own,
    // never one block as long as the whole text; at the nesting cap a line
    // break, which nests nothing.
    const bool atNestingCap = !asText_ && kept_.size() >= static_cast<std::size_t>(limits_.MaxNesting);
    Out.append(atNestingCap ? "<br>" : kFlattenedLine);
    if (!atNestingCap)
        BlockBegins();
    Work += Weighted(kBlockWork);
    atLineStart_ = true;
}

template <typename TBound> std::string TRichTextBounder::Priced(TBound bound) {
    const int families = style_.FontFamilies();
    const std::uint64_t declarations = style_.DeclarationsKept();
    std::string kept = bound();
    Work += static_cast<std::uint64_t>(style_.FontFamilies() - families) * kFontFamilyWork +
            (style_.DeclarationsKept() - declarations) * kDeclarationWork;
    return kept;
}

TRichTextTag TRichTextBounder::WithBoundedLook(const TRichTextTag& tag) {
    TRichTextTag bounded{tag.Name, tag.Closing, {}, tag.End};
    for (const TRichTextAttribute& attribute : tag.Attributes) {
        if (std::any_of(bounded.Attributes.begin(), bounded.Attributes.end(),
                        [&](const TRichTextAttribute& kept) { return kept.Name == attribute.Name; }))
            continue;
        std::string value = attribute.Value;
        if (attribute.Name == "style")
            value = Priced([&] { return style_.Declarations(attribute.Value); });
        else if (attribute.Name == "face" && tag.Name == "font")
            value = Priced([&] { return style_.FontFace(attribute.Value); });
        else if ((attribute.Name == "class" || attribute.Name == "id") && value.size() > kMaxClassChars)
            value.clear();
        // A value dropped drops its attribute (and hides any later one of
        // the same name, as the reader would).
        bounded.Attributes.push_back({attribute.Name, std::move(value)});
    }
    std::erase_if(bounded.Attributes, [](const TRichTextAttribute& attribute) {
        return attribute.Value.empty() && (attribute.Name == "style" || attribute.Name == "face" ||
                                           attribute.Name == "class" || attribute.Name == "id");
    });
    return bounded;
}

std::size_t TRichTextBounder::StyleSheet(std::string_view in, std::size_t after) {
    const std::size_t closeAt = FindClosingTag(in, after, "style");
    const std::size_t closeEnd = closeAt == std::string_view::npos ? in.size() : in.find('>', closeAt);
    const std::size_t contentEnd = closeAt == std::string_view::npos ? in.size() : closeAt;
    const std::string kept = Priced([&] { return style_.StyleSheet(in.substr(after, contentEnd - after)); });
    if (!sheetsKeepLineBreaks_ && TStyleBounder::KeepsLineBreaks(kept)) {
        // Any element may keep its line breaks now, those read before too.
        sheetsKeepLineBreaks_ = true;
        Work += unchargedLineBreakWork_;
    }
    StyleSheets += kept;
    return closeEnd == std::string_view::npos ? in.size() : closeEnd + 1;
}

std::size_t TRichTextBounder::Open(std::string_view in, const TRichTextTag& rawTag) {
    const TKind kind = RichTextElementOf(rawTag.Name);
    if (kind == TKind::Hidden && rawTag.Name == "style" && mode_ == TBoundMode::Styled)
        return StyleSheet(in, rawTag.End);
    const TRichTextTag tag =
        kind == TKind::Hidden || kind == TKind::Unknown || asText_ ? rawTag : WithBoundedLook(rawTag);
    if (kind == TKind::Hidden) {
        // The content of a script is never shown; a style sheet's or a
        // title's is no text of the page.
        const std::size_t closeAt = FindClosingTag(in, tag.End, tag.Name);
        const std::size_t closeEnd = closeAt == std::string_view::npos ? in.size() : in.find('>', closeAt);
        return closeEnd == std::string_view::npos ? in.size() : closeEnd + 1;
    }
    if (kind == TKind::Unknown)
        return tag.End;
    if (asText_) {
        if (StartsLine(kind))
            LineBreak();
        return tag.End;
    }
    bool spanCut = false;
    switch (kind) {
    case TKind::Separator:
        LineBreak();
        break;
    case TKind::Document:
        // Only around everything else, once each.
        if (std::all_of(kept_.begin(), kept_.end(), [&](std::size_t index) {
                return open_[index].Kind == TKind::Document && open_[index].Name != tag.Name;
            }))
            Keep(tag, kind, WriteStartTag(tag, limits_.MaxSpan, spanCut));
        break;
    case TKind::LineBreak:
    case TKind::Rule:
        PlaceContent();
        Out.append(WriteStartTag(tag, limits_.MaxSpan, spanCut));
        Work += Weighted(kBlockWork);
        wordChars_ = 0;
        if (kind == TKind::Rule)
            BlockBegins();
        atLineStart_ = true;
        break;
    case TKind::Image:
        if (++images_ > limits_.MaxImages) {
            Flattened = true;
            break;
        }
        PlaceContent();
        // A picture is one character of its block.
        if (ParagraphFull(1, wordChars_ == 0))
            BreakParagraph();
        Out.append(WriteStartTag(tag, limits_.MaxSpan, spanCut));
        Work += Weighted(kImageWork);
        ++paragraphChars_;
        atLineStart_ = false;
        break;
    default:
        OpenElement(tag, kind);
        break;
    }
    return tag.End;
}

void TRichTextBounder::OpenElement(const TRichTextTag& tag, TKind kind) {
    const bool roomToNest = kept_.size() < static_cast<std::size_t>(limits_.MaxNesting);
    bool spanCut = false;
    switch (kind) {
    case TKind::Cell:
        if (!roomToNest || !OpenCell(&tag))
            Refuse(tag, kind);
        return;
    case TKind::Row:
        if (!roomToNest || !OpenRow(&tag))
            Refuse(tag, kind);
        return;
    case TKind::Section: {
        const std::size_t table = FindKept({TKind::Table}, {});
        if (!roomToNest || !InKeptTable()) {
            Refuse(tag, kind);
            return;
        }
        CloseAbove(table);
        Keep(tag, kind, WriteStartTag(tag, limits_.MaxSpan, spanCut));
        return;
    }
    case TKind::ListItem: {
        // An item closes the item before it, unless it is refused: then its
        // text goes on in that item. An item outside a list (in a cell, say)
        // belongs to the nearest list around it, as the reader counts it.
        const bool definition = tag.Name != "li";
        // Terms and definitions are no items of the reader's lists, nor a
        // definition list a list for the items in it.
        const std::size_t list = definition ? FindKeptNamed({"dl"}, {}) : FindKeptNamed({"ul", "ol"}, {});
        const std::size_t before = definition ? FindKeptNamed({"dt", "dd"}, {TKind::List, TKind::Table, TKind::Cell})
                                              : FindKeptNamed({"li"}, {TKind::List, TKind::Table, TKind::Cell});
        // A term or definition stands right in its list: the reader moves it
        // out of anything else.
        const std::size_t parent = before != std::string_view::npos ? before : kept_.size();
        bool room = roomToNest;
        if (definition)
            room = room && parent > 0 && KeptAt(parent - 1).Name == "dl";
        // Looked up each time: an implied cell moves the open elements.
        const auto items = [&]() -> int& { return list == std::string_view::npos ? looseItems_ : KeptAt(list).Items; };
        if (!room || items() >= limits_.MaxListItems) {
            Refuse(tag, kind);
            return;
        }
        if (before != std::string_view::npos)
            PopFrom(kept_[before]);
        PlaceContent();
        const int position = items()++;
        Keep(tag, kind, WriteStartTag(tag, limits_.MaxSpan, spanCut));
        Work += Weighted(kListItemWork + static_cast<std::uint64_t>(position >> kListItemWorkShift));
        return;
    }
    case TKind::Table:
        if (KeepContent(tag, kind,
                        roomToNest && keptTables_ < limits_.MaxTableNesting &&
                            GridCells < static_cast<std::uint64_t>(limits_.MaxCells),
                        kTableWork)) {
            grids_.emplace_back();
            open_.back().Grid = static_cast<int>(grids_.size() - 1);
        }
        return;
    case TKind::List:
        KeepContent(tag, kind, roomToNest && keptLists_ < limits_.MaxListNesting, kBlockWork);
        return;
    case TKind::Block:
        if (tag.Name == "p") {
            // A paragraph closes the paragraph it stands in (through inline
            // elements only), as the reader does.
            std::size_t at = kept_.size();
            while (at > 0 && KeptAt(at - 1).Kind == TKind::Inline)
                --at;
            if (at > 0 && KeptAt(at - 1).Name == "p")
                PopFrom(kept_[at - 1]);
        }
        KeepContent(tag, kind, kept_.size() < static_cast<std::size_t>(limits_.MaxNesting), kBlockWork);
        return;
    default: // inline
        KeepContent(tag, kind, roomToNest, kInlineWork);
        return;
    }
}

bool TRichTextBounder::KeepContent(const TRichTextTag& tag, TKind kind, bool allowed, std::uint64_t work) {
    if (!allowed) {
        Refuse(tag, kind);
        return false;
    }
    PlaceContent();
    Work += Weighted(work);
    bool spanCut = false;
    Keep(tag, kind, WriteStartTag(tag, limits_.MaxSpan, spanCut));
    return true;
}

bool TRichTextBounder::OpenRow(const TRichTextTag* tag) {
    if (tag && !InKeptTable())
        return false;
    const std::size_t table = FindKept({TKind::Table}, {});
    TTableGrid& grid = GridOf(table);
    // Room for the row and a first cell in it.
    const std::uint64_t after = static_cast<std::uint64_t>(grid.Rows + 1) * std::max(grid.Widest, 1);
    if (!GridRoom(grid, after)) {
        EndInnermostTable();
        return false;
    }
    const std::size_t section = FindKept({TKind::Section, TKind::Table}, {});
    CloseAbove(section);
    const std::uint64_t before = grid.Cells();
    ++grid.Rows;
    grid.Column = 0;
    GrowGrid(grid, before);
    bool spanCut = false;
    Keep(tag ? *tag : TRichTextTag{"tr", false, {}, 0}, TKind::Row,
         tag ? WriteStartTag(*tag, limits_.MaxSpan, spanCut) : "<tr>");
    Work += Weighted(kBlockWork);
    return true;
}

bool TRichTextBounder::OpenCell(const TRichTextTag* tag) {
    const std::size_t structure = FindKept({TKind::Row, TKind::Section, TKind::Table}, {});
    if (structure == std::string_view::npos || (tag && !InKeptTable()))
        return false;
    const std::size_t table = FindKept({TKind::Table}, {});
    TTableGrid& grid = GridOf(table);
    const bool newRow = KeptAt(structure).Kind != TKind::Row;
    const int columnSpan = tag ? CellSpan(*tag, "colspan", limits_.MaxSpan) : 1;
    const int rowSpan = tag ? CellSpan(*tag, "rowspan", limits_.MaxSpan) : 1;
    const int rows = grid.Rows + (newRow ? 1 : 0);
    const int column = grid.FreeColumn(rows - 1, newRow ? 0 : grid.Column);
    const std::uint64_t after =
        static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(std::max(grid.Widest, column + columnSpan));
    if (!GridRoom(grid, after)) {
        EndInnermostTable();
        return false;
    }
    if (newRow) {
        if (!OpenRow(nullptr))
            return false;
    } else {
        CloseAbove(structure);
    }
    const std::uint64_t before = grid.Cells();
    grid.AddCell(column, columnSpan, rowSpan);
    GrowGrid(grid, before);
    bool spanCut = false;
    Keep(tag ? *tag : TRichTextTag{"td", false, {}, 0}, TKind::Cell,
         tag ? WriteStartTag(*tag, limits_.MaxSpan, spanCut) : "<td>");
    Flattened = Flattened || spanCut;
    return true;
}

void TRichTextBounder::GrowGrid(TTableGrid& grid, std::uint64_t cellsBefore) {
    const std::uint64_t added = grid.Cells() - cellsBefore;
    GridCells += added;
    // The table's cells are laid out once per table around the table.
    Work += Weighted(added * kGridCellWork, keptTables_ - 1);
}

void TRichTextBounder::PlaceContent() {
    const TOpenElement* nearest = NearestKept();
    if (!nearest || !HoldsOnlyTableParts(nearest->Kind))
        return;
    // An implied row and cell nest two deeper.
    if (kept_.size() + 2 > static_cast<std::size_t>(limits_.MaxNesting))
        EndInnermostTable();
    else if (!OpenCell(nullptr) && NearestKept() && HoldsOnlyTableParts(NearestKept()->Kind))
        EndInnermostTable();
}

void TRichTextBounder::EndInnermostTable() {
    const std::size_t table = FindKept({TKind::Table}, {});
    if (table == std::string_view::npos)
        return;
    Flattened = true;
    UnkeepFrom(kept_[table]);
}

void TRichTextBounder::Keep(const TRichTextTag& tag, TKind kind, std::string_view written) {
    Out.append(written);
    if (kind == TKind::Table)
        tables_.push_back(open_.size());
    const auto style = std::find_if(tag.Attributes.begin(), tag.Attributes.end(),
                                    [](const TRichTextAttribute& attribute) { return attribute.Name == "style"; });
    const bool keepsLineBreaks = style != tag.Attributes.end() && TStyleBounder::KeepsLineBreaks(style->Value);
    open_.push_back({tag.Name, kind, true, keepsLineBreaks});
    if (kind == TKind::Table)
        open_.back().Before = {paragraphChars_, runs_, wordChars_, atLineStart_};
    kept_.push_back(open_.size() - 1);
    elementDepths_ += kept_.size();
    keptTables_ += kind == TKind::Table;
    keptLists_ += kind == TKind::List;
    keptPreformatted_ += tag.Name == "pre";
    keptLineBreaks_ += keepsLineBreaks;
    if (StartsLine(kind)) {
        wordChars_ = 0;
        atLineStart_ = true;
    }
    if (StartsBlock(kind))
        BlockBegins();
}

void TRichTextBounder::Refuse(const TRichTextTag& tag, TKind kind) {
    Flattened = true;
    if (kind == TKind::Cell)
        TextUnit(" ");
    else if (kind != TKind::Inline)
        LineBreak();
    if (kind == TKind::Table)
        tables_.push_back(open_.size());
    open_.push_back({tag.Name, kind, false, false});
}

void TRichTextBounder::Close(const TRichTextTag& tag) {
    const TKind kind = RichTextElementOf(tag.Name);
    if (asText_ || kind == TKind::Separator) {
        if (StartsLine(kind))
            LineBreak();
        return;
    }
    for (std::size_t seen = 0; seen < open_.size() && seen < kSearchWindow; ++seen) {
        const std::size_t index = open_.size() - 1 - seen;
        if (open_[index].Name == tag.Name) {
            PopFrom(index);
            if (StartsLine(kind))
                wordChars_ = 0;
            return;
        }
    }
}

std::size_t TRichTextBounder::FindKept(std::initializer_list<TKind> kinds, std::initializer_list<TKind> stops) const {
    for (std::size_t at = kept_.size(); at > 0; --at) {
        const TKind kind = open_[kept_[at - 1]].Kind;
        if (IsOneOf(kind, kinds))
            return at - 1;
        if (IsOneOf(kind, stops))
            return std::string_view::npos;
    }
    return std::string_view::npos;
}

std::size_t TRichTextBounder::FindKeptNamed(std::initializer_list<std::string_view> names,
                                            std::initializer_list<TKind> stops) const {
    for (std::size_t at = kept_.size(); at > 0; --at) {
        const TOpenElement& element = open_[kept_[at - 1]];
        if (std::find(names.begin(), names.end(), element.Name) != names.end())
            return at - 1;
        if (IsOneOf(element.Kind, stops))
            return std::string_view::npos;
    }
    return std::string_view::npos;
}

void TRichTextBounder::Forget(TOpenElement& element) {
    Out.append("</" + element.Name + ">");
    keptTables_ -= element.Kind == TKind::Table;
    keptLists_ -= element.Kind == TKind::List;
    keptPreformatted_ -= element.Name == "pre";
    keptLineBreaks_ -= element.KeepsLineBreaks;
    // Text after a block's end begins a block of its own; the reader drops
    // a table without a cell, so the text after it goes on the block
    // before it.
    if (element.Kind == TKind::Table && element.Grid >= 0 && grids_[element.Grid].Cells() == 0) {
        paragraphChars_ = element.Before.ParagraphChars;
        runs_ = element.Before.Runs;
        wordChars_ = element.Before.WordChars;
        atLineStart_ = element.Before.AtLineStart;
    } else if (StartsBlock(element.Kind)) {
        BlockBegins();
    }
    element.Kept = false;
    kept_.pop_back();
}

void TRichTextBounder::PopFrom(std::size_t index) {
    while (open_.size() > index) {
        if (open_.back().Kept)
            Forget(open_.back());
        if (open_.back().Kind == TKind::Table)
            tables_.pop_back();
        open_.pop_back();
    }
}

void TRichTextBounder::UnkeepFrom(std::size_t index) {
    for (std::size_t at = open_.size(); at > index; --at)
        if (open_[at - 1].Kept)
            Forget(open_[at - 1]);
}

} // namespace

TBoundedRichText BoundRichText(std::string_view html, const TRichTextLimits& limits) {
    TBoundedRichText result;
    for (const TBoundMode mode : {TBoundMode::Styled, TBoundMode::WithoutStyleSheets}) {
        TRichTextBounder bounded(limits, mode);
        bounded.Run(html);
        if (mode == TBoundMode::Styled)
            result.Flattened = bounded.Flattened;
        if (bounded.TotalWork() <= limits.MaxLayoutWork) {
            // Written as it is read: a sheet holds no "<" of its own.
            result.Html = bounded.StyleSheets.empty() ? std::move(bounded.Out)
                                                      : "<style>" + bounded.StyleSheets + "</style>" + bounded.Out;
            result.Flattened = result.Flattened || bounded.Flattened;
            result.StyleCut = bounded.Style().Cut() || bounded.MarksCut;
            result.WithoutStyleSheets = mode == TBoundMode::WithoutStyleSheets;
            result.LayoutWork = bounded.TotalWork();
            result.GridCells = bounded.GridCells;
            result.FontFamilies = bounded.Style().FontFamilies();
            result.StyleRules = bounded.Style().Rules();
            return result;
        }
        // Without style sheets the text would be no lighter.
        if (bounded.StyleMatchWork() == 0)
            break;
    }
    TRichTextBounder text(limits, TBoundMode::Text);
    text.Run(html);
    result.Html = std::move(text.Out);
    result.AsText = true;
    result.StyleCut = text.MarksCut;
    result.LayoutWork = text.Work;
    result.OverBudget = text.Cut();
    return result;
}

std::string BoundPlainText(std::string_view text, const TRichTextLimits& limits) {
    std::string kept;
    kept.reserve(text.size());
    int marks = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8CharacterLength(text, at);
        const std::string_view unit = text.substr(at, length);
        at += length;
        if (const char32_t code = CodePointOfTextUnit(unit); code != 0 && JoinsAdjacentCharacter(code)) {
            if (marks++ >= limits.MaxMarksPerBase)
                continue;
        } else {
            marks = 0;
        }
        kept.append(unit);
    }
    return BreakLongWords(kept, limits.MaxWordChars);
}

std::string BreakLongWords(std::string_view text, int maxWordChars) {
    std::string out;
    out.reserve(text.size());
    int wordChars = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        const bool continuation = (c & 0xC0) == 0x80;
        // A break opportunity already there ends the word as a blank does,
        // so a text once broken is kept as it is.
        if (IsHtmlSpace(text[at]) || text.substr(at, kBreakOpportunity.size()) == kBreakOpportunity)
            wordChars = 0;
        else if (!continuation && wordChars++ >= maxWordChars) {
            out.append(kBreakOpportunity);
            wordChars = 1;
        }
        out.push_back(text[at]);
    }
    return out;
}

} // namespace torvane
