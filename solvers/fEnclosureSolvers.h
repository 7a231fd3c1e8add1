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
    // Shows the frame's result in TotalEdit.
    void Calculate() override = 0;

protected:
    // The dimensions section with room for Rows rows of inputs.
    TEnclosureSolverBase(QWidget* owner, int rows);
    QWidget* DimensionsPanel() const { return FDimensions; }
    // Width, Height and Depth in rows 1 to 3 and Thickness in row 4: the
    // inputs of a box-shaped enclosure.
    void AddBoxInputs(TSolverSpinEdit*& width, TSolverSpinEdit*& height, TSolverSpinEdit*& depth,
                      TSolverSpinEdit*& thickness);
    // The solution section below the dimensions (its picture is Image), every
    // input bound to InputKeyUp and InputValueChanged, and the first result.
    void FinishFrame(const std::vector<TSolverSpinEdit*>& inputs, int image, const QString& caption,
                     const QString& unit, const QString& header = QStringLiteral("Volume"));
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
    void Calculate() override;
    void WidthSpinEditKeyUp(QObject* sender) { InputKeyUp(sender); }
    void WidthSpinEditPropertiesEditValueChanged(QObject* sender) { InputValueChanged(sender); }

private:
    TSolverSpinEdit *FWidth = nullptr, *FHeight = nullptr, *FDepth = nullptr, *FThickness = nullptr;
};

class TCylinderSolver : public TEnclosureSolverBase {
    Q_OBJECT
public:
    static constexpr int kSolutionImageIndex = 86;
    Q_INVOKABLE explicit TCylinderSolver(QWidget* owner = nullptr);
    void Calculate() override;
    void DiameterSpinEditKeyUp(QObject* sender) { InputKeyUp(sender); }
    void DiameterSpinEditPropertiesEditValueChanged(QObject* sender) { InputValueChanged(sender); }

private:
    TSolverSpinEdit *FDiameter = nullptr, *FHeight = nullptr, *FThickness = nullptr;
};

// A wedge with a triangular side.
class TWedge1Solver : public TEnclosureSolverBase {
    Q_OBJECT
public:
    static constexpr int kSolutionImageIndex = 89;
    Q_INVOKABLE explicit TWedge1Solver(QWidget* owner = nullptr);
    void Calculate() override;
    void WidthSpinEditKeyUp(QObject* sender) { InputKeyUp(sender); }
    void WidthSpinEditPropertiesEditValueChanged(QObject* sender) { InputValueChanged(sender); }

private:
    TSolverSpinEdit *FWidth = nullptr, *FHeight = nullptr, *FDepth = nullptr, *FThickness = nullptr;
};

// A wedge with a quadrangular side (two depths).
class TWedge2Solver : public TEnclosureSolverBase {
    Q_OBJECT
public:
    static constexpr int kSolutionImageIndex = 90;
    Q_INVOKABLE explicit TWedge2Solver(QWidget* owner = nullptr);
    void Calculate() override;
    void WidthSpinEditKeyUp(QObject* sender) { InputKeyUp(sender); }
    void WidthSpinEditPropertiesEditValueChanged(QObject* sender) { InputValueChanged(sender); }

private:
    TSolverSpinEdit *FWidth = nullptr, *FHeight = nullptr, *FDepth = nullptr, *FDepth2 = nullptr, *FThickness = nullptr;
};

class TPortLengthSolver : public TEnclosureSolverBase {
    Q_OBJECT
public:
    static constexpr int kSolutionImageIndex = 91;
    Q_INVOKABLE explicit TPortLengthSolver(QWidget* owner = nullptr);
    void Calculate() override;
    void DiameterSpinEditKeyUp(QObject* sender) { InputKeyUp(sender); }
    void WidthSpinEditPropertiesEditValueChanged(QObject* sender) { InputValueChanged(sender); }

private:
    TSolverSpinEdit *FDiameter = nullptr, *FVolume = nullptr, *FFrequency = nullptr;
};

} // namespace torvane
