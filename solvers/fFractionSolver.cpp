/*
 * Shows a fraction as a decimal: two whole-number inputs feed FractionToDecimal, once at the end
 * of construction and again through the bound handlers.
 */
#include "fFractionSolver.h"

#include <QLineEdit>

#include "solvers/SolverSections.h"
#include "solvers/SolverSpinEdit.h"
#include "solvers/core/EnclosureSolvers.h"

namespace torvane {

TFractionSolver::TFractionSolver(QWidget* owner) : TSolverBase(owner) {
    using namespace solver_grid;
    QWidget* fraction = AddSection("First", "Fraction", PanelHeight(2)).Panel;
    FNumerator = AddGridInput(fraction, 1, 1, "Numerator:", "NumeratorSpinEdit", QString(), 1);
    FDenominator = AddGridInput(fraction, 2, 1, "Denominator:", "DenominatorSpinEdit", QString(), 3);
    for (TSolverSpinEdit* edit : {FNumerator, FDenominator}) {
        // A minimum of 1 keeps the denominator away from zero. The starting values 1 and 3 lie
        // inside the range and stay as they are.
        edit->setMinimum(1);
        edit->setSingleStep(1);
        edit->SetLargeIncrement(1);
    }
    QWidget* solution = AddSection("Second", "Solution", PanelHeight(1)).Panel;
    FSolution = AddGridOutput(solution, 1, 1, "Decimal:", "SolutionEdit", QString());

    // Bound after FSolution exists, since the key handler can reach Calculate, which writes to it.
    BindInputHandlers(
        {FNumerator, FDenominator}, [this](QObject* sender) { NumeratorSpinEditKeyUp(sender); },
        [this](QObject* sender) { Power1SpinEditPropertiesEditValueChanged(sender); });
    Calculate();
}

void TFractionSolver::Calculate() {
    ShowResult(FSolution, FractionToDecimal(FNumerator->Value(), FDenominator->Value()));
}

} // namespace torvane
