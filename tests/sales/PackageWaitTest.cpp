// The desk while the package is silent: a save waits for it on a worker, the
// window's thread goes on handling its events and, after about a second, a
// notice says what it waits for; the undecided window opens at once and
// fills once the package's checks answer; the write is named by the
// customer the editor showed, and a lost answer is told as one.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/TaskDialog.h"
#include "sales/PackageWait.h"
#include "sales/UndecidedWrites.h"
#include "sales/core/AccountingErrorText.h"
#include "sales/core/MessageSetJournal.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqTransport.h"
#include "sales/fScheduledTransaction.h"
#include "sales/fTransactionEditor.h"
#include "sales/fUndecidedWrites.h"
#include "scheduling/dmScheduling.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/sales/SalesPackageFixture.h"
#include "tests/sales/SilentPackage.h"
#include "tests/sales/SilentPackageWatch.h"
#include "utils/widgets/QtText.h"

namespace torvane {
void RegisterSchedulingEventEditor();
}

namespace torvane::test {
namespace {

class PackageWaitTest : public SalesPackageTest {
protected:
    void SetUp() override {
        SalesPackageTest::SetUp();
        ClearJournal();
        RegisterSchedulingEventEditor();
        recorder_ = std::make_unique<TTaskDialogRecorder>();
        RegisterPackageWait();
    }
    void TearDown() override {
        SetQBExchangeWait({});
        RegisterQBLocalPackage(books_);
        recorder_.reset();
        ClearJournal();
        SalesPackageTest::TearDown();
    }
    static void ClearJournal() {
        const TMessageSetJournal journal;
        for (const std::string& file : {journal.File(), journal.LogFile(), journal.SetAsideFile(),
                                        std::filesystem::path(journal.File()).replace_extension(".unseen").string()})
            std::filesystem::remove(file);
    }

    // A new invoice for the customer, shown as the user works in it.
    std::unique_ptr<TTransactionEditorForm> InvoiceEditor() {
        TSchedulerEventData data;
        data.Start = 46100 + 9.0 / 24;
        data.Finish = data.Start + 2.0 / 24;
        auto editor = std::make_unique<TTransactionEditorForm>(SchedulingData->SchedulerStorage(), nullptr, data);
        editor->Initialize();
        editor->TransactionFrame()->SetTypeText("Invoice");
        editor->ApplyTransactionType();
        QLineEdit* customer = editor->TransactionFrame()->CustomerPopupEdit()->Edit();
        customer->setFocus();
        QTest::keyClicks(customer, QStringLiteral("Hollis, Grant"));
        QTest::keyClicks(editor->TransactionFrame()->MemoEdit(), QStringLiteral("Remote start"));
        editor->OnChanged();
        editor->show();
        editor->activateWindow();
        return editor;
    }

    std::unique_ptr<TTaskDialogRecorder> recorder_;
};

// The package falls silent once the invoice's add reached it. Answered once
// the notice showed, the save ends saved; silent to the end, the save says
// QuickBooks did not answer (never that it could not be reached), and the
// undecided window, opened while the package is still silent, is there while
// its check waits and lists the invoice by the customer's name.
TEST_F(PackageWaitTest, TheWindowThreadTurnsAndTellsTheWaitWhileThePackageIsSilent) {
    const struct {
        const char* Case;
        bool Answers;
    } cases[] = {{"answers after the notice", true}, {"silent to the end", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        ClearJournal();
        const auto silent = std::make_shared<TSilentPackage>(books_, "<InvoiceAddRq");
        RegisterQBLocalPackage(silent);
        auto editor = InvoiceEditor();
        TWindowThreadWatch save(*silent, c.Answers);
        std::string failure;
        try {
            EXPECT_TRUE(editor->SaveAll());
        } catch (const EIBizQB& error) {
            failure = error.what();
            const TAccountingErrorText text = AccountingErrorText(error);
            EXPECT_EQ(text.Summary, "QuickBooks did not answer.") << failure;
            EXPECT_NE(text.Advice.find("Undecided QuickBooks Changes"), std::string::npos) << text.Advice;
        }
        save.Stop();
        EXPECT_GT(silent->HeldEver(), 0);
        EXPECT_GT(save.TicksWhileHeld, 0) << "the window's thread was held with the package";
        ASSERT_FALSE(save.NoticeTexts.empty()) << "no wait notice";
        EXPECT_EQ(save.NoticeTexts[0].rfind("Waiting for QuickBooks to answer … ", 0), 0u) << save.NoticeTexts[0];
        if (c.Answers) {
            EXPECT_TRUE(failure.empty()) << failure;
            EXPECT_FALSE(editor->TransactionFrame()->RefNumberEdit()->text().isEmpty()) << "saved, its number shown";
            continue;
        }
        ASSERT_FALSE(failure.empty()) << "reported saved";
        EXPECT_EQ(failure.find("reached"), std::string::npos) << failure;
        editor->hide();

        // Opened while the package is still silent.
        TWindowThreadWatch opening(*silent, false);
        ShowUndecidedWrites();
        EXPECT_TRUE(opening.WindowOpenWhileHeld) << "the window waited for the package's check";
        EXPECT_GT(opening.TicksWhileHeld, 0);
        EXPECT_FALSE(opening.NoticeTexts.empty()) << "no wait notice";
        ASSERT_EQ(opening.Rows.size(), 1u);
        EXPECT_EQ(opening.Rows[0].rfind("Invoice | Hollis, Grant | ", 0), 0u) << opening.Rows[0];
        EXPECT_EQ(opening.Rows[0].find(kHollis), std::string::npos) << opening.Rows[0];
        EXPECT_NE(opening.Rows[0].find("QuickBooks has not answered yet"), std::string::npos) << opening.Rows[0];
    }
}

} // namespace
} // namespace torvane::test
