// Every content table's schema against the tables it was written from:
// field order, kinds, sizes, flags, labels, defaults, widths and generators;
// the identifiers; and the generated operation tables: their counts and the
// order of the operations within them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "content/tables/ContentTableSchemas.h"

using namespace torvane;

namespace {

// Flags: K key, R required, O read-only, U unlogged, H hidden, C calculated,
// F refreshed by the server after an update.
struct TExpectedField {
    // Also the expected caption when the label is empty.
    const char* Name;
    TDADataType Type;
    // The length of a string field; 0 for every other kind in these tables, the blob included.
    int Size;
    // The order of the letters is free, since both sides are sorted before they are compared:
    // "RKH" and "KRH" mean the same. A letter left out is checked too, as the flag must then be
    // off.
    const char* Flags;
    // Empty where the field has no label of its own.
    const char* Label;
    // Written as text whatever the kind, such as "0" for an integer or "False" for a Boolean;
    // empty where there is no default.
    const char* Default;
    // Other than 0 only in Documents2, and there not for its last three fields.
    int Width;
    // Set on the first field of the five Horizontal tables, as "tbl" and the table name. It does
    // not follow from the kind: CategoryId of CommonInstallCategories is an AutoInc without one,
    // and ColumnId of HorizontalCells is a plain integer with one.
    const char* Generator;
};

struct TExpectedTable {
    // The expected unit, interface and rules class names are all built from this name.
    const char* Name;
    // Empty for ProductFeatures, the one table without a component name.
    const char* Component;
    // Compared with the printed form of the schema's GUID, so it must be written as GUIDToString
    // prints it.
    const char* InterfaceId;
    // The schema keeps this id as text, so it is compared directly.
    const char* RulesId;
    // The position in this list is the field's index in the definitions.
    std::vector<TExpectedField> Fields;
};

// clang-format off
const std::vector<TExpectedTable> kTables = {
    {"CommonInstallCategories", "CommonInstallCategoryTable", "{F81BCAF0-7B56-44FE-8411-0A5DE5A4BFC1}",
     "{C70B7DD4-6DC1-4BDA-BCE6-843DE322A7C5}", {
        {"CategoryId", datAutoInc, 0, "RKH", "Category Id", "", 0, ""},
        {"ParentCategoryId", datInteger, 0, "H", "Parent Category Id", "", 0, ""},
        {"Caption", datString, 50, "", "", "", 0, ""},
        {"Order", datInteger, 0, "RH", "", "0", 0, ""},
        {"CreateDate", datDateTime, 0, "RHU", "Create Date", "", 0, ""},
        {"UpdateDate", datDateTime, 0, "RHU", "Update Date", "", 0, ""}}},
    {"CommonInstallAttributes", "CommonInstallAttributeTable", "{ACA19005-A004-47C3-9115-F7898856F2E9}",
     "{C58DBA32-7F06-44E6-AD2E-38A4781FAB82}", {
        {"CategoryId", datInteger, 0, "RKH", "Category Id", "", 0, ""},
        {"AttributeId", datInteger, 0, "RK", "Attribute Id", "", 0, ""},
        {"CreateDate", datDateTime, 0, "RH", "", "", 0, ""},
        {"UpdateDate", datDateTime, 0, "RH", "", "", 0, ""}}},
    {"HorizontalCategories", "HorizontalCategoryTable", "{DD2BF8FE-FBA6-42DA-A776-FCF1F28ADCF3}",
     "{34FFAD17-AD18-4C89-9E0B-B08379029EEF}", {
        {"CategoryId", datAutoInc, 0, "RKH", "Category Id", "", 0, "tblHorizontalCategories"},
        {"ParentCategoryId", datInteger, 0, "H", "Parent Category Id", "", 0, ""},
        {"Caption", datString, 50, "", "", "", 0, ""},
        {"Order", datInteger, 0, "RH", "", "0", 0, ""},
        {"CreateDate", datDateTime, 0, "RHF", "Create Date", "", 0, ""},
        {"UpdateDate", datDateTime, 0, "RF", "Update Date", "", 0, ""}}},
    {"HorizontalCells", "HorizontalCellTable", "{C669037D-2089-4D8B-9468-901EFB4A9075}",
     "{61561C6A-A7BF-41BC-8AE7-82AAFE7C7E7A}", {
        {"ColumnId", datInteger, 0, "RK", "Column Id", "", 0, "tblHorizontalCells"},
        {"RowId", datInteger, 0, "RK", "Row Id", "", 0, ""},
        {"AttributeId", datInteger, 0, "", "Attribute Id", "", 0, ""},
        {"StaticText", datString, 150, "", "Static Text", "", 0, ""},
        {"CreateDate", datDateTime, 0, "RHF", "Create Date", "", 0, ""},
        {"UpdateDate", datDateTime, 0, "RF", "Update Date", "", 0, ""},
        {"GroupId", datInteger, 0, "HU", "Group Id", "", 0, ""}}},
    {"HorizontalColumns", "HorizontalColumnTable", "{42FC9CF9-DCBB-4ADF-B41E-C150B58DD524}",
     "{38D20AF2-FC5D-4CC7-8941-47AF88A06488}", {
        {"ColumnId", datAutoInc, 0, "RKHF", "Column Id", "", 0, "tblHorizontalColumns"},
        {"GroupId", datInteger, 0, "RH", "Group Id", "", 0, ""},
        {"Caption", datString, 50, "", "", "", 0, ""},
        {"Order", datInteger, 0, "RH", "", "0", 0, ""},
        {"WidthHint", datInteger, 0, "RH", "Width Hint", "100", 0, ""},
        {"CreateDate", datDateTime, 0, "RHF", "Create Date", "", 0, ""},
        {"UpdateDate", datDateTime, 0, "RF", "Update Date", "", 0, ""}}},
    {"HorizontalGroups", "HorizontalGroupTable", "{468A4846-BFC1-40C4-95C9-F91F7205EE26}",
     "{2FAC42AB-3FD5-4E84-BECC-16CE7315BA24}", {
        {"GroupId", datAutoInc, 0, "RKH", "Group Id", "", 0, "tblHorizontalGroups"},
        {"CategoryId", datInteger, 0, "RH", "Category Id", "", 0, ""},
        {"Caption", datString, 50, "", "", "", 0, ""},
        {"Order", datInteger, 0, "RH", "", "0", 0, ""},
        {"CreateDate", datDateTime, 0, "RHF", "Create Date", "", 0, ""},
        {"UpdateDate", datDateTime, 0, "RF", "Update Date", "", 0, ""}}},
    {"HorizontalRows", "HorizontalRowTable", "{54085467-E064-403C-A969-29DC2A01B85C}",
     "{84EFCB82-3A0C-43DA-9BB6-41BD8BCCC393}", {
        {"RowId", datAutoInc, 0, "RKHF", "Row Id", "", 0, "tblHorizontalRows"},
        {"GroupId", datInteger, 0, "RH", "Group Id", "", 0, ""},
        {"Caption", datString, 50, "", "", "", 0, ""},
        {"Order", datInteger, 0, "RH", "", "0", 0, ""},
        {"CreateDate", datDateTime, 0, "RHF", "Create Date", "", 0, ""},
        {"UpdateDate", datDateTime, 0, "RF", "Update Date", "", 0, ""}}},
    {"ProductFeatureValues", "ProductFeatureValuesTable", "{DF187612-DE0B-4CAD-B11F-BC18036BD799}",
     "{2FE6D101-EF50-46DD-9A25-CBAD3A7864AC}", {
        {"ProductId", datInteger, 0, "KH", "Product Id", "", 0, ""},
        {"ProductFeatureId", datInteger, 0, "KH", "", "", 0, ""},
        {"ProductFeature", datString, 150, "RU", "Product Feature", "", 0, ""},
        {"value", datBoolean, 0, "", "", "", 0, ""}}},
    {"ProductAccessories", "ProductAccessoriesTable", "{A92DDEC3-C43E-445F-8707-BF1C3100A18B}",
     "{44C3138B-0377-433D-8364-82AB2D22DB68}", {
        {"ProductId", datInteger, 0, "KRH", "Product Id", "", 0, ""},
        {"AccessoryId", datInteger, 0, "KRH", "Accessory Id", "", 0, ""},
        {"ManufacturerId", datInteger, 0, "UH", "Manufacturer Id", "", 0, ""},
        {"Manufacturer", datString, 50, "U", "", "", 0, ""},
        {"PartNumber", datString, 50, "U", "Part Number", "", 0, ""},
        {"Description", datString, 450, "U", "", "", 0, ""},
        {"Required", datBoolean, 0, "R", "", "False", 0, ""},
        {"CreateDate", datDateTime, 0, "OUH", "Create Date", "", 0, ""},
        {"UpdateDate", datDateTime, 0, "OUH", "Update Date", "", 0, ""}}},
    {"AccessoryProducts", "AccessoryProductsTable", "{8DD93677-14A8-4DEE-8AD6-39587C3D3B4D}",
     "{9D012F12-E702-4305-AB38-616E36632062}", {
        {"ProductId", datInteger, 0, "KRH", "Product Id", "", 0, ""},
        {"AccessoryId", datInteger, 0, "KRH", "Accessory Id", "", 0, ""},
        {"ManufacturerId", datInteger, 0, "UH", "Manufacturer Id", "", 0, ""},
        {"Manufacturer", datString, 50, "U", "", "", 0, ""},
        {"PartNumber", datString, 50, "U", "", "", 0, ""},
        {"Description", datString, 450, "U", "", "", 0, ""},
        {"Required", datBoolean, 0, "R", "", "False", 0, ""},
        {"CreateDate", datDateTime, 0, "OUH", "Create Date", "", 0, ""},
        {"UpdateDate", datDateTime, 0, "OUH", "Update Date", "", 0, ""}}},
    {"ProductVehicleNotes", "ProductVehicleNotesTable", "{964B7EA7-D6A1-4D98-8E26-9A08CA81DDBC}",
     "{EBC9611C-F378-4051-99C5-88F8D47E69AA}", {
        {"VehicleId", datInteger, 0, "KRH", "Vehicle Id", "", 0, ""},
        {"ProductId", datInteger, 0, "KRH", "Product Id", "", 0, ""},
        {"Make", datString, 50, "U", "", "", 0, ""},
        {"Model", datString, 50, "U", "", "", 0, ""},
        {"Year", datInteger, 0, "U", "", "", 0, ""},
        {"BodyType", datString, 50, "U", "", "", 0, ""},
        {"TrimLevel", datString, 80, "U", "", "", 0, ""},
        {"RightHandDrive", datBoolean, 0, "U", "", "", 0, ""},
        {"ApplicationNotes", datString, 750, "", "Application Notes", "", 0, ""},
        {"CreateDate", datDateTime, 0, "UH", "Create Date", "", 0, ""},
        {"UpdateDate", datDateTime, 0, "UH", "Update Date", "", 0, ""}}},
    {"Documents2", "ProductDocumentDetailsTable", "{90ACDEB2-BA2D-438E-A97E-B1C88AAC67BA}",
     "{0A7439CF-D478-4B72-9AA2-3E8BAE5BFFE8}", {
        {"DocumentId", datAutoInc, 0, "KH", "Document Id", "", 15, ""},
        {"DocumentTypeId", datInteger, 0, "RH", "Document Type Id", "", 15, ""},
        {"CategoryId", datInteger, 0, "H", "Category Id", "", 15, ""},
        {"DocumentName", datString, 150, "", "Document Name", "", 25, ""},
        {"FileName", datString, 150, "", "File Name", "", 20, ""},
        {"Publish", datBoolean, 0, "RH", "", "False", 10, ""},
        {"Universal", datBoolean, 0, "RH", "", "False", 15, ""},
        {"CreatedBy", datString, 50, "OUH", "Created By", "", 15, ""},
        {"UpdatedBy", datString, 50, "OU", "Updated By", "", 15, ""},
        {"CreateDate", datDateTime, 0, "OFH", "Create Date", "", 20, ""},
        {"UpdateDate", datDateTime, 0, "OF", "Update Date", "", 20, ""},
        {"FileUpdateDate", datDateTime, 0, "OF", "File Update Date", "", 20, ""},
        {"FileChecksum", datLargeInt, 0, "OFH", "File Checksum", "", 15, ""},
        {"FileData", datBlob, 0, "H", "File Data", "", 15, ""},
        {"LocalFilePath", datString, 500, "CU", "Local File Path", "", 20, ""},
        {"LocalChecksum", datLargeInt, 0, "CU", "Local Checksum", "", 15, ""},
        {"OriginalChecksum", datLargeInt, 0, "CU", "Original Checksum", "", 0, ""},
        {"VehicleImage", datBoolean, 0, "H", "Vehicle Image", "", 0, ""},
        {"ProductImage", datBoolean, 0, "H", "Product Image", "", 0, ""}}},
    {"ProductDocuments", "ProductDocumentsTable", "{D6449325-430F-487E-86C2-47AC6D11208D}",
     "{CA1D20E3-471F-4B2A-A6D0-52131CD4E410}", {
        {"ProductId", datInteger, 0, "KH", "Product Id", "", 0, ""},
        {"DocumentId", datInteger, 0, "KH", "Document Id", "", 0, ""},
        {"Order", datInteger, 0, "H", "", "", 0, ""},
        {"CreateDate", datDateTime, 0, "OUH", "", "", 0, ""},
        {"UpdateDate", datDateTime, 0, "OU", "", "", 0, ""}}},
    {"ProductFeatures", "", "{BBBD2B39-F0C3-4C1A-B52D-0436C848B3D5}", "{1BF4B5D9-32A7-42F8-AB60-C1A7C053DE81}", {
        {"ProductFeatureId", datInteger, 0, "", "", "", 0, ""},
        {"ProductFeature", datString, 150, "", "", "", 0, ""}}},
};
// clang-format on

std::string FlagsOf(const TDAFieldDef& f) {
    // Letters are added in the fixed order K, R, O, U, H, C, F, whereas the tables write them in
    // several orders. Both sides therefore go through Sorted.
    std::string flags;
    if (f.InPrimaryKey)
        flags += 'K';
    if (f.Required)
        flags += 'R';
    if (f.ReadOnly)
        flags += 'O';
    // Turned round: the letter stands for changes that are not logged, so an ordinary field adds
    // nothing here.
    if (!f.LogChanges)
        flags += 'U';
    // Turned round as well: H appears when Visible is false.
    if (!f.Visible)
        flags += 'H';
    if (f.Calculated)
        flags += 'C';
    if (f.ServerAutoRefresh)
        flags += 'F';
    return flags;
}

// Works on its own copy, so the caller's text stays as it was. "RKH" and "KRH" both become "HKR";
// a letter written twice stays twice and would show as a difference.
std::string Sorted(std::string text) {
    std::sort(text.begin(), text.end());
    return text;
}

} // namespace

TEST(ContentTableSchemas, EveryTableHoldsItsFieldsInSchemaOrder) {
    const auto& schemas = ContentTableSchemas();
    // The loop below indexes both lists by t, so a difference in size has to end the test first.
    ASSERT_EQ(schemas.size(), kTables.size());
    for (size_t t = 0; t < kTables.size(); ++t) {
        const TExpectedTable& expected = kTables[t];
        const TContentTableSchema& schema = *schemas[t];
        SCOPED_TRACE(expected.Name);
        EXPECT_EQ(schema.LogicalName, expected.Name) << "tables in the order their units register";
        EXPECT_EQ(schema.ComponentName, expected.Component);
        // For Documents2 the names built here and below are Documents2Client_Intf, IDocuments2 and
        // TDocuments2DataTableRules.
        EXPECT_EQ(schema.UnitName, std::string(expected.Name) + "Client_Intf");
        EXPECT_EQ(schema.InterfaceName, std::string("I") + expected.Name);
        EXPECT_EQ(GUIDToString(schema.InterfaceId), expected.InterfaceId);
        EXPECT_EQ(schema.RulesClassName, std::string("T") + expected.Name + "DataTableRules");
        EXPECT_EQ(schema.RulesId, expected.RulesId);
        // Ends the test before the field loop could index past the shorter list.
        ASSERT_EQ(schema.Fields.size(), expected.Fields.size());
        // Kept in a local for the whole loop, so the references taken from it stay valid.
        const TDAFieldDefs defs = schema.FieldDefs();
        for (size_t i = 0; i < expected.Fields.size(); ++i) {
            const TExpectedField& e = expected.Fields[i];
            // Read by position, so a field that moved fails on its name and usually on other
            // properties too.
            const TDAFieldDef& f = defs[static_cast<int>(i)];
            SCOPED_TRACE(e.Name);
            EXPECT_EQ(f.Name, e.Name);
            EXPECT_EQ(f.DataType, e.Type);
            EXPECT_EQ(f.Size, e.Size);
            EXPECT_EQ(Sorted(FlagsOf(f)), Sorted(e.Flags));
            // Tests the first character of the label, which is zero for an empty one. "Order" has
            // no label and must show its name, while "CategoryId" must show "Category Id".
            EXPECT_EQ(f.Caption(), *e.Label ? e.Label : e.Name);
            EXPECT_EQ(f.DefaultValue, e.Default);
            EXPECT_EQ(f.DisplayWidth, e.Width);
            // Taken from the schema's own field entry rather than from the definition f; both
            // lists run in the same order.
            EXPECT_EQ(schema.Fields[i].Generator, e.Generator);
        }
    }
}

TEST(ContentTableSchemas, PartNumberIsLabelledOnlyAmongTheProductsAccessories) {
    const TDAFieldDefs accessories = FindContentTableSchema("ProductAccessories")->FieldDefs();
    // The lower-case name finds AccessoryProducts, so this lookup ignores case too.
    const TDAFieldDefs accessoryTo = FindContentTableSchema("accessoryproducts")->FieldDefs();
    // PartNumber has index 4 in both tables, after ProductId, AccessoryId, ManufacturerId and
    // Manufacturer.
    EXPECT_EQ(accessories[4].Caption(), "Part Number");
    // Without a label the caption falls back to the field name, hence no space.
    EXPECT_EQ(accessoryTo[4].Caption(), "PartNumber");
    // An unknown name gives null, so the lookups in these tests that are dereferenced at once
    // depend on names from the table list.
    EXPECT_EQ(FindContentTableSchema("Products"), nullptr);
}

TEST(ContentTableSchemas, HorizontalCellsHaveTheirTwoIndexes) {
    for (const TContentTableSchema* schema : ContentTableSchemas()) {
        if (schema->LogicalName != "HorizontalCells") {
            // Index definitions on any other table fail here, with the table's name in the
            // message.
            EXPECT_EQ(schema->Indexes.Count(), 0) << schema->LogicalName;
            continue;
        }
        ASSERT_EQ(schema->Indexes.Count(), 2);
        const TDAIndexDef& first = schema->Indexes[0];
        EXPECT_EQ(first.Name, "DatasetIndex1");
        // The field names are joined by a semicolon, and they are the two key fields of
        // HorizontalCells in field order.
        EXPECT_EQ(first.Fields, "ColumnId;RowId");
        EXPECT_TRUE(first.Primary);
        EXPECT_TRUE(first.Unique);
        const TDAIndexDef& second = schema->Indexes[1];
        EXPECT_EQ(second.Name, "DatasetIndex2");
        // The row alone cannot be unique, because the key is the pair: cells (1, 7) and (2, 7)
        // share row 7.
        EXPECT_EQ(second.Fields, "RowId");
        EXPECT_FALSE(second.Primary);
        EXPECT_FALSE(second.Unique);
    }
}

TEST(ContentTableSchemas, TypedInterfacesHaveFourOperationsPerFieldButTheBlobsSetter) {
    // Four operations per field, less one for a blob. Documents2 has 19 fields, one of them a
    // blob, so 4 * 19 - 1 = 75; ProductVehicleNotes has 11, so 44.
    const std::map<std::string, size_t> counts = {{"Documents2", 75},          {"ProductFeatureValues", 16},
                                                  {"ProductAccessories", 36},  {"AccessoryProducts", 36},
                                                  {"ProductVehicleNotes", 44}, {"ProductDocuments", 20}};
    for (const TContentTableSchema* schema : ContentTableSchemas()) {
        SCOPED_TRACE(schema->LogicalName);
        const auto count = counts.find(schema->LogicalName);
        // Tables outside the map have no blob field, so the plain product holds: HorizontalCells
        // has 7 fields and 28 operations.
        const size_t expected = count != counts.end() ? count->second : 4 * schema->Fields.size();
        // Needed beside the walk below, which would not notice extra operations after the last
        // field.
        EXPECT_EQ(schema->FieldOperations.size(), expected);
        // Slot by slot: each field's Get value, Set value, Get is-null and
        // Set is-null, in field order.
        size_t slot = 0;
        for (const TContentField& field : schema->Fields) {
            const std::string& name = field.Def.Name;
            std::vector<std::string> own = {"Get" + name + "Value", "Set" + name + "Value", "Get" + name + "IsNull",
                                            "Set" + name + "IsNull"};
            // Position 1 is the value setter. A blob keeps three operations: Get value, Get
            // is-null and Set is-null.
            if (field.Def.DataType == datBlob)
                own.erase(own.begin() + 1);
            // The slot runs on from field to field, so one missing or extra operation shifts all
            // that follow. The access by at() throws past the end instead of reading there.
            for (const std::string& op : own)
                EXPECT_EQ(schema->FieldOperations.at(slot++), op);
            // Comparing the two conditions checks both directions: a blob must have no setter
            // function, and every other kind must have one.
            EXPECT_EQ(field.Access.SetValue == nullptr, field.Def.DataType == datBlob) << name;
        }
    }
    const auto& ops = FindContentTableSchema("Documents2")->FieldOperations;
    // The last operation of FileData; the next slot has to begin the following field,
    // LocalFilePath.
    const auto setNull = std::find(ops.begin(), ops.end(), "SetFileDataIsNull");
    // The iterator is advanced and dereferenced next, so it must have been found.
    ASSERT_NE(setNull, ops.end());
    EXPECT_EQ(*(setNull + 1), "GetLocalFilePathValue");
    // The blob's bytes are changed through the stream that its getter returns, so no setter may
    // appear under any slot.
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "SetFileDataValue"), 0);
}

TEST(ContentTableSchemas, BusinessProcessorClassesHaveSixOperationsPerFieldButTheBlobsSetter) {
    struct TExpected {
        const char* Table;
        // Serves for two checks: the id the class is registered under, and the GUID of its delta
        // interface.
        const char* RegistrationId;
        // Six per field, less one for a blob: Documents2 has 6 * 19 - 1 = 113, ProductFeatures 6 *
        // 2 = 12.
        size_t Operations;
    };
    // Seven tables have a processor class; the CommonInstall and Horizontal tables have none. The
    // order is that of the schema list and is compared by position.
    const std::vector<TExpected> expected = {
        {"ProductFeatureValues", "{09CF6E96-F1FC-4536-AEEC-F8AFD8DC0856}", 24},
        {"ProductAccessories", "{F28624F3-D00F-4841-A688-E79E76728664}", 54},
        {"AccessoryProducts", "{5B980819-94F4-47E5-8822-9ACCF12581C8}", 54},
        {"ProductVehicleNotes", "{91B89754-9698-4B7C-8DBE-D5137C1EE46E}", 66},
        {"Documents2", "{288DAE2A-77F5-49D0-84E7-2F11B956AE14}", 113},
        {"ProductDocuments", "{DE8139C9-1897-4D6A-AE8B-FFA633B3B960}", 30},
        {"ProductFeatures", "{AC672217-FB37-4C37-BE91-E7393870A938}", 12},
    };
    const auto& schemas = BusinessProcessorSchemas();
    // Ends the test early, as the loop indexes the schemas by the expected list.
    ASSERT_EQ(schemas.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const TBusinessProcessorSchema& schema = *schemas[i];
        SCOPED_TRACE(expected[i].Table);
        // Made a std::string so that the names below can be joined with +.
        const std::string table = expected[i].Table;
        EXPECT_EQ(schema.TableName, table);
        EXPECT_EQ(schema.UnitName, table + "Server_Intf");
        EXPECT_EQ(schema.ClassName, "T" + table + "BusinessProcessorRules");
        EXPECT_EQ(schema.DeltaInterfaceName, "I" + table + "Delta");
        EXPECT_EQ(schema.RegistrationId, expected[i].RegistrationId);
        // Both sides come from the schema, so this ties its two fields to each other.
        EXPECT_EQ(GUIDToString(schema.DeltaInterfaceId), schema.RegistrationId) << "registered under its GUID";
        EXPECT_EQ(schema.Operations.size(), expected[i].Operations);

        // The fields are taken from the typed schema of the same table, so a field added there
        // must also reach the processor class.
        const TContentTableSchema& typed = *FindContentTableSchema(table);
        // Both lists are parallel to the fields, with one entry for each, blobs included.
        ASSERT_EQ(schema.Access.size(), typed.Fields.size());
        ASSERT_EQ(schema.DeltaOperations.size(), typed.Fields.size());
        size_t slot = 0;
        for (size_t f = 0; f < typed.Fields.size(); ++f) {
            const std::string& name = typed.Fields[f].Def.Name;
            // This order differs from the typed interface: the four getters come first, new value
            // then old value, and the two setters last.
            std::vector<std::string> own = {"Get" + name + "Value",    "Get" + name + "IsNull",
                                            "GetOld" + name + "Value", "GetOld" + name + "IsNull",
                                            "Set" + name + "Value",    "Set" + name + "IsNull"};
            // The value setter is at position 4 here, not at 1 as in the typed interface; a blob
            // keeps five operations.
            if (typed.Fields[f].Def.DataType == datBlob)
                own.erase(own.begin() + 4);
            // The slot continues across fields, as in the typed interfaces, so the whole list is
            // checked without gaps.
            for (const std::string& op : own)
                EXPECT_EQ(schema.Operations.at(slot++), op);
            // The delta interface has just the old value's getter for each field, the blob's among
            // them.
            EXPECT_EQ(schema.DeltaOperations[f], "GetOld" + name + "Value");
        }
    }
}

TEST(ContentTableSchemas, EveryIdentifierIsDistinct) {
    // A set drops repeats, so it ends up smaller than the count as soon as two ids are equal.
    std::set<std::string> ids;
    size_t count = 0;
    for (const TContentTableSchema* schema : ContentTableSchemas()) {
        ids.insert(GUIDToString(schema->InterfaceId));
        ids.insert(schema->RulesId);
        // Two ids for each of the 14 tables and one for each of the 7 processor classes make 35.
        count += 2;
    }
    for (const TBusinessProcessorSchema* schema : BusinessProcessorSchemas()) {
        // The delta interface GUID is left out, because it equals the registration id and would
        // count as a repeat.
        ids.insert(schema->RegistrationId);
        ++count;
    }
    EXPECT_EQ(ids.size(), count);
}
