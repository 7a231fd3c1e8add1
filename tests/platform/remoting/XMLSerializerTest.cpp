// The XML serializer: names of values and array elements, enumeration value
// names, strict order, and write-then-read through a document's text.
#include "platform/remoting/ROXMLSerializer.h"
#include "tests/platform/remoting/RemotingTestUtils.h"
#include "tests/platform/remoting/roTest_Intf.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace torvane;
using torvane::test::CompareRecords;
using torvane::test::FillFields;

namespace {

// Raw format adds no indentation or line breaks, so the tests can search the text for whole runs
// of neighbouring elements.
std::string ToText(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

// Writes value under <Body> and returns the document text.
std::string WriteXml(TROComplexType* value, bool strict = true) {
    // The record's own class is passed as the declared one, which is why <Value> carries no
    // xsi:type in the expected texts; only an object whose class differs from the declared one
    // gets it.
    pugi::xml_document doc;
    TROXMLSerializer s(doc.append_child("Body"), strict);
    s.WriteRecord("Value", -1, value->GetClassInfo(), value);
    return ToText(doc);
}

// T is the declared class, so a stream naming a class outside T's descendants is refused.
// Exceptions from ReadRecord pass through to the caller, which BadValuesAndClassesFail relies on.
template <class T> std::unique_ptr<T> ReadXml(const std::string& text, bool strict = true) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text.c_str(), TROXMLSerializer::ParseOptions));
    TROXMLSerializer s(doc.child("Body"), strict);
    std::unique_ptr<T> value;
    s.ReadRecord("Value", value);
    return value;
}

} // namespace

TEST(XMLSerializer, ValuesAndElementsAreNamedAsDeclared) {
    roAllKinds r;
    r.Number = -3;
    r.Flag = true;
    r.Colour = rcGreen;
    r.Text = "a<b";
    // Days count from 1899-12-30 and the fraction is the time of day: 36526 is 2000-01-01 and .5
    // is noon.
    r.When = 36526.5;
    // The raw value counts ten-thousandths, so 199900 is written as 19.9900.
    r.Price = Currency::FromRaw(199900);
    r.GetNames()->Add("x");
    r.GetChildren()->Add(std::make_unique<roChild2>());
    // A null element keeps its place in the array: it is written under the declared element class
    // with xsi:nil, while the roChild2 before it is named after its real class.
    r.GetChildren()->Add(nullptr);
    r.GetLongs()->Add(1);
    r.GetBlob()->Write("hi", 2);

    const std::string xml = WriteXml(&r);
    for (const char* part :
         {"<Number>-3</Number>", "<Flag>true</Flag>", "<Colour>green</Colour>", "<Text>a&lt;b</Text>",
          "<When>2000-01-01T12:00:00.000</When>", "<Price>19.9900</Price>", "<Names><string>x</string></Names>",
          "<Longs><long>1</long></Longs>", "<roChild2 xsi:type=\"roChild2\"><Id>0</Id><Name/><Extra/></roChild2>",
          "<roChild xsi:nil=\"true\"/>", "<Blob>aGk=</Blob>"})
        EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
}

TEST(XMLSerializer, StrictOrderFollowsGenerationsAndBinaryOrderSorts) {
    // Strict order gives Id, Name, Extra; the other order sorts by name, so Extra moves to the
    // front.
    roChild2 r;
    const std::string strict = WriteXml(&r, true);
    EXPECT_NE(strict.find("<Value><Id>0</Id><Name/><Extra/></Value>"), std::string::npos) << strict;
    const std::string sorted = WriteXml(&r, false);
    EXPECT_NE(sorted.find("<Value><Extra/><Id>0</Id><Name/></Value>"), std::string::npos) << sorted;
}

TEST(XMLSerializer, WriteThenReadGivesEqualValues) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        roAllKinds r;
        // The unsigned product wraps, and as the multiplier is odd, different seeds stay
        // different.
        FillFields(r, r.GetClassInfo(), seed * 2246822519u, 3);
        for (bool strict : {true, false}) {
            const std::string xml = WriteXml(&r, strict);
            // The reader gets the same strict flag as the writer, because the flag decides the
            // element order.
            auto back = ReadXml<roAllKinds>(xml, strict);
            EXPECT_EQ(CompareRecords(back.get(), &r), "") << "seed " << seed << "\n" << xml;
        }
    }
}

TEST(XMLSerializer, BadValuesAndClassesFail) {
    struct Case {
        std::string xml;
        std::string message;
    };
    // The last case also shows that the prefix is dropped before the class lookup: "ns:roOdd" is
    // reported as "roOdd".
    const std::vector<Case> cases{
        {"<Body><Value><Id>x1</Id></Value></Body>", "Stream read error: Invalid value \"x1\" for \"Id\""},
        {"<Body><Value xsi:type=\"roNothing\" /></Body>", "Unknown class \"roNothing\" found in stream."},
        {"<Body><Value xsi:type=\"ns:roOdd\" /></Body>",
         "Unexpected class found in stream; class \"roOdd\" does not descend from \"roChild\"."},
    };
    for (const Case& c : cases) {
        try {
            ReadXml<roChild>(c.xml);
            ADD_FAILURE() << c.xml;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(XMLSerializer, DateTimesConvertBothWays) {
    EXPECT_EQ(TROXMLSerializer::DateTimeToXml(0), "1899-12-30T00:00:00.000");
    EXPECT_EQ(TROXMLSerializer::DateTimeToXml(36526.25), "2000-01-01T06:00:00.000");
    TDateTime d = 0;
    // A trailing Z is accepted without shifting the clock time: 06:00 gives .25.
    ASSERT_TRUE(TROXMLSerializer::XmlToDateTime("2000-01-01T06:00:00Z", d));
    EXPECT_DOUBLE_EQ(d, 36526.25);
    ASSERT_TRUE(TROXMLSerializer::XmlToDateTime("1899-12-29", d));
    EXPECT_DOUBLE_EQ(d, -1);
    // An impossible month is reported by the return value, not by an exception.
    EXPECT_FALSE(TROXMLSerializer::XmlToDateTime("2000-13-01", d));
}
