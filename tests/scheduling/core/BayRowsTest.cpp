// The install bay page's rows: the memory of removed rows, the bays stored
// from the rows, what counts as a change, and the default technicians'
// records looked up and rewritten.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "scheduling/core/BayRows.h"

namespace torvane::test {
namespace {

std::unique_ptr<hvInstallBay> Bay(std::int32_t id, const std::string& caption, std::int32_t image) {
    auto bay = std::make_unique<hvInstallBay>();
    bay->BayId = id;
    bay->Caption = caption;
    bay->ImageIndex = image;
    return bay;
}

// Ids run 0 to 4 and pictures 1 to 5, so a bay's id equals its position and its picture is one
// more. The expected pictures below rest on this: the row at index 3 has picture 4.
std::unique_ptr<hvInstallBayArray> FiveBays() {
    auto bays = std::make_unique<hvInstallBayArray>();
    const char* captions[] = {"Front", "Tint", "Audio", "Remote starts", "Detail"};
    for (int i = 0; i < 5; ++i)
        bays->Add(Bay(i, captions[i], i + 1));
    return bays;
}

TEST(BayRows, LoweringAndRaisingTheCountRestoresTheRemovedRowsAsTyped) {
    TBayRows rows;
    rows.Load(*FiveBays());
    // Typed after Load, so the text expected at index 4 below can only come from the remembered
    // row, not from the bay it was loaded from.
    rows.Row(4).Caption = "Detail typed";
    rows.SetCount(3);
    ASSERT_EQ(rows.Count(), 3);
    rows.SetCount(5);
    ASSERT_EQ(rows.Count(), 5);
    EXPECT_EQ(rows.Row(3), (TBayRow{"Remote starts", 4}));
    EXPECT_EQ(rows.Row(4), (TBayRow{"Detail typed", 5}));
    // Indexes 5 and 6 were never removed, so nothing is remembered for them. A new row's label
    // counts from 1, giving "#6" for index 5, and its picture is 0.
    rows.SetCount(7);
    EXPECT_EQ(rows.Row(5), (TBayRow{"Install bay #6", 0}));
    EXPECT_EQ(rows.Row(6), (TBayRow{"Install bay #7", 0}));
    // With seven rows the valid indexes are 0 to 6, so both neighbours of that range must throw.
    EXPECT_THROW(rows.Row(7), Exception);
    EXPECT_THROW(rows.Row(-1), Exception);
}

TEST(BayRows, ALaterLoweringReplacesWhatWasRememberedForAnIndex) {
    TBayRows rows;
    rows.Load(*FiveBays());
    // This first lowering remembers {"Detail", 5} for index 4, and raising the count brings it
    // back. The row is then overwritten and lowered again, so a memory that kept its first entry
    // would return "Detail" here.
    rows.SetCount(3);
    rows.SetCount(5);
    rows.Row(4) = {"Second", 7};
    rows.SetCount(4);
    rows.SetCount(5);
    EXPECT_EQ(rows.Row(4), (TBayRow{"Second", 7}));
}

// FiveBays numbers its bays from 0, so a row's id and its position are the same number here. Ids
// that differ from positions are covered by RowsKeepTheirBaysIdsAndANewRowGetsAnUnusedOne.
TEST(BayRows, StoredBaysTakeTheRowPositionsAsIdsAndTheLabelForAnEmptyCaption) {
    TBayRows rows;
    rows.Load(*FiveBays());
    rows.Row(1).Caption.clear();
    rows.SetCount(4);
    hvInstallBayArray bays;
    // A bay already in the target array must be gone after FillBays. If the rows were appended
    // instead, the count would be 5 and item 0 would have id 99.
    bays.Add(Bay(99, "stale", 0));
    rows.FillBays(bays);
    ASSERT_EQ(bays.Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bays.GetItems(i)->BayId, i);
    EXPECT_EQ(bays.GetItems(1)->Caption, "Install bay #2");
    EXPECT_EQ(bays.GetItems(3)->ImageIndex, 4);
}

// A shop's bays numbered from 1, as the sample shops' are: every row keeps
// its bay's id through a save, a lowering and a raising; a new row gets an id
// no bay of the page had, so it never takes over another bay's appointments
// or technicians.
TEST(BayRows, RowsKeepTheirBaysIdsAndANewRowGetsAnUnusedOne) {
    hvInstallBayArray stored;
    for (int id = 1; id <= 5; ++id)
        stored.Add(Bay(id, "Bay " + std::to_string(id), id));
    TBayRows rows;
    rows.Load(stored);
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(rows.BayId(index), index + 1);
    EXPECT_FALSE(rows.DiffersFrom(stored));

    hvInstallBayArray saved;
    rows.FillBays(saved);
    ASSERT_EQ(saved.Count(), 5);
    for (int index = 0; index < 5; ++index) {
        EXPECT_EQ(saved.GetItems(index)->BayId, index + 1);
        EXPECT_EQ(saved.GetItems(index)->Caption, "Bay " + std::to_string(index + 1));
    }

    rows.SetCount(3);
    // Indexes 3 and 4 come back from memory with ids 4 and 5, while index 5 is new and gets 6, one
    // above the highest id in use.
    rows.SetCount(6);
    EXPECT_EQ(rows.BayId(3), 4) << "a restored row is its bay again";
    EXPECT_EQ(rows.BayId(4), 5);
    EXPECT_EQ(rows.BayId(5), 6);
    EXPECT_THROW(rows.BayId(6), Exception);

    TBayRows unsorted;
    hvInstallBayArray shuffled;
    // Ids out of order and with gaps show that a new id follows the highest one, not the row
    // count: 12 gives 13. Numbering by position would give the third row id 3, which is already
    // South's.
    shuffled.Add(Bay(12, "North", 2));
    shuffled.Add(Bay(3, "South", 2));
    unsorted.Load(shuffled);
    unsorted.SetCount(3);
    EXPECT_EQ(unsorted.BayId(0), 12);
    EXPECT_EQ(unsorted.BayId(1), 3);
    EXPECT_EQ(unsorted.BayId(2), 13);
}

TEST(BayRows, AChangeIsACountCaptionOrPictureThatDiffersFromTheStoredBays) {
    // The array must outlive the loop, because every case loads from it and is then compared with
    // it through the reference.
    const auto storedBays = FiveBays();
    const hvInstallBayArray& stored = *storedBays;
    struct TCase {
        const char* Name;
        std::function<void(TBayRows&)> Change;
        bool Differs;
    };
    const TCase cases[] = {
        {"nothing", [](TBayRows&) {}, false},
        {"count", [](TBayRows& rows) { rows.SetCount(4); }, true},
        {"caption", [](TBayRows& rows) { rows.Row(2).Caption = "Stereo"; }, true},
        {"picture", [](TBayRows& rows) { rows.Row(0).Picture = 0; }, true},
        {"lowered and raised back",
         [](TBayRows& rows) {
             rows.SetCount(2);
             rows.SetCount(5);
         },
         false},
    };
    for (const TCase& test : cases) {
        // Fresh rows for each case, so one case's change can't make the next one differ.
        TBayRows rows;
        rows.Load(stored);
        test.Change(rows);
        EXPECT_EQ(rows.DiffersFrom(stored), test.Differs) << test.Name;
    }
}

// FindBayInstallers looks in its first array and falls back to the second, which may be null.
// BayInstallerNames gives the names sorted and joined with commas, whatever order they were added
// in.
TEST(BayRows, TechniciansComeFromTheWorkingCopyFirstAndAreRewrittenThere) {
    const auto employees = [](std::initializer_list<const char*> names) {
        auto list = std::make_unique<hvEmployeeArray>();
        for (const char* name : names) {
            auto employee = std::make_unique<hvEmployee>();
            employee->Name = name;
            list->Add(std::move(employee));
        }
        return list;
    };
    hvBayInstallersArray stored;
    hvBayInstallers* first = stored.AddNew();
    first->Bay = 0;
    // The temporary list is destroyed at the end of this statement, so the record can't rely on it
    // afterwards. The names are read back only further down.
    first->GetInstallers()->Assign(employees({"Zed", "Ann", "Mia"}).get());
    hvBayInstallersArray working;
    EXPECT_EQ(BayInstallerNames(FindBayInstallers(working, &stored, 0)), "Ann, Mia, Zed");
    EXPECT_EQ(BayInstallerNames(FindBayInstallers(working, &stored, 1)), "");
    // With an empty working copy and no stored array to fall back on, the lookup gives null rather
    // than throwing.
    EXPECT_EQ(FindBayInstallers(working, nullptr, 0), nullptr);

    SetBayInstallerRecord(working, 1, *employees({"Bob"}));
    SetBayInstallerRecord(working, 0, *employees({"Cy", "Al"}));
    // Bay 1 is set a second time, after bay 0. Its record must be replaced as a whole: "Bob"
    // becomes "Bob, Dee", and no third record appears.
    SetBayInstallerRecord(working, 1, *employees({"Dee", "Bob"}));
    ASSERT_EQ(working.Count(), 2) << "one record per bay";
    EXPECT_EQ(BayInstallerNames(FindBayInstallers(working, &stored, 0)), "Al, Cy");
    EXPECT_EQ(BayInstallerNames(FindBayInstallers(working, &stored, 1)), "Bob, Dee");
    EXPECT_EQ(BayInstallerNames(FindBayInstallers(stored, nullptr, 0)), "Ann, Mia, Zed") << "stored copy untouched";
}

} // namespace
} // namespace torvane::test
