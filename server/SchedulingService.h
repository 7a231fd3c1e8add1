#pragma once
// The scheduling service of the stand-in server ("hvSchedulingServices" of
// library "hvScheduling"). It answers the operations the program calls from
// the database (data/70-scheduling.sql): appointments (add, change, delete,
// one by id, a range of start times, the one of an accounting transaction,
// searches), a customer's latest vehicle, the bays, their default installers,
// the options, transaction links, UPC pairs, identifier numbers and the
// weekly report's submission mark. Every other operation of the service
// answers with the fault EROOperationNotSupported ("... is not supported by
// this server.").
//
// Every operation first checks the session id it was sent; an unknown one
// answers with the fault hvInvalidSession, "Session is Invalid". Everything
// an operation reads or changes belongs to the company of the calling
// session: another company's appointment is not found (a get answers nil, a
// change or delete a fault).
#include <memory>

#include "server/ServerDispatcher.h"
#include "server/ServerSessions.h"

namespace torvane::server {

inline constexpr const char* kSchedulingServiceName = "hvSchedulingServices";

// Registers every operation of the service; the callers are the users of the
// sessions the user service opens.
void RegisterSchedulingServices(TServerDispatcher& dispatcher, std::shared_ptr<TServerSessions> sessions);

} // namespace torvane::server
