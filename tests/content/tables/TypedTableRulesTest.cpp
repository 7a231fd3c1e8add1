// The typed accessors of every content table, walked through the generated
// operation tables: each reaches the field at its position in the table's
// field list, with the typed rules class and with the client rules class
// bound to the table alike.
#include <gtest/gtest.h>

#include "content/tables/ContentTableRules.h"
#include "content/tables/ContentTableSchemas.h"
#include "content/tables/HorizontalColumnsClient_Intf.h"
#include "content/tables/uClientBusinessLogic.h"
#include "platform/data/DAMemDataTable.h"
#include "tests/content/tables/ContentTableTestValues.h"

using namespace torvane;
using test::AsRead;
using test::SampleValue;

namespace {

class TypedTables : public ::testing::Test {
protected:
    // Runs again before each test of the fixture, and before OpenTable binds a table to a rules
    // id.
    void SetUp() override { RegisterContentTableRules(); }
};

// A memory table of the schema, open, bound to the rules under rulesId.
std::unique_ptr<TDAMemDataTable> OpenTable(const TContentTableSchema& schema, const std::string& rulesId) {
    // The caller owns the table. Interfaces queried from it are plain pointers or references into
    // it and must not outlive it.
    auto table = std::make_unique<TDAMemDataTable>(schema.ComponentName, schema.LogicalName);
    table->SetFieldDefs(schema.FieldDefs());
    table->SetBusinessRulesID(rulesId);
    table->Open();
    return table;
}

// Appends a row through the typed setters, each field its own value, and
// checks every accessor against the field at its position. A field the rules
// compute (LocalChecksum, here of no file) reads 0 whatever it holds.
void CheckAccessors(const TContentTableSchema& schema, const std::string& rulesId, const std::string& computed = "") {
    SCOPED_TRACE(schema.LogicalName + " with rules " + rulesId);
    auto table = OpenTable(schema, rulesId);
    IDAUnknown* typed = table->QueryInterface(schema.InterfaceId);
    // A failed ASSERT leaves this function but not the loop that calls it, so the remaining tables
    // are still checked.
    ASSERT_NE(typed, nullptr);

    table->Append();
    // A new row starts with the defaults, the others null.
    for (size_t i = 0; i < schema.Fields.size(); ++i) {
        const TContentField& field = schema.Fields[i];
        // An empty default text means that the field starts null. Otherwise the text is parsed
        // into the field's own data type, so that it can be compared with what the accessors
        // return.
        const TDAValue start =
            field.Def.DefaultValue.empty() ? TDAValue() : ParseDefaultValue(field.Def.DefaultValue, field.Def.DataType);
        EXPECT_EQ(field.Access.GetIsNull(*typed), IsNull(start)) << field.Def.Name;
        // A typed getter has no way to return null, so the expected value goes through AsRead,
        // which turns the null start into what the getter gives for that type.
        EXPECT_EQ(field.Access.GetValue(*typed), AsRead(field.Def.DataType, start)) << field.Def.Name;
    }
    // Stays null for fields that have no setter or are read-only, and the check after Post skips
    // those.
    std::vector<TDAValue> written(schema.Fields.size());
    for (size_t i = 0; i < schema.Fields.size(); ++i) {
        const TContentField& field = schema.Fields[i];
        const int position = static_cast<int>(i);
        if (!field.Access.SetValue)
            continue;
        const TDAValue value = SampleValue(field.Def.DataType, position);
        if (field.Def.ReadOnly) {
            EXPECT_THROW(field.Access.SetValue(*typed, value), EDAException) << field.Def.Name;
            continue;
        }
        field.Access.SetValue(*typed, value);
        written[i] = value;
        // Checked through the table by position and not through the typed getter: a setter and a
        // getter that both went to the same wrong field would otherwise agree with each other.
        EXPECT_EQ(table->GetValue(position), value) << field.Def.Name << " is set at position " << position;
    }
    table->Post();
    table->First();
    for (size_t i = 0; i < schema.Fields.size(); ++i) {
        const TContentField& field = schema.Fields[i];
        const TDAValue expected = written[i];
        if (IsNull(expected))
            continue;
        EXPECT_FALSE(field.Access.GetIsNull(*typed)) << field.Def.Name;
        // The computed field is expected to read as null does, although the check by position
        // above found the written sample in the row.
        const TDAValue read = field.Def.Name == computed ? AsRead(field.Def.DataType, {}) : expected;
        EXPECT_EQ(field.Access.GetValue(*typed), read) << field.Def.Name << " reads position " << i;
    }

    // Set<Field>IsNull: false changes nothing, null or not; true makes null.
    table->Edit();
    for (size_t i = 0; i < schema.Fields.size(); ++i) {
        const TContentField& field = schema.Fields[i];
        const int position = static_cast<int>(i);
        const TDAValue before = table->GetValue(position);
        // Read-only fields take this call too, since false has nothing to write. The calls with
        // true are kept to the writable ones.
        field.Access.SetIsNull(*typed, false);
        EXPECT_EQ(table->GetValue(position), before) << field.Def.Name;
        if (field.Def.ReadOnly)
            continue;
        field.Access.SetIsNull(*typed, true);
        EXPECT_TRUE(table->GetIsNull(position)) << field.Def.Name;
        EXPECT_TRUE(field.Access.GetIsNull(*typed)) << field.Def.Name;
        field.Access.SetIsNull(*typed, false);
        EXPECT_TRUE(table->GetIsNull(position)) << field.Def.Name << " stays null";
    }
    // Drops the edit, so the nulls set above are not posted.
    table->Cancel();
}

} // namespace

TEST_F(TypedTables, EveryAccessorReachesTheFieldAtItsPositionWithTheTypedRules) {
    for (const TContentTableSchema* schema : ContentTableSchemas())
        CheckAccessors(*schema, schema->RulesId);
}

TEST_F(TypedTables, EveryAccessorReachesTheFieldAtItsPositionWithTheClientRules) {
    for (const auto& entry : uClientBusinessLogic::ClientRules()) {
        const TContentTableSchema* schema = FindContentTableSchema(entry.TableName);
        ASSERT_NE(schema, nullptr) << entry.TableName;
        // Of the client rules, those of Documents2 have a computed field. For the other tables the
        // name is empty and each field must read back what was written.
        CheckAccessors(*schema, entry.RulesId, entry.TableName == "Documents2" ? "LocalChecksum" : "");
    }
}

TEST_F(TypedTables, TheFifthColumnsAccessorGroupReadsWidthHintWithItsDefault) {
    const TContentTableSchema& schema = HorizontalColumnsClient_Intf::Schema();
    auto table = OpenTable(schema, uClientBusinessLogic::FindClientRules("HorizontalColumns")->RulesId);
    IHorizontalColumns& columns = InterfaceCast<IHorizontalColumns>(*table);
    EXPECT_TRUE(columns.IsEmpty());
    columns.Append();
    columns.SetColumnIdValue(7);
    columns.SetCaptionValue("Wire colour");
    columns.Post();
    // Each field before it takes four names, for getting and setting the value and the null flag,
    // so the group of field 4 starts at 4 * 4 = 16 with its value getter.
    EXPECT_EQ(schema.FieldOperations[4 * 4], "GetWidthHintValue");
    // WidthHint was never set: the 100 is the default that Append put into the new row.
    EXPECT_EQ(columns.GetWidthHintValue(), 100);
    // std::get also checks the type held, as it throws if the value is not a 32-bit integer.
    EXPECT_EQ(std::get<std::int32_t>(schema.Fields[4].Access.GetValue(columns)), 100);
    EXPECT_EQ(columns.GetOrderValue(), 0);
    EXPECT_EQ(columns.GetRecordCount(), 1);
}

TEST_F(TypedTables, AccessorsWithoutACurrentRowOrOnAClosedTableBehaveAsTheTableDoes) {
    const TContentTableSchema& schema = HorizontalColumnsClient_Intf::Schema();
    auto table = OpenTable(schema, schema.RulesId);
    IHorizontalColumns& columns = InterfaceCast<IHorizontalColumns>(*table);
    EXPECT_TRUE(columns.GetCaptionIsNull()) << "an empty table reads null";
    EXPECT_EQ(columns.GetCaptionValue(), "");
    // Reading without a row is allowed, but writing needs a preceding Append or Edit.
    EXPECT_THROW(columns.SetCaptionValue("x"), EDAException) << "not in edit state";
    columns.Close();
    // Closed differs from empty: the open table without rows gave null and "" above, while here
    // even a read throws.
    EXPECT_THROW(columns.GetWidthHintValue(), EDAException);
}
