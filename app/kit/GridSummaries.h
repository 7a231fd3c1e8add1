#pragma once
// The footer summaries of a grid's data rows: one walk over the rows adds
// each summary column's value; the grid sums the rows its filter shows, and
// a worker sums the rows it is about to hand a grid, in the order the grid
// would walk them, so both come to the same numbers.
#include <QAbstractItemModel>

#include <map>
#include <vector>

namespace torvane {

struct TGridGrouping;

enum class TSummaryKind { None, Sum, Min, Max, Count, Average };

class TGridSummaryWalk {
public:
    explicit TGridSummaryWalk(const std::map<int, TSummaryKind>& kinds);
    // One data row of model (the row and parent of its cells).
    void Add(const QAbstractItemModel& model, int row, const QModelIndex& parent);
    // Each summary column's value over the rows added.
    std::map<int, double> Values() const;

private:
    struct TColumnSummary {
        int Column = 0;
        TSummaryKind Kind = TSummaryKind::None;
        double Sum = 0;
        double Best = 0;
        long long Count = 0;
    };
    std::vector<TColumnSummary> columns_;
};

// The summaries over a flat model's rows as a grid over a TGridGroupModel of
// that grouping (unfiltered) walks them: group by group.
std::map<int, double> SummarizeGroupedRows(const QAbstractItemModel& rows, const TGridGrouping& grouping,
                                           const std::map<int, TSummaryKind>& kinds);

} // namespace torvane
