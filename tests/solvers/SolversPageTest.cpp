// The Problem Solvers page in the main window: the solver tree opens
// categories into the list and calculators into frames of their own, the
// list's double click comes back through the tree, and each calculator has
// one frame that keeps its values.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <utility>

#include "app/core/AppFolders.h"
#include "app/core/dmApplication.h"
#include "app/kit/GridView.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/ShellApplicationUi.h"
#include "app/shell/fMain.h"
#include "solvers/ColorComboBox.h"
#include "solvers/SolverSpinEdit.h"
#include "solvers/SolverViews.h"
#include "solvers/core/SolverTree.h"
#include "solvers/fCircuitSolvers.h"
#include "solvers/fOhmsLawSolvers.h"
#include "solvers/fResistorSolver.h"
#include "solvers/fSolverBase.h"
#include "solvers/fSolverList.h"
#include "solvers/fSolvers.h"
#include "tests/solvers/SolverTestSupport.h"
#include "tests/solvers/SolverTestTree.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

// Gives each test its own main form with the test tree in the solvers page's navigation group.
// Opening a node is what asks the form for the page, so tests click a node before they use Page().
class SolversPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSolverViews();
        form = std::make_unique<TMainForm>();
        // Created without an owner and handed to the form; the fixture keeps a plain pointer and
        // never deletes it.
        tree = new TTestSolverTree;
        form->SetGroupFrame(TSolversPage::kNavigationGroup, tree);
    }
    void TearDown() override { form.reset(); }

    TSolversPage* Page() const { return qobject_cast<TSolversPage*>(form->FindPage(PageClassOf<TSolversPage>())); }

    // The grid's rows as "Name|Type", in the order shown.
    std::vector<std::string> ListedRows() const {
        TSolversList* list = Page()->SolversList();
        TGridView* grid = list->SolversGrid();
        std::vector<std::string> rows;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            // The record is looked up from the model's index, so the rows follow the grid's order
            // while the text comes from the record and not from what a cell displays.
            const auto* record = list->RecordAt(grid->model()->index(row, 0));
            rows.push_back((record->Name + "|" + record->Type).toStdString());
        }
        return rows;
    }

    // Acts on the first row with this name. It sends real mouse events at a row's position, so the
    // form has to be shown and laid out before the call.
    void DoubleClickRow(const std::string& name) {
        TSolversList* list = Page()->SolversList();
        TGridView* grid = list->SolversGrid();
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QModelIndex index = grid->model()->index(row, 0);
            if (list->RecordAt(index)->Name.toStdString() != name)
                continue;
            // visualRect is in viewport coordinates, which is why both clicks go to the viewport
            // and not to the grid. The helper returns right after them, because the double click
            // can refill the list and leave the index stale.
            const QPoint at = grid->visualRect(index).center();
            // A double click as the user makes it: the first click selects.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            return;
        }
        // Records a failure without ending the test, so the caller's own checks still run.
        ADD_FAILURE() << "no row " << name;
    }

    // The category sheet is a tab too and is not counted.
    int SolverTabCount() const { return Page()->PageControl()->count() - 1; }

    std::unique_ptr<TMainForm> form;
    TTestSolverTree* tree = nullptr;
};

TEST_F(SolversPageTest, ACategoryListsItsGroupsFirstThenItsCalculatorsEachByName) {
    tree->ClickNode(1); // Electricity
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->PageControl()->currentWidget(), Page()->CategorySheet());
    // With the tab bar hidden, a user changes sheets through the tree or the list, not by tabs.
    EXPECT_TRUE(Page()->PageControl()->tabBar()->isHidden());
    // By name alone, Resistor Color Codes would stand before Two Way Crossovers. It comes last
    // because calculators follow all groups.
    EXPECT_EQ(ListedRows(), (std::vector<std::string>{"Circuits|Electricity Category", "Ohm's Law|Electricity Category",
                                                      "Passive Crossovers|Electricity Category",
                                                      "Two Way Crossovers|Electricity Category",
                                                      "Resistor Color Codes|Electricity Solver"}));

    tree->ClickNode(13); // Measurements: its order in the tree is not the list's
    // The one group would come first by name as well, so this list mainly shows that the
    // calculators are sorted.
    EXPECT_EQ(ListedRows(), (std::vector<std::string>{
                                "Enclosure Volume|Measurements Category", "Fraction to Decimal|Measurements Solver",
                                "Metric Conversions|Measurements Solver", "Port Length|Measurements Solver"}));
    tree->ClickNode(4);
    EXPECT_EQ(ListedRows(), (std::vector<std::string>{"Current|Ohm's Law Solver", "Power|Ohm's Law Solver",
                                                      "Resistance|Ohm's Law Solver", "Voltage|Ohm's Law Solver"}));
}

TEST_F(SolversPageTest, ScreenshotOfTheElectricityList) {
    form->resize(900, 600);
    tree->ClickNode(1);
    Page()->resize(600, 300);
    ASSERT_TRUE(ShowAndActivate(*Page()->window()));
    // Only a non-empty result is required; the picture itself is not compared with anything.
    EXPECT_FALSE(SaveWidgetShot(*Page(), "solvers-electricity-list").empty());
}

// The frame of the calculator the tree shows (null when another shows).
template <class T> T* ShownFrame(TSolversPage& page) { return page.PageControl()->currentWidget()->findChild<T*>(); }

TEST_F(SolversPageTest, ScreenshotsOfTheParallelAndResistorFrames) {
    form->resize(900, 640);
    ASSERT_TRUE(ShowAndActivate(*form));
    tree->ClickNode(9);
    auto* parallel = ShownFrame<TParallelSolver>(*Page());
    ASSERT_NE(parallel, nullptr);
    // The count goes to 5 before the edit at index 4 is set, since that is the fifth unit.
    parallel->UnitSpinEdit()->setValue(5);
    parallel->UnitEdits()[4]->setValue(4);
    EXPECT_FALSE(SaveWidgetShot(*parallel, "solvers-parallel-5-units").empty());

    tree->ClickNode(10);
    auto* resistor = ShownFrame<TResistorSolver>(*Page());
    ASSERT_NE(resistor, nullptr);
    // List positions to choose, one for each band. Band() counts from 1 and the array from 0, so
    // band 1 takes the entry at index 0, which is 4.
    const int bands[] = {4, 7, 2, 0};
    for (int band = 1; band <= 4; ++band)
        resistor->Band(band)->setCurrentIndex(bands[band - 1]);
    EXPECT_FALSE(SaveWidgetShot(*resistor, "solvers-resistor").empty());
}

TEST_F(SolversPageTest, ADoubleClickOnACategoryRowSelectsItInTheTreeAndListsIt) {
    form->resize(900, 600);
    tree->ClickNode(1);
    ASSERT_TRUE(ShowAndActivate(*form));
    DoubleClickRow("Ohm's Law");
    // The double click was made in the list, yet the tree's selection has moved: the page passes
    // the choice to the tree, and opening the node there refills the list.
    EXPECT_EQ(tree->SelectedId(), 4);
    EXPECT_EQ(ListedRows().size(), 4u);
    EXPECT_EQ(ListedRows()[0], "Current|Ohm's Law Solver");
    // A calculator row opens its frame, and the tree follows.
    DoubleClickRow("Voltage");
    // The same path for a calculator: the selection moves to its id and the current sheet now
    // holds its frame.
    EXPECT_EQ(tree->SelectedId(), 8);
    EXPECT_NE(qobject_cast<TVoltageSolver*>(Page()->PageControl()->currentWidget()->findChild<TVoltageSolver*>()),
              nullptr);
}

TEST_F(SolversPageTest, ACalculatorOpenedAgainKeepsItsOneFrameAndItsValues) {
    tree->ClickNode(5); // Current
    // Must hold before the frame is fetched, as the later counts build on exactly one calculator
    // tab.
    ASSERT_EQ(SolverTabCount(), 1);
    auto* frame = Page()->PageControl()->currentWidget()->findChild<TCurrentSolver*>();
    ASSERT_NE(frame, nullptr);
    // A value typed by nobody but this test, so finding it again later proves that the frame was
    // kept. A current of 10 from 120 watts means that the untouched voltage input stands at 12.
    Child<TSolverSpinEdit>(*frame, "Power1SpinEdit")->setValue(120);
    EXPECT_EQ(Output(*frame, "Current1Edit"), "10");

    tree->ClickNode(6); // Power: a second frame
    EXPECT_EQ(SolverTabCount(), 2);
    tree->ClickNode(5); // from the tree again
    EXPECT_EQ(SolverTabCount(), 2);
    // Compares pointers: a new frame with equal values would not do.
    EXPECT_EQ(Page()->PageControl()->currentWidget()->findChild<TCurrentSolver*>(), frame);
    EXPECT_EQ(Output(*frame, "Current1Edit"), "10");

    tree->ClickNode(4); // and from the list
    // The route through the list needs a visible form, because DoubleClickRow clicks at screen
    // positions; the tree clicks above are plain calls.
    form->resize(900, 600);
    ASSERT_TRUE(ShowAndActivate(*form));
    DoubleClickRow("Current");
    EXPECT_EQ(SolverTabCount(), 2);
    EXPECT_EQ(Page()->PageControl()->currentWidget()->findChild<TCurrentSolver*>(), frame);
    // The input is checked as well as the output, after both ways of reopening.
    EXPECT_EQ(Child<TSolverSpinEdit>(*frame, "Power1SpinEdit")->value(), 120);
}

TEST_F(SolversPageTest, OnlyCalculatorIdsHaveAFrameClass) {
    // Id 1 is a category, and 0 and 29 do not occur in the class table; each has to give null and
    // not some default class.
    EXPECT_EQ(TSolversPage::FindSolverClass(1), nullptr);
    EXPECT_EQ(TSolversPage::FindSolverClass(29), nullptr);
    EXPECT_EQ(TSolversPage::FindSolverClass(0), nullptr);
    EXPECT_EQ(TSolversPage::FindSolverClass(7), PageClassOf<TResistanceSolver>());
    // Every calculator of the tree has its class, and every class a node.
    for (const TSolverTreeRow& row : SolverTree()) {
        // A row without children counts as a calculator. The comparison below works both ways: a
        // leaf without a class fails, and so does a category with one.
        const bool calculator = SolverTreeChildren(row.Id).empty();
        EXPECT_EQ(TSolversPage::FindSolverClass(row.Id) != nullptr, calculator) << row.Caption;
    }
    EXPECT_EQ(SolverClassTable().size(), 21u);
    // The table runs in ascending id order. The gaps are ids without a frame, such as the
    // categories 1, 4 and 13.
    const int order[] = {2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 17, 18, 19, 20, 23, 24, 25, 26, 27};
    for (std::size_t i = 0; i < SolverClassTable().size(); ++i)
        EXPECT_EQ(SolverClassTable()[i].SolverId, order[i]);
}

TEST_F(SolversPageTest, EveryCalculatorOpensFromTheTreeAndFromTheList) {
    form->resize(900, 600);
    ASSERT_TRUE(ShowAndActivate(*form));
    // The first pass creates every frame through the tree, which the second pass relies on when it
    // looks up their tabs.
    for (const TSolverClassRow& row : SolverClassTable()) {
        tree->ClickNode(row.SolverId);
        QWidget* sheet = Page()->PageControl()->currentWidget();
        // Ends the test here, since the checks below make sense only on a calculator's own sheet.
        ASSERT_NE(sheet, Page()->CategorySheet()) << row.SolverId;
        // Direct children only, so exactly one frame sits on the sheet itself.
        ASSERT_EQ(sheet->findChildren<TSolverBase*>(Qt::FindDirectChildrenOnly).size(), 1u);
        EXPECT_TRUE(sheet->findChild<TSolverBase*>()->metaObject()->inherits(row.FrameClass)) << row.SolverId;
    }
    EXPECT_EQ(SolverTabCount(), 21);
    // From the list of each calculator's group: the same frames again.
    for (const TSolverClassRow& row : SolverClassTable()) {
        // Opening the parent category fills the list with the row to be double-clicked, and also
        // moves the page away from the calculator's sheet.
        tree->ClickNode(FindSolverTreeRow(row.SolverId)->ParentId);
        // Fetched before the double click, so a frame created by it could not pass for the old
        // one.
        QWidget* before = Page()->PageControl()->widget(Page()->FindSolverTab(row.FrameClass));
        DoubleClickRow(FindSolverTreeRow(row.SolverId)->Caption);
        EXPECT_EQ(Page()->PageControl()->currentWidget(), before) << row.SolverId;
        EXPECT_EQ(tree->SelectedId(), row.SolverId);
    }
    // Unchanged after the second pass: no calculator got another tab.
    EXPECT_EQ(SolverTabCount(), 21);
}

TEST_F(SolversPageTest, ActivatingThePageMakesItsNavigationGroupActive) {
    tree->ClickNode(1);
    EXPECT_EQ(form->ActiveNavigationGroup(), TSolversPage::kNavigationGroup);
}

} // namespace
} // namespace torvane::test

namespace torvane::test {
namespace {

// The list's grid layout through the application data module's grid
// services: kept as "Solvers" under its revision, customising by the
// "AdvancedGrids" setting.
TEST(SolversListLayout, IsKeptAsSolversUnderItsRevision) {
    // Cleared again at the end of the test, so that the parameter does not carry over into later
    // tests of the same process.
    SetCommandLineParameters({"/NoInternetCheck"});
    {
        // The order of these three matters: the data module takes a pointer to the ui, and the
        // list uses the module's services. They are destroyed in reverse, the list first.
        TShellApplicationUi ui(nullptr);
        TApplicationData data(&ui);
        TSolversList list;
        // The grid's and its header's menus come and go with the setting.
        const auto menus = [&list] {
            // Reads both policies anew at each call, so one lambda serves every step.
            return std::make_pair(list.SolversGrid()->contextMenuPolicy(),
                                  list.SolversGrid()->header()->contextMenuPolicy());
        };
        list.ApplySettings();
        EXPECT_FALSE(list.SolversGrid()->Customizing());
        EXPECT_EQ(menus(), std::make_pair(Qt::NoContextMenu, Qt::NoContextMenu));
        data.GetSettings()->WriteBool("AdvancedGrids", true);
        // Writing the setting alone is not enough; the list picks it up when ApplySettings runs.
        list.ApplySettings();
        EXPECT_TRUE(list.SolversGrid()->Customizing());
        EXPECT_EQ(menus(), std::make_pair(Qt::CustomContextMenu, Qt::CustomContextMenu));
        // Switched off again to show that the menus also go away, then back on before the layout
        // is saved.
        data.GetSettings()->WriteBool("AdvancedGrids", false);
        list.ApplySettings();
        EXPECT_EQ(menus(), std::make_pair(Qt::NoContextMenu, Qt::NoContextMenu));
        data.GetSettings()->WriteBool("AdvancedGrids", true);
        list.ApplySettings();

        list.SaveLayout();
        // The folder name is joined without a separator, so AppDataFolder() has to end with one.
        const std::string folder = AppDataFolder() + "GridViews/";
        EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "SolversView.dat")));
        EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "SolversFilter.dat")));
        // The revision is kept in the settings, apart from the two layout files, so it can be
        // changed below without touching them.
        EXPECT_EQ(data.GetSettings()->ReadString("SolversViewRevision", ""), TSolversList::kLayoutRevision);

        // A layout of another revision is reset, with a word to the user.
        data.GetSettings()->WriteString("SolversViewRevision", "{older}");
        list.SolversGrid()->setColumnWidth(0, 50);
        // Has to exist before LoadLayout, so that the message is recorded.
        TTaskDialogRecorder dialogs;
        list.LoadLayout();
        // Must hold before the first entry of Contents() is read.
        ASSERT_EQ(dialogs.Shown().size(), 1u);
        EXPECT_NE(dialogs.Contents()[0].find("problem solver"), std::string::npos);
    }
    SetCommandLineParameters({});
}

} // namespace
} // namespace torvane::test
