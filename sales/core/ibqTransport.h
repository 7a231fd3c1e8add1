#pragma once
// How the kit's qbXML travels (in the envelope of QBEnvelope.h): the exchange
// with the package over the connection string (in-process to the registered
// local package, or posted to the remote package through TNetClient); and the
// status check of a response.
//
// Remote: "https://host:port/qbxml" with certificate verification, or plain
// http only for a loopback host; user and password go as HTTP basic
// authorisation on every request. Failures raise EIBizQB with the kit's codes
// (qb_codes); no text names the password.
#include <pugixml.hpp>

#include <functional>
#include <optional>
#include <string>

#include "sales/core/QBEnvelope.h"
#include "sales/core/ibqMessageSetRecovery.h"

namespace torvane {

// The path torvane-books answers qbXML on.
inline constexpr const char* kQBXMLPath = "/qbxml";

// The base address of a service that torvane.conf names as host[:port]:
// "https://host:port", or "http://host:port" for a loopback host.
std::string ServiceBaseURL(const std::string& hostAndPort);

struct TibqConnectionSettings;
// The address a remote connection posts to: https, or http for a loopback host.
std::string QBRemoteURL(const TibqConnectionSettings& settings);

// Sends the request text and returns the response text. A request that
// changes the company file travels with a message set id and is recovered
// after an unanswered call (ibqMessageSetRecovery.h); any other travels as it is.
std::string ExchangeQBXML(const std::string& connectionString, const std::string& request);

// The answer the package kept for the message set of that id (a set sent
// earlier with that newMessageSetID); none when the package never ran it or
// no longer keeps it. Raises EIBizQB when the package cannot be asked.
std::optional<std::string> KeptQBMessageSetAnswer(const std::string& connectionString, const std::string& id);

// The package and user a connection string reaches, as the kit's journal
// names them (never the password).
std::string QBMessageSetTarget(const std::string& connectionString);

// Sends a request as it is, without a message set id or recovery: the
// status checks and look-ups of a recovery travel this way.
std::function<std::string(const std::string&)> QBTransportSend(const std::string& connectionString);

// What became of the set of that id this kit sent to the connection's
// package (ibqMessageSetRecovery.h, EarlierMessageSet); raises EIBizQB when
// the package cannot be asked.
TQBEarlierSet EarlierQBMessageSet(const std::string& connectionString, const std::string& id);
// Whether the kit's journal holds the set of that id open.
bool QBMessageSetOpen(const std::string& connectionString, const std::string& id);

// Parses a response; raises EIBizQB (623) when it is no qbXML response.
// Returns the QBXMLMsgsRs element.
pugi::xml_node ParseQBXMLResponse(const std::string& response, pugi::xml_document& document);

// Raises EIBizQB with the code and message of the first status of severity
// "Error" on the QBXMLMsgsRs element or any response element inside it.
void CheckQBXMLStatus(const pugi::xml_node& messages);

class INetSink;

// How a thread that must stay free (the window's) waits for the package:
// wait(exchange) runs the exchange elsewhere, returns once it ended (raising
// what it raised) and answers true; false on a thread it does not keep free,
// where the exchange then runs in place. The window layer installs it; every
// call to the package goes through it (never the journal's work).
using TQBExchangeWait = std::function<bool(const std::function<void()>& exchange)>;
void SetQBExchangeWait(TQBExchangeWait wait);

// Sends a query (a request that changes nothing, so it travels without a
// message set id) and hands its answer to answer as it arrives: from a
// remote package a piece at a time while the rest is still on its way, from
// the local one whole. Raises EIBizQB as ExchangeQBXML does; what answer
// raises reaches the caller (after the exchange's own failures, for a
// remote package).
void ExchangeQBXMLQuery(const std::string& connectionString, const std::string& request, INetSink& answer);

} // namespace torvane
