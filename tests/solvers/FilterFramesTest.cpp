// The filter and crossover frames: outputs at the defaults, the key-release
// bindings of the crossovers and the sections that only show or hide.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <memory>
#include <vector>

#include "solvers/SolverSections.h"
#include "solvers/SolverSpinEdit.h"
#include "solvers/core/CrossoverSolvers.h"
#include "solvers/core/SolverFormat.h"
#include "solvers/fCrossoverSolvers.h"
#include "solvers/fFilterSolvers.h"
#include "tests/solvers/SolverTestSupport.h"
#include "tests/support/WidgetShot.h"

namespace torvane::test {
namespace {

using TOutputs = std::vector<std::pair<const char*, const char*>>;

// Checks the filter and crossover frames by reading named output boxes after construction, posted
// values, key releases and clicks on the expand buttons. Outputs listed as literals go through the
// helper below, which labels a mismatch with the name of the box; most boxes of the second and
// fourth order are compared with what the core solvers return for the same inputs. Where the
// question is whether a recompute ran at all, a marker text is put into an output first. The
// section tests compare positions after a click with earlier or computed ones, so they show the
// frame before measuring.
void ExpectOutputs(const QWidget& frame, const TOutputs& outputs) {
    for (const auto& [name, text] : outputs)
        EXPECT_EQ(Output(frame, name), text) << name;
}

TEST(FilterFrames, NewFramesShowTheOutputsOfTheirDefaults) {
    // The texts are compared whole, to four decimals, so a slightly different constant in a
    // formula can show up here, as does a changed default input.
    TCapacitySolver capacity;
    ExpectOutputs(capacity, {{"L1Edit", "3.1832"},
                             {"C1Edit", "198.9495"},
                             {"L2Edit", "4.501"},
                             {"C2Edit", "140.6573"},
                             {"L3Edit", "4.7748"},
                             {"C3Edit", "264.6029"},
                             {"L4Edit", "1.5916"},
                             {"C4Edit", "132.6993"},
                             {"L5Edit", "2.3874"},
                             {"C5Edit", "397.8991"}});
    TNarrowBandPassSolver narrow;
    ExpectOutputs(narrow, {{"L1Edit", "3.7449"},
                           {"C1Edit", "281.8744"},
                           {"L12Edit", "25.5162"},
                           {"C12Edit", "41.3698"},
                           {"L2Edit", "5.2969"},
                           {"C2Edit", "199.2852"},
                           {"L13Edit", "5.5756"},
                           {"C13Edit", "189.3236"},
                           {"L23Edit", "13.4253"},
                           {"C23Edit", "78.6275"},
                           {"L3Edit", "1.8725"},
                           {"C3Edit", "563.7488"}});
    TZobelSolver zobel;
    ExpectOutputs(zobel, {{"CapacitorEdit", "99.4748"}, {"ResistorEdit", "10"}});
}

TEST(FilterFrames, EqualBandEdgesEmptyTheNarrowBandPartsUntilTheyDiffer) {
    TNarrowBandPassSolver frame;
    // The band is the low input minus the high one, 400 - 60 = 340 Hz at the defaults. Setting the
    // low input to 60 makes it 0, and the boxes go empty.
    Child<TSolverSpinEdit>(frame, "LowSpinEdit")->setValue(60);
    for (const char* name : {"L1Edit", "C1Edit", "L12Edit", "C3Edit"})
        EXPECT_EQ(Output(frame, name), "") << name;
    // The empty state does not stick: the next posted value that makes the edges differ fills the
    // boxes again.
    Child<TSolverSpinEdit>(frame, "LowSpinEdit")->setValue(400);
    EXPECT_EQ(Output(frame, "L1Edit"), "3.7449");
    Child<TSolverSpinEdit>(frame, "HighSpinEdit")->setValue(740); // a negative band of -340 Hz
    EXPECT_EQ(Output(frame, "L1Edit"), "-3.7449");
}

TEST(CrossoverFrames, NewFramesShowTheOutputsOfTheirDefaults) {
    TTwoWayFirstOrderSolver first;
    ExpectOutputs(first, {{"C1Edit", "331.25"}, {"L1Edit", "21.2314"}});
    TTwoWaySecondOrderSolver second;
    ExpectOutputs(second, {{"L11Edit", "42.44"}, {"C11Edit", "165.8333"}});
    TTwoWayThirdOrderSolver third;
    ExpectOutputs(third, {{"L1Edit", "15.92"},
                          {"C1Edit", "221.0417"},
                          {"L2Edit", "31.8267"},
                          {"C2Edit", "663.125"},
                          {"L3Edit", "10.6133"},
                          {"C3Edit", "442.0833"}});
    // Every box of the second and fourth order, named by row and section.
    for (int s = 1; s <= 4; ++s) {
        // Sections count from 1 in the box names and from 0 in the table. The arguments 8, 60 and
        // 8 repeat the default inputs of the frame, so a changed default has to be changed here as
        // well.
        const TSecondOrderParts parts = SolveSecondOrderCrossover(SecondOrderAlignments()[s - 1], 8, 60, 8);
        for (int row = 1; row <= 2; ++row) {
            // The first digit is the row and the second the section: C21Edit is row 2 of section
            // 1.
            EXPECT_EQ(Output(second, QString("C%1%2Edit").arg(row).arg(s)),
                      QString::fromStdString(FormatResult(parts.C[row - 1])));
            EXPECT_EQ(Output(second, QString("L%1%2Edit").arg(row).arg(s)),
                      QString::fromStdString(FormatResult(parts.L[row - 1])));
        }
    }
    TTwoWayFourthOrderSolver fourth;
    for (int s = 1; s <= 6; ++s) {
        const TFourthOrderParts parts = SolveFourthOrderCrossover(FourthOrderAlignments()[s - 1], 8, 60, 8);
        for (int row = 1; row <= 4; ++row) {
            EXPECT_EQ(Output(fourth, QString("C%1%2Edit").arg(row).arg(s)),
                      QString::fromStdString(FormatResult(parts.C[row - 1])));
            EXPECT_EQ(Output(fourth, QString("L%1%2Edit").arg(row).arg(s)),
                      QString::fromStdString(FormatResult(parts.L[row - 1])));
        }
    }
    // The loop takes its coefficients from the shared table, so a wrong entry there could pass it.
    // This check states one coefficient itself: 0.1578 * 8 / 60 * 1000 = 21.04. Starting with the
    // long double also keeps 8 / 60 from being an integer division.
    EXPECT_EQ(Output(fourth, "L46Edit"), QString::fromStdString(FormatResult(0.1578L * 8 / 60 * 1000)));
    // The last two sections carry the same caption, so only the object name tells them apart.
    EXPECT_EQ(Child<TSectionHeader>(fourth, "FifthHeaderPanel")->CaptionLabel()->text(), "Gaussian");
    EXPECT_EQ(Child<TSectionHeader>(fourth, "SixthHeaderPanel")->CaptionLabel()->text(), "Gaussian");
}

// A key release in each input of a crossover frame: which of them recompute.
template <class T> std::vector<bool> KeyReleaseRecomputes() {
    T frame;
    frame.resize(640, 480);
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which does not
    // compile in a function that returns a vector.
    EXPECT_TRUE(ShowAndActivate(frame));
    // The first and third order name their boxes without a section digit; the other two start at
    // C11Edit.
    const QString watched =
        std::is_same_v<T, TTwoWayFirstOrderSolver> || std::is_same_v<T, TTwoWayThirdOrderSolver> ? "C1Edit" : "C11Edit";
    std::vector<bool> recomputed;
    for (TSolverSpinEdit* input : {frame.TweeterSpinEdit(), frame.FrequencySpinEdit(), frame.WooferSpinEdit()}) {
        // Typed text that posts nothing, so only the key release could
        // recompute; the focus moves first, so the input before posts now.
        input->setFocus();
        // Without keyboard tracking Qt holds valueChanged back while text is being typed, which
        // leaves the key release as the only trigger.
        input->setKeyboardTracking(false);
        Child<QLineEdit>(frame, watched)->setText("unchanged");
        TypeInto(input, "5");
        // The marker tells whether the box was written, not whether its number changed, so a
        // recompute that gives the same figure counts too.
        recomputed.push_back(Output(frame, watched) != "unchanged");
        input->setKeyboardTracking(true);
    }
    // The typed text posts when the focus leaves, while the frame is whole.
    frame.hide();
    return recomputed;
}

TEST(CrossoverFrames, TheSecondAndFourthOrderRecomputeOnAKeyReleaseInTheTweeterOnly) {
    // The flags stand in the order tweeter, frequency, woofer.
    EXPECT_EQ(KeyReleaseRecomputes<TTwoWaySecondOrderSolver>(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(KeyReleaseRecomputes<TTwoWayFourthOrderSolver>(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(KeyReleaseRecomputes<TTwoWayFirstOrderSolver>(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(KeyReleaseRecomputes<TTwoWayThirdOrderSolver>(), (std::vector<bool>{true, true, true}));
}

TEST(CrossoverFrames, FrequencyAndWooferRecomputeWhenTheyPostAValue) {
    TTwoWayFourthOrderSolver frame;
    frame.FrequencySpinEdit()->setValue(120);
    // The capacitor goes by the tweeter's 8 ohms times the frequency: 0.0844 / 960 * 1000000 =
    // 87.9167, half of what 60 Hz gives.
    EXPECT_EQ(Output(frame, "C11Edit"), QString::fromStdString(FormatResult(0.0844L / (8 * 120) * 1000000)));
    frame.WooferSpinEdit()->setValue(4);
    // The coil goes by the woofer's impedance, and the 120 Hz posted above still holds: 0.3 * 4 /
    // 120 * 1000 = 10.
    EXPECT_EQ(Output(frame, "L31Edit"), QString::fromStdString(FormatResult(0.3L * 4 / 120 * 1000)));
    // A non-positive tweeter text leaves the outputs on a key release.
    frame.resize(640, 480);
    ASSERT_TRUE(ShowAndActivate(frame));
    Child<QLineEdit>(frame, "C11Edit")->setText("unchanged");
    TypeInto(frame.TweeterSpinEdit(), "0");
    EXPECT_EQ(Output(frame, "C11Edit"), "unchanged");
}

TEST(CrossoverFrames, ShowOrHideSectionsDoNotRestackTheOthers) {
    const struct {
        std::unique_ptr<TSolverBase> frame;
        const char* section;
    } cases[] = {
        {std::make_unique<TZobelSolver>(), "Solution"},
        {std::make_unique<TTwoWaySecondOrderSolver>(), "Fourth"},
        {std::make_unique<TTwoWayFourthOrderSolver>(), "Fourth"},
        {std::make_unique<TTwoWayFourthOrderSolver>(), "Fifth"},
        {std::make_unique<TTwoWayFourthOrderSolver>(), "Sixth"},
    };
    for (const auto& c : cases) {
        TSolverBase& frame = *c.frame;
        frame.resize(640, 400);
        ASSERT_TRUE(ShowAndActivate(frame));
        // The extent and the header's position have to be read before the click, since they are
        // the state that the click must leave alone.
        const QSize extent = frame.FillPanel()->minimumSize();
        const int headerTop = Child<QWidget>(frame, QString(c.section) + "HeaderPanel")->y();
        std::vector<int> above;
        // The clicked header itself counts as above, so a move of its own would be caught as well.
        for (int top : VisibleTops(frame))
            if (top <= headerTop)
                above.push_back(top);
        ClickExpandButton(frame, c.section);
        EXPECT_TRUE(Child<QWidget>(frame, QString(c.section) + "Panel")->isHidden()) << c.section;
        // No rearrangement: the frame's extent stays, so do the panels above.
        EXPECT_EQ(frame.FillPanel()->minimumSize(), extent) << c.section;
        std::vector<int> tops = VisibleTops(frame);
        // Cuts off the panels below the header, whose tops are not compared. This relies on
        // VisibleTops listing the upper panels first.
        tops.resize(above.size());
        EXPECT_EQ(tops, above) << c.section;
    }
}

TEST(CrossoverFrames, TheFourthOrderRestacksItsFirstSectionsAndKeepsTheGaussianOnesBelow) {
    TTwoWayFourthOrderSolver frame;
    frame.resize(640, 400);
    ASSERT_TRUE(ShowAndActivate(frame));
    // Read while the sections are still open, because the last check subtracts the closed panels
    // from it.
    const int fullHeight = frame.FillPanel()->minimumHeight();
    ClickExpandButton(frame, "FirstOrder");
    ClickExpandButton(frame, "Input");
    const int header = TSectionHeader::kHeight;
    const int panel = solver_grid::PanelHeight(4);
    // With both panels closed the headers close up: the input header at 0, the first order's right
    // under it, then the second order's.
    EXPECT_EQ(Child<QWidget>(frame, "FirstOrderHeaderPanel")->y(), header);
    EXPECT_EQ(Child<QWidget>(frame, "SecondOrderHeaderPanel")->y(), 2 * header);
    // Five headers lie above this one, with three panels still open between them; the sixth header
    // comes one more header and one more panel further down.
    EXPECT_EQ(Child<QWidget>(frame, "FifthHeaderPanel")->y(), 5 * header + 3 * panel);
    EXPECT_EQ(Child<QWidget>(frame, "SixthHeaderPanel")->y(), 6 * header + 4 * panel);
    // The height drops by exactly the two closed panels, one of four rows and the input panel of
    // two.
    EXPECT_EQ(frame.FillPanel()->minimumHeight(), fullHeight - panel - solver_grid::PanelHeight(2));
}

TEST(CrossoverFrames, ScreenshotOfTheFourthOrder) {
    TTwoWayFourthOrderSolver frame;
    frame.resize(560, 1300);
    ASSERT_TRUE(ShowAndActivate(frame));
    // Asks only for a non-empty result; no pixels are compared here, so a changed look does not
    // fail the test.
    EXPECT_FALSE(SaveWidgetShot(frame, "solvers-fourth-order-crossover").empty());
}

} // namespace
} // namespace torvane::test
