/*
 * Builds the enclosure frames, which turn a few dimensions into one volume or length.
 * TEnclosureSolverBase creates the dimensions section, the derived constructor fills it with
 * inputs, and FinishFrame adds the solution section, binds the inputs and shows the first result.
 * FinishFrame has to come last, because it calls the derived Calculate, which reads every input
 * field and writes to the total box. Calculate passes the raw input values to a free function and
 * shows what it returns, with no unit conversion in the frame.
 */
#include "fEnclosureSolvers.h"

#include <QLabel>
#include <QLineEdit>

#include "solvers/SolverSections.h"
#include "solvers/SolverSpinEdit.h"
#include "solvers/core/EnclosureSolvers.h"

namespace torvane {

namespace {

// Inches label the box dimensions and the port length result; cubic feet label the volume results
// and the port calculator's volume input.
const QString kInches = QStringLiteral("Inches");
const QString kCubicFeet = QStringLiteral("Cubic Feet");
// The enclosure frames' solution texts.
const QString kVolumeCaption = QStringLiteral("Total Volume:");

} // namespace

// --- Common shape ----------------------------------------------------------------------

TEnclosureSolverBase::TEnclosureSolverBase(QWidget* owner, int rows) : TSolverBase(owner) {
    // The row count has to cover the highest grid row the derived constructor uses: TWedge2Solver
    // fits five inputs into 3 rows by putting both depths in column 2.
    FDimensions = AddSection("First", "Enclosure Dimensions", solver_grid::PanelHeight(rows)).Panel;
}

// The reference parameters let this base function set the derived class's private fields. It uses
// rows 1 to 4, so the caller has to construct the base with 4 rows.
void TEnclosureSolverBase::AddBoxInputs(TSolverSpinEdit*& width, TSolverSpinEdit*& height, TSolverSpinEdit*& depth,
                                        TSolverSpinEdit*& thickness) {
    width = AddGridInput(FDimensions, 1, 1, "Width:", "WidthSpinEdit", kInches, 12);
    height = AddGridInput(FDimensions, 2, 1, "Height:", "HeightSpinEdit", kInches, 12);
    depth = AddGridInput(FDimensions, 3, 1, "Depth:", "DepthSpinEdit", kInches, 12);
    thickness = AddGridInput(FDimensions, 4, 1, "Thickness:", "ThicknessSpinEdit", kInches, 1);
}

// The edit pointers are copied when the caller builds the list, so its input fields must be
// assigned before this call.
void TEnclosureSolverBase::FinishFrame(const std::vector<TSolverSpinEdit*>& inputs, int image, const QString& caption,
                                       const QString& unit, const QString& header) {
    QWidget* solution = AddSection("Solution", header, 64, TSectionCollapse::ShowHideOnly, false).Panel;
    AddSolutionPicture(solution, image);
    AddSolverLabel(solution, caption, 80, 8);
    FTotalEdit = AddSolverOutput(solution, "TotalEdit", 80, 32);
    FUnitsLabel = AddSolverLabel(solution, unit, 192, 32, "UnitsLabel");
    BindInputHandlers(
        inputs, [this](QObject* sender) { InputKeyUp(sender); },
        [this](QObject* sender) { InputValueChanged(sender); });
    // Called from a derived constructor's body, so the virtual call reaches that class's override.
    // FTotalEdit is already set at this point, which ShowTotal needs.
    Calculate();
}

void TEnclosureSolverBase::ShowTotal(long double value) { ShowResult(FTotalEdit, value); }

// --- Rectangle ------------------------------------------------------------------------

TRectangleSolver::TRectangleSolver(QWidget* owner) : TEnclosureSolverBase(owner, 4) {
    AddBoxInputs(FWidth, FHeight, FDepth, FThickness);
    FinishFrame({FWidth, FHeight, FDepth, FThickness}, kSolutionImageIndex, kVolumeCaption, kCubicFeet);
}

void TRectangleSolver::Calculate() {
    ShowTotal(RectangleVolume(FWidth->Value(), FHeight->Value(), FDepth->Value(), FThickness->Value()));
}

// --- Cylinder -------------------------------------------------------------------------

TCylinderSolver::TCylinderSolver(QWidget* owner) : TEnclosureSolverBase(owner, 3) {
    QWidget* panel = DimensionsPanel();
    FDiameter = AddGridInput(panel, 1, 1, "Diameter:", "DiameterSpinEdit", kInches, 12);
    FHeight = AddGridInput(panel, 2, 1, "Height:", "HeightSpinEdit", kInches, 12);
    FThickness = AddGridInput(panel, 3, 1, "Thickness:", "ThicknessSpinEdit", kInches, 1);
    FinishFrame({FDiameter, FHeight, FThickness}, kSolutionImageIndex, kVolumeCaption, kCubicFeet);
}

void TCylinderSolver::Calculate() {
    ShowTotal(CylinderVolume(FDiameter->Value(), FHeight->Value(), FThickness->Value()));
}

// --- Triangular wedge -----------------------------------------------------------------

TWedge1Solver::TWedge1Solver(QWidget* owner) : TEnclosureSolverBase(owner, 4) {
    AddBoxInputs(FWidth, FHeight, FDepth, FThickness);
    FinishFrame({FWidth, FHeight, FDepth, FThickness}, kSolutionImageIndex, kVolumeCaption, kCubicFeet);
}

void TWedge1Solver::Calculate() {
    ShowTotal(TriangularWedgeVolume(FWidth->Value(), FHeight->Value(), FDepth->Value(), FThickness->Value()));
}

// --- Quadrangular wedge ---------------------------------------------------------------

TWedge2Solver::TWedge2Solver(QWidget* owner) : TEnclosureSolverBase(owner, 3) {
    QWidget* panel = DimensionsPanel();
    FWidth = AddGridInput(panel, 1, 1, "Width:", "WidthSpinEdit", kInches, 12);
    FHeight = AddGridInput(panel, 2, 1, "Height:", "HeightSpinEdit", kInches, 12);
    FDepth = AddGridInput(panel, 1, 2, "Depth 1:", "DepthSpinEdit", kInches, 12);
    // Starts at 6 against 12 for the first depth, so the opening result is for a shape with
    // unequal depths.
    FDepth2 = AddGridInput(panel, 2, 2, "Depth 2:", "Depth2SpinEdit", kInches, 6);
    FThickness = AddGridInput(panel, 3, 1, "Thickness:", "ThicknessSpinEdit", kInches, 1);
    FinishFrame({FWidth, FHeight, FDepth, FDepth2, FThickness}, kSolutionImageIndex, kVolumeCaption, kCubicFeet);
}

// All five arguments have the same type, so a swapped pair would still compile and only change the
// result.
void TWedge2Solver::Calculate() {
    ShowTotal(QuadrangularWedgeVolume(FWidth->Value(), FHeight->Value(), FDepth->Value(), FDepth2->Value(),
                                      FThickness->Value()));
}

// --- Port length ----------------------------------------------------------------------

TPortLengthSolver::TPortLengthSolver(QWidget* owner) : TEnclosureSolverBase(owner, 3) {
    QWidget* panel = DimensionsPanel();
    FDiameter = AddGridInput(panel, 1, 1, "Diameter:", "DiameterSpinEdit", kInches, 4);
    FVolume = AddGridInput(panel, 2, 1, "Volume:", "VolumeSpinEdit", kCubicFeet, 2);
    FFrequency = AddGridInput(panel, 3, 1, "Frequency:", "FrequencySpinEdit", "Hertz", 35);
    // The solution is a length: headed so, not "Volume".
    FinishFrame({FDiameter, FVolume, FFrequency}, kSolutionImageIndex, "Port Length:", kInches,
                QStringLiteral("Port Length"));
}

// The diameter is labelled in inches, the volume in cubic feet and the frequency in hertz, so each
// value has to reach the parameter meant for its unit.
void TPortLengthSolver::Calculate() {
    ShowTotal(PortLength(FDiameter->Value(), FVolume->Value(), FFrequency->Value()));
}

} // namespace torvane
