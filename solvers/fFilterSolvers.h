#pragma once
// The passive filter calculators: low-, high- and band-pass filters of the
// first to third order (TCapacitySolver), the narrow band-pass filter and
// the Zobel network. Inductances show in "mHy", capacitances in "µfd". One
// key-release handler and one value-changed handler serve every input.
#include <array>
#include <vector>

#include "solvers/fSolverBase.h"

class QLineEdit;

namespace torvane {

// What the filter frames share: the impedance input and the two handlers
// every input of a filter frame is bound to.
class TFilterSolverBase : public TSolverBase {
    Q_OBJECT
public:
    void ImpedanceSpinEditKeyUp(QObject* sender) { InputKeyUp(sender); }
    void ImpedanceSpinEditPropertiesEditValueChanged(QObject* sender) { InputValueChanged(sender); }

protected:
    explicit TFilterSolverBase(QWidget* owner) : TSolverBase(owner) {}
    // Binds the key release and value change of every input to the handlers above.
    void BindImpedanceHandlers(const std::vector<TSolverSpinEdit*>& inputs);

    TSolverSpinEdit* FImpedance = nullptr;
};

class TCapacitySolver : public TFilterSolverBase {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TCapacitySolver(QWidget* owner = nullptr);
    void Calculate() override;

private:
    TSolverSpinEdit* FFrequency = nullptr;
    std::array<QLineEdit*, 5> FL{}; // L1Edit .. L5Edit
    std::array<QLineEdit*, 5> FC{}; // C1Edit .. C5Edit
};

class TNarrowBandPassSolver : public TFilterSolverBase {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TNarrowBandPassSolver(QWidget* owner = nullptr);
    void Calculate() override;

private:
    TSolverSpinEdit* FHigh = nullptr;
    TSolverSpinEdit* FLow = nullptr;
    QLineEdit *FL1 = nullptr, *FC1 = nullptr;
    QLineEdit *FL12 = nullptr, *FC12 = nullptr, *FL2 = nullptr, *FC2 = nullptr;
    QLineEdit *FL13 = nullptr, *FC13 = nullptr, *FL23 = nullptr, *FC23 = nullptr, *FL3 = nullptr, *FC3 = nullptr;
};

class TZobelSolver : public TFilterSolverBase {
    Q_OBJECT
public:
    static constexpr int kSolutionImageIndex = 84;

    Q_INVOKABLE explicit TZobelSolver(QWidget* owner = nullptr);
    void Calculate() override;

private:
    TSolverSpinEdit* FFrequency = nullptr;
    QLineEdit* FCapacitor = nullptr;
    QLineEdit* FResistor = nullptr;
};

} // namespace torvane
