/*
 * Computes one quantity of Ohm's law from two others, in four calculators that differ only in
 * their table and handlers. A table row describes a section: its caption, two inputs with names
 * and opening values, the output and the formula. The TOhmsLawSolver constructor builds the
 * controls from the table and keeps each formula beside its controls, so Calculate needs no
 * knowledge of the quantities. The derived constructor then binds its own handlers and calculates
 * for the first time, in that order.
 */
#include "fOhmsLawSolvers.h"

#include <QLineEdit>

#include "solvers/SolverSections.h"
#include "solvers/SolverSpinEdit.h"
#include "solvers/core/ElectricalSolvers.h"

namespace torvane {

namespace {

using Qty = TOhmsQuantity;

const char* Label(TOhmsQuantity quantity) {
    switch (quantity) {
    case Qty::Power:
        return "Power:";
    case Qty::Voltage:
        return "Voltage:";
    case Qty::Current:
        return "Current:";
    case Qty::Resistance:
        return "Resistance:";
    }
    // Reached only with a value outside the enumeration. With no default case above, compilers can
    // warn when a new quantity lacks its label.
    return "";
}

const char* Unit(TOhmsQuantity quantity) {
    switch (quantity) {
    case Qty::Power:
        return "Watts";
    case Qty::Voltage:
        return "Volts";
    case Qty::Current:
        return "Amps";
    case Qty::Resistance:
        return "Ohms";
    }
    return "";
}

// Name prefixes of the sections, by position; the rows of a table carry no name for this
// themselves.
const char* const kOhmsLawSections[3] = {"First", "Second", "Third"};

// The formula takes its arguments in the order of the row: first input, then second. Swapping the
// inputs of a row without changing the formula would pass volts as watts. By Ohm's law the opening
// values stand for 500 / 12 = 41.67, sqrt(500 / 5) = 10 and 12 / 10 = 1.2 amps.
const std::array<TOhmsLawSection, 3> kCurrentDesign = {{
    {"Power & Voltage", Qty::Power, "Power1SpinEdit", 500, Qty::Voltage, "Voltage1SpinEdit", 12, Qty::Current,
     "Current1Edit", CurrentFromPowerVoltage},
    {"Power & Resistance", Qty::Power, "Power2SpinEdit", 500, Qty::Resistance, "Resistance1SpinEdit", 5, Qty::Current,
     "Current2Edit", CurrentFromPowerResistance},
    {"Voltage & Resistance", Qty::Voltage, "Voltage2SpinEdit", 12, Qty::Resistance, "Resistance2SpinEdit", 10,
     Qty::Current, "Current3Edit", CurrentFromVoltageResistance},
}};

// Inputs are numbered per quantity across the table, so that names stay unique within the frame:
// Voltage1SpinEdit in the second row, Voltage2SpinEdit in the third. The opening values stand for
// 5 * 5 * 10 = 250, 12 * 10 = 120 and 12 * 12 / 10 = 14.4 watts.
const std::array<TOhmsLawSection, 3> kPowerDesign = {{
    {"Current & Resistance", Qty::Current, "Current1SpinEdit", 5, Qty::Resistance, "Resistance1SpinEdit", 10,
     Qty::Power, "Power1Edit", PowerFromCurrentResistance},
    {"Voltage & Current", Qty::Voltage, "Voltage1SpinEdit", 12, Qty::Current, "Current2SpinEdit", 10, Qty::Power,
     "Power2Edit", PowerFromVoltageCurrent},
    {"Voltage & Resistance", Qty::Voltage, "Voltage2SpinEdit", 12, Qty::Resistance, "Resistance2SpinEdit", 10,
     Qty::Power, "Power3Edit", PowerFromVoltageResistance},
}};

// The opening values stand for 100 / (10 * 10) = 1, 12 / 10 = 1.2 and 12 * 12 / 500 = 0.288 ohms.
const std::array<TOhmsLawSection, 3> kResistanceDesign = {{
    {"Power & Current", Qty::Power, "Power1SpinEdit", 100, Qty::Current, "Current1SpinEdit", 10, Qty::Resistance,
     "Resistance1Edit", ResistanceFromPowerCurrent},
    {"Voltage & Current", Qty::Voltage, "Voltage1SpinEdit", 12, Qty::Current, "Current2SpinEdit", 10, Qty::Resistance,
     "Resistance2Edit", ResistanceFromVoltageCurrent},
    {"Voltage & Power", Qty::Voltage, "Voltage2SpinEdit", 12, Qty::Power, "Power2SpinEdit", 500, Qty::Resistance,
     "Resistance3Edit", ResistanceFromVoltagePower},
}};

// The opening values stand for 10 * 2 = 20, 100 / 15 = 6.67 and sqrt(100 * 2) = 14.14 volts.
const std::array<TOhmsLawSection, 3> kVoltageDesign = {{
    {"Current & Resistance", Qty::Current, "Current1SpinEdit", 10, Qty::Resistance, "Resistance1SpinEdit", 2,
     Qty::Voltage, "Voltage1Edit", VoltageFromCurrentResistance},
    {"Power & Current", Qty::Power, "Power1SpinEdit", 100, Qty::Current, "Current2SpinEdit", 15, Qty::Voltage,
     "Voltage2Edit", VoltageFromPowerCurrent},
    {"Power & Resistance", Qty::Power, "Power2SpinEdit", 100, Qty::Resistance, "Resistance2SpinEdit", 2, Qty::Voltage,
     "Voltage3Edit", VoltageFromPowerResistance},
}};

} // namespace

// Builds the controls only. Binding and the first Calculate are left to the derived constructors,
// because the handlers are members of the derived classes.
TOhmsLawSolver::TOhmsLawSolver(QWidget* owner, const std::array<TOhmsLawSection, 3>& design) : TSolverBase(owner) {
    for (std::size_t i = 0; i < design.size(); ++i) {
        const TOhmsLawSection& row = design[i];
        QWidget* panel = AddSection(kOhmsLawSections[i], row.Caption, solver_grid::PanelHeight(2)).Panel;
        TSectionControls& controls = FControls[i];
        controls.First = AddGridInput(panel, 1, 1, Label(row.FirstQuantity), row.FirstName, Unit(row.FirstQuantity),
                                      row.FirstDefault);
        controls.Second = AddGridInput(panel, 1, 2, Label(row.SecondQuantity), row.SecondName, Unit(row.SecondQuantity),
                                       row.SecondDefault);
        controls.Output =
            AddGridOutput(panel, 2, 2, Label(row.OutputQuantity), row.OutputName, Unit(row.OutputQuantity));
        // Calculate calls this pointer unchecked, so a table row must not leave its formula out.
        controls.Formula = row.Formula;
    }
}

void TOhmsLawSolver::Calculate() {
    for (const TSectionControls& controls : FControls)
        ShowResult(controls.Output, controls.Formula(controls.First->Value(), controls.Second->Value()));
}

// Call after the base constructor has filled FControls. Each input gets its own copy of both
// handlers.
void TOhmsLawSolver::BindInputs(std::function<void(QObject*)> keyUp, std::function<void(QObject*)> valueChanged) {
    for (const TSectionControls& controls : FControls)
        BindInputHandlers({controls.First, controls.Second}, keyUp, valueChanged);
}

// --- Current ----------------------------------------------------------------------

TCurrentSolver::TCurrentSolver(QWidget* owner) : TOhmsLawSolver(owner, kCurrentDesign) {
    BindInputs([this](QObject* sender) { Power1SpinEditKeyUp(sender); },
               [this](QObject* sender) { Power1SpinEditPropertiesEditValueChanged(sender); });
    // Binding computes nothing by itself; this call fills the three outputs from the opening
    // values.
    Calculate();
}

// --- Power ------------------------------------------------------------------------

TPowerSolver::TPowerSolver(QWidget* owner) : TOhmsLawSolver(owner, kPowerDesign) {
    // This frame has no input called Power1SpinEdit; the handler of that name serves its six
    // inputs all the same.
    BindInputs([this](QObject* sender) { Current1SpinEditKeyUp(sender); },
               [this](QObject* sender) { Power1SpinEditPropertiesEditValueChanged(sender); });
    Calculate();
}

// --- Resistance -------------------------------------------------------------------

TResistanceSolver::TResistanceSolver(QWidget* owner) : TOhmsLawSolver(owner, kResistanceDesign) {
    BindInputs([this](QObject* sender) { Power1SpinEditKeyUp(sender); },
               [this](QObject* sender) { Power1SpinEditPropertiesEditValueChanged(sender); });
    Calculate();
}

// --- Voltage ----------------------------------------------------------------------

TVoltageSolver::TVoltageSolver(QWidget* owner) : TOhmsLawSolver(owner, kVoltageDesign) {
    BindInputs([this](QObject* sender) { Current1SpinEditKeyUp(sender); },
               [this](QObject* sender) { Power1SpinEditPropertiesEditValueChanged(sender); });
    Calculate();
}

} // namespace torvane
