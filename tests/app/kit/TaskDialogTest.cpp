// The task dialog: results of buttons and of closing, the hook that answers
// dialogs in tests, the widgets built from the options, and a click taken
// while the owning window is disabled.
#include <QApplication>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

#include "app/kit/TaskDialog.h"
#include "tests/support/WatchedPipe.h"
#include "tests/support/WidgetShot.h"

using namespace torvane;

namespace {

// The start-up probe's dialog: command links Abort (default), Retry, Ignore.
TTaskDialogOptions ProbeOptions() {
    // The buttons carry two flags after their result, default and then cancel. Abort is the
    // default and none is marked cancel, so pressing the default gives mrAbort while closing the
    // dialog gives mrCancel, two answers the tests below can tell apart.
    TTaskDialogOptions options;
    options.Name = "InternetDialog";
    options.Title = "Internet Connection";
    options.MainIcon = TTaskDialogIcon::Error;
    options.MainInstruction = "An Internet Connection is Required";
    options.Content = "An Internet connection is required in order for this program to operate.";
    options.CommandLinks = true;
    // No standard buttons, so the dialog offers just the three links listed next; their place in
    // the list gives the widget names CommandLink0 to CommandLink2.
    options.CommonButtons = tcbNone;
    options.Buttons = {
        {"Abort", "Stop trying to open the application. I cannot connect to the Internet.", mrAbort, true, false},
        {"Retry", "Please check again to see if I am online.", mrRetry, false, false},
        {"Ignore", "I am certain I am online, and would like to continue opening the application.", mrIgnore, false,
         false},
    };
    return options;
}

// Runs Execute while a timer clicks a widget the test picks once it shows.
int ExecuteAndClick(TTaskDialog& dialog, const std::function<QAbstractButton*(TTaskDialog&)>& pick) {
    // The zero timer is set before Execute blocks, so it fires in the event loop that Execute
    // runs. A pick that finds nothing rejects the dialog, which keeps a failing lookup from
    // leaving the test in that loop for good.
    QTimer::singleShot(0, &dialog, [&dialog, pick] {
        if (QAbstractButton* button = pick(dialog))
            button->click();
        else
            dialog.reject();
    });
    return dialog.Execute();
}

} // namespace

// Asks each set of options for its two answers without showing a dialog: the one of the default
// button and the one of closing.
TEST(TaskDialog, DefaultAndCancelResults) {
    struct TCase {
        const char* Name;
        TTaskDialogOptions Options;
        int Default;
        int Cancel;
    };
    // Left as constructed: the expected row has mrOk twice, so a lone OK button also answers
    // closing.
    TTaskDialogOptions okOnly;
    TTaskDialogOptions retryIgnoreAbort;
    retryIgnoreAbort.CommonButtons = tcbRetry | tcbIgnore | tcbAbort;
    // Names a default other than the first button. The yes/no/cancel row names none and expects
    // mrYes.
    retryIgnoreAbort.DefaultButton = mrIgnore;
    TTaskDialogOptions yesNoCancel;
    yesNoCancel.CommonButtons = tcbYes | tcbNo | tcbCancel;
    TTaskDialogOptions gdi;
    gdi.CommonButtons = tcbNone;
    gdi.CommandLinks = true;
    // Both flags are set on a result of the program's own, so 101 has to come back for the default
    // and for closing, not mrCancel.
    gdi.Buttons = {{"Cancel", "Do not run the application.", 101, true, true}};
    const TCase cases[] = {
        {"ok only", okOnly, mrOk, mrOk},
        {"retry ignore abort", retryIgnoreAbort, mrIgnore, mrCancel},
        {"yes no cancel", yesNoCancel, mrYes, mrCancel},
        {"custom cancel", gdi, 101, 101},
        {"probe", ProbeOptions(), mrAbort, mrCancel},
    };
    for (const auto& c : cases) {
        TTaskDialog dialog(c.Options);
        EXPECT_EQ(dialog.DefaultResult(), c.Default) << c.Name;
        EXPECT_EQ(dialog.CancelResult(), c.Cancel) << c.Name;
    }
}

TEST(TaskDialog, ShownDialogAnswersTheClickedButton) {
    // A hook left over from another test would answer in place of the user, and the clicks below
    // would prove nothing.
    ASSERT_FALSE(HasTaskDialogHook());
    {
        TTaskDialog dialog(ProbeOptions());
        // Links are numbered from zero in the order of the options, so CommandLink1 is Retry and
        // not the default Abort; a dialog that merely gave its default would fail here.
        const int result =
            ExecuteAndClick(dialog, [](TTaskDialog& d) { return d.findChild<QCommandLinkButton*>("CommandLink1"); });
        EXPECT_EQ(result, mrRetry);
        EXPECT_EQ(dialog.ModalResult(), mrRetry);
    }
    {
        TTaskDialogOptions options;
        options.CommonButtons = tcbRetry | tcbIgnore | tcbAbort;
        options.VerificationText = "Do not show this prompt again.";
        TTaskDialog dialog(options);
        const int result = ExecuteAndClick(dialog, [](TTaskDialog& d) -> QAbstractButton* {
            // The box has to be ticked before the button is returned, because the click on that
            // button ends Execute.
            d.findChild<QCheckBox*>("VerificationCheckBox")->setChecked(true);
            // Common buttons sit in a QDialogButtonBox and are found by their standard role,
            // unlike the links, which are found by name.
            return d.findChild<QDialogButtonBox*>("ButtonBox")->button(QDialogButtonBox::Ignore);
        });
        EXPECT_EQ(result, mrIgnore);
        EXPECT_TRUE(dialog.VerificationChecked());
    }
    {
        // Closing (Escape) answers the cancel result.
        TTaskDialog dialog(ProbeOptions());
        // A null pick makes the helper reject the dialog. No probe button is marked cancel, so the
        // answer is mrCancel although Abort is the default.
        EXPECT_EQ(ExecuteAndClick(dialog, [](TTaskDialog&) { return nullptr; }), mrCancel);
    }
}

TEST(TaskDialog, ADialogOfADisabledWindowTakesInput) {
    // A window disabled for a long call asks a question meanwhile.
    QWidget owner;
    owner.show();
    // Disabled before the dialog is constructed, so the dialog gets a parent that is already
    // disabled and must not take over that state.
    owner.setEnabled(false);
    TTaskDialog dialog(ProbeOptions(), &owner);
    // Both flags start false and are filled in while the dialog is up; if the timer did not run,
    // the expectations after Execute would fail.
    bool dialogEnabled = false;
    bool buttonEnabled = false;
    QTimer::singleShot(0, &dialog, [&] {
        dialogEnabled = dialog.isEnabled();
        QAbstractButton* retry = dialog.findChild<QCommandLinkButton*>("CommandLink1");
        buttonEnabled = retry && retry->isEnabled();
        // The user's click, as the window system delivers it; a dialog that
        // ignored it is closed.
        if (retry)
            QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              retry->mapTo(&dialog, retry->rect().center()));
        // A click that was taken has already closed the dialog. Otherwise this ends the modal
        // loop, which would block the test forever.
        if (dialog.isVisible())
            dialog.reject();
    });
    const int result = dialog.Execute();
    EXPECT_TRUE(dialogEnabled);
    EXPECT_TRUE(buttonEnabled);
    // Tells the click from the fallback: rejecting the dialog would have given mrCancel.
    EXPECT_EQ(result, mrRetry);
    EXPECT_FALSE(owner.isEnabled()) << "the owner stays disabled";
}

TEST(TaskDialog, RecorderAnswersWithoutShowingAndRecords) {
    // While it lives, the recorder answers dialogs in the order of the queued answers and keeps
    // the options and result of each. The queue is used up by the first two dialogs, which leaves
    // the third to its default.
    TTaskDialogRecorder recorder;
    recorder.Answer(mrRetry);
    // The second argument is the state of the verification box that the dialog is to report along
    // with its result.
    recorder.Answer(mrIgnore, true);
    TTaskDialog first(ProbeOptions());
    EXPECT_EQ(first.Execute(), mrRetry);
    EXPECT_FALSE(first.isVisible());
    TTaskDialog second(ProbeOptions());
    // Options can still be changed between construction and Execute.
    second.Options().VerificationText = "Assume this response from now on.";
    EXPECT_EQ(second.Execute(), mrIgnore);
    EXPECT_TRUE(second.VerificationChecked());
    // Nothing queued: the default button answers.
    EXPECT_EQ(MessageDlg("Saved.", TMsgDlgType::mtInformation, tcbOk), mrOk);
    // Two dialogs and one MessageDlg call make three records. It is an assertion because the lines
    // below index into the list.
    ASSERT_EQ(recorder.Shown().size(), 3u);
    EXPECT_EQ(recorder.Shown()[0].Options.MainInstruction, "An Internet Connection is Required");
    EXPECT_EQ(recorder.Shown()[1].Result, mrIgnore);
    // MessageDlg was given no title; it comes from the message type.
    EXPECT_EQ(recorder.Shown()[2].Options.Title, "Information");
    EXPECT_EQ(recorder.Contents().back(), "Saved.");
}

// Recorders nest like scopes: the innermost one answers, and its end hands the hook back to the
// one before it.
TEST(TaskDialog, RecorderRestoresThePreviousHook) {
    {
        TTaskDialogRecorder outer;
        {
            TTaskDialogRecorder inner;
            ShowError("inner");
            EXPECT_EQ(inner.Shown().size(), 1u);
        }
        ShowInformation("outer");
        // Exactly one record shows both halves: the outer recorder did not see the inner message,
        // and it works again once the inner one is gone.
        ASSERT_EQ(outer.Shown().size(), 1u);
        EXPECT_EQ(outer.Shown()[0].Options.Content, "outer");
    }
    // With the outermost recorder gone no hook remains, which the tests that show real dialogs
    // depend on.
    EXPECT_FALSE(HasTaskDialogHook());
}

TEST(TaskDialog, BuildsTheWidgetsOfItsOptions) {
    TTaskDialogOptions options;
    options.Name = "DeleteDialog";
    options.Title = "Delete Confirmation";
    options.MainIcon = TTaskDialogIcon::Confirmation;
    options.MainInstruction = "Delete appointment";
    options.Content = "Are you sure you want to delete the selected appointment?";
    options.ExpandedText = "Any associated transactions will NOT be deleted.";
    options.VerificationText = "Do not show this prompt again.";
    options.CommandLinks = true;
    options.CommonButtons = tcbNone;
    // The second button is both default and cancel, so the default mark can be checked on a link
    // that is not the first.
    options.Buttons = {{"Yes, delete", "Delete the selected appointment.", mrYes, false, false},
                       {"No", "Do not delete the selected appointment.", mrNo, true, true}};
    // Holds a link to keep, a bare ampersand inside its address and a word in angle brackets that
    // is no tag.
    options.Footer = "Windows users click <a href=\"https://example.com/x?a=1&b=2\">here</a> for <more>.";
    options.FooterIcon = TTaskDialogIcon::Information;
    options.HeaderText = "Debug Confirmation Dialog";
    options.HeaderIcon = TTaskDialogIcon::Shield;
    TTaskDialog dialog(options);
    // Makes the widgets without showing the dialog, so they can be looked up and checked with no
    // event loop running.
    dialog.Build();
    EXPECT_EQ(dialog.objectName(), "DeleteDialog");
    EXPECT_EQ(dialog.windowTitle(), "Delete Confirmation");
    EXPECT_EQ(dialog.findChild<QLabel*>("ContentLabel")->text(), QString::fromStdString(options.Content));
    auto* yes = dialog.findChild<QCommandLinkButton*>("CommandLink0");
    auto* no = dialog.findChild<QCommandLinkButton*>("CommandLink1");
    ASSERT_TRUE(yes && no);
    EXPECT_EQ(no->description(), "Do not delete the selected appointment.");
    EXPECT_TRUE(no->isDefault());
    auto* expanded = dialog.findChild<QLabel*>("ExpandedLabel");
    auto* expand = dialog.findChild<QToolButton*>("ExpandButton");
    ASSERT_TRUE(expanded && expand);
    // The dialog is not shown, so isVisible would be false for every child; isHidden tells whether
    // this label itself was hidden.
    EXPECT_TRUE(expanded->isHidden());
    EXPECT_EQ(expand->text(), "Show details");
    expand->click();
    EXPECT_FALSE(expanded->isHidden());
    EXPECT_EQ(expand->text(), "Hide details");
    // The footer keeps its link and escapes the rest of its text.
    const QString footer = dialog.findChild<QLabel*>("FooterLabel")->text();
    // The link survives as a tag, but the ampersand in its address is escaped: a=1&b=2 becomes
    // a=1&amp;b=2.
    EXPECT_TRUE(footer.contains("<a href=\"https://example.com/x?a=1&amp;b=2\">here</a>")) << footer.toStdString();
    EXPECT_TRUE(footer.contains("&lt;more&gt;")) << footer.toStdString();
    EXPECT_NE(dialog.findChild<QWidget*>("HeaderBand"), nullptr);
    test::SaveWidgetShot(dialog, "task-dialog-command-links");
}

// A message may carry a server's or a file's text (an error, a name): every
// text is shown as written, and a file it names is never read.
TEST(TaskDialog, TextsNamingAPipeAreShownAsWrittenAndThePipeIsNeverOpened) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The pipe stands in for a file that a text names and notes whether it was opened. It is
    // declared after the folder and so goes before the folder is removed.
    const test::TWatchedPipe pipe(folder.filePath("pipe").toStdString());
    // Rich text can reach a file through a linked sheet, a picture or an import in a style. The
    // texts below use all three.
    const std::string sheet = "<link rel=\"stylesheet\" href=\"" + pipe.Path() + "\">";
    const std::string picture = "<img src=\"" + pipe.Path() + "\">";
    TTaskDialogOptions options;
    options.Title = "Error";
    options.HeaderText = sheet + "Header";
    options.MainInstruction = picture + "The call failed";
    options.Content = "<style>@import url(" + pipe.Path() + ");</style>The server said no.";
    options.ExpandedText = sheet + picture + "Details";
    // Opened from the start, so that the details label is really drawn; a hidden label might never
    // look at its text.
    options.Expanded = true;
    options.CommonButtons = tcbNone;
    // Without command links the button is a plain QPushButton named Button0, and its longer text
    // is checked through the tool tip.
    options.Buttons = {{"Retry", picture + "Try again", mrRetry, true, false}};
    TTaskDialog dialog(options);
    dialog.Build();
    dialog.show();
    // Lets the shown dialog lay out and paint its labels, the moment at which rich text would load
    // what it names.
    QCoreApplication::processEvents();
    const struct {
        const char* Label;
        const std::string& Text;
    } labels[] = {{"HeaderLabel", options.HeaderText},
                  {"MainInstructionLabel", options.MainInstruction},
                  {"ContentLabel", options.Content},
                  {"ExpandedLabel", options.ExpandedText}};
    for (const auto& label : labels) {
        auto* shown = dialog.findChild<QLabel*>(label.Label);
        ASSERT_NE(shown, nullptr) << label.Label;
        EXPECT_EQ(shown->text(), QString::fromStdString(label.Text)) << label.Label;
    }
    auto* retry = dialog.findChild<QPushButton*>("Button0");
    ASSERT_NE(retry, nullptr);
    // Qt takes a tool tip that looks like markup for rich text, so the tip is put up here as well,
    // without waiting for a mouse to hover.
    QToolTip::showText(retry->mapToGlobal(QPoint(1, 1)), retry->toolTip(), retry);
    QCoreApplication::processEvents();
    QToolTip::hideText();
    dialog.close();
    // Checked last, after the labels and the tip have had their chance to load something.
    EXPECT_FALSE(pipe.Opened());
}

TEST(TaskDialog, ModelessProgressDialog) {
    TTaskDialogOptions options;
    options.Title = "Synching Products";
    options.MainIcon = TTaskDialogIcon::Information;
    options.MainInstruction = "Synching Product UPC's with QuickBooks";
    options.Content = "Please wait while your product UPC's are synchronized.";
    options.ProgressMarquee = true;
    options.CommonButtons = tcbNone;
    options.ExpandedText = "Synchronization may take several seconds.";
    options.Expanded = true;
    options.ExpandInFooter = true;
    TTaskDialog dialog(options);
    // Returns at once instead of running a modal loop, so the test can inspect the visible dialog
    // and close it itself.
    dialog.ShowModeless();
    EXPECT_TRUE(dialog.isVisible());
    auto* progress = dialog.findChild<QProgressBar*>("ProgressBar");
    ASSERT_NE(progress, nullptr);
    // A maximum of 0, with the minimum also 0, is how a QProgressBar shows a busy bar without a
    // known end.
    EXPECT_EQ(progress->maximum(), 0);
    EXPECT_FALSE(dialog.findChild<QLabel*>("ExpandedLabel")->isHidden());
    test::SaveWidgetShot(dialog, "task-dialog-progress");
    dialog.Close();
    EXPECT_FALSE(dialog.isVisible());
}

TEST(TaskDialog, MessageDlgScreenshot) {
    TTaskDialogOptions options;
    options.Name = "MessageDialog";
    options.Title = "Information";
    options.MainIcon = TTaskDialogIcon::Information;
    options.Content = "Your printer settings have been reset to reflect changes to print outs and reports.";
    TTaskDialog dialog(options);
    dialog.Build();
    test::SaveWidgetShot(dialog, "task-dialog-message");
    // There is nothing to expect here; the test exists for the picture it saves.
    SUCCEED();
}
