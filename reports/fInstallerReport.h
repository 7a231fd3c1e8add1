#pragma once
// TInstallerReportFrame: reads the appointments of a span from the
// scheduling service and gives them out as the installer activity report:
// a grid grouped by technician (previewed or exported to a file) or a bar
// chart of hours per technician and bay (previewed). The settings form
// makes one for each output and frees it afterwards.
#include <QWidget>
#include <memory>
#include <vector>

#include "app/kit/ReportLink.h"
#include "platform/SysUtils.h"
#include "scheduling/core/InstallerReport.h"
#include "scheduling/core/SchedulerStorage.h"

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

    // Reads the span's appointments and shows the chart or the grid; with
    // Export, the grid goes to the file the user picks, else (also when no
    // file was picked) the report is previewed.
    void ShowReport(bool chart, bool exportReport, TDateTime fromDate, TDateTime toDate);

    // The steps of ShowReport, open to tests.
    void FillGrid(hvScheduledInstall5Array& installs);
    void FillChart(hvScheduledInstall5Array& installs);

    TGridView* InstallView() const { return installView_; }
    QChartView* InstallChartView() const { return chartView_; }
    // Whether the level shows the chart (else the table).
    bool ChartShown() const;
    const TInstallerChart& ChartValues() const { return chartValues_; }
    TGridReportLink& ReportLink() { return *reportLink_; }
    TInstallerChartReportLink& ChartReportLink() { return *chartLink_; }

private:
    std::vector<TSchedulerResource> resources_;
    TInstallerReportModel* model_;
    TGridGroupModel* groups_;
    TGridView* installView_;
    QChartView* chartView_;
    QStackedLayout* level_;
    TInstallerChart chartValues_;
    std::unique_ptr<TGridReportLink> reportLink_;
    std::unique_ptr<TInstallerChartReportLink> chartLink_;
};

} // namespace torvane
