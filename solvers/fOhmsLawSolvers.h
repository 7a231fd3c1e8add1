#pragma once
// The four Ohm's-law calculators: current, power, resistance and voltage.
// Each has three sections ("Power & Voltage", ...), each with two inputs in
// row 1 and the output in row 2, column 2. One key-release handler and one
// value-changed handler serve all six inputs of a frame.
#include <array>

#include "solvers/fSolverBase.h"

class QLineEdit;

namespace torvane {

// The quantities of Ohm's law, with their label and unit.
enum class TOhmsQuantity { Power, Voltage, Current, Resistance };

// One section of an Ohm's-law frame.
struct TOhmsLawSection {
    const char* Caption;
    TOhmsQuantity FirstQuantity;
    const char* FirstName; // the input's component name
    double FirstDefault;
    TOhmsQuantity SecondQuantity;
    const char* SecondName;
    double SecondDefault;
    TOhmsQuantity OutputQuantity;
    const char* OutputName;
    double (*Formula)(double first, double second);
};

class TOhmsLawSolver : public TSolverBase {
    Q_OBJECT
public:
    TOhmsLawSolver(QWidget* owner, const std::array<TOhmsLawSection, 3>& design);
    // Every section's output from its two inputs.
    void Calculate() override;

protected:
    // Binds the key release and value change of all six inputs.
    void BindInputs(std::function<void(QObject*)> keyUp, std::function<void(QObject*)> valueChanged);

private:
    struct TSectionControls {
        TSolverSpinEdit* First = nullptr;
        TSolverSpinEdit* Second = nullptr;
        QLineEdit* Output = nullptr;
        double (*Formula)(double, double) = nullptr;
    };
    std::array<TSectionControls, 3> FControls;
};

class TCurrentSolver : public TOhmsLawSolver {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TCurrentSolver(QWidget* owner = nullptr);
    void Power1SpinEditKeyUp(QObject* sender) { InputKeyUp(sender); }
    void Power1SpinEditPropertiesEditValueChanged(QObject* sender) { InputValueChanged(sender); }
};

class TPowerSolver : public TOhmsLawSolver {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPowerSolver(QWidget* owner = nullptr);
    void Current1SpinEditKeyUp(QObject* sender) { InputKeyUp(sender); }
    void Power1SpinEditPropertiesEditValueChanged(QObject* sender) { InputValueChanged(sender); }
};

class TResistanceSolver : public TOhmsLawSolver {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TResistanceSolver(QWidget* owner = nullptr);
    void Power1SpinEditKeyUp(QObject* sender) { InputKeyUp(sender); }
    void Power1SpinEditPropertiesEditValueChanged(QObject* sender) { InputValueChanged(sender); }
};

class TVoltageSolver : public TOhmsLawSolver {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVoltageSolver(QWidget* owner = nullptr);
    void Current1SpinEditKeyUp(QObject* sender) { InputKeyUp(sender); }
    void Power1SpinEditPropertiesEditValueChanged(QObject* sender) { InputValueChanged(sender); }
};

} // namespace torvane
