/*
 * Accumulates footer summaries in one pass: a walk is built with the wanted kind of each column,
 * fed rows through Add, and asked for results by Values, which leaves the totals untouched.
 * SummarizeGroupedRows drives a walk over a whole flat model, in group order when there is a
 * grouping.
 */
#include "GridSummaries.h"

#include "app/kit/GridGroupModel.h"

namespace torvane {

TGridSummaryWalk::TGridSummaryWalk(const std::map<int, TSummaryKind>& kinds) {
    for (const auto& [column, kind] : kinds)
        columns_.push_back({column, kind});
}

void TGridSummaryWalk::Add(const QAbstractItemModel& model, int row, const QModelIndex& parent) {
    for (TColumnSummary& summary : columns_) {
        const QVariant value = model.index(row, summary.Column, parent).data(Qt::EditRole);
        if (!value.isValid() || value.isNull())
            continue;
        // A count takes any value: a text is not read as a number.
        if (summary.Kind == TSummaryKind::Count) {
            ++summary.Count;
            continue;
        }
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            continue;
        // The first number seeds Best, so its starting 0 never competes: Max over -5 and -3 gives
        // -3. Count grows only for rows that gave a number, and Average divides by it.
        if (summary.Count == 0 || (summary.Kind == TSummaryKind::Min && number < summary.Best) ||
            (summary.Kind == TSummaryKind::Max && number > summary.Best))
            summary.Best = number;
        summary.Sum += number;
        ++summary.Count;
    }
}

std::map<int, double> TGridSummaryWalk::Values() const {
    std::map<int, double> values;
    for (const TColumnSummary& summary : columns_) {
        double value = 0;
        switch (summary.Kind) {
        case TSummaryKind::Sum:
            value = summary.Sum;
            break;
        case TSummaryKind::Min:
        case TSummaryKind::Max:
            value = summary.Best;
            break;
        case TSummaryKind::Count:
            value = static_cast<double>(summary.Count);
            break;
        case TSummaryKind::Average:
            // With no number added the average is 0 instead of a division by zero.
            value = summary.Count ? summary.Sum / static_cast<double>(summary.Count) : 0;
            break;
        case TSummaryKind::None:
            break;
        }
        values[summary.Column] = value;
    }
    return values;
}

std::map<int, double> SummarizeGroupedRows(const QAbstractItemModel& rows, const TGridGrouping& grouping,
                                           const std::map<int, TSummaryKind>& kinds) {
    TGridSummaryWalk walk(kinds);
    // A chosen group column with no groups adds no rows and yields zeros; only an ungrouped grid
    // is walked in model order.
    if (grouping.Groups.empty() && grouping.Column < 0) {
        for (int row = 0; row < rows.rowCount(); ++row)
            walk.Add(rows, row, {});
    }
    for (const TGridGrouping::TGroup& group : grouping.Groups)
        for (int row : group.Rows)
            walk.Add(rows, row, {});
    return walk.Values();
}

} // namespace torvane
