#pragma once
// qbXML's own recovery of a message set whose answer was lost, in the form
// both sides speak:
//
// - a message set that changes the company file carries a client-made id on
//   its QBXMLMsgsRq: newMessageSetID="<id>"; the package runs it in one
//   transaction with its answer kept beside its writes, and answers with
//   newMessageSetID and messageSetStatusCode="0" on QBXMLMsgsRs;
// - a client that got no answer asks with a message set that holds no
//   request: <QBXMLMsgsRq onError="stopOnError" oldMessageSetID="<id>"/>; the
//   package answers with the kept answer, or with messageSetStatusCode="600"
//   on an empty QBXMLMsgsRs when it never ran (or no longer keeps) that set;
// - a set re-sent with an id the package kept is answered with the kept
//   answer and not run again.
//
// The status of a whole set (messageSetStatusCode on QBXMLMsgsRs), as the
// package documents it: 600 it has no record of the id; 9001 the id is one
// it keeps, but for another request (the checksum fails); 9002 it found no
// stored response; 9004 the id is longer than 24 characters; 9005 the
// response could not be stored.
//
// Kept answers belong to the signed-in user (the program, for a local
// connection) of one company file.
#include <pugixml.hpp>

#include <cstddef>
#include <string>

namespace torvane {

inline constexpr std::size_t kQBMessageSetIdMaxLength = 24;
// messageSetStatusCode of a status check for a set the package does not know.
inline constexpr int kQBMessageSetUnknown = 600;
inline constexpr int kQBMessageSetChecksumFailed = 9001;
inline constexpr int kQBMessageSetNoStoredResponse = 9002;
inline constexpr int kQBMessageSetIdTooLong = 9004;
inline constexpr int kQBMessageSetNotStored = 9005;
inline constexpr const char* kQBNewMessageSetID = "newMessageSetID";
inline constexpr const char* kQBOldMessageSetID = "oldMessageSetID";
inline constexpr const char* kQBMessageSetStatusCode = "messageSetStatusCode";

// A fresh id: a random GUID's 128 bits in base64 (22 characters).
std::string NewQBMessageSetID();

// Whether the set holds a request that changes the company file (an add, a
// change, a delete or a void).
bool QBMessageSetWrites(const pugi::xml_node& messages);

// The request text with newMessageSetID="id" added to its QBXMLMsgsRq; empty
// when the request changes nothing, already carries a message set id, is no
// qbXML request, or declares a version without message set ids (it then
// travels as it is).
std::string WithQBMessageSetID(const std::string& request, const std::string& id);

// The status check of the set with that id, in the request's version.
std::string QBMessageSetCheckText(const std::string& version, const std::string& id);

// Whether a status check's answer says the package keeps no answer of the
// set: messageSetStatusCode 600 and no response in it. It never ran the set,
// or no longer keeps what it answered.
bool QBMessageSetUnknownAnswer(const pugi::xml_node& messages);

// The set's messageSetStatusCode; -1 when the answer carries none.
int QBMessageSetStatus(const pugi::xml_node& messages);

// Whether the answer turns the whole set away unrun because the package is
// busy (statusCode 3011 on QBXMLMsgsRs): nothing of the set ran, and it may
// be sent again later.
bool QBSetTurnedAway(const pugi::xml_node& messages);

// Whether a status check's answer is a set's kept answer: it holds the
// response element of requestName (of any request when empty).
bool QBMessageSetAnswerHolds(const pugi::xml_node& messages, const std::string& requestName);

} // namespace torvane
