/*
 * Offers the transaction types beside the shared search panel and hands the chosen type, with the
 * panel's criteria, to the transactions page. The combo's index is itself the type index:
 * captions, noun and search are all looked up by it, so no separate mapping is kept. The choice is
 * written as text when the frame is destroyed and read back in ApplySettings, which replaces the
 * constructor's starting choice.
 */
#include "fTransactionSelect.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QVBoxLayout>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/NullableDateEdit.h"
#include "app/shell/ShellServices.h"
#include "sales/core/TransactionTypes.h"
#include "sales/fTransactions.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kTransactionSelectHelp = 72;
constexpr const char* kTypeSetting = "SelectTransactionType";

} // namespace

TTransactionSelectFrame::TTransactionSelectFrame(QWidget* owner)
    : TListSearchFrame(owner), typeCombo_(new QComboBox(this)) {
    setObjectName(QStringLiteral("TransactionSelectFrame"));
    SetWidgetHelpContext(*this, kTransactionSelectHelp);
    typeCombo_->setObjectName(QStringLiteral("TransactionTypeCombo"));
    // The names go in unsorted, because each position is the type index passed to
    // RefNumberCaption, TransactionTypeNoun and the page.
    for (const std::string& name : TransactionTypeNames())
        typeCombo_->addItem(CellText(Q(name)));
    ChoicesLayout()->addWidget(new QLabel(QStringLiteral("Transaction Type:"), this));
    ChoicesLayout()->addWidget(typeCombo_);
    connect(typeCombo_, &QComboBox::currentIndexChanged, this, [this] { UpdateCaptions(); });
    ResetActionExecute();
    // Follows the reset, which has just chosen the "any" entry; if no entry has this text, that
    // one stays chosen.
    typeCombo_->setCurrentText(QStringLiteral("Work Order"));
    const QDate today = QDate::currentDate();
    FromDateEdit()->SetDate(today.addDays(-7));
    ToDateEdit()->SetDate(today);
    UpdateCaptions();
}

TTransactionSelectFrame::~TTransactionSelectFrame() {
    if (TkbxSettings* settings = AppSettings())
        settings->WriteString(kTypeSetting, S(typeCombo_->currentText()));
}

void TTransactionSelectFrame::UpdateCaptions() {
    const int index = typeCombo_->currentIndex();
    RefNumberLabel()->setText(Q(RefNumberCaption(index)));
    SetNoun(Q(TransactionTypeNoun(index)));
}

void TTransactionSelectFrame::ResetActionExecute() {
    typeCombo_->setCurrentIndex(kAnyTransactionType);
    TListSearchFrame::ResetActionExecute();
    // Needed when the "any" entry was chosen already: the combo then signals no change.
    UpdateCaptions();
}

void TTransactionSelectFrame::ApplySettings() {
    TListSearchFrame::ApplySettings();
    TkbxSettings* settings = AppSettings();
    if (!settings)
        return;
    const QString stored = Q(settings->ReadString(kTypeSetting, "Any"));
    const int index = typeCombo_->findText(stored);
    // A stored text that matches no entry gives -1 from findText and falls back to the "any"
    // entry.
    typeCombo_->setCurrentIndex(index >= 0 ? index : kAnyTransactionType);
}

TBasePage* TTransactionSelectFrame::OpenListPage() { return OpenShellPage<TTransactionsPage>(); }

void TTransactionSelectFrame::Populate(TBasePage& page, const TListCriteria& criteria) {
    static_cast<TTransactionsPage&>(page).PopulateFromSearchCriteria(typeCombo_->currentIndex(), criteria);
}

} // namespace torvane
