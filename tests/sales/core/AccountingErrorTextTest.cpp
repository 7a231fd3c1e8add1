// The accounting package's and the card service's failures read as plain
// sentences: no status code, no address or library text in what the user
// reads first; the kit's own text where it is already meant for the user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sales/core/AccountingErrorText.h"
#include "sales/core/ibqQBMSAuthorize.h"

namespace torvane {
namespace {

bool HasDigit(const std::string& text) { return text.find_first_of("0123456789") != std::string::npos; }

TEST(AccountingErrorText, EveryKnownFailureReadsWithoutItsCodeOrTheKitsTechnicalText) {
    struct Case {
        bool CardService;
        int Code;
        std::string KitText;
        std::string Summary;
    };
    const std::vector<Case> cases = {
        {false, qb_codes::kPackageUnreachable,
         "The accounting package at 127.0.0.1:8472 cannot be reached: Couldn't connect to server",
         "The accounting package could not be reached."},
        {false, qb_codes::kCredentialsRefused,
         "The accounting package refused the user name or password of user \"x\".",
         "The accounting package refused the user name or password."},
        {false, qb_codes::kSecureConnectionFailed, "No trusted secure connection to the accounting package at h:1: x",
         "No secure connection could be made to the accounting package."},
        {false, qb_codes::kUnreadableAnswer, "The accounting package answered with HTTP status 500.",
         "The accounting package's answer could not be understood."},
        {false, qb_codes::kEditSequenceStale, "The edit sequence 1702 is out of date.",
         "This record was changed in the accounting package after it was opened here."},
        {true, qbms_codes::kCardDeclined, "The card was declined.", "The card was declined."},
        {true, qb_codes::kPackageUnreachable,
         "The merchant service at 127.0.0.1:8472 cannot be reached: Couldn't connect to server",
         "The card service could not be reached."},
        {true, qbms_codes::kConnectionTicketRefused, "The connection ticket was not issued by this service.",
         "The card service did not accept this program's connection ticket."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.KitText);
        const TAccountingErrorText text = c.CardService ? AccountingErrorText(EibqQBMSAuthorize(c.Code, c.KitText))
                                                        : AccountingErrorText(EIBizQB(c.Code, c.KitText));
        EXPECT_EQ(text.Summary, c.Summary);
        EXPECT_FALSE(HasDigit(text.Summary));
        EXPECT_FALSE(text.Advice.empty());
        EXPECT_EQ(text.Advice.find("http"), std::string::npos) << text.Advice;
    }
}

// A write that went unanswered says first that it may have been saved and
// that saving again is safe, not only to try again.
TEST(AccountingErrorText, AWriteWithoutAnAnswerSaysItMayHaveBeenSavedAndThatSavingAgainIsSafe) {
    for (const int code : {qb_codes::kPackageUnreachable, qb_codes::kUnreadableAnswer}) {
        SCOPED_TRACE(code);
        const TAccountingErrorText text = AccountingErrorText(
            EIBizQB(code, std::string("The accounting package answered with HTTP status 502. It went unanswered "
                                      "twice. ") +
                              kChangeMayHaveBeenSaved));
        EXPECT_FALSE(HasDigit(text.Summary));
        EXPECT_EQ(text.Advice.rfind(kChangeMayHaveBeenSaved, 0), 0u) << text.Advice;
        // Without it, the plain advice stays.
        EXPECT_EQ(AccountingErrorText(EIBizQB(code, "No answer.")).Advice.find("may have been saved"),
                  std::string::npos);
    }
}

// "Could not be reached" says nothing went; a request the package had
// whose answer was lost says QuickBooks did not answer, and of a write, that
// it may be in the books and is listed as undecided.
TEST(AccountingErrorText, OnlyWhatWasNeverSentCouldNotBeReachedALostAnswerSaysQuickBooksDidNotAnswer) {
    const std::string mayHaveBeenSaved = std::string("No answer. ") + kChangeMayHaveBeenSaved;
    const struct {
        const char* Case;
        std::string KitText;
        bool AnswerLost;
        std::string Summary;
        std::string AdviceHolds;
    } cases[] = {
        {"a read, nothing sent", "No connection.", false, "The accounting package could not be reached.",
         "Check that the accounting package is running"},
        {"a read, answer lost", "No answer.", true, "QuickBooks did not answer.", "its answer was lost"},
        {"a write, nothing sent", mayHaveBeenSaved, false, "The accounting package could not be reached.",
         kChangeMayHaveBeenSaved},
        {"a write, answer lost", mayHaveBeenSaved, true, "QuickBooks did not answer.",
         "listed under \"Undecided QuickBooks Changes\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const TAccountingErrorText text =
            AccountingErrorText(EIBizQB(qb_codes::kPackageUnreachable, c.KitText, c.AnswerLost));
        EXPECT_EQ(text.Summary, c.Summary);
        EXPECT_NE(text.Advice.find(c.AdviceHolds), std::string::npos) << text.Advice;
        if (c.AnswerLost) {
            EXPECT_EQ(text.Advice.find("reached"), text.Advice.find("reached QuickBooks")) << text.Advice;
        }
    }
}

TEST(AccountingErrorText, ACodeWithoutASentenceOfItsOwnKeepsTheKitsTextWithoutTheCode) {
    const EIBizQB error(qb_codes::kNameInUse, "The name \"Smith, Ann\" of the list element is already in use.");
    ASSERT_EQ(std::string(error.what()).rfind("805", 0), 0u) << error.what();
    const TAccountingErrorText text = AccountingErrorText(error);
    EXPECT_EQ(text.Summary, "The name \"Smith, Ann\" of the list element is already in use.");
    EXPECT_TRUE(text.Advice.empty());
}

} // namespace
} // namespace torvane
