// The scheduling data module's thirteen task dialogs: their exact texts where
// a slip is easy (the kept typos and blanks, the terms of the installers'
// dialog), their buttons' results, and a picture of each for a person to
// look at.
#include <gtest/gtest.h>

#include "scheduling/SchedulingDialogs.h"
#include "tests/support/WidgetShot.h"

namespace torvane::test {
namespace {

// Indexed by the value of TSchedulingTaskDialog, so the order has to follow the enum. A surplus
// name does not compile, but a missing one would leave a null pointer at the end.
const char* const kShotNames[kSchedulingTaskDialogCount] = {
    "scheduling-unfound",     "scheduling-delete",        "scheduling-reschedule", "scheduling-change-installers",
    "scheduling-upc-synch",   "scheduling-debug-delete",  "scheduling-debug-dupe", "scheduling-debug-update",
    "scheduling-npd-prompt",  "scheduling-wrong-company", "scheduling-enable-uac", "scheduling-auto-login",
    "scheduling-item-in-use",
};

TEST(SchedulingDialogs, EachDialogBuildsAndIsPictured) {
    for (int i = 0; i < kSchedulingTaskDialogCount; ++i) {
        // The cast needs the enum's values to run from 0 without gaps up to the count.
        const TTaskDialogOptions options = SchedulingDialogOptions(static_cast<TSchedulingTaskDialog>(i));
        EXPECT_FALSE(options.Title.empty()) << i;
        EXPECT_FALSE(options.MainInstruction.empty()) << i;
        TTaskDialog dialog(options);
        // Builds the widgets without running the dialog, so the test does not wait for a click.
        dialog.Build();
        EXPECT_FALSE(SaveWidgetShot(dialog, kShotNames[i]).empty()) << kShotNames[i];
    }
}

TEST(SchedulingDialogs, TextsKeepTheirSpellingAndBlanks) {
    using enum TSchedulingTaskDialog;
    // The misspellings are the expected text: correcting one in the dialog makes find return npos
    // and fails the test.
    EXPECT_NE(SchedulingDialogOptions(Delete).ExpandedText.find("availabe in from"), std::string::npos);
    EXPECT_NE(SchedulingDialogOptions(WrongCompanyFile).Content.find("\n\nTo procede,"), std::string::npos);
    const std::string footer = SchedulingDialogOptions(NPDPrompt).Footer;
    // The quotes in the message make the trailing blanks visible when the check fails.
    EXPECT_TRUE(footer.ends_with("application.      ")) << '"' << footer << '"';
    EXPECT_NE(SchedulingDialogOptions(AutoLogin).Content.find("preferences.  If"), std::string::npos);
    EXPECT_EQ(SchedulingDialogOptions(DebugDupe).HeaderText, "Debug Confirmation Dialog");
}

TEST(SchedulingDialogs, TheInstallersDialogSpeaksOfItsTermsInLowerCase) {
    // The terms are passed with capitals, as captions, and have to appear in lower case inside the
    // sentences: "Lift" becomes "the lift".
    const TTaskDialogOptions o = SchedulingDialogOptions(TSchedulingTaskDialog::ChangeInstallers, "Installers", "Lift");
    EXPECT_EQ(o.Title, "Adjust installers");
    EXPECT_EQ(o.MainInstruction, "Adjust installers for appointment");
    EXPECT_EQ(o.Content, "You have changed the lift for the current appointment. Would you like to adjust the list of "
                         "installers associated with the appointment?");
    ASSERT_EQ(o.Buttons.size(), 2u);
    EXPECT_EQ(o.Buttons[0].Caption, "Yes, adjust installers");
    EXPECT_EQ(o.Buttons[1].Note,
              "I do not wish to adjust the installers associated with this appointment at this time.");
}

TEST(SchedulingDialogs, EscapeAndTheDefaultChooseTheDocumentedButtons) {
    // Default is the result of the default button and Cancel that of Escape. Delete has No for
    // both, so neither key removes an appointment by accident; Unfound and AutoLogin give their
    // one result either way.
    struct TCase {
        TSchedulingTaskDialog Dialog;
        int Default;
        int Cancel;
    };
    using enum TSchedulingTaskDialog;
    const TCase cases[] = {
        {Unfound, mrYes, mrYes},
        {Delete, mrNo, mrNo},
        {Reschedule, mrYes, mrNo},
        {ChangeInstallers, mrYes, mrNo},
        {DebugDelete, mrYes, mrNo},
        {NPDPrompt, mrYes, mrCancel},
        {WrongCompanyFile, mrOk, mrCancel},
        {EnableUAC, mrOk, mrCancel},
        {AutoLogin, mrOk, mrOk},
    };
    for (const TCase& c : cases) {
        TTaskDialog dialog(SchedulingDialogOptions(c.Dialog));
        // A scoped enum has no stream output, so the message shows the dialog's number.
        EXPECT_EQ(dialog.DefaultResult(), c.Default) << static_cast<int>(c.Dialog);
        EXPECT_EQ(dialog.CancelResult(), c.Cancel) << static_cast<int>(c.Dialog);
    }
}

} // namespace
} // namespace torvane::test
