// The settle question as the desk shows it: the undecided write in plain
// words with a button for each candidate, "It is not: send it again" and
// "Ask me later"; the start's round asks the package first and applies the
// user's answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/TaskDialog.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/hvUsers_Intf.h"
#include "sales/UndecidedWrites.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/MessageSetJournal.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBUndecidedWrites.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqTransport.h"
#include "sales/fUndecidedWrites.h"
#include "tests/sales/SalesPackageFixture.h"
#include "tests/sales/UndecidedWriteSupport.h"
#include "tests/sales/core/ScriptedPackage.h"
#include "tests/support/WidgetShot.h"
#include "utils/TextPlace.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

class UndecidedWritesTest : public SalesPackageTest {
protected:
    void SetUp() override {
        SalesPackageTest::SetUp();
        Clear();
        RegisterQBLocalPackage(scripted_);
    }
    void TearDown() override {
        RegisterQBLocalPackage(books_);
        Clear();
        SalesPackageTest::TearDown();
    }
    static void Clear() { ClearWriteJournal(); }
    // An invoice add for the customer whose answer was lost and that two
    // invoices like it make undecided.
    void LeaveUndecided(const std::string& customer = "C-1", const std::vector<std::string>& alike = {"T-1", "T-2"}) {
        LeaveInvoiceUndecided(*scripted_, customer, alike);
    }

    std::shared_ptr<TScriptedPackage> scripted_ = std::make_shared<TScriptedPackage>();
};

TEST_F(UndecidedWritesTest, TheQuestionNamesTheWriteAndEachCandidateAndAnswersTheChoice) {
    TQBUndecidedWrite write;
    write.What = "invoice";
    write.Customer = "Harbor Fleet";
    write.Date = "2031-05-06";
    write.Amount = "12.50";
    write.SentAt = "2031-05-06 14:02";
    write.Why = "QuickBooks keeps no answer of it, and 2 like it were found";
    write.Candidates = {{"T-1", "71", "2031-05-06", "12.50", "Van", "2031-05-06T14:02:10", "Harbor Fleet"},
                        {"T-2", "72", "2031-05-06", "12.50", "Van", "2031-05-06T14:03:00", "Harbor Fleet"}};
    write.CanSendAgain = true;
    const struct {
        const char* Case;
        int Button;
        TQBSettleChoice Choice;
        std::string Candidate;
    } cases[] = {
        {"the second candidate", 2, TQBSettleChoice::InTheBooks, "T-2"},
        {"send it again", 3, TQBSettleChoice::SendAgain, ""},
        {"later", 4, TQBSettleChoice::Later, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        int result = mrNone;
        SetTaskDialogHook([&](TTaskDialog& dialog) {
            const TTaskDialogOptions& options = dialog.Options();
            EXPECT_EQ(options.Name, "UndecidedWriteDialog");
            EXPECT_NE(options.Content.find("An invoice for Harbor Fleet dated 2031-05-06 of 12.50 was sent to "
                                           "QuickBooks at 2031-05-06 14:02"),
                      std::string::npos)
                << options.Content;
            std::vector<std::string> captions;
            for (const TTaskDialogButton& button : options.Buttons)
                captions.push_back(button.Caption);
            EXPECT_EQ(captions, (std::vector<std::string>{kQBSettleInTheBooks, kQBSettleInTheBooks, kQBSettleSendAgain,
                                                          kQBSettleLater}));
            EXPECT_NE(options.Buttons[1].Note.find("No. 72"), std::string::npos) << options.Buttons[1].Note;
            EXPECT_EQ(dialog.DefaultResult(), options.Buttons.back().Result) << "later, unless chosen";
            result = options.Buttons[static_cast<std::size_t>(c.Button - 1)].Result;
            return result;
        });
        const TQBSettleAnswer answer = AskToSettleWrite(write);
        SetTaskDialogHook({});
        EXPECT_EQ(answer.Choice, c.Choice);
        EXPECT_EQ(answer.CandidateId, c.Candidate);
    }
}

// At start the package is asked first; what it cannot tell is asked about,
// and the user's answer settles it and is told.
TEST_F(UndecidedWritesTest, TheStartRoundAsksAboutWhatThePackageCannotTell) {
    LeaveUndecided();
    std::vector<std::string> shown;
    SetTaskDialogHook([&](TTaskDialog& dialog) {
        shown.push_back(dialog.Options().Name + ": " + dialog.Options().Content);
        // The first candidate is it.
        return dialog.Options().Buttons.empty() ? mrOk : dialog.Options().Buttons[0].Result;
    });
    scripted_->script = {"<QBXML><QBXMLMsgsRs messageSetStatusCode=\"600\"/></QBXML>", Invoices({"T-1", "T-2"}),
                         Invoices({"T-1"})};
    // A login that may write nothing is not asked: the next one that may is.
    hvLoginResult17* login = ApplicationData->GetSessionManager()->LoginResult();
    login->CanEdit = false;
    AskAboutUndecidedWrites();
    EXPECT_TRUE(shown.empty()) << testing::PrintToString(shown);
    EXPECT_EQ(scripted_->script.size(), 3u) << "nothing asked of the package";
    login->CanEdit = true;
    AskAboutUndecidedWrites();
    ASSERT_EQ(shown.size(), 2u) << testing::PrintToString(shown);
    EXPECT_EQ(shown[0].rfind("UndecidedWriteDialog: An invoice for Harbor Fleet", 0), 0u) << shown[0];
    EXPECT_NE(shown[1].find("the invoice No. RT-1"), std::string::npos) << shown[1];
    for (const TJournalledMessageSet& set : TMessageSetJournal().Entries())
        EXPECT_TRUE(set.Answered);

    // Settled: the next start asks nothing, and sends nothing.
    scripted_->script.clear();
    shown.clear();
    AskAboutUndecidedWrites();
    EXPECT_TRUE(shown.empty()) << testing::PrintToString(shown);
    SetTaskDialogHook({});
}

// Many undecided writes are settled in one visit: the window lists each in
// plain words (what, customer, date, amount, when sent, why), shows the
// candidates of the one chosen, and each answer settles one while the rest
// stay listed; closing leaves what is left for later.
TEST_F(UndecidedWritesTest, TheWindowListsEveryUndecidedWriteAndSettlesSeveralInOneVisit) {
    LeaveUndecided("C-1");
    LeaveUndecided("C-2");
    LeaveUndecided("C-3");
    const std::string unknown = "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"600\"/></QBXML>";
    scripted_->script = {unknown, Invoices({"T-1", "T-2"}), unknown, Invoices({"T-3", "T-4"}),
                         unknown, Invoices({"T-5", "T-6"})};
    const TQBUndecidedWrites rules(AccountingSession().GetConnectionString());
    TUndecidedWritesForm form(rules, rules.Ask());
    ASSERT_EQ(form.WriteList()->topLevelItemCount(), 3);
    const QTreeWidgetItem* first = form.WriteList()->topLevelItem(0);
    EXPECT_EQ(first->text(0), "Invoice");
    EXPECT_EQ(first->text(1), "Harbor Fleet");
    EXPECT_EQ(first->text(2), "2031-05-06");
    EXPECT_EQ(first->text(3), "12.50");
    EXPECT_FALSE(first->text(4).isEmpty()) << "when it was sent";
    EXPECT_TRUE(first->text(5).contains("2 like it were found")) << first->text(5).toStdString();

    // The first: in the books as the second candidate, chosen first.
    ASSERT_EQ(form.CandidateList()->count(), 2);
    EXPECT_TRUE(form.CandidateList()->item(1)->text().contains("No. RT-2"));
    EXPECT_FALSE(form.InTheBooksButton()->isEnabled()) << "which one, first";
    form.CandidateList()->setCurrentRow(1);
    ASSERT_TRUE(form.InTheBooksButton()->isEnabled());
    scripted_->script = {Invoices({"T-2"})};
    form.InTheBooksButton()->click();
    EXPECT_TRUE(form.OutcomeLabel()->text().contains("the invoice No. RT-2"))
        << form.OutcomeLabel()->text().toStdString();
    ASSERT_EQ(form.WriteList()->topLevelItemCount(), 2);

    // The next: not in the books, sent again under its own id.
    const std::string kept = "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"0\"><InvoiceAddRs statusCode=\"0\" "
                             "statusSeverity=\"Info\"><InvoiceRet><TxnID>T-9</TxnID><RefNumber>99</RefNumber>"
                             "</InvoiceRet></InvoiceAddRs></QBXMLMsgsRs></QBXML>";
    const std::string id = form.Writes().front().Id;
    scripted_->requests.clear();
    scripted_->script = {unknown, kept};
    form.SendAgainButton()->click();
    EXPECT_TRUE(form.OutcomeLabel()->text().contains("No. 99 is in the books"))
        << form.OutcomeLabel()->text().toStdString();
    ASSERT_EQ(scripted_->requests.size(), 2u);
    EXPECT_NE(scripted_->requests[1].find("newMessageSetID=\"" + id + "\""), std::string::npos);
    ASSERT_EQ(form.WriteList()->topLevelItemCount(), 1);

    // One the package cannot be asked about now stays, told why.
    scripted_->script = {""};
    form.SendAgainButton()->click();
    EXPECT_TRUE(form.OutcomeLabel()->text().contains("is not settled")) << form.OutcomeLabel()->text().toStdString();
    EXPECT_EQ(form.WriteList()->topLevelItemCount(), 1);
    int open = 0;
    for (const TJournalledMessageSet& set : TMessageSetJournal().Entries())
        open += set.Answered ? 0 : 1;
    EXPECT_EQ(open, 1) << "the rest stays for later";
}

// A customer's name, a candidate's name and memo of one word of 4 KB, 32 KB
// and 1 MB from the package's answer: the window shows, picks and resizes
// with each text as written up to where its place cuts it, the cut said by
// "…" and what follows the word still shown; the window keeps its size.
TEST_F(UndecidedWritesTest, TheWindowShowsLongOneWordNamesAsWrittenUpToTheirCut) {
    const QString cut = QString::fromUtf8("\xE2\x80\xA6");
    const auto shown = [](const QString& text) { return QString(text).remove(QChar(0x200B)); };
    for (const std::size_t length : {std::size_t(4) << 10, std::size_t(32) << 10, std::size_t(1) << 20}) {
        SCOPED_TRACE(length);
        const std::string name = "H" + std::string(length - 1, 'x');
        const std::string memo = "M" + std::string(length - 1, 'm');
        TQBUndecidedWrite write;
        write.What = "invoice";
        write.Customer = name;
        write.Date = "2031-05-06";
        write.Amount = "12.50";
        write.SentAt = "2031-05-06 14:02";
        write.Why = "QuickBooks keeps no answer of it, and 2 like it were found";
        write.Candidates = {{"T-1", "", "2031-05-06", "12.50", memo, "2031-05-06T14:02:10", name},
                            {"T-2", "72", "2031-05-06", "12.50", memo, "2031-05-06T14:03:00", name}};
        write.CanSendAgain = true;
        const TQBUndecidedWrites rules(AccountingSession().GetConnectionString());
        TUndecidedWritesForm form(rules, {write, write});
        form.resize(760, 480);
        form.show();
        QCoreApplication::processEvents();
        form.WriteList()->setCurrentItem(form.WriteList()->topLevelItem(1));
        form.CandidateList()->setCurrentRow(1);
        for (const int width : {600, 1000, 760}) {
            form.resize(width, 480);
            QCoreApplication::processEvents();
        }

        const QString cellName = Q(name.substr(0, static_cast<std::size_t>(kCellPlace.MaxWordChars)));
        EXPECT_EQ(form.WriteList()->topLevelItem(1)->text(1), cellName + cut);
        // The name, the date, the amount, and the memo up to the cell's end.
        const QString candidate = shown(form.CandidateList()->item(0)->text());
        EXPECT_TRUE(candidate.startsWith(cellName + cut + " 2031-05-06, 12.50, memo \"Mmm")) << S(candidate);
        EXPECT_TRUE(candidate.endsWith("mm" + cut)) << S(candidate);
        EXPECT_LE(candidate.size(), kCellPlace.MaxChars + 1);
        EXPECT_TRUE(form.CandidateList()->item(1)->text().startsWith("No. 72, 2031-05-06, 12.50, memo \"M"));
        const auto* about = form.findChild<QLabel*>("AboutLabel");
        ASSERT_NE(about, nullptr);
        EXPECT_TRUE(shown(about->text())
                        .startsWith("An invoice for " +
                                    Q(name.substr(0, static_cast<std::size_t>(kLabelPlace.MaxWordChars))) + cut +
                                    " dated 2031-05-06 of 12.50 was sent to QuickBooks at 2031-05-06 14:02"))
            << S(about->text().left(400));
        EXPECT_TRUE(about->text().endsWith("Choose the one it is:")) << "the rest of the text shows";
        EXPECT_TRUE(form.InTheBooksButton()->isEnabled()) << "a candidate is picked";
        // The name leaves room for the other columns, and no text sets the
        // window's size.
        EXPECT_LT(form.WriteList()->columnWidth(1), form.WriteList()->viewport()->width() / 2);
        EXPECT_LE(form.minimumSizeHint().width(), 760);
        EXPECT_EQ(form.width(), 760);
    }
}

// The user chooses a candidate in the window, but another desk changed it
// since the window showed it: it is not taken; the window shows it as it is
// now, and the user's next choice takes it as shown.
TEST_F(UndecidedWritesTest, TheWindowShowsACandidateChangedSinceItWasShownAgainBeforeTakingIt) {
    LeaveUndecided();
    scripted_->script = {"<QBXML><QBXMLMsgsRs messageSetStatusCode=\"600\"/></QBXML>", Invoices({"T-1", "T-2"})};
    const TQBUndecidedWrites rules(AccountingSession().GetConnectionString());
    TUndecidedWritesForm form(rules, rules.Ask());
    ASSERT_EQ(form.WriteList()->topLevelItemCount(), 1);
    ASSERT_EQ(form.CandidateList()->count(), 2);
    form.CandidateList()->setCurrentRow(1);
    std::string changed = Invoices({"T-2"});
    changed.replace(changed.find("<Subtotal>"), 0, "<Memo>Desk B: customer waits</Memo>");
    scripted_->script = {changed};
    form.InTheBooksButton()->click();
    EXPECT_TRUE(form.OutcomeLabel()->text().contains("changed in QuickBooks after you were asked"))
        << form.OutcomeLabel()->text().toStdString();
    ASSERT_EQ(form.WriteList()->topLevelItemCount(), 1) << "not taken";
    ASSERT_EQ(form.CandidateList()->count(), 2);
    EXPECT_TRUE(form.CandidateList()->item(1)->text().contains("Desk B: customer waits"))
        << form.CandidateList()->item(1)->text().toStdString();
    for (const TJournalledMessageSet& set : TMessageSetJournal().Entries())
        EXPECT_FALSE(set.Answered);

    // Chosen again as it is now: taken.
    form.CandidateList()->setCurrentRow(1);
    scripted_->script = {changed};
    form.InTheBooksButton()->click();
    EXPECT_TRUE(form.OutcomeLabel()->text().contains("the invoice No. RT-2"))
        << form.OutcomeLabel()->text().toStdString();
    EXPECT_EQ(form.WriteList()->topLevelItemCount(), 0);
}

// Enter on the window's lists, with one document like the write found or
// none (when "It is in the books" is enabled at once), settles nothing: the
// write stays listed and open, nothing is asked of the package, the window
// stays.
TEST_F(UndecidedWritesTest, EnterOnTheWindowsListsSettlesNothing) {
    const struct {
        const char* Case;
        std::vector<std::string> Alike;
    } cases[] = {{"one candidate", {"T-1"}}, {"no candidate", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Clear();
        LeaveUndecided("C-1", c.Alike);
        scripted_->script = {"<QBXML><QBXMLMsgsRs messageSetStatusCode=\"600\"/></QBXML>", Invoices(c.Alike)};
        const TQBUndecidedWrites rules(AccountingSession().GetConnectionString());
        TUndecidedWritesForm form(rules, rules.Ask());
        ASSERT_EQ(form.WriteList()->topLevelItemCount(), 1);
        ASSERT_EQ(form.CandidateList()->count(), static_cast<int>(c.Alike.size()));
        ASSERT_TRUE(ShowAndActivate(form));
        ASSERT_TRUE(form.InTheBooksButton()->isEnabled()) << "one Enter would settle it";
        EXPECT_TRUE(form.WriteList()->hasFocus()) << "the window opens on its list";
        scripted_->requests.clear();
        scripted_->script = {Invoices(c.Alike), Invoices(c.Alike)};
        for (QWidget* list : {static_cast<QWidget*>(form.WriteList()), static_cast<QWidget*>(form.CandidateList())}) {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
            QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
        }
        EXPECT_TRUE(scripted_->requests.empty());
        EXPECT_EQ(form.WriteList()->topLevelItemCount(), 1);
        EXPECT_TRUE(form.OutcomeLabel()->text().isEmpty()) << form.OutcomeLabel()->text().toStdString();
        for (const TJournalledMessageSet& set : TMessageSetJournal().Entries())
            EXPECT_FALSE(set.Answered);
        EXPECT_TRUE(form.isVisible());
        form.hide();
    }
}

// An invoice add went unanswered and so did the question about it: its
// editor said it may have been saved. While QuickBooks stays silent the desk
// never says every change is settled: the window lists the write as not
// answered yet. Once QuickBooks answered it (at a later start, or in the
// window), the user is told which invoice it is, by its number, once.
TEST_F(UndecidedWritesTest, TheDeskNeverSaysSettledWhileAWriteIsOpenAndTellsWhatQuickBooksSettledLater) {
    const std::string customer = "<QBXML><QBXMLMsgsRs><CustomerQueryRs statusCode=\"0\" statusSeverity=\"Info\">"
                                 "<CustomerRet><ListID>C-1</ListID><FullName>Harbor Fleet</FullName></CustomerRet>"
                                 "</CustomerQueryRs></QBXMLMsgsRs></QBXML>";
    const std::string kept = "<QBXML><QBXMLMsgsRs messageSetStatusCode=\"0\"><InvoiceAddRs statusCode=\"0\" "
                             "statusSeverity=\"Info\"><InvoiceRet><TxnID>T-7</TxnID><CustomerRef><ListID>C-1</ListID>"
                             "<FullName>Harbor Fleet</FullName></CustomerRef><TxnDate>2031-05-06</TxnDate>"
                             "<RefNumber>12007</RefNumber><Subtotal>12.50</Subtotal><SalesTaxTotal>0.61"
                             "</SalesTaxTotal></InvoiceRet></InvoiceAddRs></QBXMLMsgsRs></QBXML>";
    // What the window lists when it opens (its rows' texts), and what the
    // desk's messages said.
    std::vector<std::string> rows;
    std::vector<std::string> shown;
    SetTaskDialogHook([&](TTaskDialog& dialog) {
        shown.push_back(dialog.Options().Content);
        return mrOk;
    });
    int shots = 0;
    const auto openWindow = [&] {
        rows.clear();
        // The window opens at once and is read once its checks answered.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* form = qobject_cast<TUndecidedWritesForm*>(QApplication::activeModalWidget());
            if (form && !form->Asking()) {
                poll.stop();
                SaveWidgetShot(*form, "undecided-writes-" + std::to_string(++shots));
                for (int i = 0; i < form->WriteList()->topLevelItemCount(); ++i) {
                    const QTreeWidgetItem* row = form->WriteList()->topLevelItem(i);
                    rows.push_back((row->text(0) + " | " + row->text(1) + " | " + row->text(3) + " | " + row->text(4) +
                                    " | " + row->text(5))
                                       .toStdString());
                }
                form->reject();
            }
        });
        poll.start(1);
        ShowUndecidedWrites();
    };
    const struct {
        const char* Case;
        bool Window;
    } cases[] = {{"told at the next start", false}, {"listed by the window", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Clear();
        scripted_->script = {Invoices({}), "", ""};
        const std::string add = QBXMLRequestText(
            "3.0", "<InvoiceAddRq><InvoiceAdd><CustomerRef><ListID>C-1</ListID></CustomerRef><TxnDate>2031-05-06"
                   "</TxnDate><InvoiceLineAdd><Amount>12.50</Amount></InvoiceLineAdd></InvoiceAdd></InvoiceAddRq>");
        try {
            ExchangeQBXML(AccountingSession().GetConnectionString(), add);
            ADD_FAILURE() << "reported done";
        } catch (const EIBizQB& error) {
            EXPECT_NE(std::string(error.what()).find("may have been saved"), std::string::npos) << error.what();
        }

        // QuickBooks is silent: the write is listed, never called settled.
        shown.clear();
        scripted_->script = {"", customer};
        openWindow();
        for (const std::string& text : shown)
            EXPECT_EQ(text.find("is settled"), std::string::npos) << text;
        ASSERT_EQ(rows.size(), 1u) << testing::PrintToString(shown);
        EXPECT_EQ(rows[0].rfind("Invoice | Harbor Fleet | 12.50 | ", 0), 0u) << rows[0];
        EXPECT_NE(rows[0].find("QuickBooks has not answered yet"), std::string::npos) << rows[0];
        // The start's round asks nothing of the user about it.
        shown.clear();
        scripted_->script = {""};
        AskAboutUndecidedWrites();
        EXPECT_TRUE(shown.empty()) << testing::PrintToString(shown);

        // QuickBooks answered it meanwhile.
        shown.clear();
        scripted_->script = {kept};
        if (c.Window) {
            openWindow();
            ASSERT_EQ(rows.size(), 1u) << testing::PrintToString(shown);
            EXPECT_NE(rows[0].find("In the books as No. 12007"), std::string::npos) << rows[0];
        } else {
            // Learnt while nobody was there to hear it (a desk that ended).
            EXPECT_TRUE(TQBUndecidedWrites(AccountingSession().GetConnectionString()).Ask().empty());
            AskAboutUndecidedWrites();
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_NE(shown[0].find("The invoice No. 12007 for Harbor Fleet dated 2031-05-06 of 13.11"),
                      std::string::npos)
                << shown[0];
        }
        // Told once: then every change is settled, and said so.
        shown.clear();
        scripted_->script.clear();
        AskAboutUndecidedWrites();
        EXPECT_TRUE(shown.empty()) << testing::PrintToString(shown);
        openWindow();
        EXPECT_TRUE(rows.empty()) << testing::PrintToString(rows);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find("Every change sent to QuickBooks is settled"), std::string::npos) << shown[0];
    }
    SetTaskDialogHook({});
}

// The same sale entered again: the question names each earlier one in the
// books, and answers the choice; cancelled, the add is held back.
TEST_F(UndecidedWritesTest, TheSameSaleQuestionNamesTheEarlierOnesAndAnswersTheChoice) {
    TQBSameSale sale;
    sale.What = "invoice";
    sale.Customer = "Harbor Fleet";
    sale.Date = "2031-05-06";
    sale.Amount = "12.50";
    sale.Earlier = {
        {"S-1", "2031-05-06 14:02", {"T-1", "71", "2031-05-06", "12.50", "Van", "2031-05-06T14:02:10", "Harbor Fleet"}},
        {"S-2", "2031-05-06 13:10", {}}};
    const struct {
        const char* Case;
        int Button;
        TQBSameSaleChoice Choice;
        std::string Earlier;
    } cases[] = {
        {"the earlier one in the books", 1, TQBSameSaleChoice::KeepEarlier, "S-1"},
        {"the one that may be", 2, TQBSameSaleChoice::KeepEarlier, "S-2"},
        {"another sale", 3, TQBSameSaleChoice::SaveAnother, ""},
        {"cancel", 4, TQBSameSaleChoice::HoldBack, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        SetTaskDialogHook([&](TTaskDialog& dialog) {
            const TTaskDialogOptions& options = dialog.Options();
            EXPECT_EQ(options.Name, "SameSaleDialog");
            EXPECT_NE(options.Content.find("An invoice for Harbor Fleet dated 2031-05-06 of 12.50, the very same, "
                                           "was saved 2 times already."),
                      std::string::npos)
                << options.Content;
            std::vector<std::string> captions;
            for (const TTaskDialogButton& button : options.Buttons)
                captions.push_back(button.Caption);
            EXPECT_EQ(captions,
                      (std::vector<std::string>{kQBKeepEarlierSale, kQBKeepEarlierSale, kQBSaveAnotherSale, "Cancel"}));
            EXPECT_NE(options.Buttons[0].Note.find("No. 71"), std::string::npos) << options.Buttons[0].Note;
            EXPECT_NE(options.Buttons[1].Note.find("Sent at 2031-05-06 13:10"), std::string::npos)
                << options.Buttons[1].Note;
            EXPECT_NE(options.Buttons[2].Note.find("saved as an invoice of its own"), std::string::npos)
                << options.Buttons[2].Note;
            EXPECT_EQ(dialog.DefaultResult(), options.Buttons.back().Result) << "nothing saved, unless chosen";
            return options.Buttons[static_cast<std::size_t>(c.Button - 1)].Result;
        });
        const TQBSameSaleAnswer answer = AskAboutSameSale(sale);
        SetTaskDialogHook({});
        EXPECT_EQ(answer.Choice, c.Choice);
        EXPECT_EQ(answer.EarlierId, c.Earlier);
    }
}

} // namespace
} // namespace torvane::test
