/*
 * Builds a search panel and turns its fields into one TListCriteria for a list page. The Find
 * link, Enter in the reference number and the first activation all lead to FindActionExecute,
 * which opens the page, copies the criteria and has Populate run once the company file is open.
 * The copy means that later edits in the panel don't alter a search already waiting. SetNoun
 * supplies the captions that the constructor leaves blank.
 */
#include "ListSearchFrame.h"

#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/LookAndFeel.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/kit/NullableDateEdit.h"
#include "app/kit/PopupEdit.h"
#include "app/kit/VerticalScrollBox.h"
#include "app/shell/ShellServices.h"
#include "app/shell/fBase.h"
#include "sales/AmountEdit.h"
#include "sales/CustomerPopup.h"
#include "scheduling/CompanyFileWait.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kFindImage = 21;
constexpr int kResetImage = 12;

QToolButton* LinkLabel(const QString& name, const QString& caption, QWidget* parent) {
    auto* label = new QToolButton(parent);
    label->setObjectName(name);
    label->setText(caption);
    label->setAutoRaise(true);
    label->setCursor(Qt::PointingHandCursor);
    label->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return label;
}

// Enter in the reference number is swallowed when pressed and searches when
// released.
class TSearchOnEnter : public QObject {
public:
    TSearchOnEnter(QObject* parent, std::function<void()> find) : QObject(parent), find_(std::move(find)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Both halves of the key stroke are consumed, so the edit field never handles Enter
        // itself. Auto-repeat releases are consumed too but don't search, so holding the key down
        // gives one search, when it is let go. Key_Return is the main key and Key_Enter the
        // keypad's.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
                    find_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> find_;
};

} // namespace

// Counts whole days from 30 December 1899, so 1 January 1900 gives 2 and 1 January 2024 gives
// 45292. The result has no time of day: an upper date stands for the start of that day. No date
// gives 0, the same value as the base day itself, so 0 has to be read as unset.
TDateTime DateTimeOfDay(const std::optional<QDate>& date) {
    return date ? static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(*date)) : 0;
}

TListSearchFrame::TListSearchFrame(QWidget* owner) : TNavigatorBaseFrame(owner) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // As wide as the criteria need: the navigation bar gives the panel that
    // room rather than cutting the controls at the right.
    auto* scroll = new TVerticalScrollBox(this);
    scroll->setObjectName(QStringLiteral("ScrollBox"));
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    auto* layout = new QVBoxLayout(body);
    // Stays empty here; it only reserves the place above the criteria box for further controls.
    choices_ = new QVBoxLayout;
    layout->addLayout(choices_);

    auto* criteria = new QGroupBox(QStringLiteral("Criteria"), body);
    criteria->setObjectName(QStringLiteral("CriteriaGroupBox"));
    auto* form = new QVBoxLayout(criteria);
    customerEdit_ = new TPopupEdit(criteria);
    customerEdit_->setObjectName(QStringLiteral("CustomerPopupEdit"));
    AttachCustomerPicker(customerEdit_);
    fromDateEdit_ = new TNullableDateEdit(criteria);
    fromDateEdit_->setObjectName(QStringLiteral("FromDateEdit"));
    toDateEdit_ = new TNullableDateEdit(criteria);
    toDateEdit_->setObjectName(QStringLiteral("ToDateEdit"));
    refNumberLabel_ = new QLabel(QStringLiteral("Reference #:"), criteria);
    refNumberLabel_->setObjectName(QStringLiteral("RefNumberLabel"));
    refNumberEdit_ = new QLineEdit(criteria);
    refNumberEdit_->setObjectName(QStringLiteral("RefNumberEdit"));
    fromBalanceEdit_ = new TAmountEdit(criteria);
    fromBalanceEdit_->setObjectName(QStringLiteral("FromBalanceEdit"));
    toBalanceEdit_ = new TAmountEdit(criteria);
    toBalanceEdit_->setObjectName(QStringLiteral("ToBalanceEdit"));
    // Lays out a range as a two-by-two grid, with the captions in the top row and the two fields
    // below them. The returned layout has no parent yet; the form takes ownership when it is
    // added.
    const auto pair = [criteria](const char* first, QWidget* left, QWidget* right) {
        auto* row = new QGridLayout;
        row->addWidget(new QLabel(QString::fromUtf8(first), criteria), 0, 0);
        row->addWidget(new QLabel(QStringLiteral("To:"), criteria), 0, 1);
        row->addWidget(left, 1, 0);
        row->addWidget(right, 1, 1);
        return row;
    };
    form->addWidget(new QLabel(QStringLiteral("Customer:"), criteria));
    form->addWidget(customerEdit_);
    form->addLayout(pair("Date:", fromDateEdit_, toDateEdit_));
    form->addWidget(refNumberLabel_);
    form->addWidget(refNumberEdit_);
    form->addLayout(pair("Amount:", fromBalanceEdit_, toBalanceEdit_));
    layout->addWidget(criteria);

    auto* actions = new QWidget(body);
    actions->setObjectName(QStringLiteral("ActionPanel"));
    auto* actionLayout = new QVBoxLayout(actions);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    header_ = new THeaderPanel(QStringLiteral("HeaderGizmo"), QString(), actions);
    findLabel_ = LinkLabel(QStringLiteral("FindLabel"), QString(), actions);
    resetLabel_ = LinkLabel(QStringLiteral("ResetLabel"), QStringLiteral("       Reset Search"), actions);
    // Without shell services the links keep their text and simply have no icons.
    if (ShellServices()) {
        findLabel_->setIcon(ShellImageIcon(kFindImage));
        resetLabel_->setIcon(ShellImageIcon(kResetImage));
    }
    actionLayout->addWidget(header_);
    actionLayout->addWidget(findLabel_, 0, Qt::AlignLeft);
    actionLayout->addWidget(resetLabel_, 0, Qt::AlignLeft);
    layout->addWidget(actions);
    layout->addStretch(1);

    connect(findLabel_, &QToolButton::clicked, this, [this] { RunGuarded([this] { FindActionExecute(); }); });
    connect(resetLabel_, &QToolButton::clicked, this, [this] { ResetActionExecute(); });
    // The filter is a child of the frame, which therefore deletes it; the edit field does not own
    // its event filters.
    refNumberEdit_->installEventFilter(
        new TSearchOnEnter(this, [this] { RunGuarded([this] { FindActionExecute(); }); }));
    // Comes last because it colours both links, which must exist by then. During construction this
    // call reaches this class's version, not one in a derived class.
    ApplyLookAndFeel();
}

TListSearchFrame::~TListSearchFrame() = default;

void TListSearchFrame::SetNoun(const QString& noun) {
    header_->SetCaption(QStringLiteral("Browse ") + noun);
    findLabel_->setText(QStringLiteral("       Find ") + noun);
}

// Reads the fields as they stand at the call. The customer and reference texts are passed on
// without trimming, and empty dates become 0.
TListCriteria TListSearchFrame::Criteria() const {
    TListCriteria criteria;
    criteria.CustomerFullName = S(customerEdit_->Text());
    criteria.FromDate = DateTimeOfDay(fromDateEdit_->Date());
    criteria.ToDate = DateTimeOfDay(toDateEdit_->Date());
    criteria.RefNumber = S(refNumberEdit_->text());
    criteria.LowerAmount = fromBalanceEdit_->Value();
    criteria.UpperAmount = toBalanceEdit_->Value();
    return criteria;
}

void TListSearchFrame::FindActionExecute() {
    TBasePage* opened = OpenListPage();
    if (!opened)
        return;
    // The page shows at once; its rows, of the criteria as they are now,
    // once the company file is open. The page only starts its read here
    // (the package is asked on a worker) and the window handles no event
    // before this returns, so it is not disabled meanwhile: disabling and
    // enabling every widget of the main window was most of the search's
    // time on the window's thread.
    RunWhenCompanyFileOpen(objectName().toStdString() + ".Find", this,
                           [this, page = QPointer<TBasePage>(opened), criteria = Criteria()] {
                               // The wait for the company file can outlast the page. The QPointer
                               // is null once the page has been destroyed, and the search is then
                               // dropped instead of using a dangling pointer. The criteria were
                               // captured by value when Find ran, not when this runs.
                               if (!page)
                                   return;
                               const TWaitScope wait;
                               Populate(*page, criteria);
                           });
}

void TListSearchFrame::ResetActionExecute() {
    customerEdit_->SetText(QString());
    fromDateEdit_->Clear();
    toDateEdit_->Clear();
    refNumberEdit_->clear();
    fromBalanceEdit_->SetValue(std::nullopt);
}

// Brings up the list page on each activation but searches by itself only on the first, so coming
// back to the panel doesn't start another read. That first time OpenListPage is called twice, here
// and in FindActionExecute, so it has to tolerate a repeated call.
void TListSearchFrame::Activate() {
    TNavigatorBaseFrame::Activate();
    OpenListPage();
    if (firstActivation_) {
        // Cleared before the search, so a first search that throws is not started again by the
        // next activation.
        firstActivation_ = false;
        RunGuarded([this] { FindActionExecute(); });
    }
}

void TListSearchFrame::ApplyLookAndFeel() {
    // The base class goes first, so that the link colours are applied on top of whatever it sets.
    TNavigatorBaseFrame::ApplyLookAndFeel();
    for (QToolButton* label : {findLabel_, resetLabel_})
        ColourLinkButton(*label);
}

} // namespace torvane
