#pragma once
// TUndecidedWritesForm: every write sent to QuickBooks whose outcome the
// package cannot tell, listed in plain words (what it is, the customer, its
// date and amount, when it was sent, why QuickBooks cannot tell), each
// settled from here in the same visit: "It is in the books" (the document
// chosen among those found, or the user's word when none was found) or "It
// is not: send it again"; closing leaves the rest for later. Writes
// QuickBooks has not answered yet are listed as such, and writes it settled
// since nobody was there to hear it are listed with their number: neither
// is settled here. The rules are
// TQBUndecidedWrites' (sales/core/QBUndecidedWrites.h); the window fills
// plain values.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "sales/core/QBSettleQuestion.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace torvane {

class TBackgroundWork;
class TQBUndecidedWrites;
class TWaitNotice;

class TUndecidedWritesForm : public QDialog {
    Q_OBJECT
public:
    TUndecidedWritesForm(const TQBUndecidedWrites& rules, std::vector<TQBUndecidedWrite> writes,
                         std::vector<TQBSettledWrite> settled = {}, QWidget* parent = nullptr);
    ~TUndecidedWritesForm() override;

    // Lists what the package's checks find (the rules' Ask and Settled over
    // the connection string, on a worker) once they answer; the window is
    // shown meanwhile, saying what it waits for. With nothing to list it
    // closes (NothingOpen).
    void AskThenFill(std::string connectionString);
    // The writes settled since that the window lists.
    const std::vector<TQBSettledWrite>& SettledShown() const { return settled_; }
    // The checks are still out.
    bool Asking() const { return asking_ != nullptr; }
    // The checks found nothing open, unanswered or unseen.
    bool NothingOpen() const { return nothingOpen_; }

    QTreeWidget* WriteList() const { return writeList_; }
    QListWidget* CandidateList() const { return candidateList_; }
    QPushButton* InTheBooksButton() const { return inTheBooks_; }
    QPushButton* SendAgainButton() const { return sendAgain_; }
    // What the last answer did, or why it could not.
    QLabel* OutcomeLabel() const { return outcome_; }
    // The writes not settled yet, in the list's order.
    const std::vector<TQBUndecidedWrite>& Writes() const { return writes_; }

private:
    // The write of the chosen row; none for a settled one or no row.
    const TQBUndecidedWrite* ChosenWrite() const;
    void Fill();
    void ShowChosenWrite();
    void UpdateButtons();
    void Settle(TQBSettleChoice choice);

    const TQBUndecidedWrites& rules_;
    std::vector<TQBUndecidedWrite> writes_;
    // Listed after the writes.
    std::vector<TQBSettledWrite> settled_;
    QTreeWidget* writeList_;
    QLabel* aboutLabel_;
    QListWidget* candidateList_;
    QPushButton* inTheBooks_;
    QPushButton* sendAgain_;
    QPushButton* close_;
    QLabel* outcome_;
    // The checks of AskThenFill, and the notice while they are out.
    std::unique_ptr<TBackgroundWork> asking_;
    std::unique_ptr<TWaitNotice> askingNotice_;
    bool nothingOpen_ = false;
};

} // namespace torvane
