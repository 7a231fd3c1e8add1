// The frame base: sections stacked in the fill panel, collapsing and
// expanding, the fill panel sized to the scroll box and the scroll bars,
// and labels seen whole before the controls beside them.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "solvers/SolverSections.h"
#include "solvers/fCircuitSolvers.h"
#include "solvers/fCrossoverSolvers.h"
#include "solvers/fEnclosureSolvers.h"
#include "solvers/fFilterSolvers.h"
#include "solvers/fFractionSolver.h"
#include "solvers/fMetricSolver.h"
#include "solvers/fOhmsLawSolvers.h"
#include "solvers/fResistorSolver.h"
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
    // Three sections give six tops, each header followed by its panel: the second header starts at
    // header + panel, the third at twice that, and each panel one header lower. The sums hold only
    // while the first two panels have the height of two grid rows.
    EXPECT_EQ(VisibleTops(frame), (std::vector<int>{0, header, header + panel, 2 * header + panel,
                                                    2 * header + 2 * panel, 3 * header + 2 * panel}));
    auto* first = Child<TSectionHeader>(frame, "FirstHeaderPanel");
    // Geometry is relative to the parent widget, so this position does not depend on where the
    // section stands in the stack.
    EXPECT_EQ(first->ExpandButton()->geometry(), QRect(8, 8, 9, 9));
    EXPECT_EQ(first->CaptionLabel()->x(), 24);
    EXPECT_EQ(first->CaptionLabel()->text(), "Power & Voltage");
    EXPECT_EQ(Child<QWidget>(frame, "Voltage1SpinEdit")->geometry(), QRect(328, 8, 105, 21));
    // Same column as the voltage input, one row down: the tops 8 and 40 put the rows 32 pixels
    // apart.
    EXPECT_EQ(Child<QWidget>(frame, "Current1Edit")->geometry(), QRect(328, 40, 105, 21));
    // Everything fits: no scroll bar, the fill panel fills the scroll box.
    EXPECT_EQ(frame.ScrollBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(frame.FillPanel()->size(), frame.ScrollBox()->viewport()->size());
}

TEST(SolverFrameLayout, CollapsingEverySectionStacksTheHeadersAndDropsTheScrollBars) {
    TParallelSolver frame;
    frame.resize(400, 300);
    // The vertical bar expected below, both now and when the input section alone is reopened,
    // depends on this many units in a frame only 300 pixels high.
    frame.UnitSpinEdit()->setValue(20);
    ASSERT_TRUE(ShowAndActivate(frame));
    // Too high and too wide for the box: both bars.
    EXPECT_EQ(frame.ScrollBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(frame.ScrollBox()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The fill panel keeps the full height of its sections instead of shrinking to the box; the
    // overflow is reached by scrolling.
    EXPECT_GE(frame.FillPanel()->height(), frame.InputPanel()->height());

    for (const char* section : {"Units", "Input", "Solution"})
        ClickExpandButton(frame, section);
    const int header = TSectionHeader::kHeight;
    // Only the three headers are left, and they close up without gaps.
    EXPECT_EQ(VisibleTops(frame), (std::vector<int>{0, header, 2 * header}));
    for (const char* panel : {"UnitsPanel", "InputPanel", "SolutionPanel"})
        EXPECT_TRUE(Child<QWidget>(frame, panel)->isHidden()) << panel;
    EXPECT_EQ(frame.ScrollBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(frame.ScrollBox()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Measured against the scroll box itself, not its viewport: the two sizes agree only while no
    // bar or border takes space from the viewport.
    EXPECT_EQ(frame.FillPanel()->size(), frame.ScrollBox()->size());

    // A double click on a header expands its section again.
    QTest::mouseDClick(Child<QWidget>(frame, "InputHeaderPanel"), Qt::LeftButton, {}, QPoint(100, 13));
    EXPECT_FALSE(frame.InputPanel()->isHidden());
    // The button was not clicked this time, so its state has to follow the section's.
    EXPECT_TRUE(Child<TExpandButton>(frame, "InputExpandButton")->Expanded());
    // Units header, input header, input panel, solution header: only the last one is pushed down,
    // by the height of the reopened panel.
    EXPECT_EQ(VisibleTops(frame), (std::vector<int>{0, header, 2 * header, 2 * header + frame.InputPanel()->height()}));
    EXPECT_EQ(frame.ScrollBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST(SolverFrameLayout, TheSolutionSectionOnlyShowsOrHides) {
    TSeriesSolver frame;
    frame.resize(640, 480);
    ASSERT_TRUE(ShowAndActivate(frame));
    ClickExpandButton(frame, "Units"); // rearranges: the fill panel's extent follows
    // Taken after the rearrangement above, so that the comparison at the end sees only what the
    // solution section does.
    const QSize minimum = frame.FillPanel()->minimumSize();
    const std::vector<int> tops = VisibleTops(frame);
    ClickExpandButton(frame, "Solution");
    EXPECT_TRUE(Child<QWidget>(frame, "SolutionPanel")->isHidden());
    // The sections above stay where they were and nothing was rearranged.
    std::vector<int> expected = tops;
    // The solution panel is the last visible panel, so its top is the one that goes; its header
    // stays in the list.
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
    // A frame 300 pixels wide is narrower than the controls need, so the panel stops shrinking at
    // exactly its minimum and the horizontal bar covers the rest.
    EXPECT_EQ(frame.FillPanel()->width(), frame.FillPanel()->minimumWidth());
    EXPECT_EQ(frame.ScrollBox()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // With a height of 600 only the width overflows, which shows that the two bars are decided
    // separately.
    EXPECT_EQ(frame.ScrollBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// Every label of every calculator is seen whole, in the window's font and
// in a larger one: none runs under the control after it on its row.
TEST(SolverFrameLayout, EveryLabelFitsBeforeTheControlAfterIt) {
    using TMake = std::function<std::unique_ptr<TSolverBase>()>;
    // Factories instead of frames, because each font pass builds its own; a font set in one pass
    // cannot reach the other. The name only labels failures. A calculator missing from this table
    // is not checked.
    const std::vector<std::pair<const char*, TMake>> frames = {
        {"Parallel", [] { return std::make_unique<TParallelSolver>(); }},
        {"Series", [] { return std::make_unique<TSeriesSolver>(); }},
        {"FirstOrder", [] { return std::make_unique<TTwoWayFirstOrderSolver>(); }},
        {"SecondOrder", [] { return std::make_unique<TTwoWaySecondOrderSolver>(); }},
        {"ThirdOrder", [] { return std::make_unique<TTwoWayThirdOrderSolver>(); }},
        {"FourthOrder", [] { return std::make_unique<TTwoWayFourthOrderSolver>(); }},
        {"Rectangle", [] { return std::make_unique<TRectangleSolver>(); }},
        {"Cylinder", [] { return std::make_unique<TCylinderSolver>(); }},
        {"Wedge1", [] { return std::make_unique<TWedge1Solver>(); }},
        {"Wedge2", [] { return std::make_unique<TWedge2Solver>(); }},
        {"PortLength", [] { return std::make_unique<TPortLengthSolver>(); }},
        {"Capacity", [] { return std::make_unique<TCapacitySolver>(); }},
        {"NarrowBandPass", [] { return std::make_unique<TNarrowBandPassSolver>(); }},
        {"Zobel", [] { return std::make_unique<TZobelSolver>(); }},
        {"Fraction", [] { return std::make_unique<TFractionSolver>(); }},
        {"Metric", [] { return std::make_unique<TMetricSolver>(); }},
        {"Current", [] { return std::make_unique<TCurrentSolver>(); }},
        {"Power", [] { return std::make_unique<TPowerSolver>(); }},
        {"Resistance", [] { return std::make_unique<TResistanceSolver>(); }},
        {"Voltage", [] { return std::make_unique<TVoltageSolver>(); }},
        {"Resistor", [] { return std::make_unique<TResistorSolver>(); }},
    };
    // 0 stands for the frame's own font. The test below keeps it away from setPointSize, which
    // needs a size above zero.
    for (const int pointSize : {0, 12}) {
        for (const auto& [name, make] : frames) {
            std::unique_ptr<TSolverBase> frame = make();
            if (pointSize > 0) {
                QFont font = frame->font();
                font.setPointSize(pointSize);
                frame->setFont(font);
            }
            // Sized and shown only after the font is set, so the positions read below belong to
            // that font.
            frame->resize(640, 480);
            frame->show();
            for (QLabel* label : frame->FillPanel()->findChildren<QLabel*>()) {
                // isVisibleTo leaves out labels in hidden panels. Section captions are left out as
                // well, since they sit in a header and not on a row of inputs.
                if (!label->isVisibleTo(frame.get()) || label->text().isEmpty() ||
                    qobject_cast<TSectionHeader*>(label->parentWidget()))
                    continue;
                // The end of the text, not of the label's rectangle: a label cut too narrow would
                // otherwise pass although its text is clipped.
                const int right = label->x() + label->fontMetrics().horizontalAdvance(label->text());
                // Direct children of the same parent only, so that all x and y values share one
                // coordinate system.
                for (QWidget* control : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    // Two widgets share a row when their vertical extents overlap. A label at y 10
                    // with bottom 22 matches a control at y 8 with bottom 28, but not one at y 40,
                    // since 40 is not above 22.
                    const bool sameRow =
                        control->y() < label->geometry().bottom() && label->y() < control->geometry().bottom();
                    // A control that starts at or left of the label's own x is not after it, so
                    // the label cannot run under it.
                    if (control == label || !sameRow || !control->isVisibleTo(frame.get()) ||
                        control->x() <= label->x())
                        continue;
                    // Touching is allowed: text ending at 106 passes with a control at 106 and
                    // fails with one at 105.
                    EXPECT_GE(control->x(), right)
                        << name << " at " << pointSize << " pt: \"" << label->text().toStdString() << "\" under "
                        << control->objectName().toStdString();
                }
            }
        }
    }
}

} // namespace
} // namespace torvane::test
