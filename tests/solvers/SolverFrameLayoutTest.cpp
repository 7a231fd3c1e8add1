// The frame base: sections stacked in the fill panel, collapsing and
// expanding, the fill panel sized to the scroll box and the scroll bars.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "solvers/SolverSections.h"
#include "solvers/fCircuitSolvers.h"
#include "solvers/fOhmsLawSolvers.h"
#include "tests/solvers/SolverTestSupport.h"
#include "tests/support/WidgetShot.h"

namespace torvane::test {
namespace {

TEST(SolverFrameLayout, SectionsStackTopToBottomOnTheirGrid) {
    TCurrentSolver frame;
    frame.resize(640, 480);
    ASSERT_TRUE(ShowAndActivate(frame));
    EXPECT_TRUE(frame.HelpPanel()->isHidden());
    const int header = TSectionHeader::kHeight;
    const int panel = solver_grid::PanelHeight(2);
    EXPECT_EQ(VisibleTops(frame), (std::vector<int>{0, header, header + panel, 2 * header + panel,
                                                    2 * header + 2 * panel, 3 * header + 2 * panel}));
    auto* first = Child<TSectionHeader>(frame, "FirstHeaderPanel");
    EXPECT_EQ(first->ExpandButton()->geometry(), QRect(8, 8, 9, 9));
    EXPECT_EQ(first->CaptionLabel()->x(), 24);
    EXPECT_EQ(first->CaptionLabel()->text(), "Power & Voltage");
    EXPECT_EQ(Child<QWidget>(frame, "Voltage1SpinEdit")->geometry(), QRect(328, 8, 105, 21));
    EXPECT_EQ(Child<QWidget>(frame, "Current1Edit")->geometry(), QRect(328, 40, 105, 21));
    // Everything fits: no scroll bar, the fill panel fills the scroll box.
    EXPECT_EQ(frame.ScrollBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(frame.FillPanel()->size(), frame.ScrollBox()->viewport()->size());
}

TEST(SolverFrameLayout, CollapsingEverySectionStacksTheHeadersAndDropsTheScrollBars) {
    TParallelSolver frame;
    frame.resize(400, 300);
    frame.UnitSpinEdit()->setValue(20);
    ASSERT_TRUE(ShowAndActivate(frame));
    // Too high and too wide for the box: both bars.
    EXPECT_EQ(frame.ScrollBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(frame.ScrollBox()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_GE(frame.FillPanel()->height(), frame.InputPanel()->height());

    for (const char* section : {"Units", "Input", "Solution"})
        ClickExpandButton(frame, section);
    const int header = TSectionHeader::kHeight;
    EXPECT_EQ(VisibleTops(frame), (std::vector<int>{0, header, 2 * header}));
    for (const char* panel : {"UnitsPanel", "InputPanel", "SolutionPanel"})
        EXPECT_TRUE(Child<QWidget>(frame, panel)->isHidden()) << panel;
    EXPECT_EQ(frame.ScrollBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(frame.ScrollBox()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(frame.FillPanel()->size(), frame.ScrollBox()->size());

    // A double click on a header expands its section again.
    QTest::mouseDClick(Child<QWidget>(frame, "InputHeaderPanel"), Qt::LeftButton, {}, QPoint(100, 13));
    EXPECT_FALSE(frame.InputPanel()->isHidden());
    EXPECT_TRUE(Child<TExpandButton>(frame, "InputExpandButton")->Expanded());
    EXPECT_EQ(VisibleTops(frame), (std::vector<int>{0, header, 2 * header, 2 * header + frame.InputPanel()->height()}));
    EXPECT_EQ(frame.ScrollBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST(SolverFrameLayout, TheSolutionSectionOnlyShowsOrHides) {
    TSeriesSolver frame;
    frame.resize(640, 480);
    ASSERT_TRUE(ShowAndActivate(frame));
    ClickExpandButton(frame, "Units"); // rearranges: the fill panel's extent follows
    const QSize minimum = frame.FillPanel()->minimumSize();
    const std::vector<int> tops = VisibleTops(frame);
    ClickExpandButton(frame, "Solution");
    EXPECT_TRUE(Child<QWidget>(frame, "SolutionPanel")->isHidden());
    // The sections above stay where they were and nothing was rearranged.
    std::vector<int> expected = tops;
    expected.pop_back();
    EXPECT_EQ(VisibleTops(frame), expected);
    EXPECT_EQ(frame.FillPanel()->minimumSize(), minimum);
}

TEST(SolverFrameLayout, TheFillPanelIsNeverNarrowerThanItsControls) {
    TCurrentSolver frame;
    frame.resize(300, 600);
    ASSERT_TRUE(ShowAndActivate(frame));
    // The unit captions of column 2 stand at x 440.
    EXPECT_GT(frame.FillPanel()->minimumWidth(), 440);
    EXPECT_EQ(frame.FillPanel()->width(), frame.FillPanel()->minimumWidth());
    EXPECT_EQ(frame.ScrollBox()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(frame.ScrollBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

} // namespace
} // namespace torvane::test
