#pragma once
// Write-then-read checks of remote records and arrays in both messages: the
// binary serializer and the strict-order XML serializer.
#include "platform/remoting/ROComplexType.h"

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

// For seeds 1 to seeds, a value of cls (seed 1: a new empty one, so empty
// nested values must survive too; the others filled) must read back equal
// from both messages.
void ExpectRoundTripsOfClass(const TROClassInfo& cls, uint32_t seeds = 12);

} // namespace torvane::test
