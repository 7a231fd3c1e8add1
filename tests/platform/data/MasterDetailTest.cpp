// Master and detail: every master row shows exactly its detail rows (by
// where clause and by parameter, also after a file load), cascades, fetches
// through the adapter, filter, locate, bookmarks and disabled controls.
#include <gtest/gtest.h>

#include "platform/data/DAMemDataTable.h"
#include "tests/platform/data/DataTestTables.h"
#include "tests/support/TestHome.h"

using namespace torvane;
using namespace torvane::test;

namespace {

// Nine ids run through m % 4 as 1, 2, 3, 0, 1, 2, 3, 0, 1, so the walks meet masters with zero to
// three detail rows; masters 4 and 8 are the empty ones.
constexpr int kMasters = 9;

} // namespace

// Runs one body over both kinds of link. The stray rows from FillMasterDetail must turn up under
// no master, or the exact comparison fails.
TEST(MasterDetail, EachMasterRowShowsExactlyItsDetailRows) {
    struct TCase {
        const char* Name;
        void (*DefineMaster)(TDAMemDataTable&);
        void (*DefineDetail)(TDAMemDataTable&, TDAMemDataTable&);
    };
    for (const TCase& c : {TCase{"where mapping", DefineCategories, DefineAttributes},
                           TCase{"parameter mapping", DefineGroups, DefineCells}}) {
        TDAMemDataTable master("MasterTable", "Masters");
        TDAMemDataTable detail("DetailTable", "Details");
        c.DefineMaster(master);
        c.DefineDetail(detail, master);
        FillMasterDetail(master, detail, kMasters);
        // Field 1 holds m * 100 + i with i from 0, so master 2 must give {200, 201} and master 4
        // an empty list.
        EXPECT_EQ(WalkMasterDetail(master, detail, 1), ExpectedDetails(kMasters)) << c.Name;

        // Walking backwards through positions gives the same.
        for (int row = kMasters - 1; row >= 0; --row) {
            // Positions count from 0: row 8 is master id 9 and expects {900}. Setting the position
            // must refresh the detail just as First and Next do.
            master.SetCurrentRow(row);
            EXPECT_EQ(ShownIntegers(detail, 1), ExpectedDetails(kMasters)[static_cast<size_t>(row)]) << c.Name;
        }
    }
}

TEST(MasterDetail, AParameterMappedDetailTakesItsParameterFromTheMaster) {
    TDAMemDataTable groups("GroupTable", "HorizontalGroups");
    TDAMemDataTable cells("CellTable", "HorizontalCells");
    DefineGroups(groups);
    DefineCells(cells, groups);
    EXPECT_TRUE(cells.ParamByName("GroupId").IsNull());
    FillMasterDetail(groups, cells, 3);
    for (groups.First(); !groups.Eof(); groups.Next())
        EXPECT_EQ(cells.ParamByName("GroupId").Value, groups.GetInteger(0));
    // Closing takes the current master row away, and the parameter must lose the last id with it.
    groups.Close();
    EXPECT_TRUE(cells.ParamByName("GroupId").IsNull()) << "no master row, no value";
}

TEST(MasterDetail, WalkingAfterAFileLoadShowsTheSameRows) {
    TestHome home;
    // With the master loaded first, the detail finds a current row at once. The other way round,
    // its rows are held unseen until the master arrives.
    for (const bool masterFirst : {true, false}) {
        TDAMemDataTable master("CategoryTable", "CommonInstallCategories");
        TDAMemDataTable detail("AttributeTable", "CommonInstallAttributes");
        DefineCategories(master);
        DefineAttributes(detail, master);
        FillMasterDetail(master, detail, kMasters);
        master.Next(); // the files hold every row, whatever the master row
        master.SaveToFile(home.Path() + "CommonInstallCategories.dat");
        // With the master on id 2 the detail shows just 200 and 201, so a save limited to the
        // shown rows would make the final walk fail.
        detail.SaveToFile(home.Path() + "CommonInstallAttributes.dat");

        TDAMemDataTable loadedMaster("CategoryTable", "CommonInstallCategories");
        TDAMemDataTable loadedDetail("AttributeTable", "CommonInstallAttributes");
        DefineCategories(loadedMaster);
        DefineAttributes(loadedDetail, loadedMaster);
        if (masterFirst) {
            loadedMaster.LoadFromFile(home.Path() + "CommonInstallCategories.dat");
            EXPECT_FALSE(loadedDetail.Active()) << "a load opens no detail";
            loadedDetail.LoadFromFile(home.Path() + "CommonInstallAttributes.dat");
        } else {
            loadedDetail.LoadFromFile(home.Path() + "CommonInstallAttributes.dat");
            EXPECT_TRUE(loadedDetail.IsEmpty()) << "no master row yet";
            loadedMaster.LoadFromFile(home.Path() + "CommonInstallCategories.dat");
        }
        EXPECT_FALSE(loadedMaster.RemoteFetchEnabled());
        EXPECT_FALSE(loadedDetail.RemoteFetchEnabled());
        EXPECT_EQ(WalkMasterDetail(loadedMaster, loadedDetail, 1), ExpectedDetails(kMasters));
    }
}

TEST(MasterDetail, CascadeOpensAndClosesTheDetail) {
    TDAMemDataTable master;
    TDAMemDataTable detail;
    DefineCategories(master);
    DefineAttributes(detail, master);
    master.Open();
    EXPECT_TRUE(detail.Active());
    master.Close();
    EXPECT_FALSE(detail.Active()) << "cascade close closes the detail";

    // Setting dtAutoFetch alone leaves the cascade out. The master's Open and Close no longer
    // reach the detail, which has to be opened by hand before it is filled.
    detail.SetDetailOptions(dtAutoFetch);
    master.Open();
    EXPECT_FALSE(detail.Active());
    detail.Open();
    FillMasterDetail(master, detail, 3);
    master.Close();
    EXPECT_TRUE(detail.Active());
    EXPECT_TRUE(detail.IsEmpty()) << "without a master row the detail shows nothing";
}

TEST(MasterDetail, AllInOneFetchBringsMasterAndDetailsInOneRequest) {
    TDAMemDataTable categories("HorizontalCategoryTable", "HorizontalCategories");
    TDAMemDataTable groups("HorizontalGroupTable", "HorizontalGroups");
    TDAMemDataTable cells("HorizontalCellTable", "HorizontalCells");
    DefineCategories(categories);
    DefineAttributes(groups, categories); // CategoryId, AttributeId stand for the groups' CategoryId, GroupId
    // The cells link through a field called GroupId, so the reused definition is renamed before
    // DefineCells attaches them.
    groups.MutableFieldDefs()[1].Name = "GroupId";
    DefineCells(cells, groups);
    // Both levels that have a detail carry the flag: categories pulls in groups, and groups in
    // turn pulls in cells.
    categories.SetMasterOptions(moCascadeOpenClose | moAllInOneFetch);
    groups.SetMasterOptions(moCascadeOpenClose | moAllInOneFetch);

    TFakeAdapter adapter;
    adapter.SetServerRows("HorizontalCategories",
                          {{std::int32_t{1}, std::string("Audio")}, {std::int32_t{2}, std::string("Security")}});
    // Group 11 is listed after group 20, so the right lists depend on the link and not on rows
    // standing next to each other.
    adapter.SetServerRows("HorizontalGroups", {{std::int32_t{1}, std::int32_t{10}},
                                               {std::int32_t{2}, std::int32_t{20}},
                                               {std::int32_t{1}, std::int32_t{11}}});
    adapter.SetServerRows("HorizontalCells", {{std::int32_t{10}, std::int32_t{1}, std::int32_t{1}},
                                              {std::int32_t{11}, std::int32_t{2}, std::int32_t{1}},
                                              {std::int32_t{20}, std::int32_t{3}, std::int32_t{1}},
                                              {std::int32_t{10}, std::int32_t{4}, std::int32_t{1}}});
    for (TDAMemDataTable* table : {&categories, &groups, &cells})
        table->SetRemoteDataAdapter(&adapter);

    categories.Open();
    ASSERT_EQ(adapter.Calls.size(), 1u);
    EXPECT_EQ(adapter.Calls[0],
              (std::vector<std::string>{"HorizontalCategories", "HorizontalGroups", "HorizontalCells"}));
    // Requests stand in order from master to detail. A detail's request names its master table
    // instead of a link value, because no master row has arrived when the request is sent.
    EXPECT_EQ(adapter.LastRequests[1].AllInOneMaster, &categories);
    EXPECT_FALSE(adapter.LastRequests[1].MasterCondition);
    EXPECT_EQ(adapter.LastRequests[2].AllInOneMaster, &groups);
    EXPECT_TRUE(groups.Active());
    EXPECT_TRUE(cells.Active());

    EXPECT_EQ(WalkMasterDetail(categories, groups, 1), (std::vector<std::vector<std::int64_t>>{{10, 11}, {20}}));
    // The walk ended past the last category, so this returns to category 1. Its groups 10 and 11
    // show cells {1, 4} and {2}; cell 3 stays hidden with group 20.
    categories.First();
    EXPECT_EQ(WalkMasterDetail(groups, cells, 1), (std::vector<std::vector<std::int64_t>>{{1, 4}, {2}}));
    EXPECT_EQ(adapter.Calls.size(), 1u) << "details fetched all in one are never fetched again";
}

TEST(MasterDetail, AnAutoFetchedDetailAsksForEachMasterRow) {
    struct TCase {
        const char* Name;
        void (*DefineMaster)(TDAMemDataTable&);
        void (*DefineDetail)(TDAMemDataTable&, TDAMemDataTable&);
        const char* DetailName;
    };
    for (const TCase& c : {TCase{"where mapping", DefineCategories, DefineAttributes, "CategoryId"},
                           TCase{"parameter mapping", DefineGroups, DefineCells, "GroupId"}}) {
        TDAMemDataTable master("MasterTable", "Masters");
        TDAMemDataTable detail("DetailTable", "Details");
        c.DefineMaster(master);
        c.DefineDetail(detail, master);
        TFakeAdapter adapter;
        adapter.SetServerRows("Masters", {{std::int32_t{1}}, {std::int32_t{2}}, {std::int32_t{3}}});
        adapter.SetServerRows("Details", {{std::int32_t{1}, std::int32_t{100}},
                                          {std::int32_t{3}, std::int32_t{300}},
                                          {std::int32_t{1}, std::int32_t{101}}});
        master.SetRemoteDataAdapter(&adapter);
        detail.SetRemoteDataAdapter(&adapter);

        master.Open();
        ASSERT_EQ(adapter.Calls.size(), 2u) << c.Name << ": the master, then its detail on its own";
        // LastRequests now holds the detail's request for master row 1. The walk below fetches
        // again, so the reference is used up before it.
        const TDAFetchRequest& request = adapter.LastRequests[0];
        if (std::string(c.Name) == "where mapping") {
            ASSERT_TRUE(request.MasterCondition) << c.Name;
            // A where mapping pairs the detail's column with the master's value. A parameter
            // mapping sends the same 1 as its first parameter and no condition.
            EXPECT_EQ(*request.MasterCondition, (TDAWhereCondition{c.DetailName, 1}));
        } else {
            EXPECT_FALSE(request.MasterCondition) << c.Name;
            EXPECT_EQ(request.Params.at(0).Value, 1) << c.Name;
        }
        EXPECT_EQ(WalkMasterDetail(master, detail, 1), (std::vector<std::vector<std::int64_t>>{{100, 101}, {}, {300}}))
            << c.Name;
        // Opening made two calls, and masters 2 and 3 add one each. Going back to row 1 at the
        // start of the walk costs none, and master 2 is asked although it has no rows.
        EXPECT_EQ(adapter.Calls.size(), 4u) << c.Name << ": one request per further master row";
    }
}

TEST(MasterDetail, RemoteFetchingOffOrAFailedFetchAsksNothingMore) {
    TDAMemDataTable table("T", "Things");
    TDAFieldDefs fields;
    fields.Add("Id", datInteger);
    table.SetFieldDefs(std::move(fields));
    TFakeAdapter adapter;
    adapter.SetServerRows("Things", {{std::int32_t{1}}, {std::int32_t{2}}});
    table.SetRemoteDataAdapter(&adapter);
    table.DynamicWhere().Clear();
    // The field is defined as "Id", so this also shows that names match whatever their case. The
    // value 2 selects the second of the two server rows.
    table.DynamicWhere().SetExpression({"id", 2});

    table.SetRemoteFetchEnabled(false);
    table.Open();
    EXPECT_TRUE(adapter.Calls.empty());
    EXPECT_TRUE(table.IsEmpty());
    table.Close();

    adapter.Fail = true;
    table.SetRemoteFetchEnabled(true);
    // The adapter's failure comes out of Open and leaves the table closed, so the same table can
    // be opened again once the adapter answers.
    EXPECT_THROW(table.Open(), EDAException);
    EXPECT_FALSE(table.Active());

    adapter.Fail = false;
    table.Open();
    ASSERT_TRUE(adapter.LastRequests[0].Where);
    EXPECT_EQ(ShownIntegers(table, 0), (std::vector<std::int64_t>{2}));

    table.Close();
    table.DynamicWhere().SetExpression({"Missing", 2});
    // Earlier calls are dropped so that an empty list proves the field name was checked before the
    // adapter was reached.
    adapter.Calls.clear();
    EXPECT_THROW(table.Open(), EDAException);
    EXPECT_TRUE(adapter.Calls.empty()) << "a where clause on an unknown field is never sent";
}

TEST(MasterDetail, AFilterNarrowsTheDetailRowsOfTheCurrentMasterRow) {
    TDAMemDataTable groups;
    TDAMemDataTable cells;
    DefineGroups(groups);
    DefineCells(cells, groups);
    groups.Open();
    AppendRow(groups, {std::int32_t{1}});
    AppendRow(groups, {std::int32_t{2}});
    groups.First();
    // Group 1 gets six cells, columns 1 to 3 by rows 1 to 2. Group 2 gets one cell at column 2,
    // row 9, which both filters below match.
    for (int column = 1; column <= 3; ++column)
        for (int row = 1; row <= 2; ++row)
            AppendRow(cells, {std::int32_t{1}, std::int32_t{column}, std::int32_t{row}});
    groups.Next();
    AppendRow(cells, {std::int32_t{2}, std::int32_t{2}, std::int32_t{9}});
    groups.First();

    cells.SetFilter(Format("ColumnId = %d", 2));
    EXPECT_EQ(cells.RecordCount(), 6) << "not in force until Filtered";
    cells.SetFiltered(true);
    // Filter and link apply together: column 2 of group 1 has rows 1 and 2, while row 9 passes the
    // filter but belongs to group 2.
    EXPECT_EQ(ShownIntegers(cells, 2), (std::vector<std::int64_t>{1, 2}));
    groups.Next();
    EXPECT_EQ(ShownIntegers(cells, 2), (std::vector<std::int64_t>{9}));
    cells.SetFilter("RowId=9");
    EXPECT_EQ(ShownIntegers(cells, 2), (std::vector<std::int64_t>{9}));
    cells.SetFiltered(false);
    groups.First();
    // Seven cells are held, but the count is 6 because the master link stays in force when the
    // filter is off.
    EXPECT_EQ(cells.RecordCount(), 6);

    // Refused are an operator other than equals, a number compared with StaticText, an unknown
    // field, a word where a number belongs and a missing value.
    for (const char* bad : {"ColumnId > 2", "StaticText = 2", "Missing = 1", "ColumnId = two", "ColumnId ="})
        EXPECT_THROW(cells.SetFilter(bad), EDAException) << bad;
    EXPECT_EQ(cells.Filter(), "RowId=9") << "a refused filter changes nothing";
}

TEST(MasterDetail, BookmarksAndLocate) {
    TDAMemDataTable master;
    TDAMemDataTable detail;
    DefineCategories(master);
    DefineAttributes(detail, master);
    FillMasterDetail(master, detail, kMasters);

    // Locate compares by value, not by integer width: it takes a 64-bit 3 here and a 32-bit 42
    // below for the same field.
    EXPECT_TRUE(master.Locate("CategoryId", std::int64_t{3}));
    const TDABookmark third = master.GetBookmark();
    EXPECT_TRUE(master.BookmarkValid(third));
    EXPECT_FALSE(master.Locate("CategoryId", std::int32_t{42}));
    EXPECT_EQ(master.GetInteger(0), 3) << "a failed locate does not move";
    master.First();
    master.GotoBookmark(third);
    EXPECT_EQ(master.GetInteger(0), 3);
    EXPECT_EQ(ShownIntegers(detail, 1), (std::vector<std::int64_t>{300, 301, 302}));

    detail.First();
    const TDABookmark detailRow = detail.GetBookmark();
    master.Next();
    EXPECT_FALSE(detail.BookmarkValid(detailRow)) << "the row is not shown under another master row";
    EXPECT_THROW(detail.GotoBookmark(detailRow), EDAException);
    master.GotoBookmark(third);
    // A bookmark is judged against the rows shown now, so the same one is valid again once master
    // 3 is back.
    EXPECT_TRUE(detail.BookmarkValid(detailRow));

    // A copy is freed because third is const and is checked again after the table is reopened.
    TDABookmark freed = third;
    master.FreeBookmark(freed);
    EXPECT_FALSE(master.BookmarkValid(freed));

    master.Close();
    master.Open();
    EXPECT_FALSE(master.BookmarkValid(third)) << "rows of an earlier opening";
    TDAMemDataTable other;
    DefineCategories(other);
    other.Open();
    // This row carries the same id 3, so the refusal must come from the table the bookmark belongs
    // to and not from a missing value.
    AppendRow(other, {std::int32_t{3}});
    EXPECT_FALSE(other.BookmarkValid(third)) << "another table's row";
}

TEST(MasterDetail, ARowAddedToADetailBelongsToTheCurrentMasterRow) {
    TDAMemDataTable master;
    TDAMemDataTable detail;
    DefineCategories(master);
    DefineAttributes(detail, master);
    FillMasterDetail(master, detail, 3);
    master.Locate("CategoryId", std::int32_t{2});
    // Append fills the link field from the current master row, so CategoryId reads 2 before any
    // field is set.
    detail.Append();
    EXPECT_EQ(detail.GetInteger(0), 2);
    detail.SetInteger(1, 299);
    detail.Post();
    EXPECT_EQ(ShownIntegers(detail, 1), (std::vector<std::int64_t>{200, 201, 299}));

    // An edit pending in the detail is posted when the master moves.
    detail.First();
    detail.Edit();
    // No Post follows. The move in master.First() has to post the edit before the detail turns to
    // other rows, or 250 would be lost.
    detail.SetInteger(1, 250);
    master.First();
    master.Locate("CategoryId", std::int32_t{2});
    EXPECT_EQ(ShownIntegers(detail, 1), (std::vector<std::int64_t>{250, 201, 299}));

    // Moving a detail row to another master hides it here.
    detail.First();
    detail.Edit();
    detail.SetInteger(0, 3);
    detail.Post();
    EXPECT_EQ(ShownIntegers(detail, 1), (std::vector<std::int64_t>{201, 299}));
    master.Locate("CategoryId", std::int32_t{3});
    // The moved row keeps its place among the held rows, ahead of 300, so it is listed first and
    // not added after 302.
    EXPECT_EQ(ShownIntegers(detail, 1), (std::vector<std::int64_t>{250, 300, 301, 302})) << "in the order held";
}

TEST(MasterDetail, DisabledControlsHearNothingButDetailsStillFollow) {
    TDAMemDataTable master;
    TDAMemDataTable detail;
    DefineCategories(master);
    DefineAttributes(detail, master);
    FillMasterDetail(master, detail, kMasters);
    TEventCounter masterEvents;
    TEventCounter detailEvents;
    master.AddObserver(&masterEvents);
    detail.AddObserver(&detailEvents);

    detail.DisableControls();
    // Disabling is counted, so two calls need two enables before events flow again.
    detail.DisableControls();
    master.Next();
    master.Next();
    // Two steps lead from master 1 to master 3. Which rows the detail shows does not depend on its
    // notifications being on.
    EXPECT_EQ(ShownIntegers(detail, 1), (std::vector<std::int64_t>{300, 301, 302}));
    EXPECT_EQ(detailEvents.Total(), 0);
    EXPECT_EQ(masterEvents.Counts[TDADataEvent::CurrentRowChanged], 2);
    detail.EnableControls();
    EXPECT_EQ(detailEvents.Total(), 0) << "still disabled once";
    detail.EnableControls();
    // The changes missed while disabled are told as one DataSetChanged, not as one for each move.
    EXPECT_EQ(detailEvents.Total(), 1);
    EXPECT_EQ(detailEvents.Counts[TDADataEvent::DataSetChanged], 1);
    detail.EnableControls(); // more enables than disables change nothing
    EXPECT_EQ(detailEvents.Total(), 1);

    // One move adds one event, 1 + 1 = 2, so the surplus enable has not upset the count.
    master.Next();
    EXPECT_EQ(detailEvents.Counts[TDADataEvent::DataSetChanged], 2);
    // The counters are declared after the tables and so destroyed before them; removing them here
    // keeps the tables from holding dead pointers.
    master.RemoveObserver(&masterEvents);
    detail.RemoveObserver(&detailEvents);
}

TEST(MasterDetail, ALinkToItselfIsRefusedAndAFreedMasterLeavesTheDetailAlone) {
    // Held by pointer so that the master can be destroyed while the detail lives on.
    auto master = std::make_unique<TDAMemDataTable>();
    TDAMemDataTable detail;
    DefineCategories(*master);
    DefineAttributes(detail, *master);
    // The detail already hangs on this master, so this call would close a loop of two tables, and
    // the next one a loop of one.
    EXPECT_THROW(master->SetMasterTable(&detail), EDAException);
    EXPECT_THROW(detail.SetMasterTable(&detail), EDAException);
    FillMasterDetail(*master, detail, 3);
    master.reset();
    EXPECT_EQ(detail.MasterTable(), nullptr);
    // Masters 1 to 3 have 1 + 2 + 3 detail rows, and the two strays that no master showed bring
    // the count to 8.
    EXPECT_EQ(detail.RecordCount(), 1 + 2 + 3 + 2) << "without a master every row shows";
}
