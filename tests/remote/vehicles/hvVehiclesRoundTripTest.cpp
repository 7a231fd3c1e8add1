// Write then read of every class the vehicle service unit registers gives
// equal values, in the binary and in the strict-order XML message.
#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/ROStreamSerializer.h"
#include "platform/remoting/ROXMLSerializer.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "tests/platform/remoting/RemotingTestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace torvane;
using torvane::test::CompareRecords;

namespace {

// The classes that leave the registry with the unit.
std::vector<std::string> UnitClassNames() {
    auto names = [] {
        std::vector<std::string> out;
        for (const TROClassInfo* c : RegisteredROClasses())
            out.push_back(c->Name);
        return out;
    };
    // The unit's classes are found by difference: one snapshot with the unit registered, one
    // without. Names are copied as strings, so the comparison needs no class info to outlive the
    // unregistering.
    const std::vector<std::string> all = names();
    hvVehicles_Intf::Unregister();
    const std::vector<std::string> without = names();
    // Registering again restores the registry before returning, as the tests look these names up
    // with FindROClass later.
    hvVehicles_Intf::Register();
    std::vector<std::string> ours;
    for (const std::string& n : all)
        if (std::find(without.begin(), without.end(), n) == without.end())
            ours.push_back(n);
    return ours;
}

std::unique_ptr<TROComplexType> Filled(const TROClassInfo& cls, uint32_t seed) {
    // ClassKind decides the cast below, so a class marked Array must create a TROArray.
    std::unique_ptr<TROComplexType> value = cls.CreateRecord();
    if (cls.ClassKind == TROClassKind::Array)
        torvane::test::FillArray(static_cast<TROArray&>(*value), seed, 3);
    else
        torvane::test::FillFields(*value, cls, seed, 3);
    return value;
}

void Write(TROSerializer& s, const TROClassInfo& cls, TROComplexType* value) {
    if (cls.ClassKind == TROClassKind::Array)
        s.WriteArray("Value", -1, cls, static_cast<TROArray*>(value));
    else
        s.WriteRecord("Value", -1, cls, value);
}

// Uses the same name and index as Write, so both ends agree on the element. ReadArray wants a
// TROArray pointer, hence the separate branch.
std::unique_ptr<TROComplexType> Read(TROSerializer& s, const TROClassInfo& cls) {
    if (cls.ClassKind == TROClassKind::Array) {
        std::unique_ptr<TROArray> array;
        s.ReadArray("Value", -1, cls, array);
        return array;
    }
    std::unique_ptr<TROComplexType> record;
    s.ReadRecord("Value", -1, cls, record);
    return record;
}

class hvVehiclesRoundTrip : public testing::TestWithParam<std::string> {};

} // namespace

TEST(hvVehiclesRoundTripSet, CoversEveryRecordAndArrayOfTheUnit) {
    // The parameterised suite takes its names from the same difference, so a class dropped from
    // registration would merely shrink it; this fixed total of 94 makes that fail.
    EXPECT_EQ(UnitClassNames().size(), 60u + 34u);
}

TEST_P(hvVehiclesRoundTrip, BinaryAndXmlGiveEqualValues) {
    const TROClassInfo* cls = FindROClass(GetParam());
    ASSERT_NE(cls, nullptr);
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // seed 1 keeps nested values empty: empty nested records must survive too.
        std::unique_ptr<TROComplexType> value =
            seed == 1 ? cls->CreateRecord() : Filled(*cls, seed * 0x9E3779B9u);

        TROBinaryMemoryStream stream;
        TROStreamSerializer binary(stream);
        Write(binary, *cls, value.get());
        // Writing leaves the position at the end, so it goes back to the start before reading.
        stream.SetPosition(0);
        std::unique_ptr<TROComplexType> fromBinary = Read(binary, *cls);
        // Leftover bytes mean the reader took less than the writer produced, even where the values
        // compare equal.
        EXPECT_EQ(stream.Remaining(), 0u) << "seed " << seed;
        EXPECT_EQ(CompareRecords(fromBinary.get(), value.get()), "") << "binary, seed " << seed;

        pugi::xml_document doc;
        TROXMLSerializer xmlWriter(doc.append_child("Body"));
        Write(xmlWriter, *cls, value.get());
        std::ostringstream text;
        // The document goes through text and a second parse, so escaping and whitespace handling
        // are exercised and not just the node tree. Raw format adds no indentation.
        doc.save(text, "", pugi::format_raw);
        pugi::xml_document parsed;
        ASSERT_TRUE(parsed.load_string(text.str().c_str(), TROXMLSerializer::ParseOptions));
        TROXMLSerializer xmlReader(parsed.child("Body"));
        std::unique_ptr<TROComplexType> fromXml = Read(xmlReader, *cls);
        EXPECT_EQ(CompareRecords(fromXml.get(), value.get()), "") << "XML, seed " << seed << "\n"
                                                                  << text.str();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryClassOfTheUnit, hvVehiclesRoundTrip,
                         testing::ValuesIn(UnitClassNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // The class name becomes the test's suffix, which googletest requires
                             // to be unique and made of letters, digits and underscores.
                             return info.param;
                         });
