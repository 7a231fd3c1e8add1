// Reads outside bytes as any registered record or array class, through the
// binary serializer (and, in XML mode, the XML serializer). Input layout:
//   byte 0       length n of a class name
//   bytes 1..n   the class name (matched without case)
//   byte n+1     mode: even = binary message, odd = XML document
//   the rest     the message
// A read must either fail with the layer's exceptions or give a value that
// writes and reads back equal.
#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/ROStreamSerializer.h"
#include "platform/remoting/ROXMLSerializer.h"
#include "remote/common/hvCommon_Intf.h"
#include "tests/platform/remoting/RemotingTestUtils.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace torvane;

namespace {

using test::ReadValue;
using test::WriteValue;

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

void CheckRoundTrip(const TROClassInfo& cls, TROComplexType* value) {
    if (!value)
        return;
    TROBinaryMemoryStream stream;
    TROStreamSerializer writer(stream);
    WriteValue(writer, cls, value);
    stream.SetPosition(0);
    std::unique_ptr<TROComplexType> again;
    try {
        again = ReadValue(writer, cls);
    } catch (const Exception& e) {
        Fail("a written value does not read back", e.Message());
    }
    if (stream.Remaining() != 0)
        Fail("a read left bytes of a written value", cls.Name);
    const std::string diff = test::CompareRecords(again.get(), value);
    if (!diff.empty())
        Fail("a value changed through a write and a read", diff);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Registering explicitly also links the unit into this program.
    hvCommon_Intf::Register();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const size_t n = data[0];
    if (size < 2 + n)
        return 0;
    const std::string name(reinterpret_cast<const char*>(data + 1), n);
    const TROClassInfo* cls = FindROClass(name);
    if (!cls)
        return 0;
    const bool xml = data[1 + n] & 1;
    const std::string message(reinterpret_cast<const char*>(data + 2 + n), size - 2 - n);

    std::unique_ptr<TROComplexType> value;
    try {
        if (xml) {
            pugi::xml_document doc;
            if (!doc.load_buffer(message.data(), message.size(), TROXMLSerializer::ParseOptions))
                return 0;
            TROXMLSerializer s(doc.document_element());
            value = ReadValue(s, *cls);
        } else {
            TROBinaryMemoryStream stream(message);
            TROStreamSerializer s(stream);
            value = ReadValue(s, *cls);
        }
    } catch (const Exception&) {
        return 0; // EROException, EReadError: the expected failures
    }
    CheckRoundTrip(*cls, value.get());
    return 0;
}
