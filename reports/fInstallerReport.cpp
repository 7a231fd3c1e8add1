/*
 * Reads a period's appointments from the scheduling service and shows them as a grid grouped by
 * technician or as a bar chart, then exports the grid or previews a printout. ShowReport stores
 * the request in run_ and StartRead fetches on a worker, which also builds the rows. ShowRead
 * hands the rows to the model and lets OrderGroups sort them group by group in slices, and
 * ShowReportOf then fills the chart and shows the result. A failed read goes to ReadFailed, which
 * may start it once more. ReportFinished is emitted when the run has failed, found nothing or been
 * shown.
 */
#include "fInstallerReport.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QStackedLayout>
#include <QValueAxis>
#include <chrono>
#include <cmath>

#include "app/core/AppServices.h"
#include "app/core/RemoteCallTiming.h"
#include "app/core/dmApplication.h"
#include "app/kit/GridExport.h"
#include "app/kit/GridGroupModel.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridTableModel.h"
#include "app/kit/GridView.h"
#include "app/kit/PrintSystem.h"
#include "app/kit/ProgressNotice.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/uQBLists.h"
#include "scheduling/DeskAccounting.h"
#include "scheduling/core/InstallerReport.h"
#include "scheduling/dmScheduling.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

using F = TInstallerReportFrame;

// ",0.00;(,0.00)": grouped thousands, two decimals, negatives in brackets.
QString HoursText(double value) {
    // The sign is dropped first and put back as brackets: in an English locale -1234.5 becomes
    // "(1,234.50)". A value that rounds to zero, such as -0.004, gives the same text as 0 and so
    // gets no brackets.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const QString text = locale.toString(std::fabs(value), 'f', 2);
    return value < 0 && text != locale.toString(0.0, 'f', 2) ? QStringLiteral("(%1)").arg(text) : text;
}

// The day alone, with no time zone to consult.
QDate DateOf(TDateTime value) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(value))); }

// Takes a fraction of a day: 0.5 is 43,200,000 ms, so 12:00. The value must carry no date part, as
// the milliseconds have to fit an int, which holds less than 25 days; 1.0 wraps round to 0:00.
QTime TimeOfDay(TDateTime value) { return QTime(0, 0).addMSecs(static_cast<int>(std::lround(value * 86400000.0))); }

} // namespace

// The report's records: one per appointment and technician.
class TInstallerReportModel : public TRowListModel<TInstallerReportRow> {
public:
    // The captions must stay in the order of the frame's column constants, since data() picks the
    // field by those constants.
    explicit TInstallerReportModel(QObject* parent)
        : TRowListModel(
              {"Technician", "Subject", "Install bay", "Type", "Date", "Start Time", "Finish Time", "Total Hours"},
              parent) {}

    // The display role returns formatted text, while the edit role returns the QDate, QTime or
    // number behind it, which compares by value: as texts "10.50" would come before "9.00".
    QVariant data(const QModelIndex& index, int role) const override {
        if (!HasRow(index))
            return {};
        // Answered before the role check below, which returns nothing for roles other than display
        // and edit.
        if (role == Qt::TextAlignmentRole && index.column() == F::TotalColumn)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const TInstallerReportRow& row = RowAt(index);
        const bool display = role == Qt::DisplayRole;
        switch (index.column()) {
        case F::InstallerColumn:
            return Q(row.Installer);
        case F::SubjectColumn:
            return Q(row.Subject);
        case F::BayColumn:
            return Q(row.Bays);
        case F::TypeColumn:
            return Q(row.Type);
        case F::DateColumn: {
            const QDate date = DateOf(row.Date);
            return display ? QLocale().toString(date, QLocale::ShortFormat) : QVariant(date);
        }
        case F::StartColumn:
        case F::FinishColumn: {
            const QTime time = TimeOfDay(index.column() == F::StartColumn ? row.Start : row.Finish);
            return display ? time.toString(QStringLiteral("h:mm AP")) : QVariant(time);
        }
        case F::TotalColumn:
            return display ? QVariant(HoursText(row.Hours)) : QVariant(row.Hours);
        default:
            return {};
        }
    }
};

// --- the chart's printout ------------------------------------------------------

TInstallerChartReportLink::TInstallerChartReportLink(std::string name, QChartView* chart)
    : TPaintedReportLink(std::move(name)), chart_(chart) {
    SetComponent(chart);
}

// The chart takes one page, or none when there is no chart or the body has no area. The area check
// also keeps PaintPage from dividing by a zero width.
int TInstallerChartReportLink::PageCount(const QSizeF& body) const {
    return chart_ && body.width() > 0 && body.height() > 0 ? 1 : 0;
}

void TInstallerChartReportLink::PaintPage(QPainter& painter, int, const QRectF& body) const {
    if (!chart_)
        return;
    // Laid out at a screen size of the page's proportions, then scaled onto
    // the page, so texts keep their size against the bars.
    QChart* chart = chart_->chart();
    if (!chart || !chart->scene())
        return;
    // The width is fixed and the height follows the page: a body of 480 by 640 gives a layout of
    // 960 by 1280, drawn at half size. As both rectangles have the same proportions, the picture
    // fills the body without a margin or distortion.
    const qreal width = 960;
    const QRectF laidOut(0, 0, width, width * body.height() / body.width());
    // This is the chart of the on-screen view, not a copy, so printing changes its geometry too.
    chart->setGeometry(laidOut);
    chart->scene()->render(&painter, body, laidOut);
}

// --- the frame ----------------------------------------------------------------

TInstallerReportFrame::TInstallerReportFrame(QWidget* parent)
    : QWidget(parent), model_(new TInstallerReportModel(this)), groups_(new TGridGroupModel(this)),
      installView_(new TGridView(this)), chartView_(new QChartView(this)), level_(new QStackedLayout(this)),
      reportLink_(std::make_unique<TGridReportLink>("InstallerReport", installView_)),
      chartLink_(std::make_unique<TInstallerChartReportLink>("InstallerChart", chartView_)) {
    setObjectName(QStringLiteral("InstallerReportFrame"));
    installView_->setObjectName(QStringLiteral("InstallView"));
    chartView_->setObjectName(QStringLiteral("InstallChartView"));
    level_->addWidget(installView_);
    level_->addWidget(chartView_);

    const QString technician = Q(Singularize(kInstallerReportNoun));
    // Records pass from the model through the group model, which makes a parent row per
    // technician, to the view, whose own proxy sorts them. Row numbers therefore differ between
    // the layers.
    groups_->SetSourceModel(model_);
    groups_->SetHeaderCaption(InstallerColumn, technician);
    groups_->SetHeaderCaption(BayColumn, QStringLiteral("Install bay"));
    groups_->SetGroupColumn(InstallerColumn);
    installView_->SetSourceModel(groups_);
    SetupGridView(installView_, false);
    // The technician stands in the group rows, so the column itself is hidden and the group
    // caption goes to the subject column, which stays visible.
    installView_->setColumnHidden(InstallerColumn, true);
    groups_->SetCaptionColumn(SubjectColumn);
    // The printout fits the columns to the page in these proportions.
    const std::pair<int, int> widths[] = {{SubjectColumn, 220}, {BayColumn, 170},   {TypeColumn, 120}, {DateColumn, 90},
                                          {StartColumn, 80},    {FinishColumn, 80}, {TotalColumn, 80}};
    for (const auto& [column, width] : widths)
        installView_->header()->resizeSection(column, width);
    installView_->SetHorizontalGridLines(true);
    installView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Technicians ascending are the groups' own order (kept whatever the
    // records sort by); within a group the records sort by date, latest
    // first, then by start and finish.
    // The group model lays its groups out in that order already, so a
    // group's row is its key.
    installView_->Proxy()->SetGroupCompareFunction(
        [](const QModelIndex& left, const QModelIndex& right) { return left.row() - right.row(); });
    installView_->SetSortKeys(
        {{DateColumn, Qt::DescendingOrder}, {StartColumn, Qt::AscendingOrder}, {FinishColumn, Qt::AscendingOrder}});
    installView_->SetFooterVisible(true);
    installView_->SetGroupFooterVisible(true);
    installView_->SetFooterSummary(TotalColumn, TSummaryKind::Sum);
    // Hour totals in the footers get the same format as the cells; the texts of other columns and
    // summaries pass through unchanged.
    installView_->SetFooterTextFunction([](int column, TSummaryKind kind, double value, const QString& text) {
        return column == TotalColumn && kind == TSummaryKind::Sum ? HoursText(value) : text;
    });

    // The view's own chart: a chart set in its place would leave the view's
    // first one to nobody.
    QChart* chart = chartView_->chart();
    chart->setObjectName(QStringLiteral("InstallChart"));
    chart->legend()->setAlignment(Qt::AlignRight);
    // PaintPage may render the chart straight after FillChart; with animations on it would catch
    // the bars while they are still growing.
    chart->setAnimationOptions(QChart::NoAnimation);
    chartView_->setRenderHint(QPainter::Antialiasing);

    reportLink_->AutoWidth = true;
    reportLink_->PageBreakAtGroups = true;
}

// The notice sits on the window, which may outlive the frame.
TInstallerReportFrame::~TInstallerReportFrame() { delete notice_; }

bool TInstallerReportFrame::ChartShown() const { return level_->currentWidget() == chartView_; }

namespace {

// The shop's work day of the scheduling options, which an all-day
// appointment counts as; the default day without the scheduling module.
TReportWorkDay ShopWorkDay() {
    // Only the time of day of the start is kept, and the finish is the start plus the length of
    // the day. Options of 45000.375 and 45000.75 give 0.375 and 0.75, that is 9:00 to 18:00. When
    // the end is not later than the start, the default day stands.
    TReportWorkDay day;
    if (SchedulingData) {
        const hvSchedulingOptions3& options = SchedulingData->GetSchedulingOptions();
        if (options.WorkDayEnd > options.WorkDayStart) {
            day.Start = options.WorkDayStart - std::floor(options.WorkDayStart);
            day.Finish = day.Start + (options.WorkDayEnd - options.WorkDayStart);
        }
    }
    return day;
}

} // namespace

void TInstallerReportFrame::FillGrid(std::vector<TInstallerReportRow> rows) {
    BeginGridFill(std::move(rows));
    // The hour is a budget not meant to run out, so the groups are sorted in this single call and
    // its result can be ignored.
    OrderGroups(TSliceBudget(std::chrono::hours(1)));
    installView_->expandAll();
}

// New rows mean new groups, so the count of sorted groups starts again at 0; OrderGroups must run
// afterwards.
void TInstallerReportFrame::BeginGridFill(std::vector<TInstallerReportRow> rows) {
    model_->SetRows(std::move(rows));
    groupsOrdered_ = 0;
}

// Returns true while groups are left. The position is kept in groupsOrdered_, so the next call
// goes on where this one stopped: with 5 groups and a budget spent after 2, it returns true and
// the next call starts at index 2.
bool TInstallerReportFrame::OrderGroups(const TSliceBudget& budget) {
    // The view's proxy sorts a group's records when it first counts them.
    TGridProxyModel& proxy = *installView_->Proxy();
    const int groups = proxy.rowCount();
    while (groupsOrdered_ < groups) {
        // The budget is looked at after a group is done, so even a spent one moves the work on by
        // a group and repeated calls come to an end.
        proxy.rowCount(proxy.index(groupsOrdered_++, 0));
        if (budget.Spent())
            return groupsOrdered_ < groups;
    }
    return false;
}

// The employee ids are passed as a function, so the accounting list is read, and populated when
// not fresh, at the moment InstallerChartValues calls it. Without an accounting session it returns
// no ids. This runs in the frame's thread, not on the worker.
void TInstallerReportFrame::FillChart(const hvScheduledInstall5Array& installs) {
    chartValues_ = InstallerChartValues(
        installs, resources_,
        [] {
            std::vector<std::string> ids;
            TAccountingSession* session = DeskAccounting();
            if (!session)
                return ids;
            TQBEmployeeList* employees = session->GetEmployees();
            if (!employees->IsFresh())
                session->PopulateEmployees();
            ids.reserve(static_cast<std::size_t>(employees->GetCount()));
            for (std::int32_t i = 0; i < employees->GetCount(); ++i)
                ids.push_back(employees->GetItem(i)->EmployeeId);
            return ids;
        },
        ShopWorkDay());

    QChart* chart = chartView_->chart();
    // The same chart serves every run, so the earlier bars and axes are taken off first; otherwise
    // each run would add its own beside them.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    QStringList categories;
    for (const std::string& category : chartValues_.Categories)
        categories << Q(category);
    auto* series = new QBarSeries;
    // One bar set per bay, holding one value per technician in the order of the categories. With
    // categories A and B, a bay with the hours 2 and 0 draws a bar of 2 at A and nothing at B.
    for (const TInstallerChartSeries& bay : chartValues_.Series) {
        auto* set = new QBarSet(Q(bay.Name));
        for (double hours : bay.Hours)
            *set << hours;
        series->append(set);
    }
    // A series can be attached only to an axis of the chart it belongs to, so the series and each
    // axis are added before attachAxis.
    chart->addSeries(series);
    auto* technicians = new QBarCategoryAxis;
    technicians->append(categories);
    technicians->setTitleText(Q(kInstallerReportNoun));
    chart->addAxis(technicians, Qt::AlignBottom);
    series->attachAxis(technicians);
    auto* hours = new QValueAxis;
    hours->setTitleText(QStringLiteral("Hours"));
    hours->setLabelFormat(QStringLiteral("%.1f"));
    chart->addAxis(hours, Qt::AlignLeft);
    series->attachAxis(hours);
    // Has to follow attachAxis, which gives the axis the range of the bars; this then widens that
    // range to round steps.
    hours->applyNiceNumbers();
}

void TInstallerReportFrame::ShowReport(bool chart, bool exportReport, TDateTime fromDate, TDateTime toDate) {
    // An earlier run may be reading or still sorting. Both are stopped before run_ is replaced,
    // since their later steps read run_ and would show old records under the new dates.
    read_.Cancel();
    fill_.Cancel();
    run_ = {chart, exportReport, fromDate, toDate, false};
    StartRead();
}

void TInstallerReportFrame::StartRead() {
    // Taken here: the session id may need a sign-in, which asks the user.
    call_ = BeginWorkerSchedulingCall(AppSessionManager());
    // A notice still standing from a cancelled run or from the first attempt is used again.
    if (!notice_)
        notice_ = new TProgressNotice(window(), QStringLiteral("Reading appointments..."));
    // The worker gets its own copies of all it reads.
    read_.Start(
        [call = call_, from = run_.From, to = InstallerReportQueryEnd(run_.To), resources = resources_,
         labels = EventLabels(), workDay = ShopWorkDay()] {
            auto read = std::make_shared<TRead>();
            std::unique_ptr<hvScheduledInstall5Array> installs;
            {
                // The figures of the call are only collected here, in the result, and ShowRead
                // logs them later. The inner block ends the timing before the rows are built, so
                // that work is not part of it.
                TRemoteCallTiming timing([&read](const std::string& name, std::int32_t size, std::int32_t ms) {
                    read->CallName = name;
                    read->CallSize = size;
                    read->CallMilliseconds = ms;
                });
                timing.Install(call.Message);
                call.Service->GetScheduledInstalls5(call.SessionId, from, to, installs);
            }
            // The rows are built before the array is moved into the result. When the service
            // returns no array, Installs stays null, which ShowRead takes as nothing to show.
            if (installs) {
                read->Rows = InstallerReportRows(*installs, resources, labels, workDay);
                read->Installs = std::move(installs);
            }
            return read;
        },
        [this](const std::shared_ptr<TRead>& read) { ShowRead(read); },
        [this](std::exception_ptr error) { ReadFailed(error); });
}

void TInstallerReportFrame::ReadFailed(std::exception_ptr error) {
    // A server that had forgotten the session: signed in again, the read is
    // made once more, as a call on the shared channel would be.
    if (!run_.SignedInAgain) {
        // When no new sign-in was made, the original error is reported below; when the sign-in or
        // the restart throws, that newer error takes its place.
        try {
            if (SignedInAgainAfter(AppSessionManager(), call_, error)) {
                // Set before the restart, so a second failure skips this branch and ends the run.
                run_.SignedInAgain = true;
                StartRead();
                return;
            }
        } catch (...) {
            error = std::current_exception();
        }
    }
    // The notice is removed before the error is handled, so it does not stay up beside an error
    // message.
    EndRun();
    HandleException(error);
    emit ReportFinished();
}

void TInstallerReportFrame::EndRun() {
    // StartRead tests notice_ and the destructor deletes it again, so it has to read as null once
    // the notice is gone.
    delete notice_;
    call_ = {};
}

void TInstallerReportFrame::ShowRead(const std::shared_ptr<TRead>& read) {
    EndRun();
    if (!read->CallName.empty())
        LogAppMethodCall(read->CallName, read->CallSize, read->CallMilliseconds);
    // The grid and chart are left as they were, so an earlier report stays in view.
    if (!read->Installs) {
        emit ReportFinished();
        return;
    }
    BeginGridFill(std::move(read->Rows));
    // Returning true asks for another slice; the last one goes on to the report. The captured
    // result keeps the appointments alive until then, as the chart is computed from them and not
    // from the rows moved out above.
    fill_.Start([this, read] {
        if (OrderGroups(TSliceBudget()))
            return true;
        ShowReportOf(*read->Installs);
        return false;
    });
}

void TInstallerReportFrame::ShowReportOf(const hvScheduledInstall5Array& installs) {
    // However the report ends, the run has.
    struct TFinished {
        TInstallerReportFrame* Frame;
        ~TFinished() { emit Frame->ReportFinished(); }
    } finished{this};
    // Comes after the sorting: expanding counts the records of every group, which would otherwise
    // sort them all in one go here.
    installView_->expandAll();
    FillChart(installs);
    level_->setCurrentWidget(run_.Chart ? static_cast<QWidget*>(chartView_) : installView_);
    // The export takes the grid even when the chart is shown. If it returns false, the run falls
    // through to the preview.
    if (run_.Export && ExportGridToChosenFile(window(), *installView_))
        return;
    const QLocale locale;
    TReportLink& link = run_.Chart ? static_cast<TReportLink&>(*chartLink_) : *reportLink_;
    link.ReportTitle =
        InstallerReportTitle(kInstallerReportNoun, S(locale.toString(DateOf(run_.From), QLocale::ShortFormat)),
                             S(locale.toString(DateOf(run_.To), QLocale::ShortFormat)));
    link.Creator = "Quillmark, Inc.";
    // Without a print system the report is still shown in the frame, just not previewed.
    if (TPrintSystem* printing = AppPrintSystem())
        printing->PreviewReport(link, true, true);
}

} // namespace torvane
