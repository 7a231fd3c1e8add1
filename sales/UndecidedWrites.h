#pragma once
// The settle question of the sales desk (sales/core/QBSettleQuestion.h) as a
// window: a write sent to QuickBooks whose outcome the package cannot tell
// is named in plain words with the candidates found, one "It is in the
// books" for each (or one for the user's word when none was found), "It is
// not: send it again" and "Ask me later". The kit asks it before a write that
// could collide with such a write; the desk asks about every one at each
// start (a post-start check) and soon after one became undecided, until the
// user settled it, whenever the signed-in login may write to the package.
#include "sales/core/QBSettleQuestion.h"

class QWidget;

namespace torvane {

// Shows the question about one write and answers the user's choice.
TQBSettleAnswer AskToSettleWrite(const TQBUndecidedWrite& write, QWidget* parent = nullptr);

// Asks the package of the desk's company file about every open write and the
// user about what it cannot tell; each answer is applied and its outcome
// told. Nothing when QuickBooks is not set up, the login may write nothing
// (its edit right and the company's scheduling switch), or nothing is open.
void AskAboutUndecidedWrites();

// Registers the question with the kit and the start check with the shell.
void RegisterUndecidedWriteQuestion();

} // namespace torvane
