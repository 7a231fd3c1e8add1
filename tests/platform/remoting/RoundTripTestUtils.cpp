/*
 * Writes a remote value out, reads it back and compares the two, through the binary serializer and
 * through XML text, and compares whole writes with value-by-value writes. The round trips take the
 * class from the value itself, and writer and reader share it. The seeded loops start with a new
 * empty object and go on with filled ones that depend on nothing but the seed, so a failure can be
 * repeated from the seed it reports.
 */
#include "tests/platform/remoting/RoundTripTestUtils.h"

#include "platform/remoting/ROStreamSerializer.h"
#include "platform/remoting/ROXMLSerializer.h"
#include "tests/platform/remoting/RemotingTestUtils.h"

#include <gtest/gtest.h>

#include <sstream>

namespace torvane::test {

std::unique_ptr<TROComplexType> BinaryRoundTrip(TROComplexType* value) {
    const TROClassInfo& cls = value->GetClassInfo();
    TROBinaryMemoryStream stream;
    {
        TROStreamSerializer writer(stream);
        WriteValue(writer, cls, value);
    }
    // Writing leaves the position behind the last byte, so without this the reader would start at
    // the end and find nothing.
    stream.SetPosition(0);
    TROStreamSerializer reader(stream);
    std::unique_ptr<TROComplexType> result = ReadValue(reader, cls);
    EXPECT_EQ(stream.Remaining(), 0u) << "reading consumes exactly what writing produced";
    return result;
}

std::unique_ptr<TROComplexType> XmlRoundTrip(TROComplexType* value, std::string* text) {
    const TROClassInfo& cls = value->GetClassInfo();
    std::string written;
    {
        // This document ends with the block, so the reader below works from the saved text and not
        // from nodes still in memory.
        pugi::xml_document doc;
        TROXMLSerializer writer(doc.append_child("Body"));
        WriteValue(writer, cls, value);
        std::ostringstream out;
        doc.save(out, "", pugi::format_raw);
        written = out.str();
    }
    if (text)
        *text = written;
    pugi::xml_document doc;
    const bool parsed = static_cast<bool>(doc.load_string(written.c_str(), TROXMLSerializer::ParseOptions));
    EXPECT_TRUE(parsed) << written;
    if (!parsed)
        return nullptr;
    TROXMLSerializer reader(doc.child("Body"));
    return ReadValue(reader, cls);
}

void ExpectRoundTripsOfClass(const TROClassInfo& cls, uint32_t seeds) {
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The unsigned product wraps, which spreads neighbouring seeds far apart: seed 2 fills
        // from 0x3C6EF372.
        std::unique_ptr<TROComplexType> value =
            seed == 1 ? cls.CreateRecord() : CreateFilled(cls, seed * 0x9E3779B9u, 3);

        std::unique_ptr<TROComplexType> fromBinary = BinaryRoundTrip(value.get());
        EXPECT_EQ(CompareRecords(fromBinary.get(), value.get()), "") << "binary, seed " << seed;

        std::string text;
        std::unique_ptr<TROComplexType> fromXml = XmlRoundTrip(value.get(), &text);
        // Leaves the function at the first XML text that does not parse, so later seeds do not
        // run; a plain difference lets the loop go on.
        ASSERT_TRUE(fromXml != nullptr) << "XML, seed " << seed;
        EXPECT_EQ(CompareRecords(fromXml.get(), value.get()), "") << "XML, seed " << seed << "\n" << text;
    }
}

std::string WholeBytes(const TROClassInfo& cls, TROComplexType* value) {
    TROBinaryMemoryStream stream;
    TROStreamSerializer writer(stream);
    WriteValue(writer, cls, value);
    return Hex(stream.Bytes());
}

std::string ValueByValueBytes(const TROClassInfo& cls, TROComplexType* value) {
    TROBinaryMemoryStream stream;
    TValueByValueSerializer writer(stream);
    WriteValue(writer, cls, value);
    return Hex(stream.Bytes());
}

void ExpectWholeWritesMatchValueByValue(const TROClassInfo& cls, uint32_t seeds) {
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        std::unique_ptr<TROComplexType> value =
            seed == 1 ? cls.CreateRecord() : CreateFilled(cls, seed * 0x85EBCA6Bu, 3);
        // Value by value first: writing through the getters fills nested
        // values that were none, and both ways must see the same object.
        const std::string byValue = ValueByValueBytes(cls, value.get());
        EXPECT_EQ(WholeBytes(cls, value.get()), byValue) << cls.Name << ", seed " << seed;
    }
}

} // namespace torvane::test
