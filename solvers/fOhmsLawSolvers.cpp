#include "fOhmsLawSolvers.h"

#include <QLineEdit>

#include "solvers/SolverSections.h"
#include "solvers/SolverSpinEdit.h"
#include "solvers/core/ElectricalSolvers.h"

namespace torvane {

namespace {

using Q = TOhmsQuantity;

const char* Label(TOhmsQuantity quantity) {
    switch (quantity) {
    case Q::Power:
        return "Power:";
    case Q::Voltage:
        return "Voltage:";
    case Q::Current:
        return "Current:";
    case Q::Resistance:
        return "Resistance:";
    }
    return "";
}

const char* Unit(TOhmsQuantity quantity) {
    switch (quantity) {
    case Q::Power:
        return "Watts";
    case Q::Voltage:
        return "Volts";
    case Q::Current:
        return "Amps";
    case Q::Resistance:
        return "Ohms";
    }
    return "";
}

const char* const kSectionNames[3] = {"First", "Second", "Third"};

const std::array<TOhmsLawSection, 3> kCurrentDesign = {{
    {"Power & Voltage", Q::Power, "Power1SpinEdit", 500, Q::Voltage, "Voltage1SpinEdit", 12, Q::Current, "Current1Edit",
     CurrentFromPowerVoltage},
    {"Power & Resistance", Q::Power, "Power2SpinEdit", 500, Q::Resistance, "Resistance1SpinEdit", 5, Q::Current,
     "Current2Edit", CurrentFromPowerResistance},
    {"Voltage & Resistance", Q::Voltage, "Voltage2SpinEdit", 12, Q::Resistance, "Resistance2SpinEdit", 10, Q::Current,
     "Current3Edit", CurrentFromVoltageResistance},
}};

const std::array<TOhmsLawSection, 3> kPowerDesign = {{
    {"Current & Resistance", Q::Current, "Current1SpinEdit", 5, Q::Resistance, "Resistance1SpinEdit", 10, Q::Power,
     "Power1Edit", PowerFromCurrentResistance},
    {"Voltage & Current", Q::Voltage, "Voltage1SpinEdit", 12, Q::Current, "Current2SpinEdit", 10, Q::Power,
     "Power2Edit", PowerFromVoltageCurrent},
    {"Voltage & Resistance", Q::Voltage, "Voltage2SpinEdit", 12, Q::Resistance, "Resistance2SpinEdit", 10, Q::Power,
     "Power3Edit", PowerFromVoltageResistance},
}};

const std::array<TOhmsLawSection, 3> kResistanceDesign = {{
    {"Power & Current", Q::Power, "Power1SpinEdit", 100, Q::Current, "Current1SpinEdit", 10, Q::Resistance,
     "Resistance1Edit", ResistanceFromPowerCurrent},
    {"Voltage & Current", Q::Voltage, "Voltage1SpinEdit", 12, Q::Current, "Current2SpinEdit", 10, Q::Resistance,
     "Resistance2Edit", ResistanceFromVoltageCurrent},
    {"Voltage & Power", Q::Voltage, "Voltage2SpinEdit", 12, Q::Power, "Power2SpinEdit", 500, Q::Resistance,
     "Resistance3Edit", ResistanceFromVoltagePower},
}};

const std::array<TOhmsLawSection, 3> kVoltageDesign = {{
    {"Current & Resistance", Q::Current, "Current1SpinEdit", 10, Q::Resistance, "Resistance1SpinEdit", 2, Q::Voltage,
     "Voltage1Edit", VoltageFromCurrentResistance},
    {"Power & Current", Q::Power, "Power1SpinEdit", 100, Q::Current, "Current2SpinEdit", 15, Q::Voltage, "Voltage2Edit",
     VoltageFromPowerCurrent},
    {"Power & Resistance", Q::Power, "Power2SpinEdit", 100, Q::Resistance, "Resistance2SpinEdit", 2, Q::Voltage,
     "Voltage3Edit", VoltageFromPowerResistance},
}};

} // namespace

TOhmsLawSolver::TOhmsLawSolver(QWidget* owner, const std::array<TOhmsLawSection, 3>& design) : TSolverBase(owner) {
    for (std::size_t i = 0; i < design.size(); ++i) {
        const TOhmsLawSection& row = design[i];
        QWidget* panel = AddSection(kSectionNames[i], row.Caption, solver_grid::PanelHeight(2)).Panel;
        TSectionControls& controls = FControls[i];
        controls.First = AddGridInput(panel, 1, 1, Label(row.FirstQuantity), row.FirstName, Unit(row.FirstQuantity),
                                      row.FirstDefault);
        controls.Second = AddGridInput(panel, 1, 2, Label(row.SecondQuantity), row.SecondName, Unit(row.SecondQuantity),
                                       row.SecondDefault);
        controls.Output =
            AddGridOutput(panel, 2, 2, Label(row.OutputQuantity), row.OutputName, Unit(row.OutputQuantity));
        controls.Formula = row.Formula;
    }
}

void TOhmsLawSolver::Calculate() {
    for (const TSectionControls& controls : FControls)
        ShowResult(controls.Output, controls.Formula(controls.First->Value(), controls.Second->Value()));
}

void TOhmsLawSolver::BindInputs(std::function<void(QObject*)> keyUp, std::function<void(QObject*)> valueChanged) {
    for (const TSectionControls& controls : FControls)
        BindInputHandlers({controls.First, controls.Second}, keyUp, valueChanged);
}

// --- Current ----------------------------------------------------------------------

TCurrentSolver::TCurrentSolver(QWidget* owner) : TOhmsLawSolver(owner, kCurrentDesign) {
    BindInputs([this](QObject* sender) { Power1SpinEditKeyUp(sender); },
               [this](QObject* sender) { Power1SpinEditPropertiesEditValueChanged(sender); });
    Calculate();
}

// --- Power ------------------------------------------------------------------------

TPowerSolver::TPowerSolver(QWidget* owner) : TOhmsLawSolver(owner, kPowerDesign) {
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
