#pragma once
// The SOAP message: a SOAP 1.1 document whose values the XML serializer writes
// by name, records in strict order (parent first, each class announced). The
// body goes uncompressed; the envelope still wraps the frame.
#include <memory>
#include <set>

#include <pugixml.hpp>

#include "platform/remoting/ROXMLSerializer.h"
#include "platform/remoting/transport/ROMessage.h"

namespace torvane {

enum class TROXMLSerializationOption {
    xsoSendUntyped,               // scalar values go without xsi:type
    xsoStrictStructureFieldOrder, // records in strict order (on by default)
};
using enum TROXMLSerializationOption;

class TROSOAPMessage : public TROMessage {
public:
    TROSOAPMessage();
    ~TROSOAPMessage() override;

    std::set<TROXMLSerializationOption> SerializationOptions{xsoStrictStructureFieldOrder};

    TROMessageFormat Format() const override { return TROMessageFormat::SOAP; }

    static constexpr const char* kEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

protected:
    void StartWriting() override;
    TROBytes FinishWriting() override;
    void StartReading(TROBytes body) override;
    TROSerializer* ActiveSerializer() override { return serializer_.get(); }
    void ClearBody() override;

private:
    void MakeSerializer(pugi::xml_node node);

    pugi::xml_document document_;
    std::unique_ptr<TROXMLSerializer> serializer_;
};

} // namespace torvane
