#pragma once
// The passive filter calculators: low-, high- and band-pass filters of the
// first to third order (TCapacitySolver), the narrow band-pass filter and
// the Zobel network. Inductances show in "mHy", capacitances in "µfd". One
// key-release handler and one value-changed handler serve every input.
#include <array>

#include "solvers/fSolverBase.h"

class QLineEdit;

namespace torvane {

class TCapacitySolver : public TSolverBase {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TCapacitySolver(QWidget* owner = nullptr);
    void Calculate();
    void ImpedanceSpinEditKeyUp(QObject* sender);
    void ImpedanceSpinEditPropertiesEditValueChanged(QObject* sender);

private:
    TSolverSpinEdit* FImpedance = nullptr;
    TSolverSpinEdit* FFrequency = nullptr;
    std::array<QLineEdit*, 5> FL{}; // L1Edit .. L5Edit
    std::array<QLineEdit*, 5> FC{}; // C1Edit .. C5Edit
};

class TNarrowBandPassSolver : public TSolverBase {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TNarrowBandPassSolver(QWidget* owner = nullptr);
    void Calculate();
    void ImpedanceSpinEditKeyUp(QObject* sender);
    void ImpedanceSpinEditPropertiesEditValueChanged(QObject* sender);

private:
    TSolverSpinEdit* FImpedance = nullptr;
    TSolverSpinEdit* FHigh = nullptr;
    TSolverSpinEdit* FLow = nullptr;
    QLineEdit *FL1 = nullptr, *FC1 = nullptr;
    QLineEdit *FL12 = nullptr, *FC12 = nullptr, *FL2 = nullptr, *FC2 = nullptr;
    QLineEdit *FL13 = nullptr, *FC13 = nullptr, *FL23 = nullptr, *FC23 = nullptr, *FL3 = nullptr, *FC3 = nullptr;
};

class TZobelSolver : public TSolverBase {
    Q_OBJECT
public:
    static constexpr int kSolutionImageIndex = 84;

    Q_INVOKABLE explicit TZobelSolver(QWidget* owner = nullptr);
    void Calculate();
    void ImpedanceSpinEditKeyUp(QObject* sender);
    void ImpedanceSpinEditPropertiesEditValueChanged(QObject* sender);

private:
    TSolverSpinEdit* FImpedance = nullptr;
    TSolverSpinEdit* FFrequency = nullptr;
    QLineEdit* FCapacitor = nullptr;
    QLineEdit* FResistor = nullptr;
};

} // namespace torvane
