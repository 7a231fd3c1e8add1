/*
 * Turns the user's choice of span and output into one run of a TInstallerReportFrame. ChooseSpan
 * writes a month span's dates into the two date edits, and RunReport reads those edits and not the
 * span, so the edits alone decide a run's dates. Today() gives the day the spans count from, which
 * SetToday can pin. ShowInstallerReportSettings is the way in: it loads the bays, copies them into
 * the form and then shows the form or hands it to the hook.
 */
#include "fInstallerReportSettings.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/kit/AppHelp.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridTableModel.h"
#include "reports/fInstallerReport.h"
#include "scheduling/core/InstallerReport.h"
#include "scheduling/dmScheduling.h"
#include "utils/ExceptionChain.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kHelpContext = 48;
constexpr int kTitleImage = 110;

QDate DateOfDay(TDateTime value) { return TGridTableModel::DateTimeOf(value).date(); }
// Day numbers count from 30 December 1899, so 31 December 1899 gives 1 and 1 January 1900 gives 2.
// The result has no time of day, so both dates reach the report as whole days.
TDateTime DayOf(QDate date) { return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(date)); }

TInstallerReportFormHook& FormHook() {
    static TInstallerReportFormHook hook;
    return hook;
}

} // namespace

TInstallerReportSettingsForm::TInstallerReportSettingsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InstallerReportSettingsForm"));
    setWindowTitle(QStringLiteral("Installer Reporting"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const TDialogHeader header = CreateDialogHeader(this, QStringLiteral("TitlePanel"), kTitleImage, 48, QString());
    titleLabel_ = header.Panel->findChild<QLabel*>(QStringLiteral("HeaderLabel"));
    QVBoxLayout* body = LayOutBelowHeader(this, header, QMargins(12, 4, 12, 0));

    // The names stand in the order last month, this month, custom. The form's accessors and
    // ChooseSpan use the same indexes 0, 1 and 2, so a new order has to be made in each place.
    dates_ = CreateReportDateGroup(this,
                                   {{"LastMonthRadioButton", "ThisMonthRadioButton", "CustomRadioButton"},
                                    {"LastMonthLabel", "ThisMonthLabel", "CustomLabel"}},
                                   [](QWidget* box, const char* name) {
                                       // FromEdit and ToEdit cast the group's editors back to
                                       // QDateEdit unchecked, so this maker must go on returning
                                       // one.
                                       auto* edit = new QDateEdit(box);
                                       edit->setObjectName(QString::fromUtf8(name));
                                       edit->setCalendarPopup(true);
                                       edit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
                                       return edit;
                                   });
    dates_.Layout->setColumnStretch(1, 1);
    dates_.Layout->setColumnStretch(3, 1);
    body->addWidget(dates_.Box);

    auto* buttons = new QHBoxLayout;
    helpButton_ = new QPushButton(QStringLiteral("Help"), this);
    helpButton_->setObjectName(QStringLiteral("HelpButton"));
    auto* report = new QPushButton(QStringLiteral("Report"), this);
    report->setObjectName(QStringLiteral("PngBitBtn1"));
    report->setDefault(true);
    auto* chart = new QPushButton(QStringLiteral("Chart"), this);
    chart->setObjectName(QStringLiteral("PngBitBtn3"));
    auto* exporter = new QPushButton(QStringLiteral("Export"), this);
    exporter->setObjectName(QStringLiteral("PngBitBtn4"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("PngBitBtn2"));
    buttons->addWidget(helpButton_);
    buttons->addStretch(1);
    buttons->addWidget(report);
    buttons->addWidget(chart);
    buttons->addWidget(exporter);
    buttons->addWidget(cancel);
    body->addLayout(buttons);

    connect(LastMonthRadioButton(), &QRadioButton::clicked, this, [this] { LastMonthRadioButtonClick(); });
    connect(ThisMonthRadioButton(), &QRadioButton::clicked, this, [this] { ThisMonthRadioButtonClick(); });
    connect(CustomRadioButton(), &QRadioButton::clicked, this, [this] { CustomRadioButtonClick(); });
    // RunReport passes exceptions on, and Qt does not support one leaving a slot, so the output
    // buttons go through Guarded.
    connect(report, &QPushButton::clicked, this, Guarded([this] { PngBitBtn1Click(); }));
    connect(chart, &QPushButton::clicked, this, Guarded([this] { PngBitBtn3Click(); }));
    connect(exporter, &QPushButton::clicked, this, Guarded([this] { PngBitBtn4Click(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton_, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
    FormCreate();
}

TInstallerReportSettingsForm::~TInstallerReportSettingsForm() = default;

QDateEdit* TInstallerReportSettingsForm::FromEdit() const { return static_cast<QDateEdit*>(dates_.FromEdit); }
QDateEdit* TInstallerReportSettingsForm::ToEdit() const { return static_cast<QDateEdit*>(dates_.ToEdit); }

void TInstallerReportSettingsForm::FormCreate() {
    SetVistaFont(this);
    helpButton_->setVisible(HelpCommandVisible());
    ChooseSpan(TInstallerReportSpan::LastMonth);
    SetTexts();
}

// Recounts a month span from the new day but leaves the dates of a custom span alone. The texts
// are renewed either way, since they name both months whatever the choice is.
void TInstallerReportSettingsForm::SetToday(QDate today) {
    today_ = today;
    if (span_ != TInstallerReportSpan::Custom)
        ChooseSpan(span_);
    SetTexts();
}

void TInstallerReportSettingsForm::SetTexts() {
    const QLocale locale;
    const QDate today = Today();
    // This date serves only to name the month: a From of 1 February 2024 gives "February 2024" and
    // "February" in an English locale.
    const QDate lastMonth = DateOfDay(InstallerReportDates(TInstallerReportSpan::LastMonth, DayOf(today)).From);
    const TInstallerReportTexts texts = InstallerReportTexts(
        kInstallerReportNoun, S(locale.toString(lastMonth, QStringLiteral("MMMM yyyy"))),
        S(locale.toString(lastMonth, QStringLiteral("MMMM"))), S(locale.toString(today, QStringLiteral("MMMM yyyy"))),
        S(locale.toString(today, QStringLiteral("MMMM"))));
    setWindowTitle(Q(texts.Caption));
    titleLabel_->setText(Q(texts.Title));
    LastMonthRadioButton()->setText(Q(texts.LastMonthChoice));
    LastMonthLabel()->setText(Q(texts.LastMonthExplanation));
    ThisMonthRadioButton()->setText(Q(texts.ThisMonthChoice));
    ThisMonthLabel()->setText(Q(texts.ThisMonthExplanation));
    CustomLabel()->setText(Q(texts.CustomExplanation));
}

// Choosing Custom changes no dates, so the edits keep those of the span before it as a starting
// point.
void TInstallerReportSettingsForm::ChooseSpan(TInstallerReportSpan span) {
    span_ = span;
    dates_.ShowChoice(span == TInstallerReportSpan::LastMonth ? 0 : span == TInstallerReportSpan::ThisMonth ? 1 : 2);
    if (span != TInstallerReportSpan::Custom) {
        const TInstallerReportDates dates = InstallerReportDates(span, DayOf(Today()));
        FromEdit()->setDate(DateOfDay(dates.From));
        ToEdit()->setDate(DateOfDay(dates.To));
    }
}

void TInstallerReportSettingsForm::HelpButtonClick() { ShowHelpContext(kHelpContext); }

void TInstallerReportSettingsForm::RunReport(bool chart, bool exportReport) {
    // A frame of its own for each output, freed once its report has ended;
    // the frame of an output still reading goes with its read.
    report_ = std::make_unique<TInstallerReportFrame>(this);
    TInstallerReportFrame* frame = report_.get();
    frame->hide();
    frame->SetResources(resources_);
    // The signal comes from the frame's own code, so deleting the frame on the spot would destroy
    // it under a running method. release empties report_ at once, while deleteLater waits for the
    // event loop. The comparison keeps a replaced frame from releasing its successor.
    connect(frame, &TInstallerReportFrame::ReportFinished, this, [this, frame] {
        if (report_.get() == frame)
            report_.release()->deleteLater();
    });
    try {
        frame->ShowReport(chart, exportReport, DayOf(FromEdit()->date()), DayOf(ToEdit()->date()));
    } catch (...) {
        // After a throw the frame is dropped here and does not wait for a ReportFinished. Had the
        // signal already come, report_ would be empty and the reset would do nothing.
        report_.reset();
        throw;
    }
}

void ShowInstallerReportSettings(QWidget* parent) {
    TInstallerReportSettingsForm form(parent);
    if (TSchedulingData* scheduling = SchedulingData) {
        // The bays and the labels' captions load with the report, not only
        // with the schedule page.
        scheduling->EnsureReportLookups(scheduling->SchedulerStorage());
        // SetResources copies the list, so it has to follow the loading of the lookups; bays
        // loaded later would not reach this form.
        form.SetResources(scheduling->SchedulerStorage().Resources());
    }
    if (const TInstallerReportFormHook& hook = FormHook())
        hook(form);
    else
        form.exec();
}

// After the swap the parameter holds the former hook, which is answered so that a caller can put
// it back.
TInstallerReportFormHook SetInstallerReportFormHook(TInstallerReportFormHook hook) {
    std::swap(FormHook(), hook);
    return hook;
}

} // namespace torvane
