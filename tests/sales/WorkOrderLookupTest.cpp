// The work-order lookup against the stand-in package: the range is read on a
// worker, no fully invoiced or manually closed order is listed, Ok only with
// a focused row, and the chosen order is the shared list's.
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/kit/GridView.h"
#include "books/BooksCompanyFile.h"
#include "sales/core/AccountingSession.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/core/uQBLists.h"
#include "sales/fWorkOrderLookup.h"
#include "server/ServerDatabase.h"
#include "tests/sales/SalesPackageFixture.h"
#include "tests/support/WidgetShot.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

using C = TWorkOrderLookupForm;

class WorkOrderLookupTest : public SalesPackageTest {
protected:
    // The work order ids the grid lists.
    static std::vector<std::string> Listed(const TWorkOrderLookupForm& form) {
        std::vector<std::string> ids;
        const QAbstractItemModel& model = *form.SalesOrderView()->SourceModel();
        for (int row = 0; row < model.rowCount(); ++row)
            ids.push_back(S(model.index(row, C::WorkOrderIdColumn).data().toString()));
        return ids;
    }
    // Refresh, and the window's thread free until the rows come.
    static bool Refreshed(TWorkOrderLookupForm& form) {
        form.Refresh();
        return QTest::qWaitFor([&form] { return !form.Reading(); }, 60000);
    }
    // Whole days since 30 December 1899.
    static TDateTime Day(int year, int month, int day) {
        return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
    }
};

TEST_F(WorkOrderLookupTest, ListsOnlyOpenOrdersAndHandsBackTheFocusedOne) {
    // One order closed by hand, one invoiced whole by the sample file.
    books::OpenCompanyFile(companyFile_)
        ->ExecuteFixed("UPDATE txns SET is_manually_closed = 1 WHERE txn_id = '1A64-1263000100'");
    TWorkOrderLookupForm form;
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.Reading(); }, 60000)) << "the first read, of the last month";
    form.SetDateRange(Day(2000, 1, 1), Day(2100, 1, 1));
    ASSERT_TRUE(Refreshed(form));

    const TQBSalesOrderList& orders = *AccountingSession().GetSalesOrders();
    const std::vector<std::string> listed = Listed(form);
    int fullyInvoiced = 0;
    int closed = 0;
    for (std::int32_t at = 0; at < orders.GetCount(); ++at) {
        const TibqSalesOrder& order = *orders.GetItem(at);
        const bool open = !order.IsFullyInvoiced && !order.IsManuallyClosed;
        fullyInvoiced += order.IsFullyInvoiced ? 1 : 0;
        closed += order.IsManuallyClosed ? 1 : 0;
        EXPECT_EQ(std::count(listed.begin(), listed.end(), order.TxnId()), open ? 1 : 0) << order.TxnId();
    }
    EXPECT_GE(fullyInvoiced, 1);
    EXPECT_EQ(closed, 1);

    // The newest first, focused; Ok hands back that order of the list.
    ASSERT_FALSE(listed.empty());
    EXPECT_TRUE(form.OkButton()->isEnabled());
    const std::optional<TTransactionDocument> chosen = form.GetSelectedWorkOrder();
    ASSERT_TRUE(chosen.has_value());
    const QModelIndex first = form.SalesOrderView()->Proxy()->index(0, C::WorkOrderIdColumn);
    EXPECT_EQ(chosen->TxnId, S(first.data().toString()));
    const TibqSalesOrder& held = *orders.GetItem(orders.IndexOfTxnID(chosen->TxnId));
    EXPECT_EQ(chosen->RefNumber, held.RefNumber);
    EXPECT_EQ(chosen->SubtotalCents, held.Subtotal);
    EXPECT_EQ(chosen->Lines.size(), held.Items.size());
    // The shipping columns are filled from the package's orders.
    const QAbstractItemModel& rows = *form.SalesOrderView()->SourceModel();
    for (int row = 0; row < rows.rowCount(); ++row) {
        const std::string id = S(rows.index(row, C::WorkOrderIdColumn).data().toString());
        const TibqSalesOrder& order = *orders.GetItem(orders.IndexOfTxnID(id));
        EXPECT_EQ(S(rows.index(row, C::ShipMethodColumn).data().toString()), order.ShipMethodName) << id;
        EXPECT_EQ(S(rows.index(row, C::ShipMethodIdColumn).data().toString()), order.ShipMethodId) << id;
    }
    EXPECT_EQ(S(rows.index(0, C::ShipMethodColumn).data().toString()), "Customer pickup");
    form.resize(640, 410);
    form.show();
    SaveWidgetShot(form, "work-order-lookup");
}

TEST_F(WorkOrderLookupTest, WithoutRowsOkIsDisabled) {
    TWorkOrderLookupForm form;
    form.SetDateRange(Day(1990, 1, 1), Day(1990, 2, 1));
    ASSERT_TRUE(Refreshed(form));
    EXPECT_EQ(form.SalesOrderView()->SourceModel()->rowCount(), 0);
    EXPECT_FALSE(form.OkButton()->isEnabled());
    EXPECT_FALSE(form.GetSelectedWorkOrder().has_value());
    form.OkButton()->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(WorkOrderLookupTest, TheRangeIsReadOnAWorkerAndANewerRefreshWins) {
    TWorkOrderLookupForm form;
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.Reading(); }, 60000));
    form.SetDateRange(Day(1990, 1, 1), Day(1990, 2, 1));
    form.Refresh();
    // Refresh returned before the package was read: nothing is listed yet and
    // the shared list is the window thread's until the rows come.
    EXPECT_TRUE(form.Reading());
    AccountingSession().GetSalesOrders()->Clear();
    form.SetDateRange(Day(2000, 1, 1), Day(2100, 1, 1));
    form.Refresh();
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.Reading(); }, 60000));

    // Only the newer range's orders arrived, every open one listed.
    const TQBSalesOrderList& orders = *AccountingSession().GetSalesOrders();
    ASSERT_GT(orders.GetCount(), 0);
    int open = 0;
    for (std::int32_t at = 0; at < orders.GetCount(); ++at)
        open += !orders.GetItem(at)->IsFullyInvoiced && !orders.GetItem(at)->IsManuallyClosed ? 1 : 0;
    EXPECT_EQ(Listed(form).size(), static_cast<std::size_t>(open));
    EXPECT_TRUE(form.OkButton()->isEnabled());
}

} // namespace
} // namespace torvane::test
