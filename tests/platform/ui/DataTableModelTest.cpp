// The grid model over a data table and the memo link: columns and headers,
// values and check states, and how both follow the table.
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/kit/GridView.h"
#include "platform/ui/DADataTableModel.h"
#include "platform/ui/DAFieldMemoLink.h"
#include "tests/platform/data/DataTestTables.h"
#include "tests/support/TestHome.h"
#include "tests/support/WidgetShot.h"

using namespace torvane;
using namespace torvane::test;

namespace {

// ProductVehicleNotes in small: a hidden key, texts, a year, a Boolean.
void DefineNotes(TDAMemDataTable& table) {
    // VehicleId is field 0 and hidden, so in the model visible column n is field n + 1. The tests
    // below rely on that shift: column 0 shows Model, which the table itself reads and writes as
    // field 1.
    TDAFieldDefs fields;
    TDAFieldDef& id = fields.Add("VehicleId", datInteger);
    id.Visible = false;
    id.DisplayLabel = "Vehicle Id";
    fields.Add("Model", datString, 50);
    fields.Add("Year", datInteger);
    fields.Add("RightHandDrive", datBoolean);
    fields.Add("ApplicationNotes", datString, 750).DisplayLabel = "Application Notes";
    fields.Add("UpdateDate", datDateTime).DisplayLabel = "Update Date";
    table.SetFieldDefs(std::move(fields));
}

// Uses the display role, Qt's default for data(). A null value or a Boolean gives an invalid
// variant, which turns into an empty string here, so tests that must tell the two apart call
// data() directly.
QString Text(const QAbstractItemModel& model, int row, int column) {
    return model.data(model.index(row, column)).toString();
}

QStringList ColumnTexts(const QAbstractItemModel& model, int column) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << Text(model, row, column);
    return texts;
}

} // namespace

TEST(DataTableModel, ShowsVisibleFieldsWithLabelsValuesAndCheckStates) {
    TDAMemDataTable table("ProductVehicleNotesTable", "ProductVehicleNotes");
    DefineNotes(table);
    TDADataTableModel model(&table);
    EXPECT_EQ(model.rowCount(), 0) << "closed";
    table.Open();
    // A date is a count of days from 30 December 1899 with the time as the fraction: 38353 is 1
    // January 2005 and .5 is noon, as checked below.
    AppendRow(table, {std::int32_t{1}, std::string("Civic"), std::int32_t{2004}, true,
                      std::string("Crème harness — adapter"), 38353.5});
    // The year, notes and update date are left null, which gives the null checks below a row to
    // read.
    AppendRow(table, {std::int32_t{2}, std::string("Accord"), TDAValue{}, false, TDAValue{}, TDAValue{}});

    ASSERT_EQ(model.columnCount(), 5);
    QStringList headers;
    for (int c = 0; c < model.columnCount(); ++c)
        headers << model.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Model", "Year", "RightHandDrive", "Application Notes", "Update Date"}));
    // Both directions of the mapping are checked: column 0 leads to field 1, and the hidden field
    // 0 has no column, which is reported as -1.
    EXPECT_EQ(model.FieldOfColumn(0), 1);
    EXPECT_EQ(model.ColumnOfField(0), -1);

    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(Text(model, 0, 0), "Civic");
    EXPECT_EQ(model.data(model.index(0, 1)).toInt(), 2004);
    EXPECT_EQ(Text(model, 0, 3), QString::fromUtf8("Crème harness — adapter"));
    EXPECT_EQ(model.data(model.index(0, 4)).toDateTime(), QDateTime(QDate(2005, 1, 1), QTime(12, 0)));
    EXPECT_EQ(model.data(model.index(0, 2), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.data(model.index(1, 2), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(model.data(model.index(0, 2)).isValid()) << "a Boolean shows no text";
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::CheckStateRole).isValid());
    EXPECT_FALSE(model.data(model.index(1, 1)).isValid()) << "null shows nothing";
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    // Indexes exist only inside the rows and columns shown, at the top level.
    EXPECT_TRUE(model.index(1, 4).isValid());
    // With two rows and five columns the valid ranges are 0 to 1 and 0 to 4, so each pair lies one
    // step outside one edge.
    for (const auto& [row, column] : {std::pair{2, 0}, {0, 5}, {-1, 0}, {0, -1}})
        EXPECT_FALSE(model.index(row, column).isValid()) << row << "," << column;
    EXPECT_FALSE(model.index(0, 0, model.index(0, 0)).isValid()) << "rows have no children";
}

TEST(DataTableModel, FollowsOpenCloseRefillEditsAndLoads) {
    TestHome home;
    TDAMemDataTable table("ProductVehicleNotesTable", "ProductVehicleNotes");
    DefineNotes(table);
    TDADataTableModel model(&table);
    // A spy counts from its construction, so all three are attached before the table opens.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy moves(&model, &TDADataTableModel::CurrentRowChanged);

    table.Open();
    EXPECT_EQ(resets.count(), 1);
    AppendRow(table, {std::int32_t{1}, std::string("Civic")});
    AppendRow(table, {std::int32_t{2}, std::string("Accord")});
    EXPECT_EQ(ColumnTexts(model, 0), (QStringList{"Civic", "Accord"}));

    table.First();
    // The count covers everything since the spy was attached, so opening and the two appends must
    // not have reported a move.
    EXPECT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.last().at(0).toInt(), 0);
    // Drops the signals left by the appends, so that what is counted next comes from the edit
    // alone.
    changes.clear();
    table.Edit();
    table.SetString(1, "Civic Si");
    table.Post();
    // Only a lower bound is required, since setting the value and posting it may each report a
    // change.
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(changes.last().at(0).value<QModelIndex>().row(), 0);
    EXPECT_EQ(Text(model, 0, 0), "Civic Si");

    // The model also drives the table: moving its current row moves the table's cursor, and the
    // next read by field comes from row 1.
    model.SetCurrentRow(1);
    EXPECT_EQ(table.CurrentRow(), 1);
    EXPECT_EQ(table.GetString(1), "Accord");

    // Saved before the refill replaces the rows. The load at the end needs this copy, with the
    // edited name in it, to show that the old rows come back.
    table.SaveToFile(home.Path() + "notes.dat");
    TDARowStore fetched(static_cast<size_t>(table.FieldDefs().Count()));
    fetched.AppendRow(std::vector<TDAValue>{std::int32_t{3}, std::string("Prelude")});
    table.SetFetchedRows(std::move(fetched));
    EXPECT_EQ(ColumnTexts(model, 0), (QStringList{"Prelude"})) << "a refill of the open table";

    table.Close();
    EXPECT_EQ(model.rowCount(), 0);
    table.LoadFromFile(home.Path() + "notes.dat");
    EXPECT_EQ(ColumnTexts(model, 0), (QStringList{"Civic Si", "Accord"}));
}

TEST(DataTableModel, IsSafeWhileTheTableControlsAreDisabledAndWhenTheTableGoes) {
    auto table = std::make_unique<TDAMemDataTable>("T", "ProductVehicleNotes");
    DefineNotes(*table);
    TDADataTableModel model(table.get());
    table->Open();
    AppendRow(*table, {std::int32_t{1}, std::string("Civic")});
    AppendRow(*table, {std::int32_t{2}, std::string("Accord")});

    table->DisableControls();
    table->Close();
    table->Open();
    // The table was closed and reopened empty, but disabled controls hold back the notification.
    // The model therefore keeps its old count of 2 and must check each row against the table
    // before reading it.
    EXPECT_EQ(model.rowCount(), 2) << "not told yet";
    EXPECT_FALSE(model.data(model.index(1, 0)).isValid()) << "rows that went read as nothing";
    table->EnableControls();
    // Enabling the controls delivers the held-back change, and the model catches up with the empty
    // table.
    EXPECT_EQ(model.rowCount(), 0);

    // The model outlives its table here, so it must drop its pointer when the table is destroyed.
    table.reset();
    EXPECT_EQ(model.Table(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(DataTableModel, AGridViewShowsTheDetailsOfTheCurrentMasterRowAndFollowsMoves) {
    TDAMemDataTable master("CommonInstallCategoryTable", "CommonInstallCategories");
    TDAMemDataTable detail("CommonInstallAttributeTable", "CommonInstallAttributes");
    DefineCategories(master);
    DefineAttributes(detail, master);
    FillMasterDetail(master, detail, 5);
    // The master is placed before the model and grid exist, so the first check covers the initial
    // fill and not a reaction to a move.
    master.Locate("CategoryId", std::int32_t{3});

    TDADataTableModel model(&detail);
    TGridView grid;
    grid.SetSourceModel(&model);
    grid.resize(400, 200);
    test::ShowAndActivate(grid);

    // Reads through the grid's own model at every call, so each check sees what the grid would
    // show at that moment.
    auto shown = [&] {
        QStringList texts;
        for (int row = 0; row < grid.model()->rowCount(); ++row)
            texts << grid.DisplayText(grid.model()->index(row, 0));
        return texts;
    };
    EXPECT_EQ(grid.model()->columnCount(), 1) << "CategoryId is hidden";
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "Attribute Id");
    EXPECT_EQ(shown(), (QStringList{"300", "301", "302"}));
    test::SaveWidgetShot(grid, "data_table_grid_master_row_3");

    master.Next();
    EXPECT_TRUE(shown().isEmpty()) << "category 4 has no attributes";
    master.Next();
    EXPECT_EQ(shown(), (QStringList{"500"}));
    master.Close();
    EXPECT_TRUE(shown().isEmpty());
}

TEST(DAFieldMemoLink, ShowsTheFieldOfTheCurrentRowAndFollowsTheTable) {
    TDAMemDataTable master("ProductTable", "Products");
    TDAMemDataTable notes("ProductVehicleNotesTable", "ProductVehicleNotes");
    TDAFieldDefs masterFields;
    masterFields.Add("ProductId", datInteger);
    master.SetFieldDefs(std::move(masterFields));
    DefineNotes(notes);
    // Renames the hidden key so that master and detail are joined on a field of the same name.
    notes.MutableFieldDefs()[0].Name = "ProductId";
    notes.SetMasterTable(&master);
    notes.SetMasterFields("ProductId");
    notes.SetDetailFields("ProductId");
    master.Open();
    AppendRow(master, {std::int32_t{1}});
    AppendRow(master, {std::int32_t{2}});
    // The master must stand on product 1 before the notes are appended and read, because the
    // detail shows only rows that match the current master row.
    master.First();
    AppendRow(notes, {std::int32_t{1}, std::string("Civic"), TDAValue{}, TDAValue{}, std::string("Use T-harness")});
    AppendRow(notes, {std::int32_t{1}, std::string("Accord"), TDAValue{}, TDAValue{}, std::string("Under dash")});
    notes.First();

    QPlainTextEdit memo;
    EXPECT_THROW(TDAFieldMemoLink(&memo, &notes, "NoSuchField"), EDAException);
    // The lower-case name must still find ApplicationNotes, so the lookup ignores case.
    TDAFieldMemoLink link(&memo, &notes, "applicationnotes");
    EXPECT_TRUE(memo.isReadOnly());
    EXPECT_EQ(memo.toPlainText(), "Use T-harness");
    notes.Next();
    EXPECT_EQ(memo.toPlainText(), "Under dash");
    notes.Edit();
    notes.SetString(4, "Under dash, left side");
    EXPECT_EQ(memo.toPlainText(), "Under dash, left side") << "shows the value being edited";
    // Cancelling restores the stored value, and the memo must follow although the cursor has not
    // moved.
    notes.Cancel();
    EXPECT_EQ(memo.toPlainText(), "Under dash");
    master.Next();
    EXPECT_EQ(memo.toPlainText(), "") << "product 2 has no notes";
    master.First();
    EXPECT_EQ(memo.toPlainText(), "Use T-harness");
    // Detaching clears the memo. The table is then attached again so that closing the master can
    // be seen to empty it through the detail.
    link.SetTable(nullptr);
    EXPECT_EQ(memo.toPlainText(), "");
    link.SetTable(&notes);
    master.Close();
    EXPECT_EQ(memo.toPlainText(), "");
}
