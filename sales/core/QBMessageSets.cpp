/*
 * Gives a writing request an id by which its answer can be asked for again, and reads what such a
 * check brings back. WithQBMessageSetID puts the id into a request, QBMessageSetCheckText later
 * asks with the same id, and the remaining functions sort the answer by the status attributes and
 * the child elements of its messages element.
 */
#include "QBMessageSets.h"

#include <botan/system_rng.h>

#include <optional>
#include <string_view>

#include "platform/Base64.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/QBStatusCodes.h"
#include "sales/core/QBVersions.h"

namespace torvane {

std::string NewQBMessageSetID() {
    const Botan::secure_vector<std::uint8_t> bytes = Botan::system_rng().random_vec(16);
    std::string id = Base64Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // 16 bytes encode to 24 characters, the last two of them "=" padding; 22 remain.
    while (!id.empty() && id.back() == '=')
        id.pop_back();
    return id;
}

bool QBMessageSetWrites(const pugi::xml_node& messages) {
    for (const pugi::xml_node& rq : messages.children()) {
        // Only the end of the name counts, compared with case, and one writing request is enough
        // for the whole set.
        const std::string_view name = rq.name();
        if (rq.type() == pugi::node_element &&
            (name.ends_with("AddRq") || name.ends_with("ModRq") || name.ends_with("DelRq") || name.ends_with("VoidRq")))
            return true;
    }
    return false;
}

std::string WithQBMessageSetID(const std::string& request, const std::string& id) {
    pugi::xml_document document;
    // parse_default drops processing instructions; without parse_pi no version would be found
    // below and no request would get an id.
    if (!document.load_buffer(request.data(), request.size(), pugi::parse_default | pugi::parse_pi))
        return {};
    const pugi::xml_node messages = document.child("QBXML").child("QBXMLMsgsRq");
    if (!messages || messages.attribute(kQBNewMessageSetID) || messages.attribute(kQBOldMessageSetID) ||
        !QBMessageSetWrites(messages))
        return {};
    const std::optional<TQBXMLVersion> version = ParseQBXMLVersion(QBXMLRequestVersion(document));
    if (!version || *version < kQBMessageSetIdsSince)
        return {};
    // The attribute goes into the text as it is, so the rest travels unchanged.
    const std::ptrdiff_t at = messages.offset_debug();
    constexpr std::string_view name = "QBXMLMsgsRq";
    // The offset counts in pugixml's own buffer, which can differ from the request's bytes after
    // an encoding conversion, so the name must really stand there before anything is inserted.
    if (at <= 0 || request.compare(static_cast<std::size_t>(at), name.size(), name) != 0)
        return {};
    const std::size_t insert = static_cast<std::size_t>(at) + name.size();
    // The id goes in unescaped and so must hold no quote; base64 has none.
    return request.substr(0, insert) + " " + kQBNewMessageSetID + "=\"" + id + "\"" + request.substr(insert);
}

std::string QBMessageSetCheckText(const std::string& version, const std::string& id) {
    return "<?xml version=\"1.0\" ?><?qbxml version=\"" + version + "\"?><QBXML><QBXMLMsgsRq onError=\"stopOnError\" " +
           kQBOldMessageSetID + "=\"" + id + "\"></QBXMLMsgsRq></QBXML>";
}

bool QBMessageSetUnknownAnswer(const pugi::xml_node& messages) {
    // Only elements count as a response, so white space or a comment inside does not hide an
    // unknown set.
    return messages.attribute(kQBMessageSetStatusCode).as_int(0) == kQBMessageSetUnknown &&
           !messages.find_child([](const pugi::xml_node& node) { return node.type() == pugi::node_element; });
}

bool QBSetTurnedAway(const pugi::xml_node& messages) {
    return messages.attribute("statusCode").as_int(0) == qb_codes::kPackageBusy;
}

int QBMessageSetStatus(const pugi::xml_node& messages) {
    // 0 is a real status, so a missing attribute needs a value of its own.
    return messages.attribute(kQBMessageSetStatusCode).as_int(-1);
}

bool QBMessageSetAnswerHolds(const pugi::xml_node& messages, const std::string& requestName) {
    if (requestName.empty())
        return messages.find_child([](const pugi::xml_node& node) { return node.type() == pugi::node_element; });
    return messages.child(QBResponseName(requestName).c_str());
}

} // namespace torvane
