// The card charge journal at start: the temporary copies an ended program
// left beside it are removed, entries that do not open are counted and told
// about, entries of earlier versions (no transaction id) still read, and the
// package is asked before a charge is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "sales/core/CardChargeJournal.h"
#include "sales/core/JournalFile.h"
#include "sales/core/RecordedCardCharges.h"
#include "tests/support/TestHome.h"
#include "utils/kbxStringCipher.h"

namespace torvane {
namespace {

namespace fs = std::filesystem;

// Exercises the card charge journal on a real file in a temporary home, with the accounting
// package replaced by a lambda. Charges go in through the journal's own Add or as raw lines
// through Append, and come out through Read and Entries. ReadUnrecordedCharges then passes entries
// to the lambda: a true answer drops the charge from the journal, while a throw keeps it and names
// it in the notice.
class CardChargeJournalTest : public ::testing::Test {
protected:
    CardChargeJournalTest() { home_.WriteConfig(test::DefaultTestConfig()); }
    // Writes past the journal's own Add, so a test can plant lines Add would not produce. The
    // temporary stream closes at the end of the statement, so the line is on disk before the next
    // read.
    void Append(const std::string& line) const { std::ofstream(journal_.File(), std::ios::app) << line << "\n"; }

    // Must stay declared before journal_, whose path is built from home_.Path() during member
    // initialisation.
    test::TestHome home_;
    TCardChargeJournal journal_{home_.Path() + "journal/card-charges.journal"};
};

TEST_F(CardChargeJournalTest, StrayCopiesAreRemovedAndNothingElse) {
    journal_.Add("C1", "Dues & Sons", 3000, "4111111111111111", "T-1");
    const fs::path folder = fs::path(journal_.File()).parent_path();
    for (const char* name : {"card-charges.journal.a1B2c3", "card-charges.journal.XyZ987"})
        std::ofstream(folder / name) << "partial";
    // Not copies of the journal: other names and other lengths stay.
    for (const char* name : {"card-charges.journal.old", "card-charges.journal.backup1", "other.a1B2c3"})
        std::ofstream(folder / name) << "keep";
    EXPECT_EQ(journal_.RemoveStrayCopies(), 2u);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // A stray copy's name is the journal's plus a dot and six characters, 27 in all. The names
        // meant to stay have 24, 28 and 12, so any 27 found here is a copy left behind.
        EXPECT_NE(entry.path().filename().string().size(), std::string("card-charges.journal.a1B2c3").size())
            << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 5u) << "the journal, its lock file and the three others";
    EXPECT_TRUE(fs::exists(JournalLockFile(journal_.File())));
    ASSERT_EQ(journal_.Entries().size(), 1u) << "the journal itself stays";
    EXPECT_EQ(journal_.Entries()[0].TransactionId, "T-1");
}

TEST_F(CardChargeJournalTest, UnreadableEntriesAreCountedAndToldAboutAndEarlierEntriesStillRead) {
    journal_.Add("C1", "Dues & Sons", 3000, "4111111111111111", "T-1");
    // An entry of an earlier version: six fields, no transaction id.
    Append("e1 " + EncryptString("e1\t2026-03-01 10:00:00\tC2\tAcme Audio\t4500\t4444"));
    Append("e2 not-a-sealed-entry");
    // This one decrypts but holds three fields, too few for an entry; the line before fails at
    // decryption. Both count as unreadable, which gives the 2 below.
    Append("e3 " + EncryptString("e3\ttoo\tfew"));
    const TJournalContents contents = journal_.Read();
    ASSERT_EQ(contents.Entries.size(), 2u);
    EXPECT_EQ(contents.Unreadable, 2u);
    EXPECT_EQ(contents.Entries[1].CustomerFullName, "Acme Audio");
    EXPECT_EQ(contents.Entries[1].TransactionId, "");

    // Answers true for T-1, so that charge counts as recorded. The entry without an id must be
    // named without the lambda being called.
    const TUnrecordedChargeNotice notice = ReadUnrecordedCharges(journal_, [](const TJournaledCharge& charge) {
        if (charge.TransactionId.empty())
            ADD_FAILURE() << "an entry without an id cannot be looked up";
        return true;
    });
    ASSERT_EQ(notice.Unrecorded.size(), 1u) << "the recorded one is not named";
    EXPECT_EQ(notice.Unrecorded[0].CustomerFullName, "Acme Audio");
    EXPECT_NE(notice.Text().find("$45.00 on the card ending in 4444 for Acme Audio"), std::string::npos)
        << notice.Text();
    EXPECT_NE(notice.Text().find("2 entries of the card charge journal could not be read"), std::string::npos)
        << notice.Text();
    EXPECT_EQ(journal_.Read().Entries.size(), 1u) << "the recorded charge left the journal";
    EXPECT_EQ(journal_.Read().Unreadable, 2u) << "unreadable entries are kept";

    // Only unreadable entries: still told.
    EXPECT_NE(UnrecordedChargesMessage({}, 1).find("One entry of the card charge journal could not be read"),
              std::string::npos);
    EXPECT_TRUE(UnrecordedChargesMessage({}, 0).empty());
}

TEST_F(CardChargeJournalTest, AChargeThePackageCannotBeAskedAboutIsNamed) {
    journal_.Add("C1", "Dues & Sons", 3000, "4111111111111111", "T-1");
    const TUnrecordedChargeNotice notice = ReadUnrecordedCharges(
        journal_, [](const TJournaledCharge&) -> bool { throw std::runtime_error("package unreachable"); });
    ASSERT_EQ(notice.Unrecorded.size(), 1u);
    EXPECT_NE(notice.Text().find("$30.00 on the card ending in 1111"), std::string::npos) << notice.Text();
    // A failed lookup proves nothing about the charge, so its entry has to stay in the journal.
    EXPECT_EQ(journal_.Entries().size(), 1u);
}

} // namespace
} // namespace torvane
