#pragma once
// The parallel and series circuit calculators. The unit count (2 to 20)
// decides how many unit rows the frame builds at run time, two to a row;
// values typed into rows survive a change of the count, so lowering and
// raising it again brings them back.
#include <QWidget>
#include <vector>

#include "solvers/core/ElectricalSolvers.h"
#include "solvers/fSolverBase.h"

class QLineEdit;
class QSpinBox;

namespace torvane {

class TCircuitSolver : public TSolverBase {
    Q_OBJECT
public:
    static constexpr int kUnitImageIndex = 83;
    static constexpr int kSolutionImageIndex = 84;
    static constexpr int kDefaultUnits = 4;

    // Destroy: the row controls go with FUnitControls.
    ~TCircuitSolver() override;

    // Rebuilds every unit row from the count, keeping the values seen.
    void BuildUnitRows();
    // The unit count's key release and value change.
    void UnitSpinEditKeyUp(QObject* sender);
    void cxSpinEdit1PropertiesEditValueChanged(QObject* sender);
    // A unit value's key release and value change.
    void UnitValueKeyUp(QObject* sender) { InputKeyUp(sender); }
    void UnitValueChanged(QObject* sender) { InputValueChanged(sender); }

    QSpinBox* UnitSpinEdit() const { return FUnitSpinEdit; }
    QWidget* InputPanel() const { return FInputPanel; }
    QLineEdit* TotalEdit() const { return FTotalEdit; }
    // The unit value edits in the order of the input panel's children.
    std::vector<TSolverSpinEdit*> UnitEdits() const;

protected:
    explicit TCircuitSolver(QWidget* owner);
    // The recompute each frame defines.
    void Calculate() override = 0;
    // The values the unit rows show.
    std::vector<double> UnitValues() const;
    void ShowTotal(long double total);

private:
    void ClearUnitControls();

    QSpinBox* FUnitSpinEdit = nullptr;
    QWidget* FInputPanel = nullptr;
    QLineEdit* FTotalEdit = nullptr;
    // Every control of the unit rows; cleared (freed) on each rebuild.
    std::vector<QWidget*> FUnitControls;
    // The unit values last seen, by row position (it only grows).
    TKeptUnitValues FUnitValues;
};

class TParallelSolver : public TCircuitSolver {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TParallelSolver(QWidget* owner = nullptr);
    void Calculate() override;
};

class TSeriesSolver : public TCircuitSolver {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TSeriesSolver(QWidget* owner = nullptr);
    void Calculate() override;
};

} // namespace torvane
