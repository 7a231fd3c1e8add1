// The "Vehicle" sheet of the information page against the stand-in server on
// an ephemeral loopback port: a sample vehicle's rows, ranked and checked
// manufacturers, a Boolean ticked and stored on the server, the hint of a
// company value, the editor dropped before another vehicle loads, collapsed
// rows kept across frames, the search, and a printed page read back as text.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>
#include <set>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/GridServices.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/kit/PrintSystem.h"
#include "app/kit/ReportLink.h"
#include "app/kit/SearchBox.h"
#include "app/kit/YesNoMark.h"
#include "app/shell/fMain.h"
#include "content/core/dmDataAbstract.h"
#include "content/fProductDetails.h"
#include "guide/AttributeEditors.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/fAttributeInfo.h"
#include "guide/fVehicleCategories.h"
#include "platform/Registry.h"
#include "server/DocumentsHost.h"
#include "server/SeedFolders.h"
#include "tests/app/support/AppWindowFixture.h"
#include "tests/guide/CommonInstallsWait.h"
#include "tests/guide/NavigationTestVehicles.h"
#include "tests/support/WatchedPipe.h"
#include "tests/support/WidgetShot.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

// A second vehicle to switch to. Going there and back to kF150 makes the content structures load
// their values again.
constexpr std::int32_t kOtherVehicle = 917;

// Each test calls Start first, which selects kF150 and builds a sheet of its own in frame, outside
// the information page. ShowCategory then fills that sheet from a navigator node, and Row finds
// its rows by caption. A test that resets frame has to build a new one before it uses these two
// helpers again.
class AttributeInfoFrameTest : public AppWindowFixture {
protected:
    AttributeInfoFrameTest() : AppWindowFixture("torvane-attribute-info-server-") {}

    // The sample pictures and documents of the documents host.
    void AddRoutes(httplib::Server& http) override {
        // httplib tries its handlers in the order they were registered, so the fixture's own
        // routes come before those of the documents host.
        AppWindowFixture::AddRoutes(http);
        // The seed's own files only: the made-up ones would fill the gap of
        // the picture these tests need missing.
        server::RegisterSampleDocumentsHost(http, server::StandInSeedFolder(),
                                            server::StandInSeedFolder() + "documents/");
    }

    void Start() {
        ASSERT_TRUE(StartMainWindow());
        navigator = qobject_cast<TVehicleCategoriesFrame*>(form_->GroupFrame("VehiclesGroup"));
        ASSERT_NE(navigator, nullptr);
        form_->SetActiveNavigationGroup("VehiclesGroup");
        ApplicationData->SelectVehicle(kF150);
        // The sheet is built only after this wait, so the vehicle and the navigator's common
        // installs are settled before a test selects anything.
        ASSERT_TRUE(WaitForCommonInstalls(*navigator));
        frame = std::make_unique<TAttributeInfoFrame>();
        // The width of 760 is part of the caption width test, which works out the kept share as
        // 190 / 760. Change both together.
        frame->resize(760, 640);
    }

    // Shows the navigator's category of that caption, alone.
    void ShowCategory(const QString& caption) {
        QTreeWidgetItem* node = nullptr;
        // The visit goes on after a hit, so the check on node keeps the first item with that
        // caption.
        navigator->CategoryTree()->ForEachItem([&](QTreeWidgetItem* item) {
            if (!node && item->text(0) == caption)
                node = item;
        });
        ASSERT_NE(node, nullptr) << S(caption);
        // As the navigator opens a category node.
        navigator->CommonInstallsTree()->clearSelection();
        // Both trees are cleared before the node is selected. A selection left over from an
        // earlier call would otherwise still stand beside it.
        navigator->CategoryTree()->clearSelection();
        node->setSelected(true);
        // This frame is not inside the information page, so the test hands it the node itself.
        frame->ShowCategories(node);
    }

    // Walks the grid from the top, parents before children, and gives the first row with that
    // caption, or null. With below set, the row must lie somewhere under that item, at any depth:
    // Row("Products", doors) passes over a "Products" row of another location. Fetch rows again
    // after the sheet is refilled, since the items may have been replaced.
    QTreeWidgetItem* Row(const QString& caption, QTreeWidgetItem* below = nullptr) {
        QTreeWidget* grid = frame->VehicleGrid();
        for (QTreeWidgetItemIterator it(grid); *it; ++it) {
            if ((*it)->text(0) != caption)
                continue;
            for (QTreeWidgetItem* parent = (*it)->parent(); below && parent; parent = parent->parent())
                if (parent == below)
                    return *it;
            if (!below)
                return *it;
        }
        return nullptr;
    }

    // A null item gives an empty list, so a comparison fails with a readable message instead of a
    // crash.
    static QStringList ChildCaptions(QTreeWidgetItem* item) {
        QStringList captions;
        for (int i = 0; item && i < item->childCount(); ++i)
            captions << item->child(i)->text(0);
        return captions;
    }

    // Belongs to the main window; the fixture merely points to it.
    TVehicleCategoriesFrame* navigator = nullptr;
    // As a member of the derived class it is destroyed before the members of the base fixture.
    std::unique_ptr<TAttributeInfoFrame> frame;
};

TEST_F(AttributeInfoFrameTest, ManufacturersFollowRanksAndChecks) {
    Start();
    ApplicationData->GetSettings()->WriteBool("UniversalProducts", true);
    frame->SetHideBlanks(false);
    TkbxSettings& ranks = *ApplicationData->GetRankSettings();
    struct Case {
        const char* Name;
        std::function<void()> Setup;
        QStringList Expected;
    };
    // The cases build on each other, as the rank settings stay from one to the next. Key "5" is
    // Stillwater's: rank 1 puts it ahead of the unranked Kestrel. Key "1" is Kestrel's: rank 0
    // then puts it before Stillwater's 1. Reordering the cases changes the expected lists.
    const std::vector<Case> cases = {
        {"by name", [] {}, {"Kestrel Audio", "Stillwater Acoustics"}},
        {"ranked first, unranked after",
         [&] { ranks.WriteInteger("5", 1); },
         {"Stillwater Acoustics", "Kestrel Audio"}},
        {"both ranked", [&] { ranks.WriteInteger("1", 0); }, {"Kestrel Audio", "Stillwater Acoustics"}},
        {"ranked on, check off",
         [&] {
             // Kestrel still has the better rank 0 here, but with "Ranked" on its cleared check
             // takes it out of the list altogether.
             ranks.WriteBool("Ranked", true);
             ranks.WriteBool("1chk", false);
         },
         {"Stillwater Acoustics"}},
    };
    for (const Case& c : cases) {
        // The settings must be written before ShowCategory, because it is the refill that applies
        // them to the rows.
        c.Setup();
        ShowCategory("Speakers");
        QTreeWidgetItem* doors = Row("Front Doors");
        ASSERT_NE(doors, nullptr) << c.Name;
        // The search is limited to the rows under "Front Doors", since other speaker locations may
        // have a "Products" row too.
        QTreeWidgetItem* products = Row("Products", doors);
        ASSERT_NE(products, nullptr) << c.Name;
        EXPECT_EQ(ChildCaptions(products), c.Expected) << c.Name;
        // Product rows: part number, upper-cased description, not editable.
        QTreeWidgetItem* part = products->child(0)->child(0);
        EXPECT_EQ(part->text(1), part->text(1).toUpper()) << c.Name;
        EXPECT_FALSE(part->flags() & Qt::ItemIsEditable);
    }
}

TEST_F(AttributeInfoFrameTest, ABooleanNoShowsAnEmptyBoxAndTickingStoresYesOnTheServer) {
    Start();
    frame->SetHideBlanks(false);
    ShowCategory("General");
    QTreeWidgetItem* amplifier = Row("Factory Amplifier");
    ASSERT_NE(amplifier, nullptr);
    // The attribute holds "NO", as the failed save test reads it, but the cell shows no word for
    // it: the empty box says it alone.
    EXPECT_EQ(amplifier->text(1), "");
    EXPECT_EQ(amplifier->checkState(1), Qt::Unchecked);
    EXPECT_TRUE(amplifier->flags() & Qt::ItemIsUserCheckable);
    QTreeWidgetItem* bus = Row("CAN Bus");
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->checkState(1), Qt::Checked);

    // The same text in other letters saves nothing.
    ClearCalls();
    QTreeWidgetItem* engine = Row("Engine");
    ASSERT_NE(engine, nullptr);
    // Setting the item's text reaches the sheet as a change of the cell, as an edit would. The new
    // text differs in case only, so no call goes out and the cell returns to the stored "5.4L V8".
    engine->setText(1, "5.4l v8");
    EXPECT_EQ(Calls("SetAttributeValue"), 0);
    EXPECT_EQ(Row("Engine")->text(1), "5.4L V8");

    // The engine's text added no call since ClearCalls, so a count of exactly 1 belongs to this
    // tick.
    amplifier->setCheckState(1, Qt::Checked);
    EXPECT_EQ(Calls("SetAttributeValue"), 1);
    // 105 is the id of "Factory Amplifier". The lookup shows that the structure in memory has the
    // new value as well as the grid.
    ThvAttribute* attribute =
        ApplicationData->ContentStructures().GetAttributeStructure()->Categories().FindAttribute(105);
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->Value(), "YES");
    EXPECT_EQ(Row("Factory Amplifier")->checkState(1), Qt::Checked);

    // Loaded again from the server.
    ApplicationData->SelectVehicle(kOtherVehicle);
    ApplicationData->SelectVehicle(kF150);
    // The attribute is looked up afresh, because the pointer taken before the switch may not
    // outlive the loading of another vehicle.
    EXPECT_EQ(ApplicationData->ContentStructures().GetAttributeStructure()->Categories().FindAttribute(105)->Value(),
              "YES");
    ShowCategory("General");
    EXPECT_EQ(Row("Factory Amplifier")->checkState(1), Qt::Checked);
}

// The dark pixels of a row's value cell, and those right of its box.
struct TCellInk {
    int Dark = 0;
    // These pixels are counted in Dark too, so the ink in the box itself is Dark - DarkBesideBox.
    int DarkBesideBox = 0;
};

// Takes a picture of the viewport and counts the dark pixels in the row's second column. The grid
// must be shown and the row scrolled into view, or there is no cell to measure.
TCellInk InkOfValueCell(QTreeWidget* grid, QTreeWidgetItem* item) {
    const QImage shot = grid->viewport()->grab().toImage();
    // visualItemRect spans the columns of the row, so it is cut down to the strip of column 1.
    const QRect cell = grid->visualItemRect(item).intersected(
        QRect(grid->columnViewportPosition(1), 0, grid->columnWidth(1), shot.height()));
    // With the cell starting at 200 and a box size of 13, boxRight is 200 + 3 + 13 + 2 = 218, and
    // pixels from 219 on count as beside the box.
    const int boxRight = cell.left() + 3 + YesNoBoxSize(grid->fontMetrics().height()) + 2;
    TCellInk ink;
    // A pixel is dark when its grey value, from 0 to 255, is below 100. Pale edges of smoothed
    // text and light lines therefore stay out of the count.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (qGray(shot.pixel(x, y)) < 100) {
                ++ink.Dark;
                if (x > boxRight)
                    ++ink.DarkBesideBox;
            }
    return ink;
}

TEST_F(AttributeInfoFrameTest, AYesValueShowsACheckMarkAndItsWordWhileABlankShowsAnEmptyBox) {
    Start();
    frame->SetHideBlanks(false);
    ShowCategory("General");
    // The focus goes to a row that is not measured, so that neither the highlight of the current
    // row nor an open editor adds ink to the two cells.
    frame->VehicleGrid()->setCurrentItem(Row("Engine"));
    ASSERT_TRUE(ShowAndActivate(*frame));
    QCoreApplication::processEvents();
    QTreeWidgetItem* yes = Row("CAN Bus");
    QTreeWidgetItem* blank = Row("Factory Amplifier");
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(blank, nullptr);
    const TCellInk yesInk = InkOfValueCell(frame->VehicleGrid(), yes);
    const TCellInk blankInk = InkOfValueCell(frame->VehicleGrid(), blank);
    // No filled square: the blank box is light inside.
    EXPECT_LT(blankInk.Dark, 6);
    // The check mark and the word "YES" beside it.
    EXPECT_GT(yesInk.Dark - yesInk.DarkBesideBox, 6);
    // The ink right of the box can only be the word, so this fails if the mark is drawn without
    // it.
    EXPECT_GT(yesInk.DarkBesideBox, 10);
}

TEST_F(AttributeInfoFrameTest, TypingTurnsUpperCaseAndEnterStoresTheValueAndMovesOn) {
    Start();
    ShowCategory("General");
    ASSERT_TRUE(ShowAndActivate(*frame));
    QTreeWidgetItem* transmission = Row("Transmission");
    ASSERT_NE(transmission, nullptr);
    // The value's editor opens with the focus.
    frame->VehicleGrid()->setCurrentItem(transmission, 1);
    // Making the value cell current is enough to open the editor, which is then found as the line
    // edit below the grid.
    auto* editor = frame->VehicleGrid()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // With the old text selected, the first key typed replaces it instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, "6-speed manual");
    // Checked before Enter: the letters turn to upper case while typing, not when the value is
    // stored.
    EXPECT_EQ(editor->text(), "6-SPEED MANUAL");
    // Cleared after the typing, so the single call counted below is the one made by Enter.
    ClearCalls();
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Calls("SetAttributeValue"), 1);
    EXPECT_EQ(ApplicationData->ContentStructures().GetAttributeStructure()->Categories().FindAttribute(104)->Value(),
              "6-SPEED MANUAL");
    EXPECT_EQ(Row("Transmission")->text(1), "6-SPEED MANUAL");
    // Enter does more than store: it also makes the next row current, which here is "CAN Bus".
    ASSERT_NE(frame->VehicleGrid()->currentItem(), nullptr);
    EXPECT_EQ(frame->VehicleGrid()->currentItem()->text(0), "CAN Bus");
}

TEST_F(AttributeInfoFrameTest, AFailedSaveIsReportedAndTheCellShowsTheStoredValueAgain) {
    Start();
    frame->SetHideBlanks(false);
    ShowCategory("General");
    std::vector<std::string> reported;
    // The earlier reporter is put back before the first ASSERT, since a failing ASSERT leaves the
    // test at once and would leave behind a reporter that refers to the local list.
    const TExceptionReporter previous =
        SetExceptionReporter([&](const std::string& message) { reported.push_back(message); });
    // Injected directly before the tick, so that the save is the call that meets it.
    Dispatcher().InjectFault("EROServerError", "The content database is busy.");
    Row("Factory Amplifier")->setCheckState(1, Qt::Checked);
    SetExceptionReporter(previous);
    ASSERT_EQ(reported.size(), 1u);
    // Looks for the server's words inside the message, so text added around them does not matter.
    EXPECT_NE(reported[0].find("The content database is busy."), std::string::npos) << reported[0];
    // Both sides have gone back: the box is empty again and the attribute still holds "NO".
    EXPECT_EQ(Row("Factory Amplifier")->checkState(1), Qt::Unchecked);
    EXPECT_EQ(ApplicationData->ContentStructures().GetAttributeStructure()->Categories().FindAttribute(105)->Value(),
              "NO");
}

TEST_F(AttributeInfoFrameTest, ACompanyValueShowsBlueWithTheVehicleValueAsHint) {
    Start();
    ShowCategory("Factory Radio");
    QTreeWidgetItem* tools = Row("Removal Tools");
    ASSERT_NE(tools, nullptr);
    // The cell shows the company's own value, while the value it stands in front of moves to the
    // hint on both columns.
    EXPECT_EQ(tools->text(1), "PANEL TOOL AND RADIO KEYS");
    EXPECT_EQ(tools->toolTip(0), "Quillmark Value: 'RADIO REMOVAL KEYS'");
    EXPECT_EQ(tools->toolTip(1), "Quillmark Value: 'RADIO REMOVAL KEYS'");
    EXPECT_EQ(tools->foreground(0).color(), QColor(Qt::blue));
    QTreeWidgetItem* opening = Row("Radio Opening");
    ASSERT_NE(opening, nullptr);
    // The counterpart: a row without a company value has neither the hint nor the blue text.
    EXPECT_EQ(opening->toolTip(0), "");
    EXPECT_NE(opening->foreground(0).color(), QColor(Qt::blue));

    // The hint is tried here on a row built by hand, without the grid, to reach a value with a
    // quote in it.
    TAttributeRow row;
    ThvAttribute quoted;
    quoted.SetValue("it's");
    quoted.SetLocalValue("local");
    row.Attribute = &quoted;
    // The value "it's" is put in upper case and its inner quote doubled, which gives 'IT''S'
    // between the outer quotes. With the second argument true the same row gives no hint.
    EXPECT_EQ(TAttributeInfoFrame::CompanyValueHint(row, false), "Quillmark Value: 'IT''S'");
    EXPECT_EQ(TAttributeInfoFrame::CompanyValueHint(row, true), "");

    // The help panel follows the focused attribute.
    frame->VehicleGrid()->setCurrentItem(Row("Removal Steps"));
    EXPECT_FALSE(frame->HelpPanel()->isHidden());
    EXPECT_EQ(frame->HelpTitle()->text(), "Removal Steps");
    EXPECT_EQ(frame->HelpText()->text(), "Order in which the trim comes off.");
    // This row has no help to show, so the panel hides instead of keeping the text of the row
    // before.
    frame->VehicleGrid()->setCurrentItem(Row("Radio Information"));
    EXPECT_TRUE(frame->HelpPanel()->isHidden());

    // A product row shows the product's details instead.
    QTreeWidgetItem* kit = Row("HI-DK5136");
    ASSERT_NE(kit, nullptr);
    frame->VehicleGrid()->setCurrentItem(kit);
    EXPECT_TRUE(frame->HelpPanel()->isHidden());
    EXPECT_FALSE(frame->ProductDetailsFrame()->isHidden());
    ASSERT_NE(frame->ProductDetailsFrame()->Product(), nullptr);
    // The details frame shows the very product object of the row, not an equal one.
    EXPECT_EQ(frame->ProductDetailsFrame()->Product(), frame->RowOf(kit)->Product);
    frame->VehicleGrid()->setCurrentItem(Row("Radio Opening"));
    EXPECT_TRUE(frame->ProductDetailsFrame()->isHidden());
}

// A description or caption is the content server's text: the help panel
// shows it as written, and never reads a file it names.
TEST_F(AttributeInfoFrameTest, AHelpTextNamingAPipeIsShownAsWrittenAndThePipeIsNeverOpened) {
    Start();
    ShowCategory("Factory Radio");
    QTreeWidgetItem* steps = Row("Removal Steps");
    ASSERT_NE(steps, nullptr);
    // The texts are set on the attribute in memory, in place of what the server would have sent.
    ThvAttribute* attribute = frame->RowOf(steps)->Attribute;
    ASSERT_NE(attribute, nullptr);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const TWatchedPipe pipe(folder.filePath("pipe").toStdString());
    // The description names the pipe by its bare path, in a style sheet link and in a picture, and
    // the caption names it by a file URL, so both ways of writing it are tried.
    const std::string description = "<link rel=\"stylesheet\" href=\"" + pipe.Path() + "\"><img src=\"" + pipe.Path() +
                                    "\"> Order in which the trim comes off.";
    const std::string caption = "<img src=\"file://" + pipe.Path() + "\">Removal Steps";
    attribute->SetDescription(description);
    attribute->SetCaption(caption);
    // The help panel is filled when the current row changes. Going to another row first makes the
    // step to this one a change, so the new texts are picked up.
    frame->VehicleGrid()->setCurrentItem(Row("Radio Opening"));
    frame->VehicleGrid()->setCurrentItem(steps);
    frame->show();
    // Showing the frame and running the events lets layout and painting happen before the pipe is
    // asked. A read set off by either would be seen.
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->HelpPanel()->isHidden());
    // Equal to the whole string, tags included: the markup is neither interpreted nor stripped.
    EXPECT_EQ(frame->HelpText()->text(), Q(description));
    EXPECT_EQ(frame->HelpTitle()->text(), Q(caption));
    EXPECT_FALSE(pipe.Opened());
}

TEST_F(AttributeInfoFrameTest, TheOpenEditorIsDroppedBeforeAnotherVehicleLoads) {
    Start();
    // The main window reaches the frame inside its information page.
    TBasePage* page = form_->OpenPage(std::string("TInfoPage"));
    ASSERT_NE(page, nullptr);
    // The page is the parent and deletes the frame, so the test keeps a bare pointer and does not
    // free it.
    auto* embedded = new TAttributeInfoFrame(page);
    // Drops the fixture's own sheet, leaving the embedded one. ShowCategory and Row work on frame,
    // so the steps below do their searches by hand.
    frame.reset();
    QTreeWidgetItem* node = nullptr;
    navigator->CategoryTree()->ForEachItem([&](QTreeWidgetItem* item) {
        if (!node && item->text(0) == "General")
            node = item;
    });
    ASSERT_NE(node, nullptr);
    navigator->CategoryTree()->clearSelection();
    node->setSelected(true);
    embedded->ShowCategories(node);
    QTreeWidgetItem* engine = nullptr;
    for (QTreeWidgetItemIterator it(embedded->VehicleGrid()); *it; ++it)
        if ((*it)->text(0) == "Engine")
            engine = *it;
    ASSERT_NE(engine, nullptr);
    embedded->VehicleGrid()->editItem(engine, 1);
    auto* editor = qobject_cast<QLineEdit*>(embedded->VehicleGrid()->findChild<QLineEdit*>());
    ASSERT_NE(editor, nullptr);
    // Setting the text does not commit it. It differs from the stored value, so a save on the way
    // out would show in the call count and in the value.
    editor->setText("TYPED BUT NOT POSTED");
    auto* delegate = qobject_cast<TAttributeValueDelegate*>(embedded->VehicleGrid()->itemDelegateForColumn(1));
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->ActiveEditor(), editor);
    ClearCalls();
    ApplicationData->SelectVehicle(kOtherVehicle);
    // Checked straight after the switch, before any posted events run: the delegate must have let
    // go of the editor by then.
    EXPECT_EQ(delegate->ActiveEditor(), nullptr);
    EXPECT_EQ(engine->text(1), "5.4L V8");
    // Runs what was posted during the switch, so that a late commit would still be counted below.
    QCoreApplication::processEvents();
    ApplicationData->SelectVehicle(kF150);
    // The count covers both switches, away and back, so the typed text was not sent for either
    // vehicle.
    EXPECT_EQ(Calls("SetAttributeValue"), 0);
    EXPECT_EQ(ApplicationData->ContentStructures().GetAttributeStructure()->Categories().FindAttribute(101)->Value(),
              "5.4L V8");
}

TEST_F(AttributeInfoFrameTest, CollapsedRowsAreRememberedAcrossFrames) {
    Start();
    ShowCategory("Factory Radio");
    Row("Radio Removal")->setExpanded(false);
    // Once the frame is gone, the collapsed row has to be in the registry, since the next frame
    // has nothing else to learn it from.
    frame.reset();
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKeyReadOnly(kCollapsedGroupsKey));
    // The whole list is compared: one entry for the collapsed row, and none for the rows left
    // expanded.
    EXPECT_EQ(registry.GetValueNames(), std::vector<std::string>{"AG;2102"});
    registry.CloseKey();

    frame = std::make_unique<TAttributeInfoFrame>();
    ShowCategory("Factory Radio");
    EXPECT_FALSE(Row("Radio Removal")->isExpanded());
    // A row that was not collapsed opens expanded in the new frame, so the stored key affects its
    // own row alone.
    EXPECT_TRUE(Row("Radio Information")->isExpanded());
    // Expanded again, the key goes at the next rebuild.
    Row("Radio Removal")->setExpanded(true);
    // CollapsedKeys is read after this refill and not straight after the expanding, because the
    // key is dropped when the rows are built again.
    ShowCategory("Factory Radio");
    EXPECT_TRUE(frame->CollapsedKeys().empty());
}

TEST_F(AttributeInfoFrameTest, SearchFindsAcrossCategoriesAndEscapeRestoresTheNavigatorsView) {
    Start();
    ShowCategory("Factory Radio");
    frame->SearchEdit()->setText("removal");
    // Setting the text does not search by itself; the search starts with the action.
    frame->SearchAction()->trigger();
    EXPECT_EQ(frame->SearchTerm(), "removal");
    ASSERT_NE(Row("Radio Removal"), nullptr);
    // The match keeps its children and its ancestors.
    EXPECT_NE(Row("Radio Opening"), nullptr);
    EXPECT_NE(Row("Factory Radio"), nullptr);
    // A row that neither matches nor lies above or below a match is left out, even within the same
    // category.
    EXPECT_EQ(Row("Radio Information"), nullptr);
    EXPECT_EQ(Row("Engine"), nullptr);
    // The colour of the search text tells the outcome: blue after a search with matches, red after
    // one without.
    EXPECT_EQ(frame->SearchEdit()->palette().color(QPalette::Text), QColor(Qt::blue));

    frame->SearchEdit()->setText("no such text anywhere");
    frame->SearchAction()->trigger();
    EXPECT_EQ(frame->VehicleGrid()->topLevelItemCount(), 0);
    EXPECT_EQ(frame->SearchEdit()->palette().color(QPalette::Text), QColor(Qt::red));
    // With no rows in the grid there is nothing to print.
    EXPECT_FALSE(frame->CanPrint());

    // Escape shows the navigator's category again (an action row selected
    // in the common installs does not count as a common-install category).
    navigator->CommonInstallsTree()->topLevelItem(0)->setSelected(true);
    // Press and release are both sent, as a real key would send them. sendEvent delivers each one
    // before it returns and leaves ownership with the caller, so events on the stack will do.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(frame->SearchEdit(), &press);
    QCoreApplication::sendEvent(frame->SearchEdit(), &release);
    EXPECT_EQ(frame->SearchTerm(), "");
    EXPECT_NE(Row("Radio Information"), nullptr);
    // The category has a row of its own only in the search results, where several categories can
    // appear. In the navigator's view its groups stand without it.
    EXPECT_EQ(Row("Factory Radio"), nullptr);
}

TEST_F(AttributeInfoFrameTest, ACommonInstallCategoryShowsOnlyItsAttributes) {
    Start();
    // The first common-install category that lists attributes.
    TDAMemDataTable& table = ContentData()->CommonInstallAttributeTable;
    // Moving to a node fills the table with the attributes of that category, so the count is read
    // after each move. The loop stops at the first node with records and leaves the table on it.
    for (QTreeWidgetItem* node : navigator->CommonInstallNodes())
        if (navigator->GotoCommonInstallRow(node) && table.RecordCount() > 0)
            break;
    std::set<std::int32_t> listed;
    const int field = table.FieldDefs().FieldIndex("AttributeId");
    // The ids go into a set, so an attribute listed twice counts once. The dereference relies on
    // AttributeId holding a whole number in each record.
    for (int row = 0; row < table.RecordCount(); ++row)
        listed.insert(static_cast<std::int32_t>(*IntegerKey(table.ValueAt(row, field))));
    // Stops the test if no category had attributes; the checks below would then have nothing to
    // compare.
    ASSERT_FALSE(listed.empty());
    frame->ShowCommonInstallCategory();
    int attributes = 0;
    for (QTreeWidgetItemIterator it(frame->VehicleGrid()); *it; ++it) {
        const TAttributeRow* row = frame->RowOf(*it);
        ASSERT_NE(row, nullptr);
        if (row->Attribute) {
            ++attributes;
            EXPECT_EQ(listed.count(row->Attribute->AttributeId()), 1u) << S((*it)->text(0));
        }
        // Every category and group row keeps an attribute below it.
        if (row->Kind == TAttributeRowKind::Category || row->Kind == TAttributeRowKind::Group) {
            bool found = false;
            // The iterator starts at this row but runs on past its last descendant to the end of
            // the tree. Climbing the parents therefore decides whether a row found lies below it.
            // The starting row does not count, as it is not its own ancestor.
            for (QTreeWidgetItemIterator below(*it); *below && !found; ++below) {
                QTreeWidgetItem* parent = (*below)->parent();
                while (parent && parent != *it)
                    parent = parent->parent();
                found = parent == *it && frame->RowOf(*below)->Attribute;
            }
            EXPECT_TRUE(found) << S((*it)->text(0));
        }
    }
    // Without this, an empty grid would pass the loop above.
    EXPECT_GT(attributes, 0);
}

TEST_F(AttributeInfoFrameTest, APrintedPageHoldsTheVehiclesValues) {
    Start();
    ShowCategory("General");
    TPrintSystem* printing = ApplicationData->GetPrintSystem();
    ASSERT_NE(printing, nullptr);
    const std::string pdf = Home().Path() + "vehicle.pdf";
    // The hook takes the place of the preview dialog and renders the report to a PDF file. It
    // refers to local variables, so it is cleared as soon as Print returns.
    printing->PreviewHook = [&](QPrintPreviewDialog&) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Q(pdf));
        printing->RenderReport(frame->VehicleInfoLink(), printer);
    };
    ASSERT_TRUE(frame->CanPrint());
    frame->Print();
    printing->PreviewHook = {};
    QProcess process;
    // The pdftotext program must be on the path. "-layout" keeps the text in its place on the page
    // and "-" sends it to standard output. If the program cannot start, waitForFinished returns
    // false and the test stops there.
    process.start("pdftotext", {"-layout", Q(pdf), "-"});
    ASSERT_TRUE(process.waitForFinished(30000));
    const std::string text = process.readAllStandardOutput().toStdString();
    std::string title = AppVehicleTitle();
    EXPECT_NE(text.find(title), std::string::npos) << text;
    for (const char* value : {"Engine", "5.4L V8", "Transmission", "AUTOMATIC", "Key Type", "TRANSPONDER"})
        EXPECT_NE(text.find(value), std::string::npos) << value << "\n" << text;
    EXPECT_EQ(frame->VehicleInfoLink().Creator, "Quillmark, Inc.");
}

TEST_F(AttributeInfoFrameTest, AnImageValueOpensInThePreviewAndTheWatermarkIsDrawn) {
    Start();
    std::vector<std::string> previewed;
    ApplicationData->MainWindow().ShowInPreview = [&](const std::string& file) { previewed.push_back(file); };
    ShowCategory("Dash Disassembly");
    QTreeWidgetItem* photo = Row("Dash Overview");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->text(1), "Click to view image");
    EXPECT_FALSE(photo->flags() & Qt::ItemIsEditable);
    emit frame->VehicleGrid()->itemClicked(photo, 1);
    ASSERT_EQ(previewed.size(), 1u);
    // Just the file name is looked for, as the folder in front of it depends on the run.
    EXPECT_NE(previewed[0].find("F150_2004_DASH.JPG"), std::string::npos) << previewed[0];
    // A picture the documents host does not have, and a row of text.
    emit frame->VehicleGrid()->itemClicked(Row("Under Dash"), 1);
    emit frame->VehicleGrid()->itemClicked(Row("Torx Size"), 1);
    // Still the one picture from before: neither a missing file nor a click on a text value
    // reaches the preview.
    EXPECT_EQ(previewed.size(), 1u);

    // Picture 15 of the collection, in the viewport's bottom-right corner.
    TImageCollection& pictures = ApplicationData->GetGridServices()->ImageCollection();
    EXPECT_FALSE(pictures.Image(15).isNull()); // the program's own
    QPixmap mark(20, 20);
    mark.fill(Qt::red);
    // Replaced before the frame is shown and filled again, so that the background is drawn with
    // the plain red picture, which is easy to recognise.
    pictures.Set(15, mark);
    frame->show();
    ShowCategory("General");
    QCoreApplication::processEvents();
    // The watermark is part of the viewport's background, set as the texture of the palette's base
    // brush. Without a texture the image is null.
    const QImage background = frame->VehicleGrid()->palette().brush(QPalette::Base).textureImage();
    ASSERT_FALSE(background.isNull());
    EXPECT_EQ(background.size(), frame->VehicleGrid()->viewport()->size());
    // Red at 5 pixels from the right and bottom edges but not at 2 shows that the picture sits in
    // the corner with a small margin.
    EXPECT_EQ(QColor(background.pixel(background.width() - 5, background.height() - 5)), QColor(Qt::red));
    EXPECT_NE(QColor(background.pixel(background.width() - 2, background.height() - 2)), QColor(Qt::red));
}

TEST_F(AttributeInfoFrameTest, TheCaptionWidthIsDraggedAndKeptAsAShareOfTheWidth) {
    Start();
    ShowCategory("General");
    ASSERT_TRUE(ShowAndActivate(*frame));
    QTreeWidget* grid = frame->VehicleGrid();
    // Until it is dragged, the caption column has half of the grid's width.
    EXPECT_EQ(grid->columnWidth(0), qRound(grid->width() * 0.5));
    const int y = grid->visualItemRect(Row("Engine")).center().y();
    QWidget* rows = grid->viewport();
    // The press lands one pixel right of the column's edge, close enough to take hold of the
    // divider.
    QTest::mousePress(rows, Qt::LeftButton, Qt::NoModifier, QPoint(grid->columnWidth(0) + 1, y));
    // The move is built by hand so that it carries the left button as held down, as the moves of a
    // real drag do.
    QMouseEvent move(QEvent::MouseMove, QPointF(190, y), rows->mapToGlobal(QPointF(190, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rows, &move);
    QTest::mouseRelease(rows, Qt::LeftButton, Qt::NoModifier, QPoint(190, y));
    EXPECT_EQ(grid->columnWidth(0), 190);
    // What is kept is the share and not the pixels, so the column can follow later changes of the
    // width.
    EXPECT_DOUBLE_EQ(frame->HeaderRatio(), 190.0 / grid->width());
    frame->resize(frame->width() * 2, frame->height());
    QCoreApplication::processEvents();
    // 190 / 760 is a quarter, so the doubled grid of 1520 gives a caption column of 380 instead of
    // 190.
    EXPECT_EQ(grid->columnWidth(0), qRound(grid->width() * 190.0 / 760));
}

TEST_F(AttributeInfoFrameTest, ScreenshotOfTheSheet) {
    Start();
    ApplicationData->GetSettings()->WriteBool("UniversalProducts", true);
    ShowCategory("Factory Radio");
    frame->VehicleGrid()->setCurrentItem(Row("Removal Steps"));
    ASSERT_TRUE(ShowAndActivate(*frame));
    QCoreApplication::processEvents();
    // Checks only that a picture was saved; what it shows is left to the eye.
    EXPECT_FALSE(SaveWidgetShot(*frame, "info-vehicle").empty());
}

} // namespace
} // namespace torvane::test
