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

    auto* dates = new QGroupBox(QStringLiteral("Date"), this);
    dates->setObjectName(QStringLiteral("DateGroupBox"));
    auto* grid = new QGridLayout(dates);
    const auto choice = [dates](const char* name) {
        auto* button = new QRadioButton(dates);
        button->setObjectName(QString::fromUtf8(name));
        return button;
    };
    const auto explanation = [dates](const char* name) {
        auto* label = new QLabel(dates);
        label->setObjectName(QString::fromUtf8(name));
        label->setWordWrap(true);
        label->setIndent(20);
        return label;
    };
    const auto dateEdit = [dates](const char* name) {
        auto* edit = new QDateEdit(dates);
        edit->setObjectName(QString::fromUtf8(name));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
        return edit;
    };
    lastMonthRadio_ = choice("LastMonthRadioButton");
    thisMonthRadio_ = choice("ThisMonthRadioButton");
    customRadio_ = choice("CustomRadioButton");
    customRadio_->setText(QStringLiteral("Custom date span"));
    lastMonthLabel_ = explanation("LastMonthLabel");
    thisMonthLabel_ = explanation("ThisMonthLabel");
    customLabel_ = explanation("CustomLabel");
    fromLabel_ = new QLabel(QStringLiteral("From:"), dates);
    fromLabel_->setObjectName(QStringLiteral("FromLabel"));
    toLabel_ = new QLabel(QStringLiteral("To:"), dates);
    toLabel_->setObjectName(QStringLiteral("ToLabel"));
    fromEdit_ = dateEdit("FromEdit");
    toEdit_ = dateEdit("ToEdit");
    grid->addWidget(lastMonthRadio_, 0, 0, 1, 4);
    grid->addWidget(lastMonthLabel_, 1, 0, 1, 4);
    grid->addWidget(thisMonthRadio_, 2, 0, 1, 4);
    grid->addWidget(thisMonthLabel_, 3, 0, 1, 4);
    grid->addWidget(customRadio_, 4, 0, 1, 4);
    grid->addWidget(customLabel_, 5, 0, 1, 4);
    grid->addWidget(fromLabel_, 6, 0);
    grid->addWidget(fromEdit_, 6, 1);
    grid->addWidget(toLabel_, 6, 2);
    grid->addWidget(toEdit_, 6, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    body->addWidget(dates);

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

    connect(lastMonthRadio_, &QRadioButton::clicked, this, [this] { LastMonthRadioButtonClick(); });
    connect(thisMonthRadio_, &QRadioButton::clicked, this, [this] { ThisMonthRadioButtonClick(); });
    connect(customRadio_, &QRadioButton::clicked, this, [this] { CustomRadioButtonClick(); });
    connect(report, &QPushButton::clicked, this, Guarded([this] { PngBitBtn1Click(); }));
    connect(chart, &QPushButton::clicked, this, Guarded([this] { PngBitBtn3Click(); }));
    connect(exporter, &QPushButton::clicked, this, Guarded([this] { PngBitBtn4Click(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton_, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
    FormCreate();
}

TInstallerReportSettingsForm::~TInstallerReportSettingsForm() = default;

void TInstallerReportSettingsForm::FormCreate() {
    SetVistaFont(this);
    helpButton_->setVisible(HelpCommandVisible());
    ChooseSpan(TInstallerReportSpan::LastMonth);
    SetTexts();
}

void TInstallerReportSettingsForm::SetToday(QDate today) {
    today_ = today;
    if (span_ != TInstallerReportSpan::Custom)
        ChooseSpan(span_);
    SetTexts();
}

void TInstallerReportSettingsForm::SetTexts() {
    const QLocale locale;
    const QDate today = Today();
    const QDate lastMonth = DateOfDay(InstallerReportDates(TInstallerReportSpan::LastMonth, DayOf(today)).From);
    const TInstallerReportTexts texts = InstallerReportTexts(
        kInstallerReportNoun, S(locale.toString(lastMonth, QStringLiteral("MMMM yyyy"))),
        S(locale.toString(lastMonth, QStringLiteral("MMMM"))), S(locale.toString(today, QStringLiteral("MMMM yyyy"))),
        S(locale.toString(today, QStringLiteral("MMMM"))));
    setWindowTitle(Q(texts.Caption));
    titleLabel_->setText(Q(texts.Title));
    lastMonthRadio_->setText(Q(texts.LastMonthChoice));
    lastMonthLabel_->setText(Q(texts.LastMonthExplanation));
    thisMonthRadio_->setText(Q(texts.ThisMonthChoice));
    thisMonthLabel_->setText(Q(texts.ThisMonthExplanation));
    customLabel_->setText(Q(texts.CustomExplanation));
}

void TInstallerReportSettingsForm::ChooseSpan(TInstallerReportSpan span) {
    span_ = span;
    lastMonthRadio_->setChecked(span == TInstallerReportSpan::LastMonth);
    thisMonthRadio_->setChecked(span == TInstallerReportSpan::ThisMonth);
    customRadio_->setChecked(span == TInstallerReportSpan::Custom);
    if (span != TInstallerReportSpan::Custom) {
        const TInstallerReportDates dates = InstallerReportDates(span, DayOf(Today()));
        fromEdit_->setDate(DateOfDay(dates.From));
        toEdit_->setDate(DateOfDay(dates.To));
    }
    lastMonthLabel_->setEnabled(span == TInstallerReportSpan::LastMonth);
    thisMonthLabel_->setEnabled(span == TInstallerReportSpan::ThisMonth);
    customLabel_->setEnabled(span == TInstallerReportSpan::Custom);
    const bool custom = span == TInstallerReportSpan::Custom;
    for (QWidget* widget : {static_cast<QWidget*>(fromLabel_), static_cast<QWidget*>(fromEdit_),
                            static_cast<QWidget*>(toLabel_), static_cast<QWidget*>(toEdit_)})
        widget->setEnabled(custom);
}

void TInstallerReportSettingsForm::HelpButtonClick() { ShowHelpContext(kHelpContext); }

void TInstallerReportSettingsForm::RunReport(bool chart, bool exportReport) {
    // A frame of its own for each output, freed however the report ends.
    const std::unique_ptr<TInstallerReportFrame> frame = std::make_unique<TInstallerReportFrame>(this);
    frame->hide();
    frame->SetResources(resources_);
    frame->ShowReport(chart, exportReport, DayOf(fromEdit_->date()), DayOf(toEdit_->date()));
}

void ShowInstallerReportSettings(QWidget* parent) {
    TInstallerReportSettingsForm form(parent);
    if (TSchedulingData* scheduling = SchedulingData)
        form.SetResources(scheduling->SchedulerStorage().Resources());
    if (const TInstallerReportFormHook& hook = FormHook())
        hook(form);
    else
        form.exec();
}

TInstallerReportFormHook SetInstallerReportFormHook(TInstallerReportFormHook hook) {
    std::swap(FormHook(), hook);
    return hook;
}

} // namespace torvane
