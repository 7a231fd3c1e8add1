#include "fEnclosureSolvers.h"

#include <QLabel>
#include <QLineEdit>

#include "solvers/SolverSections.h"
#include "solvers/SolverSpinEdit.h"
#include "solvers/core/EnclosureSolvers.h"

namespace torvane {

namespace {

const QString kInches = QStringLiteral("Inches");
const QString kCubicFeet = QStringLiteral("Cubic Feet");
// The enclosure frames' solution texts.
const QString kVolumeHeader = QStringLiteral("Volume");
const QString kVolumeCaption = QStringLiteral("Total Volume:");

} // namespace

// --- Common shape ----------------------------------------------------------------------

TEnclosureSolverBase::TEnclosureSolverBase(QWidget* owner, int rows) : TSolverBase(owner) {
    FDimensions = AddSection("First", "Enclosure Dimensions", solver_grid::PanelHeight(rows)).Panel;
}

void TEnclosureSolverBase::AddSolution(const QString& header, int imageIndex, const QString& caption,
                                       const QString& unit) {
    QWidget* solution = AddSection("Solution", header, 64, TSectionCollapse::ShowHideOnly, false).Panel;
    AddSolutionPicture(solution, imageIndex);
    AddSolverLabel(solution, caption, 80, 8);
    FTotalEdit = AddSolverOutput(solution, "TotalEdit", 80, 32);
    FUnitsLabel = AddSolverLabel(solution, unit, 192, 32, "UnitsLabel");
}

void TEnclosureSolverBase::BindInputs(const std::vector<TSolverSpinEdit*>& inputs, std::function<void(QObject*)> keyUp,
                                      std::function<void(QObject*)> valueChanged) {
    for (TSolverSpinEdit* edit : inputs) {
        BindKeyUp(edit, keyUp);
        BindValueChanged(edit, valueChanged);
    }
}

void TEnclosureSolverBase::ShowTotal(long double value) { ShowResult(FTotalEdit, value); }

// --- Rectangle ------------------------------------------------------------------------

TRectangleSolver::TRectangleSolver(QWidget* owner) : TEnclosureSolverBase(owner, 4) {
    QWidget* panel = DimensionsPanel();
    FWidth = AddGridInput(panel, 1, 1, "Width:", "WidthSpinEdit", kInches, 12);
    FHeight = AddGridInput(panel, 2, 1, "Height:", "HeightSpinEdit", kInches, 12);
    FDepth = AddGridInput(panel, 3, 1, "Depth:", "DepthSpinEdit", kInches, 12);
    FThickness = AddGridInput(panel, 4, 1, "Thickness:", "ThicknessSpinEdit", kInches, 1);
    AddSolution(kVolumeHeader, kSolutionImageIndex, kVolumeCaption, kCubicFeet);
    BindInputs(
        {FWidth, FHeight, FDepth, FThickness}, [this](QObject* sender) { WidthSpinEditKeyUp(sender); },
        [this](QObject* sender) { WidthSpinEditPropertiesEditValueChanged(sender); });
    Calculate();
}

void TRectangleSolver::Calculate() {
    ShowTotal(RectangleVolume(FWidth->Value(), FHeight->Value(), FDepth->Value(), FThickness->Value()));
}

void TRectangleSolver::WidthSpinEditKeyUp(QObject* sender) {
    if (IsPositiveInput(sender))
        Calculate();
}

void TRectangleSolver::WidthSpinEditPropertiesEditValueChanged(QObject*) { Calculate(); }

// --- Cylinder -------------------------------------------------------------------------

TCylinderSolver::TCylinderSolver(QWidget* owner) : TEnclosureSolverBase(owner, 3) {
    QWidget* panel = DimensionsPanel();
    FDiameter = AddGridInput(panel, 1, 1, "Diameter:", "DiameterSpinEdit", kInches, 12);
    FHeight = AddGridInput(panel, 2, 1, "Height:", "HeightSpinEdit", kInches, 12);
    FThickness = AddGridInput(panel, 3, 1, "Thickness:", "ThicknessSpinEdit", kInches, 1);
    AddSolution(kVolumeHeader, kSolutionImageIndex, kVolumeCaption, kCubicFeet);
    BindInputs(
        {FDiameter, FHeight, FThickness}, [this](QObject* sender) { DiameterSpinEditKeyUp(sender); },
        [this](QObject* sender) { DiameterSpinEditPropertiesEditValueChanged(sender); });
    Calculate();
}

void TCylinderSolver::Calculate() {
    ShowTotal(CylinderVolume(FDiameter->Value(), FHeight->Value(), FThickness->Value()));
}

void TCylinderSolver::DiameterSpinEditKeyUp(QObject* sender) {
    if (IsPositiveInput(sender))
        Calculate();
}

void TCylinderSolver::DiameterSpinEditPropertiesEditValueChanged(QObject*) { Calculate(); }

// --- Triangular wedge -----------------------------------------------------------------

TWedge1Solver::TWedge1Solver(QWidget* owner) : TEnclosureSolverBase(owner, 4) {
    QWidget* panel = DimensionsPanel();
    FWidth = AddGridInput(panel, 1, 1, "Width:", "WidthSpinEdit", kInches, 12);
    FHeight = AddGridInput(panel, 2, 1, "Height:", "HeightSpinEdit", kInches, 12);
    FDepth = AddGridInput(panel, 3, 1, "Depth:", "DepthSpinEdit", kInches, 12);
    FThickness = AddGridInput(panel, 4, 1, "Thickness:", "ThicknessSpinEdit", kInches, 1);
    AddSolution(kVolumeHeader, kSolutionImageIndex, kVolumeCaption, kCubicFeet);
    BindInputs(
        {FWidth, FHeight, FDepth, FThickness}, [this](QObject* sender) { WidthSpinEditKeyUp(sender); },
        [this](QObject* sender) { WidthSpinEditPropertiesEditValueChanged(sender); });
    Calculate();
}

void TWedge1Solver::Calculate() {
    ShowTotal(TriangularWedgeVolume(FWidth->Value(), FHeight->Value(), FDepth->Value(), FThickness->Value()));
}

void TWedge1Solver::WidthSpinEditKeyUp(QObject* sender) {
    if (IsPositiveInput(sender))
        Calculate();
}

void TWedge1Solver::WidthSpinEditPropertiesEditValueChanged(QObject*) { Calculate(); }

// --- Quadrangular wedge ---------------------------------------------------------------

TWedge2Solver::TWedge2Solver(QWidget* owner) : TEnclosureSolverBase(owner, 3) {
    QWidget* panel = DimensionsPanel();
    FWidth = AddGridInput(panel, 1, 1, "Width:", "WidthSpinEdit", kInches, 12);
    FHeight = AddGridInput(panel, 2, 1, "Height:", "HeightSpinEdit", kInches, 12);
    FDepth = AddGridInput(panel, 1, 2, "Depth 1:", "DepthSpinEdit", kInches, 12);
    FDepth2 = AddGridInput(panel, 2, 2, "Depth 2:", "Depth2SpinEdit", kInches, 6);
    FThickness = AddGridInput(panel, 3, 1, "Thickness:", "ThicknessSpinEdit", kInches, 1);
    AddSolution(kVolumeHeader, kSolutionImageIndex, kVolumeCaption, kCubicFeet);
    BindInputs(
        {FWidth, FHeight, FDepth, FDepth2, FThickness}, [this](QObject* sender) { WidthSpinEditKeyUp(sender); },
        [this](QObject* sender) { WidthSpinEditPropertiesEditValueChanged(sender); });
    Calculate();
}

void TWedge2Solver::Calculate() {
    ShowTotal(QuadrangularWedgeVolume(FWidth->Value(), FHeight->Value(), FDepth->Value(), FDepth2->Value(),
                                      FThickness->Value()));
}

void TWedge2Solver::WidthSpinEditKeyUp(QObject* sender) {
    if (IsPositiveInput(sender))
        Calculate();
}

void TWedge2Solver::WidthSpinEditPropertiesEditValueChanged(QObject*) { Calculate(); }

// --- Port length ----------------------------------------------------------------------

TPortLengthSolver::TPortLengthSolver(QWidget* owner) : TEnclosureSolverBase(owner, 3) {
    QWidget* panel = DimensionsPanel();
    FDiameter = AddGridInput(panel, 1, 1, "Diameter:", "DiameterSpinEdit", kInches, 4);
    FVolume = AddGridInput(panel, 2, 1, "Volume:", "VolumeSpinEdit", kCubicFeet, 2);
    FFrequency = AddGridInput(panel, 3, 1, "Frequency:", "FrequencySpinEdit", "Hertz", 35);
    AddSolution(kVolumeHeader, kSolutionImageIndex, "Port Length:", kInches);
    BindInputs(
        {FDiameter, FVolume, FFrequency}, [this](QObject* sender) { DiameterSpinEditKeyUp(sender); },
        [this](QObject* sender) { WidthSpinEditPropertiesEditValueChanged(sender); });
    Calculate();
}

void TPortLengthSolver::Calculate() {
    ShowTotal(PortLength(FDiameter->Value(), FVolume->Value(), FFrequency->Value()));
}

void TPortLengthSolver::DiameterSpinEditKeyUp(QObject* sender) {
    if (IsPositiveInput(sender))
        Calculate();
}

void TPortLengthSolver::WidthSpinEditPropertiesEditValueChanged(QObject*) { Calculate(); }

} // namespace torvane
