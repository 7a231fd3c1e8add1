// The enclosure, port, fraction and metric frames: outputs at the defaults,
// thick walls, and the metric unit lists.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <memory>

#include "solvers/SolverSpinEdit.h"
#include "solvers/core/MetricConversion.h"
#include "solvers/core/SolverFormat.h"
#include "solvers/fEnclosureSolvers.h"
#include "solvers/fFractionSolver.h"
#include "solvers/fMetricSolver.h"
#include "tests/solvers/SolverTestSupport.h"
#include "tests/support/WidgetShot.h"

namespace torvane::test {
namespace {

// Checks the enclosure, port, fraction and metric frames by posting values to named inputs and
// reading the output text. Apart from the screenshot, the frames are not shown, because posted
// values and list choices recompute without a visible window. Expected texts are literals or go
// through FormatResult, and the metric unit lists are checked against ConvertMetricSection.
TEST(MeasurementFrames, NewFramesShowTheOutputsOfTheirDefaults) {
    const struct {
        std::unique_ptr<QWidget> frame;
        const char* total;
        const char* unit;
    } cases[] = {
        {std::make_unique<TRectangleSolver>(), "0.5787", "Cubic Feet"},
        {std::make_unique<TCylinderSolver>(), "0.4545", "Cubic Feet"},
        {std::make_unique<TWedge1Solver>(), "0.2894", "Cubic Feet"},
        {std::make_unique<TWedge2Solver>(), "0.4051", "Cubic Feet"},
        {std::make_unique<TPortLengthSolver>(), "10.8968", "Inches"},
    };
    for (const auto& c : cases) {
        // Sizes are in inches, and 1728 cubic inches make a cubic foot: the rectangle's inner 10 *
        // 10 * 10 gives 1000 / 1728 = 0.5787.
        EXPECT_EQ(Output(*c.frame, "TotalEdit"), c.total);
        EXPECT_EQ(Child<QLabel>(*c.frame, "UnitsLabel")->text(), c.unit);
    }
    TFractionSolver fraction;
    EXPECT_EQ(Output(fraction, "SolutionEdit"), "0.3333");
    TMetricSolver metric;
    EXPECT_EQ(Output(metric, "LEToEdit"), "15.24");
    EXPECT_EQ(Output(metric, "LMToEdit"), "11.811");
    EXPECT_EQ(Output(metric, "VEToEdit"), "56.6337");
    EXPECT_EQ(Output(metric, "VMToEdit"), "1.7657");
}

TEST(MeasurementFrames, ThickWallsShowZeroOrANegativeVolume) {
    TRectangleSolver frame;
    // Two walls of the default thickness 1 use up the whole width: 2 - 2 * 1 = 0.
    Child<TSolverSpinEdit>(frame, "WidthSpinEdit")->setValue(2);
    EXPECT_EQ(Output(frame, "TotalEdit"), "0");
    // Now the inner width is 2 - 3 = -1 and the other sides are 12 - 3 = 9, so the volume is -81 /
    // 1728 = -0.0469. It keeps its sign and is not clamped to zero.
    Child<TSolverSpinEdit>(frame, "ThicknessSpinEdit")->setValue(1.5);
    EXPECT_EQ(Output(frame, "TotalEdit"), QString::fromStdString(FormatResult(-1.0L * 9 * 9 / 1728)));
}

TEST(MeasurementFrames, TheWedgeAndPortInputsStandOnTheirGrid) {
    TWedge2Solver wedge;
    EXPECT_EQ(Child<QWidget>(wedge, "DepthSpinEdit")->pos(), QPoint(328, 8));
    EXPECT_EQ(Child<QWidget>(wedge, "Depth2SpinEdit")->pos(), QPoint(328, 40));
    EXPECT_EQ(Child<QWidget>(wedge, "ThicknessSpinEdit")->pos(), QPoint(80, 72));
    // Both inner depths are now 10, so their sum is 20, and 10 * 20 * 5 makes the 1000 cubic
    // inches of a plain box, 0.5787 cubic feet.
    Child<TSolverSpinEdit>(wedge, "Depth2SpinEdit")->setValue(12);
    EXPECT_EQ(Output(wedge, "TotalEdit"), QString::fromStdString(FormatResult(10.0L * 20 * 5 / 1728)));
    TFractionSolver fraction;
    auto* denominator = Child<TSolverSpinEdit>(fraction, "DenominatorSpinEdit");
    EXPECT_EQ(denominator->minimum(), 1);
    // One step raises the denominator by 1, from 3 to 4, which turns 0.3333 into 0.25. The minimum
    // of 1 keeps posted values away from a zero divisor.
    denominator->stepBy(1);
    EXPECT_EQ(Output(fraction, "SolutionEdit"), "0.25");
}

TEST(MetricFrame, ChoosingAnotherFromUnitRecomputesItsSectionAtOnce) {
    TMetricSolver frame;
    // The amounts and to-indices repeat the defaults of the frame. The test never sets them, so a
    // changed default has to be changed here too.
    const struct {
        const char* section;
        TMetricSection kind;
        double amount;
        int toIndex;
    } cases[] = {
        {"LE", TMetricSection::LengthEnglishToMetric, 6, 1},
        {"LM", TMetricSection::LengthMetricToEnglish, 30, 0},
        {"VE", TMetricSection::VolumeEnglishToMetric, 2, 5},
        {"VM", TMetricSection::VolumeMetricToEnglish, 50, 1},
    };
    for (const auto& c : cases) {
        auto* from = Child<QComboBox>(frame, QString(c.section) + "FromComboBox");
        for (int index = 0; index < from->count(); ++index) {
            // Choosing the index that is already current emits no change signal in Qt; that pass
            // checks the output as it stands.
            from->setCurrentIndex(index);
            EXPECT_EQ(Output(frame, QString(c.section) + "ToEdit"),
                      QString::fromStdString(FormatResult(ConvertMetricSection(c.kind, c.amount, index, c.toIndex))))
                << c.section << " " << index;
        }
    }
}

TEST(MetricFrame, UnitListsArePickOnlyWithTheirDefaultUnits) {
    TMetricSolver frame;
    const std::pair<const char*, const char*> chosen[] = {
        {"LEFromComboBox", "Inches"}, {"LEToComboBox", "Centimeters"},  {"LMFromComboBox", "Centimeters"},
        {"LMToComboBox", "Inches"},   {"VEFromComboBox", "Cubic Feet"}, {"VEToComboBox", "Liters"},
        {"VMFromComboBox", "Liters"}, {"VMToComboBox", "Cubic Feet"}};
    for (const auto& [name, unit] : chosen) {
        auto* list = Child<QComboBox>(frame, name);
        EXPECT_EQ(list->currentText(), unit) << name;
        EXPECT_FALSE(list->isEditable()) << name;
    }
    EXPECT_EQ(Child<QComboBox>(frame, "VEFromComboBox")->count(), 7);
    EXPECT_EQ(Child<QComboBox>(frame, "LMToComboBox")->count(), 3);
    // A changed amount and a changed to-unit recompute too.
    Child<TSolverSpinEdit>(frame, "VMFromSpinEdit")->setValue(1);
    // On a list that cannot be edited, setCurrentText picks the entry with exactly this text and
    // changes nothing if there is none. One liter is 0.001 / 0.003785411784 = 0.2642 gallons.
    Child<QComboBox>(frame, "VMToComboBox")->setCurrentText("Gallons");
    EXPECT_EQ(Output(frame, "VMToEdit"), QString::fromStdString(FormatResult(0.001 / 3.785411784e-3)));
}

TEST(MetricFrame, Screenshot) {
    TMetricSolver frame;
    frame.resize(560, 440);
    ASSERT_TRUE(ShowAndActivate(frame));
    // Asks only that the shot gives a non-empty result; the picture itself is not compared.
    EXPECT_FALSE(SaveWidgetShot(frame, "solvers-metric-conversions").empty());
}

} // namespace
} // namespace torvane::test
