// The binary serializer: the bytes of every value kind, and reading outside
// bytes that are cut short, oversized or name the wrong class.
#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/ROStreamSerializer.h"
#include "tests/platform/remoting/RemotingTestUtils.h"
#include "tests/platform/remoting/RoundTripTestUtils.h"
#include "tests/platform/remoting/roTest_Intf.h"

#include <gtest/gtest.h>

#include <functional>

using namespace torvane;
using torvane::test::CompareRecords;
using torvane::test::FillFields;
using torvane::test::Hex;
using torvane::test::Unhex;

namespace {

// Runs one write on an empty stream, so the hex result holds that operation's bytes and nothing
// else.
std::string Bytes(const std::function<void(TROStreamSerializer&)>& write) {
    TROBinaryMemoryStream stream;
    TROStreamSerializer s(stream);
    write(s);
    return Hex(stream.Bytes());
}

// Reads a top-level record of class T from bytes.
template <class T> std::unique_ptr<T> ReadFrom(const std::string& bytes) {
    TROBinaryMemoryStream stream(bytes);
    TROStreamSerializer s(stream);
    std::unique_ptr<T> value;
    // A failed read leaves through its exception, and a none record comes back as null, so callers
    // assert the result before they use it.
    s.ReadRecord("Value", value);
    return value;
}

// Builds the form a class name has in the stream: a four-byte length, low byte first, then the
// characters. Just the low length byte is computed, so this holds for names up to 255 bytes.
// "roChild" gives "07 00 00 00 72 6F 43 68 69 6C 64".
std::string Name(const std::string& n) {
    std::string out = Hex(std::string(1, static_cast<char>(n.size()))) + " 00 00 00";
    return out + " " + Hex(n);
}

} // namespace

TEST(StreamSerializer, EveryKindHasItsBytes) {
    struct Case {
        const char* what;
        std::function<void(TROStreamSerializer&)> write;
        std::string bytes;
    };
    // The cases capture these objects by reference, so they have to live until the loop at the end
    // has run.
    roChildArray emptyRecords;
    roNames names;
    names.Add("ab");
    names.Add("");
    // The explicit length is needed because the first byte is zero; built from the bare literal,
    // the text would end before it.
    TROBinaryMemoryStream blob(std::string("\x00\xFF", 2));
    TROBinaryMemoryStream emptyBlob;
    // Names and indexes are passed but leave no trace in the bytes. Numbers go low byte first.
    // Currency is an integer count of ten-thousandths: 1.5 is 15000, hex 3A98, so "98 3A" and six
    // zero bytes. Binary, records and arrays start with a presence byte, which keeps none ("00")
    // apart from empty ("01" and a zero length or count). The text array is presence, count 2,
    // then length 2 with "ab" and length 0.
    const std::vector<Case> cases{
        {"Integer -2", [](auto& s) { s.WriteInteger("", -1, -2); }, "FE FF FF FF"},
        {"Int64", [](auto& s) { s.WriteInt64("", -1, int64_t{0x0102030405060708}); }, "08 07 06 05 04 03 02 01"},
        {"Boolean True", [](auto& s) { s.WriteEnumeration("", -1, BooleanTypeInfo(), 1); }, "01 00 00 00"},
        {"enumeration", [](auto& s) { s.WriteEnumeration("", -1, roColour_TypeInfo(), rcBlue); }, "02 00 00 00"},
        {"empty text", [](auto& s) { s.WriteString("", -1, ""); }, "00 00 00 00"},
        {"text above 127", [](auto& s) { s.WriteString("", -1, "\xC3\xA9"); }, "02 00 00 00 C3 A9"},
        {"DateTime 2000-01-01", [](auto& s) { s.WriteDateTime("", -1, 36526.0); }, "00 00 00 00 C0 D5 E1 40"},
        {"Double 1.5", [](auto& s) { s.WriteFloat("", -1, 1.5); }, "00 00 00 00 00 00 F8 3F"},
        {"Currency 1.5", [](auto& s) { s.WriteFloat("", -1, Currency::FromDouble(1.5)); }, "98 3A 00 00 00 00 00 00"},
        {"Binary", [&](auto& s) { s.WriteBinary("", -1, &blob); }, "01 02 00 00 00 00 FF"},
        {"empty Binary", [&](auto& s) { s.WriteBinary("", -1, &emptyBlob); }, "01 00 00 00 00"},
        {"none Binary", [](auto& s) { s.WriteBinary("", -1, nullptr); }, "00"},
        {"none record", [](auto& s) { s.WriteRecord("", -1, roChild::ClassInfo(), nullptr); }, "00"},
        {"none array", [](auto& s) { s.WriteArray("", -1, roChildArray::ClassInfo(), nullptr); }, "00"},
        {"empty array", [&](auto& s) { s.WriteArray("", -1, roChildArray::ClassInfo(), &emptyRecords); },
         "01 00 00 00 00"},
        {"text array", [&](auto& s) { s.WriteArray("", -1, roNames::ClassInfo(), &names); },
         "01 02 00 00 00 02 00 00 00 61 62 00 00 00 00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(c.write), c.bytes) << c.what;
}

// The bytes name the class of the object itself, not the one its field declares. A reader that
// went by the declaration would create a plain roChild and lose Extra.
TEST(StreamSerializer, RecordsCarryTheirOwnClassAndComeBackAsIt) {
    roAllKinds r;
    auto child = std::make_unique<roChild2>();
    child->Id = 1;
    child->Extra = "e";
    r.SetChild(std::move(child));
    // No array was set before this: the getter makes one on first use. The null element must keep
    // its place, so the count read back is 1 and not 0.
    r.GetChildren()->Add(nullptr);

    const std::string bytes = torvane::test::WriteBinary(&r);
    EXPECT_NE(bytes.find("roChild2"), std::string::npos);

    auto back = ReadFrom<roAllKinds>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetChild()->ClassName(), "roChild2");
    EXPECT_EQ(back->GetChildren()->Count(), 1);
    EXPECT_EQ(back->GetChildren()->GetItems(0), nullptr) << "a none element is read back as none";
    EXPECT_EQ(CompareRecords(back.get(), &r), "");
}

TEST(StreamSerializer, WriteThenReadGivesEqualValuesAndConsumesEveryByte) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        roAllKinds r;
        FillFields(r, r.GetClassInfo(), seed * 2654435761u, 3);
        const std::string bytes = torvane::test::WriteBinary(&r);
        TROBinaryMemoryStream stream(bytes);
        TROStreamSerializer s(stream);
        std::unique_ptr<roAllKinds> back;
        s.ReadRecord("Value", back);
        // Equal values alone would not show a reader that stops early, as leftover bytes change
        // nothing in the object. This check catches it.
        EXPECT_EQ(stream.Remaining(), 0u) << "seed " << seed;
        EXPECT_EQ(CompareRecords(back.get(), &r), "") << "seed " << seed;
    }
}

// The binary serializer with the layer's one-value-at-a-time field loop in
// place of its own table-driven one.
class ValueByValueSerializer : public TROStreamSerializer {
public:
    using TROStreamSerializer::TROStreamSerializer;
    // The serializer in the test utilities replaces just the writing loop; this one replaces
    // reading as well, so both directions can be compared. The call names the base class on
    // purpose, since an unqualified one would come back to this override without end.
    void ReadFields(TROFieldOwner& owner, const TROClassInfo& cls) override { TROSerializer::ReadFields(owner, cls); }
    void WriteFields(TROFieldOwner& owner, const TROClassInfo& cls, bool announce) override {
        TROSerializer::WriteFields(owner, cls, announce);
    }
};

TEST(StreamSerializer, TheTableDrivenFieldsGiveTheBytesOfTheValueByValueFields) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        roAllKinds r;
        FillFields(r, r.GetClassInfo(), seed * 2246822519u, 3);
        TROBinaryMemoryStream direct;
        // The serializer is a temporary that is gone after this statement; the bytes stay in the
        // stream, which outlives it.
        TROStreamSerializer(direct).WriteRecord("Value", &r);
        TROBinaryMemoryStream byValue;
        ValueByValueSerializer(byValue).WriteRecord("Value", &r);
        ASSERT_EQ(Hex(direct.Bytes()), Hex(byValue.Bytes())) << "seed " << seed;

        // And each reads the other's bytes back to the same values.
        direct.SetPosition(0);
        // Starts as null, so the values compared below can come from nowhere but the stream.
        std::unique_ptr<roAllKinds> back;
        ValueByValueSerializer reader(direct);
        reader.ReadRecord("Value", back);
        EXPECT_EQ(CompareRecords(back.get(), &r), "") << "seed " << seed;
        EXPECT_EQ(direct.Remaining(), 0u) << "seed " << seed;
    }
}

// Records and arrays go out whole, through the field writers generated for
// their classes (and the class table where there is none): byte for byte
// what the value-by-value path writes, for every kind of field and value.
TEST(StreamSerializer, WholeWritesGiveTheBytesOfValueByValueWrites) {
    // Without a generated writer the whole path would fall back to the class table, and the
    // comparisons below would pass without having tested the generated code.
    ASSERT_NE(roAllKinds::ClassInfo().WriteBinaryFields, nullptr) << "the whole path is the generated one";
    struct Case {
        const char* what;
        const TROClassInfo& cls;
        // A factory rather than a finished object, because writing can change a value by creating
        // nested ones. The loop calls it once for its case, so no case sees what another left
        // behind.
        std::function<std::unique_ptr<TROComplexType>()> make;
    };
    const std::vector<Case> cases{
        {"every nested value none", roAllKinds::ClassInfo(), [] { return std::make_unique<roAllKinds>(); }},
        {"empty texts, Binary and arrays", roAllKinds::ClassInfo(),
         [] {
             auto r = std::make_unique<roAllKinds>();
             r->Number = -1;
             r->Flag = true;
             r->Colour = rcBlue;
             // From here on the nested values are present but empty. They write a presence byte 01
             // and a zero length or count, a different path from the none values of the case
             // above.
             r->SetBlob(std::make_unique<TROBinaryMemoryStream>());
             r->SetChild(std::make_unique<roChild>());
             r->SetChildren(std::make_unique<roChildArray>());
             r->SetNames(std::make_unique<roNames>());
             // Simple arrays made but left empty: their data may be null.
             r->GetStamps();
             r->GetAmounts();
             r->GetLongs();
             r->GetRatios();
             return r;
         }},
        {"descendants in a record field and an array, none elements", roAllKinds::ClassInfo(),
         [] {
             // A roChild2 stands where roChild is declared, once in the field and once in the
             // array, next to a plain roChild and a null. Both ways of writing must therefore pick
             // the class per object and not once per field or array.
             auto r = std::make_unique<roAllKinds>();
             auto child = std::make_unique<roChild2>();
             child->Id = 7;
             child->Extra = "\xC3\xA9";
             r->SetChild(std::move(child));
             r->GetChildren()->Add(std::make_unique<roChild>());
             r->GetChildren()->Add(nullptr);
             auto element = std::make_unique<roChild2>();
             element->Name = "n";
             r->GetChildren()->Add(std::move(element));
             r->GetNames()->Add("");
             r->GetNames()->Add(std::string(40, 'x'));
             return r;
         }},
        {"every simple array filled", roAllKinds::ClassInfo(),
         [] {
             auto r = std::make_unique<roAllKinds>();
             r->GetStamps()->Add(36526.5);
             // Values at the edges of their types: noon as a half day, a raw Currency of -15 (that
             // is -0.0015), and the largest and smallest 64-bit integers. Negative zero equals
             // zero in a comparison of numbers and differs just in its sign bit, so it takes a
             // comparison of bytes to notice its loss.
             r->GetAmounts()->Add(Currency::FromRaw(-15));
             r->GetAmounts()->Add(Currency::FromRaw(INT64_MAX));
             r->GetLongs()->Add(INT64_MIN);
             r->GetRatios()->Add(-0.0);
             r->GetRatios()->Add(1e300);
             return r;
         }},
        {"nested 60 deep", roNode::ClassInfo(),
         [] {
             auto root = std::make_unique<roNode>();
             roNode* node = root.get();
             // Adds 59 nodes below the root, which makes 60 levels. Every node but the last holds
             // its child followed by a null, so the writer has to return to the outer array and
             // finish it after the deep part.
             for (int depth = 1; depth < 60; ++depth) {
                 auto child = std::make_unique<roNode>();
                 child->Id = depth;
                 // Taken before the move, which empties child; the array owns the node from then
                 // on and this pointer just walks down.
                 roNode* next = child.get();
                 node->GetChildren()->Add(std::move(child));
                 node->GetChildren()->Add(nullptr);
                 node = next;
             }
             return root;
         }},
        {"a binary-order key and names that clash in C++", roOdd::ClassInfo(),
         [] {
             auto r = std::make_unique<roOdd>();
             FillFields(*r, roOdd::ClassInfo(), 77);
             return r;
         }},
        {"a text longer than many steps of room", roChild::ClassInfo(),
         [] {
             auto r = std::make_unique<roChild>();
             r->Name = std::string(300000, 'n');
             return r;
         }},
        {"an array of descendants with none elements", roChild2Array::ClassInfo(),
         [] {
             auto a = std::make_unique<roChild2Array>();
             torvane::test::FillArray(*a, 5, 2);
             a->Add(nullptr);
             return a;
         }},
        {"filled from seeds", roAllKinds::ClassInfo(),
         [] { return torvane::test::CreateFilled(roAllKinds::ClassInfo(), 2024, 4); }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TROComplexType> value = c.make();
        // Has to come before the whole write. Going through the getters can create nested values
        // that were none, and in the other order the two results could describe different states
        // of the same object.
        const std::string byValue = torvane::test::ValueByValueBytes(c.cls, value.get());
        EXPECT_EQ(torvane::test::WholeBytes(c.cls, value.get()), byValue) << c.what;
    }

    // A fault's fields come from its class table: no writer is generated.
    roListFault fault("failed");
    // Filled elements and a null one give the table-driven path the same mix that the generated
    // writers met above.
    torvane::test::FillArray(*fault.GetErrors(), 9, 2);
    fault.GetErrors()->Add(nullptr);
    TROBinaryMemoryStream whole;
    TROStreamSerializer wholeWriter(whole);
    fault.WriteToSerializer(wholeWriter);
    TROBinaryMemoryStream byValue;
    torvane::test::TValueByValueSerializer byValueWriter(byValue);
    fault.WriteToSerializer(byValueWriter);
    EXPECT_EQ(Hex(whole.Bytes()), Hex(byValue.Bytes())) << "fault";
}

// The stream ends right after the written bytes whatever room it had, and
// writes after it carry on from there.
TEST(StreamSerializer, TheStreamEndsAfterAWholeWriteWhateverItsRoom) {
    // The message is 100020 bytes long: presence 1, class name 4 + 7, Id 4, text length 4 and
    // 100000 characters. The rooms tried lie around that size, so the writer meets a stream it
    // must grow, one that fits exactly and one with space to spare.
    roChild child;
    child.Id = 3;
    child.Name = std::string(100000, 'n');
    const std::string alone = torvane::test::WriteBinary(&child);
    for (size_t room : {size_t{0}, alone.size() - 1, alone.size(), alone.size() + 1, alone.size() * 3}) {
        TROBinaryMemoryStream stream;
        // Reserving changes the capacity and not the size, so the stream is still empty. Spare
        // room must not show up as extra bytes at the end.
        stream.Bytes().reserve(room);
        TROStreamSerializer s(stream);
        s.WriteRecord("Value", &child);
        EXPECT_EQ(stream.Bytes(), alone) << "room " << room;
        EXPECT_EQ(stream.Position(), alone.size()) << "room " << room;
        // The same serializer goes on after its first record. A wrong position after that write
        // would overwrite the first copy or leave a gap between the two.
        s.WriteRecord("Value", &child);
        EXPECT_EQ(stream.Bytes(), alone + alone) << "room " << room;
    }
}

// A value written while the stream already holds bytes lands at the stream's
// position, overwriting and then appending, also for a record written in
// pieces.
TEST(StreamSerializer, WritingAtAPositionInsideTheStreamOverwritesFromThere) {
    roChild child;
    child.Id = 3;
    child.Name = std::string(5000, 'n'); // more than the writer gathers at once
    const std::string alone = torvane::test::WriteBinary(&child);
    TROBinaryMemoryStream stream(std::string(20, 'x'));
    // Ten bytes lie before the position and ten after it. The record takes 5020 bytes, so its
    // first ten replace the old tail and the rest is appended; with the integer behind it the
    // stream ends at 5034 bytes.
    stream.SetPosition(10);
    TROStreamSerializer s(stream);
    s.WriteRecord("Value", &child);
    s.WriteInteger("", -1, 7);
    // The length 4 keeps the three zero bytes of the integer, at which a plain literal would be
    // cut.
    EXPECT_EQ(stream.Bytes(), std::string(10, 'x') + alone + std::string("\x07\0\0\0", 4));
}

TEST(StreamSerializer, ReadingKeepsTheLowByteOfEnumerationsAndEmptiesNonPositiveLengths) {
    // roChild: Id, Name (binary order Id, Name); Name length -5 gives an empty text.
    auto child = ReadFrom<roChild>(Unhex("01") + Unhex(Name("roChild")) + Unhex("07 00 00 00 FB FF FF FF"));
    ASSERT_TRUE(child);
    EXPECT_EQ(child->Id, 7);
    EXPECT_EQ(child->Name, "");

    // As a four-byte number this is 258, hex 0102, which is no ordinal of the enumeration. Keeping
    // the low byte gives 2, the ordinal of rcBlue.
    TROBinaryMemoryStream stream(Unhex("02 01 00 00"));
    TROStreamSerializer s(stream);
    int ordinal = 0;
    s.ReadEnumeration("", -1, roColour_TypeInfo(), ordinal);
    EXPECT_EQ(ordinal, 2);
}

TEST(StreamSerializer, MalformedInputFailsWithTheLayersMessages) {
    // Presence byte, name length and name: all that comes before the fields. What a case appends
    // to it is read as Id and then the length of Name.
    const std::string childHeader = "01" + std::string(" ") + Name("roChild");
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    };
    const std::string longName = "01 01 01 00 00" + std::string(257 * 3, ' ');
    // The first case claims 255 characters with one byte left. The second has a class name length
    // of hex 0101, which is 257, one over the limit. roChildArray is a registered class, yet is
    // reported as unknown because a record is wanted here. The last case ends after two of the
    // four bytes of Id.
    const std::vector<Case> cases{
        {"text longer than the message", childHeader + " 01 00 00 00 FF 00 00 00 41",
         "Stream read error: Invalid string length \"255\""},
        {"class name over 256 bytes", "01 01 01 00 00 41", "Stream read error: Invalid string length \"257\""},
        {"unknown class", "01 " + Name("roNothing"), "Unknown class \"roNothing\" found in stream."},
        {"array class where a record is declared", "01 " + Name("roChildArray"),
         "Unknown class \"roChildArray\" found in stream."},
        {"unrelated class", "01 " + Name("roOdd"),
         "Unexpected class found in stream; class \"roOdd\" does not descend from \"roChild\"."},
        {"cut short", childHeader + " 01 00", "Stream read error"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<roChild> value = std::make_unique<roChild>();
        roChild* before = value.get();
        TROBinaryMemoryStream stream(Unhex(c.bytes));
        TROStreamSerializer s(stream);
        try {
            // This overload reads into a pointer of the base type, so ownership moves to v for the
            // call. The inner handler hands it back before v is destroyed; otherwise the object
            // would be gone by the time the outer handler compares it with before.
            std::unique_ptr<TROComplexType> v(value.release());
            try {
                s.ReadRecord("Value", -1, roChild::ClassInfo(), v);
            } catch (...) {
                value.reset(static_cast<roChild*>(v.release()));
                throw;
            }
            // Records the failure and lets the remaining cases run, where FAIL would end the test.
            ADD_FAILURE() << "no failure: " << c.what;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
            EXPECT_EQ(value.get(), before) << "the caller keeps its value: " << c.what;
        }
    }
}

// A count is checked against the bytes that are left before elements are made, so a short message
// cannot ask for a huge array.
TEST(StreamSerializer, ArrayCountsTheBytesCannotHoldFailBeforeAnythingIsCreated) {
    struct Case {
        const char* what;
        std::string bytes;
        const TROClassInfo& cls;
    };
    // The counts are -1, then 2147483647 with two bytes left. Three texts need at least 12 bytes
    // for their lengths and two Int64 need 16, while 8 are left in both cases. Those 8 bytes would
    // do for the first elements, so a reader without the check would fail later, with part of the
    // array made.
    const std::vector<Case> cases{
        {"negative count", "01 FF FF FF FF", roChildArray::ClassInfo()},
        {"huge record count", "01 FF FF FF 7F 00 00", roChildArray::ClassInfo()},
        {"text count over the bytes left", "01 03 00 00 00 00 00 00 00 00 00 00 00", roNames::ClassInfo()},
        {"Int64 count over the bytes left", "01 02 00 00 00 00 00 00 00 00 00 00 00", roLongs::ClassInfo()},
    };
    for (const Case& c : cases) {
        TROBinaryMemoryStream stream(Unhex(c.bytes));
        TROStreamSerializer s(stream);
        std::unique_ptr<TROArray> value;
        try {
            s.ReadArray("", -1, c.cls, value);
            ADD_FAILURE() << "no failure: " << c.what;
        } catch (const EReadError& e) {
            // Searching backwards from position 0 can match just at the start, so this tests the
            // prefix and leaves the rest of the message open.
            EXPECT_EQ(e.Message().rfind("Stream read error", 0), 0u) << c.what;
        }
        EXPECT_FALSE(value) << c.what;
    }
}

TEST(StreamSerializer, EveryTruncationOfAValidMessageFailsCleanly) {
    roAllKinds r;
    FillFields(r, r.GetClassInfo(), 12345, 3);
    const std::string bytes = torvane::test::WriteBinary(&r);
    // Stops one short of the full length, since the whole message is valid. No shorter piece may
    // pass as a complete record, not even the empty one at n = 0.
    for (size_t n = 0; n < bytes.size(); ++n) {
        TROBinaryMemoryStream stream(bytes.substr(0, n));
        TROStreamSerializer s(stream);
        std::unique_ptr<roAllKinds> value;
        EXPECT_THROW(s.ReadRecord("Value", value), Exception) << "cut at " << n;
        EXPECT_FALSE(value) << "cut at " << n;
    }
}

namespace {

// What one reading of bytes gave: the value written back (as hex) or the
// failure's message, and where the stream stopped.
struct ReadOutcome {
    // Starts with "value " or "error ", so a value's hex can never equal a failure's message.
    std::string valueOrError;
    size_t position = 0;
    bool operator==(const ReadOutcome&) const = default;
};

// Both serializer types go through this one function, and the value is written back by the same
// whole writer for either. A difference between two outcomes therefore comes from the reading.
template <class TSerializer> ReadOutcome ReadOutcomeOf(const std::string& bytes, const TROClassInfo& cls) {
    TROBinaryMemoryStream stream(bytes);
    TSerializer reader(stream);
    ReadOutcome outcome;
    try {
        std::unique_ptr<TROComplexType> value;
        reader.ReadRecord("Value", -1, cls, value);
        outcome.valueOrError = "value " + torvane::test::WholeBytes(cls, value.get());
    } catch (const Exception& e) {
        outcome.valueOrError = "error " + e.Message();
    }
    // Taken after success and failure alike, as the two ways of reading must also stop at the same
    // byte when they fail.
    outcome.position = stream.Position();
    return outcome;
}

} // namespace

// Records and arrays come in whole, through the field readers generated for
// their classes: whatever the bytes, the same values, the same failures and
// the same place in the stream as reading value by value.
TEST(StreamSerializer, WholeReadsGiveWhatValueByValueReadsGive) {
    // Like the check for the writer: with no generated reader, both sides would go through the
    // class table and agree without testing the generated code.
    ASSERT_NE(roAllKinds::ClassInfo().ReadBinaryFields, nullptr) << "the whole path is the generated one";
    roAllKinds filled;
    FillFields(filled, filled.GetClassInfo(), 4242, 3);
    roNode tree;
    roNode* node = &tree;
    // Five nodes below the root, kept small because the number of variants grows with the length
    // of the message.
    for (int depth = 1; depth < 6; ++depth) {
        auto child = std::make_unique<roNode>();
        child->Id = depth;
        roNode* next = child.get();
        node->GetChildren()->Add(std::move(child));
        node->GetChildren()->Add(nullptr);
        node = next;
    }
    const std::vector<std::pair<const TROClassInfo*, std::string>> messages{
        {&roAllKinds::ClassInfo(), torvane::test::WriteBinary(&filled)},
        {&roNode::ClassInfo(), torvane::test::WriteBinary(&tree)},
    };
    for (const auto& [cls, bytes] : messages) {
        std::vector<std::pair<std::string, std::string>> variants{{"whole", bytes}};
        // A message of n bytes gives 4n + 1 variants: itself, n cuts and three changed bytes at
        // each position, so 100 bytes give 401.
        for (size_t n = 0; n < bytes.size(); ++n) {
            variants.emplace_back("cut at " + std::to_string(n), bytes.substr(0, n));
            // In a presence byte, 00 turns a value into none. In the top byte of a length or
            // count, 7F makes it more than two thousand million and FF makes it negative.
            for (const char b : {'\x00', '\x7F', '\xFF'}) {
                // A fresh copy for each change, so that a variant differs from the message in one
                // byte at most.
                std::string changed = bytes;
                changed[n] = b;
                variants.emplace_back("byte " + std::to_string(n) + " = " + Hex(std::string(1, b)), changed);
            }
        }
        for (const auto& [what, variant] : variants) {
            const ReadOutcome whole = ReadOutcomeOf<TROStreamSerializer>(variant, *cls);
            const ReadOutcome byValue = ReadOutcomeOf<ValueByValueSerializer>(variant, *cls);
            EXPECT_EQ(whole.valueOrError, byValue.valueOrError) << cls->Name << ", " << what;
            EXPECT_EQ(whole.position, byValue.position) << cls->Name << ", " << what;
        }
        // Agreement alone would also hold if both readers failed on everything. The unchanged
        // message must be read and written back to its own bytes.
        EXPECT_EQ(ReadOutcomeOf<TROStreamSerializer>(bytes, *cls).valueOrError, "value " + Hex(bytes)) << cls->Name;
    }
}

TEST(StreamSerializer, DeepNestingIsRefused) {
    // Each level: a present roNode whose Children (first in binary order) is
    // an array of one element, the next level.
    const std::string level = "01 " + Name("roNode") + " 01 01 00 00 00 ";
    std::string hex;
    // One level takes 16 bytes, so the message has 16000. Its counts of 1 pass the check against
    // the bytes left, so it is the depth that has to stop the reader.
    for (int i = 0; i < 1000; ++i)
        hex += level;
    TROBinaryMemoryStream stream(Unhex(hex));
    TROStreamSerializer s(stream);
    std::unique_ptr<roNode> value;
    try {
        s.ReadRecord("Value", value);
        FAIL();
    } catch (const EReadError& e) {
        // The full text matters: the bytes end inside the innermost array, so a reader without a
        // depth limit could fail with a read error too, but for another reason.
        EXPECT_EQ(e.Message(), "Stream read error: Values nested too deeply");
    }
    EXPECT_FALSE(value);

    // A tree within the limit reads back whole.
    roNode root;
    roNode* node = &root;
    // Together with the root this makes 51 levels, which shows that the limit leaves room for deep
    // but valid trees.
    for (int i = 0; i < 50; ++i) {
        auto child = std::make_unique<roNode>();
        child->Id = i;
        roNode* next = child.get();
        node->GetChildren()->Add(std::move(child));
        node = next;
    }
    auto back = ReadFrom<roNode>(torvane::test::WriteBinary(&root));
    EXPECT_EQ(CompareRecords(back.get(), &root), "");
}
