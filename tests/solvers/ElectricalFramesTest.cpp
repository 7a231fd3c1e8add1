// The electrical calculator frames: their outputs at the defaults, the
// recompute rule of key releases and posted values, the unit rows of the
// circuit frames and the resistor's colour bands.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <memory>
#include <vector>

#include "solvers/ColorComboBox.h"
#include "solvers/SolverSpinEdit.h"
#include "solvers/core/SolverFormat.h"
#include "solvers/fCircuitSolvers.h"
#include "solvers/fOhmsLawSolvers.h"
#include "solvers/fResistorSolver.h"
#include "tests/solvers/SolverTestSupport.h"
#include "tests/support/WidgetShot.h"

namespace torvane::test {
namespace {

// Checks the Ohm's law, circuit and resistor frames through their widgets: a test builds a frame
// with the helper below, which gives it a fixed size, changes inputs by object name or accessor,
// and reads the output text back. Inputs reach a frame by two routes, a value posted with setValue
// and a key release after typed text, and the tests keep these apart because they follow different
// rules. Typing and focus need a shown, active window, so those tests run ShowAndActivate before
// TypeInto.
template <class T> std::unique_ptr<T> NewFrame() {
    auto frame = std::make_unique<T>();
    frame->resize(640, 480);
    return frame;
}

TEST(ElectricalFrames, OhmsLawFramesOpenWithTheOutputsOfTheirDefaults) {
    // A plain array builds its elements in place, so the move-only unique_ptr fits; a std::vector
    // filled from a braced list would have to copy them.
    const struct {
        std::unique_ptr<QWidget> frame;
        std::vector<std::pair<const char*, const char*>> outputs;
    } cases[] = {
        {NewFrame<TCurrentSolver>(), {{"Current1Edit", "41.6667"}, {"Current2Edit", "10"}, {"Current3Edit", "1.2"}}},
        {NewFrame<TPowerSolver>(), {{"Power1Edit", "250"}, {"Power2Edit", "120"}, {"Power3Edit", "14.4"}}},
        {NewFrame<TResistanceSolver>(),
         {{"Resistance1Edit", "1"}, {"Resistance2Edit", "1.2"}, {"Resistance3Edit", "0.288"}}},
        {NewFrame<TVoltageSolver>(), {{"Voltage1Edit", "20"}, {"Voltage2Edit", "6.6667"}, {"Voltage3Edit", "14.1421"}}},
    };
    for (const auto& c : cases)
        for (const auto& [name, text] : c.outputs)
            EXPECT_EQ(Output(*c.frame, name), text) << name;
}

TEST(ElectricalFrames, EveryInputRecomputesItsSectionWhenItPostsAValue) {
    auto frame = NewFrame<TPowerSolver>();
    // The first section is I * I * R: 2 * 2 * 10 gives 40, and with the resistance lowered to 2.5
    // it gives 10.
    Child<TSolverSpinEdit>(*frame, "Current1SpinEdit")->setValue(2);
    EXPECT_EQ(Output(*frame, "Power1Edit"), "40");
    Child<TSolverSpinEdit>(*frame, "Resistance1SpinEdit")->setValue(2.5);
    EXPECT_EQ(Output(*frame, "Power1Edit"), "10");
    // The second resistance input feeds the third output, V * V / R at 12 volts: 144 / 7 =
    // 20.5714.
    Child<TSolverSpinEdit>(*frame, "Resistance2SpinEdit")->setValue(7);
    EXPECT_EQ(Output(*frame, "Power3Edit"), QString::fromStdString(FormatResult(12.0 * 12.0 / 7.0)));
    // The others keep theirs.
    EXPECT_EQ(Output(*frame, "Power2Edit"), "120");
}

TEST(ElectricalFrames, AKeyReleaseRecomputesOnlyForAPositiveNumber) {
    auto frame = NewFrame<TCurrentSolver>();
    ASSERT_TRUE(ShowAndActivate(*frame));
    auto* power = Child<TSolverSpinEdit>(*frame, "Power1SpinEdit");
    auto* current = Child<QLineEdit>(*frame, "Current1Edit");
    for (const QString& text : {QString("0"), QString("-3"), QString("abc"), QString()}) {
        // A marker in the output box: a recompute would overwrite it, so finding it intact shows
        // that the key release wrote nothing.
        current->setText("unchanged");
        TypeInto(power, text);
        EXPECT_EQ(power->DisplayText(), text);
        EXPECT_EQ(current->text(), "unchanged") << text.toStdString();
    }
    TypeInto(power, "0.5");
    EXPECT_EQ(current->text(), QString::fromStdString(FormatResult(0.5 / 12.0)));
    // 0.5 / 12 = 0.041667 shows as 0.0417. The literal pins the rounding to four decimals, which
    // the check through FormatResult cannot do by itself.
    EXPECT_EQ(current->text(), "0.0417");
}

TEST(ElectricalFrames, AnInputWithoutANumberLeftThereIsRestoredOnLeaving) {
    auto frame = NewFrame<TVoltageSolver>();
    ASSERT_TRUE(ShowAndActivate(*frame));
    auto* current = Child<TSolverSpinEdit>(*frame, "Current1SpinEdit");
    TypeInto(current, "abc");
    // Leaving the input is what brings its last value back, so the focus has to move and the
    // pending events have to run before the check.
    Child<TSolverSpinEdit>(*frame, "Resistance1SpinEdit")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(current->DisplayText(), "10");
    EXPECT_EQ(Output(*frame, "Voltage1Edit"), "20");
}

TEST(ElectricalFrames, AZeroTypedWhileAnotherInputPostsShowsAnEmptyBox) {
    auto frame = NewFrame<TCurrentSolver>();
    ASSERT_TRUE(ShowAndActivate(*frame));
    // Zero is not positive, so its key release leaves the output alone. The post from the other
    // input then recomputes the first section too, and the division by zero volts shows as an
    // empty box.
    TypeInto(Child<TSolverSpinEdit>(*frame, "Voltage1SpinEdit"), "0");
    Child<TSolverSpinEdit>(*frame, "Power2SpinEdit")->setValue(125);
    EXPECT_EQ(Output(*frame, "Current1Edit"), "");
    EXPECT_EQ(Output(*frame, "Current2Edit"), "5");
    EXPECT_EQ(Output(*frame, "Current3Edit"), "1.2");
}

TEST(ElectricalFrames, SpinEditsStepByTheirIncrementsFromTheirMinimum) {
    TSolverSpinEdit edit;
    EXPECT_EQ(edit.singleStep(), 0.5);
    EXPECT_EQ(edit.LargeIncrement(), 1.0);
    EXPECT_EQ(edit.minimum(), 0.01);
    // Qt's double spin box stops at 99.99 by default, so a value this large survives only because
    // the edit raises its maximum.
    edit.setValue(1e12);
    EXPECT_EQ(edit.value(), 1e12); // no maximum
    edit.setValue(4);
    edit.stepBy(1);
    EXPECT_EQ(edit.value(), 4.5);
    // Page Up takes the large increment, 4.5 + 1.0 = 5.5; Qt's own handling would go ten single
    // steps, to 9.5.
    QTest::keyClick(&edit, Qt::Key_PageUp);
    EXPECT_EQ(edit.value(), 5.5);
    // A posted value below the minimum is clamped to it, not refused.
    edit.setValue(-2);
    EXPECT_EQ(edit.value(), 0.01);
}

// --- Circuits --------------------------------------------------------------------

std::vector<double> RowValues(const TCircuitSolver& frame) {
    std::vector<double> values;
    // The edits come in row order without the rows dropped by a lower count, so the size of the
    // result also tells how many rows there are.
    for (TSolverSpinEdit* edit : frame.UnitEdits())
        values.push_back(edit->Value());
    return values;
}

TEST(CircuitFrames, NewFramesShowFourUnitsOfEightOhms) {
    auto parallel = NewFrame<TParallelSolver>();
    auto series = NewFrame<TSeriesSolver>();
    EXPECT_EQ(RowValues(*parallel), std::vector<double>(4, 8));
    // Equal resistances divide in parallel, 8 / 4 = 2, and add up in series, 4 * 8 = 32. One
    // series row at 2.5 gives 3 * 8 + 2.5 = 26.5.
    EXPECT_EQ(parallel->TotalEdit()->text(), "2");
    EXPECT_EQ(series->TotalEdit()->text(), "32");
    series->UnitEdits()[1]->setValue(2.5);
    EXPECT_EQ(series->TotalEdit()->text(), "26.5");
}

TEST(CircuitFrames, UnitRowsArePlacedTwoToARowAndSizeTheirPanel) {
    auto frame = NewFrame<TParallelSolver>();
    frame->UnitSpinEdit()->setValue(5);
    // Odd units stand at x 8 and even ones at 256, with 56 from row to row: unit 5 opens the third
    // row at 8 + 2 * 56 = 120.
    const std::vector<QPoint> places = {{8, 8}, {256, 8}, {8, 64}, {256, 64}, {8, 120}};
    ASSERT_EQ(frame->UnitEdits().size(), 5u);
    for (int k = 1; k <= 5; ++k) {
        const QPoint at = places[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(Child<QWidget>(*frame, QString("Unit%1Image").arg(k))->pos(), at) << k;
        auto* label = Child<QLabel>(*frame, QString("Unit%1Label").arg(k));
        EXPECT_EQ(label->pos(), at + QPoint(72, 0));
        EXPECT_EQ(label->text(), QString("Unit #%1:").arg(k));
        EXPECT_EQ(frame->UnitEdits()[static_cast<std::size_t>(k - 1)]->pos(), at + QPoint(72, 24));
    }
    // Three rows of 56 with 8 above and below: 3 * 56 + 16 = 184.
    EXPECT_EQ(frame->InputPanel()->height(), 184);
    EXPECT_EQ(frame->TotalEdit()->text(), QString::fromStdString(FormatResult(8.0L / 5)));
    // The solution section follows the grown panel.
    EXPECT_EQ(Child<QWidget>(*frame, "SolutionHeaderPanel")->y(),
              frame->InputPanel()->y() + frame->InputPanel()->height());
}

TEST(CircuitFrames, LoweringAndRaisingTheCountBringsTheRowValuesBack) {
    auto frame = NewFrame<TSeriesSolver>();
    frame->UnitEdits()[2]->setValue(3);
    frame->UnitEdits()[3]->setValue(6);
    frame->UnitSpinEdit()->setValue(2);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(RowValues(*frame), (std::vector<double>{8, 8}));
    EXPECT_EQ(frame->TotalEdit()->text(), "16");
    frame->UnitSpinEdit()->setValue(4);
    // Rows three and four return with 3 and 6 instead of the default 8, so their values must be
    // kept while the rows are gone.
    EXPECT_EQ(RowValues(*frame), (std::vector<double>{8, 8, 3, 6}));
    EXPECT_EQ(frame->TotalEdit()->text(), "25");
}

TEST(CircuitFrames, ARowLeftWithoutANumberComesBackAtEight) {
    auto frame = NewFrame<TSeriesSolver>();
    ASSERT_TRUE(ShowAndActivate(*frame));
    frame->UnitEdits()[0]->setValue(5);
    // The cleared row has no number to carry over, so the rebuild gives it 8, while the first row
    // keeps its 5: 5 + 8 + 8 = 21.
    TypeInto(frame->UnitEdits()[1], "");
    TypeInto(frame->UnitSpinEdit(), "3"); // a key release rebuilds the rows
    EXPECT_EQ(RowValues(*frame), (std::vector<double>{5, 8, 8}));
    EXPECT_EQ(frame->TotalEdit()->text(), "21");
}

// --- Resistor ------------------------------------------------------------------------

TEST(ResistorFrame, BandsSetValueToleranceAndUnit) {
    auto frame = NewFrame<TResistorSolver>();
    EXPECT_EQ(frame->TotalEdit()->text(), "0 +/-5%");
    EXPECT_EQ(frame->UnitsLabel()->text(), "Ohms");
    // The numbers are list indices from zero. 1, 0, 5 reads as 10 * 10^5 = 1000000, shown as 1
    // Mohms; index 10 of the third band multiplies by 0.1, so 10 becomes 1 Ohms; 4, 7, 2 gives
    // 4700, shown as 4.7 Kohms. The fourth index picks 5, 10 or 20 percent.
    const struct {
        int bands[4];
        const char* total;
        const char* units;
    } cases[] = {
        {{1, 0, 5, 1}, "1 +/-10%", "Mohms"},
        {{1, 0, 10, 2}, "1 +/-20%", "Ohms"},
        {{4, 7, 2, 0}, "4.7 +/-5%", "Kohms"},
    };
    for (const auto& c : cases) {
        // The total is checked only after all four bands are set, since the states in between mix
        // two cases. Band counts from 1, the array from 0.
        for (int band = 1; band <= 4; ++band)
            frame->Band(band)->setCurrentIndex(c.bands[band - 1]);
        EXPECT_EQ(frame->TotalEdit()->text(), c.total);
        EXPECT_EQ(frame->UnitsLabel()->text(), c.units);
    }
}

TEST(ResistorFrame, TheListsHoldTheBandColours) {
    auto frame = NewFrame<TResistorSolver>();
    EXPECT_EQ(frame->Band(1)->count(), 10);
    // The multiplier list goes two entries beyond the ten of a digit band. The order matters,
    // because the index of an entry decides its digit or factor.
    EXPECT_EQ(frame->Band(3)->count(), 12);
    EXPECT_EQ(frame->Band(3)->itemText(10), "Gold");
    EXPECT_EQ(frame->Band(3)->ItemColor(11), QColor(207, 207, 207));
    EXPECT_EQ(frame->Band(4)->count(), 3);
    EXPECT_EQ(frame->Band(4)->itemText(2), "None");
    EXPECT_EQ(frame->Band(2)->ItemColor(7), QColor(128, 0, 128));
    EXPECT_FALSE(frame->Band(1)->isEditable());
}

} // namespace
} // namespace torvane::test
