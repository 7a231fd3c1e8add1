// The list pages' fill: over a grid whose rows have heights of their own
// (group footers) the rows it measures are the ones it shows and fits,
// never every row of a shop's list; over many groups it opens them all in
// one layout, not one layout (and paint) a group.
#include <QEvent>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "app/kit/GridGroupModel.h"
#include "app/kit/GridView.h"
#include "sales/ListPageFill.h"
#include "sales/ListPageParts.h"
#include "sales/TransactionModel.h"
#include "sales/core/ListRead.h"

namespace torvane::test {
namespace {

class TCountingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.parent().isValid())
            ++DataRows;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable int DataRows = 0;
};

TEST(ListPageFill, AFillWithAHiddenFirstColumnMeasuresTheRowsItShowsAndFits) {
    constexpr int kGroups = 3;
    constexpr int kRows = 12000;
    QStandardItemModel none(0, 3);
    QStandardItemModel rows(0, 3);
    for (QStandardItemModel* model : {&none, &rows})
        model->setHorizontalHeaderLabels({"Id", "Method", "Amount"});
    TGridGroupModel groups;
    groups.SetSourceModel(&none);
    TGridView grid;
    grid.SetSourceModel(&groups);
    GroupListRows(&grid, &groups, 1);
    grid.SetGroupFooterVisible(true);
    auto* counting = new TCountingDelegate(&grid);
    grid.setItemDelegate(counting);
    grid.setColumnHidden(0, true);
    grid.resize(600, 400);
    grid.show();

    TListPageFill fill(&grid, "Reading...", "Test.Fill");
    fill.Start(
        [](const std::stop_token&) {
            TListRead<int> read;
            for (int row = 0; row < kRows; ++row)
                read.Rows.push_back(row);
            return read;
        },
        [&](TListRead<int>& read) {
            // The rows in one reset, as a page's model takes them.
            for (int row : read.Rows)
                rows.appendRow({new QStandardItem(QString::number(row)),
                                new QStandardItem(QString("Method %1").arg(row % kGroups)),
                                new QStandardItem(QString::number(row % 100))});
            groups.SetSourceModel(&rows);
        });
    ASSERT_TRUE(QTest::qWaitFor([&fill] { return !fill.Busy(); }, 60000));

    const QAbstractItemModel* shown = grid.model();
    ASSERT_EQ(shown->rowCount(), kGroups);
    for (int group = 0; group < kGroups; ++group) {
        EXPECT_TRUE(grid.isExpanded(shown->index(group, 0)));
        EXPECT_EQ(shown->index(group, 1).data().toString(), QString("Method: Method %1").arg(group))
            << "the caption stands in the first column shown";
    }
    EXPECT_LT(counting->DataRows, kRows) << "the fill measured every row";
}

// Counts the grid's geometry updates: each layout of its rows is one.
class TCountingGrid : public TGridView {
public:
    int Geometries = 0;

protected:
    void updateGeometries() override {
        ++Geometries;
        TGridView::updateGeometries();
    }
};

TEST(ListPageFill, ManyGroupsOpenInOneLayoutEachWithItsRowsSorted) {
    constexpr int kGroups = 120;
    constexpr int kRows = 480;
    QStandardItemModel rows(0, 2);
    rows.setHorizontalHeaderLabels({"Customer", "Number"});
    TGridGroupModel groups;
    groups.SetSourceModel(&rows);
    TCountingGrid grid;
    grid.SetSourceModel(&groups);
    GroupListRows(&grid, &groups, 0);
    grid.SetSortKeys({{1, Qt::DescendingOrder}});
    grid.resize(600, 400);
    grid.show();

    TListPageFill fill(&grid, "Reading...", "Test.Fill");
    // One group a slice: a layout a group would show as hundreds.
    fill.SetSliceBudget(std::chrono::milliseconds(0));
    fill.Start(
        [](const std::stop_token&) {
            TListRead<int> read;
            for (int row = 0; row < kRows; ++row)
                read.Rows.push_back(row);
            return read;
        },
        [&](TListRead<int>& read) {
            for (int row : read.Rows) {
                auto* number = new QStandardItem;
                number->setData(row, Qt::DisplayRole);
                rows.appendRow(
                    {new QStandardItem(QString("Customer %1").arg(row % kGroups, 3, 10, QChar('0'))), number});
            }
        });
    const int before = grid.Geometries;
    ASSERT_TRUE(QTest::qWaitFor([&fill] { return !fill.Busy(); }, 60000));
    EXPECT_LT(grid.Geometries - before, 20) << "the groups were laid out one by one";

    // Every group open, its rows the group's own, newest number first.
    const QAbstractItemModel* shown = grid.model();
    ASSERT_EQ(shown->rowCount(), kGroups);
    for (int group = 0; group < kGroups; ++group) {
        const QModelIndex groupRow = shown->index(group, 0);
        ASSERT_TRUE(grid.isExpanded(groupRow)) << group;
        ASSERT_EQ(shown->rowCount(groupRow), kRows / kGroups) << group;
        for (int row = 0; row < kRows / kGroups; ++row) {
            const int number = shown->index(row, 1, groupRow).data().toInt();
            EXPECT_EQ(number % kGroups, group);
            EXPECT_EQ(number, group + (kRows / kGroups - 1 - row) * kGroups);
        }
    }
    EXPECT_EQ(grid.currentIndex(), shown->index(0, 0, shown->index(0, 0))) << "the first row takes the focus";
}

using TM = TTransactionModel;

std::vector<TTransactionRow>
TransactionRows(const std::vector<std::pair<const char*, std::int64_t>>& customerAndCents) {
    std::vector<TTransactionRow> rows;
    for (const auto& [customer, cents] : customerAndCents) {
        TTransactionRow row;
        row.Customer = customer;
        row.TotalCents = cents;
        row.TransactionDate = 45000 + static_cast<double>(rows.size());
        row.TransactionId = std::to_string(rows.size());
        rows.push_back(row);
    }
    return rows;
}

// The footer's values as the grid sums them itself.
std::map<int, double> FooterWalkedHere(TGridView& grid) {
    std::map<int, double> values;
    for (const auto& [column, kind] : std::map<int, TSummaryKind>(grid.FooterSummaries())) {
        grid.SetFooterSummary(column, kind); // drops the values it holds
        values[column] = grid.FooterValue(column);
    }
    return values;
}

// The grouped fill groups the rows, sums the footer and ranks every column
// shown on its worker: the groups, their order and the footer are the ones the
// window's thread makes, right after the fill and after a sort; a refill
// over a list shows only its own rows.
TEST(ListPageFill, GroupsAndFooterMadeOnTheWorkerMatchTheGridsOwn) {
    TTransactionModel model;
    TGridGroupModel groups;
    groups.SetSourceModel(&model);
    TGridView grid;
    grid.SetSourceModel(&groups);
    GroupListRows(&grid, &groups, TM::CustomerColumn);
    grid.SetSortKeys({{TM::TransactionDateColumn, Qt::DescendingOrder}});
    grid.SetFooterVisible(true);
    grid.SetFooterSummary(TM::TotalColumn, TSummaryKind::Sum);
    grid.SetFooterSummary(TM::TransactionDateColumn, TSummaryKind::Count);
    grid.resize(600, 400);
    grid.show();
    TListPageFill fill(&grid, "Reading...", "Test.Fill");
    const auto fillWith = [&](std::vector<TTransactionRow> rows) {
        fill.StartGrouped(
            [rows](const std::stop_token&) {
                TListRead<TTransactionRow> read;
                read.Rows = rows;
                return read;
            },
            &model, &groups, [](TListRead<TTransactionRow>&) {});
        ASSERT_TRUE(QTest::qWaitFor([&fill] { return !fill.Busy(); }, 60000));
    };

    std::vector<std::pair<const char*, std::int64_t>> year;
    const char* customers[] = {"beta", "Alpha", "", "10 Main", "alpha", "2 Main", "BETA", "Zed", "9"};
    for (int row = 0; row < 900; ++row)
        year.push_back({customers[row % 9], 1999 + 37 * row});
    fillWith(TransactionRows(year));
    // The worker ranked every column shown: a first click on any header
    // (Total among them) ranks no cell on the window's thread.
    const std::vector<int> shownColumns = ShownColumns(*grid.header());
    EXPECT_EQ(shownColumns.size(), static_cast<std::size_t>(model.columnCount()));
    for (const int column : shownColumns)
        EXPECT_TRUE(grid.Proxy()->ColumnRanked(column)) << column;
    const std::vector<TGridGrouping::TGroup> handed = groups.Groups();
    TGridGroupModel madeHere;
    madeHere.SetSourceModel(&model);
    madeHere.SetGroupColumn(TM::CustomerColumn);
    ASSERT_EQ(handed.size(), madeHere.Groups().size());
    for (std::size_t g = 0; g < handed.size(); ++g) {
        EXPECT_EQ(handed[g].Value, madeHere.Groups()[g].Value) << g;
        EXPECT_EQ(handed[g].Rows, madeHere.Groups()[g].Rows) << g;
    }
    double cents = 0;
    for (const auto& [customer, total] : year)
        cents += static_cast<double>(total);
    EXPECT_NEAR(grid.FooterValue(TM::TotalColumn), cents / 100, 1e-6);
    EXPECT_EQ(grid.FooterValue(TM::TransactionDateColumn), 900);
    const std::map<int, double> handedFooter = {{TM::TotalColumn, grid.FooterValue(TM::TotalColumn)},
                                                {TM::TransactionDateColumn, 900}};
    EXPECT_EQ(FooterWalkedHere(grid), handedFooter);
    // The first data row of the first group has the focus.
    const QAbstractItemModel* shown = grid.model();
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(grid.currentIndex().parent(), shown->index(0, 0));

    grid.sortByColumn(TM::TotalColumn, Qt::AscendingOrder);
    ASSERT_TRUE(QTest::qWaitFor([&grid] { return !grid.Proxy()->SortPending(); }, 60000));
    // Each group shows its rows by Total, each row in its own group.
    for (int group = 0; group < shown->rowCount(); ++group) {
        const QModelIndex parent = shown->index(group, 0);
        const QString customer = groups.GroupValue(grid.MapToSource(parent)).toString();
        std::vector<double> totals;
        for (int row = 0; row < shown->rowCount(parent); ++row) {
            EXPECT_EQ(shown->index(row, TM::CustomerColumn, parent).data().toString().toCaseFolded(),
                      customer.toCaseFolded());
            totals.push_back(shown->index(row, TM::TotalColumn, parent).data(Qt::EditRole).toDouble());
        }
        EXPECT_EQ(totals.size(), groups.Groups()[static_cast<std::size_t>(group)].Rows.size());
        EXPECT_TRUE(std::is_sorted(totals.begin(), totals.end())) << customer.toStdString();
    }
    EXPECT_NEAR(grid.FooterValue(TM::TotalColumn), cents / 100, 1e-6);
    EXPECT_EQ(grid.FooterValue(TM::TransactionDateColumn), 900);

    fillWith(TransactionRows({{"Newcomer", 250}, {"newcomer", 100}, {"Other", 5}}));
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(shown->rowCount(), 2);
    EXPECT_EQ(shown->rowCount(shown->index(0, 0)), 2);
    EXPECT_EQ(shown->rowCount(shown->index(1, 0)), 1);
    EXPECT_NEAR(grid.FooterValue(TM::TotalColumn), 3.55, 1e-9);
    EXPECT_EQ(grid.FooterValue(TM::TransactionDateColumn), 3);
}

// A refill started while the groups of the fill before it are still being
// opened ends as a fill of its own: its groups open, its footer, the grid
// laid out and painted again.
TEST(ListPageFill, ARefillWhileTheGroupsOpenEndsWithItsOwnRowsAndFooter) {
    TTransactionModel model;
    TGridGroupModel groups;
    groups.SetSourceModel(&model);
    TGridView grid;
    grid.SetSourceModel(&groups);
    GroupListRows(&grid, &groups, TM::CustomerColumn);
    grid.SetSortKeys({{TM::TransactionDateColumn, Qt::DescendingOrder}});
    grid.SetFooterVisible(true);
    grid.SetFooterSummary(TM::TotalColumn, TSummaryKind::Sum);
    grid.resize(600, 400);
    grid.show();
    TListPageFill fill(&grid, "Reading...", "Test.Fill");
    fill.SetSliceBudget(std::chrono::milliseconds(0));
    const auto start = [&](std::vector<TTransactionRow> rows) {
        fill.StartGrouped(
            [rows](const std::stop_token&) {
                TListRead<TTransactionRow> read;
                read.Rows = rows;
                return read;
            },
            &model, &groups, [](TListRead<TTransactionRow>&) {});
    };
    std::vector<std::pair<const char*, std::int64_t>> many;
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        for (int customer = 0; customer < 300; ++customer)
            made.push_back("Customer " + std::to_string(customer));
        return made;
    }();
    for (int row = 0; row < 900; ++row)
        many.push_back({names[static_cast<std::size_t>(row % 300)].c_str(), 100 + row});
    start(TransactionRows(many));
    // The first fill's rows are in, its groups opening a group a slice.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 900; }, 60000));
    ASSERT_TRUE(fill.Busy());
    start(TransactionRows({{"Zed", 500}, {"Abe", 125}, {"zed", 250}}));
    ASSERT_TRUE(QTest::qWaitFor([&fill] { return !fill.Busy(); }, 60000));

    const QAbstractItemModel* shown = grid.model();
    ASSERT_EQ(shown->rowCount(), 2);
    for (int group = 0; group < 2; ++group)
        EXPECT_TRUE(grid.isExpanded(shown->index(group, 0))) << group;
    EXPECT_EQ(shown->rowCount(shown->index(1, 0)), 2);
    EXPECT_NEAR(grid.FooterValue(TM::TotalColumn), 8.75, 1e-9);
    EXPECT_EQ(FooterWalkedHere(grid), (std::map<int, double>{{TM::TotalColumn, 8.75}}));
    EXPECT_FALSE(grid.RowLayoutHeld());
    EXPECT_TRUE(grid.updatesEnabled());
    EXPECT_EQ(grid.currentIndex(), shown->index(0, 0, shown->index(0, 0))) << "the first row takes the focus";
    EXPECT_TRUE(grid.visualRect(grid.currentIndex()).isValid());
}

// The widths of the columns shown, in order.
std::vector<int> ShownColumnWidths(const TGridView& grid) {
    std::vector<int> widths;
    for (int column = 0; column < grid.header()->count(); ++column)
        if (!grid.header()->isSectionHidden(column))
            widths.push_back(grid.columnWidth(column));
    return widths;
}

// Counts the paints of the grid's rows while the model holds rows, and the
// columns' widths each of them painted with.
class TRowPaints : public QObject {
public:
    TRowPaints(TGridView* grid, const QAbstractItemModel* rows) : grid_(grid), rows_(rows) {
        grid->viewport()->installEventFilter(this);
    }
    std::vector<std::vector<int>> Widths;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && rows_->rowCount() > 0)
            Widths.push_back(ShownColumnWidths(*grid_));
        return QObject::eventFilter(watched, event);
    }

private:
    TGridView* grid_;
    const QAbstractItemModel* rows_;
};

// The fill's rows reach the screen in one paint of the grid, with the
// columns already fitted to them: a fit after the rows were painted would
// paint the whole grid again with the new widths.
TEST(ListPageFill, TheFilledRowsPaintOnceWithTheirColumnsFitted) {
    TTransactionModel model;
    TGridGroupModel groups;
    groups.SetSourceModel(&model);
    TGridView grid;
    grid.SetSourceModel(&groups);
    GroupListRows(&grid, &groups, TM::CustomerColumn);
    grid.SetSortKeys({{TM::TransactionDateColumn, Qt::DescendingOrder}});
    grid.resize(600, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const std::vector<int> emptyWidths = ShownColumnWidths(grid);
    TRowPaints paints(&grid, &model);
    TListPageFill fill(&grid, "Reading...", "Test.Fill");
    fill.SetSliceBudget(std::chrono::milliseconds(0));
    std::vector<std::pair<const char*, std::int64_t>> rows;
    for (int row = 0; row < 60; ++row)
        rows.push_back({row % 2 ? "A customer with a name wider than its column" : "Abe", 1234567 + row});
    fill.StartGrouped(
        [rows = TransactionRows(rows)](const std::stop_token&) {
            TListRead<TTransactionRow> read;
            read.Rows = rows;
            return read;
        },
        &model, &groups, [](TListRead<TTransactionRow>&) {});
    ASSERT_TRUE(QTest::qWaitFor([&fill] { return !fill.Busy(); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&paints] { return !paints.Widths.empty(); }, 60000));
    // What the fill left pending (a repaint of resized columns) runs too.
    QTest::qWait(200);

    const std::vector<int> fitted = ShownColumnWidths(grid);
    ASSERT_NE(fitted, emptyWidths) << "the fit changed no width: nothing to see";
    EXPECT_EQ(paints.Widths.size(), 1U) << "the grid painted its rows more than once";
    for (const std::vector<int>& painted : paints.Widths)
        EXPECT_EQ(painted, fitted) << "rows painted before their columns fitted";
}

} // namespace
} // namespace torvane::test
