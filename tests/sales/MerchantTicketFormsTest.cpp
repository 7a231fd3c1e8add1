// The merchant service's ticket forms offscreen: Paste and Save with their
// enabled states, the memo's text stored exactly, a save that fails said so, the buttons opening the service's pages,
// and the registered windows asked for by the card charge.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <functional>
#include <vector>

#include "app/kit/TaskDialog.h"
#include "app/shell/fMainCommands.h"
#include "sales/MerchantTicketWindows.h"
#include "sales/core/uQBCCAuthorize.h"
#include "sales/core/uQBMerchantForms.h"
#include "sales/core/uQBMerchantTickets.h"
#include "sales/fQBMerchantConnection.h"
#include "sales/fQBMerchantSession.h"
#include "tests/support/TestHome.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxUserSecretKey.h"

namespace torvane {
namespace {

class MerchantTicketForms : public ::testing::Test {
protected:
    MerchantTicketForms() {
        home_.WriteConfig(test::DefaultTestConfig() +
                          "MerchantSignInHost = signin.merchant.test\nMerchantWebSite = www.merchant.test\n");
        QApplication::clipboard()->clear();
    }
    ~MerchantTicketForms() override { CommandSeams().OpenUrl = nullptr; }

    test::TestHome home_;
    TTaskDialogRecorder dialogs_;
};

// Paste puts the clipboard's text into the memo and Save stores the memo's
// text exactly as it stands: surrounding line breaks and blanks, ".", "+",
// "/" and "=" are the ticket's, and words pasted with it stay for the user
// to delete; nothing is trimmed or picked out. An empty memo saves nothing.
TEST_F(MerchantTicketForms, PasteTakesTheClipboardsTextAndSaveStoresTheMemoExactly) {
    TMerchantConnectionForm form;
    form.SetRegistryKey(kQBMSRegistryKey);
    EXPECT_FALSE(form.PasteAction()->isEnabled());
    EXPECT_FALSE(form.SaveAction()->isEnabled());
    const std::string pasted[] = {
        "\nCT-0f3a9c2e.7b1d+4a6f/8e0c==\n",
        "\n\n  TGT-47-1sRm2n+XMVf/Kb.yho=T3q  \n\n",
        "Your connection ticket for the demo merchant account:\n\nCT-77aa88bb99cc00dd\n",
        "x",
    };
    for (const std::string& text : pasted) {
        SCOPED_TRACE(text);
        form.TicketMemo()->clear();
        EXPECT_FALSE(form.SaveAction()->isEnabled());
        QApplication::clipboard()->setText(QString::fromStdString(text));
        ASSERT_TRUE(form.PasteAction()->isEnabled());
        form.findChild<QPushButton*>(QStringLiteral("PasteButton"))->click();
        EXPECT_EQ(form.TicketMemo()->toPlainText().toStdString(), text);
        ASSERT_TRUE(form.SaveAction()->isEnabled());
        dialogs_.Clear();
        form.findChild<QPushButton*>(QStringLiteral("SaveButton"))->click();
        EXPECT_EQ(dialogs_.Contents(), std::vector<std::string>{"Your connection ticket was saved."});
        EXPECT_EQ(ReadMerchantTicket(kQBMSRegistryKey, kQBMSConnectionTicket), text);
        EXPECT_EQ(form.TicketMemo()->toPlainText().toStdString(), text) << "the memo shows what was saved";
    }
}

// Each form says, above the box, that the box must hold the ticket alone:
// Save keeps it exactly as pasted, so words pasted with the ticket would be
// saved and refused. The sentence is shown whole in the form's fixed size.
TEST_F(MerchantTicketForms, EachFormSaysTheBoxMustHoldTheTicketAlone) {
    TMerchantConnectionForm connection;
    TMerchantSessionForm session;
    const struct {
        TMerchantTicketForm* Form;
        const char* Kind;
    } forms[] = {{&connection, "connection"}, {&session, "session"}};
    for (const auto& each : forms) {
        SCOPED_TRACE(each.Kind);
        each.Form->show();
        const auto* label = each.Form->findChild<QLabel*>(QStringLiteral("TicketAloneLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        const std::string text = label->text().toStdString();
        EXPECT_NE(text.find(std::string("The box must hold the ") + each.Kind + " ticket alone"), std::string::npos)
            << text;
        EXPECT_NE(text.find("the line the page gives as the ticket, without the words around it"), std::string::npos)
            << text;
        EXPECT_NE(text.find("exactly as it stands"), std::string::npos) << text;
        // Whole: as tall as its lines need at its width, inside the window.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_TRUE(each.Form->rect().contains(QRect(label->mapTo(each.Form, QPoint(0, 0)), label->size())));
        EXPECT_LT(label->mapTo(each.Form, QPoint(0, 0)).y(),
                  each.Form->TicketMemo()->mapTo(each.Form, QPoint(0, 0)).y())
            << "said above the box";
        each.Form->hide();
    }
}

TEST_F(MerchantTicketForms, ATicketThatCannotBeWrittenIsReportedAsNotSaved) {
    struct TRow {
        const char* Case;
        bool SessionForm;
        std::string RegistryKey;
        const char* Said;
    };
    const TRow rows[] = {
        {"no key", true, "", "Your session ticket was not saved."},
        {"damaged key file", false, kQBMSRegistryKey, "Your connection ticket was not saved."},
    };
    (void)UserSecretKey(); // made, then damaged; only the second case needs it
    std::ofstream(UserSecretKeyFile(), std::ios::binary | std::ios::trunc) << "short";
    for (const TRow& row : rows) {
        std::unique_ptr<TMerchantTicketForm> form;
        if (row.SessionForm)
            form = std::make_unique<TMerchantSessionForm>();
        else
            form = std::make_unique<TMerchantConnectionForm>();
        form->SetRegistryKey(row.RegistryKey);
        form->TicketMemo()->setPlainText(QStringLiteral("XT-0123456789abcdef0123"));
        dialogs_.Clear();
        form->SaveAction()->trigger();
        ASSERT_EQ(dialogs_.Shown().size(), 1u) << row.Case;
        const TTaskDialogOptions& shown = dialogs_.Shown()[0].Options;
        EXPECT_EQ(shown.MainIcon, TTaskDialogIcon::Error) << row.Case;
        EXPECT_EQ(shown.Content.rfind(row.Said, 0), 0u) << row.Case << ": " << shown.Content;
        EXPECT_EQ(shown.Content.find("XT-0123"), std::string::npos) << row.Case;
        EXPECT_EQ(ReadMerchantTicket(kQBMSRegistryKey, kQBMSSessionTicket), "") << row.Case;
    }
}

TEST_F(MerchantTicketForms, TheButtonsOpenTheServicesPages) {
    std::vector<std::string> opened;
    CommandSeams().OpenUrl = [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    TMerchantConnectionForm connection;
    connection.SignUpButton()->click();
    connection.SetupButton()->click();
    TMerchantSessionForm session;
    session.SetApplicationId("app-7");
    session.LoginButton()->click();
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "https://www.merchant.test/services/merchant_service/",
                          "https://signin.merchant.test/j/qbn/sdkapp/confirm?serviceid=1002&appid=",
                          "https://signin.merchant.test/j/qbn/sdkapp/sessionauth2?serviceid=1002&appid=app-7",
                      }));

    CommandSeams().OpenUrl = [](const std::string&) { return false; };
    session.LoginButton()->click();
    ASSERT_EQ(dialogs_.Shown().size(), 1u);
    EXPECT_NE(dialogs_.Shown()[0].Options.Content.find("could not be opened"), std::string::npos);
}

TEST_F(MerchantTicketForms, TheChargeAsksForAMissingTicketThroughTheSetUpForm) {
    RegisterMerchantTicketWindows();
    bool seen = false;
    // Answers the modal form once it runs; anything else shown is closed so
    // the test never waits on it.
    std::function<void()> answer = [&seen, &answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            QTimer::singleShot(10, answer);
            return;
        }
        auto* form = qobject_cast<TMerchantConnectionForm*>(modal);
        if (form != nullptr) {
            seen = true;
            form->TicketMemo()->setPlainText(QStringLiteral("CT-from-the-form-0123456789"));
            form->SaveAction()->trigger();
        }
        modal->close();
    };
    QTimer::singleShot(0, answer);
    TQBCCAuthorize authorizer;
    authorizer.SetRegistryKey(kQBMSRegistryKey);
    EXPECT_EQ(authorizer.GetConnectionTicket(), "CT-from-the-form-0123456789");
    EXPECT_TRUE(seen);
    RegisterMerchantTicketForms(nullptr);
}

TEST_F(MerchantTicketForms, Pictures) {
    TMerchantConnectionForm connection;
    connection.TicketMemo()->setPlainText(QStringLiteral("CT-2f9c1e0a7b4d4e21a9f3d5c6b7a8e9f0"));
    EXPECT_FALSE(test::SaveWidgetShot(connection, "merchant-connection-form").empty());
    TMerchantSessionForm session;
    EXPECT_FALSE(test::SaveWidgetShot(session, "merchant-session-form").empty());
}

} // namespace
} // namespace torvane
