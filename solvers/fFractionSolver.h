#pragma once
// TFractionSolver: a fraction as a decimal. Numerator and denominator step
// by whole numbers from 1.
#include "solvers/fSolverBase.h"

class QLineEdit;

namespace torvane {

class TFractionSolver : public TSolverBase {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TFractionSolver(QWidget* owner = nullptr);
    void Calculate() override;
    void NumeratorSpinEditKeyUp(QObject* sender) { InputKeyUp(sender); }
    void Power1SpinEditPropertiesEditValueChanged(QObject* sender) { InputValueChanged(sender); }

private:
    TSolverSpinEdit* FNumerator = nullptr;
    TSolverSpinEdit* FDenominator = nullptr;
    QLineEdit* FSolution = nullptr;
};

} // namespace torvane
