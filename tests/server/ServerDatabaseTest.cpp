// The stand-in server's database: built once from the seed files, atomically,
// and queried with bound parameters only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "server/SeedFolders.h"
#include "server/ServerDatabase.h"
#include "tests/support/TestHome.h"

namespace torvane::test {
namespace {

namespace fs = std::filesystem;
using server::EServerDatabaseError;
using server::TServerDatabase;
using server::TSqlTransaction;

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

class ServerDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = MakeTempFolder("torvane-db-test-");
        seeds_ = root_ + "seeds/";
        data_ = root_ + "data/";
        fs::create_directories(seeds_);
        // Seeds run in name order: the second fills the table the first made.
        WriteText(seeds_ + "20-rows.sql", "INSERT INTO makes VALUES (1, 'Alder'), (2, 'Brisk');\n");
        WriteText(seeds_ + "10-schema.sql", "CREATE TABLE makes (make_id INTEGER PRIMARY KEY, name TEXT NOT NULL);\n");
        WriteText(seeds_ + "notes.txt", "not SQL");
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string root_, seeds_, data_;
};

TEST_F(ServerDatabaseTest, SeedsOnceThenKeepsTheFile) {
    {
        TServerDatabase db(data_, seeds_);
        EXPECT_TRUE(db.WasSeeded());
        auto count = db.Prepare("SELECT COUNT(*) FROM makes");
        ASSERT_TRUE(count.Step());
        EXPECT_EQ(count.Int(0), 2);
        db.Prepare("INSERT INTO makes VALUES (3, ?)").Bind(1, "Cedar").Execute();
    }
    TServerDatabase again(data_, seeds_);
    EXPECT_FALSE(again.WasSeeded());
    auto count = again.Prepare("SELECT COUNT(*) FROM makes");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Int(0), 3) << "a later start keeps what was written";
}

TEST_F(ServerDatabaseTest, AFailingSeedLeavesNoDatabase) {
    WriteText(seeds_ + "30-broken.sql", "INSERT INTO no_such_table VALUES (1);\n");
    try {
        TServerDatabase db(data_, seeds_);
        FAIL() << "seeded";
    } catch (const EServerDatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("30-broken.sql"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(data_ + TServerDatabase::kFileName));
    EXPECT_FALSE(fs::exists(data_ + std::string(TServerDatabase::kFileName) + ".building"));
    EXPECT_THROW(TServerDatabase(data_, root_ + "missing/"), EServerDatabaseError);
}

TEST_F(ServerDatabaseTest, BoundTextStaysText) {
    TServerDatabase db(data_, seeds_);
    const std::string hostile = "x'); DROP TABLE makes; --";
    db.Prepare("INSERT INTO makes (make_id, name) VALUES (?, ?)").Bind(1, 9).Bind(2, hostile).Execute();
    auto read = db.Prepare("SELECT name FROM makes WHERE make_id = ?");
    read.Bind(1, 9);
    ASSERT_TRUE(read.Step());
    EXPECT_EQ(read.Text(0), hostile);
    auto count = db.Prepare("SELECT COUNT(*) FROM makes");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Int(0), 3);
}

// A transaction begun inside another is a part of it: its roll-back undoes
// its own writes only, its commit keeps them for the outer one's commit, and
// the outer roll-back undoes both.
TEST_F(ServerDatabaseTest, ATransactionInsideAnotherIsAPartOfIt) {
    TServerDatabase db(data_, seeds_);
    const auto insert = [&](int id) {
        db.Prepare("INSERT INTO makes (make_id, name) VALUES (?, 'x')").Bind(1, id).Execute();
    };
    const auto names = [&] {
        auto count = db.Prepare("SELECT COUNT(*) FROM makes");
        count.Step();
        return count.Int(0);
    };
    {
        TSqlTransaction outer(db);
        insert(10);
        {
            TSqlTransaction refused(db);
            insert(11);
        }
        {
            TSqlTransaction kept(db);
            insert(12);
            kept.Commit();
        }
        EXPECT_EQ(names(), 4);
        outer.Commit();
    }
    EXPECT_EQ(names(), 4) << "10 and 12 committed, 11 undone";
    {
        TSqlTransaction outer(db);
        {
            TSqlTransaction inner(db);
            insert(13);
            inner.Commit();
        }
    }
    EXPECT_EQ(names(), 4) << "the outer roll-back undoes the inner commit";
}

// Every thread works on a connection of its own to the file in WAL mode: a
// reader holding a statement open does not keep another thread from writing,
// each sees what the other committed, and a statement may run nested in
// itself while its cached twin is in use.
TEST_F(ServerDatabaseTest, ThreadsHaveConnectionsOfTheirOwnOverTheWALFile) {
    TServerDatabase db(data_, seeds_);
    {
        auto mode = db.Prepare("PRAGMA journal_mode");
        ASSERT_TRUE(mode.Step());
        EXPECT_EQ(mode.Text(0), "wal");
    }

    auto count = [&db] {
        auto q = db.Prepare("SELECT COUNT(*) FROM makes");
        return q.Step() ? q.Int(0) : -1;
    };
    auto reading = db.Prepare("SELECT name FROM makes ORDER BY make_id");
    ASSERT_TRUE(reading.Step());
    sqlite3* otherHandle = nullptr;
    std::thread writer([&] {
        otherHandle = db.Handle();
        db.Prepare("INSERT INTO makes VALUES (3, ?)").Bind(1, "Cedar").Execute();
        EXPECT_EQ(count(), 3);
    });
    writer.join();
    EXPECT_NE(otherHandle, db.Handle());
    EXPECT_EQ(reading.Text(0), "Alder");
    reading.Reset(); // ends this connection's read, which saw the file as it was
    EXPECT_EQ(count(), 3);

    auto outer = db.Prepare("SELECT make_id FROM makes WHERE make_id >= ?1 ORDER BY make_id");
    outer.Bind(1, 2);
    ASSERT_TRUE(outer.Step());
    {
        auto inner = db.Prepare("SELECT make_id FROM makes WHERE make_id >= ?1 ORDER BY make_id");
        inner.Bind(1, 3);
        ASSERT_TRUE(inner.Step());
        EXPECT_EQ(inner.Int(0), 3);
    }
    EXPECT_EQ(outer.Int(0), 2);
    ASSERT_TRUE(outer.Step());
    EXPECT_EQ(outer.Int(0), 3);
}

// A database file that cannot serve stops the start with a message naming the
// file and the fault, instead of a server that fails every call.
TEST_F(ServerDatabaseTest, ADamagedOrForeignDatabaseFailsTheStartClearly) {
    const std::string file = data_ + TServerDatabase::kFileName;
    const struct {
        const char* What;
        std::function<void()> Spoil;
        const char* Says;
    } cases[] = {
        {"garbage", [&] { WriteText(file, std::string(8192, 'g')); }, "is damaged (SQL "},
        {"a missing table",
         [&] {
             TServerDatabase db(data_, seeds_);
             db.ExecuteFixed("ALTER TABLE makes RENAME TO vans");
         },
         "the table \"makes\" is missing"},
        {"a missing column",
         [&] {
             TServerDatabase db(data_, seeds_);
             db.ExecuteFixed("CREATE TABLE m2 (make_id INTEGER PRIMARY KEY); DROP TABLE makes; "
                             "ALTER TABLE m2 RENAME TO makes");
         },
         "the column \"name\" of the table \"makes\" is missing"},
        {"a torn page",
         [&] {
             {
                 TServerDatabase db(data_, seeds_);
                 db.ExecuteFixed("CREATE TABLE filler (t TEXT); CREATE INDEX filler_t ON filler (t)");
                 for (int i = 0; i < 200; ++i)
                     db.Prepare("INSERT INTO filler VALUES (?)")
                         .Bind(1, std::string(300, char('a' + i % 26)))
                         .Execute();
             }
             // Scribble over the middle of the file, past the header.
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
             f << std::string(6000, '\x7F');
         },
         "is damaged ("},
    };
    for (const auto& c : cases) {
        fs::remove_all(data_);
        fs::create_directories(data_);
        c.Spoil();
        try {
            TServerDatabase db(data_, seeds_);
            ADD_FAILURE() << c.What << ": opened";
        } catch (const EServerDatabaseError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(c.Says), std::string::npos) << c.What << ": " << text;
            EXPECT_NE(text.find(file), std::string::npos) << c.What << ": " << text;
            EXPECT_NE(text.find("move the file away"), std::string::npos) << c.What << ": " << text;
        }
    }
    // Moved away, the next start builds a good one again.
    fs::remove(file);
    TServerDatabase rebuilt(data_, seeds_);
    EXPECT_TRUE(rebuilt.WasSeeded());
}

// A file made before the seed files gained a column or an index opens with
// its rows kept, the column added (NULL or its default) and the index built; a
// column SQLite cannot add to rows already there still stops the start, as
// above.
TEST_F(ServerDatabaseTest, AFileOfAnEarlierVersionGetsTheNewColumnsAndIndexesAndKeepsItsRows) {
    const std::string seeds = MakeTempFolder("torvane-seeds-");
    WriteText(seeds + "10-shop.sql", "CREATE TABLE bays (bay_id INTEGER PRIMARY KEY, name TEXT NOT NULL);\n"
                                     "INSERT INTO bays VALUES (1, 'Bay 1');\n");
    { TServerDatabase earlier(data_, seeds); }
    WriteText(seeds + "10-shop.sql", "CREATE TABLE bays (bay_id INTEGER PRIMARY KEY, name TEXT NOT NULL, note TEXT, "
                                     "hours INTEGER NOT NULL DEFAULT 8, label TEXT DEFAULT 'bay');\n"
                                     "CREATE INDEX bays_label ON bays (label COLLATE NOCASE);\n");
    TServerDatabase later(data_, seeds);
    server::TSqlStatement plan = later.Prepare("EXPLAIN QUERY PLAN SELECT bay_id FROM bays WHERE label = ?1 "
                                               "COLLATE NOCASE");
    ASSERT_TRUE(plan.Step());
    EXPECT_NE(plan.Text(3).find("bays_label"), std::string::npos) << plan.Text(3);
    EXPECT_FALSE(later.WasSeeded());
    server::TSqlStatement row = later.Prepare("SELECT name, note, hours, label FROM bays WHERE bay_id = 1");
    ASSERT_TRUE(row.Step());
    EXPECT_EQ(row.Text(0), "Bay 1");
    EXPECT_TRUE(row.IsNull(1));
    EXPECT_EQ(row.Int(2), 8);
    EXPECT_EQ(row.Text(3), "bay");
    fs::remove_all(seeds);
}

TEST(ServerSeeds, TheShippedSeedsBuildADatabase) {
    const std::string folder = MakeTempFolder("torvane-seed-test-");
    {
        TServerDatabase db(folder, server::StandInSeedFolder());
        EXPECT_TRUE(db.WasSeeded());
    }
    {
        // Opened again: it passes the integrity and schema checks.
        TServerDatabase db(folder, server::StandInSeedFolder());
        EXPECT_FALSE(db.WasSeeded());
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace torvane::test
