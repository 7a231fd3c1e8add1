// LocalChecksum of the client rules of Documents2: the CRC-32 of the file at
// LocalFilePath, read again on every call and never from the row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/tables/ContentTableRules.h"
#include "content/tables/Documents2Client_Intf.h"
#include "content/tables/uClientBusinessLogic.h"
#include "platform/data/DAMemDataTable.h"
#include "tests/support/TestHome.h"

using namespace torvane;

namespace {

// The stream is a temporary, destroyed at the end of the statement, so the bytes are flushed and
// the file is closed before the next read. Binary mode keeps the bytes unaltered, which a checksum
// over them needs, and trunc drops the longer content of an earlier call.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class LocalChecksum : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterContentTableRules();
        folder_ = test::MakeTempFolder("torvane-checksum-");
        table_.SetFieldDefs(FindSchema().FieldDefs());
        table_.SetBusinessRulesID(uClientBusinessLogic::FindClientRules("Documents2")->RulesId);
        table_.Open();
        IDocuments2& documents = InterfaceCast<IDocuments2>(table_);
        documents.Append();
        documents.SetDocumentIdValue(42);
        // The row's own value, which the rules never read.
        documents.SetLocalChecksumValue(77);
        documents.Post();
    }

    void TearDown() override { std::filesystem::remove_all(folder_); }

    static const TContentTableSchema& FindSchema() { return Documents2Client_Intf::Schema(); }

    // Changes the single row that SetUp appended, so a path set earlier in the same test is
    // replaced.
    void SetPath(const std::string& path) {
        IDocuments2& documents = InterfaceCast<IDocuments2>(table_);
        documents.Edit();
        documents.SetLocalFilePathValue(path);
        documents.Post();
    }

    std::int64_t Read() { return InterfaceCast<IhvDocuments>(table_).GetLocalChecksumValue(); }

    std::string folder_;
    TDAMemDataTable table_{"ProductDocumentDetailsTable", "Documents2"};
};

} // namespace

TEST_F(LocalChecksum, WithoutAFileItReadsZero) {
    WriteFile(folder_ + "empty.pdf", "");
    // Four ways to have nothing to sum: no path, no such file, a file of no bytes, whose CRC-32 is
    // 0 anyway, and a folder.
    const std::vector<std::string> paths = {"", folder_ + "missing.pdf", folder_ + "empty.pdf", folder_};
    for (const std::string& path : paths) {
        SetPath(path);
        EXPECT_EQ(Read(), 0) << "'" << path << "'";
    }
}

TEST_F(LocalChecksum, ReadsTheFileAfreshOnEveryCallAsANonNegativeNumber) {
    const std::string path = folder_ + "42.jpg";
    WriteFile(path, "123456789");
    SetPath(path);
    // 0xCBF43926 is 3421780262. Squeezed into a signed 32-bit number it would read -873187034, so
    // the value has to be widened without its sign.
    EXPECT_EQ(Read(), 0xCBF43926LL) << "the top bit set, still positive";
    EXPECT_EQ(InterfaceCast<IDocuments2>(table_).GetLocalChecksumValue(), 0xCBF43926LL)
        << "the override is reached through the typed interface too";

    WriteFile(path, "a");
    EXPECT_EQ(Read(), 0xE8B7BE43LL) << "a replaced file, no change to the row";
    // Reads by position, past the typed accessor and its override. The 15 follows the field order
    // of the schema and moves with it.
    EXPECT_EQ(table_.GetLargeInt(15), 77) << "the row keeps its own value";
    std::filesystem::remove(path);
    // The row still names the removed file, so a remembered checksum would show here.
    EXPECT_EQ(Read(), 0);
}
