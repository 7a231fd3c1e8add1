// The FileData stream of Documents2: on a table, writes reach the row only in
// edit or insert state; on a business processor, every write becomes the
// change's new value. Reading refills the one stream with exactly the current
// value, except inside a batched update, which keeps the pending bytes.
#include <gtest/gtest.h>

#include <optional>

#include "content/tables/ContentTableRules.h"
#include "content/tables/Documents2Server_Intf.h"
#include "content/tables/uClientBusinessLogic.h"
#include "platform/data/DAMemDataTable.h"

using namespace torvane;

namespace {

// Index of FileData in the Documents2 schema, counted from 0; a field inserted before it would
// shift this.
constexpr int kFileData = 13;

// Three rows cover the cases: a long value with a zero byte inside, a shorter one, and a null.
class FileDataOnTable : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the rules id is set, which is looked up among the registered classes.
        RegisterContentTableRules();
        table_.SetFieldDefs(Documents2Client_Intf::Schema().FieldDefs());
        table_.SetBusinessRulesID(uClientBusinessLogic::FindClientRules("Documents2")->RulesId);
        table_.Open();
        // The length is explicit because of the zero byte: 8 bytes before it, the byte itself and
        // 16 after make 25.
        AddRow(1, std::string("%PDF-1.4\0 a long document", 25));
        AddRow(2, "GIF89a");
        AddRow(3, std::nullopt);
        // Puts the table on row 1, where each test starts.
        table_.First();
    }

    void AddRow(std::int32_t id, const std::optional<std::string>& bytes) {
        table_.Append();
        table_.SetInteger(0, id);
        // Without bytes the field is never set, which leaves it null rather than empty.
        if (bytes)
            table_.SetBlob(kFileData, *bytes);
        table_.Post();
    }

    // Asks the table anew on each call, so the result belongs to the rules object bound at that
    // moment.
    IhvDocuments& Documents() { return InterfaceCast<IhvDocuments>(table_); }

    TDAMemDataTable table_{"ProductDocumentDetailsTable", "Documents2"};
};

} // namespace

TEST_F(FileDataOnTable, WritesReachTheRowAfterEachWriteOnlyInEditOrInsertState) {
    auto stream = Documents().GetFileDataValue();
    // Moves to the end, so that a stored write would lengthen the row's value to 26 bytes.
    stream->SetPosition(stream->Size());
    stream->Write("!", 1);
    EXPECT_EQ(table_.GetBlob(kFileData), std::string("%PDF-1.4\0 a long document", 25)) << "browse state";

    Documents().Edit();
    // Reading again refills the stream from the row, which drops the "!" written in browse state
    // and returns to position 0.
    stream = Documents().GetFileDataValue();
    stream->Write("%PDF-2.0", 8);
    // Only the first eight bytes are overwritten; the zero byte and the text after it stay, still
    // 25 in all.
    EXPECT_EQ(table_.GetBlob(kFileData), std::string("%PDF-2.0\0 a long document", 25));
    stream->SetSize(8);
    EXPECT_EQ(table_.GetBlob(kFileData), "%PDF-2.0") << "a size change is a change too";
    Documents().Post();
    EXPECT_EQ(table_.GetBlob(kFileData), "%PDF-2.0");

    Documents().Append();
    table_.SetInteger(0, 4);
    stream = Documents().GetFileDataValue();
    EXPECT_EQ(stream->Size(), 0u) << "a new row has no bytes";
    // No blob is set on the table here; the write alone has to carry the bytes into the new row.
    stream->Write("PNG", 3);
    Documents().Post();
    EXPECT_EQ(table_.GetBlob(kFileData), "PNG");
}

TEST_F(FileDataOnTable, EachReadHoldsExactlyTheCurrentRowsBytesAtPositionZero) {
    auto first = Documents().GetFileDataValue();
    EXPECT_EQ(first->Bytes(), std::string("%PDF-1.4\0 a long document", 25));
    EXPECT_EQ(first->Position(), 0u);
    // Moved away from 0, so that the position check after the next read means something.
    first->SetPosition(10);
    table_.Next();
    auto second = Documents().GetFileDataValue();
    // Since it is the same object, the earlier pointer now shows the new row's bytes too.
    EXPECT_EQ(second.get(), first.get()) << "one stream for the table";
    EXPECT_EQ(second->Bytes(), "GIF89a") << "no tail of the longer value before";
    EXPECT_EQ(second->Position(), 0u);
    table_.Next();
    EXPECT_TRUE(Documents().GetFileDataIsNull());
    EXPECT_EQ(Documents().GetFileDataValue()->Size(), 0u) << "null reads as an empty stream";
}

TEST_F(FileDataOnTable, AReadInsideABatchedUpdateReturnsThePendingBytes) {
    Documents().Edit();
    auto stream = Documents().GetFileDataValue();
    stream->BeginUpdate();
    stream->SetSize(0);
    stream->Write("JFIF", 4);
    stream->Write("....", 4);
    EXPECT_EQ(table_.GetBlob(kFileData).size(), 25u) << "nothing stored while the update is open";
    // Refilling from the row here would lose the eight pending bytes, so the read only moves the
    // position back to 0.
    auto again = Documents().GetFileDataValue();
    EXPECT_EQ(again->Bytes(), "JFIF....");
    EXPECT_EQ(again->Position(), 0u);
    stream->EndUpdate();
    EXPECT_EQ(table_.GetBlob(kFileData), "JFIF....") << "stored once, whole, at the end";
    Documents().Post();
}

TEST_F(FileDataOnTable, AStreamKeptPastItsRulesObjectStoresNothing) {
    Documents().Edit();
    auto stream = Documents().GetFileDataValue();
    Documents().Cancel();
    table_.SetBusinessRulesID("");
    // The table is edited directly, so the late write meets a table in edit state and is not kept
    // out by browse state.
    table_.Edit();
    stream->Write("late", 4);
    // The size is that of row 1's original value.
    EXPECT_EQ(table_.GetBlob(kFileData).size(), 25u);
    table_.Cancel();
}

namespace {

class FileDataOnProcessor : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterContentTableRules();
        // The change gets every field of the schema by name, as its values are set and read by
        // name below.
        for (const TContentField& field : Documents2Client_Intf::Schema().Fields)
            change_.AddField(field.Def.Name);
        processor_.SetBusinessRulesID("{288DAE2A-77F5-49D0-84E7-2F11B956AE14}");
        // The processor gets a pointer to the fixture's own change, so the tests see each write in
        // change_ directly.
        processor_.SetCurrentChange(&change_);
    }

    TDocuments2BusinessProcessorRules& Rules() {
        // The cast to a reference throws if another class is registered under the id.
        return dynamic_cast<TDocuments2BusinessProcessorRules&>(*processor_.BusinessRules());
    }

    // Declared before the processor, so it is destroyed after it and the pointer given in SetUp
    // stays valid.
    TDADeltaChange change_;
    TDABusinessProcessor processor_;
};

} // namespace

TEST_F(FileDataOnProcessor, EveryWriteBecomesTheChangesNewValue) {
    change_.SetOldValue("FileData", std::string("old bytes"));
    change_.SetNewValue("FileData", std::string("new bytes, longer"));
    // The processor's rules answer the typed table interface as well; through it FileData means
    // the new value.
    IDocuments2& typed = *dynamic_cast<IDocuments2*>(Rules().QueryInterface(IDocuments2::IID));
    auto stream = typed.GetFileDataValue();
    EXPECT_EQ(stream->Bytes(), "new bytes, longer");
    // Overwrites the first three bytes from position 0 and leaves the rest.
    stream->Write("NEW", 3);
    EXPECT_EQ(change_.NewValue("FileData"), TDAValue(std::string("NEW bytes, longer")));
    stream->SetSize(3);
    EXPECT_EQ(change_.NewValue("FileData"), TDAValue(std::string("NEW")));
    EXPECT_EQ(change_.OldValue("FileData"), TDAValue(std::string("old bytes")));

    // Set past the stream, which still holds "NEW"; the next read must pick up the shorter value.
    change_.SetNewValue("FileData", std::string("ab"));
    EXPECT_EQ(typed.GetFileDataValue()->Bytes(), "ab") << "exactly the value, no tail";

    auto old = Rules().GetOldFileDataValue();
    EXPECT_EQ(old->Bytes(), "old bytes");
    EXPECT_EQ(old->Position(), 9u) << "positioned after the written bytes";
    EXPECT_NE(old.get(), stream.get()) << "a new stream for each old value";
    // The old value's stream is only a copy for reading, so writing to it leaves the change alone.
    old->Write("x", 1);
    EXPECT_EQ(change_.OldValue("FileData"), TDAValue(std::string("old bytes"))) << "it stores nothing";

    // False does not touch the value; only true sets it to null.
    Rules().SetFileDataIsNull(false);
    EXPECT_FALSE(Rules().GetFileDataIsNull());
    Rules().SetFileDataIsNull(true);
    EXPECT_TRUE(Rules().GetFileDataIsNull());
    EXPECT_EQ(typed.GetFileDataValue()->Size(), 0u);
}

TEST_F(FileDataOnProcessor, AReadInsideAnUpdateLeavesTheChangeUntilTheUpdateEnds) {
    change_.SetNewValue("FileData", std::string("stored"));
    auto stream = Rules().GetFileDataValue();
    stream->BeginUpdate();
    stream->SetSize(0);
    stream->Write("pending", 7);
    // As on a table, a read during the update keeps the pending bytes and goes back to position 0.
    auto again = Rules().GetFileDataValue();
    EXPECT_EQ(again->Bytes(), "pending");
    EXPECT_EQ(again->Position(), 0u);
    EXPECT_EQ(change_.NewValue("FileData"), TDAValue(std::string("stored")));
    stream->EndUpdate();
    EXPECT_EQ(change_.NewValue("FileData"), TDAValue(std::string("pending")));
}

TEST_F(FileDataOnProcessor, ANullOldValueReadsEmptyAndAValueOfAnotherKindFails) {
    // No old value has been set on this change, and that counts as null.
    EXPECT_TRUE(Rules().GetOldFileDataIsNull());
    auto old = Rules().GetOldFileDataValue();
    EXPECT_EQ(old->Size(), 0u);
    EXPECT_EQ(old->Position(), 0u);

    change_.SetNewValue("FileData", std::int32_t{5});
    change_.SetOldValue("FileData", 45000.5);
    // Caught by hand because the message is checked too: it must name the kind found.
    try {
        Rules().GetFileDataValue();
        // Reached only if the read did not throw.
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_NE(std::string(e.what()).find("Integer"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Rules().GetOldFileDataValue(), EConvertError);
}
