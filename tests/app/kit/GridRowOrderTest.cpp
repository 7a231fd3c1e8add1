// The grid proxy's sort by ranked rows gives the order its compare of two
// cells gives, for every kind of column, rule, direction and change of the
// model; the column filter passes the rows whose text is one of its values.
#include <QDateTime>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>

#include "app/kit/GridGroupModel.h"
#include "app/kit/GridRowOrder.h"
#include "app/kit/GridView.h"

using namespace torvane;

namespace {

// The proxy's order before rows were ranked: each comparison reads the two
// cells (texts without regard to case first in ANSI order).
class TCellByCellProxy : public QSortFilterProxyModel {
public:
    bool Ansi = false;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        const QVariant a = left.data(sortRole());
        const QVariant b = right.data(sortRole());
        if (Ansi && a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) {
            const int byLetters = a.toString().compare(b.toString(), Qt::CaseInsensitive);
            return byLetters != 0 ? byLetters < 0 : QString::localeAwareCompare(a.toString(), b.toString()) < 0;
        }
        return QSortFilterProxyModel::lessThan(left, right);
    }
};

using TMakeValue = std::function<QVariant(std::mt19937&)>;

// Rows of one column: every few an empty cell, values drawn with repeats.
std::unique_ptr<QStandardItemModel> ColumnModel(int rows, const TMakeValue& make) {
    std::mt19937 random(7);
    auto model = std::make_unique<QStandardItemModel>(0, 2);
    for (int row = 0; row < rows; ++row) {
        auto* item = new QStandardItem;
        if (row % 11 != 3)
            item->setData(make(random), Qt::EditRole);
        model->appendRow({item, new QStandardItem(QString::number(row))});
    }
    return model;
}

QVariant Text(std::mt19937& random) {
    static const QStringList kWords = {"amplifier", "Amplifier", "AMPLIFIER", "Äpfel",   "apfel", "_relay", "Relay",
                                       "zebra",     "Zoom",      "straße",    "STRASSE", "ı dot", "I dot",  "",
                                       "10 amp",    "9 amp",     "a😀",        "a\uE000", "b"};
    return kWords[static_cast<int>(random() % kWords.size())] + QString::number(random() % 3);
}

QVariant Integer(std::mt19937& random) { return static_cast<int>(random() % 50) - 25; }
QVariant LargeInteger(std::mt19937& random) { return static_cast<qlonglong>(random() % 40) * 10000000000LL; }
QVariant Unsigned(std::mt19937& random) { return static_cast<uint>(random() % 30); }
QVariant Real(std::mt19937& random) { return static_cast<double>(random() % 30) / 4.0 - 3.0; }
QVariant Day(std::mt19937& random) { return QDate(2026, 1, 1).addDays(static_cast<int>(random() % 40)); }
QVariant Moment(std::mt19937& random) {
    return QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(static_cast<int>(random() % 5000) * 60);
}
QVariant Mixed(std::mt19937& random) {
    return random() % 2 ? QVariant(static_cast<int>(random() % 9)) : QVariant(QString::number(random() % 9));
}

// The source rows in the order a proxy shows them.
std::vector<int> ShownRows(const QSortFilterProxyModel& proxy) {
    std::vector<int> rows;
    for (int row = 0; row < proxy.rowCount(); ++row)
        rows.push_back(proxy.mapToSource(proxy.index(row, 0)).row());
    return rows;
}

struct TSortCase {
    const char* Name;
    TMakeValue Make;
};

struct TRulesCase {
    const char* Name;
    bool Ansi;
    Qt::CaseSensitivity Case;
    bool LocaleAware;
};

const TSortCase kColumns[] = {{"texts", Text},        {"integers", Integer}, {"large integers", LargeInteger},
                              {"unsigned", Unsigned}, {"reals", Real},       {"dates", Day},
                              {"date-times", Moment}, {"mixed", Mixed}};
const TRulesCase kRules[] = {{"plain", false, Qt::CaseSensitive, false},
                             {"caseless", false, Qt::CaseInsensitive, false},
                             {"locale", false, Qt::CaseSensitive, true},
                             {"ansi", true, Qt::CaseSensitive, true}};

void ApplyRules(TGridProxyModel& grid, TCellByCellProxy& cells, const TRulesCase& rules) {
    grid.SetAnsiSort(rules.Ansi);
    grid.setSortCaseSensitivity(rules.Case);
    grid.setSortLocaleAware(rules.LocaleAware);
    cells.Ansi = rules.Ansi;
    cells.setSortRole(Qt::EditRole);
    cells.setSortCaseSensitivity(rules.Case);
    cells.setSortLocaleAware(rules.LocaleAware);
}

} // namespace

TEST(GridRowOrder, RankedSortShowsTheCellByCellOrder) {
    for (const TSortCase& column : kColumns) {
        for (const TRulesCase& rules : kRules) {
            for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                SCOPED_TRACE(std::string(column.Name) + ", " + rules.Name +
                             (order == Qt::AscendingOrder ? ", ascending" : ", descending"));
                const auto model = ColumnModel(600, column.Make);
                TGridProxyModel grid;
                TCellByCellProxy cells;
                ApplyRules(grid, cells, rules);
                grid.setSourceModel(model.get());
                cells.setSourceModel(model.get());
                grid.sort(0, order);
                cells.sort(0, order);
                EXPECT_EQ(ShownRows(grid), ShownRows(cells));

                // Changes of the model sort again by the new values.
                std::mt19937 random(11);
                model->item(5, 0)->setData(column.Make(random), Qt::EditRole);
                model->insertRow(17, {new QStandardItem, new QStandardItem("new")});
                model->item(17, 0)->setData(column.Make(random), Qt::EditRole);
                model->removeRows(100, 40);
                for (int row = 0; row < 200; ++row)
                    model->appendRow({new QStandardItem(column.Make(random).toString()), new QStandardItem("more")});
                EXPECT_EQ(ShownRows(grid), ShownRows(cells));
            }
        }
    }
}

// The grid's sort keys (each column in CompareGridValues's order and its
// own direction, equal rows in their source order) read ranks made once;
// the order is the one cell-by-cell comparisons give, with and without
// empty cells (which leave a column to the cells).
TEST(GridRowOrder, SortKeysShowTheCellByCellOrder) {
    struct TKeysCase {
        const char* Name;
        bool EmptyTexts;
        std::vector<TGridSortKey> Keys;
    };
    const TKeysCase cases[] = {
        {"texts up, numbers down", false, {{0, Qt::AscendingOrder}, {1, Qt::DescendingOrder}}},
        {"texts down, numbers up", false, {{0, Qt::DescendingOrder}, {1, Qt::AscendingOrder}}},
        {"numbers up, texts up", false, {{1, Qt::AscendingOrder}, {0, Qt::AscendingOrder}}},
        {"with empty texts", true, {{0, Qt::AscendingOrder}, {1, Qt::DescendingOrder}}},
    };
    for (const TKeysCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::mt19937 random(5);
        QStandardItemModel model(0, 2);
        for (int row = 0; row < 700; ++row) {
            auto* text = new QStandardItem;
            if (!c.EmptyTexts || row % 13 != 4)
                text->setData(Text(random), Qt::EditRole);
            auto* number = new QStandardItem;
            number->setData(static_cast<int>(random() % 7), Qt::EditRole);
            model.appendRow({text, number});
        }
        const auto before = [&](int a, int b) {
            for (const TGridSortKey& key : c.Keys) {
                const int order = CompareGridValues(model.index(a, key.Column).data(Qt::EditRole),
                                                    model.index(b, key.Column).data(Qt::EditRole));
                if (order != 0)
                    return key.Order == Qt::AscendingOrder ? order < 0 : order > 0;
            }
            return false;
        };
        std::vector<int> expected(static_cast<std::size_t>(model.rowCount()));
        for (std::size_t row = 0; row < expected.size(); ++row)
            expected[row] = static_cast<int>(row);
        std::stable_sort(expected.begin(), expected.end(), before);
        TGridView grid;
        grid.SetSourceModel(&model);
        grid.SetSortKeys(c.Keys);
        EXPECT_EQ(ShownRows(*grid.Proxy()), expected);
        // A changed value of the sorted column sorts again by the new one
        // (the changed row goes after the rows equal to it).
        if (c.Keys.front().Column == 0)
            model.item(3, 0)->setData(QStringLiteral("ZZZ last"), Qt::EditRole);
        else
            model.item(650, 1)->setData(-1, Qt::EditRole);
        const std::vector<int> shown = ShownRows(*grid.Proxy());
        EXPECT_EQ(shown.size(), expected.size());
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(), before));
    }
}

// A grid of groups sorts each group by the sort keys' ranks, which it keeps
// for the next sort: sorted the other way round, after a cell of one group
// changed, after rows came and went, each group shows the order its cells
// give (equal rows in their source order).
TEST(GridRowOrder, GroupsSortedAgainShowTheOrderOfTheirCells) {
    const std::vector<TGridSortKey> keys = {{1, Qt::AscendingOrder}, {2, Qt::DescendingOrder}};
    std::mt19937 random(9);
    QStandardItemModel model(0, 3);
    const auto addRow = [&](int row) {
        auto* text = new QStandardItem;
        text->setData(Text(random), Qt::EditRole);
        auto* number = new QStandardItem;
        number->setData(static_cast<int>(random() % 7), Qt::EditRole);
        model.appendRow({new QStandardItem(QString("Group %1").arg(row % 3)), text, number});
    };
    for (int row = 0; row < 900; ++row)
        addRow(row);
    TGridGroupModel groups;
    groups.SetSourceModel(&model);
    groups.SetGroupColumn(0);
    TGridView grid;
    grid.SetSourceModel(&groups);
    grid.SetSortKeys(keys);
    const auto before = [&](int a, int b) {
        for (const TGridSortKey& key : keys) {
            const int order = CompareGridValues(model.index(a, key.Column).data(Qt::EditRole),
                                                model.index(b, key.Column).data(Qt::EditRole));
            if (order != 0)
                return key.Order == Qt::AscendingOrder ? order < 0 : order > 0;
        }
        return false;
    };
    const auto expectGroupsSorted = [&](Qt::SortOrder order, const char* step) {
        SCOPED_TRACE(step);
        const QAbstractItemModel* shown = grid.Proxy();
        ASSERT_EQ(shown->rowCount(), 3);
        for (int group = 0; group < shown->rowCount(); ++group) {
            const QModelIndex parent = shown->index(group, 0);
            const QString value = groups.GroupValue(grid.MapToSource(parent)).toString();
            std::vector<int> rows;
            for (int row = 0; row < shown->rowCount(parent); ++row) {
                rows.push_back(groups.MapToSource(grid.MapToSource(shown->index(row, 0, parent))).row());
                ASSERT_EQ(model.index(rows.back(), 0).data().toString(), value) << "a row in another group";
            }
            std::vector<int> expected = rows;
            std::sort(expected.begin(), expected.end());
            std::stable_sort(expected.begin(), expected.end(),
                             [&](int a, int b) { return order == Qt::AscendingOrder ? before(a, b) : before(b, a); });
            EXPECT_EQ(rows, expected) << "group " << group;
        }
    };
    grid.sortByColumn(1, Qt::AscendingOrder);
    expectGroupsSorted(Qt::AscendingOrder, "sorted");
    grid.sortByColumn(1, Qt::DescendingOrder);
    expectGroupsSorted(Qt::DescendingOrder, "the other way round");
    model.item(4, 1)->setData(QStringLiteral("aaa first"), Qt::EditRole);
    model.item(5, 2)->setData(-1, Qt::EditRole);
    grid.sortByColumn(1, Qt::AscendingOrder);
    expectGroupsSorted(Qt::AscendingOrder, "a cell changed");
    model.removeRows(10, 30);
    for (int row = 0; row < 60; ++row)
        addRow(row);
    grid.sortByColumn(1, Qt::DescendingOrder);
    expectGroupsSorted(Qt::DescendingOrder, "rows came and went");

    // Ranks made where the rows were read stand for the grid's own; ranks
    // of other keys or of another row count are dropped.
    const int rows = model.rowCount();
    grid.Proxy()->PutSortKeyRanks({{2, Qt::AscendingOrder}}, std::vector<int>(static_cast<std::size_t>(rows), 0));
    grid.Proxy()->PutSortKeyRanks(keys, std::vector<int>(3, 0));
    grid.sortByColumn(1, Qt::AscendingOrder);
    expectGroupsSorted(Qt::AscendingOrder, "ranks that do not fit dropped");
    grid.Proxy()->PutSortKeyRanks(keys, RankGridRowsByKeys(model, {}, keys));
    grid.sortByColumn(1, Qt::DescendingOrder);
    expectGroupsSorted(Qt::DescendingOrder, "ranks handed in");
}

// A sort by a column of a grid of groups other than the sort keys' orders
// each group by that column's cells both ways, every row in its own group.
TEST(GridRowOrder, GroupsSortedByAnotherColumnShowTheOrderOfItsCells) {
    std::mt19937 random(17);
    QStandardItemModel model(0, 2);
    for (int row = 0; row < 600; ++row) {
        auto* number = new QStandardItem;
        number->setData(static_cast<int>(random() % 50), Qt::EditRole);
        model.appendRow({new QStandardItem(QString("Group %1").arg(row % 7)), number});
    }
    TGridGroupModel groups;
    groups.SetSourceModel(&model);
    groups.SetGroupColumn(0);
    TGridView grid;
    grid.SetSourceModel(&groups);
    grid.SetSortKeys({{0, Qt::AscendingOrder}});
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        grid.sortByColumn(1, order);
        const QAbstractItemModel* shown = grid.Proxy();
        ASSERT_EQ(shown->rowCount(), 7);
        for (int group = 0; group < shown->rowCount(); ++group) {
            const QModelIndex parent = shown->index(group, 0);
            const QString value = groups.GroupValue(grid.MapToSource(parent)).toString();
            std::vector<int> rows;
            for (int row = 0; row < shown->rowCount(parent); ++row) {
                rows.push_back(groups.MapToSource(grid.MapToSource(shown->index(row, 0, parent))).row());
                ASSERT_EQ(model.index(rows.back(), 0).data().toString(), value) << "a row in another group";
            }
            std::vector<int> expected = rows;
            std::sort(expected.begin(), expected.end());
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                const int x = model.index(a, 1).data(Qt::EditRole).toInt();
                const int y = model.index(b, 1).data(Qt::EditRole).toInt();
                return order == Qt::AscendingOrder ? x < y : x > y;
            });
            EXPECT_EQ(rows, expected) << "group " << group
                                      << (order == Qt::AscendingOrder ? " ascending" : " descending");
        }
    }
}

// A model that counts the cells a sort reads (its sort role's reads).
class TCountingModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::EditRole)
            ++EditReads[index.column()];
        return QStandardItemModel::data(index, role);
    }
    mutable std::map<int, int> EditReads;
};

// Each column's ranks made where the rows were read (as a list's worker
// makes them) stand for the grid's own: the first sort of a grid of groups
// by any column reads none of its cells and shows the order its cells give.
// Ranks of another row count or of other rules are dropped.
TEST(GridRowOrder, ColumnRanksHandedInSortGroupsWithoutReadingACell) {
    std::mt19937 random(23);
    TCountingModel model(0, 4);
    for (int row = 0; row < 800; ++row) {
        auto* text = new QStandardItem;
        text->setData(Text(random), Qt::EditRole);
        auto* number = new QStandardItem;
        number->setData(Real(random), Qt::EditRole);
        auto* day = new QStandardItem;
        day->setData(Day(random), Qt::EditRole);
        model.appendRow({new QStandardItem(QString("Group %1").arg(row % 9)), text, number, day});
    }
    TGridGroupModel groups;
    groups.SetSourceModel(&model);
    groups.SetGroupColumn(0);
    TGridView grid;
    grid.SetSourceModel(&groups);
    grid.SetSortKeys({{3, Qt::DescendingOrder}});
    TGridProxyModel& proxy = *grid.Proxy();
    // The groups keep their order, as the list pages' do.
    proxy.SetGroupCompareFunction([](const QModelIndex& left, const QModelIndex& right) {
        return left.row() < right.row() ? -1 : left.row() > right.row() ? 1 : 0;
    });
    const TGridSortRules rules = proxy.SortRules();
    proxy.PutColumnRanks(rules, {{1, std::vector<int>(5, 0)}});
    const std::vector<int> columns = {0, 1, 2, 3};
    proxy.PutColumnRanks({Qt::DisplayRole}, RankGridColumns(model, {}, {Qt::DisplayRole}, columns));
    EXPECT_FALSE(proxy.ColumnRanked(1)) << "ranks that do not fit";
    proxy.PutColumnRanks(rules, RankGridColumns(model, {}, rules, columns));
    for (int column = 0; column < model.columnCount(); ++column)
        EXPECT_TRUE(proxy.ColumnRanked(column)) << column;

    for (const int column : {1, 2}) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            SCOPED_TRACE(testing::Message() << "column " << column << (order == Qt::AscendingOrder ? " up" : " down"));
            model.EditReads.clear();
            grid.sortByColumn(column, order);
            EXPECT_EQ(model.EditReads[column], 0) << "cells read to sort";
            TCellByCellProxy cells;
            cells.setSortRole(Qt::EditRole);
            cells.setSortCaseSensitivity(proxy.sortCaseSensitivity());
            cells.setSortLocaleAware(proxy.isSortLocaleAware());
            cells.Ansi = proxy.AnsiSort();
            cells.setSourceModel(&model);
            cells.sort(column, order);
            // Each group shows its rows in the order the cells give (the
            // proxy's stable sort: equal rows in the order shown before).
            std::map<QString, std::vector<QVariant>> expected;
            for (const int row : ShownRows(cells))
                expected[model.index(row, 0).data().toString()].push_back(model.index(row, column).data(Qt::EditRole));
            ASSERT_EQ(proxy.rowCount(), 9);
            for (int group = 0; group < proxy.rowCount(); ++group) {
                const QModelIndex parent = proxy.index(group, 0);
                std::vector<QVariant> shown;
                for (int row = 0; row < proxy.rowCount(parent); ++row)
                    shown.push_back(proxy.index(row, column, parent).data(Qt::EditRole));
                EXPECT_EQ(shown, expected[groups.GroupValue(grid.MapToSource(parent)).toString()]) << group;
            }
        }
    }
    // Changed rows drop the ranks: a sort ranks the new cells.
    model.item(7, 2)->setData(-100.0, Qt::EditRole);
    EXPECT_FALSE(proxy.ColumnRanked(2));
}

// A grid of groups kept in the group model's order sorts each group's rows
// in the group model: every group shows the order its cells give, both
// ways, after rows came and went, after a value changed and under a filter;
// the proxy changes no layout (so the view lays out no row again), the
// current and selected rows stay the same rows, and unsorting shows the
// rows in their source order.
TEST(GridRowOrder, GroupsInTheGroupModelsOrderSortTheirRowsThere) {
    std::mt19937 random(31);
    QStandardItemModel model(0, 3);
    for (int row = 0; row < 700; ++row) {
        auto* text = new QStandardItem;
        text->setData(Text(random), Qt::EditRole);
        auto* number = new QStandardItem;
        number->setData(Integer(random), Qt::EditRole);
        model.appendRow({new QStandardItem(QString("Group %1").arg(row % 11)), text, number});
    }
    TGridGroupModel groups;
    groups.SetSourceModel(&model);
    groups.SetGroupColumn(0);
    TGridView grid;
    grid.SetSourceModel(&groups);
    TGridProxyModel& proxy = *grid.Proxy();
    proxy.SetGroupsInModelOrder();
    grid.SetSortKeys({{2, Qt::DescendingOrder}});
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid.expandAll();
    int layouts = 0;
    QObject::connect(&proxy, &QAbstractItemModel::layoutChanged, [&layouts] { ++layouts; });
    // The groups a filter passes (none: every group).
    std::set<QString> passed;

    // Each group's rows as the proxy shows them (source rows).
    const auto shownGroups = [&] {
        std::map<QString, std::vector<int>> shown;
        for (int group = 0; group < proxy.rowCount(); ++group) {
            const QModelIndex parent = proxy.index(group, 0);
            std::vector<int>& rows = shown[groups.GroupValue(grid.MapToSource(parent)).toString()];
            for (int row = 0; row < proxy.rowCount(parent); ++row)
                rows.push_back(groups.SourceRow(grid.MapToSource(proxy.index(row, 0, parent))));
        }
        return shown;
    };
    // Each group's values of column as a sort of the cells, one by one,
    // orders the rows shown; rows of their group only, none left out.
    const auto expectSorted = [&](int column, Qt::SortOrder order, const char* step) {
        SCOPED_TRACE(step);
        TCellByCellProxy cells;
        cells.setSortRole(Qt::EditRole);
        cells.setSortCaseSensitivity(proxy.sortCaseSensitivity());
        cells.setSortLocaleAware(proxy.isSortLocaleAware());
        cells.setSourceModel(&model);
        cells.sort(column, order);
        std::map<QString, std::vector<QVariant>> expected;
        for (const int row : ShownRows(cells))
            if (passed.empty() || passed.count(model.index(row, 0).data().toString()) > 0)
                expected[model.index(row, 0).data().toString()].push_back(model.index(row, column).data(Qt::EditRole));
        std::map<QString, std::vector<QVariant>> values;
        for (const auto& [group, rows] : shownGroups())
            for (const int row : rows) {
                ASSERT_EQ(model.index(row, 0).data().toString(), group) << "a row in another group";
                values[group].push_back(model.index(row, column).data(Qt::EditRole));
            }
        EXPECT_EQ(values, expected);
    };
    expectSorted(2, Qt::DescendingOrder, "by the keys");

    const QModelIndex chosen = proxy.mapFromSource(groups.MapFromSource(model.index(123, 1)));
    grid.setCurrentIndex(chosen);
    grid.selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid.selectionModel()->select(proxy.index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const auto expectFocusKept = [&] {
        EXPECT_EQ(groups.SourceRow(grid.MapToSource(grid.currentIndex())), 123);
        EXPECT_EQ(grid.currentIndex().column(), 1);
        std::vector<int> selected;
        for (const QModelIndex& row : grid.selectionModel()->selectedRows())
            selected.push_back(row.parent().isValid() ? groups.SourceRow(grid.MapToSource(row)) : -1 - row.row());
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, (std::vector<int>{-4, 123}));
    };
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        grid.sortByColumn(1, order);
        expectSorted(1, order, order == Qt::AscendingOrder ? "texts up" : "texts down");
        expectFocusKept();
    }
    EXPECT_EQ(layouts, 0) << "the proxy sorted the rows itself";

    model.item(5, 1)->setData(QStringLiteral("zzz first down"), Qt::EditRole);
    QCoreApplication::processEvents();
    expectSorted(1, Qt::DescendingOrder, "a value changed");
    expectFocusKept();

    model.removeRows(10, 30);
    for (int row = 0; row < 40; ++row) {
        auto* text = new QStandardItem;
        text->setData(Text(random), Qt::EditRole);
        model.appendRow({new QStandardItem(QString("Group %1").arg(row % 13)), text, new QStandardItem});
    }
    grid.expandAll();
    expectSorted(1, Qt::DescendingOrder, "rows came and went");

    passed = {"Group 3", "Group 12"};
    proxy.SetColumnFilter(0, {"Group 3", "Group 12"});
    expectSorted(1, Qt::DescendingOrder, "filtered");
    grid.expandAll();
    grid.sortByColumn(1, Qt::AscendingOrder);
    expectSorted(1, Qt::AscendingOrder, "filtered, sorted");
    passed.clear();
    proxy.ClearFilters();
    grid.expandAll();
    expectSorted(1, Qt::AscendingOrder, "the filter cleared");

    grid.sortByColumn(-1, Qt::AscendingOrder);
    for (const auto& [group, rows] : shownGroups())
        EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end())) << group.toStdString() << " in source order";
}

// Rules changed while the grid is sorted sort it again by the new rules.
TEST(GridRowOrder, ChangedRulesOfASortedGridSortAgain) {
    const auto model = ColumnModel(600, Text);
    TGridProxyModel grid;
    grid.setSourceModel(model.get());
    grid.sort(0, Qt::AscendingOrder);
    for (const TRulesCase& rules : {kRules[1], kRules[2], kRules[3], kRules[0], kRules[3], kRules[1]}) {
        SCOPED_TRACE(rules.Name);
        TCellByCellProxy cells;
        ApplyRules(grid, cells, rules);
        cells.setSourceModel(model.get());
        cells.sort(0, Qt::AscendingOrder);
        EXPECT_EQ(ShownRows(grid), ShownRows(cells));
    }
}

TEST(GridRowOrder, RanksPutEmptyCellsLastAndLeaveMixedColumnsToTheCells) {
    struct TCase {
        const char* Name;
        std::vector<QVariant> Cells;
        std::optional<std::vector<int>> Ranks;
    };
    const TCase cases[] = {
        {"integers with an empty cell", {3, QVariant(), 1, 3}, std::vector<int>{1, 2, 0, 1}},
        {"only empty cells", {QVariant(), QVariant()}, std::vector<int>{0, 0}},
        {"texts by code unit", {"b", "B", "a", "b"}, std::vector<int>{2, 0, 1, 2}},
        {"an integer among texts", {"1", 1}, std::nullopt},
        {"a real that is no number", {1.0, std::nan("")}, std::nullopt},
        {"an invalid date", {QDate(2026, 1, 1), QDate()}, std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QStandardItemModel model(0, 1);
        for (const QVariant& cell : c.Cells) {
            auto* item = new QStandardItem;
            if (cell.isValid())
                item->setData(cell, Qt::EditRole);
            model.appendRow(item);
        }
        EXPECT_EQ(RankGridRows(model, {}, 0, TGridSortRules{}), c.Ranks);
    }
}

// The columns ranked side by side (each on a thread of its own) give each
// column's ranks as ranked alone, under every rule: a mixed column none.
TEST(GridRowOrder, ColumnsRankedSideBySideRankAsEachAlone) {
    std::mt19937 random(31);
    QStandardItemModel model(0, static_cast<int>(std::size(kColumns)));
    for (int row = 0; row < 600; ++row) {
        QList<QStandardItem*> items;
        for (const TSortCase& column : kColumns) {
            auto* item = new QStandardItem;
            if ((row + items.size()) % 13 != 5)
                item->setData(column.Make(random), Qt::EditRole);
            items.append(item);
        }
        model.appendRow(items);
    }
    std::vector<int> columns;
    for (int column = 0; column < model.columnCount(); ++column)
        columns.push_back(column);
    columns.push_back(model.columnCount()); // none such: left out
    for (const TRulesCase& rulesCase : kRules) {
        SCOPED_TRACE(rulesCase.Name);
        const TGridSortRules rules{Qt::EditRole, rulesCase.Case, rulesCase.LocaleAware, rulesCase.Ansi};
        const TGridColumnRanks ranked = RankGridColumns(model, {}, rules, columns);
        ASSERT_EQ(ranked.size(), std::size(kColumns));
        for (const auto& [column, ranks] : ranked)
            EXPECT_EQ(ranks, RankGridRows(model, {}, column, rules)) << kColumns[column].Name;
        EXPECT_FALSE(ranked.at(static_cast<int>(std::size(kColumns)) - 1)) << "mixed";
    }
}

TEST(GridRowOrder, ColumnFilterPassesRowsWhoseTextIsAValue) {
    struct TCase {
        const char* Name;
        QStringList Values;
        std::vector<int> Shown;
    };
    const TCase cases[] = {
        {"one value", {"Audio"}, {1, 2}},
        {"values of other case pass nothing", {"audio", "SECURITY"}, {}},
        {"several values", {"Security", "Video", "Audio"}, {0, 1, 2, 3}},
        {"an empty text", {""}, {4}},
    };
    QStandardItemModel model(0, 1);
    for (const char* text : {"Security", "Audio", "Audio", "Video", ""})
        model.appendRow(new QStandardItem(text));
    TGridProxyModel grid;
    grid.setSourceModel(&model);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        grid.SetColumnFilter(0, c.Values);
        EXPECT_EQ(ShownRows(grid), c.Shown);
        EXPECT_EQ(grid.ColumnFilters().at(0), c.Values);
    }
    grid.ClearColumnFilter(0);
    EXPECT_EQ(grid.rowCount(), 5);
}

// A grid of many rows ranks a column it sorts by for the first time on a
// worker: the rows keep their order until then, the newest sort wins, a
// change of the model meanwhile still gives its order, and the current and
// selected row stay the same rows.
TEST(GridRowOrder, ManyRowsRankOnAWorkerAndTheNewestSortWins) {
    const int rows = TGridProxyModel::kRowsRankedAway + 300;
    const auto model = ColumnModel(rows, Text);
    std::vector<int> sourceOrder(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        sourceOrder[static_cast<std::size_t>(row)] = row;
        model->item(row, 1)->setData(row % 97, Qt::EditRole);
    }
    TGridView grid;
    grid.SetSourceModel(model.get());
    TGridProxyModel& proxy = *grid.Proxy();
    // The order of sorts in turn (a sort keeps equal rows in the order
    // of the one before).
    const auto cellOrder = [&](std::vector<std::pair<int, Qt::SortOrder>> sorts) {
        TCellByCellProxy cells;
        cells.setSourceModel(model.get());
        cells.setSortRole(Qt::EditRole);
        cells.setSortCaseSensitivity(proxy.sortCaseSensitivity());
        cells.setSortLocaleAware(proxy.isSortLocaleAware());
        for (const auto& [column, order] : sorts)
            cells.sort(column, order);
        return ShownRows(cells);
    };
    const QModelIndex chosen = grid.MapFromSource(model->index(1234, 0));
    grid.setCurrentIndex(chosen);
    grid.selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    // A sort asked for while another waits replaces it.
    grid.sortByColumn(0, Qt::AscendingOrder);
    EXPECT_TRUE(proxy.SortPending());
    EXPECT_EQ(ShownRows(proxy), sourceOrder);
    grid.sortByColumn(0, Qt::DescendingOrder);
    WaitForBackgroundWork();
    EXPECT_FALSE(proxy.SortPending());
    EXPECT_EQ(proxy.sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(ShownRows(proxy), cellOrder({{0, Qt::DescendingOrder}}));
    EXPECT_EQ(grid.MapToSource(grid.currentIndex()).row(), 1234);
    const QModelIndexList selected = grid.selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(grid.MapToSource(selected.front()).row(), 1234);

    // The other way round the ranks are at hand: at once.
    grid.sortByColumn(0, Qt::AscendingOrder);
    EXPECT_FALSE(proxy.SortPending());
    EXPECT_EQ(ShownRows(proxy), cellOrder({{0, Qt::DescendingOrder}, {0, Qt::AscendingOrder}}));

    // Cells changed while the ranks are made.
    grid.sortByColumn(1, Qt::AscendingOrder);
    EXPECT_TRUE(proxy.SortPending());
    model->item(5, 1)->setData(-1, Qt::EditRole);
    WaitForBackgroundWork();
    EXPECT_EQ(ShownRows(proxy),
              cellOrder({{0, Qt::DescendingOrder}, {0, Qt::AscendingOrder}, {1, Qt::AscendingOrder}}));
    EXPECT_EQ(ShownRows(proxy).front(), 5);

    // Unsorting while a sort waits leaves the source order.
    model->item(6, 1)->setData(-2, Qt::EditRole);
    grid.sortByColumn(1, Qt::DescendingOrder);
    EXPECT_TRUE(proxy.SortPending());
    grid.sortByColumn(-1, Qt::AscendingOrder);
    WaitForBackgroundWork();
    EXPECT_EQ(proxy.sortColumn(), -1);
    EXPECT_EQ(ShownRows(proxy), sourceOrder);
}
