/*
 * Turns four colour choices into a resistance with its tolerance. The constructor fills one list
 * per band, and the position of a colour in its list is the value that Calculate hands to
 * ReadResistorBands, so the order of the colour tables matters and the colours themselves are only
 * for show. The reading comes back scaled, with its unit as text, and goes to the total box and
 * the label next to it.
 */
#include "fResistorSolver.h"

#include <QLabel>
#include <QLineEdit>

#include "solvers/ColorComboBox.h"
#include "solvers/SolverSections.h"
#include "solvers/core/ElectricalSolvers.h"
#include "utils/ExceptionChain.h"

namespace torvane {

namespace {

struct TBandColor {
    const char* Name;
    QColor Color;
};

const QColor kGold(254, 193, 67);
const QColor kSilver(207, 207, 207);

// Bands 1 to 3; band 3 adds Gold and Silver as divisors.
const TBandColor kDigitColors[] = {
    {"Black", Qt::black},
    {"Brown", QColor(128, 64, 0)},
    {"Red", Qt::red},
    {"Orange", QColor(255, 128, 0)},
    {"Yellow", Qt::yellow},
    {"Green", QColor(0, 128, 0)},
    {"Blue", Qt::blue},
    {"Violet", QColor(128, 0, 128)},
    {"Gray", QColor(128, 128, 128)},
    {"White", Qt::white},
};

// Band 4 has its own indices: Gold is 0 here, but 10 in band 3.
const TBandColor kToleranceColors[] = {
    {"Gold", kGold},
    {"Silver", kSilver},
    {"None", Qt::white},
};

} // namespace

TResistorSolver::TResistorSolver(QWidget* owner) : TSolverBase(owner) {
    using namespace solver_grid;
    QWidget* panel = AddSection("First", "Color Codes", PanelHeight(4)).Panel;
    for (int band = 1; band <= 4; ++band) {
        AddSolverLabel(panel, QStringLiteral("Band #%1:").arg(band), LabelX(1), RowY(band));
        auto* list = new TColorComboBox(panel);
        list->setObjectName(QStringLiteral("Band%1ColorComboBox").arg(band));
        list->setGeometry(BoxX(1), RowY(band), kBoxWidth, kBoxHeight);
        if (band < 4) {
            // The index is the digit, from Black = 0 to White = 9. Yellow, Violet and Red give 4,
            // 7 and 2, in the colour code 47 * 100 = 4700 ohms.
            for (const TBandColor& color : kDigitColors)
                list->AddColor(color.Name, color.Color);
        } else {
            for (const TBandColor& color : kToleranceColors)
                list->AddColor(color.Name, color.Color);
        }
        // Appended after the ten digits, so Gold becomes index 10 and Silver 11 and the digits
        // keep their places.
        if (band == 3) {
            list->AddColor("Gold", kGold);
            list->AddColor("Silver", kSilver);
        }
        FBands[band - 1] = list;
    }

    // The height of 64 holds the picture of 48 with a margin of 8 above and below.
    QWidget* solution = AddSection("Solution", "Resistance", 64, TSectionCollapse::ShowHideOnly, false).Panel;
    AddSolutionPicture(solution, kSolutionImageIndex);
    AddSolverLabel(solution, "Total Resistance:", 80, 8);
    FTotalEdit = AddSolverOutput(solution, "TotalEdit", 80, 32);
    FUnitsLabel = AddSolverLabel(solution, "Ohms", 192, 32, "UnitsLabel");

    for (TColorComboBox* list : FBands) {
        // Selected before the signal is connected, so the opening choice does not run the handler.
        list->setCurrentIndex(0);
        BindKeyUp(list, [this](QObject* sender) { Band1ColorComboBoxKeyUp(sender); });
        connect(list, &QComboBox::currentIndexChanged, this,
                Guarded([this, list] { Band1ColorComboBoxPropertiesEditValueChanged(list); }));
    }
    Calculate();
}

void TResistorSolver::Calculate() {
    const TResistorReading reading = ReadResistorBands(FBands[0]->currentIndex(), FBands[1]->currentIndex(),
                                                       FBands[2]->currentIndex(), FBands[3]->currentIndex());
    // The arg call fills in %1 and leaves the last percent sign: a tolerance of 5 appends "
    // +/-5%".
    FTotalEdit->setText(FormatValue(reading.Scaled, FTotalEdit) + QStringLiteral(" +/-%1%").arg(reading.Tolerance));
    FUnitsLabel->setText(QString::fromStdString(reading.Units));
    // The unit text changes with the scale, and a plain QLabel outside a layout does not grow with
    // its text.
    FUnitsLabel->resize(FUnitsLabel->sizeHint().width(), FUnitsLabel->height());
}

} // namespace torvane
