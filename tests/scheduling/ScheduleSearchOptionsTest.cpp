// The schedule page's search-kind chooser with and without a configured
// accounting package.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>

#include "app/kit/AppHelp.h"
#include "scheduling/fScheduleSearchOptions.h"
#include "tests/support/WidgetShot.h"

namespace torvane::test {
namespace {

// Builds the chooser with its accounting flag on and off and checks which kinds are visible, which
// button starts checked, and what clicks, SetKind, Close and Help lead to. The tests show a frame
// before asking about visibility, because a child widget is not visible until its window is. Help
// depends on state outside the frame, the main window host and the help context hook, so the last
// test sets both before it makes a frame and resets both when done.
TEST(ScheduleSearchOptions, WithoutAPackageOnlyTheVinAndTextKindsAreOffered) {
    struct Case {
        bool accounting;
        bool accountingKindsShown;
        // A pointer to member lets the table name a button before a frame exists; it is resolved
        // below on the frame of that round.
        QRadioButton* TScheduleSearchOptionsFrame::*checked;
    };
    const Case cases[] = {
        {true, true, &TScheduleSearchOptionsFrame::CustomerRadioButton},
        {false, false, &TScheduleSearchOptionsFrame::VINNumberRadioButton},
    };
    for (const Case& c : cases) {
        TScheduleSearchOptionsFrame frame(c.accounting);
        frame.show();
        EXPECT_EQ(frame.CustomerRadioButton->isVisible(), c.accountingKindsShown);
        EXPECT_EQ(frame.WorkOrderRadioButton->isVisible(), c.accountingKindsShown);
        EXPECT_TRUE(frame.VINNumberRadioButton->isVisible());
        EXPECT_TRUE(frame.TextRadioButton->isVisible());
        // No explanation is cut off.
        for (const QLabel* label : frame.findChildren<QLabel*>()) {
            if (label->isVisible()) {
                // Wrapped text needs heightForWidth at the width the layout gave the label; a
                // smaller real height would cut off its last lines.
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
            }
        }
        EXPECT_EQ(frame.width(), 340);
        EXPECT_TRUE((frame.*c.checked)->isChecked());
        EXPECT_LT(frame.VINNumberRadioButton->geometry().bottom(), frame.TextRadioButton->geometry().top());
        EXPECT_FALSE(
            SaveWidgetShot(frame, c.accounting ? "schedule-search-kinds" : "schedule-search-kinds-no-package").empty());
    }
}

TEST(ScheduleSearchOptions, AClickReportsItsKindAndCloseIsReported) {
    TScheduleSearchOptionsFrame frame(true);
    frame.show();
    QSignalSpy chosen(&frame, &TScheduleSearchOptionsFrame::KindChosen);
    QSignalSpy closed(&frame, &TScheduleSearchOptionsFrame::CloseClicked);
    frame.TextRadioButton->click();
    frame.WorkOrderRadioButton->click();
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen[0][0].value<TScheduleSearchKind>(), TScheduleSearchKind::Text);
    EXPECT_EQ(chosen[1][0].value<TScheduleSearchKind>(), TScheduleSearchKind::WorkOrder);
    // SetKind moves the check without sending KindChosen, so the count stays at the 2 from the
    // clicks above.
    frame.SetKind(TScheduleSearchKind::Vin);
    EXPECT_TRUE(frame.VINNumberRadioButton->isChecked());
    EXPECT_EQ(chosen.count(), 2);
    frame.CloseButton->click();
    EXPECT_EQ(closed.count(), 1);
}

// The Help button shows exactly while the main window's Help does, and asks
// for the chooser's help topic.
TEST(ScheduleSearchOptions, HelpFollowsTheMainWindowsHelpAndAsksForItsTopic) {
    std::vector<int> asked;
    const THelpContextHook before = SetHelpContextHook([&asked](int context) { asked.push_back(context); });
    for (const bool offered : {true, false}) {
        // The host is replaced before the frame is made, so the frame meets the right answer from
        // the start.
        SetMainWindowHost({.Window = {}, .HelpCommandVisible = [offered] { return offered; }, .Images = {}});
        TScheduleSearchOptionsFrame frame(true);
        frame.show();
        EXPECT_EQ(frame.HelpButton->isVisible(), offered);
        EXPECT_EQ(WidgetHelpContext(frame), 55);
        if (offered)
            frame.HelpButton->click();
    }
    SetMainWindowHost({});
    TScheduleSearchOptionsFrame alone(true);
    alone.show();
    EXPECT_FALSE(alone.HelpButton->isVisible()) << "no main window, no help";
    SetHelpContextHook(before);
    // One entry for two rounds, because the button is clicked only while help is offered; 55 is
    // the frame's own help context.
    EXPECT_EQ(asked, std::vector<int>{55});
}

} // namespace
} // namespace torvane::test
