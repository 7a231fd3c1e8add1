#pragma once
// The product and document services of the stand-in server
// ("hvProductServices" of library "hvProducts", "hvDocumentServices" of
// library "hvDocuments"), over the product and document tables of
// data/30-content.sql and data/35-catalogue.sql.
//
// The product service answers a category's products (GetProducts2), the
// product search (SearchAllProducts), every manufacturer
// (GetAllProductManufacturers), the manufacturers to show
// (GetVisibleProductManufacturers), the manufacturers of given ids
// (PopulateManufacturers) and one full product with its years and specifications
// (GetProduct2). The document
// service answers a category's documents (GetDocuments5), the document search
// (SearchAllDocuments5) and one document's file (GetDocumentById: the sample
// file the documents host serves under /Documents/Vehicle/, found in
// documentRoots, by default SampleFileRoots(StandInSeedFolder())). Every other
// operation answers with the fault EROOperationNotSupported.
//
// A search term is split at blanks; a product or document matches when every
// word of every term is in its texts, without regard to case.
//
// Every operation first checks the session id it was sent; an unknown one
// answers with the fault hvInvalidSession, "Session is Invalid".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/ServerDispatcher.h"
#include "server/ServerSessions.h"

namespace torvane::server {

// Raises hvInvalidSession for a session id the server does not know.
using TCatalogueSessionCheck = std::function<void(TServerCall& call, const std::string& sessionId)>;

void RegisterCatalogueServices(TServerDispatcher& dispatcher, TCatalogueSessionCheck check,
                               std::vector<std::string> documentRoots = {});
// The same, with the sessions the user service opens.
void RegisterCatalogueServices(TServerDispatcher& dispatcher, std::shared_ptr<TServerSessions> sessions,
                               std::vector<std::string> documentRoots = {});

} // namespace torvane::server
