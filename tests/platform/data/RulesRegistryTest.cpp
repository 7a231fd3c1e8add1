// The rules registries, rules objects bound to tables, interface queries by
// GUID and the business-processor rules base.
#include <gtest/gtest.h>

#include "platform/data/DABusinessProcessor.h"
#include "platform/data/DADataTableRules.h"
#include "platform/data/DAMemDataTable.h"
#include "platform/data/DARulesRegistry.h"
#include "tests/platform/data/DataTestTables.h"

using namespace torvane;

namespace {

// Two interfaces that share one GUID, each asked only of its own table.
class IColumnsTest : public virtual IDAStronglyTypedDataTable {
public:
    inline static const TGUID IID = StringToGUID("{7CA5C479-BB2D-4455-B97D-D7A55C135127}");
    virtual std::int32_t GetWidthHintValue() = 0;
};

// Since the GUID is shared, a GUID match alone does not tell which interface an object has; the
// C++ type must be checked as well.
class IRowsTest : public virtual IDAStronglyTypedDataTable {
public:
    inline static const TGUID IID = IColumnsTest::IID;
    virtual std::string GetCaptionValue() = 0;
};

// No rules class here answers this GUID, which makes it the case of a query that fails outright.
class IUnofferedTest : public virtual IDAUnknown {
public:
    inline static const TGUID IID = StringToGUID("{00000000-0000-0000-0000-0000000000AB}");
};

// Raised by the rules constructors and lowered by their destructors, so a test can see when a
// table creates and frees its rules object.
int liveRules = 0;

// Typed accessors reach fields by position, as generated rules do.
class TColumnsTestRules : public TDADataTableRules, public virtual IColumnsTest {
public:
    explicit TColumnsTestRules(TDAMemDataTable& table) : TDADataTableRules(table) { ++liveRules; }
    ~TColumnsTestRules() override { --liveRules; }
    // Its own GUID is tried first and the rest goes to the base, so the interfaces the base
    // answers stay reachable.
    IDAUnknown* QueryInterface(const TGUID& iid) override {
        if (IDAUnknown* answer = AnswerInterface<IColumnsTest>(this, iid))
            return answer;
        return TDADataTableRules::QueryInterface(iid);
    }
    // Field 4 is WidthHint in DefineColumns. Reordering the fields there would make this read
    // another column without any error about the name.
    std::int32_t GetWidthHintValue() override { return Table().GetInteger(4); }
};

class TRowsTestRules : public TDADataTableRules, public virtual IRowsTest {
public:
    explicit TRowsTestRules(TDAMemDataTable& table) : TDADataTableRules(table) { ++liveRules; }
    ~TRowsTestRules() override { --liveRules; }
    IDAUnknown* QueryInterface(const TGUID& iid) override {
        if (IDAUnknown* answer = AnswerInterface<IRowsTest>(this, iid))
            return answer;
        return TDADataTableRules::QueryInterface(iid);
    }
    std::string GetCaptionValue() override { return Table().GetString(2); }
};

// A second class registered under an id already taken.
class TColumnsTestRules2 : public TColumnsTestRules {
public:
    using TColumnsTestRules::TColumnsTestRules;
    std::int32_t GetWidthHintValue() override { return -TColumnsTestRules::GetWidthHintValue(); }
};

// Ids are matched as exact text, braces and upper case included.
const std::string kColumnsId = "{7A1AD3B2-39C7-4935-8F08-DDBD4B117219}";
const std::string kRowsId = "{B8AE629E-7C32-4833-B9DC-4CC41DA390D0}";

// The order is part of the contract: the rules classes read Caption as field 2 and WidthHint as
// field 4.
void DefineColumns(TDAMemDataTable& table) {
    TDAFieldDefs fields;
    fields.Add("ColumnId", datAutoInc);
    fields.Add("GroupId", datInteger);
    fields.Add("Caption", datString, 50);
    fields.Add("Order", datInteger).DefaultValue = "0";
    fields.Add("WidthHint", datInteger).DefaultValue = "100";
    table.SetFieldDefs(std::move(fields));
}

class RulesRegistry : public ::testing::Test {
protected:
    // Runs before each test and registers the same ids again. That does no harm because a later
    // registration replaces the earlier one.
    void SetUp() override {
        RegisterDataTableRules<TColumnsTestRules>(kColumnsId);
        RegisterDataTableRules<TRowsTestRules>(kRowsId);
    }
};

} // namespace

TEST_F(RulesRegistry, SettingTheIdBindsOneRulesObjectAndFreesThePrevious) {
    {
        TDAMemDataTable table("HorizontalColumnTable", "HorizontalColumns");
        // Setting the id creates the rules object at once; no access to the table is needed first.
        table.SetBusinessRulesID(kColumnsId);
        EXPECT_EQ(liveRules, 1);
        TDADataTableRules* first = table.BusinessRules();
        ASSERT_NE(dynamic_cast<TColumnsTestRules*>(first), nullptr);
        EXPECT_EQ(&first->Table(), &table);
        table.SetBusinessRulesID(kColumnsId);
        EXPECT_EQ(table.BusinessRules(), first) << "the same id keeps its object";
        table.SetBusinessRulesID(kRowsId);
        // The count stays at 1 because the columns rules are freed when the rows rules take their
        // place.
        EXPECT_EQ(liveRules, 1);
        EXPECT_NE(dynamic_cast<TRowsTestRules*>(table.BusinessRules()), nullptr);
        table.SetBusinessRulesID("");
        EXPECT_EQ(liveRules, 0);
        EXPECT_EQ(table.BusinessRules(), nullptr);
        // Binds once more so that the end of the block has an object for the table's destructor to
        // free.
        table.SetBusinessRulesID(kColumnsId);
    }
    EXPECT_EQ(liveRules, 0) << "the table frees its rules";
}

TEST_F(RulesRegistry, AnUnregisteredIdFailsAndChangesNothing) {
    TDAMemDataTable table("HorizontalColumnTable", "HorizontalColumns");
    table.SetBusinessRulesID(kColumnsId);
    TDADataTableRules* bound = table.BusinessRules();
    // Near misses are among the ids: kColumnsId cut to 37 characters lacks its closing brace, and
    // kRowsId in lower case differs only in case. Both must be refused.
    for (const std::string& id : std::vector<std::string>{"{00000000-0000-0000-0000-000000000000}",
                                                          kColumnsId.substr(0, 37), LowerCaseAscii(kRowsId)}) {
        try {
            table.SetBusinessRulesID(id);
            ADD_FAILURE() << id;
        } catch (const EDAInvalidRulesID& e) {
            EXPECT_NE(std::string(e.what()).find(id), std::string::npos) << e.what();
        }
        EXPECT_EQ(table.BusinessRulesID(), kColumnsId);
        // The pointer must be the same one, which shows that the old rules were not freed and
        // built again around the failure.
        EXPECT_EQ(table.BusinessRules(), bound);
    }
}

TEST_F(RulesRegistry, ARegisteredIdKeepsTheSecondClass) {
    // An id of its own keeps the double registration away from the ids the other tests use.
    const std::string id = "{C0FFEE00-0000-4000-8000-000000000001}";
    RegisterDataTableRules<TColumnsTestRules>(id);
    RegisterDataTableRules<TColumnsTestRules2>(id);
    TDAMemDataTable table;
    table.SetBusinessRulesID(id);
    // TColumnsTestRules2 derives from the first class, so only a cast to the derived type can tell
    // that the second registration won.
    EXPECT_NE(dynamic_cast<TColumnsTestRules2*>(table.BusinessRules()), nullptr);
}

TEST_F(RulesRegistry, OneGuidIsAnsweredByEachTableWithItsOwnInterface) {
    TDAMemDataTable columns("HorizontalColumnTable", "HorizontalColumns");
    TDAMemDataTable rows("HorizontalRowTable", "HorizontalRows");
    DefineColumns(columns);
    DefineColumns(rows);
    columns.SetBusinessRulesID(kColumnsId);
    rows.SetBusinessRulesID(kRowsId);
    columns.Open();
    rows.Open();
    // Three values for five fields: Order and WidthHint are left to their defaults, which is where
    // the 100 below comes from.
    test::AppendRow(columns, {std::int32_t{1}, std::int32_t{7}, std::string("Wire colour")});
    test::AppendRow(rows, {std::int32_t{1}, std::int32_t{7}, std::string("Ignition")});

    EXPECT_EQ(InterfaceCast<IColumnsTest>(columns).GetWidthHintValue(), 100) << "field 4, its default";
    EXPECT_EQ(InterfaceCast<IRowsTest>(rows).GetCaptionValue(), "Ignition");
    // The columns rules do answer this GUID, but the object is no IRowsTest, so Supports gives
    // null and does not hand out the wrong type.
    EXPECT_EQ(Supports<IRowsTest>(columns), nullptr) << "the shared GUID is the columns interface here";
    EXPECT_EQ(Supports<IColumnsTest>(rows), nullptr) << "and the rows interface there";
    try {
        InterfaceCast<IRowsTest>(columns);
        ADD_FAILURE();
    } catch (const EIntfCastError& e) {
        // The error names both the GUID asked for and the table's logical name, so a failed cast
        // can be traced to its table.
        EXPECT_NE(std::string(e.what()).find("{7CA5C479-BB2D-4455-B97D-D7A55C135127}"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("HorizontalColumns"), std::string::npos);
    }
    EXPECT_THROW(InterfaceCast<IUnofferedTest>(columns), EIntfCastError);
    TDAMemDataTable bare;
    EXPECT_THROW(InterfaceCast<IDAStronglyTypedDataTable>(bare), EIntfCastError) << "no rules, no interfaces";
}

TEST_F(RulesRegistry, TheTableOperationsOfTheRulesBaseWorkOnItsTable) {
    TDAMemDataTable table("HorizontalColumnTable", "HorizontalColumns");
    DefineColumns(table);
    table.SetBusinessRulesID(kColumnsId);
    // The reference points into the rules object the table owns, so it holds only while this id
    // stays bound and the table lives.
    IColumnsTest& typed = InterfaceCast<IColumnsTest>(table);
    EXPECT_FALSE(typed.GetActive());
    typed.Open();
    EXPECT_TRUE(table.Active());
    EXPECT_TRUE(typed.IsEmpty());
    typed.Append();
    // Append and Post go through the interface and the values through the table, which works
    // because both act on the same current row.
    table.SetInteger(0, 5);
    table.SetInteger(4, 150);
    typed.Post();
    EXPECT_EQ(typed.GetRecordCount(), 1);
    typed.First();
    EXPECT_FALSE(typed.GetEOF());
    EXPECT_EQ(typed.GetWidthHintValue(), 150);
    typed.Next();
    // With one row, the first Next already reaches the end.
    EXPECT_TRUE(typed.GetEOF());
    EXPECT_EQ(&typed.GetDataTable(), &table);
    typed.Close();
    EXPECT_FALSE(table.Active());
}

namespace {

class IFeaturesDeltaTest : public virtual IDAStronglyTypedDataTable {
public:
    inline static const TGUID IID = StringToGUID("{AC672217-FB37-4C37-BE91-E7393870A938}");
    virtual std::string GetProductFeatureValue() = 0;
    virtual std::string GetOldProductFeatureValue() = 0;
    virtual void SetProductFeatureIsNull(bool isNull) = 0;
};

class TFeaturesTestProcessorRules : public TDABusinessProcessorRules, public virtual IFeaturesDeltaTest {
public:
    using TDABusinessProcessorRules::TDABusinessProcessorRules;
    // Same order as in the table rules: the delta interface first, then whatever the processor
    // rules base answers.
    IDAUnknown* QueryInterface(const TGUID& iid) override {
        if (IDAUnknown* answer = AnswerInterface<IFeaturesDeltaTest>(this, iid))
            return answer;
        return TDABusinessProcessorRules::QueryInterface(iid);
    }
    std::string GetProductFeatureValue() override {
        const TDAValue& value = CurrentChange().NewValue("ProductFeature");
        // Null is tested first because std::get throws when the value holds no string. A null
        // therefore reads as an empty string, and the two cannot be told apart here.
        return IsNull(value) ? std::string() : std::get<std::string>(value);
    }
    std::string GetOldProductFeatureValue() override {
        const TDAValue& value = CurrentChange().OldValue("ProductFeature");
        return IsNull(value) ? std::string() : std::get<std::string>(value);
    }
    // Only true has an effect: it stores a null as the new value. False leaves the value alone,
    // since there is nothing to put in its place.
    void SetProductFeatureIsNull(bool isNull) override {
        if (isNull)
            CurrentChange().SetNewValue("ProductFeature", {});
    }
};

class TOtherProcessorRules : public TDABusinessProcessorRules {
public:
    using TDABusinessProcessorRules::TDABusinessProcessorRules;
};

} // namespace

TEST(BusinessProcessorRules, RegistryChangeAccessAndRefusedTableOperations) {
    const std::string id = "{AC672217-FB37-4C37-BE91-E7393870A938}";
    // Registered first, so that finding the other class below proves the replacement.
    RegisterBusinessProcessorRules<TOtherProcessorRules>(id);
    RegisterBusinessProcessorRules<TFeaturesTestProcessorRules>(id);

    TDABusinessProcessor processor;
    EXPECT_THROW(processor.SetBusinessRulesID("{AC672217-FB37-4C37-BE91-000000000000}"), EDAInvalidRulesID);
    EXPECT_EQ(processor.BusinessRules(), nullptr);
    processor.SetBusinessRulesID(id);
    auto* rules = dynamic_cast<TFeaturesTestProcessorRules*>(processor.BusinessRules());
    ASSERT_NE(rules, nullptr) << "the second registration holds";
    EXPECT_EQ(&rules->BusinessProcessor(), &processor);

    // QueryInterface returns the common base, so a dynamic_cast is needed to get from there to the
    // typed interface.
    auto* typed = dynamic_cast<IFeaturesDeltaTest*>(rules->QueryInterface(IFeaturesDeltaTest::IID));
    ASSERT_NE(typed, nullptr);
    EXPECT_THROW(typed->GetProductFeatureValue(), EDAException) << "no change being applied";

    TDADeltaChange change;
    change.AddField("ProductFeatureId");
    change.AddField("ProductFeature");
    // The fields must be added before values are set, and their names match whatever their case:
    // "productfeature" reaches ProductFeature.
    change.SetOldValue("productfeature", std::string("Remote start"));
    change.SetNewValue("ProductFeature", std::string("Remote start, 2-way"));
    // The change is passed by address, so what the rules write through the typed interface can be
    // read back from it below.
    processor.SetCurrentChange(&change);
    EXPECT_EQ(typed->GetProductFeatureValue(), "Remote start, 2-way");
    EXPECT_EQ(typed->GetOldProductFeatureValue(), "Remote start");
    typed->SetProductFeatureIsNull(false);
    EXPECT_FALSE(IsNull(change.NewValue("ProductFeature")));
    typed->SetProductFeatureIsNull(true);
    EXPECT_TRUE(IsNull(change.NewValue("ProductFeature")));
    // Clearing the new value must leave the old one, as the two are held apart.
    EXPECT_FALSE(IsNull(change.OldValue("ProductFeature")));
    EXPECT_THROW(change.NewValue("Missing"), EDAException);
    // The name differs from an existing field only in case, so it counts as a duplicate.
    EXPECT_THROW(change.AddField("PRODUCTFEATURE"), EDAException);

    // The interface brings the table operations with it, but a processor has no table behind it,
    // so they throw.
    EXPECT_THROW(typed->Open(), EDAException);
    EXPECT_THROW(typed->GetRecordCount(), EDAException);
    EXPECT_THROW(typed->GetDataTable(), EDAException);
}
