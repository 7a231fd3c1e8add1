#pragma once
// The six product tables of the content data module, made here from the
// content schemas with their client rules and filled from the stand-in's data
// services over the session's location, as the module loads them for one
// product: the product data service's four tables in one request, then the
// product documents with their Documents2 detail.
#include <memory>

#include "content/ProductDetailsContext.h"
#include "platform/data/DAMemDataTable.h"
#include "platform/data/DARemoteDataAdapter.h"

namespace torvane {

class ThvSessionManager;

namespace test {

class TStandInProductTables {
public:
    explicit TStandInProductTables(ThvSessionManager& session);

    void LoadProduct(std::int32_t productId);
    TProductDataSources Sources();

    std::unique_ptr<TDAMemDataTable> Accessories, AccessoryProducts, Notes, Features, ProductDocuments, Documents2;

private:
    ThvSessionManager& session_;
    std::unique_ptr<TDARemoteDataAdapter> products_, documents_;
};

} // namespace test
} // namespace torvane
