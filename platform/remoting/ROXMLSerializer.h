#pragma once
// The XML serializer of SOAP messages: each value is an element named after
// its field, parameter or array element; records are written in strict order
// when that option is on (the default). Texts are UTF-8 bytes passed
// unchanged, Binary values Base64, enumerations their registered value names.
// A null nested value is an empty element with xsi:nil="true"; a record of a
// class derived from the declared one carries xsi:type with its class name.
#include "platform/remoting/ROSerializer.h"

#include <pugixml.hpp>

#include <vector>

namespace torvane {

class TROXMLSerializer : public TROSerializer {
public:
    // Writes values as children of node and reads them from its children.
    explicit TROXMLSerializer(pugi::xml_node node, bool strictOrder = true);

    // The option of strict structure field order.
    bool StrictOrder() const { return strict_; }
    void SetStrictOrder(bool strict) { strict_ = strict; }
    // Whether written scalar elements carry an xsi:type attribute (off by
    // default: values go untyped).
    bool TypedValues() const { return typed_; }
    void SetTypedValues(bool typed) { typed_ = typed; }

    pugi::xml_node Node() const { return frames_.front().Node; }

    static constexpr int MaxReadDepth = 256;
    // Parse options for documents this serializer reads: keeps a text that
    // is only blanks.
    static constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

    bool IsStrictOrder() const override { return strict_; }
    void AnnounceClass(const TROClassInfo& cls) override;

    // Every value operation of TROSerializer.
    TORVANE_RO_SERIALIZER_VALUE_OPERATIONS

    // Text forms of the scalar kinds.
    static std::string DateTimeToXml(TDateTime value); // "2000-01-01T00:00:00.000"
    static bool XmlToDateTime(std::string_view text, TDateTime& value);

private:
    struct Frame {
        pugi::xml_node Node;
        pugi::xml_node Next; // reading: the next child to look at
        bool Started = false;
    };
    pugi::xml_node AddValue(std::string_view name, const char* xsdType);
    void SetText(pugi::xml_node node, const std::string& text);
    // The element of a value to read, or an empty node when absent.
    pugi::xml_node FindValue(std::string_view name);
    // The next element child, for array elements read one after another.
    pugi::xml_node NextElement();
    std::string TextOf(pugi::xml_node node) const;
    void Push(pugi::xml_node node);
    void Pop();
    // Reads value from the children of node.
    void ReadWithin(pugi::xml_node node, TROComplexType& value);

    std::vector<Frame> frames_;
    bool strict_ = true;
    bool typed_ = false;
};

} // namespace torvane
