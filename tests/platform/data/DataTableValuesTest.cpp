// Values of every field kind through the typed setters and getters, null
// handling, the state and read-only checks, and name lookup.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "platform/data/DAMemDataTable.h"
#include "tests/platform/data/DataTestTables.h"
#include "tests/support/TestHome.h"

using namespace torvane;
using torvane::test::AppendRow;
using torvane::test::GetFieldValue;
using torvane::test::SetFieldValue;

namespace {

// The standard fixes the sequence mt19937 gives for a seed, so a failing blob is the same in every
// run.
std::string Bytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Includes the zero byte and both line-end characters, which show up code that treats a blob as
// text.
std::string AllByteValues() {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    return bytes;
}

// One field kind with the values to try. Name also serves as the table's logical name and its file
// name, so it has to be unique among the cases.
struct TKindCase {
    const char* Name;
    TDADataType Type;
    std::int32_t Size;
    std::vector<TDAValue> Values; // each one row; a null row follows
};

// The values sit at the edges of each kind. 4294967295 needs more than 32 bits, and the
// 5000-character text goes into a field of size 50, so the declared size must not cut a text. The
// large blob is 1536 * 1024 bytes.
std::vector<TKindCase> KindCases() {
    using L = std::numeric_limits<std::int64_t>;
    using I = std::numeric_limits<std::int32_t>;
    return {
        {"Integer", datInteger, 0, {I::min(), std::int32_t{-1}, std::int32_t{0}, I::max()}},
        {"AutoInc", datAutoInc, 0, {std::int32_t{1}, I::max()}},
        {"String",
         datString,
         50,
         {std::string(), std::string("plain"), std::string("Ünïcödé — 日本語 ✓"), std::string(5000, 'x')}},
        {"Boolean", datBoolean, 0, {true, false}},
        {"DateTime", datDateTime, 0, {0.0, 45123.75, -693593.5, 2958465.999988426}},
        {"LargeInt", datLargeInt, 0, {L::min(), L::max(), std::int64_t{4294967295}, std::int64_t{0}}},
        {"Blob", datBlob, 0, {std::string(), AllByteValues(), Bytes(1536 * 1024, 7)}},
    };
}

// A table of one field of the kind and a calculated text field.
void DefineKindTable(TDAMemDataTable& table, const TKindCase& c) {
    TDAFieldDefs fields;
    fields.Add("Value", c.Type, c.Size);
    TDAFieldDef& calc = fields.Add("Note", datString, 20);
    calc.Calculated = true;
    table.SetFieldDefs(std::move(fields));
}

// Expects the case's values in order and then one null row, hence the count of values plus one.
// calculatedKept tells whether the table was filled by setters, where the notes remain, or loaded
// from a file, where they must be null.
void ExpectRows(TDAMemDataTable& table, const TKindCase& c, bool calculatedKept) {
    ASSERT_EQ(table.RecordCount(), static_cast<int>(c.Values.size()) + 1) << c.Name;
    table.First();
    for (size_t i = 0; i <= c.Values.size(); ++i, table.Next()) {
        // The index one past the last value stands for the closing null row.
        const TDAValue expected = i < c.Values.size() ? c.Values[i] : TDAValue{};
        EXPECT_EQ(table.GetIsNull(0), IsNull(expected)) << c.Name << " row " << i;
        EXPECT_TRUE(GetFieldValue(table, 0) == expected) << c.Name << " row " << i;
        if (calculatedKept)
            EXPECT_EQ(table.GetString(1), "note " + std::to_string(i));
        else
            EXPECT_TRUE(table.GetIsNull(1)) << "calculated fields are never streamed";
    }
}

} // namespace

TEST(DataTableValues, EveryKindRoundTripsThroughSettersAndAFile) {
    test::TestHome home;
    for (const TKindCase& c : KindCases()) {
        TDAMemDataTable table("KindTable", c.Name);
        DefineKindTable(table, c);
        table.Open();
        // Runs one step past the values to add the null row that ExpectRows looks for.
        for (size_t i = 0; i <= c.Values.size(); ++i) {
            AppendRow(table, {i < c.Values.size() ? c.Values[i] : TDAValue{}});
            // AppendRow has posted the row and left it current, so editing it again reaches the
            // row just added.
            table.Edit();
            table.SetString(1, "note " + std::to_string(i)); // calculated: writable in edit state
            table.Post();
        }
        ExpectRows(table, c, true);

        const std::string file = home.Path() + c.Name + ".dat";
        table.SaveToFile(file);
        TDAMemDataTable loaded("KindTable", c.Name);
        DefineKindTable(loaded, c);
        loaded.LoadFromFile(file);
        EXPECT_TRUE(loaded.Active());
        // Once filled from a file, the table must not go to the server and replace the loaded
        // rows.
        EXPECT_FALSE(loaded.RemoteFetchEnabled());
        ExpectRows(loaded, c, false);
    }
}

TEST(DataTableValues, NullReadsAsZeroValuesAndEmptyTextIsNoNull) {
    TDAMemDataTable table;
    TDAFieldDefs fields;
    fields.Add("I", datInteger);
    fields.Add("S", datString, 10);
    fields.Add("B", datBoolean);
    fields.Add("D", datDateTime);
    fields.Add("L", datLargeInt);
    fields.Add("X", datBlob);
    table.SetFieldDefs(std::move(fields));
    table.Open();
    // With no values given, no setter runs, so the row holds what a new row has when no defaults
    // are defined: nulls.
    AppendRow(table, {});
    EXPECT_EQ(table.GetInteger(0), 0);
    // The getters hide a null behind zero or empty text, so only GetIsNull can tell a null from a
    // real 0 or "".
    EXPECT_EQ(table.GetString(1), "");
    EXPECT_FALSE(table.GetBoolean(2));
    EXPECT_EQ(table.GetDateTime(3), 0.0);
    EXPECT_EQ(table.GetLargeInt(4), 0);
    EXPECT_EQ(table.GetBlob(5), "");
    for (int f = 0; f < 6; ++f)
        EXPECT_TRUE(table.GetIsNull(f));

    table.Edit();
    // Setting an empty text counts as setting a value, so the field stops being null although
    // GetString returns the same as before.
    table.SetString(1, "");
    table.Post();
    EXPECT_FALSE(table.GetIsNull(1));
}

TEST(DataTableValues, SettersOutsideEditOrInsertStateFailAndChangeNothing) {
    TDAMemDataTable table("T", "Things");
    TDAFieldDefs fields;
    fields.Add("Id", datInteger);
    fields.Add("Name", datString, 20);
    table.SetFieldDefs(std::move(fields));
    table.Open();
    AppendRow(table, {std::int32_t{7}, std::string("seven")});

    // AppendRow ends with a post, so the table is back in browse state and setters have to be
    // refused.
    EXPECT_THROW(table.SetInteger(0, 8), EDAException);
    EXPECT_THROW(table.SetString(1, "eight"), EDAException);
    EXPECT_THROW(table.SetIsNull(1, true), EDAException);
    EXPECT_EQ(table.GetInteger(0), 7);
    EXPECT_EQ(table.GetString(1), "seven");
    EXPECT_EQ(table.State(), dsBrowse);
    // Calls the setter again to look at the message, which should tell the caller which states
    // allow a change.
    try {
        table.SetInteger(0, 8);
    } catch (const EDAException& e) {
        EXPECT_NE(std::string(e.what()).find("edit or insert"), std::string::npos) << e.what();
    }

    // Closing goes further than leaving edit state: reading fails as well, where a null field
    // would have given 0.
    table.Close();
    EXPECT_THROW(table.SetInteger(0, 8), EDAException);
    EXPECT_THROW(table.GetInteger(0), EDAException) << "a closed table has no values to read";
}

TEST(DataTableValues, SetIsNullFalseDoesNothingTrueMakesNull) {
    TDAMemDataTable table;
    TDAFieldDefs fields;
    fields.Add("A", datInteger);
    fields.Add("B", datInteger);
    table.SetFieldDefs(std::move(fields));
    table.Open();
    AppendRow(table, {TDAValue{}, std::int32_t{5}});

    table.SetIsNull(0, false); // browse state: still no error, nothing happens
    table.Edit();
    // Passing false cannot undo a null, as there is no value to restore; only setting a value ends
    // it.
    table.SetIsNull(0, false);
    table.SetIsNull(1, false);
    EXPECT_TRUE(table.GetIsNull(0)) << "false leaves a null field null";
    EXPECT_EQ(table.GetInteger(1), 5) << "false leaves a value as it was";
    table.SetIsNull(1, true);
    table.Post();
    EXPECT_TRUE(table.GetIsNull(1));
}

TEST(DataTableValues, ReadOnlyFieldsAndWrongKindsAreRefused) {
    TDAMemDataTable table;
    TDAFieldDefs fields;
    fields.Add("Id", datInteger);
    TDAFieldDef& stamp = fields.Add("CreatedBy", datString, 50);
    // The reference points into the field list, so the flag has to be set before the list is moved
    // into the table.
    stamp.ReadOnly = true;
    table.SetFieldDefs(std::move(fields));
    table.Open();
    // Gives only the Id: a value for the read-only field would go through its setter and be
    // refused.
    AppendRow(table, {std::int32_t{1}});
    // Edit state comes first, so the refusals that follow are due to the field and not to the
    // table's state.
    table.Edit();
    EXPECT_THROW(table.SetString(1, "me"), EDAException);
    EXPECT_THROW(table.SetIsNull(1, true), EDAException);
    EXPECT_THROW(table.SetString(0, "1"), EDAException);
    // Kinds widen in one direction only: an integer field can be read as a large integer but not
    // written as one.
    EXPECT_THROW(table.SetLargeInt(0, 1), EDAException);
    EXPECT_THROW(table.GetBoolean(0), EDAException);
    // The table has two fields, so index 5 is out of range and must throw rather than read past
    // the list.
    EXPECT_THROW(table.GetInteger(5), EDAException);
    EXPECT_EQ(table.GetLargeInt(0), 1) << "an integer field reads widened";
    table.Cancel();
    EXPECT_TRUE(table.GetIsNull(1));
}

TEST(DataTableValues, DefaultsFillNewRowsAndBadDefaultsAreRefused) {
    TDAMemDataTable table;
    TDAFieldDefs fields;
    // Defaults are given as text whatever the field's kind and turned into a value of that kind:
    // "100" reads back as the integer 100.
    fields.Add("Order", datInteger).DefaultValue = "0";
    fields.Add("WidthHint", datInteger).DefaultValue = "100";
    fields.Add("Required", datBoolean).DefaultValue = "False";
    fields.Add("Caption", datString, 50);
    table.SetFieldDefs(std::move(fields));
    table.Open();
    table.Append();
    // The default is already there before Post, so code filling in a new row can see it and change
    // it.
    EXPECT_EQ(table.GetInteger(1), 100);
    table.Post();
    EXPECT_EQ(table.GetInteger(0), 0);
    EXPECT_FALSE(table.GetIsNull(2));
    EXPECT_FALSE(table.GetBoolean(2));
    EXPECT_TRUE(table.GetIsNull(3));

    TDAFieldDefs bad;
    // A default that does not fit the kind is refused when the field is added, and the list stays
    // empty, so the error does not wait for the first new row.
    TDAFieldDef field;
    field.Name = "N";
    field.DataType = datInteger;
    field.DefaultValue = "ten";
    EXPECT_THROW(bad.Add(field), EDAException);
    EXPECT_EQ(bad.Count(), 0);
}

TEST(DataTableValues, NamesAreFoundWithoutCase) {
    TDAMemDataTable table;
    TDAFieldDefs fields;
    fields.Add("ProductFeature", datString, 150).DisplayLabel = "Product Feature";
    fields.Add("value", datBoolean);
    table.SetFieldDefs(std::move(fields));
    EXPECT_EQ(table.FieldDefs().IndexOf("Value"), 1);
    EXPECT_EQ(table.FieldDefs().IndexOf("PRODUCTFEATURE"), 0);
    // IndexOf answers -1 for an unknown name, while FieldIndex throws, so callers that need the
    // field can skip the check.
    EXPECT_EQ(table.FieldDefs().IndexOf("Missing"), -1);
    EXPECT_THROW(table.FieldDefs().FieldIndex("Missing"), EDAException);
    EXPECT_EQ(table.FieldDefs()[1].Caption(), "value") << "no label: the name";
    EXPECT_EQ(table.FieldDefs()[0].Caption(), "Product Feature");
    EXPECT_THROW(table.MutableFieldDefs().Add("VALUE", datInteger), EDAException) << "names differ only in case";

    table.Params().Add("ProductId");
    // Parameter names match without case like field names, and an unknown one throws instead of
    // being created.
    table.ParamByName("productid").SetValue(12);
    EXPECT_EQ(table.Params()[0].Value, 12);
    EXPECT_THROW(table.ParamByName("AccessoryId"), EDAException);

    table.Open();
    AppendRow(table, {std::string("Waterproof"), true});
    AppendRow(table, {std::string("Remote"), false});
    EXPECT_TRUE(table.Locate("productFEATURE", std::string("Remote")));
    // Rows count from 0, so the second one is 1. The failed search that follows must leave this
    // position alone.
    EXPECT_EQ(table.CurrentRow(), 1);
    EXPECT_FALSE(table.Locate("ProductFeature", std::string("remote"))) << "values compare exactly";
    EXPECT_EQ(table.CurrentRow(), 1);
    EXPECT_THROW(table.MutableFieldDefs(), EDAException) << "fields do not change while open";
}

TEST(DataTableValues, EditAppendPostAndCancel) {
    TDAMemDataTable table;
    TDAFieldDefs fields;
    fields.Add("Id", datInteger);
    table.SetFieldDefs(std::move(fields));
    table.Open();
    AppendRow(table, {std::int32_t{1}});
    AppendRow(table, {std::int32_t{2}});
    EXPECT_EQ(table.CurrentRow(), 1) << "a posted new row becomes current";

    table.First();
    table.Edit();
    table.SetInteger(0, 10);
    // ValueAt already sees the unposted change, and the Cancel that follows has to bring back the
    // stored 1.
    EXPECT_EQ(table.ValueAt(0, 0), TDAValue(std::int32_t{10})) << "the row being edited shows its new value";
    table.Cancel();
    EXPECT_EQ(table.GetInteger(0), 1);

    table.Edit();
    table.SetInteger(0, 10);
    table.Next(); // moving off posts
    EXPECT_EQ(table.State(), dsBrowse);
    // The row left by Next keeps its 10. ShownIntegers starts from the first row itself, so the
    // current position does not matter.
    EXPECT_EQ(test::ShownIntegers(table, 0), (std::vector<std::int64_t>{10, 2}));

    table.Append();
    // A new row that is cancelled before it is posted leaves no trace in the count.
    table.Cancel();
    EXPECT_EQ(table.RecordCount(), 2);
    // The cancel has ended insert state, and with nothing being edited or added, Post is an error
    // rather than a silent no-op.
    EXPECT_THROW(table.Post(), EDAException);
}
