/*
 * Sets up the filter frames, which compute coil, capacitor and resistor values from an impedance
 * and one or two frequencies. Each constructor creates its inputs and output boxes, binds the
 * inputs through BindImpedanceHandlers and then calls Calculate for the first result. Calculate
 * reads the inputs, makes one solver call and hands the parts unscaled to ShowResult, so the boxes
 * have to exist before it runs.
 */
#include "fFilterSolvers.h"

#include <QLineEdit>

#include "solvers/SolverSections.h"
#include "solvers/SolverSpinEdit.h"
#include "solvers/core/FilterSolvers.h"

namespace torvane {

namespace {

// The label texts carry milli and micro prefixes, unlike the constant names, so the solver results
// beside them are read in those units.
const QString kHenries = QStringLiteral("mHy");
const QString kFarads = QStringLiteral("µfd");

} // namespace

void TFilterSolverBase::BindImpedanceHandlers(const std::vector<TSolverSpinEdit*>& inputs) {
    BindInputHandlers(
        inputs, [this](QObject* sender) { ImpedanceSpinEditKeyUp(sender); },
        [this](QObject* sender) { ImpedanceSpinEditPropertiesEditValueChanged(sender); });
}

// --- Low, high and band pass -------------------------------------------------------

TCapacitySolver::TCapacitySolver(QWidget* owner) : TFilterSolverBase(owner) {
    using namespace solver_grid;
    QWidget* input = AddSection("Input", "Input Values", PanelHeight(1)).Panel;
    FImpedance = AddGridInput(input, 1, 1, "Impedance:", "ImpedanceSpinEdit", "Ohms", 4);
    FFrequency = AddGridInput(input, 1, 2, "Crossover:", "FrequencySpinEdit", "Hertz (Hz)", 200);

    QWidget* first = AddSection("FirstOrder", "First Order (6 dB per Octave)", PanelHeight(1)).Panel;
    QWidget* second = AddSection("SecondOrder", "Second Order (12 dB per Octave)", PanelHeight(1)).Panel;
    QWidget* third = AddSection("ThirdOrder", "Third Order (18 dB per Octave)", PanelHeight(3)).Panel;
    // Part numbers run on across the sections: part 1 is the first order, part 2 the second, and
    // parts 3 to 5 fill rows 1 to 3 of the third (part 4 gives row 4 - 2 = 2). The arrays count
    // from 0, so part 4 is stored at index 3.
    for (int part = 1; part <= 5; ++part) {
        QWidget* panel = part == 1 ? first : part == 2 ? second : third;
        const int row = part <= 2 ? 1 : part - 2;
        FL[part - 1] = AddGridOutput(panel, row, 1, QStringLiteral("L%1:").arg(part),
                                     QStringLiteral("L%1Edit").arg(part), kHenries);
        FC[part - 1] = AddGridOutput(panel, row, 2, QStringLiteral("C%1:").arg(part),
                                     QStringLiteral("C%1Edit").arg(part), kFarads);
    }

    BindImpedanceHandlers({FImpedance, FFrequency});
    Calculate();
}

void TCapacitySolver::Calculate() {
    const TCapacityParts parts = SolveCapacity(FImpedance->Value(), FFrequency->Value());
    // Index i is part i + 1 of the constructor, so the solver's arrays have to use the same
    // numbering: index 2 is L3 and C3, the third order's first row.
    for (std::size_t i = 0; i < 5; ++i) {
        ShowResult(FL[i], parts.L[i]);
        ShowResult(FC[i], parts.C[i]);
    }
}

// --- Narrow band pass ----------------------------------------------------------------

TNarrowBandPassSolver::TNarrowBandPassSolver(QWidget* owner) : TFilterSolverBase(owner) {
    using namespace solver_grid;
    QWidget* input = AddSection("Input", "Input Values", PanelHeight(2)).Panel;
    FImpedance = AddGridInput(input, 1, 1, "Impedance:", "ImpedanceSpinEdit", "Ohms", 8);
    // High Pass is the lower band edge and Low Pass the upper one: the starting values pass 60 to
    // 400 Hz.
    FHigh = AddGridInput(input, 2, 1, "High Pass:", "HighSpinEdit", "Hertz (Hz)", 60);
    FLow = AddGridInput(input, 2, 2, "Low Pass:", "LowSpinEdit", "Hertz (Hz)", 400);

    QWidget* first = AddSection("FirstOrder", "First Order (6 dB per Octave)", PanelHeight(1)).Panel;
    FL1 = AddGridOutput(first, 1, 1, "L1:", "L1Edit", kHenries);
    FC1 = AddGridOutput(first, 1, 2, "C1:", "C1Edit", kFarads);

    QWidget* second = AddSection("SecondOrder", "Second Order (12 dB per Octave)", PanelHeight(2)).Panel;
    // A second digit gives the filter order where the plain name is taken: "L12Edit" is L1 of the
    // second order, since "L1Edit" belongs to the first. L2 appears here first and keeps its plain
    // name, so the third order's L2 is "L23Edit".
    FL12 = AddGridOutput(second, 1, 1, "L1:", "L12Edit", kHenries);
    FC12 = AddGridOutput(second, 1, 2, "C1:", "C12Edit", kFarads);
    FL2 = AddGridOutput(second, 2, 1, "L2:", "L2Edit", kHenries);
    FC2 = AddGridOutput(second, 2, 2, "C2:", "C2Edit", kFarads);

    QWidget* third = AddSection("ThirdOrder", "Third Order (18 dB per Octave)", PanelHeight(3)).Panel;
    FL13 = AddGridOutput(third, 1, 1, "L1:", "L13Edit", kHenries);
    FC13 = AddGridOutput(third, 1, 2, "C1:", "C13Edit", kFarads);
    FL23 = AddGridOutput(third, 2, 1, "L2:", "L23Edit", kHenries);
    FC23 = AddGridOutput(third, 2, 2, "C2:", "C23Edit", kFarads);
    FL3 = AddGridOutput(third, 3, 1, "L3:", "L3Edit", kHenries);
    FC3 = AddGridOutput(third, 3, 2, "C3:", "C3Edit", kFarads);

    BindImpedanceHandlers({FImpedance, FHigh, FLow});
    Calculate();
}

void TNarrowBandPassSolver::Calculate() {
    // The result fields follow the box names: L2 is a second-order part and L23 a third-order one,
    // so swapping them would put a value in the wrong section.
    const TNarrowBandParts parts = SolveNarrowBandPass(FImpedance->Value(), FHigh->Value(), FLow->Value());
    ShowResult(FL1, parts.L1);
    ShowResult(FC1, parts.C1);
    ShowResult(FC12, parts.C12);
    ShowResult(FL12, parts.L12);
    ShowResult(FL2, parts.L2);
    ShowResult(FC2, parts.C2);
    ShowResult(FL3, parts.L3);
    ShowResult(FC23, parts.C23);
    ShowResult(FL13, parts.L13);
    ShowResult(FC13, parts.C13);
    ShowResult(FL23, parts.L23);
    ShowResult(FC3, parts.C3);
}

// --- Zobel ---------------------------------------------------------------------------

TZobelSolver::TZobelSolver(QWidget* owner) : TFilterSolverBase(owner) {
    using namespace solver_grid;
    QWidget* input = AddSection("First", "Input Values", PanelHeight(2)).Panel;
    FImpedance = AddGridInput(input, 1, 1, "Impedance:", "ImpedanceSpinEdit", "Ohms", 8);
    FFrequency = AddGridInput(input, 2, 1, "Frequency:", "FrequencySpinEdit", "Hertz", 200);

    QWidget* solution = AddSection("Solution", "Solution", 64, TSectionCollapse::ShowHideOnly, false).Panel;
    AddSolutionPicture(solution, kSolutionImageIndex);
    // Both result groups share one layout: caption on top, box below it and unit label 112 further
    // right (80 to 192, 328 to 440).
    AddSolverLabel(solution, "Capacitor:", 80, 8);
    FCapacitor = AddSolverOutput(solution, "CapacitorEdit", 80, 32);
    AddSolverLabel(solution, kFarads, 192, 32);
    AddSolverLabel(solution, "Resistor:", 328, 8);
    FResistor = AddSolverOutput(solution, "ResistorEdit", 328, 32);
    AddSolverLabel(solution, "Ohms", 440, 32);

    BindImpedanceHandlers({FImpedance, FFrequency});
    Calculate();
}

void TZobelSolver::Calculate() {
    const TZobelParts parts = SolveZobel(FImpedance->Value(), FFrequency->Value());
    ShowResult(FCapacitor, parts.Capacitor);
    ShowResult(FResistor, parts.Resistor);
}

} // namespace torvane
