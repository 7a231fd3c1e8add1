#include "fListReportSettings.h"

#include <QDate>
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
#include "app/kit/NullableDateEdit.h"
#include "app/kit/PopupEdit.h"
#include "sales/AmountEdit.h"
#include "sales/CustomerPopup.h"
#include "sales/ListSearchFrame.h"
#include "utils/ExceptionChain.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kTitleImage = 128;

QDate DateOfDay(TDateTime value) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(value)); }

} // namespace

TListReportSettingsForm::TListReportSettingsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ListReportSettingsForm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const TDialogHeader header = CreateDialogHeader(this, QStringLiteral("TitlePanel"), kTitleImage, 48, QString());
    titleLabel_ = header.Panel->findChild<QLabel*>(QStringLiteral("HeaderLabel"));
    QVBoxLayout* body = LayOutBelowHeader(this, header, QMargins(12, 4, 12, 0));
    descLabel_ = CreateInfoLabel(QString(), this);
    descLabel_->setObjectName(QStringLiteral("DescLabel"));
    body->addWidget(descLabel_);
    choices_ = new QVBoxLayout;
    body->addLayout(choices_);

    auto* criteria = new QGridLayout;
    customerEdit_ = new TPopupEdit(this);
    customerEdit_->setObjectName(QStringLiteral("CustomerPopupEdit"));
    AttachCustomerPicker(customerEdit_);
    fromBalanceEdit_ = new TAmountEdit(this);
    fromBalanceEdit_->setObjectName(QStringLiteral("FromBalanceEdit"));
    toBalanceEdit_ = new TAmountEdit(this);
    toBalanceEdit_->setObjectName(QStringLiteral("ToBalanceEdit"));
    criteria->addWidget(new QLabel(QStringLiteral("Customer:"), this), 0, 0);
    criteria->addWidget(customerEdit_, 0, 1, 1, 3);
    criteria->addWidget(new QLabel(QStringLiteral("Amount:"), this), 1, 0);
    criteria->addWidget(fromBalanceEdit_, 1, 1);
    criteria->addWidget(new QLabel(QStringLiteral("To:"), this), 1, 2);
    criteria->addWidget(toBalanceEdit_, 1, 3);
    body->addLayout(criteria);

    auto* dates = new QGroupBox(QStringLiteral("Date"), this);
    dates->setObjectName(QStringLiteral("DateGroupBox"));
    auto* dateLayout = new QGridLayout(dates);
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
    todayRadio_ = choice("TodayRadioButton");
    thisMonthRadio_ = choice("ThisMonthRadioButton");
    customRadio_ = choice("CustomRadioButton");
    customRadio_->setText(QStringLiteral("Custom date span"));
    todayLabel_ = explanation("TodayLabel");
    thisMonthLabel_ = explanation("ThisMonthLabel");
    customLabel_ = explanation("CustomLabel");
    fromLabel_ = new QLabel(QStringLiteral("From:"), dates);
    fromLabel_->setObjectName(QStringLiteral("FromLabel"));
    toLabel_ = new QLabel(QStringLiteral("To:"), dates);
    toLabel_->setObjectName(QStringLiteral("ToLabel"));
    fromEdit_ = new TNullableDateEdit(dates);
    fromEdit_->setObjectName(QStringLiteral("FromEdit"));
    toEdit_ = new TNullableDateEdit(dates);
    toEdit_->setObjectName(QStringLiteral("ToEdit"));
    dateLayout->addWidget(todayRadio_, 0, 0, 1, 4);
    dateLayout->addWidget(todayLabel_, 1, 0, 1, 4);
    dateLayout->addWidget(thisMonthRadio_, 2, 0, 1, 4);
    dateLayout->addWidget(thisMonthLabel_, 3, 0, 1, 4);
    dateLayout->addWidget(customRadio_, 4, 0, 1, 4);
    dateLayout->addWidget(customLabel_, 5, 0, 1, 4);
    dateLayout->addWidget(fromLabel_, 6, 0);
    dateLayout->addWidget(fromEdit_, 6, 1);
    dateLayout->addWidget(toLabel_, 6, 2);
    dateLayout->addWidget(toEdit_, 6, 3);
    body->addWidget(dates);

    buttons_ = new QHBoxLayout;
    helpButton_ = new QPushButton(QStringLiteral("Help"), this);
    helpButton_->setObjectName(QStringLiteral("HelpButton"));
    chartButton_ = new QPushButton(QStringLiteral("Chart"), this);
    chartButton_->setObjectName(QStringLiteral("PngBitBtn3"));
    chartButton_->hide();
    reportButton_ = new QPushButton(QStringLiteral("Report"), this);
    reportButton_->setObjectName(QStringLiteral("PngBitBtn1"));
    reportButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("PngBitBtn2"));
    buttons_->addWidget(helpButton_);
    buttons_->addWidget(chartButton_);
    buttons_->addStretch(1);
    buttons_->addWidget(reportButton_);
    buttons_->addWidget(cancelButton_);
    body->addLayout(buttons_);

    connect(todayRadio_, &QRadioButton::clicked, this, [this] { ChooseDates(TReportDateChoice::Today); });
    connect(thisMonthRadio_, &QRadioButton::clicked, this, [this] { ChooseDates(TReportDateChoice::ThisMonth); });
    connect(customRadio_, &QRadioButton::clicked, this, [this] { ChooseDates(TReportDateChoice::Custom); });
    connect(reportButton_, &QPushButton::clicked, this, Guarded([this] { Report(); }));
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton_, &QPushButton::clicked, this, [this] { ShowHelpContext(helpContext_); });
    helpButton_->setVisible(HelpCommandVisible());
    SetVistaFont(this);
    ChooseDates(TReportDateChoice::Today);
    SetTexts();
}

TListReportSettingsForm::~TListReportSettingsForm() = default;

void TListReportSettingsForm::SetItemNoun(const std::string& noun) {
    itemNoun_ = noun;
    SetTexts();
}

void TListReportSettingsForm::SetItemsNoun(const std::string& noun) {
    itemsNoun_ = noun;
    SetTexts();
}

void TListReportSettingsForm::SetTexts() {
    const QDate today = QDate::currentDate();
    const QLocale locale;
    const TListReportTexts texts = ListReportTexts(
        itemNoun_, itemsNoun_, S(locale.toString(today, QLocale::ShortFormat)),
        S(locale.toString(today, QStringLiteral("MMMM yyyy"))), S(locale.toString(today, QStringLiteral("MMMM"))));
    setWindowTitle(Q(texts.Caption));
    titleLabel_->setText(Q(texts.Title));
    descLabel_->setText(Q(texts.Description));
    todayRadio_->setText(Q(texts.TodayChoice));
    todayLabel_->setText(Q(texts.TodayExplanation));
    thisMonthRadio_->setText(Q(texts.ThisMonthChoice));
    thisMonthLabel_->setText(Q(texts.ThisMonthExplanation));
    customLabel_->setText(Q(texts.CustomExplanation));
}

void TListReportSettingsForm::ChooseDates(TReportDateChoice choice) {
    todayRadio_->setChecked(choice == TReportDateChoice::Today);
    thisMonthRadio_->setChecked(choice == TReportDateChoice::ThisMonth);
    customRadio_->setChecked(choice == TReportDateChoice::Custom);
    if (choice != TReportDateChoice::Custom) {
        const TReportDateSpan span = ReportDateSpan(choice, DateTimeOfDay(QDate::currentDate()));
        fromEdit_->SetDate(DateOfDay(span.From));
        toEdit_->SetDate(DateOfDay(span.To));
    }
    todayLabel_->setEnabled(choice == TReportDateChoice::Today);
    thisMonthLabel_->setEnabled(choice == TReportDateChoice::ThisMonth);
    customLabel_->setEnabled(choice == TReportDateChoice::Custom);
    const bool custom = choice == TReportDateChoice::Custom;
    for (QWidget* widget : {static_cast<QWidget*>(fromLabel_), static_cast<QWidget*>(toLabel_),
                            static_cast<QWidget*>(fromEdit_), static_cast<QWidget*>(toEdit_)})
        widget->setEnabled(custom);
}

TListCriteria TListReportSettingsForm::Criteria() const {
    TListCriteria criteria;
    criteria.CustomerFullName = S(customerEdit_->Text());
    criteria.FromDate = DateTimeOfDay(fromEdit_->Date());
    criteria.ToDate = DateTimeOfDay(toEdit_->Date());
    criteria.LowerAmount = fromBalanceEdit_->Value();
    criteria.UpperAmount = toBalanceEdit_->Value();
    return criteria;
}

} // namespace torvane
