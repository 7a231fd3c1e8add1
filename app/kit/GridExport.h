#pragma once
// The one export of a grid to a file: every data row the grid holds (groups
// expanded, filters applied) with the visible columns in their order and
// their display texts, led by the column a grouped grid hides (its rows'
// group). The extension chooses the format, without regard to
// case: ".xls" or ".xlsx" a workbook written as ".xlsx" (texts, numbers as
// numbers, money with two decimals, dates as dates, column widths, a bold
// header row); ".html" a table; ".xml" the rows as elements; anything else
// comma-separated text (quoted where needed) under ".txt", where a text a
// spreadsheet would run as a formula (beginning with "=", "+", "-", "@", a tab
// or a carriage return; plain numbers aside) begins with an apostrophe. A
// workbook cell holds at most 32,767 characters: a longer text refuses the
// workbook with a message naming the cell (the other formats keep it). The
// file is written under a temporary name and renamed, so a failed export
// leaves no half file behind.
#include <functional>
#include <set>
#include <string>

class QWidget;

namespace torvane {

class TGridView;

enum class TGridExportFormat { Workbook, Html, Xml, Text };

struct TGridExportTarget {
    TGridExportFormat Format = TGridExportFormat::Text;
    // The name written, its extension set by the format.
    std::string FileName;
};

TGridExportTarget GridExportTargetOf(const std::string& chosenFileName);

struct TGridExportOptions {
    // Source columns holding money: two decimals in a workbook.
    std::set<int> MoneyColumns;
};

// Raises Exception when the file cannot be written (nothing is left).
void ExportGrid(TGridView& grid, const TGridExportTarget& target, const TGridExportOptions& options = {});

// Asks for a file ("Export report to file", with an overwrite prompt) and
// exports to it; tells the user when the name written differs from the one
// chosen. False when no file was chosen.
bool ExportGridToChosenFile(QWidget* parent, TGridView& grid, const TGridExportOptions& options = {});

// Tests choose the file in place of the dialog (empty: cancelled); an empty
// hook shows the dialog again.
using TGridExportFileHook = std::function<std::string()>;
void SetGridExportFileHook(TGridExportFileHook hook);

} // namespace torvane
