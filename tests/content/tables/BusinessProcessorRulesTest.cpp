// The business processors' rules of the product tables and ProductFeatures,
// walked through the generated operation tables: each operation reads or
// writes its own field of the current change, new values and old apart.
#include <gtest/gtest.h>

#include "content/tables/ContentTableRules.h"
#include "content/tables/ContentTableSchemas.h"
#include "content/tables/ProductFeaturesServer_Intf.h"
#include "platform/data/DABusinessProcessor.h"
#include "platform/data/DAExceptions.h"
#include "tests/content/tables/ContentTableTestValues.h"

using namespace torvane;
using test::AsRead;
using test::SampleValue;

namespace {

// Runs the business processor rules against changes built by hand, without a database. Each test
// names a rules id on a processor, hands it a current change and then reads and writes fields
// through the interfaces of the rules object. The first test covers every registered schema
// through its table of field operations, and the second looks closely at the typed interfaces of
// ProductFeatures and their failures. The rules are registered before each test, so registering
// them again must be harmless.
class ProcessorRules : public ::testing::Test {
protected:
    void SetUp() override { RegisterContentTableRules(); }
};

} // namespace

// A field gets only an old or only a new value and the other side stays null. Field 0 has old
// value 100 and field 1 new value 201, so an operation that reaches a neighbour or the wrong side
// shows up.
TEST_F(ProcessorRules, EveryOperationReachesItsOwnFieldOfTheChange) {
    for (const TBusinessProcessorSchema* schema : BusinessProcessorSchemas()) {
        SCOPED_TRACE(schema->ClassName);
        const TContentTableSchema& table = *FindContentTableSchema(schema->TableName);
        const int fields = static_cast<int>(table.Fields.size());
        TDADeltaChange change;
        // All fields are added first, since reading a field that the change does not hold throws.
        for (const TContentField& field : table.Fields)
            change.AddField(field.Def.Name);
        // Old values at even positions, new ones at odd; each distinct.
        for (int i = 0; i < fields; ++i) {
            const TDADataType type = table.Fields[i].Def.DataType;
            const std::string& name = table.Fields[i].Def.Name;
            if (i % 2 == 0)
                change.SetOldValue(name, SampleValue(type, 100 + i));
            else
                change.SetNewValue(name, SampleValue(type, 200 + i));
        }
        TDABusinessProcessor processor;
        // The id selects the rules object, so it is set before BusinessRules is asked for one.
        processor.SetBusinessRulesID(schema->RegistrationId);
        // The processor gets a pointer. The change is declared before it and therefore outlives
        // it.
        processor.SetCurrentChange(&change);
        IDAUnknown& rules = *processor.BusinessRules()->QueryInterface(schema->DeltaInterfaceId);
        ASSERT_NE(processor.BusinessRules()->QueryInterface(table.InterfaceId), nullptr);

        for (int i = 0; i < fields; ++i) {
            // The operations are matched to the fields by position, so both tables must keep the
            // same order.
            const TProcessorFieldAccess& access = schema->Access[i];
            const TDADataType type = table.Fields[i].Def.DataType;
            const std::string& name = table.Fields[i].Def.Name;
            SCOPED_TRACE(name);
            // Copies taken before the writes below, to compare against afterwards.
            const TDAValue oldValue = change.OldValue(name);
            const TDAValue newValue = change.NewValue(name);
            EXPECT_EQ(access.GetValue(rules), AsRead(type, newValue));
            EXPECT_EQ(access.GetIsNull(rules), IsNull(newValue));
            EXPECT_EQ(access.GetOldValue(rules), AsRead(type, oldValue));
            EXPECT_EQ(access.GetOldIsNull(rules), IsNull(oldValue));

            access.SetIsNull(rules, false);
            EXPECT_EQ(change.NewValue(name), newValue) << "false changes nothing, null or not";
            // An entry may have no setter; then only its reads and its null operations are
            // checked.
            if (access.SetValue) {
                // The 300 range differs from the values set before, so a write that did nothing is
                // noticed.
                const TDAValue written = SampleValue(type, 300 + i);
                access.SetValue(rules, written);
                EXPECT_EQ(change.NewValue(name), written);
                EXPECT_EQ(access.GetValue(rules), written);
            }
            // Comes last because it clears the new value that the earlier checks need.
            access.SetIsNull(rules, true);
            EXPECT_TRUE(IsNull(change.NewValue(name)));
            EXPECT_TRUE(access.GetIsNull(rules));
            EXPECT_EQ(change.OldValue(name), oldValue) << "the old value is never written";
        }
    }
}

// Follows one processor through three states: no current change, a change that holds a single
// field, and that field with values of different types.
TEST_F(ProcessorRules, TheTypedAndDeltaInterfacesAreOneObjectAndTableOperationsFail) {
    TDABusinessProcessor processor;
    processor.SetBusinessRulesID("{AC672217-FB37-4C37-BE91-E7393870A938}");
    auto* rules = dynamic_cast<TProductFeaturesBusinessProcessorRules*>(processor.BusinessRules());
    ASSERT_NE(rules, nullptr);
    auto* delta = dynamic_cast<IProductFeaturesDelta*>(rules->QueryInterface(IProductFeaturesDelta::IID));
    auto* typed = dynamic_cast<IProductFeatures*>(rules->QueryInterface(IProductFeatures::IID));
    ASSERT_NE(delta, nullptr);
    ASSERT_NE(typed, nullptr);
    // Equal addresses after the conversion show that both queries led to the same object.
    EXPECT_EQ(static_cast<IProductFeatures*>(delta), typed);
    EXPECT_THROW(typed->GetProductFeatureValue(), EDAException) << "no change being applied";
    EXPECT_THROW(typed->First(), EDAException);

    TDADeltaChange change;
    // Only the id field is added, so reading ProductFeature below must fail.
    change.AddField("ProductFeatureId");
    processor.SetCurrentChange(&change);
    // The field exists but has no old value, and a null integer reads as 0.
    EXPECT_EQ(delta->GetOldProductFeatureIdValue(), 0);
    EXPECT_THROW(typed->GetProductFeatureValue(), EDAException) << "a field the change does not hold";

    change.SetNewValue("ProductFeatureId", std::int64_t{7});
    EXPECT_EQ(typed->GetProductFeatureIdValue(), 7) << "an integer of either width";
    // Text is not converted, even when it spells a number.
    change.SetNewValue("ProductFeatureId", std::string("7"));
    EXPECT_THROW(typed->GetProductFeatureIdValue(), EConvertError);
    // 1 << 40 is 1099511627776, more than a 32-bit integer holds, so the read throws instead of
    // cutting the value off.
    change.SetNewValue("ProductFeatureId", std::int64_t{1} << 40);
    EXPECT_THROW(typed->GetProductFeatureIdValue(), EConvertError) << "out of range";
}
