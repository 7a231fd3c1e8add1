#pragma once
// TResistorSolver: reads a resistor's four colour bands (two digits, the
// multiplier and the tolerance) and shows its value scaled to ohms, kilohms
// or megohms with the tolerance.
#include "solvers/fSolverBase.h"

class QLabel;
class QLineEdit;

namespace torvane {

class TColorComboBox;

class TResistorSolver : public TSolverBase {
    Q_OBJECT
public:
    static constexpr int kSolutionImageIndex = 84;

    Q_INVOKABLE explicit TResistorSolver(QWidget* owner = nullptr);
    void Calculate() override;
    void Band1ColorComboBoxKeyUp(QObject* sender) { InputValueChanged(sender); }
    void Band1ColorComboBoxPropertiesEditValueChanged(QObject* sender) { InputValueChanged(sender); }

    TColorComboBox* Band(int number) const { return FBands[number - 1]; }
    QLineEdit* TotalEdit() const { return FTotalEdit; }
    QLabel* UnitsLabel() const { return FUnitsLabel; }

private:
    TColorComboBox* FBands[4] = {};
    QLineEdit* FTotalEdit = nullptr;
    QLabel* FUnitsLabel = nullptr;
};

} // namespace torvane
