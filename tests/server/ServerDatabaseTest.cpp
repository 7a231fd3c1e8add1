// The stand-in server's database: built once from the seed files, atomically,
// and queried with bound parameters only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/ServerDatabase.h"
#include "tests/support/TestHome.h"

namespace torvane::test {
namespace {

namespace fs = std::filesystem;
using server::EServerDatabaseError;
using server::TServerDatabase;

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

TEST(ServerSeeds, TheShippedSeedsBuildADatabase) {
    const std::string folder = MakeTempFolder("torvane-seed-test-");
    {
        TServerDatabase db(folder, TORVANE_SERVER_SEED_DIR);
        EXPECT_TRUE(db.WasSeeded());
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace torvane::test
