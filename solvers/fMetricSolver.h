#pragma once
// TMetricSolver: lengths and volumes from English to metric units and
// back, in four sections, each an amount with a from-unit and a to-unit
// chosen from drop-down lists. Every change recomputes all four sections.
#include <array>

#include "solvers/core/MetricConversion.h"
#include "solvers/fSolverBase.h"

class QComboBox;
class QLineEdit;

namespace torvane {

class TMetricSolver : public TSolverBase {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TMetricSolver(QWidget* owner = nullptr);
    void Calculate() override;
    void LEFromSpinEditKeyUp(QObject* sender) { InputKeyUp(sender); }
    void LEFromSpinEditPropertiesEditValueChanged(QObject* sender) { InputValueChanged(sender); }

private:
    struct TConversion {
        TMetricSection Section;
        TSolverSpinEdit* Amount = nullptr;
        QComboBox* From = nullptr;
        QComboBox* To = nullptr;
        QLineEdit* Result = nullptr;
    };
    std::array<TConversion, 4> FConversions;
};

} // namespace torvane
