#pragma once
// uClientBusinessLogic: the client rules of the thirteen content tables. Per
// table an interface Ihv<Table> over the table's typed interface and a class
// Thv<Table>Rules over its typed rules class, registered under the rules id the
// content data module gives that table, so every reader of a table goes
// through them. Only ThvDocumentsRules adds behaviour: LocalChecksum is read
// from the local file.
#include <cstdint>
#include <string>
#include <vector>

#include "content/tables/AccessoryProductsClient_Intf.h"
#include "content/tables/CommonInstallAttributesClient_Intf.h"
#include "content/tables/CommonInstallCategoriesClient_Intf.h"
#include "content/tables/Documents2Client_Intf.h"
#include "content/tables/HorizontalCategoriesClient_Intf.h"
#include "content/tables/HorizontalCellsClient_Intf.h"
#include "content/tables/HorizontalColumnsClient_Intf.h"
#include "content/tables/HorizontalGroupsClient_Intf.h"
#include "content/tables/HorizontalRowsClient_Intf.h"
#include "content/tables/ProductAccessoriesClient_Intf.h"
#include "content/tables/ProductDocumentsClient_Intf.h"
#include "content/tables/ProductFeatureValuesClient_Intf.h"
#include "content/tables/ProductVehicleNotesClient_Intf.h"
#include "platform/data/DARulesRegistry.h"

namespace torvane {

// A client rules class: its table's typed rules, answering its client
// interface before the typed ones.
template <class TypedRules, class ClientInterface>
class TClientRules : public TypedRules, public virtual ClientInterface {
public:
    using TypedRules::TypedRules;
    IDAUnknown* QueryInterface(const TGUID& iid) override {
        if (IDAUnknown* answer = AnswerInterface<ClientInterface>(this, iid))
            return answer;
        return TypedRules::QueryInterface(iid);
    }
};

class IhvCommonInstallCategories : public virtual ICommonInstallCategories {
public:
    inline static const TGUID IID = StringToGUID("{1A01A864-EDE2-4408-A6DB-B67FFE3D0889}");
};

class ThvCommonInstallCategoriesRules
    : public TClientRules<TCommonInstallCategoriesDataTableRules, IhvCommonInstallCategories> {
public:
    using TClientRules::TClientRules;
};

class IhvCommonInstallAttributes : public virtual ICommonInstallAttributes {
public:
    inline static const TGUID IID = StringToGUID("{1401D5B8-F7C0-433E-A64F-59B6363A2147}");
};

class ThvCommonInstallAttributesRules
    : public TClientRules<TCommonInstallAttributesDataTableRules, IhvCommonInstallAttributes> {
public:
    using TClientRules::TClientRules;
};

class IhvHorizontalCategories : public virtual IHorizontalCategories {
public:
    inline static const TGUID IID = StringToGUID("{CACD933C-2EE4-4C0F-8151-D2829D0B505E}");
};

class ThvHorizontalCategoriesRules : public TClientRules<THorizontalCategoriesDataTableRules, IhvHorizontalCategories> {
public:
    using TClientRules::TClientRules;
};

class IhvHorizontalGroups : public virtual IHorizontalGroups {
public:
    inline static const TGUID IID = StringToGUID("{EFAA25C5-02DB-4FD9-A566-7A53A6557C83}");
};

class ThvHorizontalGroupsRules : public TClientRules<THorizontalGroupsDataTableRules, IhvHorizontalGroups> {
public:
    using TClientRules::TClientRules;
};

class IhvHorizontalColumns : public virtual IHorizontalColumns {
public:
    inline static const TGUID IID = StringToGUID("{7CA5C479-BB2D-4455-B97D-D7A55C135127}");
};

class ThvHorizontalColumnsRules : public TClientRules<THorizontalColumnsDataTableRules, IhvHorizontalColumns> {
public:
    using TClientRules::TClientRules;
};

// Shares its GUID with IhvHorizontalColumns: each is asked only of its own
// table, which answers the GUID with its own interface.
class IhvHorizontalRows : public virtual IHorizontalRows {
public:
    inline static const TGUID IID = IhvHorizontalColumns::IID;
};

class ThvHorizontalRowsRules : public TClientRules<THorizontalRowsDataTableRules, IhvHorizontalRows> {
public:
    using TClientRules::TClientRules;
};

class IhvHorizontalCells : public virtual IHorizontalCells {
public:
    inline static const TGUID IID = StringToGUID("{CCD0E7E4-641B-4DB8-BEB2-BDBCC045994E}");
};

class ThvHorizontalCellsRules : public TClientRules<THorizontalCellsDataTableRules, IhvHorizontalCells> {
public:
    using TClientRules::TClientRules;
};

class IhvProductAccessories : public virtual IProductAccessories {
public:
    inline static const TGUID IID = StringToGUID("{3510498E-2236-417F-9878-47AD496037D5}");
};

class ThvProductAccessoriesRules : public TClientRules<TProductAccessoriesDataTableRules, IhvProductAccessories> {
public:
    using TClientRules::TClientRules;
};

class IhvAccessoryProducts : public virtual IAccessoryProducts {
public:
    inline static const TGUID IID = StringToGUID("{F8D229B3-2C37-4C8A-892D-C8934A1ABC56}");
};

class ThvAccessoryProductsRules : public TClientRules<TAccessoryProductsDataTableRules, IhvAccessoryProducts> {
public:
    using TClientRules::TClientRules;
};

class IhvProductVehicleNotes : public virtual IProductVehicleNotes {
public:
    inline static const TGUID IID = StringToGUID("{BFDBE141-B30F-4DBB-94CC-432C268C20D9}");
};

class ThvProductVehicleNotesRules : public TClientRules<TProductVehicleNotesDataTableRules, IhvProductVehicleNotes> {
public:
    using TClientRules::TClientRules;
};

class IhvProductFeatureValues : public virtual IProductFeatureValues {
public:
    inline static const TGUID IID = StringToGUID("{81CA3D8F-18B9-4E2A-829D-902E4CE4AA60}");
};

class ThvProductFeatureValuesRules : public TClientRules<TProductFeatureValuesDataTableRules, IhvProductFeatureValues> {
public:
    using TClientRules::TClientRules;
};

class IhvDocuments : public virtual IDocuments2 {
public:
    inline static const TGUID IID = StringToGUID("{3F85A884-C7B2-4670-9C80-DC067AC07E92}");
};

class ThvDocumentsRules : public TClientRules<TDocuments2DataTableRules, IhvDocuments> {
public:
    using TClientRules::TClientRules;
    // The CRC-32 of the file at LocalFilePath, read afresh on every call (the
    // row's own value is never used); 0 when no such file exists. A file
    // that exists but cannot be read raises EFOpenError or EOSError.
    std::int64_t GetLocalChecksumValue() override;
};

class IhvProductDocuments : public virtual IProductDocuments {
public:
    inline static const TGUID IID = StringToGUID("{3E802D1F-922B-41BF-A911-ABBB040497DE}");
};

class ThvProductDocumentsRules : public TClientRules<TProductDocumentsDataTableRules, IhvProductDocuments> {
public:
    using TClientRules::TClientRules;
};

namespace uClientBusinessLogic {

// One table's client rules: what the content data module puts into the
// table's BusinessRulesID, and what that makes it answer.
struct TClientRulesEntry {
    std::string TableName; // logical name
    std::string RulesClassName;
    std::string RulesId;
    std::string InterfaceName;
    TGUID InterfaceId;
    TDADataTableRulesFactory Factory;
};

// The thirteen, in the order they are registered.
const std::vector<TClientRulesEntry>& ClientRules();
// The entry of the table of that logical name (without case); null when none.
const TClientRulesEntry* FindClientRules(const std::string& tableName);
// Registers each class under its rules id, in the order of ClientRules.
void Register();

} // namespace uClientBusinessLogic

} // namespace torvane
