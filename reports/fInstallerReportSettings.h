#pragma once
// TInstallerReportSettingsForm: chooses the span of the installer activity
// report (last month, this month or dates of the user's own) and its output:
// "Report" previews the grid, "Chart" the chart, "Export" writes the grid to
// a file. Each output runs on a report frame of its own, freed once it has
// ended; a new output, or closing the form, drops one still reading.
#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "app/kit/ReportDateGroup.h"
#include "scheduling/core/InstallerReport.h"
#include "scheduling/core/SchedulerStorage.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;

namespace torvane {

class TInstallerReportFrame;

class TInstallerReportSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TInstallerReportSettingsForm(QWidget* parent = nullptr);
    ~TInstallerReportSettingsForm() override;

    // The scheduler storage's resources, handed to every report frame.
    void SetResources(const std::vector<TSchedulerResource>& resources) { resources_ = resources; }
    const std::vector<TSchedulerResource>& Resources() const { return resources_; }

    void FormCreate();
    void LastMonthRadioButtonClick() { ChooseSpan(TInstallerReportSpan::LastMonth); }
    void ThisMonthRadioButtonClick() { ChooseSpan(TInstallerReportSpan::ThisMonth); }
    void CustomRadioButtonClick() { ChooseSpan(TInstallerReportSpan::Custom); }
    void PngBitBtn1Click() { RunReport(false, false); } // Report
    void PngBitBtn3Click() { RunReport(true, false); }  // Chart
    void PngBitBtn4Click() { RunReport(false, true); }  // Export
    void HelpButtonClick();

    QLabel* TitleLabel() const { return titleLabel_; }
    QRadioButton* LastMonthRadioButton() const { return dates_.Choices[0]; }
    QRadioButton* ThisMonthRadioButton() const { return dates_.Choices[1]; }
    QRadioButton* CustomRadioButton() const { return dates_.Choices[2]; }
    QLabel* LastMonthLabel() const { return dates_.Explanations[0]; }
    QLabel* ThisMonthLabel() const { return dates_.Explanations[1]; }
    QLabel* CustomLabel() const { return dates_.Explanations[2]; }
    QLabel* FromLabel() const { return dates_.FromLabel; }
    QLabel* ToLabel() const { return dates_.ToLabel; }
    QDateEdit* FromEdit() const;
    QDateEdit* ToEdit() const;
    QPushButton* HelpButton() const { return helpButton_; }
    // The frame of the output running now (null when none).
    TInstallerReportFrame* RunningReport() const { return report_.get(); }

    // The day the spans count from (today unless set; tests set it).
    void SetToday(QDate today);

private:
    void ChooseSpan(TInstallerReportSpan span);
    void SetTexts();
    void RunReport(bool chart, bool exportReport);
    QDate Today() const { return today_.isValid() ? today_ : QDate::currentDate(); }

    std::vector<TSchedulerResource> resources_;
    QDate today_;
    TInstallerReportSpan span_ = TInstallerReportSpan::LastMonth;
    QLabel* titleLabel_;
    TReportDateGroup dates_;
    QPushButton* helpButton_;
    std::unique_ptr<TInstallerReportFrame> report_;
};

// Opens the settings form modally with the scheduler storage's resources
// (the Installer History command).
void ShowInstallerReportSettings(QWidget* parent);

// Answers the form in place of showing it (tests press its buttons and
// return the result); an empty hook shows the form again. Answers the old
// hook.
using TInstallerReportFormHook = std::function<int(TInstallerReportSettingsForm& form)>;
TInstallerReportFormHook SetInstallerReportFormHook(TInstallerReportFormHook hook);

} // namespace torvane
