/*
 * Wraps a message's values in a SOAP envelope held as a pugixml tree, and finds them again in a
 * received one; the values themselves go through a TROXMLSerializer bound to one element of that
 * tree. StartWriting lays out the envelope down to that element, and FinishWriting turns the
 * finished tree into UTF-8 bytes. StartReading parses bytes and walks down to the element whose
 * children are the values. The serializer works on nodes of document_, so the two are replaced and
 * cleared together.
 */
#include "platform/remoting/transport/ROSOAPMessage.h"

#include <cstring>
#include <sstream>

namespace torvane {

namespace {

// A name usable as an XML element name (ASCII letters, digits, "_", "-", ".").
bool IsXmlName(const std::string& name) {
    if (name.empty() || name.size() > 256)
        return false;
    // The first character is held to a stricter rule than the rest: "_a1" passes, "1a" and "-a" do
    // not. A colon is refused everywhere, so a name cannot bring a prefix of its own.
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name[0]))
        return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.')
            return false;
    return true;
}

// Cuts after the last colon: "SOAP-ENV:Body" gives "Body", and a name without a prefix comes back
// whole. Reading compares these names, so a sender may use any prefix.
std::string LocalName(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

// Skips text and comments between elements; the empty node returned when there is no element tests
// false.
pugi::xml_node FirstElement(pugi::xml_node node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            return child;
    return {};
}

pugi::xml_node ChildByLocalName(pugi::xml_node node, const char* localName) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && LocalName(child.name()) == localName)
            return child;
    return {};
}

struct StringWriter : pugi::xml_writer {
    TROBytes* Out;
    // pugixml may hand over the document in several chunks, so each one is appended.
    void write(const void* data, size_t size) override {
        const auto* p = static_cast<const std::uint8_t*>(data);
        Out->insert(Out->end(), p, p + size);
    }
};

} // namespace

TROSOAPMessage::TROSOAPMessage() = default;
TROSOAPMessage::~TROSOAPMessage() = default;

// SerializationOptions is read only here, so a change to it takes effect with the next
// StartWriting or StartReading.
void TROSOAPMessage::MakeSerializer(pugi::xml_node node) {
    serializer_ = std::make_unique<TROXMLSerializer>(node, SerializationOptions.contains(xsoStrictStructureFieldOrder));
    serializer_->SetTypedValues(!SerializationOptions.contains(xsoSendUntyped));
}

void TROSOAPMessage::StartWriting() {
    document_.reset();
    const TROFrameHeader& h = header();
    pugi::xml_node envelope = document_.append_child("SOAP-ENV:Envelope");
    envelope.append_attribute("xmlns:SOAP-ENV") = kEnvelopeNamespace;
    envelope.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    envelope.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    pugi::xml_node body = envelope.append_child("SOAP-ENV:Body");
    pugi::xml_node values;
    if (h.Kind == TROMessageKind::Exception) {
        pugi::xml_node fault = body.append_child("SOAP-ENV:Fault");
        fault.append_child("faultcode").text() = "SOAP-ENV:Server";
        fault.append_child("faultstring").text() = h.FaultMessage.c_str();
        pugi::xml_node detail = fault.append_child("detail");
        // The fault's name becomes the element that carries its fields, and StartReading takes the
        // first element of detail whatever its name.
        values = detail.append_child(IsXmlName(h.FaultName) ? h.FaultName.c_str() : "fault");
    } else {
        // Operation Sum of service Calc is sent as NS1:Sum with xmlns:NS1="urn:Calc", and its
        // reply as NS1:SumResponse.
        std::string operation = IsXmlName(h.MessageName) ? h.MessageName : std::string("operation");
        if (h.Kind == TROMessageKind::Response)
            operation += "Response";
        values = body.append_child(("NS1:" + operation).c_str());
        const std::string service = IsXmlName(h.InterfaceName) ? h.InterfaceName : std::string("service");
        values.append_attribute("xmlns:NS1") = ("urn:" + service).c_str();
    }
    MakeSerializer(values);
}

TROBytes TROSOAPMessage::FinishWriting() {
    TROBytes out;
    StringWriter writer;
    writer.Out = &out;
    document_.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    serializer_.reset();
    document_.reset();
    return out;
}

void TROSOAPMessage::StartReading(TROBytes body) {
    document_.reset();
    serializer_.reset();
    const pugi::xml_parse_result parsed =
        document_.load_buffer(body.data(), body.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        throw EROMessageError(std::string("The SOAP message cannot be parsed: ") + parsed.description());
    const pugi::xml_node envelope = document_.document_element();
    if (LocalName(envelope.name()) != "Envelope")
        throw EROMessageError("The SOAP message has no Envelope element.");
    const pugi::xml_node soapBody = ChildByLocalName(envelope, "Body");
    if (!soapBody)
        throw EROMessageError("The SOAP message has no Body element.");
    pugi::xml_node values = FirstElement(soapBody);
    if (!values)
        throw EROMessageError("The SOAP message body is empty.");
    if (LocalName(values.name()) == "Fault") {
        // The fault's fields live in the element named after its class.
        if (const pugi::xml_node detail = ChildByLocalName(values, "detail"))
            values = FirstElement(detail) ? FirstElement(detail) : detail;
    }
    MakeSerializer(values);
}

void TROSOAPMessage::ClearBody() {
    serializer_.reset();
    document_.reset();
}

} // namespace torvane
