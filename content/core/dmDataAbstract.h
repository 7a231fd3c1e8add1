#pragma once
// TDataAbstractData: the content data module, the content feature's state
// kept with the application data module (ContentData()): created on first
// use once the program registered the content feature, freed with the
// module's other feature state.
//
// It owns the thirteen content tables with their data sources, the three
// remote data adapters of the data services and the one HTTP channel and
// binary message (in the program's AES envelope) they share. Every request
// is directed to the session's location under the session id as the
// message's client id, and every answered request adds one row at the top of
// the method-call log. The two common-install tables are kept in a file
// cache ("Structure/<logical name>.dat" below the application data folder)
// checked by CRC-32 and by the login result's structure date; they can be
// loaded off the window's thread (TCommonInstallLoad).
//
// Plain C++: the views bind to the public tables and data sources.
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/core/dmApplication.h"
#include "content/tables/uClientBusinessLogic.h"
#include "platform/data/DADataSource.h"
#include "platform/data/DAMemDataTable.h"
#include "platform/data/DARemoteDataAdapter.h"
#include "platform/remoting/transport/ROBinMessage.h"
#include "platform/remoting/transport/ROEncryptionEnvelope.h"
#include "platform/remoting/transport/ROHTTPChannel.h"

namespace torvane {

inline constexpr const char* kStructureDAServiceName = "hvStructureDAServices";
inline constexpr const char* kProductDAServiceName = "hvProductDAServices";
inline constexpr const char* kDocumentDAServiceName = "hvDocumentDAServices";

// One load of the common-install structure that can run away from the
// window's thread: BeginCommonInstallLoad fills the inputs on the window's
// thread, RunCommonInstallLoad does the file reads or the request on any
// thread with a channel and message of its own, FinishCommonInstallLoad
// hands the rows to the tables back on the window's thread.
struct TCommonInstallLoad {
    // Inputs. Each begun load has a number of its own, process-wide.
    std::uint64_t Generation = 0;
    std::string TargetURL;
    std::optional<TGUID> ClientID;
    std::string EnvelopePassword;
    // The login's structure date is not later than the cache's.
    bool CacheCurrent = false;
    double StructureDate = 0;
    std::string CategoriesFile, AttributesFile;
    // The CRCs the settings hold for the two files.
    std::string CategoriesCrc, AttributesCrc;
    TDAFieldDefs CategoryFields, AttributeFields;
    TDAIndexDefs CategoryIndexes, AttributeIndexes;

    // Results.
    std::optional<TDARowStore> Categories, Attributes;
    bool FromCache = false;
    // After a fetch: the CRCs of the cache files written.
    std::string WrittenCategoriesCrc, WrittenAttributesCrc;
    struct TCall {
        std::string Method;
        std::int32_t Size = 0;
        std::int32_t Duration = 0;
    };
    std::vector<TCall> Calls;
    std::exception_ptr Failure;
};

enum class TCommonInstallLoadEnd {
    Applied,
    // A later load was begun, or the structure was loaded meanwhile: the
    // tables were left alone.
    Dropped,
    // The session had expired and was renewed: begin the load again.
    SessionRenewed,
};

class TDataAbstractData : public TFeatureState {
public:
    // Runs DataModuleCreate. Raises when a table's rules id has no registered
    // class (RegisterContentTableRules not run) or the configuration has no
    // envelope password.
    explicit TDataAbstractData(TApplicationData& owner);
    ~TDataAbstractData() override;
    TDataAbstractData(const TDataAbstractData&) = delete;
    TDataAbstractData& operator=(const TDataAbstractData&) = delete;

    TApplicationData& Owner() const { return owner_; }

    // ---- Transport, shared by the three adapters
    const std::shared_ptr<TROHTTPChannel> HttpChannel = std::make_shared<TROHTTPChannel>();
    const std::shared_ptr<TROBinMessage> BinMessage = std::make_shared<TROBinMessage>();
    const std::shared_ptr<TROAESEncryptionEnvelope> EncryptionEnvelope = std::make_shared<TROAESEncryptionEnvelope>();

    TDARemoteDataAdapter StructureAdapter{kStructureDAServiceName, BinMessage, HttpChannel};
    TDARemoteDataAdapter ProductsAdapter{kProductDAServiceName, BinMessage, HttpChannel};
    TDARemoteDataAdapter DocumentsAdapter{kDocumentDAServiceName, BinMessage, HttpChannel};

    // ---- Tables and their data sources
    TDAMemDataTable CommonInstallCategoryTable{"CommonInstallCategoryTable", "CommonInstallCategories"};
    TDAMemDataTable CommonInstallAttributeTable{"CommonInstallAttributeTable", "CommonInstallAttributes"};
    TDAMemDataTable HorizontalCategoryTable{"HorizontalCategoryTable", "HorizontalCategories"};
    TDAMemDataTable HorizontalGroupTable{"HorizontalGroupTable", "HorizontalGroups"};
    TDAMemDataTable HorizontalColumnTable{"HorizontalColumnTable", "HorizontalColumns"};
    TDAMemDataTable HorizontalRowTable{"HorizontalRowTable", "HorizontalRows"};
    TDAMemDataTable HorizontalCellTable{"HorizontalCellTable", "HorizontalCells"};
    TDAMemDataTable ProductVehicleNotesTable{"ProductVehicleNotesTable", "ProductVehicleNotes"};
    TDAMemDataTable ProductFeatureValuesTable{"ProductFeatureValuesTable", "ProductFeatureValues"};
    TDAMemDataTable ProductDocumentDetailsTable{"ProductDocumentDetailsTable", "Documents2"};
    TDAMemDataTable ProductDocumentsTable{"ProductDocumentsTable", "ProductDocuments"};
    TDAMemDataTable AccessoryProductsTable{"AccessoryProductsTable", "AccessoryProducts"};
    TDAMemDataTable ProductAccessoriesTable{"ProductAccessoriesTable", "ProductAccessories"};

    TDADataSource CommonInstallCategorySource{"CommonInstallCategorySource", &CommonInstallCategoryTable};
    TDADataSource CommonInstallAttributeSource{"CommonInstallAttributeSource", &CommonInstallAttributeTable};
    TDADataSource HorizontalCategorySource{"HorizontalCategorySource", &HorizontalCategoryTable};
    TDADataSource HorizontalGroupSource{"HorizontalGroupSource", &HorizontalGroupTable};
    TDADataSource HorizontalColumnSource{"HorizontalColumnSource", &HorizontalColumnTable};
    TDADataSource HorizontalRowSource{"HorizontalRowSource", &HorizontalRowTable};
    TDADataSource HorizontalCellSource{"HorizontalCellSource", &HorizontalCellTable};
    TDADataSource ProductVehicleNotesSource{"ProductVehicleNotesSource", &ProductVehicleNotesTable};
    TDADataSource ProductFeatureValuesSource{"ProductFeatureValuesSource", &ProductFeatureValuesTable};
    TDADataSource ProductDocumentDetailsSource{"ProductDocumentDetailsSource", &ProductDocumentDetailsTable};
    TDADataSource ProductDocumentsSource{"ProductDocumentsSource", &ProductDocumentsTable};
    TDADataSource AccessoryProductsSource{"AccessoryProductsSource", &AccessoryProductsTable};
    TDADataSource ProductAccessoriesSource{"ProductAccessoriesSource", &ProductAccessoriesTable};

    // ---- Loading
    // Once per run: both common-install tables open with the server's current
    // structure, from the cache when it is current and intact, else in one
    // request, after which the cache is written. A failure passes out (the
    // wait cursor ended) and leaves StructureLoaded false, so the next call
    // tries again.
    void LoadCommonInstallStructure();
    // The three steps of that load (see TCommonInstallLoad). Begin raises
    // when the session cannot be had; Run raises nothing (the failure is
    // kept in the load); Finish raises the load's failure after logging its
    // calls, and leaves the tables as they were then.
    std::shared_ptr<TCommonInstallLoad> BeginCommonInstallLoad();
    static void RunCommonInstallLoad(TCommonInstallLoad& Load) noexcept;
    TCommonInstallLoadEnd FinishCommonInstallLoad(TCommonInstallLoad& Load);
    // The number of the load begun last (0: none).
    std::uint64_t CommonInstallLoadGeneration() const { return FLoadGeneration; }
    // The six product tables for one product: one request for accessories,
    // accessory-of, vehicle notes and feature values, one for the document
    // links and one for the documents behind the current link.
    void LoadProduct(std::int32_t ProductId);

    // The product tables as their client interfaces (EIntfCastError when a
    // table's rules do not offer it).
    IhvProductAccessories& GetProductAccessories();
    IhvAccessoryProducts& GetAccessoryProducts();
    IhvProductVehicleNotes& GetProductVehicleNotes();
    IhvProductFeatureValues& GetProductFeatureValues();
    IhvDocuments& GetDocuments();
    IhvProductDocuments& GetProductDocuments();

    bool StructureLoaded() const { return FStructureLoaded; }

    // ---- Requests and the method-call log
    // Before every request of the adapters: the channel's target is the
    // session's location and the message's client id the session id (logged
    // in first when needed). An empty session id keeps the earlier client
    // id; one that is not a GUID raises and nothing is sent.
    void PrepareRemoteCall();
    // One row at the top of the main window's method-call log; nothing while
    // the module is being destroyed.
    void LogRemoteCall(const std::string& Method, std::int32_t Size, std::int32_t Duration);

    // The request in progress: "<service>:<operation>", its bytes and its
    // start tick (empty, 0, 0 between requests).
    const std::string& CallName() const { return FCallName; }
    std::int32_t RequestSize() const { return FRequestSize; }
    std::uint32_t CallStart() const { return FCallStart; }

    // The file a common-install table is cached in.
    std::string CacheFileName(const std::string& Name);

private:
    void DataModuleCreate();
    void SetUpTables();
    void BinMessageInitializeMessage(const std::string& InterfaceName, const std::string& MessageName);
    void BinMessageWriteToStream(std::span<const std::uint8_t> Stream);
    void BinMessageReadFromStream(std::span<const std::uint8_t> Stream);

    void FilterProductDocuments(std::int32_t ProductId);
    void FilterProductFeatureValues(std::int32_t ProductId);
    double LoginCommonInstallsDate();

    TApplicationData& owner_;
    bool FStructureLoaded = false;
    std::uint64_t FLoadGeneration = 0;
    bool FDestroying = false;
    std::string FCallName;
    std::int32_t FRequestSize = 0;
    std::uint32_t FCallStart = 0;
};

// The content data module of the application data module, created on first
// use; null without an application data module or before the content
// feature was registered (RegisterContentData).
TDataAbstractData* ContentData();

// Makes the content data module available (ContentData) and registers the
// content tables' rules classes it needs; the content feature's registration
// calls it at start. Unregistering (tests) leaves a module already made.
void RegisterContentData();
void UnregisterContentData();

} // namespace torvane
