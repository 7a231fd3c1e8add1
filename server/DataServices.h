#pragma once
// The stand-in server's three data services ("hvStructureDAServices",
// "hvProductDAServices", "hvDocumentDAServices"): each answers GetData
// (docs/wire.md, "Data services") from the content tables of the database,
// which are named and laid out as the content table schemas say
// (server/data/50-content-tables.sql). The session is the request's client
// id, checked on every call; names pass a whitelist built from the schemas
// and every value is bound as an SQL parameter.
#include <memory>

#include "server/ServerDispatcher.h"
#include "server/ServerSessions.h"

namespace torvane::server {

inline constexpr const char* kStructureDataServiceName = "hvStructureDAServices";
inline constexpr const char* kProductDataServiceName = "hvProductDAServices";
inline constexpr const char* kDocumentDataServiceName = "hvDocumentDAServices";

void RegisterDataServices(TServerDispatcher& dispatcher, std::shared_ptr<TServerSessions> sessions);

} // namespace torvane::server
