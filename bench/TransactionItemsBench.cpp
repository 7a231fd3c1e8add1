// Editing the quantity of the first line in the line-item frame itself: the
// entry, the line's amount and every percentage row recomputed through the
// grid's model, over grids of 20, 200 and 2,000 lines with every third a
// percentage line; fitted complexity over the line counts.
#include <benchmark/benchmark.h>

#include <QString>

#include "sales/LineItemModel.h"
#include "sales/fTransactionItems.h"

namespace torvane::bench {
namespace {

void FillLines(TLineItemModel& model, int count) {
    model.SetRowCount(count);
    for (int row = 0; row < count; ++row) {
        TLineAmounts line;
        if (row % 3 == 2) {
            StoreRate(line, {true, 10});
        } else {
            line.Quantity = 1 + row % 4;
            line.Rate = Currency::FromDouble(19.99);
            line.Amount = AmountFromRate(line.Quantity, line.Rate);
            model.SetCell(row, TLineItemModel::QuantityColumn, line.Quantity);
        }
        model.SetAmounts(row, line);
    }
    model.RecalcPercentRows();
}

void BM_FrameEditFirstQuantity(benchmark::State& state) {
    TTransactionItemsFrame frame;
    FillLines(*frame.Model(), static_cast<int>(state.range(0)));
    int quantity = 1;
    for (auto _ : state) {
        quantity = quantity > 50 ? 1 : quantity + 1;
        frame.EnterCell(0, TLineItemModel::QuantityColumn, QString::number(quantity));
        benchmark::DoNotOptimize(frame.GetSubtotal());
    }
    state.SetComplexityN(state.range(0));
}

} // namespace
} // namespace torvane::bench

BENCHMARK(torvane::bench::BM_FrameEditFirstQuantity)
    ->Arg(20)
    ->Arg(200)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
