/*
 * Builds the resistance calculators for circuits of several units, where a spin box decides how
 * many input rows exist. A change of the count leads to BuildUnitRows, which saves the typed
 * texts, deletes the old row controls, creates new ones and recomputes. Each frame's Calculate
 * reads the rows through UnitValues and writes the total through ShowTotal. The base constructor
 * leaves the rows unbuilt, so a derived constructor has to call BuildUnitRows before the frame can
 * show a result.
 */
#include "fCircuitSolvers.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "app/shell/ShellServices.h"
#include "solvers/SolverSections.h"
#include "solvers/SolverSpinEdit.h"
#include "utils/ExceptionChain.h"
#include "utils/widgets/uImageEx.h"

namespace torvane {

TCircuitSolver::TCircuitSolver(QWidget* owner) : TSolverBase(owner) {
    using namespace solver_grid;
    QWidget* units = AddSection("Units", "Number of Units (Speakers, Voice Coils) in Circuit", PanelHeight(1)).Panel;
    AddSolverLabel(units, "Units:", LabelX(1), RowY(1));
    FUnitSpinEdit = new QSpinBox(units);
    FUnitSpinEdit->setObjectName(QStringLiteral("UnitSpinEdit"));
    FUnitSpinEdit->setRange(2, 20);
    FUnitSpinEdit->setSingleStep(1);
    FUnitSpinEdit->setKeyboardTracking(true);
    // Set before the signal is connected, since a rebuild at this point would use FInputPanel
    // while it is still null.
    FUnitSpinEdit->setValue(kDefaultUnits);
    FUnitSpinEdit->setGeometry(BoxX(1), RowY(1), kBoxWidth, kBoxHeight);
    BindKeyUp(FUnitSpinEdit, [this](QObject* sender) { UnitSpinEditKeyUp(sender); });
    connect(FUnitSpinEdit, &QSpinBox::valueChanged, this,
            Guarded([this] { cxSpinEdit1PropertiesEditValueChanged(FUnitSpinEdit); }));

    FInputPanel = AddSection("Input", "Resistance of Individual Units", UnitPanelHeight(kDefaultUnits)).Panel;

    QWidget* solution = AddSection("Solution", "Resistance", 64, TSectionCollapse::ShowHideOnly, false).Panel;
    AddSolutionPicture(solution, kSolutionImageIndex);
    AddSolverLabel(solution, "Total Resistance:", 80, 8);
    FTotalEdit = AddSolverOutput(solution, "TotalEdit", 80, 32);
    AddSolverLabel(solution, "Ohms", 192, 32);
}

// Runs before QWidget deletes its remaining children; a control deleted here leaves its parent's
// child list, so it is not freed twice.
TCircuitSolver::~TCircuitSolver() { ClearUnitControls(); }

void TCircuitSolver::ClearUnitControls() {
    for (QWidget* control : FUnitControls)
        delete control;
    FUnitControls.clear();
}

// The cast skips the pictures and labels among the children. Rows are created in ascending order,
// so index 0 is Unit #1.
std::vector<TSolverSpinEdit*> TCircuitSolver::UnitEdits() const {
    std::vector<TSolverSpinEdit*> edits;
    for (QObject* child : FInputPanel->children())
        if (auto* edit = qobject_cast<TSolverSpinEdit*>(child))
            edits.push_back(edit);
    return edits;
}

std::vector<double> TCircuitSolver::UnitValues() const {
    std::vector<double> values;
    for (TSolverSpinEdit* edit : UnitEdits())
        values.push_back(edit->Value());
    return values;
}

void TCircuitSolver::BuildUnitRows() {
    // These pointers dangle once ClearUnitControls has run, so the texts are saved first. Going
    // from 4 rows to 2 stores indexes 0 to 3; going back to 4 rewrites only 0 and 1, and rows 3
    // and 4 get their old texts from indexes 2 and 3.
    const std::vector<TSolverSpinEdit*> edits = UnitEdits();
    for (std::size_t i = 0; i < edits.size(); ++i)
        FUnitValues.Keep(i, edits[i]->ValueText());
    ClearUnitControls();

    const int count = FUnitSpinEdit->value();
    for (int k = 1; k <= count; ++k) {
        const TUnitRowPlace place = UnitRowPlace(k);
        auto* picture = new TImageEx(FInputPanel);
        picture->setObjectName(QStringLiteral("Unit%1Image").arg(k));
        picture->SetTransparent(true);
        picture->setGeometry(place.Left, place.Top, 48, 48);
        picture->SetImageIndex(kUnitImageIndex);
        if (ShellServices())
            picture->SetImages(ShellImages(48));
        QLabel* caption = AddSolverLabel(FInputPanel, QStringLiteral("Unit #%1:").arg(k), place.Left + 72, place.Top);
        caption->setObjectName(QStringLiteral("Unit%1Label").arg(k));
        TSolverSpinEdit* edit = AddSolverInput(FInputPanel, QStringLiteral("Unit%1SpinEdit").arg(k), place.Left + 72,
                                               place.Top + 24, FUnitValues.ValueAt(static_cast<std::size_t>(k - 1)));
        BindKeyUp(edit, [this](QObject* sender) { UnitValueKeyUp(sender); });
        BindValueChanged(edit, [this](QObject* sender) { UnitValueChanged(sender); });
        QLabel* unit = AddSolverLabel(FInputPanel, QStringLiteral("Ohms"), place.Left + 184, place.Top + 24);
        // Children added to a parent that is already visible stay hidden until shown, which is the
        // case for a rebuild once the frame is on screen.
        for (QWidget* control : std::initializer_list<QWidget*>{picture, caption, edit, unit}) {
            control->show();
            FUnitControls.push_back(control);
        }
    }
    FInputPanel->resize(FInputPanel->width(), UnitPanelHeight(count));
    // The panels below move with the new height; the scroll box must learn
    // the new extent too.
    FillPanel()->Realign();
    FrameResize(this);
    Calculate();
}

void TCircuitSolver::UnitSpinEditKeyUp(QObject*) { BuildUnitRows(); }

void TCircuitSolver::cxSpinEdit1PropertiesEditValueChanged(QObject*) { BuildUnitRows(); }

void TCircuitSolver::ShowTotal(long double total) { ShowResult(FTotalEdit, total); }

// BuildUnitRows ends in the virtual Calculate, which is pure in TCircuitSolver; called from this
// body it reaches the override, which the base constructor could not do.
TParallelSolver::TParallelSolver(QWidget* owner) : TCircuitSolver(owner) { BuildUnitRows(); }

void TParallelSolver::Calculate() { ShowTotal(ParallelResistance(UnitValues())); }

TSeriesSolver::TSeriesSolver(QWidget* owner) : TCircuitSolver(owner) { BuildUnitRows(); }

void TSeriesSolver::Calculate() { ShowTotal(SeriesResistance(UnitValues())); }

} // namespace torvane
