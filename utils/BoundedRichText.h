#pragma once
// Untrusted HTML (forum posts, downloaded pages) bounded before the text
// view reads it. Qt's HTML reader and layout take time far beyond linear in
// the nesting of elements (of tables above all), in the grid of a table, the
// items of one list, the pictures of a page, the length of a word and the
// rules of a style sheet, so the text is rewritten first:
// - only an allowed set of elements and attributes is kept (no style sheets,
//   style attributes, scripts or classes), every tag written back in one
//   plain form and every element closed, so the reader builds exactly the
//   structure counted here;
// - elements past the caps lose their tags and keep their text (a dropped
//   cell becomes a blank, a dropped row, item or block a new line), a table
//   whose grid would grow past the cap ends there;
// - long words get invisible break opportunities;
// - a text whose estimated layout work is still over the budget becomes
//   plain text.
// The estimate counts characters, blocks, inline elements, pictures, list
// items (more for later items of a long list) and the cells of every table's
// grid, each weighted by the tables around it (every level of tables lays its
// content out again).
#include <cstdint>
#include <string>
#include <string_view>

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
    // The estimated layout work (about a character of plain text laid out
    // each) of the text as kept; past it the text is shown as plain text.
    std::uint64_t MaxLayoutWork = 300000;
};

struct TBoundedRichText {
    std::string Html;
    // Elements were dropped (or spans cut) to stay within the caps.
    bool Flattened = false;
    // The structure was over the work budget: Html is the plain text.
    bool AsText = false;
    // Even the plain text is over the budget (a caller may refuse it).
    bool OverBudget = false;
    std::uint64_t LayoutWork = 0;
    // Cells of the grids of the tables kept.
    std::uint64_t GridCells = 0;
};

TBoundedRichText BoundRichText(std::string_view html, const TRichTextLimits& limits = {});

// Plain text with a break opportunity (U+200B, UTF-8) inserted into every
// run of more than MaxWordChars characters without a blank.
std::string BreakLongWords(std::string_view text, int maxWordChars);

} // namespace torvane
