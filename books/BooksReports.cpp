// The package's reports: the sales-by-item summary of last week (Monday to
// Sunday before the current week, by the package's local date) over the
// invoices' item lines, one DataRow per item and a TotalRow.
#include <cmath>

#include "books/BooksHandlers.h"
#include "books/BooksStatus.h"
#include "sales/core/QBValues.h"

namespace torvane::books {

namespace {

using server::TServerDatabase;
using server::TSqlStatement;

// A missing element reads as an empty string, because pugixml returns null handles instead of
// failing, so callers reject an absent value just as they reject a wrong one.
std::string ElementText(const pugi::xml_node& request, const char* name) { return request.child(name).text().get(); }

// A quantity as the report writes it: whole numbers without decimals.
std::string QuantityText(double quantity) {
    // Takes the integer path only when there is no fraction: 12.0 gives "12", while 2.5 falls
    // through to the formatting below.
    if (std::floor(quantity) == quantity)
        return std::to_string(static_cast<long long>(quantity));
    std::string text = Format("%.5f", quantity);
    // Cuts the zero padding left by the fixed five decimals: 2.5 is formatted as "2.50000" and
    // ends as "2.5".
    text.erase(text.find_last_not_of('0') + 1);
    return text;
}

// The row is passed by value, but a pugixml node is only a handle, so the cell lands in the
// caller's document. The ids must match the ColDesc ids: 1 label, 2 quantity, 3 amount.
void AddColumn(pugi::xml_node row, int id, const std::string& value) {
    pugi::xml_node column = row.append_child("ColData");
    column.append_attribute("colID").set_value(id);
    column.append_attribute("value").set_value(value.c_str());
}

void AnswerSummaryReport(TServerDatabase& company, const pugi::xml_node& request, TBooksResponse& response) {
    if (ElementText(request, "GeneralSummaryReportType") != "SalesByItemSummary")
        throw EBooksStatus(qb_codes::kInvalidValue, "Only the SalesByItemSummary report is kept by this package.");
    if (ElementText(request, "ReportDateMacro") != "LastWeek")
        throw EBooksStatus(qb_codes::kInvalidValue, "Only the report date macro LastWeek is kept by this package.");

    // 'weekday 0' moves forward to Sunday, or stays put if today is one. From Wednesday 2024-05-15
    // it reaches 05-19, and going back 13 and 7 days gives Monday 05-06 and Sunday 05-12. On
    // Sunday 05-19 the result is the same.
    TSqlStatement week = company.Prepare("SELECT date('now', 'localtime', 'weekday 0', '-13 days'), "
                                         "date('now', 'localtime', 'weekday 0', '-7 days')");
    week.Step();
    const std::string from = week.Text(0);
    const std::string to = week.Text(1);

    // A line without a quantity counts as one, and both end dates are included. Grouping by
    // list_id keeps items that share a name on separate rows. The excluded kinds add to neither
    // the rows nor the totals.
    TSqlStatement rows =
        company.Prepare("SELECT i.name, sum(coalesce(l.quantity, 1)), sum(l.amount_cents) FROM txn_lines l "
                        "JOIN txns t ON t.txn_id = l.txn_id JOIN items i ON i.list_id = l.item_list_id "
                        "WHERE t.txn_type = 'Invoice' AND t.txn_date BETWEEN ?1 AND ?2 "
                        "AND i.kind NOT IN ('Subtotal', 'Payment', 'SalesTax', 'SalesTaxGroup', 'Group') "
                        "GROUP BY i.list_id ORDER BY i.full_name COLLATE NOCASE");
    rows.Bind(1, from).Bind(2, to);

    pugi::xml_document report;
    pugi::xml_node ret = report.append_child("ReportRet");
    ret.append_child("ReportTitle").text().set("Sales by Item Summary");
    ret.append_child("ReportSubtitle").text().set((from + " through " + to).c_str());
    ret.append_child("ReportBasis").text().set("Accrual");
    // Created now to hold its place ahead of NumColumns, and filled after the loop, once the rows
    // have been counted.
    pugi::xml_node numRows = ret.append_child("NumRows");
    ret.append_child("NumColumns").text().set(3);
    ret.append_child("NumColTitleRows").text().set(1);
    const char* titles[] = {"", "Qty", "Amount"};
    for (int id = 1; id <= 3; ++id) {
        pugi::xml_node desc = ret.append_child("ColDesc");
        desc.append_attribute("colID").set_value(id);
        pugi::xml_node title = desc.append_child("ColTitle");
        title.append_attribute("titleRow").set_value(1);
        title.append_attribute("value").set_value(titles[id - 1]);
        desc.append_child("ColType").text().set(id == 1 ? "Label" : id == 2 ? "Quantity" : "Amount");
    }
    pugi::xml_node data = ret.append_child("ReportData");
    int count = 0;
    double totalQuantity = 0;
    // Summed in whole cents, so the total matches the rows exactly, with no rounding drift.
    long long totalCents = 0;
    while (rows.Step()) {
        const std::string name = rows.Text(0);
        const double quantity = rows.Double(1);
        const long long cents = rows.Int64(2);
        totalQuantity += quantity;
        totalCents += cents;
        pugi::xml_node row = data.append_child("DataRow");
        row.append_attribute("rowNumber").set_value(++count);
        pugi::xml_node label = row.append_child("RowData");
        label.append_attribute("rowType").set_value("item");
        label.append_attribute("value").set_value(name.c_str());
        AddColumn(row, 1, name);
        AddColumn(row, 2, QuantityText(quantity));
        AddColumn(row, 3, QBAmountText(cents));
    }
    pugi::xml_node total = data.append_child("TotalRow");
    // Numbered after the last item row. In a week without sales the loop adds nothing, and this is
    // row 1 with zero totals.
    total.append_attribute("rowNumber").set_value(count + 1);
    pugi::xml_node label = total.append_child("RowData");
    label.append_attribute("rowType").set_value("total");
    label.append_attribute("value").set_value("TOTAL");
    AddColumn(total, 1, "TOTAL");
    AddColumn(total, 2, QuantityText(totalQuantity));
    AddColumn(total, 3, QBAmountText(totalCents));
    // The total row is counted too: four items give 5.
    numRows.text().set(count + 1);
    response.AppendResult(ret);
}

} // namespace

std::vector<TBooksHandlerEntry> BooksReportHandlers() {
    return {{"GeneralSummaryReportQueryRq", &AnswerSummaryReport}};
}

} // namespace torvane::books
