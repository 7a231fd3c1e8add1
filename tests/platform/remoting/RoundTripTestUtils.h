#pragma once
// Write-then-read checks of remote records and arrays in both messages: the
// binary serializer and the strict-order XML serializer.
#include "platform/remoting/ROComplexType.h"
#include "platform/remoting/ROStreamSerializer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace torvane::test {

// Writes value as the top-level "Value" through the binary serializer and
// reads it back; expects the read to consume exactly what was written.
std::unique_ptr<TROComplexType> BinaryRoundTrip(TROComplexType* value);

// The same through an XML document; its text goes to *text when given. Gives
// none (after a failed expectation) when the written document does not parse.
std::unique_ptr<TROComplexType> XmlRoundTrip(TROComplexType* value, std::string* text = nullptr);

// The binary serializer writing one value at a time through its value
// operations and the layer's field loop, where the serializer itself writes
// records and arrays whole through the generated field writers.
class TValueByValueSerializer : public TROStreamSerializer {
public:
    using TROStreamSerializer::TROStreamSerializer;
    void WriteFields(TROFieldOwner& owner, const TROClassInfo& cls, bool announce) override {
        TROSerializer::WriteFields(owner, cls, announce);
    }
};

// The bytes of value written as the top-level "Value" whole (by the binary
// serializer) and value by value, as hex.
std::string WholeBytes(const TROClassInfo& cls, TROComplexType* value);
std::string ValueByValueBytes(const TROClassInfo& cls, TROComplexType* value);

// For seeds 1 to seeds, a value of cls (seed 1: a new empty one, the others
// filled) must give the same bytes written whole and value by value.
void ExpectWholeWritesMatchValueByValue(const TROClassInfo& cls, uint32_t seeds = 12);

// For seeds 1 to seeds, a value of cls (seed 1: a new empty one, so empty
// nested values must survive too; the others filled) must read back equal
// from both messages.
void ExpectRoundTripsOfClass(const TROClassInfo& cls, uint32_t seeds = 12);

} // namespace torvane::test
