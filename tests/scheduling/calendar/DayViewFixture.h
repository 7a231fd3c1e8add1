/*
 * Fills a storage with bays and one event and binds a day view to it, so that tests can turn a bay
 * and a time into a pixel and drag between pixels. Changes the storage reports are counted in
 * modified_.
 */
#pragma once
// A day view on a model of five bays with one appointment ("Remote start",
// 9:00 to 10:00 on bay 1 of a Friday), work time only from 8 to 17.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>

#include "scheduling/calendar/EventEditorRegistry.h"
#include "scheduling/calendar/SchedulerDayView.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulerTexts.h"
#include "tests/scheduling/calendar/CalendarTestDays.h"

namespace torvane::test {

class SchedulerDayViewTest : public testing::Test {
protected:
    void SetUp() override {
        for (int id = 1; id <= 5; ++id) {
            TSchedulerResource bay;
            bay.Id = id;
            bay.Name = "Bay " + std::to_string(id);
            storage_.AddResource(bay);
        }
        TSchedulerEventData data;
        data.Caption = "Remote start";
        data.LabelColor = kDefaultLabelColor;
        data.Start = kDay + 9 * kHour;
        data.Finish = kDay + 10 * kHour;
        data.ResourceIds = {1};
        event_ = storage_.AddEvent(data);
        storage_.OnEventModified = [this](TSchedulerEvent&, bool&) { ++modified_; };
        view_.resize(900, 600);
        view_.SetDays({kDay});
        view_.SetWorkTimeOnly(true, 8 * kHour, 17 * kHour);
    }
    void TearDown() override {
        // Editor and texts are set through free functions and outlive the fixture, so they are put
        // back for the next test.
        RegisterEventEditor(nullptr);
        ResetSchedulerTexts();
    }

    // The centre of a slot in a bay's column.
    QPoint CellPoint(std::int32_t bay, double time) const {
        TTimeGridGeometry grid = view_.Geometry();
        // A bay that is not shown gives the index one past the last column, and so a point right
        // of the grid.
        auto column = std::find(grid.Columns.begin(), grid.Columns.end(), bay) - grid.Columns.begin();
        int slot = grid.Slots.SlotOf(time - kDay);
        // Adding 0.5 aims at the middle: column 1 at width 100 lies 150 right of Left.
        return QPoint(static_cast<int>(grid.Left + (column + 0.5) * grid.ColumnWidth),
                      static_cast<int>(grid.Top + (slot + 0.5) * grid.SlotHeight));
    }
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(&view_, Qt::LeftButton, {}, from);
        QTest::mouseMove(&view_, to);
        QTest::mouseRelease(&view_, Qt::LeftButton, {}, to);
    }

    TSchedulerStorage storage_;
    TSchedulerEvent* event_ = nullptr;
    int modified_ = 0;
    // Declared after storage_, which it refers to, so it is destroyed first.
    TSchedulerDayView view_{storage_};
};

} // namespace torvane::test
