#pragma once
// What the product details frames read and call: the six product tables of
// the content data module with its LoadProduct, the session (product and
// document services), the manufacturer list, the document locator, the
// application-data folder, the preview page and the desktop's opener.
// Frames built without a context take the application's.
#include <QUrl>
#include <cstdint>
#include <functional>
#include <string>

namespace torvane {

class TDAMemDataTable;
class ThvSessionManager;
class ThvManufacturerList;
class ThvDocumentPaths;

struct TProductDataSources {
    TDAMemDataTable* ProductAccessories = nullptr;
    TDAMemDataTable* AccessoryProducts = nullptr;
    TDAMemDataTable* ProductVehicleNotes = nullptr;
    TDAMemDataTable* ProductFeatureValues = nullptr;
    TDAMemDataTable* ProductDocuments = nullptr;
    TDAMemDataTable* Documents2 = nullptr; // detail of ProductDocuments by DocumentId
    // Loads the six tables for one product.
    std::function<void(std::int32_t productId)> LoadProduct;
};

struct TProductDetailsContext {
    TProductDataSources Tables;
    ThvSessionManager* SessionManager = nullptr;
    ThvManufacturerList* Manufacturers = nullptr;
    ThvDocumentPaths* DocumentPaths = nullptr;
    std::string AppDataFolder; // ends in "/"
    std::function<void(const std::string& fileOrUrl)> ShowInPreview;
    // Hands an address to the desktop (QDesktopServices when empty).
    std::function<bool(const QUrl& url)> OpenUrl;
};

// The application's: the application data module's session, lists and
// folders, and the content data module's tables.
TProductDetailsContext ApplicationProductDetailsContext();

// True when the table is missing, closed or shows no row.
bool TableIsEmpty(const TDAMemDataTable* table);

// Opens the address through the context's opener.
bool OpenDesktopUrl(const TProductDetailsContext& context, const QUrl& url);

} // namespace torvane
