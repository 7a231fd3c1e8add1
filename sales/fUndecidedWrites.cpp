/*
 * Lists changes sent to QuickBooks whose outcome is open, and lets the user settle them one at a
 * time. The list shows writes_ first and settled_ after them, and a row's position alone tells
 * which vector and entry it belongs to. Each change to the vectors must therefore be followed by
 * Fill before a row is looked up again. Choosing a row updates the description, the candidates and
 * the buttons; an answer goes through the rules, and only a successful one removes the write.
 * AskThenFill gets both vectors from a worker instead of from the constructor's caller.
 */
#include "fUndecidedWrites.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "app/kit/BackgroundWork.h"
#include "app/kit/DialogHeader.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/WorkerWait.h"
#include "sales/PackageWait.h"
#include "sales/core/QBUndecidedWrites.h"
#include "sales/core/ibqMessageSetRecovery.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kUndecidedWritesImage = 138;
// Pixels a column of the list is sized to at most: a long customer name
// leaves room for the others.
constexpr int kMostColumnWidth = 240;

// "invoice payment" becomes "Invoice payment". The empty text is tested first because it has no
// first character to replace.
QString Capitalised(const std::string& text) {
    QString shown = Q(text);
    if (!shown.isEmpty())
        shown[0] = shown[0].toUpper();
    return shown;
}

} // namespace

// The rules are held by reference, so the caller has to keep them alive as long as the window. The
// two lists are taken over by value.
TUndecidedWritesForm::TUndecidedWritesForm(const TQBUndecidedWrites& rules, std::vector<TQBUndecidedWrite> writes,
                                           std::vector<TQBSettledWrite> settled, QWidget* parent)
    : QDialog(parent), rules_(rules), writes_(std::move(writes)), settled_(std::move(settled)) {
    setObjectName(QStringLiteral("UndecidedWritesForm"));
    setWindowTitle(QStringLiteral("Undecided QuickBooks Changes"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    resize(760, 480);
    SetVistaFont(this);

    const TDialogHeader header = CreateDialogHeader(this, QStringLiteral("HeaderPanel"), kUndecidedWritesImage, 32,
                                                    QStringLiteral("Settle Changes QuickBooks Cannot Tell"));
    QLabel* info = CreateInfoLabel(
        QStringLiteral("These were sent to QuickBooks, and QuickBooks cannot tell whether they are in the books, or "
                       "has not answered yet. Choose one, look it up in QuickBooks if you need to, and say what "
                       "became of it. Nothing that could be confused with one is sent until it is settled. Those "
                       "QuickBooks answered since are listed once, with their number."),
        this);

    writeList_ = new QTreeWidget(this);
    writeList_->setObjectName(QStringLiteral("WriteList"));
    writeList_->setRootIsDecorated(false);
    writeList_->setUniformRowHeights(true);
    // The order of these titles fixes the column numbers 0 to 5 that Fill writes to.
    writeList_->setHeaderLabels({QStringLiteral("What"), QStringLiteral("Customer"), QStringLiteral("Date"),
                                 QStringLiteral("Amount"), QStringLiteral("Sent"), QStringLiteral("Where it stands")});
    writeList_->header()->setStretchLastSection(true);

    aboutLabel_ = new QLabel(this);
    aboutLabel_->setObjectName(QStringLiteral("AboutLabel"));
    aboutLabel_->setWordWrap(true);
    candidateList_ = new QListWidget(this);
    candidateList_->setObjectName(QStringLiteral("CandidateList"));
    candidateList_->setMaximumHeight(110);

    inTheBooks_ = new QPushButton(Q(kQBSettleInTheBooks), this);
    inTheBooks_->setObjectName(QStringLiteral("InTheBooksButton"));
    sendAgain_ = new QPushButton(Q(kQBSettleSendAgain), this);
    sendAgain_->setObjectName(QStringLiteral("SendAgainButton"));
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("CloseButton"));
    close_->setToolTip(QStringLiteral("What is not settled is asked about again later."));
    outcome_ = new QLabel(this);
    outcome_->setObjectName(QStringLiteral("OutcomeLabel"));
    outcome_->setWordWrap(true);

    QVBoxLayout* body = LayOutBelowHeader(this, header, QMargins(8, 0, 8, 0));
    body->addWidget(info);
    body->addWidget(writeList_, 1);
    body->addWidget(aboutLabel_);
    body->addWidget(candidateList_);
    body->addWidget(outcome_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(inTheBooks_);
    buttons->addWidget(sendAgain_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    body->addLayout(buttons);

    connect(writeList_, &QTreeWidget::currentItemChanged, this, Guarded([this] { ShowChosenWrite(); }));
    connect(candidateList_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(inTheBooks_, &QPushButton::clicked, this, Guarded([this] { Settle(TQBSettleChoice::InTheBooks); }));
    connect(sendAgain_, &QPushButton::clicked, this, Guarded([this] { Settle(TQBSettleChoice::SendAgain); }));
    connect(close_, &QPushButton::clicked, this, [this] { accept(); });
    // Last, because it uses the list, the labels and the buttons made above, and its selection of
    // a row relies on the connections.
    Fill();
}

// Defined here, where TBackgroundWork and TWaitNotice are complete types; the header only declares
// them, and their unique_ptr members need the full types to delete them.
TUndecidedWritesForm::~TUndecidedWritesForm() = default;

namespace {

// Carries both answers of the worker to the window in one value, so that they replace the old
// lists together.
struct TAsked {
    std::vector<TQBUndecidedWrite> Writes;
    std::vector<TQBSettledWrite> Settled;
};

} // namespace

// Starts the checks and returns without waiting for them. One of the two callbacks below then ends
// the waiting state and fills the list, or closes the window if there is nothing to list.
void TUndecidedWritesForm::AskThenFill(std::string connectionString) {
    asking_ = std::make_unique<TBackgroundWork>(TWorkKind::Waiting);
    askingNotice_ = std::make_unique<TWaitNotice>(writeList_, QString(kPackageWaitText));
    SetLiteralText(*aboutLabel_, QStringLiteral("Asking QuickBooks about the changes sent to it..."));
    inTheBooks_->setEnabled(false);
    sendAgain_->setEnabled(false);
    // Both callbacks hold their own copy, since this local is gone by the time they run after the
    // method has returned. Clearing asking_ is also what makes Asking() false.
    const auto ended = [this] {
        asking_.reset();
        askingNotice_.reset();
    };
    asking_->Start(
        [connectionString = std::move(connectionString)] {
            // The worker makes its own rules object from the connection string and touches neither
            // rules_ nor any widget.
            const TQBUndecidedWrites rules(connectionString);
            TAsked asked;
            asked.Writes = rules.Ask();
            asked.Settled = rules.Settled();
            return asked;
        },
        [this, ended](TAsked asked) {
            ended();
            writes_ = std::move(asked.Writes);
            settled_ = std::move(asked.Settled);
            // Settled writes alone are enough to keep the window open, because this is where the
            // user gets to see them. Only when both lists are empty does it close.
            if (writes_.empty() && settled_.empty()) {
                nothingOpen_ = true;
                accept();
                return;
            }
            Fill();
        },
        [this, ended](const std::exception_ptr& error) {
            ended();
            // Lists again what the window held before the checks, which also replaces the waiting
            // text and sets the buttons anew. Fill leaves outcome_ alone, so the message set below
            // stays visible.
            Fill();
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& failure) {
                SetLiteralText(*outcome_, "The changes sent to QuickBooks cannot be listed: " + Q(failure.what()));
            } catch (...) {
                SetLiteralText(*outcome_, QStringLiteral("The changes sent to QuickBooks cannot be listed."));
            }
        });
}

// With two writes and one settled entry, rows 0 and 1 give a write, while row 2 gives null, as
// does having no current row. The pointer leads into writes_ and is no longer valid once that
// vector is changed.
const TQBUndecidedWrite* TUndecidedWritesForm::ChosenWrite() const {
    const int row = writeList_->currentItem() ? writeList_->indexOfTopLevelItem(writeList_->currentItem()) : -1;
    return row >= 0 && row < static_cast<int>(writes_.size()) ? &writes_[static_cast<std::size_t>(row)] : nullptr;
}

// Rebuilds every row from the two vectors and then chooses the first one. A caller that wants
// another row chosen has to select it after this call.
void TUndecidedWritesForm::Fill() {
    writeList_->clear();
    for (const TQBUndecidedWrite& write : writes_) {
        auto* row = new QTreeWidgetItem(writeList_);
        row->setText(0, CellText(Capitalised(write.What)));
        row->setText(1, CellText(write.Customer));
        row->setText(2, CellText(write.Date));
        row->setText(3, CellText(write.Amount));
        row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(4, CellText(write.SentAt));
        row->setText(5, CellText(write.Why));
        row->setToolTip(5, LiteralToolTip(Q(write.Why)));
    }
    // These rows must come after all the writes: ShowChosenWrite finds their entry by subtracting
    // the number of writes from the row.
    for (const TQBSettledWrite& settled : settled_) {
        auto* row = new QTreeWidgetItem(writeList_);
        row->setText(0, CellText(Capitalised(settled.What)));
        row->setText(1, CellText(settled.Customer));
        row->setText(2, CellText(settled.Date));
        row->setText(3, CellText(settled.Amount));
        row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(4, CellText(settled.SentAt));
        // A refusal is looked at first. Otherwise the number is added if there is one, as in "In
        // the books as No. 1042: QuickBooks answered it".
        const QString why = !settled.Refusal.empty()
                                ? QStringLiteral("Not in the books: QuickBooks refused it")
                                : "In the books" +
                                      (settled.Number.empty() ? QString() : " as No. " + Q(settled.Number)) +
                                      ": QuickBooks answered it";
        row->setText(5, CellText(why));
        row->setToolTip(5, LiteralToolTip(why));
    }
    // Each column as wide as its texts, within its share of the list.
    for (int column = 0; column < writeList_->columnCount() - 1; ++column) {
        // The last column is left out because it stretches over the remaining width. With the
        // limit of 240, a column needing 400 pixels gets 240 and one needing 90 keeps 90.
        writeList_->resizeColumnToContents(column);
        writeList_->setColumnWidth(column, std::min(writeList_->columnWidth(column), kMostColumnWidth));
    }
    if (writeList_->topLevelItemCount() > 0)
        writeList_->setCurrentItem(writeList_->topLevelItem(0));
    // Covers the empty list too, where no row is chosen above and the description and buttons
    // would otherwise keep their old state.
    ShowChosenWrite();
}

void TUndecidedWritesForm::ShowChosenWrite() {
    candidateList_->clear();
    candidateList_->setVisible(false);
    const int row = writeList_->currentItem() ? writeList_->indexOfTopLevelItem(writeList_->currentItem()) : -1;
    const TQBUndecidedWrite* chosen = ChosenWrite();
    if (!chosen) {
        // With two writes, row 3 gives 3 - 2 = 1, the second settled entry. With no current row
        // the result is negative, which is why row is tested as well.
        const int settled = row - static_cast<int>(writes_.size());
        if (row >= 0 && settled < static_cast<int>(settled_.size()))
            SetLiteralText(*aboutLabel_, QBSettledWriteText(settled_[static_cast<std::size_t>(settled)]));
        else
            // Only what is listed is open: the writes QuickBooks has not
            // answered yet are among them.
            SetLiteralText(*aboutLabel_,
                           writes_.empty() ? QStringLiteral("Every change sent to QuickBooks is settled.") : QString());
        candidateList_->setVisible(false);
        UpdateButtons();
        return;
    }
    const TQBUndecidedWrite& write = *chosen;
    SetLiteralText(*aboutLabel_, QBUndecidedWriteText(write));
    for (const TQBCandidate& candidate : write.Candidates)
        candidateList_->addItem(CellText(QBCandidateText(candidate)));
    candidateList_->setVisible(!write.Candidates.empty());
    // A single candidate is chosen in advance, so its write can be confirmed at once. With
    // several, the choice is left to the user.
    if (write.Candidates.size() == 1)
        candidateList_->setCurrentRow(0);
    // Only the wording changes. The button gives the SendAgain answer in both cases, and the rules
    // receive it together with the write.
    sendAgain_->setText(write.CanSendAgain ? QString(kQBSettleSendAgain)
                                           : QStringLiteral("It is not: I enter it again"));
    UpdateButtons();
}

void TUndecidedWritesForm::UpdateButtons() {
    // Nothing to settle of one QuickBooks has not answered yet.
    const TQBUndecidedWrite* chosen = ChosenWrite();
    const bool settleable = chosen && !chosen->Open;
    // A write with candidates is in the books as one of them.
    const bool candidatePicked = settleable && (chosen->Candidates.empty() || candidateList_->currentRow() >= 0);
    // A write with three candidates and none picked can only be answered with the other button.
    // One without candidates can be confirmed on the user's word, and one still open allows
    // neither answer.
    inTheBooks_->setEnabled(candidatePicked);
    sendAgain_->setEnabled(settleable);
}

void TUndecidedWritesForm::Settle(TQBSettleChoice choice) {
    const TQBUndecidedWrite* chosen = ChosenWrite();
    if (!chosen)
        return;
    // The position is worked out while the pointer is still valid; it is needed later to erase or
    // replace the entry and to choose a row.
    const int row = static_cast<int>(chosen - writes_.data());
    // A copy, so that the call and the messages do not depend on an entry that is erased or
    // replaced further down.
    const TQBUndecidedWrite write = *chosen;
    // CandidateId stays empty for SendAgain and for a write without candidates; it is filled only
    // when one of the found documents is confirmed.
    TQBSettleAnswer answer{choice, {}};
    if (choice == TQBSettleChoice::InTheBooks && !write.Candidates.empty()) {
        const int candidate = candidateList_->currentRow();
        if (candidate < 0 || candidate >= static_cast<int>(write.Candidates.size()))
            return;
        answer.CandidateId = write.Candidates[static_cast<std::size_t>(candidate)].Id;
    }
    // Made outside the try block, because the handlers below need it for their messages as well.
    const QString what = Capitalised(write.What) + (write.Customer.empty() ? QString() : " for " + Q(write.Customer));
    try {
        std::string told;
        {
            // The inner block ends the wait scope before the list is filled again. If Settle
            // throws, the scope has ended by the time a handler runs.
            const TWaitScope wait;
            told = rules_.Settle(write, answer);
        }
        // Reached only when Settle returned normally, so a failed answer leaves the write in the
        // list.
        writes_.erase(writes_.begin() + row);
        SetLiteralText(*outcome_, what + ". " + Q(told));
        Fill();
        // Keeps the selection near the settled row. Settling row 2 of three writes leaves two, and
        // min(2, 1) chooses row 1; settling row 0 chooses the write that moved up. With no writes
        // left, the choice made by Fill stands.
        if (!writes_.empty())
            writeList_->setCurrentItem(writeList_->topLevelItem(std::min(row, static_cast<int>(writes_.size()) - 1)));
    } catch (const EQBCandidateChanged& changed) {
        // Shown again as it is now, for the user to choose again.
        writes_[static_cast<std::size_t>(row)] = changed.Write();
        SetLiteralText(*outcome_, what + " is not settled: " + Q(changed.Text()));
        Fill();
        // The renewed write kept its position, but Fill has just chosen the first row, so this one
        // is chosen again to show its current candidates.
        writeList_->setCurrentItem(writeList_->topLevelItem(row));
    } catch (const std::exception& error) {
        // It stays, for another answer or later.
        SetLiteralText(*outcome_, what + " is not settled: " + Q(error.what()));
    }
}

} // namespace torvane
