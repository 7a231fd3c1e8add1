/*
 * Lays out the two-way crossover frames and fills them with computed inductors and capacitors. The
 * base class builds the shared input section; each derived constructor then adds its output
 * sections, binds the inputs and calls Calculate, in that order because Calculate writes into the
 * boxes just created. Frames with several alignments keep one box set per alignment and go through
 * ShowAlignments, which pairs sections and alignments by index. The member templates are defined
 * here and not in the header, so code that instantiates them has to sit in this file.
 */
#include "fCrossoverSolvers.h"

#include <QLineEdit>

#include "solvers/SolverSections.h"
#include "solvers/SolverSpinEdit.h"
#include "solvers/core/CrossoverSolvers.h"

namespace torvane {

namespace {

// Header and content names of the alignment sections in design order.
const char* const kCrossoverSections[] = {"FirstOrder", "SecondOrder", "ThirdOrder", "Fourth", "Fifth", "Sixth"};

} // namespace

// --- Common input section -----------------------------------------------------------

TTwoWayCrossoverSolver::TTwoWayCrossoverSolver(QWidget* owner) : TSolverBase(owner) {
    QWidget* input = AddSection("Input", "Input Values", solver_grid::PanelHeight(2)).Panel;
    FTweeter = AddGridInput(input, 1, 1, "Tweeter:", "TweeterSpinEdit", "Ohms", 8);
    FFrequency = AddGridInput(input, 2, 1, "Frequency:", "FrequencySpinEdit", "Hertz (Hz)", 60);
    FWoofer = AddGridInput(input, 1, 2, "Woofer:", "WooferSpinEdit", "Ohms", 8);
}

// The vectors are filled row by row, so the boxes of row 1 are at index 0. Row 2 of section 3 gets
// the names "L23Edit" and "C23Edit"; with section number 0 they are "L2Edit" and "C2Edit". Frames
// with several sections need the number to keep the names distinct.
TTwoWayCrossoverSolver::TPartBoxes TTwoWayCrossoverSolver::AddAlignmentSection(const QString& name,
                                                                               const QString& caption, int rows,
                                                                               int sectionNumber,
                                                                               TSectionCollapse collapse) {
    QWidget* panel = AddSection(name, caption, solver_grid::PanelHeight(rows), collapse).Panel;
    TPartBoxes boxes;
    for (int row = 1; row <= rows; ++row) {
        const QString suffix = sectionNumber > 0 ? QStringLiteral("%1%2Edit").arg(row).arg(sectionNumber)
                                                 : QStringLiteral("%1Edit").arg(row);
        boxes.L.push_back(
            AddGridOutput(panel, row, 1, QStringLiteral("L%1:").arg(row), QStringLiteral("L") + suffix, "mHy"));
        boxes.C.push_back(
            AddGridOutput(panel, row, 2, QStringLiteral("C%1:").arg(row), QStringLiteral("C") + suffix, "µfd"));
    }
    return boxes;
}

// An input left out of keyUpInputs is still bound for value changes, because the second loop
// covers all three inputs regardless of that list.
void TTwoWayCrossoverSolver::BindInputs(const std::vector<TSolverSpinEdit*>& keyUpInputs,
                                        std::function<void(QObject*)> keyUp,
                                        std::function<void(QObject*)> valueChanged) {
    for (TSolverSpinEdit* edit : keyUpInputs)
        BindKeyUp(edit, keyUp);
    for (TSolverSpinEdit* edit : {FTweeter, FFrequency, FWoofer})
        BindValueChanged(edit, valueChanged);
}

// The alignment index picks the header name, so a list may hold at most the six entries of
// kCrossoverSections; a seventh would read past the array. Section numbers are one higher than the
// index: index 0 is "FirstOrder" with boxes such as "L11Edit".
template <class TAlignments>
std::vector<TTwoWayCrossoverSolver::TPartBoxes>
TTwoWayCrossoverSolver::AddAlignmentSections(const TAlignments& alignments, int rows, std::size_t showHideFrom) {
    std::vector<TPartBoxes> sections;
    for (std::size_t s = 0; s < alignments.size(); ++s) {
        // With showHideFrom 3 and four alignments, indexes 0 to 2 get Arrange and index 3 gets
        // ShowHideOnly.
        const TSectionCollapse collapse =
            s >= showHideFrom ? TSectionCollapse::ShowHideOnly : TSectionCollapse::Arrange;
        sections.push_back(
            AddAlignmentSection(kCrossoverSections[s], alignments[s].Caption, rows, static_cast<int>(s) + 1, collapse));
    }
    return sections;
}

// Reads each input once, so one set of values feeds every alignment. The sections need the same
// order as the alignments and at least as many entries, so Calculate has to pass the same
// alignment list the constructor used.
template <class TAlignments, class TSolve>
void TTwoWayCrossoverSolver::ShowAlignments(const TAlignments& alignments, const TSolve& solve,
                                            const std::vector<TPartBoxes>& sections) {
    const long double tweeter = FTweeter->Value();
    const long double frequency = FFrequency->Value();
    const long double woofer = FWoofer->Value();
    for (std::size_t s = 0; s < alignments.size(); ++s)
        ShowParts(sections[s], solve(alignments[s], tweeter, frequency, woofer));
}

// The number of capacitors in parts sets how many rows are written. The inductors and both box
// vectors have to be at least that long, so the row count given to AddAlignmentSection must match
// what the solver returns.
template <class TParts> void TTwoWayCrossoverSolver::ShowParts(const TPartBoxes& boxes, const TParts& parts) {
    for (std::size_t row = 0; row < parts.C.size(); ++row) {
        ShowResult(boxes.C[row], parts.C[row]);
        ShowResult(boxes.L[row], parts.L[row]);
    }
}

// --- First order ---------------------------------------------------------------------

TTwoWayFirstOrderSolver::TTwoWayFirstOrderSolver(QWidget* owner) : TTwoWayCrossoverSolver(owner) {
    FParts = AddAlignmentSection(kCrossoverSections[0], "Butterworth", 1);
    BindInputs(
        {TweeterSpinEdit(), FrequencySpinEdit(), WooferSpinEdit()},
        [this](QObject* sender) { TweeterSpinEditKeyUp(sender); },
        [this](QObject* sender) { ImpedanceSpinEditPropertiesEditValueChanged(sender); });
    Calculate();
}

// The first-order result has single C1 and L1 fields where ShowParts expects indexable lists, so
// the one row is written directly to index 0.
void TTwoWayFirstOrderSolver::Calculate() {
    const TFirstOrderParts parts =
        SolveFirstOrderCrossover(TweeterSpinEdit()->Value(), FrequencySpinEdit()->Value(), WooferSpinEdit()->Value());
    ShowResult(FParts.C[0], parts.C1);
    ShowResult(FParts.L[0], parts.L1);
}

// --- Second order --------------------------------------------------------------------

TTwoWaySecondOrderSolver::TTwoWaySecondOrderSolver(QWidget* owner) : TTwoWayCrossoverSolver(owner) {
    // The last section only shows or hides.
    FSections = AddAlignmentSections(SecondOrderAlignments(), 2, 3);
    BindInputs(
        {TweeterSpinEdit()}, [this](QObject* sender) { ImpedanceSpinEditKeyUp(sender); },
        [this](QObject* sender) { ImpedanceSpinEditPropertiesEditValueChanged(sender); });
    Calculate();
}

void TTwoWaySecondOrderSolver::Calculate() {
    ShowAlignments(SecondOrderAlignments(), SolveSecondOrderCrossover, FSections);
}

// --- Third order ---------------------------------------------------------------------

TTwoWayThirdOrderSolver::TTwoWayThirdOrderSolver(QWidget* owner) : TTwoWayCrossoverSolver(owner) {
    FParts = AddAlignmentSection(kCrossoverSections[0], "Butterworth", 3);
    BindInputs(
        {TweeterSpinEdit(), FrequencySpinEdit(), WooferSpinEdit()},
        [this](QObject* sender) { ImpedanceSpinEditKeyUp(sender); },
        [this](QObject* sender) { ImpedanceSpinEditPropertiesEditValueChanged(sender); });
    Calculate();
}

void TTwoWayThirdOrderSolver::Calculate() {
    ShowParts(FParts, SolveThirdOrderCrossover(TweeterSpinEdit()->Value(), FrequencySpinEdit()->Value(),
                                               WooferSpinEdit()->Value()));
}

// --- Fourth order --------------------------------------------------------------------

TTwoWayFourthOrderSolver::TTwoWayFourthOrderSolver(QWidget* owner) : TTwoWayCrossoverSolver(owner) {
    // The fourth to sixth sections only show or hide; the fifth and sixth
    // keep their design place when the others are restacked.
    FSections = AddAlignmentSections(FourthOrderAlignments(), 4, 3);
    // Index 4 is "Fifth" and index 5 is "Sixth". The bound is the number of sections built, so a
    // list of four alignments or fewer skips the loop.
    for (std::size_t s = 4; s < FSections.size(); ++s)
        SetRestacked(kCrossoverSections[s], false);
    BindInputs(
        {TweeterSpinEdit()}, [this](QObject* sender) { ImpedanceSpinEditKeyUp(sender); },
        [this](QObject* sender) { ImpedanceSpinEditPropertiesEditValueChanged(sender); });
    Calculate();
}

void TTwoWayFourthOrderSolver::Calculate() {
    ShowAlignments(FourthOrderAlignments(), SolveFourthOrderCrossover, FSections);
}

} // namespace torvane
