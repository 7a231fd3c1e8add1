// Outside names of one word of 4 KB, 32 KB and 1 MB where the windows show
// them: the undecided window (the customer in its list and its about line,
// the candidates' names and memos in their list) and the grid every list
// page and picker draws with (TGridView, its columns fitted as a page fits
// them after a fill). Each is shown, a row picked and the window resized
// as a user drags its edge; the time is the window thread's longest block
// over all three (the aim: 50 ms), each step's as a counter.
#include <QListWidget>
#include <QStandardItemModel>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/GridView.h"
#include "sales/core/QBUndecidedWrites.h"
#include "sales/fUndecidedWrites.h"
#include "support/WindowThreadBlocks.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane::bench {
namespace {

// The widths a drag of the window's edge passes.
const int kDragWidths[] = {700, 640, 580, 640, 700, 760, 820, 900, 760};

// The window thread's longest block while Step runs and the events it
// leaves are handled.
double LongestBlock(const std::function<void()>& step) {
    return MeasureWindowThread(step, [] { return true; }).LongestMs;
}

struct TSteps {
    double Show = 0;
    double Pick = 0;
    double Resize = 0;
};

void Report(benchmark::State& state, const TSteps& steps) {
    state.SetIterationTime(std::max({steps.Show, steps.Pick, steps.Resize}) / 1000.0);
    AddAveragedCounter(state, "show_ms", steps.Show);
    AddAveragedCounter(state, "pick_ms", steps.Pick);
    AddAveragedCounter(state, "resize_ms", steps.Resize);
}

std::string OneWord(benchmark::State& state, char letter) {
    return std::string(1, static_cast<char>(letter - 32)) +
           std::string(static_cast<std::size_t>(state.range(0)) - 1, letter);
}

void BM_UndecidedWindowLongNames(benchmark::State& state) {
    // As the program's application object does.
    InstallPlainTextByDefault(*QCoreApplication::instance());
    const std::string name = OneWord(state, 'x');
    const std::string memo = OneWord(state, 'm');
    TQBUndecidedWrite write;
    write.What = "invoice";
    write.Customer = name;
    write.Date = "2031-05-06";
    write.Amount = "12.50";
    write.SentAt = "2031-05-06 14:02";
    write.Why = "QuickBooks keeps no answer of it, and 2 like it were found";
    write.Candidates = {{"T-1", "", "2031-05-06", "12.50", memo, "2031-05-06T14:02:10", name},
                        {"T-2", "72", "2031-05-06", "12.50", memo, "2031-05-06T14:03:00", name}};
    write.CanSendAgain = true;
    const TQBUndecidedWrites rules("");
    for (auto _ : state) {
        std::unique_ptr<TUndecidedWritesForm> form;
        // The package's answer as the window is given it, read before.
        std::vector<TQBUndecidedWrite> writes{write, write};
        TSteps steps;
        steps.Show = LongestBlock([&] {
            form = std::make_unique<TUndecidedWritesForm>(rules, std::move(writes));
            form->resize(760, 480);
            form->show();
        });
        steps.Pick = LongestBlock([&] {
            form->WriteList()->setCurrentItem(form->WriteList()->topLevelItem(1));
            form->CandidateList()->setCurrentRow(1);
        });
        for (const int width : kDragWidths)
            steps.Resize = std::max(steps.Resize, LongestBlock([&] { form->resize(width, 480); }));
        Report(state, steps);
    }
}
BENCHMARK(BM_UndecidedWindowLongNames)
    ->Arg(4 << 10)
    ->Arg(32 << 10)
    ->Arg(1 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_ListGridLongName(benchmark::State& state) {
    InstallPlainTextByDefault(*QCoreApplication::instance());
    const QString name = Q(OneWord(state, 'x'));
    for (auto _ : state) {
        QStandardItemModel model(0, 3);
        model.setHorizontalHeaderLabels({QStringLiteral("Customer"), QStringLiteral("Date"), QStringLiteral("Amount")});
        for (int row = 0; row < 50; ++row)
            model.appendRow({new QStandardItem(row == 3 ? name : QStringLiteral("Customer %1").arg(row)),
                             new QStandardItem(QStringLiteral("2031-05-06")),
                             new QStandardItem(QStringLiteral("12.50"))});
        std::unique_ptr<TGridView> grid;
        TSteps steps;
        steps.Show = LongestBlock([&] {
            grid = std::make_unique<TGridView>();
            grid->SetSourceModel(&model);
            grid->resize(760, 480);
            for (int column = 0; column < 3; ++column)
                grid->resizeColumnToContents(column);
            grid->show();
        });
        steps.Pick = LongestBlock([&] { grid->setCurrentIndex(grid->model()->index(3, 0)); });
        for (const int width : kDragWidths)
            steps.Resize = std::max(steps.Resize, LongestBlock([&] { grid->resize(width, 480); }));
        Report(state, steps);
        grid.reset();
    }
}
BENCHMARK(BM_ListGridLongName)
    ->Arg(4 << 10)
    ->Arg(32 << 10)
    ->Arg(1 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
} // namespace torvane::bench
