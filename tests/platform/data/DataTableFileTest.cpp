// Table files: what is written, and files that cannot be read as the table's
// (truncated, damaged, another version, other fields, not a table file).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/data/DAMemDataTable.h"
#include "platform/data/DATableFile.h"
#include "tests/platform/data/DataTestTables.h"
#include "tests/support/TestHome.h"
#include "tests/support/WatchedPipe.h"
#include "utils/CRC32.h"

using namespace torvane;
using torvane::test::AppendRow;

namespace {

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string and no error.
std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the function returns.
void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

// Replaces the trailing CRC-32 with the one of the bytes before it, as a
// writer would: the damage then passes the checksum.
std::string WithValidChecksum(std::string bytes) {
    // Needs at least four bytes, or the subtraction wraps around. When a caller passes a good file
    // plus "xxxx", the cut removes just the x's, so the old checksum stays in as four bytes after
    // the last row, covered by the new one.
    bytes.resize(bytes.size() - 4);
    // CRC-32 starts with all bits set and is inverted at the end; UpdateCRC32 only carries the
    // running value forward, so both steps are done here.
    std::uint32_t crc = 0xFFFFFFFFu;
    UpdateCRC32(bytes.data(), static_cast<std::uint32_t>(bytes.size()), crc);
    crc ^= 0xFFFFFFFFu;
    bytes.append(reinterpret_cast<const char*>(&crc), 4);
    return bytes;
}

// Saving and loading tables share this definition, because a load compares the file's fields with
// the table's. LocalFilePath is the one calculated field, at index 3.
void DefineNotes(TDAMemDataTable& table) {
    TDAFieldDefs fields;
    fields.Add("VehicleId", datInteger).InPrimaryKey = true;
    fields.Add("ApplicationNotes", datString, 750).DisplayLabel = "Application Notes";
    fields.Add("UpdateDate", datDateTime);
    TDAFieldDef& local = fields.Add("LocalFilePath", datString, 500);
    local.Calculated = true;
    table.SetFieldDefs(std::move(fields));
}

// The offset of the row count: magic, version, field count, then per field
// a length-prefixed name, a kind byte and a size.
size_t RowCountOffset(const TDAMemDataTable& table) {
    // For the notes table this gives 16 + (4+9+1+4) + (4+16+1+4) + (4+10+1+4) = 78. The calculated
    // field adds nothing, as it is not in the file.
    size_t offset = 8 + 4 + 4;
    for (const TDAFieldDef& field : table.FieldDefs())
        if (!field.Calculated)
            offset += 4 + field.Name.size() + 1 + 4;
    return offset;
}

} // namespace

// Gives each test an open table of three rows, the file saved from it, and that file's bytes as
// the model from which damaged variants are made. The table stays open, so tests can also check
// what a failed load does to a table in use.
class DataTableFile : public ::testing::Test {
protected:
    void SetUp() override {
        DefineNotes(source_);
        source_.Open();
        // Between them the rows hold a null text and a null date, so nulls pass through the file
        // as well as values.
        AppendRow(source_, {std::int32_t{1}, std::string("Fits with harness"), 45000.5});
        AppendRow(source_, {std::int32_t{2}, TDAValue{}, 45001.0});
        AppendRow(source_, {std::int32_t{3}, std::string("Needs bypass"), TDAValue{}});
        source_.First();
        // AppendRow gives values for the first three fields only, so the calculated field is
        // filled by a separate edit of the first row. Its text is easy to search for in the saved
        // bytes.
        source_.Edit();
        source_.SetString(3, "/tmp/secret-local-path");
        source_.Post();
        file_ = home_.Path() + "Notes.dat";
        source_.SaveToFile(file_);
        good_ = ReadFile(file_);
    }

    // Declared first, so the folder exists before the table and is removed after it.
    test::TestHome home_;
    TDAMemDataTable source_{"NotesTable", "ProductVehicleNotes"};
    std::string file_;
    std::string good_;
};

TEST_F(DataTableFile, SavesAllRowsWithoutCalculatedFields) {
    EXPECT_EQ(good_.substr(0, 8), "TVDTABLE");
    // The name must be missing too, not just the value: a calculated field is left out of the
    // file's field list altogether.
    EXPECT_EQ(good_.find("LocalFilePath"), std::string::npos);
    EXPECT_EQ(good_.find("secret-local-path"), std::string::npos);
    EXPECT_NE(good_.find("Needs bypass"), std::string::npos);

    TDAMemDataTable loaded("NotesTable", "ProductVehicleNotes");
    DefineNotes(loaded);
    loaded.LoadFromFile(file_);
    EXPECT_EQ(test::ShownIntegers(loaded, 0), (std::vector<std::int64_t>{1, 2, 3}));
    loaded.First();
    // The first source row had a path here, so null shows that the load did not bring it along.
    EXPECT_TRUE(loaded.GetIsNull(3));

    // A save replaces the earlier file and leaves nothing beside it.
    source_.SaveToFile(file_);
    // The home holds nothing but the table file, so a temporary file left by the save would raise
    // the count to 2.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(home_.Path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(DataTableFile, UnreadableFilesFailNamingTheFileAndChangeNothing) {
    // Make turns the good bytes into the damaged ones, and Reason is a piece of the message the
    // load must give for them.
    struct TCase {
        const char* Name;
        std::function<std::string(const std::string&)> Make;
        const char* Reason;
    };
    const size_t rowCount = RowCountOffset(source_);
    const std::vector<TCase> cases = {
        {"empty", [](const std::string&) { return std::string(); }, "not a table file"},
        {"foreign", [](const std::string&) { return std::string("<?xml version=\"1.0\"?><Table/>"); },
         "not a table file"},
        {"header only", [](const std::string& g) { return g.substr(0, 12); }, "damaged or truncated"},
        {"cut in half", [](const std::string& g) { return g.substr(0, g.size() / 2); }, "damaged or truncated"},
        {"last byte missing", [](const std::string& g) { return g.substr(0, g.size() - 1); }, "damaged or truncated"},
        {"one byte changed",
         [](std::string g) {
             // Flipping a bit changes the byte whatever its value was, and the length stays the
             // same, so this is damage that a size check cannot find.
             g[g.size() / 2] ^= 0x20;
             return g;
         },
         "damaged or truncated"},
        {"other version",
         [](std::string g) {
             // Byte 8 is the first after the eight of the magic and the low byte of the version.
             // The checksum is not renewed, yet the message must name version 2, so the version
             // has to be judged before the checksum.
             g[8] = 2;
             return g;
         },
         "format version 2"},
        {"row count beyond the bytes",
         [rowCount](std::string g) {
             // With a valid checksum the count gets as far as the row reader, which must measure
             // it against the bytes that are left. 0x7FFFFFFF is the largest positive 32-bit
             // number, so it does not pass for a negative one.
             const std::uint32_t huge = 0x7FFFFFFF;
             std::memcpy(g.data() + rowCount, &huge, 4);
             return WithValidChecksum(g);
         },
         "damaged"},
        {"text length beyond the bytes",
         [](std::string g) {
             // A text is stored behind its four-byte length, so four bytes back from the text is
             // the length to overwrite.
             const size_t at = g.find("Fits with harness") - 4;
             const std::uint32_t huge = 0x7FFFFFF0;
             std::memcpy(g.data() + at, &huge, 4);
             return WithValidChecksum(g);
         },
         "damaged"},
        {"bytes after the last row", [](const std::string& g) { return WithValidChecksum(g + "xxxx"); }, "damaged"},
    };
    for (const TCase& c : cases) {
        const std::string bytes = c.Make(good_);
        WriteFile(file_, bytes);
        // A fresh table that was never opened: after the failure it must still be closed and still
        // willing to fetch from the server.
        TDAMemDataTable table("NotesTable", "ProductVehicleNotes");
        DefineNotes(table);
        try {
            table.LoadFromFile(file_);
            ADD_FAILURE() << c.Name << ": loaded";
        } catch (const EDATableFileError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file_), std::string::npos) << c.Name << ": " << message;
            EXPECT_NE(message.find(c.Reason), std::string::npos) << c.Name << ": " << message;
            EXPECT_NE(message.find("ProductVehicleNotes"), std::string::npos) << c.Name << ": " << message;
        }
        EXPECT_FALSE(table.Active()) << c.Name;
        // A successful load turns remote fetching off, so finding it on shows that the failure
        // came before the table was touched.
        EXPECT_TRUE(table.RemoteFetchEnabled()) << c.Name;
        EXPECT_EQ(ReadFile(file_), bytes) << c.Name << ": the file is only read";
    }
}

// Only a regular file reached by no link is read: a pipe would hold the
// load for good, a link may lead to either, and no table makes a file past
// the bound.
TEST_F(DataTableFile, AnythingButARegularFileWithinTheBoundIsRefusedUnreadWithWhy) {
    test::TWatchedPipe pipe(home_.Path() + "pipe.dat");
    const std::string sparse = home_.Path() + "sparse.dat";
    WriteFile(sparse, good_);
    // The file begins as a good table and is one byte past the limit, so its size is the only
    // ground for refusal. The length is extended without writing the bytes in between.
    std::filesystem::resize_file(sparse, kMaxTableFileBytes + 1);
    const std::string link = home_.Path() + "link.dat";
    // The link leads to a file that loads well by its own name, so the refusal can come only from
    // the link.
    std::filesystem::create_symlink(file_, link);
    const std::string folder = home_.Path() + "folder.dat";
    std::filesystem::create_directory(folder);
    const struct {
        const char* Name;
        std::string File;
        const char* Reason;
    } cases[] = {
        {"pipe", pipe.Path(), "it is no regular file"},
        {"folder", folder, "it is no regular file"},
        {"past the bound", sparse, "it is larger than"},
        {"link to a table file", link, "it is a link"},
        {"missing", home_.Path() + "missing.dat", "it does not exist"},
    };
    for (const auto& c : cases) {
        TDAMemDataTable table("NotesTable", "ProductVehicleNotes");
        DefineNotes(table);
        try {
            table.LoadFromFile(c.File);
            ADD_FAILURE() << c.Name << ": loaded";
        } catch (const EDATableFileError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.File), std::string::npos) << c.Name << ": " << message;
            EXPECT_NE(message.find(c.Reason), std::string::npos) << c.Name << ": " << message;
        }
        EXPECT_FALSE(table.Active()) << c.Name;
    }
    // Opened without waiting to learn what it is, it is never read.
    EXPECT_FALSE(pipe.Read());
}

TEST_F(DataTableFile, AFileOfOtherFieldsIsRefused) {
    // Here the file stays good and the table's definition changes, the reverse of the damage
    // cases.
    struct TCase {
        const char* Name;
        std::function<void(TDAFieldDefs&)> Change;
        const char* Reason;
    };
    const std::vector<TCase> cases = {
        {"another kind", [](TDAFieldDefs& f) { f[0].DataType = datLargeInt; }, "field 0"},
        {"another name", [](TDAFieldDefs& f) { f[1].Name = "Notes"; }, "field 1"},
        {"another size", [](TDAFieldDefs& f) { f[1].Size = 800; }, "field 1"},
        {"one field more", [](TDAFieldDefs& f) { f.Add("RightHandDrive", datBoolean); }, "lacks field"},
        {"one field less",
         [](TDAFieldDefs& f) {
             // Keeps two of the three stored fields and drops the calculated one as well, so the
             // file has one field more than the table can take.
             TDAFieldDefs fewer;
             fewer.Add(f[0]);
             fewer.Add(f[1]);
             f = fewer;
         },
         "more fields"},
    };
    for (const TCase& c : cases) {
        TDAMemDataTable table("NotesTable", "ProductVehicleNotes");
        DefineNotes(table);
        // Has to come before the load: field definitions can be changed only while the table is
        // closed.
        c.Change(table.MutableFieldDefs());
        try {
            table.LoadFromFile(file_);
            ADD_FAILURE() << c.Name << ": loaded";
        } catch (const EDATableFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << c.Name << ": " << e.what();
        }
        EXPECT_FALSE(table.Active()) << c.Name;
    }

    // Differences of case and of calculated fields do not matter.
    TDAMemDataTable table("NotesTable", "ProductVehicleNotes");
    DefineNotes(table);
    table.MutableFieldDefs()[1].Name = "APPLICATIONNOTES";
    table.MutableFieldDefs().Add("OriginalChecksum", datLargeInt).Calculated = true;
    table.LoadFromFile(file_);
    EXPECT_EQ(table.RecordCount(), 3);
}

TEST_F(DataTableFile, AFailedLoadKeepsAnOpenTableAsItWas) {
    // Forty bytes end inside the field list: the header takes 16 and the first field 18, so the
    // cut falls two letters into the second field's name.
    WriteFile(file_, good_.substr(0, 40));
    EXPECT_THROW(source_.LoadFromFile(file_), EDATableFileError);
    EXPECT_TRUE(source_.Active());
    EXPECT_TRUE(source_.RemoteFetchEnabled());
    // The rows must be the old ones, complete and in order, so a load may replace them only once
    // the whole file has been read.
    EXPECT_EQ(test::ShownIntegers(source_, 0), (std::vector<std::int64_t>{1, 2, 3}));

    EXPECT_THROW(source_.LoadFromFile(home_.Path() + "missing.dat"), EDATableFileError);
    EXPECT_EQ(source_.RecordCount(), 3);
}

TEST_F(DataTableFile, SavingAClosedTableOrToAnUnwritablePlaceFails) {
    TDAMemDataTable closed("NotesTable", "ProductVehicleNotes");
    DefineNotes(closed);
    EXPECT_THROW(closed.SaveToFile(home_.Path() + "closed.dat"), EDAException);
    // The refusal has to come before a file is created, so no empty file may be left.
    EXPECT_FALSE(std::filesystem::exists(home_.Path() + "closed.dat"));

    // Saving creates no missing folders. The failure is a file error here, while saving a closed
    // table is an error of the table's state.
    EXPECT_THROW(source_.SaveToFile(home_.Path() + "no-such-folder/Notes.dat"), EDATableFileError);
    EXPECT_EQ(ReadFile(file_), good_);
}
