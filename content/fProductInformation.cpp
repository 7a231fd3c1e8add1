/*
 * Shows one product record as captioned rows in a two-column tree. The constructor builds
 * categories and rows once and tags each row with a name; ShowProduct afterwards changes only
 * values, finding the rows by those names. A value lives in the cell's text, in a memo laid over
 * the cell, in the website label or in the cell's check state. RowText reads from the same places,
 * so a new kind of row must be handled on both the writing and the reading side.
 */
#include "content/fProductInformation.h"

#include <QDate>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/kit/UpdatesOffScope.h"
#include "app/kit/YesNoMark.h"
#include "content/core/uProductLinks.h"
#include "remote/common/hvCommon_Intf.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kRowHeight = 22;
constexpr int kRowHeaderWidth = 136;
// Item data role for a row's name; it lies above Qt::UserRole to stay clear of Qt's own roles.
constexpr int kNameRole = Qt::UserRole + 1;
// Counted in QChars: of a text of 2500, ShowProduct puts the first 2000 into the memo.
constexpr int kLargeDescriptionLimit = 2000;
// The memo rows' heights: the description's two lines, the others four,
// each scrolling for more.
constexpr int kDescriptionHeight = 40;
constexpr int kMemoHeight = 66;

// "m/d/yyyy" from the record, shown as a date; empty when it is no date.
QString DateText(const std::string& usDate) {
    try {
        const TDateTime value = USDateToDateTime(usDate);
        if (value == 0)
            return {};
        // The whole part is days since 30 December 1899 and the fraction is the time: 45000.5
        // gives "3/15/2023 12:00 PM".
        const double days = std::floor(value);
        const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
        QString text = date.toString(QStringLiteral("M/d/yyyy"));
        const int seconds = static_cast<int>(std::lround((value - days) * 86400.0));
        // Midnight shows the date alone, so 45000 gives "3/15/2023". Rounding can also reach 86400
        // just before midnight, which QTime would wrap to 12:00 AM of the same day; that case
        // shows the date alone too.
        if (seconds > 0 && seconds < 86400)
            text += QLatin1Char(' ') + QTime(0, 0).addSecs(seconds).toString(QStringLiteral("h:mm AP"));
        return text;
    } catch (const std::exception&) {
        // A date that cannot be parsed blanks its own cell and does not stop the rest of the
        // record from being shown.
        return {};
    }
}

// The locale is fixed, so 12.5 reads "$12.50" whatever language the desktop uses.
QString CurrencyText(const Currency& value) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toCurrencyString(value.ToDouble());
}

} // namespace

TProductInformationFrame::TProductInformationFrame(QWidget* owner) : QFrame(owner) {
    setObjectName(QStringLiteral("ProductInformationFrame"));
    detailGrid_ = new QTreeWidget(this);
    detailGrid_->setObjectName(QStringLiteral("DetailGrid"));
    detailGrid_->setColumnCount(2);
    detailGrid_->setHeaderHidden(true);
    detailGrid_->setRootIsDecorated(true);
    detailGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    detailGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    detailGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    detailGrid_->setWordWrap(true);
    detailGrid_->header()->setStretchLastSection(true);
    detailGrid_->header()->setMinimumSectionSize(kRowHeaderWidth);
    detailGrid_->setColumnWidth(0, kRowHeaderWidth);
    detailGrid_->setItemDelegateForColumn(1, new TYesNoCellDelegate(detailGrid_));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(detailGrid_);

    QTreeWidgetItem* standard = AddCategory(QStringLiteral("Standard"));
    AddRow(standard, "PartNumberRow", QStringLiteral("Part Number"));
    AddMemoRow(standard, "DescriptionRow", QStringLiteral("Description"), kDescriptionHeight);
    AddRow(standard, "StartYearRow", QStringLiteral("Start Year"));
    AddRow(standard, "EndYearRow", QStringLiteral("End Year"));
    QTreeWidgetItem* website = AddRow(standard, "ProductUrlRow", QStringLiteral("Website"));
    websiteLink_ = new QLabel(detailGrid_);
    websiteLink_->setObjectName(QStringLiteral("WebsiteLink"));
    websiteLink_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    websiteLink_->setContentsMargins(4, 0, 4, 0);
    // The link's own target is only "#", so the handler ignores it and passes on website_. An
    // empty address or an unset hook makes the click do nothing.
    connect(websiteLink_, &QLabel::linkActivated, this, [this] {
        if (OnOpenLink && !website_.isEmpty())
            OnOpenLink(S(website_));
    });
    detailGrid_->setItemWidget(website, 1, websiteLink_);
    AddMemoRow(standard, "LargeDescriptionRow", QStringLiteral("Large Description"), kMemoHeight);
    QTreeWidgetItem* advanced = AddCategory(QStringLiteral("Advanced"));
    AddRow(advanced, "UniversalRow", QStringLiteral("Universal"));
    AddMemoRow(advanced, "NotesRow", QStringLiteral("Application Notes"), kMemoHeight);
    QTreeWidgetItem* history = AddCategory(QStringLiteral("History"));
    AddRow(history, "CreateDateRow", QStringLiteral("Created"));
    AddRow(history, "UpdateDateRow", QStringLiteral("Updated"));
    AddCategory(QStringLiteral("Visibility"))->setHidden(true);
    QTreeWidgetItem* pricing = AddCategory(QStringLiteral("Pricing"));
    AddRow(pricing, "MSRPPriceRow", QStringLiteral("MSRP"));
    // All rows must exist by now: FitCaptionColumn measures their captions, and ShowProduct looks
    // them up by name to give them their empty state.
    detailGrid_->expandAll();
    FitCaptionColumn();
    ShowProduct(nullptr);
}

// With an indentation of 20, a widest caption of 90 pixels gives 90 + 40 + 12 = 142; one of 80
// gives 132, and the minimum of 136 is used.
void TProductInformationFrame::FitCaptionColumn() {
    // Every caption whole, also with a larger font; never narrower than the
    // form's 136 pixels.
    const QFontMetrics metrics(detailGrid_->font());
    int widest = 0;
    for (int c = 0; c < detailGrid_->topLevelItemCount(); ++c) {
        QTreeWidgetItem* category = detailGrid_->topLevelItem(c);
        for (int r = 0; r < category->childCount(); ++r)
            widest = std::max(widest, metrics.horizontalAdvance(category->child(r)->text(0)));
    }
    // The rows stand two indentations in (the categories' branch and their
    // own), and the cell keeps a margin.
    detailGrid_->setColumnWidth(0, std::max(kRowHeaderWidth, widest + 2 * detailGrid_->indentation() + 12));
}

void TProductInformationFrame::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // A font changes the text widths and a style may change the indentation, and the column width
    // is computed from both.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitCaptionColumn();
}

QTreeWidgetItem* TProductInformationFrame::AddCategory(const QString& caption) {
    auto* item = new QTreeWidgetItem(detailGrid_, QStringList{CellText(caption)});
    QFont bold = detailGrid_->font();
    bold.setBold(true);
    item->setFont(0, bold);
    // Spanning is kept by the view, so the item must already be in the tree; passing the grid to
    // its constructor has seen to that.
    item->setFirstColumnSpanned(true);
    item->setBackground(0, detailGrid_->palette().button());
    item->setSizeHint(0, QSize(-1, kRowHeight));
    // Without ItemIsSelectable a heading can be opened and closed but not selected.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

QTreeWidgetItem* TProductInformationFrame::AddRow(QTreeWidgetItem* category, const char* name, const QString& caption) {
    auto* item = new QTreeWidgetItem(category, QStringList{CellText(caption)});
    // Row searches for this name, which leaves the caption free to be reworded.
    item->setData(0, kNameRole, QString::fromLatin1(name));
    item->setSizeHint(0, QSize(-1, kRowHeight));
    // Aligned to the top so that the caption of a tall memo row stands level with the first line
    // of its text.
    item->setTextAlignment(0, Qt::AlignLeft | Qt::AlignTop);
    item->setTextAlignment(1, Qt::AlignLeft | Qt::AlignTop);
    item->setToolTip(0, caption);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// The cell's own text stays empty here: the value is written to and read from the memo that covers
// it.
QTreeWidgetItem* TProductInformationFrame::AddMemoRow(QTreeWidgetItem* category, const char* name,
                                                      const QString& caption, int height) {
    QTreeWidgetItem* item = AddRow(category, name, caption);
    item->setSizeHint(0, QSize(-1, height));
    auto* memo = new QPlainTextEdit(detailGrid_);
    // The memo of "DescriptionRow" is named "DescriptionMemo".
    memo->setObjectName(QString::fromLatin1(name).replace(QLatin1String("Row"), QLatin1String("Memo")));
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setFixedHeight(height);
    detailGrid_->setItemWidget(item, 1, memo);
    // Being in this map is what makes a row a memo row for SetText and RowText.
    memos_.insert(QString::fromLatin1(name), memo);
    return item;
}

// Searches the level below the categories and returns the first match, so row names must be unique
// across categories; null when the name is unknown.
QTreeWidgetItem* TProductInformationFrame::Row(const QString& rowName) const {
    for (int c = 0; c < detailGrid_->topLevelItemCount(); ++c) {
        QTreeWidgetItem* category = detailGrid_->topLevelItem(c);
        for (int r = 0; r < category->childCount(); ++r)
            if (category->child(r)->data(0, kNameRole).toString() == rowName)
                return category->child(r);
    }
    return nullptr;
}

QString TProductInformationFrame::RowText(const QString& rowName) const {
    QTreeWidgetItem* row = Row(rowName);
    if (!row)
        return {};
    // The role holds a value only while ShowProduct has a record on display. An emptied Universal
    // row therefore falls through to its blank text and does not read as "False".
    if (row->data(1, Qt::CheckStateRole).isValid())
        return row->checkState(1) == Qt::Checked ? QStringLiteral("True") : QStringLiteral("False");
    if (QPlainTextEdit* memo = Memo(rowName))
        return memo->toPlainText();
    if (rowName == QLatin1String("ProductUrlRow"))
        return website_;
    return row->text(1);
}

// The name must be one the constructor added, as the plain case uses the result of Row directly.
void TProductInformationFrame::SetText(const QString& rowName, const QString& text) {
    if (QPlainTextEdit* memo = Memo(rowName))
        memo->setPlainText(text);
    else if (rowName == QLatin1String("ProductUrlRow"))
        SetWebsite(text);
    else
        Row(rowName)->setText(1, CellText(text));
}

void TProductInformationFrame::SetWebsite(const QString& address) {
    // Kept apart from the label, whose text is escaped for HTML, so that a click and RowText get
    // the address unchanged.
    website_ = address;
    // Only an address the desktop may open reads as a link; the label is
    // rich for the link alone, the address written out in it.
    const QString shown = LiteralTextBeginning(address).toHtmlEscaped();
    if (IsWebAddress(S(address)))
        SetOwnRichText(*websiteLink_, QStringLiteral("<a href=\"#\">%1</a>").arg(shown));
    else
        SetOwnRichText(*websiteLink_, shown);
    websiteLink_->setToolTip(LiteralToolTip(address));
}

void TProductInformationFrame::ShowProduct(const hvProduct10* record) {
    const TUpdatesOffScope update(detailGrid_);
    const auto set = [this](const char* name, const QString& text) { SetText(QString::fromLatin1(name), text); };
    if (!record) {
        for (const char* name : {"PartNumberRow", "DescriptionRow", "StartYearRow", "EndYearRow", "ProductUrlRow",
                                 "LargeDescriptionRow", "NotesRow", "CreateDateRow", "UpdateDateRow", "MSRPPriceRow"})
            set(name, QString());
        // An invalid value removes the check state altogether; Unchecked would say that the
        // product is known not to be universal.
        Row(QStringLiteral("UniversalRow"))->setData(1, Qt::CheckStateRole, QVariant());
    } else {
        set("PartNumberRow", Q(record->PartNumber).toUpper());
        set("DescriptionRow", Q(record->Description));
        set("NotesRow", Q(record->ApplicationNotes));
        Row(QStringLiteral("UniversalRow"))->setCheckState(1, record->Universal ? Qt::Checked : Qt::Unchecked);
        set("ProductUrlRow", Q(record->Link));
        set("CreateDateRow", DateText(record->CreateDate));
        set("UpdateDateRow", DateText(record->Updatedate));
        set("LargeDescriptionRow", Q(record->LargeDescription).left(kLargeDescriptionLimit));
        set("StartYearRow", Q(record->StartYear));
        set("EndYearRow", Q(record->EndYear));
        set("MSRPPriceRow", CurrencyText(record->MSRPPrice));
    }
}

} // namespace torvane
