/*
 * Keeps one list that ties each content table to its client rules class, and serves both lookup by
 * table name and registration from it, so the two cannot disagree. An entry carries a factory
 * rather than an object: Register only hands the factories over, and a rules object comes into
 * being when a factory is called with a memory table. The checksum override for documents stands
 * apart from the list and works on the row's file path.
 */
#include "uClientBusinessLogic.h"

#include <filesystem>
#include <system_error>

#include "utils/CRC32.h"

namespace torvane {

std::int64_t ThvDocumentsRules::GetLocalChecksumValue() {
    const std::string path = GetLocalFilePathValue();
    std::error_code error;
    // Passing an error code makes a failed lookup count as no file instead of throwing. A folder
    // gives 0 as well, since it is not a regular file.
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return 0;
    return GetFileCRC32(path);
}

namespace uClientBusinessLogic {

namespace {

// The lambda captures nothing, because the template argument already fixes the class to build.
template <class Rules, class Interface>
TClientRulesEntry Entry(const char* table, const char* rulesClass, const char* interfaceName, const char* rulesId) {
    // Filled by position, so the order must follow TClientRulesEntry. The first four members are
    // all strings, and swapping two of them would still compile.
    return {table,
            rulesClass,
            rulesId,
            interfaceName,
            Interface::IID,
            [](TDAMemDataTable& t) -> std::unique_ptr<TDADataTableRules> { return std::make_unique<Rules>(t); }};
}

// Names the table, the class and the interface once, as code and as text.
#define CLIENT_RULES(table, rules, interface, id) Entry<rules, interface>(#table, #rules, #interface, id)

} // namespace

const std::vector<TClientRulesEntry>& ClientRules() {
    // Built on the first call and kept until the program ends, so the pointers FindClientRules
    // returns stay valid.
    static const std::vector<TClientRulesEntry> entries = {
        CLIENT_RULES(CommonInstallCategories, ThvCommonInstallCategoriesRules, IhvCommonInstallCategories,
                     "{FE211C4E-1755-4C03-9FCF-9506DF32B2F4}"),
        CLIENT_RULES(CommonInstallAttributes, ThvCommonInstallAttributesRules, IhvCommonInstallAttributes,
                     "{DD87D66E-9D0F-4F6C-A5F6-862ECCD0D92F}"),
        CLIENT_RULES(HorizontalCategories, ThvHorizontalCategoriesRules, IhvHorizontalCategories,
                     "{A0F45C96-3266-40A5-9950-C2718A32838E}"),
        CLIENT_RULES(HorizontalGroups, ThvHorizontalGroupsRules, IhvHorizontalGroups,
                     "{7E35EC3E-A2E2-4476-9A3A-F619FD05F9BD}"),
        CLIENT_RULES(HorizontalColumns, ThvHorizontalColumnsRules, IhvHorizontalColumns,
                     "{7A1AD3B2-39C7-4935-8F08-DDBD4B117219}"),
        CLIENT_RULES(HorizontalRows, ThvHorizontalRowsRules, IhvHorizontalRows,
                     "{B8AE629E-7C32-4833-B9DC-4CC41DA390D0}"),
        CLIENT_RULES(HorizontalCells, ThvHorizontalCellsRules, IhvHorizontalCells,
                     "{FAF5933E-DFE4-471F-83CB-021C0F0BC9BF}"),
        CLIENT_RULES(ProductAccessories, ThvProductAccessoriesRules, IhvProductAccessories,
                     "{FE3D7655-8A44-45CF-86D8-09D493F5F478}"),
        CLIENT_RULES(AccessoryProducts, ThvAccessoryProductsRules, IhvAccessoryProducts,
                     "{A29E4C59-F14D-4C26-9E24-F25A8A584460}"),
        CLIENT_RULES(ProductVehicleNotes, ThvProductVehicleNotesRules, IhvProductVehicleNotes,
                     "{D6BBB9C3-FA9E-4365-B5D4-777AD0EF15C0}"),
        CLIENT_RULES(ProductFeatureValues, ThvProductFeatureValuesRules, IhvProductFeatureValues,
                     "{68A1A11E-02F6-40DB-A0B4-B9EC4D8C76EC}"),
        CLIENT_RULES(Documents2, ThvDocumentsRules, IhvDocuments, "{FFABAE2E-629E-4130-A38C-0D721CD09632}"),
        CLIENT_RULES(ProductDocuments, ThvProductDocumentsRules, IhvProductDocuments,
                     "{BA9A0347-85E9-445B-97F8-5D751FEE2DEB}"),
    };
    return entries;
}

#undef CLIENT_RULES

// Compares the table's name, not the class's: "documents2" finds the entry of ThvDocumentsRules,
// while "Documents" gives null.
const TClientRulesEntry* FindClientRules(const std::string& tableName) {
    for (const TClientRulesEntry& entry : ClientRules())
        if (SameTextAscii(entry.TableName, tableName))
            return &entry;
    return nullptr;
}

// Each entry needs a rules id of its own, since registering an id again replaces the class held
// under it.
void Register() {
    for (const TClientRulesEntry& entry : ClientRules())
        RegisterDataTableRules(entry.RulesId, entry.Factory);
}

} // namespace uClientBusinessLogic

} // namespace torvane
