#pragma once
// The qbXML envelope, one form for every request the desk sends and every
// answer it reads: the request text around the request elements, the name of
// a request's response element, and the messages element of an answer.
#include <pugixml.hpp>

#include <string>

namespace torvane {

// "<?xml version="1.0" ?><?qbxml version="<version>"?><QBXML><QBXMLMsgsRq
// onError="stopOnError">" + aggregate + "</QBXMLMsgsRq></QBXML>", on one line.
std::string QBXMLRequestText(const std::string& version, const std::string& aggregate);

// "CustomerQueryRq" -> "CustomerQueryRs" ("Rq" compared without case); a
// name without "Rq" gets "Rs" added.
std::string QBResponseName(const std::string& requestName);

// The version a request's qbxml processing instruction names ("" when none);
// the document must have been read with pugi::parse_pi.
std::string QBXMLRequestVersion(const pugi::xml_document& request);

// The QBXML / QBXMLMsgsRs element of an answer (names without case); none
// when either is missing.
pugi::xml_node QBXMLMessages(const pugi::xml_node& document);

} // namespace torvane
