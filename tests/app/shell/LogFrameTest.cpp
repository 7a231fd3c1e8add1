// The method-call log: newest first, display texts, footers and clearing.
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "app/core/MethodCallLog.h"
#include "app/kit/GridView.h"
#include "app/shell/fLog.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxStringFuncs.h"

using namespace torvane;

TEST(MethodCallLog, NewestFirstWithTotals) {
    TMethodCallLog log;
    log.Add("hvUserServices:Login25", 1536, 120);
    // A call without a size adds nothing to the size total, but its duration counts: 1536 bytes
    // stay 1536, while 120 + 999 gives 1119 milliseconds.
    log.Add("hvVehicleServices:GetVehicleValues14", std::nullopt, 999);
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_EQ(log.Row(0).Method, "hvVehicleServices:GetVehicleValues14");
    EXPECT_EQ(log.Row(1).Method, "hvUserServices:Login25");
    EXPECT_EQ(log.TotalSize(), 1536);
    EXPECT_EQ(log.TotalMilliseconds(), 1119);
    log.Clear();
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(log.TotalSize(), 0);
}

TEST(MethodCallLog, DisplayTexts) {
    struct TCase {
        std::optional<std::int64_t> Value;
        std::string Size;
        std::string Duration;
    };
    // Each value is put through both functions, once as bytes and once as milliseconds. 1536 bytes
    // are 1536 / 1024 = 1.5 kilobytes, and 61000 milliseconds are 60 seconds and 1 more. A missing
    // value gives an empty text, unlike 0, which is formatted as a number.
    const TCase cases[] = {
        {std::nullopt, "", ""},
        {0, FormatByteSize(0), FormatDuration(0)},
        {1, "1 byte", "1 millisecond"},
        {2, "2 bytes", "2 milliseconds"},
        {999, FormatByteSize(999), "999 milliseconds"},
        {1536, "1.5 kilobytes", FormatDuration(1536)},
        {61000, FormatByteSize(61000), "1 minute, 1 second"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TMethodCallLog::SizeText(c.Value), c.Size);
        EXPECT_EQ(TMethodCallLog::DurationText(c.Value), c.Duration);
    }
}

TEST(LogFrame, RowsFootersAndClearing) {
    TLogFrame frame;
    frame.resize(560, 220);
    TGridView* grid = frame.LogGrid();
    EXPECT_EQ(grid->objectName(), "LogGrid");
    EXPECT_EQ(grid->EmptyText(), "There are no items to show in this view.");
    EXPECT_FALSE(grid->AllowEditing());
    EXPECT_FALSE(grid->isSortingEnabled());
    EXPECT_TRUE(grid->FooterVisible());
    const QAbstractItemModel* model = grid->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Method");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Size");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Duration");

    frame.AddCall("hvUserServices:Login25", 2048, 350);
    frame.AddCall("hvVehicleServices:GetVehicleValues14", 1, 61000);
    // Added last, so it becomes row 0 and moves the earlier calls down: the login ends in row 2.
    // Its missing size must show as an empty cell.
    frame.AddCall("fSchedule:ScheduledTransactionFrame.PopulateFromInvoiceId", std::nullopt, 15);
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(0, 0).data().toString(), "fSchedule:ScheduledTransactionFrame.PopulateFromInvoiceId");
    EXPECT_EQ(model->index(0, 1).data().toString(), "");
    EXPECT_EQ(model->index(1, 1).data().toString(), "1 byte");
    EXPECT_EQ(model->index(1, 2).data().toString(), "1 minute, 1 second");
    EXPECT_EQ(model->index(2, 0).data().toString(), "hvUserServices:Login25");
    EXPECT_EQ(grid->FooterText(0), "3");
    // The footers format the sums and do not join the cell texts: 2048 + 1 = 2049 bytes, with
    // nothing from the call without a size, and 350 + 61000 + 15 = 61365 milliseconds.
    EXPECT_EQ(grid->FooterText(1), QString::fromStdString(FormatByteSize(2049)));
    EXPECT_EQ(grid->FooterText(2), QString::fromStdString(FormatDuration(61365)));
    test::SaveWidgetShot(frame, "method-call-log");

    QLabel* clear = frame.ClearLabel();
    EXPECT_EQ(clear->text(), "      Click to clear method call log");
    EXPECT_EQ(clear->cursor().shape(), Qt::PointingHandCursor);
    frame.show();
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(grid->FooterText(0), "0");
    // An empty log has a total of zero, which is written out; only a single call's missing size is
    // left blank.
    EXPECT_EQ(grid->FooterText(1), "0 bytes");
}

TEST(LogFrame, ColumnsShareTheWidthInTheDesignRatio) {
    TLogFrame frame;
    // Twice the design width of 544, so the columns have to be stretched to fill the frame.
    frame.resize(1088, 200);
    frame.show();
    // Lets pending layout and resize events run, so that the widths read below are the final ones.
    QApplication::processEvents();
    TGridView* grid = frame.LogGrid();
    const int total = grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2);
    EXPECT_EQ(total, grid->viewport()->width());
    // The width is scaled back to the design's 544 before comparing. The first and last columns
    // take 307 and 144, which leaves 93 for the middle one; the tolerance of 2 covers rounding to
    // whole pixels.
    EXPECT_NEAR(grid->columnWidth(0) * 544.0 / total, 307, 2);
    EXPECT_NEAR(grid->columnWidth(2) * 544.0 / total, 144, 2);
}

TEST(LogFrame, LinkColour) {
    TLogFrame frame;
    frame.UpdateLinkColor(QColor(0x00, 0x3D, 0xB2));
    // WindowText is the palette role a QLabel draws its text with, so this is the colour seen on
    // the link.
    EXPECT_EQ(frame.ClearLabel()->palette().color(QPalette::WindowText), QColor(0x00, 0x3D, 0xB2));
}
