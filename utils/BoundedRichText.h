#pragma once
// Untrusted HTML (forum posts, downloaded pages) bounded before the text
// view reads it. Qt's HTML reader and layout take time far beyond linear in
// the nesting of elements (of tables above all), in the grid of a table, the
// items of one list, the pictures of a page, the length of a word and the
// rules of a style sheet, so the text is rewritten first:
// - only an allowed set of elements and attributes is kept (no scripts,
//   frames, forms or linked sheets), every tag written back in one plain
//   form and every element closed, so the reader builds exactly the
//   structure counted here;
// - style sheets, style attributes, classes, ids and font faces are kept
//   within the caps of BoundedStyle.h (a few font families and sizes, a few
//   hundred rules of shallow selectors, only declarations that lay out in
//   linear time);
// - a character keeps at most a few combining marks after it;
// - elements past the caps lose their tags and keep their text (a dropped
//   cell becomes a blank, a dropped row, item or block a new line), a table
//   whose grid would grow past the cap ends there;
// - long words get invisible break opportunities, long paragraphs new
//   blocks;
// - a text whose estimated layout work is still over the budget loses its
//   style sheets, and if it is over even without them, becomes plain text,
//   cut where the budget ends if even that is over it.
// The estimate counts characters (marks more; a reference the reader may
// not know as written), runs of script and direction (ScriptRuns.h), blocks
// (the line breaks of preformatted text and paragraph separators among
// them), inline elements,
// pictures, list items (more for later items of a long list) and the cells
// of every table's grid, each weighted by the tables around it (every level
// of tables lays its content out again); each distinct font family (a font
// resolution), declarations, and the matching of every rule's selectors
// against every element and the elements around it.
#include <cstdint>
#include <string>
#include <string_view>

#include "utils/BoundedStyle.h"

namespace torvane {

struct TRichTextLimits {
    // Elements inside elements.
    int MaxNesting = 48;
    // Tables inside tables, the outermost counted.
    int MaxTableNesting = 8;
    // Lists inside lists, the outermost counted.
    int MaxListNesting = 8;
    // Cells of the grids of all tables: each table's rows (empty ones
    // included) times its widest row, spanned columns counted.
    int MaxCells = 2000;
    // Items of one list.
    int MaxListItems = 1000;
    // Pictures of the whole text.
    int MaxImages = 200;
    // The largest column or row span taken from a cell.
    int MaxSpan = 64;
    // Characters of a word without a break opportunity.
    int MaxWordChars = 80;
    // Characters (UTF-16 units) of one block as the reader builds it: a
    // longer paragraph is broken into blocks. 0 keeps paragraphs whole, for
    // a caller that refuses a text with a longer one.
    int MaxParagraphChars = 16384;
    // Marks (and other characters that join the one before them) kept after
    // one character.
    int MaxMarksPerBase = 8;
    // Style sheets, style attributes and font faces.
    TStyleLimits Style;
    // The estimated layout work (about a character of plain text laid out
    // each) of the text as kept; past it the text is shown as plain text.
    std::uint64_t MaxLayoutWork = 300000;
};

struct TBoundedRichText {
    std::string Html;
    // Elements were dropped (or spans cut) to stay within the caps.
    bool Flattened = false;
    // Marks, font families, style rules or declarations were dropped.
    bool StyleCut = false;
    // The style sheets were dropped: the text was over the budget with them.
    bool WithoutStyleSheets = false;
    // The structure was over the work budget: Html is the plain text.
    bool AsText = false;
    // Even the plain text is over the budget: Html is its beginning, as much
    // as the budget holds (a caller refuses it, or says that it is cut).
    bool OverBudget = false;
    std::uint64_t LayoutWork = 0;
    // Cells of the grids of the tables kept.
    std::uint64_t GridCells = 0;
    // Distinct font families and style rules kept.
    int FontFamilies = 0;
    int StyleRules = 0;
};

TBoundedRichText BoundRichText(std::string_view html, const TRichTextLimits& limits = {});

// Plain text with a break opportunity (U+200B, UTF-8) inserted into every
// run of more than MaxWordChars characters without a blank or a break
// opportunity.
std::string BreakLongWords(std::string_view text, int maxWordChars);

// Plain text (UTF-8) as a text view lays it out within the limits: long words
// broken as BreakLongWords does, at most MaxMarksPerBase marks after a
// character.
std::string BoundPlainText(std::string_view text, const TRichTextLimits& limits = {});

} // namespace torvane
