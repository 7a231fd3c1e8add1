// The grid class and its helpers: standard set-up, the shared pop-up menu,
// sorting, filtering, incremental search, footers and the focused-cell edit
// commands.
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <algorithm>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

#include "app/kit/GridGroupModel.h"
#include "app/kit/GridHelpers.h"
#include "app/kit/GridTableModel.h"
#include "app/kit/GridView.h"
#include "app/kit/NullableDateEdit.h"
#include "app/kit/UpdatesOffScope.h"
#include "tests/support/WidgetShot.h"
#include "utils/widgets/CellTextDelegate.h"

using namespace torvane;

namespace {

// Three columns: name, category, price (display "$x.xx", edit role the number).
class TCatalogueModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    // Formats the price from the edit role through the base class, so the call does not come back
    // here: 199.5 shows as "$199.50". Sorting and sums can still read the plain number, and the
    // other cells and roles pass through unchanged.
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.column() == 2 && role == Qt::DisplayRole)
            return QString("$%1").arg(QStandardItemModel::data(index, Qt::EditRole).toDouble(), 0, 'f', 2);
        return QStandardItemModel::data(index, role);
    }
};

// Many tests rely on these rows by position and value. Row 3 has a name of blanks and price 0, row
// 4 is the one Mobile Video item, three rows are Audio, "amplifier" starts in lower case, and the
// prices add up to 658.49.
std::unique_ptr<QStandardItemModel> Catalogue() {
    auto model = std::make_unique<TCatalogueModel>(0, 3);
    model->setHorizontalHeaderLabels({"Name", "Category", "Price"});
    struct TRow {
        const char* Name;
        const char* Category;
        double Price;
    };
    for (const TRow& r :
         {TRow{"Remote Start", "Security", 199.5}, TRow{"amplifier", "Audio", 249.0}, TRow{"Subwoofer", "Audio", 120.0},
          TRow{"  ", "Audio", 0.0}, TRow{"Backup Camera", "Mobile Video", 89.99}}) {
        auto* price = new QStandardItem;
        // The price is stored as a double, not as text, so that it is compared and summed as a
        // number.
        price->setData(r.Price, Qt::EditRole);
        model->appendRow({new QStandardItem(r.Name), new QStandardItem(r.Category), price});
    }
    return model;
}

// Reads the proxy's top-level rows, so the result shows the order and the rows left after sorting
// and filtering, not those of the source model.
QStringList Column(const TGridView& grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid.Proxy()->rowCount(); ++row)
        texts << grid.Proxy()->index(row, column).data().toString();
    return texts;
}

} // namespace

TEST(GridHelpers, SetupGridViewAppliesTheStandardOptions) {
    // Runs with both values, since the flag changes AllowEditing and the edit triggers and must
    // leave the other options alike.
    for (bool editing : {false, true}) {
        TGridView grid;
        SetupGridView(&grid, editing);
        EXPECT_EQ(grid.EmptyText(), "There are no items to show in this view.");
        EXPECT_TRUE(grid.AnsiSort());
        EXPECT_TRUE(grid.HorizontalGridLines());
        EXPECT_FALSE(grid.GroupByBox());
        EXPECT_EQ(grid.RowSeparatorWidth(), 0);
        EXPECT_TRUE(grid.IncSearch());
        EXPECT_TRUE(grid.isSortingEnabled());
        EXPECT_EQ(grid.AllowEditing(), editing);
        EXPECT_EQ(grid.editTriggers() == QAbstractItemView::NoEditTriggers, !editing);
        EXPECT_NE(grid.PopupMenu(), nullptr);
        EXPECT_EQ(grid.contextMenuPolicy(), Qt::CustomContextMenu);
    }
}

TEST(GridHelpers, OnePopupMenuPerGridFreedWithTheGrid) {
    // The count covers the menus of all living grids, so the test compares with the number at its
    // start rather than with zero.
    const int before = GridPopupMenuCount();
    auto grid = std::make_unique<TGridView>();
    SetupGridView(grid.get(), false);
    TGridPopupMenu* menu = grid->PopupMenu();
    // A second set-up of the same grid must find the existing menu and not add another.
    SetupGridView(grid.get(), true);
    EXPECT_EQ(GetGridPopupMenu(grid.get()), menu);
    EXPECT_EQ(GridPopupMenuCount(), before + 1);
    TGridView other;
    // This grid was not set up: asking for its menu is enough to create one, which the count below
    // confirms.
    EXPECT_NE(GetGridPopupMenu(&other), menu);
    EXPECT_EQ(GridPopupMenuCount(), before + 2);
    QPointer<TGridPopupMenu> watch(menu);
    // The count drops as soon as the grid is gone. The menu object itself may still wait for a
    // deferred delete, and no event loop runs here, so the posted events are sent by hand before
    // the QPointer is checked.
    grid.reset();
    EXPECT_EQ(GridPopupMenuCount(), before + 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

TEST(GridView, SortsFiltersAndShowsTheEmptyText) {
    auto model = Catalogue();
    TGridView grid;
    grid.SetSourceModel(model.get());
    SetupGridView(&grid, false);
    // As text, "$89.99" would come first, ahead of "$249.00".
    grid.sortByColumn(2, Qt::DescendingOrder); // by the number, not the "$" text
    EXPECT_EQ(Column(grid, 0), QStringList({"amplifier", "Remote Start", "Subwoofer", "Backup Camera", "  "}));
    grid.sortByColumn(0, Qt::AscendingOrder); // locale-aware: case does not split the list
    // The first entry, the name of blanks, is skipped. Compared by character codes, "amplifier"
    // would follow the capitalised names; the locale puts it before "Backup Camera".
    EXPECT_EQ(Column(grid, 0).mid(1), QStringList({"amplifier", "Backup Camera", "Remote Start", "Subwoofer"}));

    grid.Proxy()->SetColumnFilter(1, {"Audio"});
    EXPECT_EQ(grid.Proxy()->rowCount(), 3);
    grid.Proxy()->SetColumnFilter(1, {"Nothing"});
    EXPECT_EQ(grid.Proxy()->rowCount(), 0);
    grid.resize(400, 200);
    // The picture is taken while the filter hides every row, to compare with the same grid once
    // its rows are back.
    const QImage empty = test::GrabWidget(grid);
    grid.Proxy()->ClearFilters();
    EXPECT_EQ(grid.Proxy()->rowCount(), 5);
    // Only the empty grid draws its text: the pictures differ.
    EXPECT_NE(test::GrabWidget(grid), empty);
    grid.Proxy()->SetColumnFilter(1, {"Nothing"});
    test::SaveWidgetShot(grid, "grid-empty");
}

TEST(GridView, IncrementalSearchInTheFocusedColumn) {
    auto model = Catalogue();
    TGridView grid;
    grid.SetSourceModel(model.get());
    SetupGridView(&grid, false);
    grid.setCurrentIndex(grid.Proxy()->index(0, 1)); // the Category column
    // The letters match the start of "Mobile Video" without regard to case, and the focus moves to
    // its row, the last of the five.
    QTest::keyClicks(&grid, "mob");
    EXPECT_EQ(grid.SearchText(), "mob");
    EXPECT_EQ(grid.currentIndex().row(), 4);
    // A letter that matches no row is not taken.
    QTest::keyClick(&grid, Qt::Key_Z);
    // The refused letter leaves the text at "mob", so Backspace next removes the "b" and not the
    // "z".
    EXPECT_EQ(grid.SearchText(), "mob");
    QTest::keyClick(&grid, Qt::Key_Backspace);
    EXPECT_EQ(grid.SearchText(), "mo");
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_EQ(grid.SearchText(), "");
    // Moving to another row ends the search.
    QTest::keyClicks(&grid, "a");
    EXPECT_EQ(grid.SearchText(), "a");
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.SearchText(), "");
    // Switched off, typing finds nothing.
    grid.SetIncSearch(false);
    // Back to the Name column on row 0, where "sub" would move to Subwoofer in row 2 if the search
    // were on.
    grid.setCurrentIndex(grid.Proxy()->index(0, 0));
    QTest::keyClicks(&grid, "sub");
    EXPECT_EQ(grid.currentIndex().row(), 0);
}

TEST(GridView, EditingKeysFollowAllowEditing) {
    auto model = Catalogue();
    TGridView grid;
    grid.SetSourceModel(model.get());
    SetupGridView(&grid, false);
    // Ctrl+Delete acts on the current row, so one is focused first.
    grid.setCurrentIndex(grid.Proxy()->index(1, 0));
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_Insert);
    EXPECT_EQ(model->rowCount(), 5);
    // The same keys now change the source model through the grid: Ctrl+Delete takes a row away, 5
    // to 4, and Insert adds one, back to 5.
    grid.SetAllowEditing(true);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(model->rowCount(), 4);
    QTest::keyClick(&grid, Qt::Key_Insert);
    EXPECT_EQ(model->rowCount(), 5);
}

TEST(GridView, FooterSummaries) {
    auto model = Catalogue();
    TGridView grid;
    grid.SetSourceModel(model.get());
    grid.SetFooterSummary(0, TSummaryKind::Count);
    grid.SetFooterSummary(2, TSummaryKind::Sum);
    grid.SetFooterVisible(true);
    // Count takes in the row whose name is blank; it counts rows, not filled cells.
    EXPECT_EQ(grid.FooterText(0), "5");
    EXPECT_DOUBLE_EQ(grid.FooterValue(2), 199.5 + 249.0 + 120.0 + 89.99);
    grid.SetFooterSummary(2, TSummaryKind::Max);
    // A whole result is written without decimals, "249", while the average below, 658.49 / 5, is
    // rounded to two: "131.70".
    EXPECT_EQ(grid.FooterText(2), "249");
    grid.SetFooterSummary(2, TSummaryKind::Min);
    // The minimum is the 0 of the blank-named row, which takes part like the others.
    EXPECT_EQ(grid.FooterText(2), "0");
    grid.SetFooterSummary(2, TSummaryKind::Average);
    EXPECT_EQ(grid.FooterText(2), QString::number((199.5 + 249.0 + 120.0 + 89.99) / 5, 'f', 2));
    // The footer follows the filter.
    grid.Proxy()->SetColumnFilter(1, {"Audio"});
    // The three Audio rows, the blank-named one among them, are what the filter leaves.
    EXPECT_EQ(grid.FooterText(0), "3");
    // The function replaces the text of the footer, not its value: it gets the number 3 for the
    // Count column and returns the text shown.
    grid.SetFooterTextFunction(
        [](int, TSummaryKind, double value, const QString&) { return QString("total %1").arg(value); });
    EXPECT_EQ(grid.FooterText(0), "total 3");
}

// The footer's values are kept between paints and follow every change of
// the rows they sum: an edit, an append, a removal, a filter, a reset.
TEST(GridView, FooterSummariesFollowTheRows) {
    auto model = Catalogue();
    TGridView grid;
    grid.SetSourceModel(model.get());
    grid.SetFooterSummary(0, TSummaryKind::Count);
    grid.SetFooterSummary(2, TSummaryKind::Sum);
    grid.SetFooterVisible(true);
    const double all = 199.5 + 249.0 + 120.0 + 89.99;
    // Reading the sum here fills the kept value before the first change, so a footer that missed a
    // change would show the old number below.
    ASSERT_DOUBLE_EQ(grid.FooterValue(2), all);
    struct TCase {
        const char* Change;
        std::function<void()> Make;
        // Sum holds the expected value of column 2, whatever its summary kind: in the case that
        // switches to Max it is the highest price, 249.
        double Count, Sum;
    };
    // The cases build on each other and must stay in this order. The sum starts at 658.49; the
    // edit takes 120 to 20, giving 558.49; the append adds 10, giving 568.49; removing row 0 takes
    // 199.5 off, giving 368.99. The Audio filter then leaves 249 + 20 + 0 + 10 = 279 in 4 rows,
    // and sorting must not change that. The final clear removes the columns as well, and both
    // footers must still answer 0.
    const TCase cases[] = {
        {"an edit", [&] { model->setData(model->index(2, 2), 20.0, Qt::EditRole); }, 5, all - 100},
        {"an append",
         [&] {
             auto* price = new QStandardItem;
             // Set as a number in the edit role, like the prices of Catalogue(), so that the sum
             // can take it in.
             price->setData(10.0, Qt::EditRole);
             model->appendRow({new QStandardItem("Fuse"), new QStandardItem("Audio"), price});
         },
         6, all - 90},
        {"a removal", [&] { model->removeRow(0); }, 5, all - 90 - 199.5},
        {"a filter", [&] { grid.Proxy()->SetColumnFilter(1, {"Audio"}); }, 4, 249.0 + 20.0 + 10.0},
        {"a sort", [&] { grid.sortByColumn(2, Qt::DescendingOrder); }, 4, 249.0 + 20.0 + 10.0},
        {"the filter cleared", [&] { grid.Proxy()->ClearFilters(); }, 5, all - 90 - 199.5},
        {"a new summary kind", [&] { grid.SetFooterSummary(2, TSummaryKind::Max); }, 5, 249.0},
        {"a reset", [&] { model->clear(); }, 0, 0},
    };
    for (const TCase& c : cases) {
        c.Make();
        EXPECT_DOUBLE_EQ(grid.FooterValue(0), c.Count) << c.Change;
        EXPECT_DOUBLE_EQ(grid.FooterValue(2), c.Sum) << c.Change;
    }
}

// Each expanded group's last row carries a footer line with the footer's
// summaries over that group; a collapsed group shows none, and the lines
// follow the sort and the filter.
TEST(GridView, GroupFootersUnderEachExpandedGroup) {
    auto model = Catalogue();
    TGridGroupModel groups;
    // The chain is catalogue, group model, then the grid with its own proxy on top. An index of
    // the grid's model must therefore go through MapToSource before the group model can use it.
    groups.SetSourceModel(model.get());
    groups.SetGroupColumn(1);
    TGridView grid;
    grid.SetSourceModel(&groups);
    // The group lines take their summary kinds from these footer settings; there is no separate
    // set for groups.
    grid.SetFooterSummary(0, TSummaryKind::Count);
    grid.SetFooterSummary(2, TSummaryKind::Sum);
    grid.SetFooterVisible(true);
    grid.resize(500, 400);
    grid.expandAll();
    const QAbstractItemModel* rows = grid.model();
    // Finds a group by its value among the top-level rows as shown now. It is called anew after a
    // sort or filter, because a plain QModelIndex does not follow a row that moves. An unknown
    // value gives an invalid index.
    auto groupNamed = [&](const QString& value) {
        for (int row = 0; row < rows->rowCount(); ++row)
            if (groups.GroupValue(grid.MapToSource(rows->index(row, 0))).toString() == value)
                return rows->index(row, 0);
        return QModelIndex();
    };
    const QModelIndex audio = groupNamed("Audio");
    ASSERT_TRUE(audio.isValid());
    EXPECT_FALSE(grid.GroupOfFooterLine(rows->index(rows->rowCount(audio) - 1, 0, audio)).isValid())
        << "no footer lines until asked for";
    grid.SetGroupFooterVisible(true);
    struct TCase {
        QString Group, Count, Sum;
    };
    for (const TCase& c :
         {TCase{"Audio", "3", "369"}, TCase{"Security", "1", "199.50"}, TCase{"Mobile Video", "1", "89.99"}}) {
        // Audio is 249 + 120 + 0 = 369, written without decimals as a whole number; Security's
        // 199.5 gets two.
        const QModelIndex group = groupNamed(c.Group);
        EXPECT_EQ(grid.GroupFooterText(group, 0), c.Count) << c.Group.toStdString();
        EXPECT_EQ(grid.GroupFooterText(group, 2), c.Sum) << c.Group.toStdString();
        EXPECT_TRUE(grid.GroupFooterText(group, 1).isEmpty()) << "a column without a summary stays empty";
        const int last = rows->rowCount(group) - 1;
        for (int row = 0; row <= last; ++row) {
            const QModelIndex cell = rows->index(row, 2, group);
            // Asked about a cell of any row but the last, GroupOfFooterLine returns an invalid
            // index. For the last row it returns the group's index in column 0, even though the
            // cell asked about is in column 2.
            EXPECT_EQ(grid.GroupOfFooterLine(cell), row == last ? group : QModelIndex()) << c.Group.toStdString();
        }
    }
    EXPECT_FALSE(grid.GroupOfFooterLine(audio).isValid()) << "the group row itself carries none";
    // The footer line makes the last row taller than the others.
    const QModelIndex first = rows->index(0, 0, audio);
    // No sort or filter has run since the Audio index was looked up, so it may still be used here.
    const QModelIndex lastRow = rows->index(rows->rowCount(audio) - 1, 0, audio);
    EXPECT_EQ(grid.visualRect(lastRow).height(), grid.visualRect(first).height() + grid.FooterLineHeight());
    // Sorting moves the line to the new last row.
    grid.sortByColumn(2, Qt::DescendingOrder);
    const QModelIndex sortedAudio = groupNamed("Audio");
    const QModelIndex newLast = rows->index(rows->rowCount(sortedAudio) - 1, 2, sortedAudio);
    // In descending order the Audio prices are 249, 120, 0, so the blank-named row is now last and
    // carries the line.
    EXPECT_DOUBLE_EQ(newLast.data(Qt::EditRole).toDouble(), 0.0);
    EXPECT_EQ(grid.GroupOfFooterLine(newLast), sortedAudio);
    // A filter narrows each group's summaries with it.
    grid.Proxy()->SetColumnFilter(0, {"Subwoofer", "amplifier"});
    // The blank-named row is filtered out, so the count falls from 3 to 2; its price was 0, so the
    // sum stays 369.
    EXPECT_EQ(grid.GroupFooterText(groupNamed("Audio"), 0), "2");
    EXPECT_EQ(grid.GroupFooterText(groupNamed("Audio"), 2), "369");
    grid.Proxy()->ClearFilters();
    // An edit of a row reaches its group's footer and the grid's; a change
    // of the groups' captions leaves them as they are.
    model->setData(model->index(2, 2), 130.0, Qt::EditRole);
    // Subwoofer went from 120 to 130: 369 becomes 379, and the grid's own sum rises by the same
    // 10.
    EXPECT_EQ(grid.GroupFooterText(groupNamed("Audio"), 2), "379");
    EXPECT_DOUBLE_EQ(grid.FooterValue(2), 199.5 + 249.0 + 130.0 + 89.99);
    // The captions now stand in the price column, where a footer that took group rows for data
    // would go wrong. They go back to column 0 afterwards for the rest of the test.
    groups.SetCaptionColumn(2);
    EXPECT_EQ(grid.GroupFooterText(groupNamed("Audio"), 2), "379");
    EXPECT_DOUBLE_EQ(grid.FooterValue(2), 199.5 + 249.0 + 130.0 + 89.99);
    groups.SetCaptionColumn(0);
    // Collapsed, the group's rows and their footer line are out of sight.
    grid.collapse(groupNamed("Audio"));
    // visualRect is invalid for a row under a collapsed parent.
    EXPECT_FALSE(grid.visualRect(rows->index(0, 0, groupNamed("Audio"))).isValid());
    test::SaveWidgetShot(grid, "grid-group-footers");
}

// A change to every group row (their caption column, their font) measures
// the group rows again, not the expanded data rows between them: with group
// footers each row has a height of its own, and a shop's list has tens of
// thousands of rows under a handful of groups.
TEST(GridView, GroupRowChangesMeasureOnlyTheGroupRows) {
    class TCountingDelegate : public QStyledItemDelegate {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
            // A valid parent marks a data row, since groups are the top-level rows here. Counting
            // happens inside a const method, which is why the counters are mutable.
            ++(index.parent().isValid() ? DataRows : GroupRows);
            return QStyledItemDelegate::sizeHint(option, index);
        }
        mutable int DataRows = 0;
        mutable int GroupRows = 0;
    };
    constexpr int kGroups = 3;
    constexpr int kRowsPerGroup = 400;
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({"Name", "Category", "Price"});
    // 1,200 rows dealt out in turn, so that each of the three groups gets 400 that are not next to
    // each other in the source.
    for (int row = 0; row < kGroups * kRowsPerGroup; ++row)
        model.appendRow({new QStandardItem(QString("Item %1").arg(row)),
                         new QStandardItem(QString("Category %1").arg(row % kGroups)),
                         new QStandardItem(QString::number(row))});
    struct TCase {
        const char* Name;
        std::function<void(TGridGroupModel&)> Change;
        // Where the caption is expected after the change: the first case moves it to column 1, the
        // second leaves it in column 0.
        int CaptionColumn;
    };
    const TCase cases[] = {
        {"caption column", [](TGridGroupModel& groups) { groups.SetCaptionColumn(1); }, 1},
        {"group row font", [](TGridGroupModel& groups) { groups.SetGroupRowFont(QFont("Sans", 14)); }, 0},
    };
    for (const TCase& c : cases) {
        TGridGroupModel groups;
        groups.SetSourceModel(&model);
        groups.SetGroupColumn(1);
        TGridView grid;
        grid.SetSourceModel(&groups);
        grid.SetGroupFooterVisible(true);
        auto* counting = new TCountingDelegate(&grid);
        grid.setItemDelegate(counting);
        grid.resize(500, 400);
        grid.expandAll();
        // Forces the first layout, which does measure the data rows, before the counters are set
        // to zero. What they show afterwards comes from the change alone.
        grid.doItemsLayout();
        counting->DataRows = counting->GroupRows = 0;
        c.Change(groups);
        EXPECT_EQ(counting->DataRows, 0) << c.Name;
        EXPECT_GT(counting->GroupRows, 0) << c.Name << ": the group rows are measured again";
        // The caption is the grouped column's header, a colon and the value; the last group reads
        // "Category: Category 2". It shows that the change left the captions right, not just that
        // few rows were measured.
        EXPECT_EQ(grid.model()->index(kGroups - 1, c.CaptionColumn).data().toString(),
                  QString("Category: Category %1").arg(kGroups - 1))
            << c.Name;
    }
}

// A grid's layout with its groups closed reads no cell of their rows to sort
// them; a group opened sorts its own rows alone. A filter still hides the
// groups whose rows it hides all.
TEST(GridView, ClosedGroupsSortTheirRowsWhenTheyOpen) {
    class TCountingModel : public QStandardItemModel {
    public:
        using QStandardItemModel::QStandardItemModel;
        QVariant data(const QModelIndex& index, int role) const override {
            // Counts every role asked of column 1, so a sort that reads the price in any way is
            // noticed.
            if (index.column() == 1)
                ++PriceReads;
            return QStandardItemModel::data(index, role);
        }
        mutable int PriceReads = 0;
    };
    TCountingModel model(0, 2);
    for (int row = 0; row < 60; ++row) {
        auto* price = new QStandardItem;
        // Multiplying by 37 modulo 50 mixes the prices: 0, 37, 24, 11 and so on. The rows do not
        // arrive sorted, so an order found later is the work of the sort.
        price->setData((row * 37) % 50, Qt::EditRole);
        model.appendRow({new QStandardItem(QString("Group %1").arg(row % 3)), price});
    }
    TGridGroupModel groups;
    groups.SetSourceModel(&model);
    groups.SetGroupColumn(0);
    TGridView grid;
    grid.SetSourceModel(&groups);
    grid.SetSortKeys({{1, Qt::DescendingOrder}});
    grid.sortByColumn(1, Qt::DescendingOrder);
    grid.resize(400, 300);
    // Setting up the sort may read prices; only the reads of the layout that follows are of
    // interest.
    model.PriceReads = 0;
    grid.doItemsLayout();
    const QAbstractItemModel* shown = grid.model();
    ASSERT_EQ(shown->rowCount(), 3);
    // A closed group must still know that it has rows, so that it can be opened, without those
    // rows being sorted for it.
    for (int group = 0; group < 3; ++group)
        EXPECT_TRUE(shown->hasChildren(shown->index(group, 0))) << group;
    EXPECT_EQ(model.PriceReads, 0) << "the closed groups were sorted";

    const QModelIndex first = shown->index(0, 0);
    // The check follows without any events being processed, so the rows are read during the expand
    // itself.
    grid.expand(first);
    EXPECT_GT(model.PriceReads, 0);
    std::vector<int> prices;
    for (int row = 0; row < shown->rowCount(first); ++row)
        prices.push_back(shown->index(row, 1, first).data(Qt::EditRole).toInt());
    // 60 rows over 3 groups make 20 in each.
    EXPECT_EQ(prices.size(), 20u);
    // Walking backwards through the list in ascending order is the same as descending order from
    // the front.
    EXPECT_TRUE(std::is_sorted(prices.rbegin(), prices.rend())) << "the opened group sorts its rows";

    // The filter names a group's value, so one group is left, and its rows must not be filtered
    // away with the others.
    grid.Proxy()->SetColumnFilter(0, {"Group 1"});
    ASSERT_EQ(shown->rowCount(), 1);
    EXPECT_TRUE(shown->hasChildren(shown->index(0, 0)));
    grid.Proxy()->ClearFilters();
    EXPECT_EQ(shown->rowCount(), 3);
}

// Groups opened while the row layout is held are only remembered; the
// release lays out every row of them, also after the model was reset while
// held.
TEST(GridView, GroupsOpenedWhileTheRowLayoutIsHeldAreLaidOutOnRelease) {
    QStandardItemModel model(0, 2);
    // Replaces the contents with the given number of rows over 40 groups: 200 rows give 5 in each
    // group, 120 give 3. The two-digit numbers keep the names in the same order as text and as
    // numbers.
    const auto fill = [&model](int rows) {
        model.setRowCount(0);
        for (int row = 0; row < rows; ++row)
            model.appendRow({new QStandardItem(QString("Group %1").arg(row % 40, 2, 10, QChar('0'))),
                             new QStandardItem(QString::number(row))});
    };
    fill(200);
    TGridGroupModel groups;
    groups.SetSourceModel(&model);
    groups.SetGroupColumn(0);
    TGridView grid;
    grid.SetSourceModel(&groups);
    grid.resize(400, 300);
    // The grid is shown so that layouts happen as they do on a page, when events are processed.
    grid.show();
    const QAbstractItemModel* shown = grid.model();
    // The second round refills a grid whose groups are already open, with fewer rows than before,
    // so anything remembered from the first round would spoil the count.
    for (const int rows : {200, 120}) {
        SCOPED_TRACE(rows);
        // The hold begins before the model is refilled. The groups are opened only after that,
        // since the old group rows are gone.
        grid.HoldRowLayout();
        fill(rows);
        for (int group = 0; group < shown->rowCount(); ++group)
            grid.expand(shown->index(group, 0));
        // Gives a layout that was wrongly scheduled the chance to run while the hold is on, so
        // that the check below would see its rows.
        QCoreApplication::processEvents();
        EXPECT_TRUE(grid.RowLayoutHeld());
        EXPECT_FALSE(grid.indexAt(QPoint(5, 5)).isValid()) << "rows laid out while held";
        grid.ReleaseRowLayout();
        QCoreApplication::processEvents();
        EXPECT_FALSE(grid.RowLayoutHeld());
        int laidOut = 0;
        // indexBelow follows the rows in their laid-out order, also outside the viewport, so this
        // counts the whole layout: 40 groups plus the data rows, 240 in the first round and 160 in
        // the second.
        for (QModelIndex row = shown->index(0, 0); row.isValid(); row = grid.indexBelow(row))
            ++laidOut;
        EXPECT_EQ(laidOut, 40 + rows) << "every group open, every row laid out";
    }
}

// Scopes that turn a widget's updates off may overlap and end in any order:
// the updates come back as they were before the first, after the last.
TEST(GridView, UpdatesOffScopesOverlapAndEndInAnyOrder) {
    // A widget whose updates were off beforehand must still have them off at the end; restoring
    // simply "on" would fail the second round.
    for (const bool enabledBefore : {true, false}) {
        QWidget widget;
        widget.setUpdatesEnabled(enabledBefore);
        auto first = std::make_unique<TUpdatesOffScope>(&widget);
        auto second = std::make_unique<TUpdatesOffScope>(&widget);
        // The scope that began first ends first. Restoring its own saved state here would switch
        // updates on while the second still needs them off.
        first.reset();
        EXPECT_FALSE(widget.updatesEnabled());
        // Begins while updates are already off. If it noted that as the state to return to, the
        // widget would stay frozen after the last scope ended.
        auto third = std::make_unique<TUpdatesOffScope>(&widget);
        second.reset();
        EXPECT_FALSE(widget.updatesEnabled());
        third.reset();
        EXPECT_EQ(widget.updatesEnabled(), enabledBefore);
    }
}

// A group caption shown across the row sets no column's width; the grid
// paints it.
TEST(GridView, SpannedGroupCaptionsLeaveTheColumnWidthsToTheRows) {
    QStandardItemModel model(0, 2);
    // Two customers with long names and cells holding just "1": the width of column 1 can come
    // from the captions or from very short data.
    for (int row = 0; row < 6; ++row)
        model.appendRow(
            {new QStandardItem(QString("A customer with a rather long name %1").arg(row % 2)), new QStandardItem("1")});
    TGridGroupModel groups;
    groups.SetSourceModel(&model);
    groups.SetGroupColumn(0);
    groups.SetCaptionColumn(1);
    TGridView grid;
    grid.SetSourceModel(&groups);
    // The grouped column is hidden, so the caption has to stand in column 1.
    grid.setColumnHidden(0, true);
    grid.resize(500, 300);
    grid.show();
    grid.expandAll();
    // Measures the caption as it is shown, with whatever stands before the name, rather than the
    // name alone.
    const int captionWidth = grid.fontMetrics().horizontalAdvance(grid.model()->index(0, 1).data().toString());
    EXPECT_GE(grid.sizeHintForColumn(1), captionWidth) << "the caption sits in its column";
    grid.SetGroupCaptionsSpan(true);
    // The rows need room for a "1" only, so the hint falls well below half the caption once
    // captions are left out of it.
    EXPECT_LT(grid.sizeHintForColumn(1), captionWidth / 2) << "the caption widened its column";
    EXPECT_TRUE(grid.model()->index(0, 1).data().toString().endsWith("A customer with a rather long name 0"))
        << "the caption itself stays";
    // Grabbing makes the grid paint, which takes it through drawing the spanned captions.
    EXPECT_FALSE(grid.grab().isNull());
}

// A sort of a year's rows lays them out in an event of its own and paints
// them in the next.
TEST(GridView, ASortOfManyRowsPaintsOnceTheyAreLaidOut) {
    QStandardItemModel model(0, 2);
    // Just as many rows as the constant that makes a sort lay them out apart from painting.
    for (int row = 0; row < TGridView::kRowsLaidOutApart; ++row) {
        auto* number = new QStandardItem;
        number->setData(row, Qt::EditRole);
        model.appendRow({new QStandardItem(QString("Group %1").arg(row % 10)), number});
    }
    TGridGroupModel groups;
    groups.SetSourceModel(&model);
    groups.SetGroupColumn(0);
    TGridView grid;
    grid.SetSourceModel(&groups);
    grid.resize(400, 300);
    grid.show();
    grid.expandAll();
    // Finishes the first layout and paint, so that the updates found switched off below are due to
    // the sort.
    QCoreApplication::processEvents();
    grid.sortByColumn(1, Qt::DescendingOrder);
    // Until the layout's event has run, painting is held back by switching updates off.
    EXPECT_FALSE(grid.updatesEnabled());
    // Updates coming back on is the sign that the layout is done. The wait is limited to ten
    // seconds, and the test stops if it fails, because the rows read below would not be ready.
    ASSERT_TRUE(QTest::qWaitFor([&grid] { return grid.updatesEnabled(); }, 10000));
    const QModelIndex first = grid.model()->index(0, 0, grid.model()->index(0, 0));
    // The rows go round ten groups, so the last ten hold one row for each. With a row count that
    // is a multiple of ten, Group 0 has the first of them, and descending order puts that number
    // at its top.
    EXPECT_EQ(first.siblingAtColumn(1).data(Qt::EditRole).toInt(), TGridView::kRowsLaidOutApart - 10);
    EXPECT_TRUE(grid.visualRect(first).isValid());
}

// A sort keeps the focused and selected rows, the focused one in view, and
// measures no more than the rows it shows: a grid of rows of their own
// heights (group footers, preview lines) measures a row only to place it,
// and a shop's year puts a row sorted to the other end 25,000 rows away.
// Whether the group model orders the rows in place or the proxy sorts them.
TEST(GridView, ASortKeepsTheFocusedRowInViewMeasuringOnlyRowsInView) {
    class TCountingDelegate : public QStyledItemDelegate {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
            // A row without children is a data row. Looking at the parent would not do here, since
            // the flat list's data rows have none. Children hang on column 0, hence the sibling.
            if (!index.model()->hasChildren(index.siblingAtColumn(0)))
                ++DataCells;
            return QStyledItemDelegate::sizeHint(option, index);
        }
        // Counts cells, not rows, which is why the limit below is multiplied by the number of
        // columns.
        mutable int DataCells = 0;
    };
    constexpr int kRows = 6000;
    enum class TRows { GroupFooters, GroupsOneLine, PreviewLines };
    struct TCase {
        const char* Name;
        TRows Rows;
    };
    const TCase cases[] = {{"groups with footers", TRows::GroupFooters},
                           {"groups of one-line rows", TRows::GroupsOneLine},
                           {"a flat list with preview lines", TRows::PreviewLines}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The flat list goes straight into the grid, so its proxy does the sorting; the other two
        // cases pass through the group model.
        const bool grouped = c.Rows != TRows::PreviewLines;
        QStandardItemModel model(0, 3);
        model.setHorizontalHeaderLabels({"Group", "Number", "Text"});
        // The numbers rise with the row while the text counts down from "Row 6000", so sorting by
        // column 2 gives an order unlike either direction of column 1. Each of the six groups gets
        // 1,000 rows.
        for (int row = 0; row < kRows; ++row) {
            auto* number = new QStandardItem;
            number->setData(row, Qt::EditRole);
            model.appendRow({new QStandardItem(QString("Group %1").arg(row % 6)), number,
                             new QStandardItem(QString("Row %1").arg(kRows - row))});
        }
        TGridGroupModel groups;
        groups.SetSourceModel(&model);
        groups.SetGroupColumn(0);
        TGridView grid;
        // The two models have no common type the conditional could pick by itself, hence the cast
        // to the base class.
        grid.SetSourceModel(grouped ? static_cast<QAbstractItemModel*>(&groups) : &model);
        if (grouped)
            grid.Proxy()->SetGroupsInModelOrder();
        if (c.Rows == TRows::GroupFooters)
            grid.SetGroupFooterVisible(true);
        if (c.Rows == TRows::PreviewLines)
            grid.SetPreviewColumn(2);
        auto* counting = new TCountingDelegate(&grid);
        grid.setItemDelegate(counting);
        grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
        grid.SetSortKeys({{1, Qt::AscendingOrder}});
        grid.resize(400, 300);
        grid.show();
        grid.expandAll();
        grid.FocusFirstDataRow();
        QCoreApplication::processEvents();
        // An upper bound on the rows in view: a row is at least as high as its font, and one more
        // may be cut off at the edge.
        const int inView = grid.viewport()->height() / grid.fontMetrics().height() + 1;

        // Turns an index of the grid into the row of the flat model, which stays the same however
        // the rows are sorted. With groups there are two steps, through the proxy and then through
        // the group model.
        const auto flatRow = [&](const QModelIndex& index) {
            const QModelIndex source = grid.MapToSource(index);
            return grouped ? groups.SourceRow(source) : source.row();
        };
        // The way back: from a row of the flat model, through the group model if there is one, to
        // the index shown now. It has to be asked again after each sort.
        const auto shownIndex = [&](int row, int column) {
            const QModelIndex flat = model.index(row, column);
            return grid.MapFromSource(grouped ? groups.MapFromSource(flat) : flat);
        };
        const auto selectedRows = [&] {
            std::vector<int> rows;
            for (const QModelIndex& index : grid.selectionModel()->selectedRows())
                rows.push_back(flatRow(index));
            // The selection lists its rows in no order the test can rely on, so they are sorted
            // before being compared.
            std::sort(rows.begin(), rows.end());
            return rows;
        };
        // Sorts, waits for the sorted rows to be painted and checks the
        // focus kept, in view, and the cells measured meanwhile.
        const auto sortAndCheck = [&](int column, Qt::SortOrder order, int current, std::vector<int> selected,
                                      const char* step) {
            SCOPED_TRACE(step);
            counting->DataCells = 0;
            grid.sortByColumn(column, order);
            QCoreApplication::processEvents();
            // Allows four passes over the rows in view. With a viewport of 270 pixels and a font
            // 15 high that is 4 * 19 * 3 = 228 cells, against 18,000 for the whole model.
            EXPECT_LE(counting->DataCells, 4 * inView * model.columnCount()) << "cells measured out of view";
            EXPECT_EQ(flatRow(grid.currentIndex()), current);
            EXPECT_EQ(selectedRows(), selected);
            // (Placing a row out of view measures the rows up to it.)
            EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(grid.currentIndex())))
                << "the focused row is out of view";
        };

        // FocusFirstDataRow must have landed on source row 0, the starting point of the first sort
        // below.
        ASSERT_EQ(flatRow(grid.currentIndex()), 0);
        // The first row goes to the other end.
        sortAndCheck(1, Qt::DescendingOrder, 0, {0}, "the first row sorted to the end");
        // Rows far apart, focused on one, go elsewhere by another column.
        grid.selectionModel()->setCurrentIndex(shownIndex(4000, 1),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Select without clearing adds the two rows to the selection and leaves row 4000 current.
        for (const int row : {0, 2500})
            grid.selectionModel()->select(shownIndex(row, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCoreApplication::processEvents();
        sortAndCheck(2, Qt::AscendingOrder, 4000, {0, 2500, 4000}, "rows far apart sorted by another column");
        if (grouped) {
            // The focused row's group closed stays closed.
            const QModelIndex group = grid.currentIndex().parent();
            // A tree view that scrolls to an index opens its parents, so keeping the focus in view
            // after a sort could reopen this group.
            grid.collapse(group);
            grid.sortByColumn(1, Qt::AscendingOrder);
            QCoreApplication::processEvents();
            EXPECT_FALSE(grid.isExpanded(grid.currentIndex().parent())) << "a sort opened the focused row's group";
            EXPECT_EQ(flatRow(grid.currentIndex()), 4000);
        }
    }
}

TEST(GridHelpers, FocusedCellEditCommands) {
    auto model = Catalogue();
    TGridView grid;
    grid.SetSourceModel(model.get());
    SetupGridView(&grid, false);
    // The commands look for the grid that has the focus, and a window gets it only once it is
    // active, so the test stops here if that fails.
    ASSERT_TRUE(test::ShowAndActivate(grid));
    grid.setFocus();
    QApplication::processEvents();
    ASSERT_EQ(GetActiveGridView(), &grid);
    // The formatted display text of the price, not the number.
    grid.setCurrentIndex(grid.Proxy()->index(0, 2));
    // The text comes from the display role: 199.5 in the model is "$199.50" here and on the
    // clipboard.
    EXPECT_EQ(GetActiveGridText(), "$199.50");
    EXPECT_TRUE(GridCanCopy());
    GridCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), "$199.50");
    // A cell of blanks cannot be copied.
    grid.setCurrentIndex(grid.Proxy()->index(3, 0));
    EXPECT_FALSE(GridCanCopy());
    // Copying is the one command this grid offers for a focused cell; those that would change or
    // select text all answer no.
    for (bool can : {GridCanCut(), GridCanPaste(), GridCanDelete(), GridCanUndo(), GridCanRedo(), GridCanSelectAll()})
        EXPECT_FALSE(can);
    // Without a focused grid nothing counts.
    grid.clearFocus();
    // A second active window takes the focus away from the grid altogether. The grid still has a
    // current cell, yet its text must not be offered.
    QWidget other;
    ASSERT_TRUE(test::ShowAndActivate(other));
    EXPECT_EQ(GetActiveGridView(), nullptr);
    EXPECT_EQ(GetActiveGridText(), "");
    EXPECT_FALSE(GridCanCopy());
}

TEST(GridView, PopupMenuSortsAndFilters) {
    auto model = Catalogue();
    TGridView grid;
    grid.SetSourceModel(model.get());
    SetupGridView(&grid, false);
    QMenu header;
    // Fills the caller's menu instead of showing one, so that an action can be found by its text
    // and triggered without a pop-up.
    grid.PopupMenu()->FillHeaderMenu(header, 0);
    QAction* descending = nullptr;
    for (QAction* action : header.actions())
        if (action->text() == "Sort Descending")
            descending = action;
    ASSERT_NE(descending, nullptr);
    descending->trigger();
    // The menu's sort acts on column 0, the one it was filled for, and "Subwoofer" is the last
    // name in the alphabet here.
    EXPECT_EQ(Column(grid, 0).first(), "Subwoofer");
    // Filtering is offered only while customizing is on.
    QMenu rows;
    grid.PopupMenu()->FillRowMenu(rows, grid.Proxy()->index(0, 1));
    for (QAction* action : rows.actions())
        EXPECT_NE(action->text(), "Filter by This Value");
    grid.SetCustomizing(true);
    QMenu custom;
    // The index is looked up after the sort: row 0 is now Subwoofer, and its Category cell gives
    // the filter "Audio", which three rows pass.
    grid.PopupMenu()->FillRowMenu(custom, grid.Proxy()->index(0, 1)); // Subwoofer / Audio
    for (QAction* action : custom.actions())
        if (action->text() == "Filter by This Value")
            action->trigger();
    EXPECT_EQ(grid.Proxy()->rowCount(), 3);
    // Leaving customizing mode removes the filter set in it, so the five rows return.
    grid.SetCustomizing(false);
    EXPECT_EQ(grid.Proxy()->rowCount(), 5);
}

// Number columns shown with formatting: the year through the locale's digit
// grouping, the price by a currency delegate. "Filter by This Value" on any
// cell keeps the rows holding that cell's value, and picks the value the
// column's filter list shows for it.
TEST(GridView, FilterByThisValueMatchesFormattedNumberColumns) {
    class TPriceDelegate : public QStyledItemDelegate {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        // The formatting is done by the delegate, so the model's display role gives the bare
        // number. A filter that compared the shown text with the model's would find no match.
        QString displayText(const QVariant& value, const QLocale& locale) const override {
            return locale.toCurrencyString(value.toDouble(), QStringLiteral("$"));
        }
    };
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({"Name", "Year", "Price"});
    struct TRow {
        const char* Name;
        int Year;
        double Price;
    };
    // Year 2004 and both prices occur twice, 2012 and 2019 once, so the filters are tested with
    // one and with two matching rows.
    const std::vector<TRow> rows = {{"Remote Start", 2004, 1234.5},
                                    {"Subwoofer", 2012, 89.99},
                                    {"Amplifier", 2004, 89.99},
                                    {"Camera", 2019, 1234.5}};
    for (const TRow& r : rows) {
        auto* year = new QStandardItem;
        // Stored as an int, not as text: the thousands separator appears only when the delegate
        // writes the value.
        year->setData(r.Year, Qt::DisplayRole);
        auto* price = new QStandardItem;
        price->setData(r.Price, Qt::DisplayRole);
        model.appendRow({new QStandardItem(r.Name), year, price});
    }
    TGridView grid;
    // A fixed locale, so that "2,004" and "$1,234.50" do not depend on the machine's settings.
    grid.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    grid.SetSourceModel(&model);
    SetupGridView(&grid, false);
    grid.SetCustomizing(true);
    TPriceDelegate prices;
    grid.setItemDelegateForColumn(2, &prices);
    // Makes sure that the shown texts really differ from the plain numbers; otherwise the loop
    // below would prove nothing about formatting.
    ASSERT_EQ(grid.DisplayText(grid.Proxy()->index(0, 1)), "2,004");
    ASSERT_EQ(grid.DisplayText(grid.Proxy()->index(0, 2)), "$1,234.50");

    // The names of the rows shown, sorted, as one line.
    auto names = [&] {
        QStringList shown = Column(grid, 0);
        shown.sort();
        return shown.join(", ").toStdString();
    };
    for (int column : {1, 2}) {
        for (std::size_t row = 0; row < rows.size(); ++row) {
            SCOPED_TRACE(testing::Message() << "column " << column << ", row " << row);
            // The filter of the round before may hide the next row, which would then have no index
            // in the grid to fill a menu for.
            grid.Proxy()->ClearFilters();
            QMenu menu;
            grid.PopupMenu()->FillRowMenu(menu, grid.MapFromSource(model.index(static_cast<int>(row), column)));
            for (QAction* action : menu.actions())
                if (action->text() == "Filter by This Value")
                    action->trigger();
            // Worked out from the numbers themselves, not from any shown text. For the year of row
            // 0, 2004, it is "Amplifier, Remote Start".
            QStringList expected;
            for (const TRow& other : rows)
                if (column == 1 ? other.Year == rows[row].Year : other.Price == rows[row].Price)
                    expected << other.Name;
            expected.sort();
            EXPECT_EQ(names(), expected.join(", ").toStdString());
            const auto filter = grid.Proxy()->ColumnFilters().find(column);
            ASSERT_NE(filter, grid.Proxy()->ColumnFilters().end());
            // The filter holds one value, and the check below finds it in the column's list of
            // values in the same form, so the list can mark it as chosen.
            ASSERT_EQ(filter->second.size(), 1);
            EXPECT_TRUE(grid.ColumnFilterValues(column).contains(filter->second.front()));
        }
    }
}

TEST(GridView, FocusFirstDataRowExpandsGroups) {
    QStandardItemModel model;
    // Two levels of groups above one data row, with a loose item after them. The focus must pass
    // both groups and open them on the way, and not settle for the loose item.
    auto* group = new QStandardItem("Audio");
    auto* inner = new QStandardItem("Amplifiers");
    inner->appendRow(new QStandardItem("Mono amplifier"));
    group->appendRow(inner);
    model.appendRow(group);
    model.appendRow(new QStandardItem("Loose item"));
    TGridView grid;
    grid.SetSourceModel(&model);
    grid.FocusFirstDataRow();
    EXPECT_EQ(grid.currentIndex().data().toString(), "Mono amplifier");
    EXPECT_TRUE(grid.isExpanded(grid.Proxy()->index(0, 0)));
    // Focusing the row selects it too, and nothing else.
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 1);
    // Nothing to do without rows.
    QStandardItemModel none;
    TGridView empty;
    empty.SetSourceModel(&none);
    empty.FocusFirstDataRow();
    EXPECT_FALSE(empty.currentIndex().isValid());
}

TEST(GridHelpers, WindowsQuestionsAnswerAsThisPlatform) {
    EXPECT_TRUE(IsWindowsVistaOrLater());
    EXPECT_FALSE(IsUACEnabled());
    EXPECT_FALSE(IsDwmCompositionEnabled()); // tests run offscreen
}

TEST(GridHelpers, SetVistaFont) {
    QWidget form;
    QFont tahoma("Tahoma");
    tahoma.setPointSize(8);
    form.setFont(tahoma);
    // With false the font is left alone. With true, Tahoma at 8 points becomes Segoe UI at 9.
    SetVistaFont(&form, false);
    EXPECT_EQ(form.font().family(), "Tahoma");
    SetVistaFont(&form, true);
    EXPECT_EQ(form.font().family(), "Segoe UI");
    EXPECT_EQ(form.font().pointSize(), 9);
    // Already upgraded: no second enlargement.
    SetVistaFont(&form, true);
    EXPECT_EQ(form.font().pointSize(), 9);
    // The one-argument form asks the font database.
    QWidget other;
    other.setFont(tahoma);
    SetVistaFont(&other);
    // Which fonts are installed differs between machines, so the outcome is compared with the font
    // database's answer rather than with a fixed name.
    EXPECT_EQ(other.font().family() == "Segoe UI", IsFontInstalled("Segoe UI"));
}

TEST(GridDateFilter, RangesCountFromTodayAndTheLocalesFirstWeekday) {
    // Today is passed in as an argument, so the results do not depend on the day the test runs.
    const QDate today(2026, 12, 16); // a Wednesday
    struct TCase {
        TRelativeDateFilter Filter;
        Qt::DayOfWeek FirstDay;
        QDate Day;
        bool Matches;
    };
    // Seen from that Wednesday, a week from Monday runs from 14 to 20 December and one from Sunday
    // from 13 to 19, so the 13th and the 20th change sides with the first weekday. Last month is
    // the whole of November 2026, compared with its year.
    const TCase cases[] = {
        {TRelativeDateFilter::Today, Qt::Monday, today, true},
        {TRelativeDateFilter::Today, Qt::Monday, today.addDays(-1), false},
        {TRelativeDateFilter::Yesterday, Qt::Monday, QDate(2026, 12, 15), true},
        {TRelativeDateFilter::ThisWeek, Qt::Monday, QDate(2026, 12, 14), true},  // Monday
        {TRelativeDateFilter::ThisWeek, Qt::Monday, QDate(2026, 12, 20), true},  // Sunday
        {TRelativeDateFilter::ThisWeek, Qt::Monday, QDate(2026, 12, 13), false}, // the Sunday before
        {TRelativeDateFilter::ThisWeek, Qt::Sunday, QDate(2026, 12, 13), true},  // weeks from Sunday
        {TRelativeDateFilter::ThisWeek, Qt::Sunday, QDate(2026, 12, 20), false}, // the next week's Sunday
        {TRelativeDateFilter::LastWeek, Qt::Monday, QDate(2026, 12, 7), true},   // its Monday
        {TRelativeDateFilter::LastWeek, Qt::Monday, QDate(2026, 12, 13), true},  // its Sunday
        {TRelativeDateFilter::LastWeek, Qt::Monday, QDate(2026, 12, 14), false},
        {TRelativeDateFilter::ThisMonth, Qt::Monday, QDate(2026, 12, 31), true},
        {TRelativeDateFilter::ThisMonth, Qt::Monday, QDate(2026, 11, 30), false},
        {TRelativeDateFilter::LastMonth, Qt::Monday, QDate(2026, 11, 1), true},
        {TRelativeDateFilter::LastMonth, Qt::Monday, QDate(2026, 11, 30), true},
        {TRelativeDateFilter::LastMonth, Qt::Monday, QDate(2025, 11, 15), false}, // a year earlier
    };
    for (const TCase& c : cases)
        EXPECT_EQ(MatchesRelativeDate(c.Filter, c.Day, today, c.FirstDay), c.Matches)
            << RelativeDateFilterCaption(c.Filter).toStdString() << " " << c.Day.toString(Qt::ISODate).toStdString();
    // Last month across the turn of the year, date-times, and what is no date.
    EXPECT_TRUE(MatchesRelativeDate(TRelativeDateFilter::LastMonth, QDate(2026, 12, 5), QDate(2027, 1, 3), Qt::Monday));
    // A date-time is judged by its date, so one minute before midnight is still today.
    EXPECT_TRUE(MatchesRelativeDate(TRelativeDateFilter::Today, QDateTime(today, QTime(23, 59)), today, Qt::Monday));
    // A null date matches nothing, and text is not read as a date even if it looks like one.
    EXPECT_FALSE(MatchesRelativeDate(TRelativeDateFilter::Today, QDate(), today, Qt::Monday));
    EXPECT_FALSE(MatchesRelativeDate(TRelativeDateFilter::Today, QString("12/16/2026"), today, Qt::Monday));
}

// A date without a time of day is a date in the grid, shown without a
// midnight time; a time of day keeps its date-time.
TEST(GridTableModel, DatesWithoutATimeOfDayStayDates) {
    // Zero stands for no date, so the cell gets an invalid value and stays empty instead of
    // showing a day in 1899.
    EXPECT_FALSE(TGridTableModel::DateValueOf(0).isValid());
    const QVariant date = TGridTableModel::DateValueOf(45779.0); // 2 May 2025
    EXPECT_EQ(date.typeId(), QMetaType::QDate);
    EXPECT_EQ(date.toDate(), QDate(2025, 5, 2));
    // The plain Qt delegate writes a QDate without a time but a QDateTime with one, so the type of
    // the value decides what the cell shows.
    QStyledItemDelegate delegate;
    EXPECT_FALSE(delegate.displayText(date, QLocale::c()).contains("00:00"))
        << delegate.displayText(date, QLocale::c()).toStdString();
    // The fraction is a hair under half past nine: 0.395833 of a day is about 34,199.97 seconds.
    // Just the hour is checked, so rounding of the last second does not matter.
    const QVariant stamped = TGridTableModel::DateValueOf(45779.395833);
    EXPECT_EQ(stamped.typeId(), QMetaType::QDateTime);
    EXPECT_EQ(stamped.toDateTime().time().hour(), 9);
}

// A TDateTime names a wall-clock time: in a zone with summer time (and a
// local mean time in 1899) whole days stay dates at midnight.
TEST(GridTableModel, DatesReadTheWallClockInAnyZone) {
    // An unset variable and an empty one both read as an empty value, so whether TZ was set is
    // kept apart to restore it exactly.
    const QByteArray zone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "America/New_York");
    // Makes the C library read the changed TZ; it is called again after the old value is restored.
    tzset();
    struct TCase {
        TDateTime Value;
        QDate Day;
        QTime Time;
    };
    // Values count days from 30 December 1899, with the time of day as the fraction. May and
    // January have different offsets in this zone, yet both stay at midnight. A negative value
    // counts back as a plain number: 1.25 days before the start is 28 December at 18:00.
    const TCase cases[] = {
        {45779.0, QDate(2025, 5, 2), QTime(0, 0)},  // summer time
        {45658.0, QDate(2025, 1, 1), QTime(0, 0)},  // winter time
        {45779.5, QDate(2025, 5, 2), QTime(12, 0)}, // noon
        {1.75, QDate(1899, 12, 31), QTime(18, 0)},  {-1.25, QDate(1899, 12, 28), QTime(18, 0)},
    };
    for (const TCase& c : cases) {
        const QDateTime at = TGridTableModel::DateTimeOf(c.Value);
        EXPECT_EQ(at.date(), c.Day) << c.Value;
        EXPECT_EQ(at.time(), c.Time) << c.Value;
        const QVariant cell = TGridTableModel::DateValueOf(c.Value);
        // Midnight counts as no time of day and gives a QDate; any other time gives a QDateTime.
        EXPECT_EQ(cell.typeId(), c.Time == QTime(0, 0) ? QMetaType::QDate : QMetaType::QDateTime) << c.Value;
    }
    // The checks above are EXPECTs, which do not leave the test when they fail, so the zone is put
    // back for the tests that follow either way.
    if (hadZone)
        qputenv("TZ", zone);
    else
        qunsetenv("TZ");
    tzset();
}

// A date reads the same in a date edit as in a grid cell: the user's
// locale's short format.
TEST(GridTableModel, DateEditsWriteDatesAsTheGridsDo) {
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
        const QLocale before;
        // The default locale is changed before the date edit is created, and the one from before
        // is put back at the end of each round.
        QLocale::setDefault(locale);
        TNullableDateEdit edit;
        const QDate day(2026, 12, 16);
        edit.SetDate(day);
        QStyledItemDelegate delegate;
        // 46372 is 16 December 2026 as a day count, the same day the edit was given. The texts are
        // compared with each other, not with a fixed format, since the format differs by locale.
        EXPECT_EQ(edit.text(), delegate.displayText(TGridTableModel::DateValueOf(46372.0), QLocale()))
            << locale.name().toStdString();
        QLocale::setDefault(before);
    }
}

TEST(GridView, DateColumnsOfferRelativeFiltersInTheHeaderMenu) {
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({"Name", "Updated"});
    const QDate today(2026, 12, 16);
    for (const auto& [name, days] : std::vector<std::pair<QString, int>>{
             {"today", 0}, {"yesterday", -1}, {"last month", -30}, {"long ago", -400}, {"undated", 1000000}}) {
        // 1000000 marks the undated row, whose item gets no data. The day 30 back is 16 November
        // 2026, and 400 back is 11 November 2025: the same month a year earlier, which the Last
        // Month filter must leave out.
        auto* date = new QStandardItem;
        if (days != 1000000)
            date->setData(today.addDays(days), Qt::EditRole);
        model.appendRow({new QStandardItem(name), date});
    }
    TGridView grid;
    grid.SetSourceModel(&model);
    SetupGridView(&grid, false);
    grid.SetCustomizing(true);
    // Sets the day the relative filters count from, so that it agrees with the dates above.
    grid.Proxy()->SetToday(today);
    grid.sortByColumn(0, Qt::AscendingOrder);

    // Builds the header menu anew on each call and lists its filter entries as text: "-" for a
    // separator, and a "*" after an entry that is ticked. A menu without the filter part gives an
    // empty list.
    const auto offered = [&](int column) {
        QMenu menu;
        grid.PopupMenu()->FillHeaderMenu(menu, column);
        QStringList texts;
        if (auto* filter = menu.findChild<QMenu*>("FilterValuesMenu"))
            for (QAction* action : filter->actions())
                texts << (action->isSeparator() ? QString("-") : action->text() + (action->isChecked() ? "*" : ""));
        return texts;
    };
    EXPECT_EQ(offered(1).mid(0, 7),
              QStringList({"Today", "Yesterday", "This Week", "Last Week", "This Month", "Last Month", "-"}));
    EXPECT_FALSE(offered(0).contains("Today")); // a text column: its values only

    // This menu has to live until its action is triggered; the one inside the lambda is gone when
    // the lambda returns.
    QMenu menu;
    grid.PopupMenu()->FillHeaderMenu(menu, 1);
    auto* filter = menu.findChild<QMenu*>("FilterValuesMenu");
    ASSERT_NE(filter, nullptr);
    filter->actions().at(1)->trigger(); // Yesterday
    EXPECT_EQ(Column(grid, 0), QStringList({"yesterday"}));
    // A newly built menu shows the tick, so the state is read from the grid's filter and not from
    // the menu that set it.
    EXPECT_EQ(offered(1).at(1), "Yesterday*");
    grid.Proxy()->SetRelativeDateFilter(1, TRelativeDateFilter::LastMonth);
    // One relative filter at a time per column: Last Month has replaced Yesterday, or no row would
    // be left.
    EXPECT_EQ(Column(grid, 0), QStringList({"last month"}));
    // A value filter on the column takes the relative one's place; Clear
    // Filter removes either.
    grid.Proxy()->SetColumnFilter(0, {"long ago", "today"});
    // Filters on different columns must both be met. The names are filtered in column 0 while Last
    // Month still holds on column 1, and neither "long ago" nor "today" lies in November 2026.
    EXPECT_EQ(Column(grid, 0), QStringList());
    // Removes the date filter alone; the two names chosen in column 0 stay filtered.
    grid.Proxy()->ClearColumnFilter(1);
    EXPECT_FALSE(grid.Proxy()->IsColumnFiltered(1));
    EXPECT_EQ(Column(grid, 0), QStringList({"long ago", "today"}));
    grid.Proxy()->SetRelativeDateFilter(1, TRelativeDateFilter::ThisMonth);
    // "yesterday" is in this month too, but the name filter keeps it out.
    EXPECT_EQ(Column(grid, 0), QStringList({"today"}));
    grid.Proxy()->ClearFilters();
    EXPECT_EQ(grid.Proxy()->rowCount(), 5);
}

namespace {

// Counts the cells it is asked to measure, by column. It draws through the
// cell door as every delegate of the program does, so the grid keeps it.
class TMeasuringDelegate : public TCellTextDelegate {
public:
    using TCellTextDelegate::TCellTextDelegate;
    // Counts per column, so that the fit's work on one column can be told from its work on
    // another.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ++Measured[index.column()];
        return TCellTextDelegate::sizeHint(option, index);
    }
    mutable std::map<int, int> Measured;
};

} // namespace

TEST(GridView, ColumnsFitTheRowsInViewNotTheRowsScrolledAway) {
    constexpr int kRows = 5000;
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({"Name", "Hidden", "Amount"});
    for (int row = 0; row < kRows; ++row) {
        // The widest name lies far below the rows in view.
        const QString name = row == kRows - 10 ? QString(200, QLatin1Char('W')) : QString("Name %1").arg(row);
        model.appendRow({new QStandardItem(name), new QStandardItem("x"), new QStandardItem(QString::number(row))});
    }
    TGridView grid;
    grid.SetSourceModel(&model);
    // A hidden column between the two visible ones, so the columns to fit are not next to each
    // other in the model.
    grid.setColumnHidden(1, true);
    auto* measuring = new TMeasuringDelegate(&grid);
    grid.setItemDelegate(measuring);
    grid.resize(400, 300);
    grid.show();
    grid.doItemsLayout();
    // The first layout measures cells of its own; they are forgotten here, so the counts below
    // belong to the fit.
    measuring->Measured.clear();
    const int precision = grid.header()->resizeContentsPrecision();

    grid.FitColumnsToRowsInView();

    // The rows that fill the viewport, plus two for those cut off at its top and bottom edges.
    const int inView = grid.viewport()->height() / grid.sizeHintForRow(0) + 2;
    // Shows that the fit asked this delegate at all; without it the upper limits below would also
    // hold for a fit that measured nothing.
    EXPECT_GT(measuring->Measured[0], 0);
    EXPECT_LE(measuring->Measured[0], inView) << "the fit measured rows out of view";
    EXPECT_LE(measuring->Measured[2], inView);
    // The name of 200 letters is in row 4990, far out of view, and must not widen the column,
    // which still has to hold the names in view such as "Name 10".
    EXPECT_LT(grid.columnWidth(0), grid.fontMetrics().horizontalAdvance(QString(200, QLatin1Char('W'))));
    EXPECT_GE(grid.columnWidth(0), grid.fontMetrics().horizontalAdvance("Name 10"));
    EXPECT_EQ(grid.header()->resizeContentsPrecision(), precision) << "Best Fit still measures as before";
}
