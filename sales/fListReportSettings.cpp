/*
 * Builds the common settings dialog of the list reports and turns its fields into search criteria.
 * The constructor lays out the widgets, connects the buttons, then picks today's dates and fills
 * in the texts. Both noun setters rebuild the texts, so a derived dialog can name its items after
 * the base is constructed. The two date edits hold the span for every choice: ChooseDates writes
 * them and Criteria reads them back without looking at the radio buttons.
 */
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

// Day 0 of a TDateTime is 30 December 1899 and the cast drops the time of day, so 2.75 gives 1
// January 1900.
QDate DateOfDay(TDateTime value) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(value)); }

} // namespace

TListReportSettingsForm::TListReportSettingsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ListReportSettingsForm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const TDialogHeader header = CreateDialogHeader(this, QStringLiteral("TitlePanel"), kTitleImage, 48, QString());
    // SetTexts writes to this label without a null check, so the header panel must contain a child
    // named "HeaderLabel".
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

    // The callback creates both date edits as TNullableDateEdit; the casts in FromEdit and ToEdit
    // depend on that. The order of the names fixes the indexes 0, 1 and 2 used by the accessors
    // and by ChooseDates.
    dates_ = CreateReportDateGroup(this,
                                   {{"TodayRadioButton", "ThisMonthRadioButton", "CustomRadioButton"},
                                    {"TodayLabel", "ThisMonthLabel", "CustomLabel"}},
                                   [](QWidget* box, const char* name) {
                                       auto* edit = new TNullableDateEdit(box);
                                       edit->setObjectName(QString::fromUtf8(name));
                                       return edit;
                                   });
    body->addWidget(dates_.Box);

    buttons_ = new QHBoxLayout;
    helpButton_ = new QPushButton(QStringLiteral("Help"), this);
    helpButton_->setObjectName(QStringLiteral("HelpButton"));
    chartButton_ = new QPushButton(QStringLiteral("Chart"), this);
    chartButton_->setObjectName(QStringLiteral("PngBitBtn3"));
    // Hidden here but already in the button row, so it can be shown through ChartButton() without
    // changing the layout.
    chartButton_->hide();
    reportButton_ = new QPushButton(QStringLiteral("Report"), this);
    reportButton_->setObjectName(QStringLiteral("PngBitBtn1"));
    reportButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("PngBitBtn2"));
    buttons_->addWidget(helpButton_);
    buttons_->addWidget(chartButton_);
    // The stretch keeps Help and Chart at the left and Report and Cancel at the right. It counts
    // as an item of the row, which matters to a derived dialog that inserts a button by position.
    buttons_->addStretch(1);
    buttons_->addWidget(reportButton_);
    buttons_->addWidget(cancelButton_);
    body->addLayout(buttons_);

    // Qt emits clicked for the user's action but not for setChecked, so a choice made in code does
    // not come back through these handlers.
    connect(TodayRadioButton(), &QRadioButton::clicked, this, [this] { ChooseDates(TReportDateChoice::Today); });
    connect(ThisMonthRadioButton(), &QRadioButton::clicked, this,
            [this] { ChooseDates(TReportDateChoice::ThisMonth); });
    connect(CustomRadioButton(), &QRadioButton::clicked, this, [this] { ChooseDates(TReportDateChoice::Custom); });
    // Report is virtual and is called when the button is pressed, so the derived dialog's override
    // runs.
    connect(reportButton_, &QPushButton::clicked, this, Guarded([this] { Report(); }));
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // The context is read at the click, so a derived dialog may set it after this constructor has
    // run.
    connect(helpButton_, &QPushButton::clicked, this, [this] { ShowHelpContext(helpContext_); });
    helpButton_->setVisible(HelpCommandVisible());
    SetVistaFont(this);
    // Gives both date edits a value before the dialog is shown, so Criteria has a span even if the
    // user touches no date choice.
    ChooseDates(TReportDateChoice::Today);
    SetTexts();
}

TListReportSettingsForm::~TListReportSettingsForm() = default;

TNullableDateEdit* TListReportSettingsForm::FromEdit() const {
    return static_cast<TNullableDateEdit*>(dates_.FromEdit);
}
TNullableDateEdit* TListReportSettingsForm::ToEdit() const { return static_cast<TNullableDateEdit*>(dates_.ToEdit); }

// Either noun can appear in the texts, so all of them are made again; the order of the two setters
// does not matter.
void TListReportSettingsForm::SetItemNoun(const std::string& noun) {
    itemNoun_ = noun;
    SetTexts();
}

void TListReportSettingsForm::SetItemsNoun(const std::string& noun) {
    itemsNoun_ = noun;
    SetTexts();
}

// Needs the labels and the date group to exist already. The current date is read at each call and
// handed over in three forms: the short date, the month with its year, and the month alone, the
// latter two in the locale's month names.
void TListReportSettingsForm::SetTexts() {
    const QDate today = QDate::currentDate();
    const QLocale locale;
    const TListReportTexts texts = ListReportTexts(
        itemNoun_, itemsNoun_, S(locale.toString(today, QLocale::ShortFormat)),
        S(locale.toString(today, QStringLiteral("MMMM yyyy"))), S(locale.toString(today, QStringLiteral("MMMM"))));
    setWindowTitle(Q(texts.Caption));
    titleLabel_->setText(Q(texts.Title));
    descLabel_->setText(Q(texts.Description));
    TodayRadioButton()->setText(Q(texts.TodayChoice));
    TodayLabel()->setText(Q(texts.TodayExplanation));
    ThisMonthRadioButton()->setText(Q(texts.ThisMonthChoice));
    ThisMonthLabel()->setText(Q(texts.ThisMonthExplanation));
    CustomLabel()->setText(Q(texts.CustomExplanation));
}

// Today, ThisMonth and Custom map to 0, 1 and 2, the order in which the date group was created.
// Custom leaves the edits as they are, so the user starts from the span of the previous choice.
void TListReportSettingsForm::ChooseDates(TReportDateChoice choice) {
    dates_.ShowChoice(choice == TReportDateChoice::Today ? 0 : choice == TReportDateChoice::ThisMonth ? 1 : 2);
    if (choice != TReportDateChoice::Custom) {
        const TReportDateSpan span = ReportDateSpan(choice, DateTimeOfDay(QDate::currentDate()));
        FromEdit()->SetDate(DateOfDay(span.From));
        ToEdit()->SetDate(DateOfDay(span.To));
    }
}

// Takes the dates from the edits whichever choice is active, so they must already match it;
// ChooseDates sees to that for the two fixed choices.
TListCriteria TListReportSettingsForm::Criteria() const {
    TListCriteria criteria;
    criteria.CustomerFullName = S(customerEdit_->Text());
    criteria.FromDate = DateTimeOfDay(FromEdit()->Date());
    criteria.ToDate = DateTimeOfDay(ToEdit()->Date());
    criteria.LowerAmount = fromBalanceEdit_->Value();
    criteria.UpperAmount = toBalanceEdit_->Value();
    return criteria;
}

} // namespace torvane
