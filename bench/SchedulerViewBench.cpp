// The scheduler views over a busy month on 8 bays: laying out and painting
// the day view and the week view for 100, 300 and 600 appointments.
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "scheduling/calendar/SchedulerDayView.h"

namespace {

using namespace torvane;

constexpr double kFirstDay = 46000;
constexpr double kHour = 1.0 / 24;

void FillMonth(TSchedulerStorage& storage, int appointments) {
    for (int id = 1; id <= 8; ++id) {
        TSchedulerResource bay;
        bay.Id = id;
        bay.Name = "Bay " + std::to_string(id);
        storage.AddResource(bay);
    }
    for (int i = 0; i < appointments; ++i) {
        TSchedulerEventData data;
        data.Caption = "Job " + std::to_string(i);
        // Starts fall on the hours 8 to 16 and lengths run from 1 to 3 hours, so each appointment
        // ends by 19:00 on its own day. For i = 44: day 14, start 8 + 308 % 9 = 10:00, finish
        // 13:00, bay 5.
        data.Start = kFirstDay + i % 30 + (8 + (i * 7) % 9) * kHour;
        data.Finish = data.Start + (1 + i % 3) * kHour;
        data.ResourceIds = {1 + i % 8};
        storage.AddEvent(data);
    }
}

void PaintView(benchmark::State& state, bool week) {
    // Declared before the view built on it, so it is destroyed after the view.
    TSchedulerStorage storage;
    FillMonth(storage, static_cast<int>(state.range(0)));
    TSchedulerDayView view(storage);
    view.resize(1600, 900);
    if (week)
        view.ShowWeek(kFirstDay + 14, TSchedulerViewSettings{}, false);
    else
        view.SetDays({kFirstDay + 14});
    // One image serves the whole run, so allocating it is not timed.
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.render(&image);
        benchmark::ClobberMemory();
    }
    // N is the number stored, not the number shown: the day view's one day holds 3, 10 and 20 of
    // the 100, 300 and 600.
    state.SetComplexityN(state.range(0));
}

void BM_DayViewLayoutAndPaint(benchmark::State& state) { PaintView(state, false); }
void BM_WeekViewLayoutAndPaint(benchmark::State& state) { PaintView(state, true); }

BENCHMARK(BM_DayViewLayoutAndPaint)->Arg(100)->Arg(300)->Arg(600)->Complexity()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WeekViewLayoutAndPaint)->Arg(100)->Arg(300)->Arg(600)->Complexity()->Unit(benchmark::kMicrosecond);

} // namespace
