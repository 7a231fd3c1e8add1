#include "UndecidedWrites.h"

#include <QApplication>
#include <QCursor>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <exception>
#include <string>

#include "app/core/PostStartChecks.h"
#include "app/kit/TaskDialog.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/QBUndecidedWrites.h"
#include "sales/core/ibqMessageSetRecovery.h"
#include "sales/fUndecidedWrites.h"
#include "scheduling/core/SchedulingModule.h"
#include "scheduling/core/SchedulingRights.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

namespace {

// Results of the question's buttons; a candidate's is its index after
// kFirstCandidate, an earlier sale's after kFirstEarlier.
constexpr int kNoCandidate = 100;
constexpr int kSendAgain = 101;
constexpr int kSaveAnother = 102;
constexpr int kFirstCandidate = 200;
constexpr int kFirstEarlier = 1000;

// A round of questions is under way, or one is asked for soon.
std::atomic<bool>& RoundAhead() {
    static std::atomic<bool> ahead{false};
    return ahead;
}

bool OnWindowThread() { return qApp && QThread::currentThread() == qApp->thread(); }

// The frame both questions share: a warning whose answers are command links.
TTaskDialogOptions QuestionFrame(const std::string& name, const std::string& instruction, const std::string& content) {
    TTaskDialogOptions options;
    options.Name = name;
    options.Title = "QuickBooks";
    options.MainIcon = TTaskDialogIcon::Warning;
    options.MainInstruction = instruction;
    options.Content = content;
    options.CommandLinks = true;
    options.CommonButtons = tcbNone;
    options.TopMost = true;
    options.Width = 480;
    return options;
}

TTaskDialogOptions QuestionOptions(const TQBUndecidedWrite& write) {
    TTaskDialogOptions options =
        QuestionFrame("UndecidedWriteDialog", "Is it in the books?", QBUndecidedWriteText(write));
    for (std::size_t i = 0; i < write.Candidates.size(); ++i)
        options.Buttons.push_back(
            {kQBSettleInTheBooks, QBCandidateText(write.Candidates[i]), kFirstCandidate + static_cast<int>(i)});
    if (write.Candidates.empty())
        options.Buttons.push_back({kQBSettleInTheBooks,
                                   "You found it in QuickBooks: it is taken as saved, and nothing is sent again.",
                                   kNoCandidate});
    options.Buttons.push_back({kQBSettleSendAgain,
                               write.CanSendAgain ? "It is sent once more, as it was saved; should it have "
                                                    "reached QuickBooks after all, it is not saved twice."
                                                  : "It cannot be sent from here: enter it again.",
                               kSendAgain});
    TTaskDialogButton later{kQBSettleLater,
                            "Nothing that could be confused with it is sent until it is settled; you are asked "
                            "again then, and at the next start.",
                            mrCancel};
    later.Default = true;
    later.Cancel = true;
    options.Buttons.push_back(later);
    return options;
}

TTaskDialogOptions SameSaleOptions(const TQBSameSale& sale) {
    TTaskDialogOptions options = QuestionFrame("SameSaleDialog", "Is this another sale?", QBSameSaleText(sale));
    for (std::size_t i = 0; i < sale.Earlier.size(); ++i)
        options.Buttons.push_back(
            {kQBKeepEarlierSale,
             QBEarlierSaleText(sale.Earlier[i]) + ". Nothing more is saved; it is the " + sale.What + " you see.",
             kFirstEarlier + static_cast<int>(i)});
    options.Buttons.push_back({kQBSaveAnotherSale,
                               "It is another sale: this one is saved as " + QBWithArticle(sale.What) + " of its own.",
                               kSaveAnother});
    TTaskDialogButton cancel{"Cancel", "Nothing is saved now.", mrCancel};
    cancel.Default = true;
    cancel.Cancel = true;
    options.Buttons.push_back(cancel);
    return options;
}

// The desk's package is set up, and the signed-in login may write to it:
// settling an earlier write is a decision about the books (and may send it
// again), which a login that may write nothing leaves to one that may.
bool MaySettle() {
    ISchedulingModule* scheduling = SchedulingModule();
    return scheduling && scheduling->IsQuickBooksConfigured() && SchedulingRights().MayChangeAppointments();
}

constexpr int kUndecidedPollMilliseconds = 500;

// Asks once no other window waits for an answer (the save that found the
// write undecided tells its own error first).
void AskWhenFree() {
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(kUndecidedPollMilliseconds, qApp, [] { AskWhenFree(); });
        return;
    }
    AskAboutUndecidedWrites();
}

void AskSoon() {
    if (RoundAhead().exchange(true))
        return;
    QMetaObject::invokeMethod(
        qApp, [] { QTimer::singleShot(0, qApp, [] { AskWhenFree(); }); }, Qt::QueuedConnection);
}

} // namespace

TQBSettleAnswer AskToSettleWrite(const TQBUndecidedWrite& write, QWidget* parent) {
    TTaskDialog dialog(QuestionOptions(write), parent);
    // Asked in the middle of a save: the arrow, not the wait cursor.
    QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const int result = dialog.Execute();
    QApplication::restoreOverrideCursor();
    if (result == kSendAgain)
        return {TQBSettleChoice::SendAgain, {}};
    if (result == kNoCandidate)
        return {TQBSettleChoice::InTheBooks, {}};
    const int candidate = result - kFirstCandidate;
    if (candidate >= 0 && candidate < static_cast<int>(write.Candidates.size()))
        return {TQBSettleChoice::InTheBooks, write.Candidates[static_cast<std::size_t>(candidate)].Id};
    return {};
}

TQBSameSaleAnswer AskAboutSameSale(const TQBSameSale& sale, QWidget* parent) {
    TTaskDialog dialog(SameSaleOptions(sale), parent);
    QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const int result = dialog.Execute();
    QApplication::restoreOverrideCursor();
    if (result == kSaveAnother)
        return {TQBSameSaleChoice::SaveAnother, {}};
    const int earlier = result - kFirstEarlier;
    if (earlier >= 0 && earlier < static_cast<int>(sale.Earlier.size()))
        return {TQBSameSaleChoice::KeepEarlier, sale.Earlier[static_cast<std::size_t>(earlier)].Id};
    return {};
}

void ShowUndecidedWrites(QWidget* parent) {
    if (!MaySettle())
        return;
    const std::string connectionString = AccountingSession().GetConnectionString();
    const TQBUndecidedWrites writes(connectionString);
    // Open at once; the list fills as the package's checks answer.
    TUndecidedWritesForm form(writes, {}, {}, parent);
    form.AskThenFill(connectionString);
    form.exec();
    // Settled only when nothing sent is open, unanswered or undecided.
    if (form.NothingOpen()) {
        ShowInformation("Every change sent to QuickBooks is settled: each is in the books, or you were told it is "
                        "not.",
                        parent);
        return;
    }
    writes.MarkSeen(form.SettledShown());
}

namespace {

// Asks about the one write the user can settle, again while a candidate
// changed since it was shown; tells what became of it.
void AskAboutOne(const TQBUndecidedWrites& writes, TQBUndecidedWrite write, QWidget* parent) {
    for (;;) {
        const TQBSettleAnswer answer = AskToSettleWrite(write, parent);
        if (answer.Choice == TQBSettleChoice::Later)
            return;
        try {
            std::string told;
            {
                const TWaitScope wait;
                told = writes.Settle(write, answer);
            }
            ShowInformation(told, parent);
        } catch (const EQBCandidateChanged& changed) {
            write = changed.Write();
            continue;
        } catch (const std::exception& error) {
            ShowError(error.what(), parent);
        }
        return;
    }
}

std::string SettledText(const std::vector<TQBSettledWrite>& settled) {
    std::string text;
    for (const TQBSettledWrite& write : settled)
        text += (text.empty() ? "" : "\n\n") + QBSettledWriteText(write);
    return text;
}

} // namespace

void AskAboutUndecidedWrites() {
    struct TRoundEnd {
        ~TRoundEnd() { RoundAhead() = false; }
    } end;
    RoundAhead() = true;
    if (!MaySettle())
        return;
    QWidget* parent = QApplication::activeWindow();
    try {
        const TQBUndecidedWrites writes(AccountingSession().GetConnectionString());
        std::vector<TQBUndecidedWrite> undecided;
        std::vector<TQBSettledWrite> settled;
        {
            const TWaitScope wait;
            undecided = writes.Ask();
            settled = writes.Settled();
        }
        // One QuickBooks has not answered yet is not for the user to settle:
        // its editor said it may have been saved, and it is asked about again.
        const auto settleable = std::count_if(undecided.begin(), undecided.end(),
                                              [](const TQBUndecidedWrite& write) { return !write.Open; });
        if (settleable > 1 || (settleable == 1 && !settled.empty())) {
            // Many at once: settled in one visit, and what QuickBooks settled
            // since is listed once.
            TUndecidedWritesForm form(writes, std::move(undecided), settled, parent);
            form.exec();
            writes.MarkSeen(settled);
            return;
        }
        if (!settled.empty()) {
            ShowInformation(SettledText(settled), parent);
            writes.MarkSeen(settled);
        }
        for (const TQBUndecidedWrite& write : undecided)
            if (!write.Open)
                AskAboutOne(writes, write, parent);
    } catch (const std::exception& error) {
        ShowError(error.what(), parent);
    }
}

void RegisterUndecidedWriteQuestion() {
    SetQBSettleQuestion([](const TQBUndecidedWrite& write) -> TQBSettleAnswer {
        // Only the window thread shows windows; a worker's write waits.
        if (!OnWindowThread())
            return {};
        return AskToSettleWrite(write);
    });
    SetQBSameSaleQuestion([](const TQBSameSale& sale) -> TQBSameSaleAnswer {
        // Only the window thread shows windows; a worker's add is held back.
        if (!OnWindowThread())
            return {};
        return AskAboutSameSale(sale);
    });
    SetQBUndecidedNotice([] {
        if (qApp)
            AskSoon();
    });
    ContributePostStartCheck({"UndecidedAccountingWrites", 16, [] { AskAboutUndecidedWrites(); }});
}

} // namespace torvane
