// The list report dialogs: texts from their nouns, the date choices, the
// criteria handed to the list page, and the transaction report's export of
// a private transactions page.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/kit/GridExport.h"
#include "app/kit/NullableDateEdit.h"
#include "app/kit/PopupEdit.h"
#include "app/kit/TaskDialog.h"
#include "sales/AmountEdit.h"
#include "sales/ListSearchFrame.h"
#include "sales/fListReportSettings.h"
#include "sales/fTransactionReportSettings.h"
#include "tests/sales/SalesPackageFixture.h"
#include "tests/support/WidgetShot.h"

namespace torvane::test {
namespace {

// Adds nothing of its own: package, server and signed-in session come from SalesPackageTest, and
// the name gives these tests their own suite.
class ReportSettingsTest : public SalesPackageTest {};

TEST_F(ReportSettingsTest, NounsNameTheDialog) {
    TListReportSettingsForm form;
    EXPECT_EQ(form.windowTitle(), "List Reporting") << "the base's own nouns";
    // The singular noun feeds the window title, with a capital, and the title panel as written;
    // the plural goes into the text beside the custom date choice.
    form.SetItemNoun("payment");
    form.SetItemsNoun("payments");
    EXPECT_EQ(form.windowTitle(), "Payment Reporting");
    EXPECT_EQ(form.TitlePanel()->text(), "Configure payment reporting");
    EXPECT_TRUE(form.CustomLabel()->text().contains("the payments for a date span"));
    // Asked relative to the form, because the form is never shown here and plain isVisible would
    // be false for every button.
    EXPECT_FALSE(form.ChartButton()->isVisibleTo(&form));

    TTransactionReportSettingsForm transactions;
    EXPECT_EQ(transactions.windowTitle(), "Transaction Reporting");
    EXPECT_EQ(transactions.TransactionTypeCombo()->currentText(), "Any");
}

TEST_F(ReportSettingsTest, DateChoicesSetTheSpanAndWhatMayBeEdited) {
    TListReportSettingsForm form;
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(form.TodayRadioButton()->isChecked());
    EXPECT_EQ(form.FromEdit()->Date(), today);
    EXPECT_EQ(form.ToEdit()->Date(), today);
    EXPECT_FALSE(form.FromEdit()->isEnabled());

    // The span covers the whole month and does not stop at today: on 10 February 2024 it would run
    // from 1 to 29 February.
    form.ThisMonthRadioButton()->click();
    EXPECT_EQ(form.FromEdit()->Date(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(form.ToEdit()->Date(), QDate(today.year(), today.month(), today.daysInMonth()));
    EXPECT_TRUE(form.ThisMonthLabel()->isEnabled());
    EXPECT_FALSE(form.TodayLabel()->isEnabled());

    form.CustomRadioButton()->click();
    EXPECT_TRUE(form.FromEdit()->isEnabled());
    EXPECT_TRUE(form.ToEdit()->isEnabled());
    form.FromEdit()->SetDate(QDate(2020, 1, 1));
    // Only the upper date is emptied. It must come out as 0, which the criteria use for no bound,
    // and not as today's date.
    form.ToEdit()->Clear();
    EXPECT_EQ(form.Criteria().ToDate, 0) << "an emptied date sets no bound";

    // Going back from the custom span must replace both the 2020 date and the emptied one, and
    // lock the edits again.
    form.TodayRadioButton()->click();
    EXPECT_EQ(form.FromEdit()->Date(), today);
    EXPECT_EQ(form.ToEdit()->Date(), today);
    EXPECT_FALSE(form.FromEdit()->isEnabled());
    EXPECT_FALSE(form.ToEdit()->isEnabled());
}

TEST_F(ReportSettingsTest, AnUntouchedDialogAsksForTodayWithoutCustomerOrAmounts) {
    TListReportSettingsForm form;
    const TListCriteria criteria = form.Criteria();
    EXPECT_EQ(criteria.CustomerFullName, "");
    // The amounts are optional values, so a bound nobody entered is absent, which is different
    // from a bound of zero.
    EXPECT_FALSE(criteria.LowerAmount.has_value());
    EXPECT_FALSE(criteria.UpperAmount.has_value());
    EXPECT_EQ(criteria.RefNumber, "");
    EXPECT_EQ(criteria.FromDate, DateTimeOfDay(QDate::currentDate()));
    // A single day is asked for by giving both bounds the same value.
    EXPECT_EQ(criteria.ToDate, criteria.FromDate);
}

TEST_F(ReportSettingsTest, TheTransactionReportExportsItsList) {
    QTemporaryDir dir;
    TTransactionReportSettingsForm form;
    form.ThisMonthRadioButton()->click();
    // The name chosen ends in .CSV but the export writes history.txt, so the file is opened under
    // that name below and the closing dialog must mention it.
    const std::string chosen = (dir.path() + "/history.CSV").toStdString();
    SetGridExportFileHook([&] { return chosen; });
    // Has to exist before Export, since the dialog it records is also the sign that the file is
    // written.
    TTaskDialogRecorder dialogs;
    form.Export();
    // Export returns before the list is complete. Waiting this way keeps the event loop running so
    // the rows can arrive, for a minute at most.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.Shown().empty(); }, 60000))
        << "the list is exported once its rows are all shown";
    // The hook refers to a local of this test, so it must be gone before the test ends.
    SetGridExportFileHook({});
    QFile file(dir.path() + "/history.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Each row keeps its customer, the list's groups.
    EXPECT_TRUE(lines[0].startsWith("Customer,Transaction Date,Type,Item Number,Total")) << lines[0].toStdString();
    EXPECT_GT(lines.size(), 3);
    // A row starting with a comma would have an empty customer, as if the name stood only on the
    // group's heading.
    EXPECT_FALSE(lines[1].startsWith(",")) << lines[1].toStdString();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Contents()[0].find("history.txt"), std::string::npos) << "the user learns the name written";
    SaveWidgetShot(form, "transaction-report-settings");
}

} // namespace
} // namespace torvane::test
