#pragma once
// TInstallerReportFrame: reads the appointments of a span from the
// scheduling service and gives them out as the installer activity report:
// a grid grouped by technician (previewed or exported to a file) or a bar
// chart of hours per technician and bay (previewed). The settings form
// makes one for each output and frees it once the report has ended.
//
// The read and the records made of it run on a worker, so the window stays
// live while a year of appointments comes in; the window's thread only
// shows them, ordering the technicians' records in slices.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "app/kit/BackgroundWork.h"
#include "app/kit/ProgressNotice.h"
#include "app/kit/ReportLink.h"
#include "app/kit/SlicedWork.h"
#include "platform/SysUtils.h"
#include "scheduling/core/InstallerReport.h"
#include "scheduling/core/SchedulerStorage.h"
#include "scheduling/core/SchedulingCall.h"

class QChart;
class QChartView;
class QStackedLayout;

namespace torvane {

class hvScheduledInstall5Array;
class TGridGroupModel;
class TGridView;
class TInstallerReportModel;

// The chart as a printout: the chart view drawn over the page's body.
class TInstallerChartReportLink : public TPaintedReportLink {
public:
    TInstallerChartReportLink(std::string name, QChartView* chart);
    int PageCount(const QSizeF& body) const override;
    void PaintPage(QPainter& painter, int page, const QRectF& body) const override;

private:
    QChartView* chart_;
};

class TInstallerReportFrame : public QWidget {
    Q_OBJECT
public:
    // The grid's columns.
    enum { InstallerColumn, SubjectColumn, BayColumn, TypeColumn, DateColumn, StartColumn, FinishColumn, TotalColumn };

    explicit TInstallerReportFrame(QWidget* parent = nullptr);
    ~TInstallerReportFrame() override;

    // The scheduler storage's resources (the bays).
    void SetResources(const std::vector<TSchedulerResource>& resources) { resources_ = resources; }
    const std::vector<TSchedulerResource>& Resources() const { return resources_; }

    // Starts reading the span's appointments; once they are in, shows the
    // chart or the grid and, with Export, writes the grid to the file the
    // user picks, else (also when no file was picked) previews the report.
    // A notice shows over the window while the read takes more than a
    // second. Another ShowReport, or the frame's end, drops a read under
    // way. ReportFinished follows every run that is not dropped, whether it
    // showed its report or failed (the failure goes to the application's
    // error handling).
    void ShowReport(bool chart, bool exportReport, TDateTime fromDate, TDateTime toDate);
    // A run is under way: its read, or the grid's fill from it.
    bool Running() const { return read_.Busy() || fill_.Busy(); }

    // The steps of showing a read, open to tests and benchmarks: the grid
    // filled at once, and the chart.
    void FillGrid(std::vector<TInstallerReportRow> rows);
    void FillChart(const hvScheduledInstall5Array& installs);

    TGridView* InstallView() const { return installView_; }
    QChartView* InstallChartView() const { return chartView_; }
    // Whether the level shows the chart (else the table).
    bool ChartShown() const;
    const TInstallerChart& ChartValues() const { return chartValues_; }
    TGridReportLink& ReportLink() { return *reportLink_; }
    TInstallerChartReportLink& ChartReportLink() { return *chartLink_; }
    // The notice over the window while a read takes long (null otherwise).
    TProgressNotice* Notice() const { return notice_; }

signals:
    void ReportFinished();

private:
    // What one run asks for.
    struct TRun {
        bool Chart = false;
        bool Export = false;
        TDateTime From = 0;
        TDateTime To = 0;
        // Made again once after the server had forgotten the session.
        bool SignedInAgain = false;
    };
    // What the worker hands the window's thread: the records, and the
    // appointments for the chart (null when the service answered none).
    struct TRead {
        std::vector<TInstallerReportRow> Rows;
        std::shared_ptr<const hvScheduledInstall5Array> Installs;
        // The call as the method-call log shows it, logged on the window's
        // thread.
        std::string CallName;
        std::int32_t CallSize = 0;
        std::int32_t CallMilliseconds = 0;
    };
    void StartRead();
    void ShowRead(const std::shared_ptr<TRead>& read);
    // The grid's fill in steps: the records in, then each technician's
    // records put in order (as many as the budget allows: true while some
    // are left), then the groups expanded.
    void BeginGridFill(std::vector<TInstallerReportRow> rows);
    bool OrderGroups(const TSliceBudget& budget);
    void ShowReportOf(const hvScheduledInstall5Array& installs);
    void ReadFailed(std::exception_ptr error);
    void EndRun();

    std::vector<TSchedulerResource> resources_;
    TInstallerReportModel* model_;
    TGridGroupModel* groups_;
    TGridView* installView_;
    QChartView* chartView_;
    QStackedLayout* level_;
    TInstallerChart chartValues_;
    std::unique_ptr<TGridReportLink> reportLink_;
    std::unique_ptr<TInstallerChartReportLink> chartLink_;
    TRun run_;
    TSchedulingCall call_;
    QPointer<TProgressNotice> notice_;
    int groupsOrdered_ = 0;
    // Last, so that their end drops a read or a fill before anything they
    // would touch.
    TBackgroundWork read_;
    TSlicedWork fill_;
};

} // namespace torvane
