/*
 * Shows the recent changes to the vehicle data as a column chart in a modal dialog. The dialog's
 * constructor sets up the series with zero values, then loads the counts from the vehicle service
 * at once and writes them into the chart by series name. The chart widget knows nothing of the
 * service: it paints whatever its series hold, and a non-empty category text is its sign that
 * there are values to draw. Changes made between BeginUpdate and EndUpdate lead to one repaint.
 */
#include "fUpdatedData.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/GridHelpers.h"
#include "remote/users/hvSessionManager.h"
#include "remote/vehicles/hvVehicleList.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kUpdatedDataImage = 30;

// Picked by a series' place in the full list, not among the shown ones, so hiding a series does
// not recolour the others. The hidden total still uses up the first colour.
const QColor kSeriesColors[] = {QColor(0x7f, 0x7f, 0x7f), QColor(0x4f, 0x81, 0xbd), QColor(0xc0, 0x50, 0x4d),
                                QColor(0x9b, 0xbb, 0x59), QColor(0x80, 0x64, 0xa2), QColor(0x4b, 0xac, 0xc6),
                                QColor(0xf7, 0x96, 0x46)};

} // namespace

// The period is worked out from the local clock and is not sent to the service, so the 90 here has
// to agree with the span the service counts. Today is read once, so both ends match even around
// midnight.
std::string UpdatedDataPeriodText() {
    const QDate today = QDate::currentDate();
    const QLocale locale = QLocale::system();
    return (locale.toString(today.addDays(-90), QLocale::ShortFormat) + " - " +
            locale.toString(today, QLocale::ShortFormat))
        .toUtf8()
        .toStdString();
}

// --- chart ---------------------------------------------------------------------------------

TColumnChart::TColumnChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ChartView"));
    setMinimumSize(300, 200);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

// Pairs may be nested: after two BeginUpdate calls the first EndUpdate goes from 2 to 1 and stays
// quiet, the second reaches 0 and repaints. A surplus call at 0 is ignored.
void TColumnChart::EndUpdate() {
    if (updating_ > 0 && --updating_ == 0)
        update();
}

// An empty text turns the columns and grid off again. Values written through Series() request no
// repaint themselves, so such edits belong between BeginUpdate and EndUpdate.
void TColumnChart::SetCategory(const std::string& category) {
    category_ = category;
    if (updating_ == 0)
        update();
}

// The pointer leads into the series vector and is invalid once that vector is reassigned or grows.
// With duplicate names the first one wins.
const TChartSeries* TColumnChart::FindSeries(const std::string& name) const {
    for (const TChartSeries& series : series_)
        if (series.Name == name)
            return &series;
    return nullptr;
}

void TColumnChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    const int line = metrics.height();
    std::vector<std::pair<const TChartSeries*, QColor>> shown;
    for (std::size_t i = 0; i < series_.size(); ++i)
        if (series_[i].Visible)
            shown.emplace_back(&series_[i], kSeriesColors[i % std::size(kSeriesColors)]);

    // The legend: two columns below the diagram.
    const int legendRows = static_cast<int>((shown.size() + 1) / 2);
    // The row count is rounded up, so 5 or 6 shown series both take 3 rows. The legend is measured
    // from the bottom edge, and the plot gets the height that is left.
    const int legendTop = height() - legendRows * (line + 2) - 6;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int column = static_cast<int>(i % 2);
        const int row = static_cast<int>(i / 2);
        const int x = 12 + column * (width() / 2);
        const int y = legendTop + row * (line + 2);
        painter.fillRect(QRect(x, y + 2, line - 4, line - 4), shown[i].second);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(x + line, y, width() / 2 - line - 16, line), Qt::AlignLeft | Qt::AlignVCenter,
                         Q(shown[i].first->Caption));
    }

    // Room above the highest column for its value.
    const QRect plot(48, 10 + line, width() - 60, legendTop - 10 - 3 * line - 6);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    // Legend and axes are already painted, so a chart without data still shows its frame. This
    // exit also protects the division by the number of shown series below.
    if (!HasData() || shown.empty() || plot.height() <= 0)
        return;

    // Starting at 1 keeps the scale above zero when all counts are 0; the divisions by top rely on
    // that.
    std::int32_t maximum = 1;
    for (const auto& [series, color] : shown)
        maximum = std::max(maximum, series->Value);
    // Grid lines at five steps of a round size.
    std::int32_t step = 1;
    // Tries 1, 2, 5, 10, 20, 50 and so on until five steps cover the maximum. For 230, a step of
    // 20 reaches only 100, while 50 reaches 250 and is taken. The break leaves the inner loop, and
    // the outer condition then ends the search.
    for (std::int32_t magnitude = 1; step * 5 < maximum; magnitude *= 10)
        for (std::int32_t factor : {1, 2, 5, 10}) {
            step = factor * magnitude;
            if (step * 5 >= maximum)
                break;
        }
    // Rounds the maximum up to a whole step: 230 with step 50 gives 250, while 130 with step 50
    // gives 150 and so only three steps.
    const std::int32_t top = ((maximum + step - 1) / step) * step;
    painter.setPen(palette().color(QPalette::Text));
    for (std::int32_t value = 0; value <= top; value += step) {
        const int y = plot.bottom() - static_cast<int>(static_cast<double>(value) / top * plot.height());
        painter.setPen(palette().color(QPalette::Midlight));
        if (value > 0)
            painter.drawLine(plot.left() + 1, y, plot.right(), y);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(0, y - line / 2, plot.left() - 6, line), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(value));
    }
    const int count = static_cast<int>(shown.size());
    // With a plot 338 wide and 6 columns, a slot is 56 and a bar 33 pixels, set 11 into its slot.
    // The minimum of 4 keeps bars visible when slots get very narrow.
    const int slot = plot.width() / count;
    const int barWidth = std::max(4, slot * 3 / 5);
    for (int i = 0; i < count; ++i) {
        const auto& [series, color] = shown[static_cast<std::size_t>(i)];
        // Uses the same scale as the grid lines, so a column can be read against them. A zero
        // count gives a bar of no height but still gets its number.
        const int height = static_cast<int>(static_cast<double>(series->Value) / top * plot.height());
        const QRect bar(plot.left() + i * slot + (slot - barWidth) / 2, plot.bottom() - height, barWidth, height);
        painter.fillRect(bar, color);
        painter.setPen(palette().color(QPalette::Text));
        // The text area is 10 pixels wider than the bar on each side, for numbers broader than the
        // bar.
        painter.drawText(QRect(bar.left() - 10, bar.top() - line - 1, bar.width() + 20, line), Qt::AlignCenter,
                         QString::number(series->Value));
    }
    painter.drawText(QRect(plot.left(), plot.bottom() + 4, plot.width(), line), Qt::AlignCenter, Q(category_));
}

// --- dialog --------------------------------------------------------------------------------

TUpdatedDataForm::TUpdatedDataForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("UpdatedDataForm"));
    setWindowTitle(QStringLiteral("Updated Data Statistics"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    setFixedSize(418, 350);

    const TDialogHeader header = CreateDialogHeader(this, QStringLiteral("HeaderPanel"), kUpdatedDataImage, 48,
                                                    QStringLiteral("Updated Vehicle Information"));
    QLabel* text = CreateInfoLabel(QStringLiteral("The following statistics are based on changes made to vehicle "
                                                  "information within the past ninety days."),
                                   this);

    ChartView_ = new TColumnChart(this);
    // The names are keys that FillChart looks up, so both tables must be changed together. The
    // order here sets the order of columns and legend as well as the colours.
    auto& series = ChartView_->Series();
    series = {
        {"TotalVehicleSeries", "Total Vehicles", false, 0},
        {"NewVehicleSeries", "New Vehicles", true, 0},
        {"UpdatedVehicleSeries", "Updated Vehicles", true, 0},
        {"NewDocumentSeries", "New Documents", true, 0},
        {"AssociatedDocumentSeries", "Associated Documents", true, 0},
        {"NewProductSeries", "New Products", true, 0},
        {"AssociatedProductSeries", "Associated Products", true, 0},
    };

    CloseButton_ = new QPushButton(QStringLiteral("Close"), this);
    CloseButton_->setObjectName(QStringLiteral("PngBitBtn2"));
    CloseButton_->setDefault(true);
    HelpButton_ = new QPushButton(QStringLiteral("Help"), this);
    HelpButton_->setObjectName(QStringLiteral("HelpButton"));
    connect(CloseButton_, &QPushButton::clicked, this, Guarded([this] { PngBitBtn2Click(); }));
    connect(HelpButton_, &QPushButton::clicked, this, Guarded([this] { HelpButtonClick(); }));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CloseButton_);
    buttons->addWidget(HelpButton_);

    QVBoxLayout* body = LayOutBelowHeader(this, header, QMargins(10, 0, 10, 0));
    body->addWidget(text);
    body->addWidget(ChartView_, 1);
    body->addLayout(buttons);

    // Must follow the creation of the chart and buttons, which it uses. An exception from loading
    // leaves the constructor, and the children are then destroyed with the QDialog base.
    FormCreate();
}

TUpdatedDataForm::~TUpdatedDataForm() = default;

void TUpdatedDataForm::FormCreate() {
    SetVistaFont(this);
    HelpButton_->setVisible(HelpCommandVisible());
    LoadCounts();
}

void TUpdatedDataForm::LoadCounts() {
    ThvSessionManager* session = AppSessionManager();
    // Without a session the dialog still opens, with an empty chart.
    if (!session)
        return;
    // Each BeginWait needs its EndWait, so the handler below ends the wait before it passes the
    // exception on.
    BeginWait();
    try {
        const std::string sessionId = session->GetSessionID();
        std::unique_ptr<hvDataCounts> counts;
        // A false result or a missing object is not treated as an error: the category stays empty
        // and no columns are drawn.
        if (CreateVehicleService(*session)->GetUpdatedDataCounts(sessionId, counts) && counts)
            FillChart(*counts);
    } catch (...) {
        EndWait();
        throw;
    }
    EndWait();
}

// Sets the category and the values inside one update, so the chart is not repainted with the new
// period over old numbers.
void TUpdatedDataForm::FillChart(hvDataCounts& counts) {
    ChartView_->BeginUpdate();
    ChartView_->SetCategory(UpdatedDataPeriodText());
    const std::pair<const char*, std::int32_t> values[] = {
        {"TotalVehicleSeries", counts.VehicleCount},
        {"NewVehicleSeries", counts.CreatedVehicleCount},
        {"UpdatedVehicleSeries", counts.UpdatedVehicleCount},
        {"NewDocumentSeries", counts.CreatedDocumentCount},
        {"AssociatedDocumentSeries", counts.AssociatedDocumentCount},
        {"NewProductSeries", counts.CreatedProductCount},
        {"AssociatedProductSeries", counts.AssociatedProductCount},
    };
    // Matches by name, not position. A series without an entry in the table keeps its old value,
    // and an entry without a series is skipped silently. The hidden total is filled too, so it is
    // ready if made visible.
    for (TChartSeries& series : ChartView_->Series())
        for (const auto& [name, value] : values)
            if (series.Name == name)
                series.Value = value;
    ChartView_->EndUpdate();
}

// There is nothing to accept in this dialog, so Close ends it with the same result as Escape.
void TUpdatedDataForm::PngBitBtn2Click() { done(QDialog::Rejected); }

void TUpdatedDataForm::HelpButtonClick() { ShowHelpContext(kUpdatedDataHelpContext); }

} // namespace torvane
