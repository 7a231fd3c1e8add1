/*
 * Implements both ends of an echo service, plus sample data to send through it. Server lambdas
 * hand back or throw what they receive and are registered with a dispatcher. On the client side,
 * the operations go through Call, which wraps one dispatch between a lambda that writes the
 * parameters and a lambda that reads the reply. MakeEchoRecord builds a record that depends only
 * on its arguments, and CompareEcho names the first field that differs, so a record can be checked
 * after a round trip.
 */
#include "EchoService.h"

#include <stdexcept>

namespace torvane::test {

using server::TServerCall;

// The handlers capture nothing, so none of them refers to this function's locals. Register comes
// last, once the whole table is filled.
void RegisterEchoService(server::TServerDispatcher& d) {
    server::TTestEchoService_Server echo;
    echo.Ping = [](TServerCall&) {};
    // Clone's pointer has to be released and cast down before it can be owned as a tsEchoRecord. A
    // null Value is answered with a null record.
    echo.EchoRecord = [](TServerCall&, tsEchoRecord* Value) {
        return std::unique_ptr<tsEchoRecord>(Value ? static_cast<tsEchoRecord*>(Value->Clone().release()) : nullptr);
    };
    // The arrays are in-out: they go back as they came.
    echo.EchoArrays = [](TServerCall&, std::unique_ptr<tsEchoItemArray>&, std::unique_ptr<tsIntegerArray>&,
                         std::unique_ptr<tsStringArray>&) {};
    echo.EchoBinary = [](TServerCall&, const TROBinaryMemoryStream* Data, int32_t& Size) {
        // A size of -1 marks a null stream, which keeps it distinct from an empty one with size 0.
        Size = Data ? static_cast<int32_t>(Data->Size()) : -1;
        return Data ? std::make_unique<TROBinaryMemoryStream>(Data->Bytes()) : nullptr;
    };
    // Every scalar is in-out: each goes back as it came.
    echo.EchoScalars = [](TServerCall&, int32_t&, int64_t&, bool&, tsKind&, std::string&, TDateTime&, double&,
                          Currency&) {};
    echo.Raise = [](TServerCall&, int32_t Code, const std::string& Text) {
        // Code and both details must be in place before Raise, which ends the handler. The second
        // detail holds a two-byte UTF-8 character.
        tsEchoFault fault(Text);
        fault.Code = Code;
        fault.GetDetails()->Add("first detail");
        fault.GetDetails()->Add("second \xC3\xA9 detail");
        fault.Raise();
    };
    echo.RaiseSessionNotFound = [](TServerCall&) { throw EROSessionNotFound("Session not found"); };
    echo.Fail = [](TServerCall&, const std::string& Text) { throw std::runtime_error(Text); };
    echo.Register(d);
}

// The same message object carries the request and then the reply, so read may run only after
// Dispatch. The template can be defined here because it is private and its callers are the members
// below.
template <class Write, class Read> void TEchoClient::Call(const char* operation, Write write, Read read) {
    TROMessage& m = *message_;
    m.SetAttributes(channel_.get(), {"SerializeInitializedStructValues"}, {"1"});
    try {
        m.InitializeRequestMessage(channel_.get(), kEchoLibrary, kEchoInterface, operation);
        write(m);
        m.Finalize();
        channel_->Dispatch(m);
        read(m);
    } catch (...) {
        // Cleanup is repeated on the failure path, so an exception from write, Dispatch or read
        // does not leave the attribute or the stream behind for the next call on this message. The
        // exception then goes on unchanged.
        m.UnsetAttributes(channel_.get());
        m.FreeStream();
        throw;
    }
    m.UnsetAttributes(channel_.get());
    m.FreeStream();
}

void TEchoClient::Ping() {
    Call(
        "Ping", [](TROMessage&) {}, [](TROMessage&) {});
}

std::unique_ptr<tsEchoRecord> TEchoClient::EchoRecord(tsEchoRecord* value) {
    std::unique_ptr<tsEchoRecord> result;
    Call(
        "EchoRecord", [&](TROMessage& m) { m.WriteRecord("Value", value); },
        [&](TROMessage& m) { m.ReadRecord("Result", result); });
    return result;
}

void TEchoClient::EchoArrays(tsEchoItemArray* items, tsIntegerArray* numbers, tsStringArray* texts,
                             std::unique_ptr<tsEchoItemArray>& itemsOut, std::unique_ptr<tsIntegerArray>& numbersOut,
                             std::unique_ptr<tsStringArray>& textsOut) {
    Call(
        "EchoArrays",
        [&](TROMessage& m) {
            m.WriteArray("Items", items);
            m.WriteArray("Numbers", numbers);
            m.WriteArray("Texts", texts);
        },
        [&](TROMessage& m) {
            m.ReadArray("Items", itemsOut);
            m.ReadArray("Numbers", numbersOut);
            m.ReadArray("Texts", textsOut);
        });
}

std::unique_ptr<TROBinaryMemoryStream> TEchoClient::EchoBinary(const TROBinaryMemoryStream* data, int32_t& size) {
    std::unique_ptr<TROBinaryMemoryStream> result;
    Call(
        "EchoBinary", [&](TROMessage& m) { m.WriteBinary("Data", data); },
        [&](TROMessage& m) {
            m.ReadBinary("Result", result);
            m.ReadInteger("Size", size);
        });
    return result;
}

TEchoScalars TEchoClient::EchoScalars(const TEchoScalars& in) {
    TEchoScalars out;
    Call(
        "EchoScalars",
        [&](TROMessage& m) {
            m.WriteInteger("AInteger", in.Integer);
            m.WriteInt64("AInt64", in.Int64);
            m.WriteBoolean("ABoolean", in.Boolean);
            m.WriteEnumeration("AKind", tsKind_TypeInfo(), in.Kind);
            m.WriteString("AString", in.String);
            m.WriteDateTime("ADateTime", in.DateTime);
            m.WriteDouble("ADouble", in.Double);
            m.WriteCurrency("ACurrency", in.Money);
        },
        [&](TROMessage& m) {
            // ReadEnumeration fills an int, so the value passes through a local and is cast to
            // tsKind without a range check.
            int kind = 0;
            m.ReadInteger("AInteger", out.Integer);
            m.ReadInt64("AInt64", out.Int64);
            m.ReadBoolean("ABoolean", out.Boolean);
            m.ReadEnumeration("AKind", tsKind_TypeInfo(), kind);
            out.Kind = static_cast<tsKind>(kind);
            m.ReadString("AString", out.String);
            m.ReadDateTime("ADateTime", out.DateTime);
            m.ReadDouble("ADouble", out.Double);
            m.ReadCurrency("ACurrency", out.Money);
        });
    return out;
}

// The read lambda is empty because the handler answers with a fault, which callers should expect
// as an exception out of Call.
void TEchoClient::Raise(int32_t code, const std::string& text) {
    Call(
        "Raise",
        [&](TROMessage& m) {
            m.WriteInteger("Code", code);
            m.WriteString("Text", text);
        },
        [](TROMessage&) {});
}

void TEchoClient::RaiseSessionNotFound() {
    Call(
        "RaiseSessionNotFound", [](TROMessage&) {}, [](TROMessage&) {});
}

void TEchoClient::Fail(const std::string& text) {
    Call(
        "Fail", [&](TROMessage& m) { m.WriteString("Text", text); }, [](TROMessage&) {});
}

// With seed 2 the item gets Id -2 and Flag true, and the numbers run 2000, 1999, 1998, 1997, 1996.
std::unique_ptr<tsEchoRecord> MakeEchoRecord(int seed, std::size_t dataSize, bool derived) {
    std::unique_ptr<tsEchoRecord> r;
    if (derived) {
        auto r2 = std::make_unique<tsEchoRecord2>();
        // Extra has to be set while the pointer still has the derived type, before it moves into
        // r.
        r2->Extra = "extra \xE2\x82\xAC " + std::to_string(seed);
        r = std::move(r2);
    } else {
        r = std::make_unique<tsEchoRecord>();
    }
    // Mixes two-byte UTF-8 letters with characters that XML has to escape.
    r->Title = "Title \xC3\xA4\xC3\xB6 <&> " + std::to_string(seed);
    tsEchoItem* item = r->GetItem();
    item->Id = -seed;
    // The bytes FF 80 are not valid UTF-8, so the name survives only if strings travel as raw
    // bytes.
    item->Name = "item \xFF\x80 " + std::to_string(seed);
    item->Price = Currency::FromRaw(123456789 + seed);
    // The seed adds whole days, so seed 1 gives 2000-01-02 12:00.
    item->When = 36526.5 + seed; // 2000-01-01 12:00
    item->Flag = seed % 2 == 0;
    // Multiples of one eighth are exact in binary, which suits the exact comparison in
    // CompareItems.
    item->Ratio = 0.125 * seed;
    // Two to the power of 40 does not fit in 32 bits, so a truncated value would show.
    item->Big = (int64_t(1) << 40) + seed;
    item->Kind = tkThree;
    // For seed 2 the slots are Id 20 with an empty name, a null element, and Id 22 named "element
    // 2".
    for (int i = 0; i < 3; ++i) {
        if (i == 1) {
            r->GetItems()->Add(nullptr);
            continue;
        }
        auto element = std::make_unique<tsEchoItem>();
        element->Id = seed * 10 + i;
        element->Name = i == 0 ? std::string() : "element " + std::to_string(i);
        element->Kind = tkTwo;
        r->GetItems()->Add(std::move(element));
    }
    for (int i = 0; i < 5; ++i)
        r->GetNumbers()->Add(seed * 1000 - i);
    r->GetTexts()->Add("");
    r->GetTexts()->Add("text \x01\x7F\xC3\xA9");
    std::string data(dataSize, '\0');
    // The i / 7 term keeps the pattern from repeating every 256 bytes. With seed 2, byte 0 is 2,
    // byte 1 is 133, and byte 7 is 920 & 0xFF = 152.
    for (std::size_t i = 0; i < dataSize; ++i)
        data[i] = static_cast<char>((i * 131 + i / 7 + static_cast<std::size_t>(seed)) & 0xFF);
    r->GetData()->Bytes() = std::move(data);
    return r;
}

namespace {

// Two null items count as equal and one null is a difference, reported for example as "Items[1]:
// one is null". Floating-point fields are compared exactly.
std::string CompareItems(tsEchoItem* a, tsEchoItem* b, const std::string& where) {
    if (!a || !b)
        return (a == b) ? std::string() : where + ": one is null";
    if (a->Id != b->Id || a->Name != b->Name || a->Price != b->Price || a->When != b->When || a->Flag != b->Flag ||
        a->Ratio != b->Ratio || a->Big != b->Big || a->Kind != b->Kind)
        return where + ": fields differ";
    return {};
}

} // namespace

std::string CompareEcho(tsEchoRecord* a, tsEchoRecord* b) {
    if (!a || !b)
        return a == b ? std::string() : "one record is null";
    // Checked first, so a derived record that came back as its base class is reported as such.
    if (a->ClassName() != b->ClassName())
        return "class " + a->ClassName() + " vs " + b->ClassName();
    if (a->Title != b->Title)
        return "Title";
    if (auto d = CompareItems(a->GetItem(), b->GetItem(), "Item"); !d.empty())
        return d;
    // Counts are compared before the elements, so that an index valid in a is also valid in b. The
    // lists below follow the same order.
    if (a->GetItems()->Count() != b->GetItems()->Count())
        return "Items count";
    for (int i = 0; i < a->GetItems()->Count(); ++i)
        if (auto d = CompareItems(a->GetItems()->GetItems(i), b->GetItems()->GetItems(i),
                                  "Items[" + std::to_string(i) + "]");
            !d.empty())
            return d;
    if (a->GetNumbers()->Count() != b->GetNumbers()->Count())
        return "Numbers count";
    for (int i = 0; i < a->GetNumbers()->Count(); ++i)
        if (a->GetNumbers()->GetItems(i) != b->GetNumbers()->GetItems(i))
            return "Numbers[" + std::to_string(i) + "]";
    if (a->GetTexts()->Count() != b->GetTexts()->Count())
        return "Texts count";
    for (int i = 0; i < a->GetTexts()->Count(); ++i)
        if (a->GetTexts()->GetItems(i) != b->GetTexts()->GetItems(i))
            return "Texts[" + std::to_string(i) + "]";
    if (a->GetData()->Bytes() != b->GetData()->Bytes())
        return "Data";
    // Extra exists on the derived record alone, so it is compared just when both casts succeed.
    auto* a2 = ROCast<tsEchoRecord2>(a);
    auto* b2 = ROCast<tsEchoRecord2>(b);
    if (a2 && b2 && a2->Extra != b2->Extra)
        return "Extra";
    return {};
}

} // namespace torvane::test
