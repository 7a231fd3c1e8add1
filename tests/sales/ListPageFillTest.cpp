// The list pages' fill over a grid whose rows have heights of their own
// (group footers): the rows it measures are the ones it shows and fits,
// never every row of a shop's list.
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "app/kit/GridGroupModel.h"
#include "app/kit/GridView.h"
#include "sales/ListPageFill.h"
#include "sales/ListPageParts.h"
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

} // namespace
} // namespace torvane::test
