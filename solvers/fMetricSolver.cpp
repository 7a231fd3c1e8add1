/*
 * Converts amounts between English and metric units in four sections built from one table. A table
 * row gives a section its name prefix, its conversion and its opening values, and the constructor
 * turns it into an amount, two unit lists and a result box. Units are passed on as list indices,
 * so the lists and ConvertMetricSection have to agree on the order. The sections share one pair of
 * handlers.
 */
#include "fMetricSolver.h"

#include <QComboBox>
#include <QLineEdit>

#include "solvers/SolverSections.h"
#include "solvers/SolverSpinEdit.h"
#include "utils/ExceptionChain.h"
#include "utils/widgets/LiteralText.h"

namespace torvane {

namespace {

struct TConversionDesign {
    const char* Name; // "LE": LEHeaderPanel, LEPanel, LEFromSpinEdit, ...
    const char* Caption;
    TMetricSection Section;
    double Amount;
    const char* FromUnit;
    const char* ToUnit;
};

// Matched by index with FConversions, over which the constructor loops, so both need the same
// number of entries. The first row opens with 6 inches, which is 6 * 2.54 = 15.24 centimeters.
const TConversionDesign kDesign[] = {
    {"LE", "Length: English to Metric", TMetricSection::LengthEnglishToMetric, 6, "Inches", "Centimeters"},
    {"LM", "Length: Metric to English", TMetricSection::LengthMetricToEnglish, 30, "Centimeters", "Inches"},
    {"VE", "Volume: English to Metric", TMetricSection::VolumeEnglishToMetric, 2, "Cubic Feet", "Liters"},
    {"VM", "Volume: Metric to English", TMetricSection::VolumeMetricToEnglish, 50, "Liters", "Cubic Feet"},
};

QComboBox* AddUnitList(QWidget* panel, const QString& name, int x, int y, const std::vector<TMetricUnitItem>& items,
                       const char* chosen) {
    auto* list = new QComboBox(panel);
    list->setObjectName(name);
    // Pick only: the text is always one of the items.
    list->setEditable(false);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Added in the given order and left unsorted: Calculate passes on currentIndex, so an item's
    // position identifies its unit.
    for (const TMetricUnitItem& item : items)
        list->addItem(CellText(QString::fromUtf8(item.Name)));
    // Selects the item with exactly this text; without a match the selection stays as it was.
    list->setCurrentText(QString::fromUtf8(chosen));
    list->setGeometry(x, y, solver_grid::kBoxWidth, solver_grid::kBoxHeight);
    return list;
}

} // namespace

TMetricSolver::TMetricSolver(QWidget* owner) : TSolverBase(owner) {
    using namespace solver_grid;
    for (std::size_t i = 0; i < FConversions.size(); ++i) {
        const TConversionDesign& design = kDesign[i];
        const QString name = QString::fromUtf8(design.Name);
        QWidget* panel = AddSection(name, design.Caption, PanelHeight(2)).Panel;
        TConversion& conversion = FConversions[i];
        conversion.Section = design.Section;
        AddSolverLabel(panel, "From:", 8, 8);
        conversion.Amount = AddSolverInput(panel, name + "FromSpinEdit", 80, 8, design.Amount);
        conversion.From =
            AddUnitList(panel, name + "FromComboBox", 200, 8, MetricFromUnits(design.Section), design.FromUnit);
        AddSolverLabel(panel, "To:", 8, 40);
        conversion.To = AddUnitList(panel, name + "ToComboBox", 80, 40, MetricToUnits(design.Section), design.ToUnit);
        conversion.Result = AddSolverOutput(panel, name + "ToEdit", 200, 40);

        const auto keyUp = [this](QObject* sender) { LEFromSpinEditKeyUp(sender); };
        const auto changed = [this](QObject* sender) { LEFromSpinEditPropertiesEditValueChanged(sender); };
        BindKeyUp(conversion.Amount, keyUp);
        BindValueChanged(conversion.Amount, changed);
        for (QComboBox* list : {conversion.From, conversion.To}) {
            BindKeyUp(list, keyUp);
            // A list shows a unit name, not a number, so its changes count through this signal.
            // The signal carries only an index, hence the captured list as sender.
            connect(list, &QComboBox::currentIndexChanged, this, Guarded([changed, list] { changed(list); }));
        }
    }
    // Has to wait for the end of the loop: Calculate goes through all four sections and would meet
    // null controls in those not built yet.
    Calculate();
}

void TMetricSolver::Calculate() {
    for (const TConversion& conversion : FConversions)
        ShowResult(conversion.Result,
                   ConvertMetricSection(conversion.Section, conversion.Amount->Value(), conversion.From->currentIndex(),
                                        conversion.To->currentIndex()));
}

} // namespace torvane
