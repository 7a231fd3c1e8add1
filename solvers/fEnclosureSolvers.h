#pragma once
// The enclosure volume calculators (rectangular, cylindrical, triangular
// and quadrangular wedge) and the port length calculator. Each has a
// section "Enclosure Dimensions" with its inputs and a solution section with
// a picture, TotalEdit and UnitsLabel. One key-release handler and one
// value-changed handler serve every input of a frame.
#include <vector>

#include "solvers/fSolverBase.h"

class QLabel;
class QLineEdit;

namespace torvane {

class TEnclosureSolverBase : public TSolverBase {
    Q_OBJECT
public:
    QLineEdit* TotalEdit() const { return FTotalEdit; }
    QLabel* UnitsLabel() const { return FUnitsLabel; }

protected:
    // The dimensions section with room for Rows rows of inputs.
    TEnclosureSolverBase(QWidget* owner, int rows);
    QWidget* DimensionsPanel() const { return FDimensions; }
    // The solution section, below the dimensions.
    void AddSolution(const QString& header, int imageIndex, const QString& caption, const QString& unit);
    // Binds every input's key release and value change.
    void BindInputs(const std::vector<TSolverSpinEdit*>& inputs, std::function<void(QObject*)> keyUp,
                    std::function<void(QObject*)> valueChanged);
    void ShowTotal(long double value);

private:
    QWidget* FDimensions = nullptr;
    QLineEdit* FTotalEdit = nullptr;
    QLabel* FUnitsLabel = nullptr;
};

class TRectangleSolver : public TEnclosureSolverBase {
    Q_OBJECT
public:
    static constexpr int kSolutionImageIndex = 85;
    Q_INVOKABLE explicit TRectangleSolver(QWidget* owner = nullptr);
    void Calculate();
    void WidthSpinEditKeyUp(QObject* sender);
    void WidthSpinEditPropertiesEditValueChanged(QObject* sender);

private:
    TSolverSpinEdit *FWidth = nullptr, *FHeight = nullptr, *FDepth = nullptr, *FThickness = nullptr;
};

class TCylinderSolver : public TEnclosureSolverBase {
    Q_OBJECT
public:
    static constexpr int kSolutionImageIndex = 86;
    Q_INVOKABLE explicit TCylinderSolver(QWidget* owner = nullptr);
    void Calculate();
    void DiameterSpinEditKeyUp(QObject* sender);
    void DiameterSpinEditPropertiesEditValueChanged(QObject* sender);

private:
    TSolverSpinEdit *FDiameter = nullptr, *FHeight = nullptr, *FThickness = nullptr;
};

// A wedge with a triangular side.
class TWedge1Solver : public TEnclosureSolverBase {
    Q_OBJECT
public:
    static constexpr int kSolutionImageIndex = 89;
    Q_INVOKABLE explicit TWedge1Solver(QWidget* owner = nullptr);
    void Calculate();
    void WidthSpinEditKeyUp(QObject* sender);
    void WidthSpinEditPropertiesEditValueChanged(QObject* sender);

private:
    TSolverSpinEdit *FWidth = nullptr, *FHeight = nullptr, *FDepth = nullptr, *FThickness = nullptr;
};

// A wedge with a quadrangular side (two depths).
class TWedge2Solver : public TEnclosureSolverBase {
    Q_OBJECT
public:
    static constexpr int kSolutionImageIndex = 90;
    Q_INVOKABLE explicit TWedge2Solver(QWidget* owner = nullptr);
    void Calculate();
    void WidthSpinEditKeyUp(QObject* sender);
    void WidthSpinEditPropertiesEditValueChanged(QObject* sender);

private:
    TSolverSpinEdit *FWidth = nullptr, *FHeight = nullptr, *FDepth = nullptr, *FDepth2 = nullptr, *FThickness = nullptr;
};

class TPortLengthSolver : public TEnclosureSolverBase {
    Q_OBJECT
public:
    static constexpr int kSolutionImageIndex = 91;
    Q_INVOKABLE explicit TPortLengthSolver(QWidget* owner = nullptr);
    void Calculate();
    void DiameterSpinEditKeyUp(QObject* sender);
    void WidthSpinEditPropertiesEditValueChanged(QObject* sender);

private:
    TSolverSpinEdit *FDiameter = nullptr, *FVolume = nullptr, *FFrequency = nullptr;
};

} // namespace torvane
