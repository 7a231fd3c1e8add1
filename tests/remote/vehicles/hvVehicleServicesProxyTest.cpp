// The generated vehicle-service proxy: every operation, in interface order,
// sends its library, service and operation names with the call attribute,
// writes its parameters under their exact names, kinds and order, reads the
// result first and then its out-parameters, and leaves the shared message
// clean afterwards, also when the call fails. The calls go through a message
// whose serializer records what is written and read, and a channel that
// answers without a server. Also: both proxies' registration by interface
// GUID and the statistic enumeration.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/transport/DataAbstractService_Proxy.h"
#include "platform/remoting/transport/ROProxy.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "tests/platform/remoting/transport/ProxyTestUtils.h"

namespace torvane {
namespace {

using test::TRecordingChannel;
using test::TRecordingMessage;

using Row = test::TProxyOperation<IhvVehicleServices>;

// The shorthand binds each row to the interface, so a row needs only the operation and two lists.
// An entry is name:type, separated by single spaces. Long lists are split into adjacent string
// literals that the compiler joins, so every piece but the last must end in a space: without it
// "Caption:String " and "Description:String" in AddAttribute would fuse into one broken entry. An
// in-out parameter stands in both lists, as Vehicles does in AddVehiclesByName, while a plain
// out-parameter appears only among the reads.
#define OP(name, writes, reads) TORVANE_PROXY_OP(IhvVehicleServices, name, writes, reads)

// The service's operations in interface order: what each one writes and
// reads, by name and type.
const Row kOperations[] = {
    OP(AddAdvisory, "SessionId:String Advisory:hvAdvisory", ""),
    OP(AddAttribute,
       "SessionID:String ParentCategoryID:Integer ParentGroupID:Integer AttributeTypeID:Integer Caption:String "
       "Description:String DefaultValue:String Order:Integer",
       "Result:Boolean AttributeID:Integer"),
    OP(AddAttributeCategory, "SessionID:String ParentCategoryID:Integer Category:String Order:Integer",
       "Result:Boolean CategoryID:Integer"),
    OP(AddAttributeGroup, "SessionID:String ParentCategoryID:Integer ParentGroupID:Integer Group:String Order:Integer",
       "Result:Boolean GroupID:Integer"),
    OP(AddAttributePickItem, "SessionID:String AttributeTypeID:Integer PickItem:String",
       "Result:Boolean PickItemID:Integer"),
    OP(AddAttributeType, "SessionID:String AttributeType:String Caption:String DefaultValue:String",
       "Result:Boolean AttributeTypeID:Integer"),
    OP(AddPendingAttributeValue, "SessionId:String PendingValue:hvPendingAttributeValue", ""),
    OP(AddVehicle,
       "SessionID:String MakeID:Integer ModelID:Integer Year:Integer BodyTypeID:Integer Trim:String "
       "VideoTypeID:Integer Publish:Boolean",
       "Result:Boolean VehicleID:Integer"),
    OP(AddVehicle2,
       "SessionId:String MakeId:Integer ModelId:Integer Year:Integer BodyTypeId:Integer Trim:String "
       "RightHandDrive:Boolean VideoTypeId:Integer Publish:Boolean",
       "VehicleId:Integer"),
    OP(AddVehicle3,
       "SessionId:String MakeId:Integer ModelId:Integer Year:Integer BodyTypeId:Integer TrimLevel:String "
       "DefaultTrimLevel:Boolean RightHandDrive:Boolean VideoTypeId:Integer Publish:Boolean",
       "VehicleId:Integer"),
    OP(AddVehicleBodyType, "SessionID:String BodyType:String", "Result:Boolean BodyTypeID:Integer"),
    OP(AddVehicleByName, "SessionId:String Vehicle:hvVehicleDescriptor", "VehicleId:Integer"),
    OP(AddVehicleMake, "SessionID:String Make:String", "Result:Boolean MakeID:Integer"),
    OP(AddVehicleModel, "SessionID:String MakeID:Integer Model:String", "Result:Boolean ModelID:Integer"),
    OP(AddVehiclesByName, "SessionId:String Vehicles:hvVehicleDescriptorArray",
       "Vehicles:hvVehicleDescriptorArray ExistingVehicles:hvStringArray"),
    OP(AttachAttributeParent,
       "SessionID:String ParentCategoryID:Integer ParentGroupID:Integer AttributeID:Integer Order:Integer",
       "Result:Boolean"),
    OP(CopyVehicleAttributes,
       "SessionID:String FromID:Integer ToIDs:hvIntegerArray AttributeList:hvAttributeArray CopyToLocal:Boolean "
       "OverwriteExisting:Boolean SkipBlanks:Boolean",
       "Result:Boolean"),
    OP(CreateOpposingChassisVehicles,
       "SessionId:String VehicleIds:hvIntegerArray LeftHandDriveTemplateId:Integer RightHandDriveTemplateId:Integer",
       ""),
    OP(DeleteAllAttributeCategories, "SessionID:String", "Result:Boolean"),
    OP(DeleteAllAttributeGroups, "SessionID:String", "Result:Boolean"),
    OP(DeleteAllAttributes, "SessionID:String", "Result:Boolean"),
    OP(DeleteAllAttributeTypes, "SessionID:String", "Result:Boolean"),
    OP(DeleteAttribute, "SessionID:String AttributeID:Integer", "Result:Boolean"),
    OP(DeleteAttributeCategories, "SessionID:String ParentCategoryID:Integer", "Result:Boolean"),
    OP(DeleteAttributeCategory, "SessionID:String CategoryID:Integer", "Result:Boolean"),
    OP(DeleteAttributeGroup, "SessionID:String GroupID:Integer", "Result:Boolean"),
    OP(DeleteAttributeGroups, "SessionID:String ParentCategoryID:Integer ParentGroupID:Integer", "Result:Boolean"),
    OP(DeleteAttributePickItem, "SessionID:String PickItemID:Integer", "Result:Boolean"),
    OP(DeleteAttributePickItems, "SessionID:String AttributeTypeID:Integer", "Result:Boolean"),
    OP(DeleteAttributes, "SessionID:String ParentCategoryID:Integer ParentGroupID:Integer", "Result:Boolean"),
    OP(DeleteAttributeType, "SessionID:String AttributeTypeID:Integer", "Result:Boolean"),
    OP(DeleteVehicle, "SessionID:String VehicleID:Integer", "Result:Boolean"),
    OP(GetAllBodyTypes, "SessionID:String", "Result:Boolean BodyTypeList:hvVehicleBodyTypeArray"),
    OP(GetAllVehicles, "SessionId:String", "Vehicles:hvVehicle2Array"),
    OP(GetAttributeCategories,
       "SessionID:String ParentCategoryID:Integer SubCategories:Boolean SubGroups:Boolean SubAttributes:Boolean",
       "Result:Boolean CategoryList:hvAttributeCategoryArray"),
    OP(GetAttributeGroups,
       "SessionID:String ParentCategoryID:Integer ParentGroupsID:Integer SubGroups:Boolean SubAttributes:Boolean",
       "Result:Boolean GroupList:hvAttributeGroupArray"),
    OP(GetAttributePickItems, "SessionID:String FieldTypeID:Integer",
       "Result:Boolean PickList:hvAttributePickItemArray"),
    OP(GetAttributes, "SessionID:String ParentCategoryID:Integer ParentGroupID:Integer",
       "Result:Boolean AttributeList:hvAttributeArray"),
    OP(GetAttributeTypes, "SessionID:String PickItems:Boolean",
       "Result:Boolean AttributeTypeList:hvAttributeTypeArray"),
    OP(GetAttributeValue, "SessionID:String VehicleID:Integer AttributeID:Integer", "Result:Boolean Value:String"),
    OP(GetAttributeValues, "SessionID:String VehicleID:Integer ValueList:hvAttributeValueArray",
       "Result:Boolean ValueList:hvAttributeValueArray"),
    OP(GetAttributeValues2, "SessionId:String VehicleId:Integer LocalValues:Boolean ValueList:hvAttributeValueArray",
       "ValueList:hvAttributeValueArray LocalValueList:hvAttributeValueArray"),
    OP(GetAttributeValuesByType, "SessionID:String VehicleID:Integer AttributeTypeID:Integer",
       "Result:Boolean AttributeValues:hvAttributeValueArray"),
    OP(GetBestVehicleId, "SessionId:String Make:String Model:String Year:String BodyType:String TrimLevel:String",
       "VehicleId:Integer"),
    OP(GetCompanyVehicleId, "SessionId:String CompanyId:Integer CorrelatedId:String", "VehicleId:Integer"),
    OP(GetCorrelatedVehicleId, "SessionId:String CompanyId:Integer VehicleId:Integer", "CorrelatedId:String"),
    OP(GetCreatedVehicles, "SessionId:String DaySpan:Integer", "Vehicles:hvVehicleArray"),
    OP(GetDataPhraseCategories, "SessionId:String CompanyId:Integer", "Categories:hvDataPhraseCategoryArray"),
    OP(GetDataStatistics, "SessionId:String StatisticType:hvStatisticType",
       "Result:Boolean Statistics:hvStatisticArray"),
    OP(GetLocalAttributeValue, "SessionID:String VehicleID:Integer AttributeID:Integer", "Result:Boolean Value:String"),
    OP(GetLocalAttributeValues, "SessionID:String VehicleID:Integer ValueList:hvAttributeValueArray",
       "Result:Boolean ValueList:hvAttributeValueArray"),
    OP(GetMultipleStructures, "SessionId:String Request:hvStructureRequest", "Structures:hvStructureResult"),
    OP(GetMultipleStructures2, "SessionId:String Request:hvStructureRequest2", "Structures:hvStructureResult2"),
    OP(GetMultipleStructures3, "SessionId:String Request:hvStructureRequest2", "Structures:hvStructureResult3"),
    OP(GetMultipleStructures4, "SessionId:String Request:hvStructureRequest3", "Structures:hvStructureResult4"),
    OP(GetPendingAdvisories, "SessionId:String CompanyId:Integer", "Advisories:hvAdvisoryArray"),
    OP(GetPendingAttributeValues, "SessionId:String", "PendingValues:hvPendingAttributeValueArray"),
    OP(GetPendingAttributeValues2, "SessionId:String CompanyId:Integer", "PendingValues:hvPendingAttributeValue2Array"),
    OP(GetRetailerVehicleBodyTypes, "SessionID:String RetailerId:Integer MakeID:Integer ModelID:Integer Year:Integer",
       "Result:Boolean BodyTypeList:hvVehicleBodyTypeArray"),
    OP(GetRetailerVehicleBodyTypesDown,
       "SessionId:String RetailerId:Integer MakeId:Integer ModelId:Integer Year:Integer",
       "BodyTypeList:hvVehicleBodyTypeArray TrimList:hvVehicleTrim2Array"),
    OP(GetRetailerVehicleMakes, "SessionID:String RetailerId:Integer", "Result:Boolean MakeList:hvVehicleMakeArray"),
    OP(GetRetailerVehicleMakesDown, "SessionId:String RetailerId:Integer",
       "MakeList:hvVehicleMakeArray ModelList:hvVehicleModelArray YearList:hvIntegerArray "
       "BodyTypeList:hvVehicleBodyTypeArray TrimList:hvVehicleTrim2Array"),
    OP(GetRetailerVehicleModels, "SessionID:String RetailerId:Integer MakeID:Integer",
       "Result:Boolean ModelList:hvVehicleModelArray"),
    OP(GetRetailerVehicleModelsDown, "SessionId:String RetailerId:Integer MakeId:Integer",
       "ModelList:hvVehicleModelArray YearList:hvIntegerArray BodyTypeList:hvVehicleBodyTypeArray "
       "TrimList:hvVehicleTrim2Array"),
    OP(GetRetailerVehicleTrims,
       "SessionId:String RetailerId:Integer MakeId:Integer ModelId:Integer Year:Integer BodyTypeId:Integer",
       "TrimList:hvVehicleTrim2Array"),
    OP(GetRetailerVehicleYears, "SessionID:String RetailerId:Integer MakeID:Integer ModelID:Integer",
       "Result:Boolean YearList:hvIntegerArray"),
    OP(GetRetailerVehicleYearsDown, "SessionId:String RetailerId:Integer MakeId:Integer ModelId:Integer",
       "YearList:hvIntegerArray BodyTypeList:hvVehicleBodyTypeArray TrimList:hvVehicleTrim2Array"),
    OP(GetUpdatedDataCounts, "SessionID:String", "Result:Boolean DataCounts:hvDataCounts"),
    OP(GetVehicle, "SessionID:String VehicleID:Integer", "Result:Boolean Vehicle:hvVehicle"),
    OP(GetVehicle2, "SessionId:String VehicleId:Integer", "Result:Boolean Vehicle:hvVehicle2"),
    OP(GetVehicle3, "SessionId:String VehicleId:Integer", "Result:Boolean Vehicle:hvVehicle3"),
    OP(GetVehicleAttributeCategories, "SessionId:String VehicleId:Integer", "CategoryIds:hvIntegerArray"),
    OP(GetVehicleAttributeValuesByGroup, "SessionID:String VehicleID:Integer GroupIDs:hvIntegerArray",
       "Result:Boolean AttributeValueArray:hvAttributeValueArray"),
    OP(GetVehicleBodyTypes, "SessionID:String MakeID:Integer ModelID:Integer Year:Integer",
       "Result:Boolean BodyTypeList:hvVehicleBodyTypeArray"),
    OP(GetVehicleBodyTypes2, "SessionId:String MakeId:Integer ModelId:Integer Year:Integer",
       "BodyTypes:hvVehicleBodyTypeArray"),
    OP(GetVehicleBodyTypesDown, "SessionId:String MakeId:Integer ModelId:Integer Year:Integer",
       "BodyTypeList:hvVehicleBodyTypeArray TrimList:hvVehicleTrim2Array"),
    OP(GetVehicleBodyTypesDown2, "SessionId:String MakeId:Integer ModelId:Integer Year:Integer",
       "BodyTypes:hvVehicleBodyTypeArray Trims:hvStringArray SteeringSides:hvSteeringSideArray"),
    OP(GetVehicleBrowse, "SessionID:String MakeID:Integer", "Result:Boolean VehicleList:hvVehicleBrowseArray"),
    OP(GetVehicleBrowse2, "SessionId:String MakeId:Integer", "VehicleBrowse:hvVehicleBrowse2Array"),
    OP(GetVehicleBrowse3, "SessionId:String MakeId:Integer", "VehicleBrowse:hvVehicleBrowse3Array"),
    OP(GetVehicleBrowse4, "SessionId:String MakeId:Integer", "VehicleBrowse:hvVehicleBrowse5Array"),
    OP(GetVehicleCount, "SessionID:String", "Result:Boolean Count:Integer"),
    OP(GetVehicleDataPhrases, "SessionId:String CompanyId:Integer VehicleId:Integer DataPhraseCategoryId:Integer",
       "DataPhrases:hvDataPhraseArray"),
    OP(GetVehicleDataPhrases2, "SessionId:String CompanyId:Integer VehicleId:Integer DataPhraseCategoryId:Integer",
       "DataPhrases:hvDataPhraseArray DataPhraseCategoryImageFileName:String"),
    OP(GetVehicleDataPhrases3, "SessionId:String CompanyId:Integer VehicleId:Integer DataPhraseCategoryId:Integer",
       "DataPhrases:hvDataPhrase2Array DataPhraseCategoryImageFileName:String"),
    OP(GetVehicleDataPhrases4,
       "SessionId:String CompanyId:Integer VehicleId:Integer AttributeCategoryId:Integer HorizontalStructure:Boolean",
       "DataPhrases:hvDataPhrase2Array DataPhraseCategoryImageFileName:String"),
    OP(GetVehicleID, "SessionID:String MakeID:Integer ModelID:Integer Year:Integer BodyTypeID:Integer Trim:String",
       "Result:Boolean VehicleID:Integer"),
    OP(GetVehicleId2,
       "SessionId:String MakeId:Integer ModelId:Integer Year:Integer BodyTypeId:Integer Trim:String "
       "RightHandDrive:Boolean",
       "Result:Boolean VehicleId:Integer"),
    OP(GetVehicleInformation, "SessionID:String MakeIDList:hvIntegerArray AttributeParentList:hvAttributeParentArray",
       "Result:Boolean VehicleList:hvVehicleInfoArray AttributeList:hvAttributeInfoArray"),
    OP(GetVehicleInformation2, "SessionId:String MakeIds:hvIntegerArray AttributeParents:hvAttributeParentArray",
       "Vehicles:hvVehicleInfo2Array Attributes:hvAttributeInfoArray"),
    OP(GetVehicleInformation3, "SessionId:String MakeIds:hvIntegerArray AttributeParents:hvAttributeParentArray",
       "Vehicles:hvVehicleInfo3Array Attributes:hvAttributeInfoArray"),
    OP(GetVehicleInfoUpdateDate, "SessionID:String VehicleID:Integer", "Result:Boolean UpdateDate:String"),
    OP(GetVehicleMakes, "SessionID:String", "Result:Boolean MakeList:hvVehicleMakeArray"),
    OP(GetVehicleMakes2, "SessionId:String", "Makes:hvVehicleMakeArray"),
    OP(GetVehicleMakes3, "SessionId:String", "Makes:hvVehicleMakeArray"),
    OP(GetVehicleMakesDown, "SessionId:String",
       "MakeList:hvVehicleMakeArray ModelList:hvVehicleModelArray YearList:hvIntegerArray "
       "BodyTypeList:hvVehicleBodyTypeArray TrimList:hvVehicleTrim2Array"),
    OP(GetVehicleMakesDown2, "SessionId:String",
       "Makes:hvVehicleMakeArray Models:hvVehicleModelArray Years:hvIntegerArray BodyTypes:hvVehicleBodyTypeArray "
       "Trims:hvStringArray SteeringSides:hvSteeringSideArray"),
    OP(GetVehicleMakesDown3, "SessionId:String",
       "Makes:hvVehicleMakeArray Models:hvVehicleModelArray Years:hvIntegerArray BodyTypes:hvVehicleBodyTypeArray "
       "Trims:hvStringArray SteeringSides:hvSteeringSideArray"),
    OP(GetVehicleModels, "SessionID:String MakeID:Integer", "Result:Boolean ModelList:hvVehicleModelArray"),
    OP(GetVehicleModels2, "SessionId:String MakeId:Integer", "Models:hvVehicleModelArray"),
    OP(GetVehicleModels3, "SessionId:String MakeId:Integer", "Models:hvVehicleModelArray"),
    OP(GetVehicleModelsDown, "SessionId:String MakeId:Integer",
       "ModelList:hvVehicleModelArray YearList:hvIntegerArray BodyTypeList:hvVehicleBodyTypeArray "
       "TrimList:hvVehicleTrim2Array"),
    OP(GetVehicleModelsDown2, "SessionId:String MakeId:Integer",
       "Models:hvVehicleModelArray Years:hvIntegerArray BodyTypes:hvVehicleBodyTypeArray Trims:hvStringArray "
       "SteeringSides:hvSteeringSideArray"),
    OP(GetVehicleModelsDown3, "SessionId:String MakeId:Integer",
       "Models:hvVehicleModelArray Years:hvIntegerArray BodyTypes:hvVehicleBodyTypeArray Trims:hvStringArray "
       "SteeringSides:hvSteeringSideArray"),
    OP(GetVehicleNotes, "SessionId:String VehicleId:Integer", "Notes:String"),
    OP(GetVehiclesByProductAttributeValues, "SessionId:String AttributeValues:hvProductAttributeValueArray",
       "Vehicles:hvVehicle2Array"),
    OP(GetVehiclesByProductSizes, "SessionId:String ProductSizes:hvProductSizeArray", "Vehicles:hvVehicle2Array"),
    OP(GetVehiclesInformation, "SessionID:String VehicleIDs:hvIntegerArray", "Result:Boolean Vehicles:hvVehicleArray"),
    OP(GetVehiclesInformation2, "SessionId:String VehicleIds:hvIntegerArray", "Vehicles:hvVehicle2Array"),
    OP(GetVehicleSteeringSides,
       "SessionId:String MakeId:Integer ModelId:Integer Year:Integer BodyTypeId:Integer Trim:String",
       "SteeringSides:hvSteeringSideArray"),
    OP(GetVehiclesViewedByApplication, "SessionId:String ApplicationId:String StartDate:DateTime EndDate:DateTime",
       "VehicleViews:hvVehicleViewArray"),
    OP(GetVehiclesViewedByCompany, "SessionId:String CompanyId:Integer StartDate:DateTime EndDate:DateTime",
       "VehicleViews:hvVehicleViewArray"),
    OP(GetVehicleTrims, "SessionID:String MakeID:Integer ModelID:Integer Year:Integer BodyTypeID:Integer",
       "Result:Boolean TrimList:hvVehicleTrimArray"),
    OP(GetVehicleTrims2, "SessionId:String MakeId:Integer ModelId:Integer Year:Integer BodyTypeId:Integer",
       "TrimList:hvVehicleTrim2Array"),
    OP(GetVehicleTrims3, "SessionId:String MakeId:Integer ModelId:Integer Year:Integer BodyTypeId:Integer",
       "Trims:hvStringArray"),
    OP(GetVehicleTrimsDown, "SessionId:String MakeId:Integer ModelId:Integer Year:Integer BodyTypeId:Integer",
       "Trims:hvStringArray SteeringSides:hvSteeringSideArray"),
    OP(GetVehicleValues, "SessionId:String Request:hvVehicleRequest", "Values:hvVehicleResult"),
    OP(GetVehicleValues10, "SessionId:String Request:hvVehicleRequest7", "Values:hvVehicleResult8"),
    OP(GetVehicleValues11, "SessionId:String Request:hvVehicleRequest8", "Values:hvVehicleResult9"),
    OP(GetVehicleValues12, "SessionId:String Request:hvVehicleRequest9", "Values:hvVehicleResult10"),
    OP(GetVehicleValues13, "SessionId:String Request:hvVehicleRequest9", "Values:hvVehicleResult11"),
    OP(GetVehicleValues14, "SessionId:String Request:hvVehicleRequest9", "Values:hvVehicleResult12"),
    OP(GetVehicleValues2, "SessionId:String Request:hvVehicleRequest", "Values:hvVehicleResult2"),
    OP(GetVehicleValues3, "SessionId:String Request:hvVehicleRequest2", "Values:hvVehicleResult3"),
    OP(GetVehicleValues4, "SessionId:String Request:hvVehicleRequest3", "Values:hvVehicleResult3"),
    OP(GetVehicleValues5, "SessionId:String Request:hvVehicleRequest4", "Values:hvVehicleResult3"),
    OP(GetVehicleValues6, "SessionId:String Request:hvVehicleRequest4", "Values:hvVehicleResult4"),
    OP(GetVehicleValues7, "SessionId:String Request:hvVehicleRequest4", "Values:hvVehicleResult5"),
    OP(GetVehicleValues8, "SessionId:String Request:hvVehicleRequest5", "Values:hvVehicleResult6"),
    OP(GetVehicleValues9, "SessionId:String Request:hvVehicleRequest6", "Values:hvVehicleResult7"),
    OP(GetVehicleYears, "SessionID:String MakeID:Integer ModelID:Integer", "Result:Boolean YearList:hvIntegerArray"),
    OP(GetVehicleYears2, "SessionId:String MakeId:Integer ModelId:Integer", "Years:hvIntegerArray"),
    OP(GetVehicleYearsDown, "SessionId:String MakeId:Integer ModelId:Integer",
       "YearList:hvIntegerArray BodyTypeList:hvVehicleBodyTypeArray TrimList:hvVehicleTrim2Array"),
    OP(GetVehicleYearsDown2, "SessionId:String MakeId:Integer ModelId:Integer",
       "Years:hvIntegerArray BodyTypes:hvVehicleBodyTypeArray Trims:hvStringArray SteeringSides:hvSteeringSideArray"),
    OP(ImportVehicleData, "SessionId:String Vehicles:hvVehicleImportDescriptorArray",
       "ImportResult:hvVehicleImportResult"),
    OP(ImportVehicleData2, "SessionId:String Vehicles:hvVehicleImportDescriptorArray ImportVideoTypes:Boolean",
       "ImportResult:hvVehicleImportResult"),
    OP(PopulateAttributeCategories,
       "SessionID:String SubCategories:Boolean SubGroups:Boolean SubAttributes:Boolean "
       "CategoryList:hvAttributeCategoryArray",
       "Result:Boolean CategoryList:hvAttributeCategoryArray"),
    OP(SearchAttributes, "SessionID:String VehicleID:Integer SearchTerm:String MeraLevel:Integer",
       "Result:Boolean SearchCategories:hvSearchCategoryArray"),
    OP(SetAttributeValue, "SessionID:String VehicleID:Integer AttributeID:Integer Value:String", "Result:Boolean"),
    OP(SetAttributeValues, "SessionID:String VehicleID:Integer ValueList:hvAttributeValueArray", "Result:Boolean"),
    OP(SetCompanyVehicleId, "SessionId:String CompanyId:Integer VehicleId:Integer CorrelatedId:String", ""),
    OP(SetLocalAttributeValue, "SessionID:String VehicleID:Integer AttributeID:Integer Value:String", "Result:Boolean"),
    OP(SetLocalAttributeValues, "SessionID:String VehicleID:Integer ValueList:hvAttributeValueArray", "Result:Boolean"),
    OP(SetMultipleVehicleValues, "SessionId:String Vehicles:hvVehicleValuesArray", ""),
    OP(SetVehicle,
       "SessionID:String VehicleID:Integer MakeID:Integer ModelID:Integer Year:Integer BodyTypeID:Integer Trim:String "
       "VideoTypeID:Integer Publish:Boolean",
       "Result:Boolean"),
    OP(SetVehicle2,
       "SessionId:String VehicleId:Integer MakeId:Integer ModelId:Integer Year:Integer BodyTypeId:Integer Trim:String "
       "RightHandDrive:Boolean VideoTypeId:Integer Publish:Boolean",
       ""),
    OP(SetVehicle3,
       "SessionId:String VehicleId:Integer MakeId:Integer ModelId:Integer Year:Integer BodyTypeId:Integer "
       "TrimLevel:String DefaultTrimLevel:Boolean RightHandDrive:Boolean VideoTypeId:Integer Publish:Boolean",
       ""),
    OP(SetVehicleNotes, "SessionId:String VehicleId:Integer Notes:String", ""),
    OP(ValidatePendingAdvisories, "SessionId:String PendingAdvisories:hvAdvisoryArray", ""),
    OP(ValidatePendingAttributeValues, "SessionId:String PendingChanges:hvPendingAttributeValueArray", ""),
};

#undef OP

using VehicleServiceProxy = test::TProxyFixture<IhvVehicleServices, CohvVehicleServices>;

// Checks the proxy's own description of the service first, then runs the table against it, and
// last counts some traits of the table itself. The counts guard the expectations: a row edited by
// mistake can shift a total even where the row still looks plausible.
TEST_F(VehicleServiceProxy, EveryOperationSendsItsParametersAndReadsItsRepliesByTheTable) {
    // The description is reached through the proxy class without an instance, so these checks do
    // not depend on any call having been made.
    const TROServiceInfo& info = ThvVehicleServices_Proxy::ServiceInfo();
    EXPECT_STREQ(info.LibraryName, "hvVehicles");
    EXPECT_STREQ(info.ServiceName, "hvVehicleServices");
    // This is the upper-case spelling with braces. The registration test looks the same GUID up in
    // lower case, so the two together cover both spellings.
    EXPECT_STREQ(info.GUID, "{113CF6D7-74CA-46F7-8093-32587821A965}");
    // This is an assertion that ends the test, because the comparison by table below makes sense
    // only when the service and the table have the same number of operations. One row too few
    // would otherwise bury the real cause under follow-on failures.
    ASSERT_EQ(info.Operations.size(), std::size(kOperations));
    // The line above only proves that the table and the service agree with each other. The fixed
    // number also catches an operation that was removed from both, so adding or removing one means
    // changing this figure too.
    EXPECT_EQ(std::size(kOperations), 150u);
    // Takes the expectations from the rows. For GetVehicle, for example, the writes are SessionID
    // as a String and then VehicleID as an Integer, and the reads are the Boolean Result followed
    // by the Vehicle record. Names count to the letter case: GetVehicle says VehicleID where
    // GetVehicle2 says VehicleId.
    ExpectOperationsByTable(info, kOperations, "hvVehicles", "hvVehicleServices");
    // The session id's two spellings, and the operations that answer a result flag.
    int sessionID = 0, sessionId = 0, results = 0;
    // Each starts_with yields a bool that adds 0 or 1 to its total, so one pass over the rows
    // fills all three counters. The prefixes include the type, so a first parameter of another
    // kind would not be counted.
    for (const Row& row : kOperations) {
        // The text is copied into a std::string because starts_with is needed twice on it, and the
        // comparison is case-sensitive, which is what keeps the two spellings apart.
        const std::string writes = row.Writes;
        sessionID += writes.starts_with("SessionID:String");
        sessionId += writes.starts_with("SessionId:String");
        // Testing only the start of the reads also checks the order: a Result placed behind an
        // out-parameter would not count, since the flag has to be read first.
        results += std::string(row.Reads).starts_with("Result:Boolean");
    }
    // 61 and 89 add up to the 150 rows, so no operation lacks a session id as its first written
    // parameter. A row whose spelling is changed moves one from one total to the other and fails
    // both checks.
    EXPECT_EQ(sessionID, 61);
    EXPECT_EQ(sessionId, 89);
    // The 65 are the 61 operations that write SessionID, which all answer a flag, plus four that
    // write SessionId and answer one too: GetDataStatistics, GetVehicle2, GetVehicle3 and
    // GetVehicleId2. The other 85 have no Result entry. A new operation should therefore not be
    // given a flag on the strength of its session id spelling alone.
    EXPECT_EQ(results, 65);
}

// Follows values from the reply back to the caller, one call for each shape: a flag with a record,
// a bare number, an in-out list with a second list, and a flag after an enumeration parameter. The
// table test covers names and order; this one covers where the values end up.
TEST_F(VehicleServiceProxy, RepliesFillTheResultAndTheOutParameters) {
    std::unique_ptr<hvVehicle> vehicle;
    // The flag comes back as the C++ return value, while the record arrives in the unique_ptr
    // passed by reference, which the caller owns afterwards. The pointer starts out null, so the
    // check that follows can pass only if the call filled it.
    EXPECT_TRUE(Service->GetVehicle("id", 409, vehicle));
    EXPECT_NE(vehicle, nullptr);

    // Starts at 0 so that the 7 expected below can only have come from the reply.
    int32_t vehicleId = 0;
    // This operation has no Result entry in its row, so nothing is returned and the number is
    // delivered through the last argument. The correlated id is text, although it consists of
    // digits here.
    Service->GetCompanyVehicleId("id", 1, "10045", vehicleId);
    // 7 is what the recording test double answers for an Integer, not something derived from the
    // arguments 1 and "10045".
    EXPECT_EQ(vehicleId, 7);

    // An in-out list goes out and the reply's list replaces it.
    auto values = std::make_unique<hvAttributeValueArray>();
    // Keeps the bare address for the comparison after the call. The call may destroy the list it
    // points to, so this pointer must not be dereferenced afterwards.
    const hvAttributeValueArray* sent = values.get();
    std::unique_ptr<hvAttributeValueArray> local;
    // The row for this operation names ValueList among both writes and reads, and LocalValueList
    // among the reads alone. That is why values goes in filled and local goes in null.
    Service->GetAttributeValues2("id", 409, true, values, local);
    // A different address shows that the list was exchanged for the one read from the reply
    // instead of being left in place.
    EXPECT_NE(values.get(), sent);
    // Needed beside the check above, because a null pointer also differs from the old address and
    // would pass it.
    EXPECT_NE(values, nullptr);
    EXPECT_NE(local, nullptr);

    // The same pattern with an enumeration among the parameters: the statistic type is written
    // after the session id, then the flag is read, then the array.
    std::unique_ptr<hvStatisticArray> statistics;
    EXPECT_TRUE(Service->GetDataStatistics("id", stActiveCompanies, statistics));
    EXPECT_NE(statistics, nullptr);
}

// Pins down what callers find in their variables after an exception. Each variable is given a
// recognisable value before its call, since a variable that started out null, empty or zero could
// not show whether the proxy had touched it.
TEST_F(VehicleServiceProxy, AFailedCallLeavesRecordsNilTextsEmptyAndNumbersAsTheyWere) {
    // The setting stays on the channel, so all four calls in this test fail. The fault is named by
    // text, and the calls below must raise the C++ exception class of that name.
    Channel->FaultName = "hvInvalidSession";

    // Preset to a real object so that the null expected below proves the proxy dropped it.
    auto values = std::make_unique<hvVehicleResult12>();
    // The request lives on the stack and is passed as a plain pointer. It stays the caller's
    // object, so the proxy must not take it over or delete it.
    hvVehicleRequest9 request;
    // EXPECT_THROW accepts hvInvalidSession or a class derived from it. A general remoting error
    // would fail here, so this also checks that the fault name is turned into the matching
    // exception type.
    EXPECT_THROW(Service->GetVehicleValues14("id", &request, values), hvInvalidSession);
    // The record is gone although no reply was read, so a caller cannot mistake an old result for
    // the answer to the failed call.
    EXPECT_EQ(values, nullptr);
    // Checked straight after the first exception, because the calls below go through the same
    // message and a leftover from this one would blur their results.
    ExpectClean();

    int32_t vehicleId = 42;
    // Numbers are treated differently from records: the 42 survives. A caller therefore cannot
    // tell from the number alone that the call failed and has to rely on the exception.
    EXPECT_THROW(Service->GetCompanyVehicleId("id", 1, "10045", vehicleId), hvInvalidSession);
    EXPECT_EQ(vehicleId, 42);

    std::string correlated = "before";
    // Text follows the records rather than the numbers: "before" is cleared even though the call
    // throws.
    EXPECT_THROW(Service->GetCorrelatedVehicleId("id", 1, 409, correlated), hvInvalidSession);
    EXPECT_EQ(correlated, "");

    // Two out-parameters are preset here, to show that the clearing covers all of an operation's
    // records and not just the first.
    std::unique_ptr<hvStringArray> trims = std::make_unique<hvStringArray>();
    std::unique_ptr<hvSteeringSideArray> sides = std::make_unique<hvSteeringSideArray>();
    // After the session id the arguments follow the row: make 1, model 101, year 2004, body type
    // 9. Four neighbouring integers convert freely into one another, so the compiler would not
    // notice two of them swapped.
    EXPECT_THROW(Service->GetVehicleTrimsDown("id", 1, 101, 2004, 9, trims, sides), hvInvalidSession);
    EXPECT_EQ(trims, nullptr);
    EXPECT_EQ(sides, nullptr);
    // With the earlier failures behind it, the recorder holds no reads: the exception comes before
    // the proxy tries to take a result or out-parameter from the reply.
    EXPECT_TRUE(Message->Recorder.Reads.empty());
    ExpectClean();
}

// Covers the lifetime of a proxy that is created and dropped unused: neither its creation nor its
// release may cause traffic.
TEST_F(VehicleServiceProxy, ReleasingAServiceWithoutACallSendsNothing) {
    // Uses a proxy of its own, on the fixture's message and channel, so that the test decides when
    // it dies.
    auto service = CohvVehicleServices::Create(Message, Channel);
    // Released explicitly, before the checks. Left to the end of the scope, the destructor would
    // run after them and anything it sent would go unseen.
    service.reset();
    EXPECT_TRUE(Channel->Requests.empty());
    ExpectClean();
}

// Works on registries shared by the whole program, so the order of the steps matters: look up,
// register again, withdraw, register once more. The last step must stay last, because tests that
// run later in the same process need the classes to be present. No fixture is used, as the test
// builds its own proxies from the registry.
TEST(VehicleServiceRegistration, BothProxiesAndTheStatisticTypeRegisterOnceAndLeaveWithTheUnit) {
    auto message = std::make_shared<TRecordingMessage>();
    auto channel = std::make_shared<TRecordingChannel>();

    // The lookup comes before any Register call in this test, so the unit must already be
    // registered when the body starts. The lower-case GUID must find the class that describes
    // itself in upper case, so the text form is matched regardless of case.
    const TROProxyClassInfo* vehicles = FindProxyClass(std::string("{113cf6d7-74ca-46f7-8093-32587821a965}"));
    // Asserted rather than expected, since the next line dereferences the pointer.
    ASSERT_NE(vehicles, nullptr);
    EXPECT_STREQ(vehicles->ClassName, "ThvVehicleServices_Proxy");
    // Goes the whole way a client would: from the interface's GUID to a working proxy, without
    // naming the proxy class.
    auto proxy = CreateProxy(StringToGUID(IhvVehicleServices::kGUID), message, channel);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetInterfaceName(), "hvVehicleServices");
    // The factory returns a general proxy type, so the cast checks at run time that the object
    // behind it really implements the requested interface.
    EXPECT_NE(dynamic_cast<IhvVehicleServices*>(proxy.get()), nullptr);

    const TROProxyClassInfo* data = FindProxyClass(std::string("{18CB7B52-F9C9-4E4E-9A4F-543BC152635C}"));
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(data->ClassName, "ThvVehicleDAServices_Proxy");
    // Here the instance is made through the class entry itself rather than by GUID, which
    // exercises the creator stored in the registration.
    auto dataProxy = data->Create(message, channel);
    EXPECT_EQ(dataProxy->GetInterfaceName(), "hvVehicleDAServices");
    // Together with the next check this describes the second proxy: it is a
    // TDataAbstractService_Proxy by inheritance and lists no operations of its own.
    EXPECT_NE(dynamic_cast<TDataAbstractService_Proxy*>(dataProxy.get()), nullptr);
    EXPECT_EQ(ThvVehicleDAServices_Proxy::ServiceInfo().Operations.size(), 0u);

    const TROEnumInfo* statistic = FindEnumeration("hvStatisticType");
    ASSERT_NE(statistic, nullptr);
    // The position in this array is the expected ordinal, so the order is part of the test:
    // stProductCategories stands at index 4 and must have ordinal 4. Reordering the names changes
    // what is being checked.
    const char* names[] = {"stVehicles",          "stVehicleMakes",        "stVehicleModels",  "stDocumentCategories",
                           "stProductCategories", "stAttributeCategories", "stActiveCompanies"};
    // The bound equals the number of names above and has to grow with them. Each pass checks both
    // directions, ordinal to name and name to ordinal, so a mapping that is right one way only
    // still fails.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(EnumerationWireName(*statistic, i), names[i]);
        EXPECT_EQ(EnumerationOrdinal(*statistic, names[i]), i);
    }

    // A second initialisation registers nothing twice and keeps the classes.
    const std::size_t classes = RegisteredROClasses().size();
    // Register must be repeatable. The unchanged class count shows that nothing was added twice.
    hvVehicles_Intf::Register();
    EXPECT_EQ(RegisteredROClasses().size(), classes);
    // Compares addresses, not contents: the entry found at the start must still be the registered
    // one, so a pointer obtained earlier is not left behind by a second registration.
    EXPECT_EQ(FindProxyClass(StringToGUID(IhvVehicleServices::kGUID)), vehicles);

    // The unit's end withdraws them; its start brings them back.
    hvVehicles_Intf::Unregister();
    // Classes, proxies and enumerations are looked up through separate functions, so each kind is
    // checked for removal. The proxies are tried by both forms of lookup, GUID value and GUID
    // text.
    EXPECT_EQ(FindROClass("hvVehicleResult12"), nullptr);
    EXPECT_EQ(FindProxyClass(StringToGUID(IhvVehicleServices::kGUID)), nullptr);
    EXPECT_EQ(FindProxyClass(std::string(IhvVehicleDAServices::kGUID)), nullptr);
    EXPECT_EQ(FindEnumeration("hvStatisticType"), nullptr);
    // Restores the registrations, both to prove that withdrawal can be undone and to leave the
    // program as the test found it.
    hvVehicles_Intf::Register();
    // After a full cycle of withdrawal and return, the lookup must give the same address as the
    // first one in this test.
    EXPECT_EQ(FindProxyClass(StringToGUID(IhvVehicleServices::kGUID)), vehicles);
    EXPECT_NE(FindROClass("hvVehicleResult12"), nullptr);
    // The total taken before the cycle must come back exactly: a lower number would mean a class
    // was not restored, a higher one that something was registered twice.
    EXPECT_EQ(RegisteredROClasses().size(), classes);
}

} // namespace
} // namespace torvane
