// The frame around message values (docs/wire.md), the AES envelope and the
// GUID of the client id.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "platform/remoting/ROGuid.h"
#include "platform/remoting/transport/ROEncryptionEnvelope.h"
#include "platform/remoting/transport/ROMessageFrame.h"

namespace torvane {
namespace {

// Copies by iterator, so zero bytes inside the text are kept.
TROBytes Bytes(const std::string& text) { return TROBytes(text.begin(), text.end()); }

TEST(ROMessageFrame, PlainFrameIsLaidOutAsDocumented) {
    TROFrameHeader h;
    h.Format = TROMessageFormat::Binary;
    h.Kind = TROMessageKind::Request;
    // The GUIDs use a different value for each byte, so a swapped byte shows. On the wire the
    // first three groups are little-endian (01020304 becomes 04 03 02 01) and the last eight bytes
    // keep their text order.
    h.ClientID = StringToGUID("{01020304-0506-0708-090A-0B0C0D0E0F10}");
    h.RequestID = StringToGUID("{11121314-1516-1718-191A-1B1C1D1E1F20}");
    h.Time = 0x0102030405060708;
    h.Attributes = {{"A", "1"}};
    h.LibraryName = "L";
    h.InterfaceName = "I";
    h.MessageName = "Op";
    const TROBytes frame = ROFrame::Encode(h, Bytes("xyz"), {}, {});
    // Parts with zero bytes need an explicit length, or the string would end at the first zero.
    // "A" and "1" stand in literals of their own because a hex escape takes every hex digit that
    // follows: \x00A would be one character. Counts and lengths are four bytes, lowest first.
    const std::string expected = std::string("TVRM\x02\x00", 6) + // magic, version, no envelope
                                 "B\x01" +                        // format, kind
                                 "\x04\x03\x02\x01\x06\x05\x08\x07"
                                 "\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10" + // client id
                                 "\x14\x13\x12\x11\x16\x15\x18\x17"
                                 "\x19\x1A\x1B\x1C\x1D\x1E\x1F\x20" + // request id
                                 "\x08\x07\x06\x05\x04\x03\x02\x01" + // time
                                 std::string("\x01\x00\x00\x00", 4) + // one attribute
                                 std::string("\x01\x00\x00\x00"
                                             "A",
                                             5) +
                                 std::string("\x01\x00\x00\x00"
                                             "1",
                                             5) +
                                 std::string("\x01\x00\x00\x00"
                                             "L",
                                             5) +
                                 std::string("\x01\x00\x00\x00"
                                             "I",
                                             5) +
                                 std::string("\x02\x00\x00\x00"
                                             "Op",
                                             6) +
                                 std::string("\x00\x03\x00\x00\x00", 5) + "xyz"; // plain body of 3 bytes
    EXPECT_EQ(frame, Bytes(expected));

    const TRODecodedFrame back = ROFrame::Decode(frame, {});
    EXPECT_EQ(back.Header.MessageName, "Op");
    EXPECT_EQ(back.Header.ClientID, h.ClientID);
    EXPECT_EQ(back.Header.RequestID, h.RequestID);
    EXPECT_EQ(back.Header.Time, h.Time);
    EXPECT_EQ(back.Header.Attributes, h.Attributes);
    EXPECT_EQ(back.Body, Bytes("xyz"));
}

TEST(ROMessageFrame, FaultAndCompressedBodiesRoundTrip) {
    TROFrameHeader h;
    h.Format = TROMessageFormat::SOAP;
    h.Kind = TROMessageKind::Exception;
    h.FaultName = "hvInvalidSession";
    // The last character takes two bytes in UTF-8, so this also checks that non-ASCII header text
    // survives.
    h.FaultMessage = "Session is invalid \xC3\xA9";
    // In each run of 251 bytes 200 are 'a', so the body packs well. The frame can only fall below
    // half the size if packing comes before encryption, as encrypted bytes hardly shrink.
    TROBytes body(300000);
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<std::uint8_t>(i % 251 < 200 ? 'a' : i);
    const auto envelope = std::make_shared<TROAESEncryptionEnvelope>("pw");
    const TROBytes frame = ROFrame::Encode(h, body, {true, 65536}, {envelope});
    EXPECT_LT(frame.size(), body.size() / 2);
    const TRODecodedFrame back = ROFrame::Decode(frame, {envelope});
    EXPECT_TRUE(back.WasCompressed);
    EXPECT_EQ(back.Header.Format, TROMessageFormat::SOAP);
    EXPECT_EQ(back.Header.FaultName, h.FaultName);
    EXPECT_EQ(back.Header.FaultMessage, h.FaultMessage);
    EXPECT_EQ(back.Body, body);
    // Random bytes do not shrink: they go plain.
    TROBytes noise(5000);
    // A fixed seed makes mt19937 give the same noise on every run, so the outcome doesn't vary.
    std::mt19937 random(7);
    for (auto& byte : noise)
        byte = static_cast<std::uint8_t>(random());
    EXPECT_FALSE(ROFrame::Decode(ROFrame::Encode(h, noise, {true, 1024}, {}), {}).WasCompressed);
}

// Bodies below the threshold go plain; kept streams give the same bytes as
// fresh ones, across bodies, sizes and levels, and both sides read them.
TEST(ROMessageFrame, SmallBodiesGoPlainAndKeptStreamsPackAsFreshOnes) {
    // The phrase has 21 characters, so the index never reaches the literal's closing zero.
    auto text = [](std::size_t size) {
        TROBytes body(size);
        for (std::size_t i = 0; i < size; ++i)
            body[i] = static_cast<std::uint8_t>("make model year trim "[i % 21]);
        return body;
    };
    const std::size_t threshold = ROCompression::kMinCompressedBodySize;
    // Both objects live across the whole loop, and the sizes go up and down on purpose: anything
    // left over from a longer body would show in the next one.
    TROZlibStreams sender, receiver;
    for (const std::size_t size :
         {threshold - 1, threshold, std::size_t(5000), threshold + 1, ROCompression::kFastLevelBodySize,
          ROCompression::kFastLevelBodySize * 3, threshold}) {
        SCOPED_TRACE(size);
        const TROBytes body = text(size);
        const TROBytes frame = ROFrame::Encode(TROFrameHeader{}, body, {true, 65536, &sender}, {});
        // The same frame is read twice, here with the kept streams and below with fresh ones, so a
        // fault on one side can't be hidden by a matching fault on the other.
        const TRODecodedFrame back = ROFrame::Decode(frame, {}, ROFrame::kDefaultMaxMessageSize, &receiver);
        EXPECT_EQ(back.WasCompressed, size >= threshold);
        EXPECT_EQ(back.Body, body);
        EXPECT_EQ(ROFrame::Decode(frame, {}).Body, body);
        for (const int level : {ROCompression::kDefaultLevel, ROCompression::kFastLevel})
            EXPECT_EQ(ROCompression::CompressChunks(body, 4096, level, &sender),
                      ROCompression::CompressChunks(body, 4096, level));
    }
}

TEST(ROMessageFrame, BadFramesAreRefused) {
    TROFrameHeader h;
    // With no attributes and empty names the offsets below are fixed: 8 leading bytes, two 16-byte
    // ids and 8 bytes of time put the attribute count at 48 and the library length at 52. From the
    // end, the body takes 4 bytes, its length 4 and the flags 1, hence size - 9 and size - 8. A
    // new header field means recounting them.
    const TROBytes good = ROFrame::Encode(h, Bytes("body"), {}, {});
    struct Case {
        const char* What;
        std::size_t At;
        std::uint8_t Value;
    };
    const Case cases[] = {
        {"magic", 0, 'X'},
        {"version", 4, 1},
        {"envelope count", 5, 9},
        {"format", 6, 'Q'},
        {"kind", 7, 0},
        {"attribute count", 48, 0xFF},
        {"library length", 52, 0xFF},
        {"flags", good.size() - 9, 2},
        {"body length", good.size() - 8, 9},
    };
    for (const Case& c : cases) {
        TROBytes bad = good;
        bad[c.At] = c.Value;
        // Only a refusal is required here, whatever its type; the cut frames below must raise
        // EROFrameError.
        EXPECT_ANY_THROW(ROFrame::Decode(bad, {})) << c.What;
    }
    // Tries every proper prefix, from no bytes at all to one byte short, so a cut inside any field
    // is covered.
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_THROW(ROFrame::Decode(std::span(good).first(length), {}), EROFrameError) << length;

    // Header texts are bounded.
    h.MessageName.assign(ROFrame::kMaxHeaderText + 1, 'x');
    // The limit is enforced on the sending side too: one character over it and no frame is built.
    EXPECT_THROW(ROFrame::Encode(h, {}, {}, {}), EROFrameError);
}

TEST(ROMessageFrame, EnvelopesMustMatchBothWays) {
    const auto aes = std::make_shared<TROAESEncryptionEnvelope>("secret");
    const TROBytes sealed = ROFrame::Encode(TROFrameHeader{}, Bytes("v"), {}, {aes});
    const TROBytes plain = ROFrame::Encode(TROFrameHeader{}, Bytes("v"), {}, {});
    EXPECT_THROW(ROFrame::Decode(sealed, {}), EROEnvelopeError);   // names an envelope the reader lacks
    EXPECT_THROW(ROFrame::Decode(plain, {aes}), EROEnvelopeError); // lacks the one the reader expects
    // Passwords are case-sensitive. A wrong one raises the same error type as a missing envelope,
    // so callers can't tell the two apart by type.
    EXPECT_THROW(ROFrame::Decode(sealed, {std::make_shared<TROAESEncryptionEnvelope>("Secret")}), EROEnvelopeError);
    // A separate object with the same password opens the frame, so nothing but the password has to
    // be shared.
    EXPECT_EQ(ROFrame::Decode(sealed, {std::make_shared<TROAESEncryptionEnvelope>("secret")}).Body, Bytes("v"));
}

TEST(ROAESEncryptionEnvelope, AuthenticatesDataAndHeader) {
    TROAESEncryptionEnvelope envelope("password");
    EXPECT_EQ(envelope.EnvelopeMarker(), "AES");
    const TROBytes data = Bytes("the values of one call");
    const TROBytes aad = Bytes("header");
    const TROBytes a = envelope.Wrap(data, aad);
    const TROBytes b = envelope.Wrap(data, aad);
    EXPECT_NE(a, b) << "a fresh nonce every time";
    // The overhead is fixed at 29 bytes: 22 bytes of data give 51. The header isn't among them; it
    // is only authenticated, so the reader must supply the very same bytes to Unwrap.
    EXPECT_EQ(a.size(), 1 + 12 + data.size() + 16);
    EXPECT_EQ(envelope.Unwrap(a, aad), data);
    EXPECT_THROW(envelope.Unwrap(a, Bytes("Header")), EROEnvelopeError);
    // 28 bytes is one less than the fixed overhead, so this can't be a complete message even with
    // empty data.
    EXPECT_THROW(envelope.Unwrap(std::span(a).first(28), aad), EROEnvelopeError);
    // Changes a copy, because a itself is needed again after the password change. The first byte
    // names the scheme, and an unknown value is refused.
    TROBytes scheme = a;
    scheme[0] = 2;
    EXPECT_THROW(envelope.Unwrap(scheme, aad), EROEnvelopeError);
    // The password can change; the key follows it.
    envelope.SetPassword("other");
    EXPECT_THROW(envelope.Unwrap(a, aad), EROEnvelopeError);
    // Going back to the first password opens b, which was sealed before the change: the key
    // depends on the current password alone and not on the object's history.
    envelope.SetPassword("password");
    EXPECT_EQ(envelope.Unwrap(b, aad), data);
    // Without a password Wrap throws instead of passing the data through unencrypted.
    EXPECT_THROW(TROAESEncryptionEnvelope().Wrap(data, aad), EROEnvelopeError); // no password
}

// Each thread keeps its keyed ciphers between messages: messages under two
// passwords interleaved on several threads, and a refused message between
// them, must not disturb one another.
TEST(ROAESEncryptionEnvelope, KeptCiphersServeManyKeysAndThreads) {
    // Only the first password is prepared ahead; the second is first used inside the threads, so
    // both ways are exercised.
    TROAESEncryptionEnvelope::PrepareKey("prepared password");
    TROAESEncryptionEnvelope::PrepareKey(""); // nothing to prepare
    const TROAESEncryptionEnvelope first("prepared password");
    const TROAESEncryptionEnvelope second("another password");
    const TROBytes aad = Bytes("header");
    // Four threads may count at once, so the counter is atomic; it is checked only after all of
    // them have been joined.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                const TROBytes data = Bytes("call " + std::to_string(t) + "/" + std::to_string(i));
                // The roles swap on each message, and neighbouring threads start with opposite
                // passwords: thread 0 begins with second, thread 1 with first.
                const TROAESEncryptionEnvelope& sender = (i + t) % 2 ? first : second;
                const TROAESEncryptionEnvelope& other = (i + t) % 2 ? second : first;
                const TROBytes sealed = sender.Wrap(data, aad);
                try {
                    other.Unwrap(sealed, aad);
                    ++failures; // the other key must refuse it
                } catch (const EROEnvelopeError&) {
                }
                // Runs on the same thread right after the refusal, through a new envelope with the
                // sender's password, so a cipher left in a bad state would show here. An exception
                // at this point would leave the thread function and end the whole program.
                if (TROAESEncryptionEnvelope(sender.Password()).Unwrap(sealed, aad) != data)
                    ++failures;
            }
        });
    // Joining must come before the locals go out of scope, since the threads hold them by
    // reference.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(ROGuid, TextAndWireForms) {
    const std::string text = "{2CF7AE06-8F5E-4960-9513-B56D7E835DE0}";
    const TGUID g = StringToGUID(text);
    EXPECT_EQ(GUIDToString(g), text);
    EXPECT_EQ(StringToGUID("{2cf7ae06-8f5e-4960-9513-b56d7e835de0}"), g);
    const auto bytes = g.ToBytes();
    // The first group, 2CF7AE06, is stored lowest byte first, so 06 leads and 2C is fourth. From
    // the ninth byte on the text order holds, so 9513 starts with 95.
    EXPECT_EQ(bytes[0], 0x06);
    EXPECT_EQ(bytes[3], 0x2C);
    EXPECT_EQ(bytes[8], 0x95);
    EXPECT_EQ(TGUID::FromBytes(bytes.data()), g);
    // In order: empty, no braces, a letter that isn't a hex digit, a dash one place early, and
    // text after the closing brace. The error must quote the input unchanged.
    for (const char* bad : {"", "2CF7AE06-8F5E-4960-9513-B56D7E835DE0", "{2CF7AE06-8F5E-4960-9513-B56D7E835DEG}",
                            "{2CF7AE0-68F5E-4960-9513-B56D7E835DE0}", "{2CF7AE06-8F5E-4960-9513-B56D7E835DE0}x"}) {
        try {
            StringToGUID(bad);
            ADD_FAILURE() << bad;
        } catch (const EConvertError& error) {
            EXPECT_EQ(std::string(error.what()), std::string("'") + bad + "' is not a valid GUID value");
        }
    }
    EXPECT_NE(TGUID::Create(), TGUID::Create());
    EXPECT_TRUE(TGUID().IsEmpty());
}

} // namespace
} // namespace torvane
