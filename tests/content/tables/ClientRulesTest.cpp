// The client rules of uClientBusinessLogic and the one registration of every
// rules class: each table answers its own client and typed interfaces, the
// GUID the columns and rows interfaces share is answered by each table with
// its own, and the registries hold every id, the later class winning.
#include <gtest/gtest.h>

#include "content/tables/ContentTableRules.h"
#include "content/tables/ContentTableSchemas.h"
#include "content/tables/Documents2Server_Intf.h"
#include "content/tables/ProductFeaturesServer_Intf.h"
#include "content/tables/uClientBusinessLogic.h"
#include "platform/data/DAMemDataTable.h"
#include "platform/data/DARulesRegistry.h"

using namespace torvane;

namespace {

// Each test in this file gets its rules objects through an id set on a table or processor, so the
// registration has to come before any of them.
class ClientRules : public ::testing::Test {
protected:
    // Runs before each test, so the ids are registered afresh even after a test that put another
    // class under one of them.
    void SetUp() override { RegisterContentTableRules(); }
};

// Builds an unopened table from the named schema and binds it to the table's client rules by id.
// Both lookups are dereferenced without a check, so the name must be known to each of them:
// ProductFeatures has a schema but no client class and cannot be passed here.
std::unique_ptr<TDAMemDataTable> TableWithRules(const std::string& tableName) {
    const TContentTableSchema& schema = *FindContentTableSchema(tableName);
    auto table = std::make_unique<TDAMemDataTable>(schema.ComponentName, schema.LogicalName);
    table->SetFieldDefs(schema.FieldDefs());
    table->SetBusinessRulesID(uClientBusinessLogic::FindClientRules(tableName)->RulesId);
    return table;
}

} // namespace

TEST_F(ClientRules, ThirteenTablesRegisterInTheirOrderUnderIdsOfTheirOwn) {
    // The position counts, because entry i is compared with name i. These are thirteen of the
    // fourteen content tables, in an order that differs from that of the schemas.
    const std::vector<std::string> order = {
        "CommonInstallCategories", "CommonInstallAttributes", "HorizontalCategories", "HorizontalGroups",
        "HorizontalColumns",       "HorizontalRows",          "HorizontalCells",      "ProductAccessories",
        "AccessoryProducts",       "ProductVehicleNotes",     "ProductFeatureValues", "Documents2",
        "ProductDocuments"};
    const auto& entries = uClientBusinessLogic::ClientRules();
    // Stops the test on a size difference, since the loop indexes both lists by the same i.
    ASSERT_EQ(entries.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const auto& entry = entries[i];
        SCOPED_TRACE(entry.TableName);
        EXPECT_EQ(entry.TableName, order[i]);
        const TContentTableSchema* schema = FindContentTableSchema(entry.TableName);
        ASSERT_NE(schema, nullptr);
        EXPECT_NE(entry.RulesId, schema->RulesId) << "not the typed rules id";
        // Parses the id and prints it back; the result must match the stored text character for
        // character.
        EXPECT_EQ(GUIDToString(StringToGUID(entry.RulesId)), entry.RulesId) << "upper-case GUID in braces";
    }
    // The entry is listed as "Documents2", so this lower-case name also shows that the lookup
    // ignores case.
    EXPECT_EQ(uClientBusinessLogic::FindClientRules("documents2")->RulesClassName, "ThvDocumentsRules");
    EXPECT_EQ(uClientBusinessLogic::FindClientRules("ProductFeatures"), nullptr) << "no client class of its own";
}

TEST_F(ClientRules, EachTableAnswersItsClientAndTypedInterfacesFromItsOwnRulesObject) {
    for (const auto& entry : uClientBusinessLogic::ClientRules()) {
        SCOPED_TRACE(entry.TableName);
        const TContentTableSchema& schema = *FindContentTableSchema(entry.TableName);
        auto table = TableWithRules(entry.TableName);
        // The object that both interface pointers are compared with further down.
        TDADataTableRules* rules = table->BusinessRules();
        ASSERT_NE(rules, nullptr);
        IDAUnknown* client = table->QueryInterface(entry.InterfaceId);
        IDAUnknown* typed = table->QueryInterface(schema.InterfaceId);
        ASSERT_NE(client, nullptr);
        ASSERT_NE(typed, nullptr);
        // Both are views of the one rules object bound to this table.
        EXPECT_EQ(dynamic_cast<TDADataTableRules*>(client), rules);
        // Interface pointers into one object can hold different addresses, so each is cast back to
        // TDADataTableRules before comparing.
        EXPECT_EQ(dynamic_cast<TDADataTableRules*>(typed), rules);
        // The way back: the interface leads to the very table it was asked from, not to another
        // one with the same schema.
        EXPECT_EQ(&dynamic_cast<IDAStronglyTypedDataTable*>(client)->GetDataTable(), table.get());
        EXPECT_NE(table->QueryInterface(IDAStronglyTypedDataTable::IID), nullptr);
    }
}

TEST_F(ClientRules, TheSharedGuidIsAnsweredByEachTableWithItsOwnInterface) {
    // With equal GUIDs, a lookup by GUID alone cannot tell the two interfaces apart.
    EXPECT_EQ(IhvHorizontalColumns::IID, IhvHorizontalRows::IID);
    auto columns = TableWithRules("HorizontalColumns");
    auto rows = TableWithRules("HorizontalRows");
    EXPECT_NE(Supports<IhvHorizontalColumns>(*columns), nullptr);
    // The columns table does answer this GUID, but with its own interface. Supports must therefore
    // also check the type of what it got, and gives null here.
    EXPECT_EQ(Supports<IhvHorizontalRows>(*columns), nullptr);
    EXPECT_NE(Supports<IhvHorizontalRows>(*rows), nullptr);
    EXPECT_EQ(Supports<IhvHorizontalColumns>(*rows), nullptr);
    // Where Supports gives null, InterfaceCast throws, so its callers can use the result as a
    // reference.
    EXPECT_THROW(InterfaceCast<IhvHorizontalRows>(*columns), EIntfCastError);
    // Every other client interface is its table's alone.
    auto cells = TableWithRules("HorizontalCells");
    EXPECT_EQ(Supports<IhvHorizontalCells>(*columns), nullptr);
    EXPECT_NE(Supports<IhvHorizontalCells>(*cells), nullptr);
    // IHorizontalColumns is the typed interface, a different type from IhvHorizontalColumns above;
    // another table must answer neither.
    EXPECT_EQ(Supports<IHorizontalColumns>(*cells), nullptr);
}

TEST_F(ClientRules, TheRegistriesHoldEveryIdAndEachCreatesItsClass) {
    for (const TContentTableSchema* schema : ContentTableSchemas()) {
        SCOPED_TRACE(schema->LogicalName);
        // No fields are defined and the table is not opened: the rules object needs only the id.
        TDAMemDataTable table;
        table.SetBusinessRulesID(schema->RulesId);
        EXPECT_NE(table.QueryInterface(schema->InterfaceId), nullptr);
        // The typed class answers its typed interface alone.
        if (const auto* client = uClientBusinessLogic::FindClientRules(schema->LogicalName)) {
            // ProductFeatures skips this check, as it has no client entry to ask for.
            EXPECT_EQ(table.QueryInterface(client->InterfaceId), nullptr);
        }
    }
    for (const auto& entry : uClientBusinessLogic::ClientRules()) {
        TDAMemDataTable table;
        table.SetBusinessRulesID(entry.RulesId);
        EXPECT_NE(table.QueryInterface(entry.InterfaceId), nullptr) << entry.TableName;
    }
    for (const TBusinessProcessorSchema* schema : BusinessProcessorSchemas()) {
        SCOPED_TRACE(schema->ClassName);
        TDABusinessProcessor processor;
        processor.SetBusinessRulesID(schema->RegistrationId);
        // Stops here on an unknown id, because the next line calls through the pointer.
        ASSERT_NE(processor.BusinessRules(), nullptr);
        EXPECT_NE(processor.BusinessRules()->QueryInterface(schema->DeltaInterfaceId), nullptr);
    }
    // The loop above looks only at the interface; this pins the concrete class behind one id.
    TDABusinessProcessor documents;
    documents.SetBusinessRulesID("{288DAE2A-77F5-49D0-84E7-2F11B956AE14}");
    EXPECT_NE(dynamic_cast<TDocuments2BusinessProcessorRules*>(documents.BusinessRules()), nullptr);
}

TEST_F(ClientRules, RegisteringAnIdAgainKeepsTheSecondClass) {
    const std::string documentsId = uClientBusinessLogic::FindClientRules("Documents2")->RulesId;
    // Puts the typed class under the id that SetUp gave to the client class.
    RegisterDataTableRules<TDocuments2DataTableRules>(documentsId);
    RegisterBusinessProcessorRules<TProductFeaturesBusinessProcessorRules>("{288DAE2A-77F5-49D0-84E7-2F11B956AE14}");
    {
        TDAMemDataTable table;
        table.SetBusinessRulesID(documentsId);
        // Needed beside the next check, which an object of both classes would pass as well.
        EXPECT_EQ(dynamic_cast<ThvDocumentsRules*>(table.BusinessRules()), nullptr);
        EXPECT_NE(dynamic_cast<TDocuments2DataTableRules*>(table.BusinessRules()), nullptr);
        TDABusinessProcessor processor;
        processor.SetBusinessRulesID("{288DAE2A-77F5-49D0-84E7-2F11B956AE14}");
        EXPECT_NE(dynamic_cast<TProductFeaturesBusinessProcessorRules*>(processor.BusinessRules()), nullptr);
    }
    // Runs the whole registration again, so the content classes now come second and win over the
    // two replacements.
    RegisterContentTableRules();
    // A new table and processor are bound after the registration, so neither can hold a rules
    // object made before it.
    TDAMemDataTable table;
    table.SetBusinessRulesID(documentsId);
    EXPECT_NE(dynamic_cast<ThvDocumentsRules*>(table.BusinessRules()), nullptr);
    TDABusinessProcessor processor;
    processor.SetBusinessRulesID("{288DAE2A-77F5-49D0-84E7-2F11B956AE14}");
    EXPECT_NE(dynamic_cast<TDocuments2BusinessProcessorRules*>(processor.BusinessRules()), nullptr);
}
