#pragma once
// The settle question of the sales desk (sales/core/QBSettleQuestion.h) as a
// window: a write sent to QuickBooks whose outcome the package cannot tell
// is named in plain words with the candidates found, one "It is in the
// books" for each (or one for the user's word when none was found), "It is
// not: send it again" and "Ask me later". The kit asks it before a write that
// could collide with such a write; the desk asks about every one at each
// start (a post-start check) and soon after one became undecided, until the
// user settled it, whenever the signed-in login may write to the package;
// several at once are listed in one window (fUndecidedWrites.h), which the
// sales command "Undecided QuickBooks Changes" opens at any time.
#include "sales/core/QBSettleQuestion.h"

class QWidget;

namespace torvane {

// Shows the question about one write and answers the user's choice.
TQBSettleAnswer AskToSettleWrite(const TQBUndecidedWrite& write, QWidget* parent = nullptr);

// Asks the package of the desk's company file about every open write and the
// user about what it cannot tell; each answer is applied and its outcome
// told. What the package settled since without anybody to hear it is told
// once, with its number. Nothing when QuickBooks is not set up, the login may
// write nothing (its edit right and the company's scheduling switch), or
// nothing is open or to tell; a write QuickBooks has not answered yet is not
// asked about.
void AskAboutUndecidedWrites();

// Asks the user whether an add of the same sale as one in the books is
// another sale (sales/core/QBSettleQuestion.h): keep an earlier one, save
// this as another, or cancel (held back).
TQBSameSaleAnswer AskAboutSameSale(const TQBSameSale& sale, QWidget* parent = nullptr);

// Asks the package about every open write and lists in one window what it
// cannot tell (to settle several in one visit), what it has not answered yet,
// and what it settled since that the user has not seen (seen once the window
// closes); tells the user all is settled only when nothing is open. Nothing
// when the login may not settle.
void ShowUndecidedWrites(QWidget* parent = nullptr);

// Registers the questions with the kit and the start check with the shell.
void RegisterUndecidedWriteQuestion();

} // namespace torvane
