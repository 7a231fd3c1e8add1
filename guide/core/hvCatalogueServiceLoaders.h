#pragma once
// The product and document structures' loaders over the real services: each
// call takes the session manager's location, that location's shared channel
// and message, a proxy from CohvProductServices or CohvDocumentServices and
// the session id (which signs in first when no session is open), makes one
// call and lets the proxy go. The data module hands them to its structures
// and the manufacturer list.
#include "guide/core/hvDocumentStructure.h"
#include "guide/core/hvProductStructure.h"

namespace torvane {

class ThvProductServiceLoader : public IhvProductLoader {
public:
    std::unique_ptr<hvProduct4Array> GetProducts2(ThvSessionManager* SessionManager,
                                                  std::int32_t ParentCategoryId) override;
    std::unique_ptr<hvProduct4Array> SearchAllProducts(ThvSessionManager* SessionManager,
                                                       const hvStringArray& Terms) override;
    bool GetAllProductManufacturers(ThvSessionManager* SessionManager,
                                    std::unique_ptr<hvProductManufacturerArray>& ManufacturerList) override;
    std::unique_ptr<hvProductManufacturer2Array>
    GetVisibleProductManufacturers(ThvSessionManager* SessionManager) override;
    std::unique_ptr<hvProductManufacturerArray>
    PopulateManufacturers(ThvSessionManager* SessionManager, const hvProductManufacturerArray& Manufacturers) override;

    // One product's full record (the product details); server faults raise.
    static std::unique_ptr<hvProduct10> GetProduct2(ThvSessionManager* SessionManager, std::int32_t ProductId);
};

class ThvDocumentServiceLoader : public IhvDocumentLoader {
public:
    std::unique_ptr<hvDocument6Array> GetDocuments5(ThvSessionManager* SessionManager, std::int32_t CategoryId,
                                                    const hvDocumentRequest& Request) override;
    std::unique_ptr<hvDocument6Array> SearchAllDocuments5(ThvSessionManager* SessionManager, const hvStringArray& Terms,
                                                          const hvDocumentRequest& Request) override;

    // One document's file by its id: the service's answer, and the bytes
    // when it sent any (Document is emptied otherwise). Server faults raise.
    static bool GetDocumentById(ThvSessionManager* SessionManager, std::int32_t DocumentId, bool& HasDocument,
                                std::string& Document);
};

// The loaders keep no state: one of each serves every list of the program.
IhvProductLoader* ProductServiceLoader();
IhvDocumentLoader* DocumentServiceLoader();

} // namespace torvane
