/*
 * Builds the in-memory tables behind a product's accessories, notes, features and documents, and
 * fills them through two remote adapters, one for product data and one for documents. The
 * constructor wires tables, parameters and the master-detail link once; each load then closes the
 * tables, sets the new product id and fetches again. Callers reach the tables through a bundle of
 * raw pointers plus a load callback, so this object must outlive the bundle.
 */
#include "tests/content/views/StandInProductTables.h"

#include "content/tables/ContentTableRules.h"
#include "content/tables/ContentTableSchemas.h"
#include "content/tables/uClientBusinessLogic.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"
#include "server/DataServices.h"

namespace torvane::test {

namespace {

// The name must be known to both the schema and the client rules lookup, because both results are
// dereferenced directly.
std::unique_ptr<TDAMemDataTable> MakeTable(const std::string& logicalName, TDARemoteDataAdapter& adapter) {
    const TContentTableSchema* schema = FindContentTableSchema(logicalName);
    auto table = std::make_unique<TDAMemDataTable>(schema->ComponentName, logicalName);
    table->SetFieldDefs(schema->FieldDefs());
    table->SetRemoteDataAdapter(&adapter);
    table->SetBusinessRulesID(uClientBusinessLogic::FindClientRules(logicalName)->RulesId);
    return table;
}

} // namespace

TStandInProductTables::TStandInProductTables(ThvSessionManager& session) : session_(session) {
    RegisterContentTableRules();
    uClientBusinessLogic::Register();
    const std::string location = session.Location();
    products_ = std::make_unique<TDARemoteDataAdapter>(server::kProductDataServiceName, GetROMessage(location),
                                                       GetROChannel(location));
    documents_ = std::make_unique<TDARemoteDataAdapter>(server::kDocumentDataServiceName, GetROMessage(location),
                                                        GetROChannel(location));
    // The session id is read when the hook runs, not here, so a later change of session is picked
    // up. The lambda captures this, so the object must stay at its address.
    for (TDARemoteDataAdapter* adapter : {products_.get(), documents_.get()})
        adapter->OnBeforeGetDataCall = [this, adapter] {
            const std::string id = session_.GetSessionID();
            // Braces are added only when missing: "AB" becomes "{AB}", "{AB}" stays as it is, and
            // an empty id becomes "{}".
            adapter->Message()->SetClientID(StringToGUID(!id.empty() && id[0] == '{' ? id : "{" + id + "}"));
        };
    Accessories = MakeTable("ProductAccessories", *products_);
    AccessoryProducts = MakeTable("AccessoryProducts", *products_);
    Notes = MakeTable("ProductVehicleNotes", *products_);
    Features = MakeTable("ProductFeatureValues", *products_);
    ProductDocuments = MakeTable("ProductDocuments", *documents_);
    Documents2 = MakeTable("Documents2", *documents_);
    Accessories->Params().Add("ProductId");
    AccessoryProducts->Params().Add("AccessoryId");
    Notes->Params().Add("ProductId");
    // Documents2 follows its master by DocumentId, so it gets no product filter of its own.
    Documents2->SetMasterTable(ProductDocuments.get());
    Documents2->SetMasterFields("DocumentId");
    Documents2->SetDetailFields("DocumentId");
}

void TStandInProductTables::LoadProduct(std::int32_t productId) {
    // All six are closed before any parameter or filter changes, the detail Documents2 ahead of
    // its master.
    for (auto* t : {Accessories.get(), AccessoryProducts.get(), Notes.get(), Features.get(), Documents2.get(),
                    ProductDocuments.get()})
        t->Close();
    Accessories->ParamByName("ProductId").SetValue(productId);
    AccessoryProducts->ParamByName("AccessoryId").SetValue(productId);
    Notes->ParamByName("ProductId").SetValue(productId);
    Features->DynamicWhere().SetExpression({"ProductId", productId});
    ProductDocuments->DynamicWhere().SetExpression({"ProductId", productId});
    products_->Fill({Accessories.get(), AccessoryProducts.get(), Notes.get(), Features.get()});
    documents_->Fill({ProductDocuments.get()});
    // Documents2 is in neither Fill, so it is opened here, after its master is filled, unless it
    // is already active.
    if (!Documents2->Active())
        Documents2->Open();
}

TProductDataSources TStandInProductTables::Sources() {
    TProductDataSources sources;
    sources.ProductAccessories = Accessories.get();
    sources.AccessoryProducts = AccessoryProducts.get();
    sources.ProductVehicleNotes = Notes.get();
    sources.ProductFeatureValues = Features.get();
    sources.ProductDocuments = ProductDocuments.get();
    sources.Documents2 = Documents2.get();
    sources.LoadProduct = [this](std::int32_t productId) { LoadProduct(productId); };
    return sources;
}

} // namespace torvane::test
