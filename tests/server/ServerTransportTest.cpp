// Remote calls end to end: the echo service through the HTTP and in-process
// channels, in binary and SOAP messages; the envelope, compression limits,
// retries after failures, and the server's answers to bad requests.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/remoting/ROClassRegistry.h"
#include "server/ServerReplayGuard.h"
#include "tests/server/ServerTestSupport.h"

namespace torvane::test {
namespace {

// Chooses the channel class in MakeChannel; the message format is a separate choice, so the two
// can be combined freely.
enum class Transport { HTTP, InProcess };

struct Combo {
    Transport Via;
    TROMessageFormat Format;
};

// Serves both as the suffix of a test's name and as the text in failure output. It holds letters
// only, because googletest accepts nothing but letters, digits and underscores in a parameter's
// name.
std::string ComboText(const Combo& c) {
    return std::string(c.Via == Transport::HTTP ? "HTTP" : "InProcess") +
           (c.Format == TROMessageFormat::SOAP ? "SOAP" : "Binary");
}

std::string ComboName(const ::testing::TestParamInfo<Combo>& info) { return ComboText(info.param); }

// googletest finds this by argument-dependent lookup, so it has to stay in Combo's namespace.
// Without it a failure would print the struct as raw bytes.
void PrintTo(const Combo& c, std::ostream* os) { *os << ComboText(c); }

// One server is shared by all tests of a suite, and googletest runs the set-up and tear-down pair
// once for each suite, so EchoRoundTrip gets a server of its own. Only the request log is reset
// between tests. Operations a test registers stay on the dispatcher, so a test that replaces one
// the others use has to put it back.
class ServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new TTestServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    // Tests count log entries and read them by index from 0, so calls made by an earlier test must
    // not be left in the log.
    void SetUp() override { server_->Dispatcher().ClearRequestLog(); }

    // Over HTTP the format decides the address, since SOAP and binary messages have separate
    // service URLs. The in-process channel is set up the same way for both formats and is answered
    // by whatever RegisterInProcessServer last put in place.
    static IROTransportChannel MakeChannel(Transport via, TROMessageFormat format) {
        if (via == Transport::HTTP) {
            auto channel = std::make_shared<TROHTTPChannel>();
            channel->SetTargetURL(format == TROMessageFormat::SOAP ? server_->Http().SOAPServiceURL()
                                                                   : server_->Http().ServiceURL());
            return channel;
        }
        auto channel = std::make_shared<TRODLLChannel>();
        channel->SetDLLName("/opt/HalvardNode25.dll");
        return channel;
    }
    // The default password matches the server's. Tests of the envelope pass another one, or an
    // empty one for a message that is not sealed.
    static TEchoClient MakeClient(Transport via, TROMessageFormat format,
                                  const std::string& password = TTestServer::Password()) {
        return TEchoClient(MakeClientMessage(format, password), MakeChannel(via, format));
    }

    static inline TTestServer* server_ = nullptr;
};

class EchoRoundTrip : public ServerTest, public ::testing::WithParamInterface<Combo> {
protected:
    TEchoClient Client() { return MakeClient(GetParam().Via, GetParam().Format); }
};

// The server gets a record of the base class and then one of the derived class through the same
// operation. Checking ClassName shows that the reply is rebuilt as the class that was sent, not as
// the one the operation declares.
TEST_P(EchoRoundTrip, RecordsKeepEveryValueAndTheirOwnClass) {
    TEchoClient client = Client();
    for (bool derived : {false, true}) {
        auto sent = MakeEchoRecord(7, 300, derived);
        auto back = client.EchoRecord(sent.get());
        ASSERT_TRUE(back);
        EXPECT_EQ(CompareEcho(sent.get(), back.get()), "") << "derived " << derived;
        EXPECT_EQ(back->ClassName(), derived ? "tsEchoRecord2" : "tsEchoRecord");
    }
    // A record never set arrives as none.
    EXPECT_EQ(client.EchoRecord(nullptr), nullptr);
}

TEST_P(EchoRoundTrip, ArraysKeepNullElementsAndEmptyOnes) {
    TEchoClient client = Client();
    auto source = MakeEchoRecord(3);
    tsStringArray emptyTexts;
    std::unique_ptr<tsEchoItemArray> items;
    std::unique_ptr<tsIntegerArray> numbers;
    std::unique_ptr<tsStringArray> texts;
    // The third argument is a real array with no elements, not a null pointer. It has to come back
    // as an array with a count of 0, which is a different answer from none.
    client.EchoArrays(source->GetItems(), source->GetNumbers(), &emptyTexts, items, numbers, texts);
    ASSERT_TRUE(items && numbers && texts);
    ASSERT_EQ(items->Count(), 3);
    // A null element still takes up its place: the count stays 3 and the element after the gap
    // keeps index 2.
    EXPECT_EQ(items->GetItems(1), nullptr);
    EXPECT_EQ(items->GetItems(2)->Name, "element 2");
    ASSERT_EQ(numbers->Count(), 5);
    // This comes to 2996, and it is the last of the five numbers, so a value that moved to another
    // index would show up here.
    EXPECT_EQ(numbers->GetItems(4), 3 * 1000 - 4);
    EXPECT_EQ(texts->Count(), 0);
}

TEST_P(EchoRoundTrip, ScalarsAtTheirLimits) {
    TEchoClient client = Client();
    // The first case is a default-constructed set of values, the others sit at the ends of the
    // integer ranges. The short text mixes a two-byte UTF-8 character, the byte 0xFF that UTF-8
    // never uses, a control character that XML 1.0 cannot hold, and markup characters, so the SOAP
    // form has to carry it without loss. 5e-324 is the smallest positive double.
    const TEchoScalars cases[] = {
        {},
        {INT32_MIN, std::numeric_limits<int64_t>::min(), true, tkThree, "\xC3\xA9\xFF\x01 <tag> & \"q\"",
         36526.999988426, -1.5e300, Currency::FromRaw(std::numeric_limits<int64_t>::max())},
        {INT32_MAX, std::numeric_limits<int64_t>::max(), false, tkTwo, std::string(5000, 'x'), -693593.0, 5e-324,
         Currency::FromRaw(-15000)},
    };
    for (const TEchoScalars& in : cases) {
        const TEchoScalars out = client.EchoScalars(in);
        EXPECT_EQ(out.Integer, in.Integer);
        EXPECT_EQ(out.Int64, in.Int64);
        EXPECT_EQ(out.Boolean, in.Boolean);
        EXPECT_EQ(out.Kind, in.Kind);
        EXPECT_EQ(out.String, in.String);
        // Counted in days, half a millisecond is about 5.8e-9, so a time rounded to the nearest
        // millisecond stays inside the tolerance of 1e-8.
        EXPECT_NEAR(out.DateTime, in.DateTime, 1e-8); // XML carries milliseconds
        // Compared exactly, so the text form in a SOAP message needs enough digits to give back
        // the very same double.
        EXPECT_EQ(out.Double, in.Double);
        EXPECT_EQ(out.Money, in.Money);
    }
}

TEST_P(EchoRoundTrip, BinaryLargerThanTheCompressionBuffer) {
    TEchoClient client = Client();
    // 1.5 MiB: three compression chunks of 512 KiB; half runs of one byte,
    // half varied bytes.
    TROBinaryMemoryStream data;
    std::string bytes(1536 * 1024, '\0');
    // Blocks of 4096 bytes alternate. In even blocks every byte is 0x41; in odd ones it is the low
    // byte of i * 7919 / 8, which gives 0 at i = 4096 and 221 at i = 4097.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i / 4096) % 2 ? (i * 7919) >> 3 : 0x41);
    data.Bytes() = bytes;
    int32_t size = 0;
    auto back = client.EchoBinary(&data, size);
    ASSERT_TRUE(back);
    EXPECT_EQ(size, static_cast<int32_t>(bytes.size()));
    EXPECT_TRUE(back->Bytes() == bytes);
    // Taken before the none stream is sent below, because that call adds a second entry and the
    // count of 1 would no longer hold.
    const auto log = server_->Dispatcher().RequestLog();
    ASSERT_EQ(log.size(), 1u);
    // Both checks are kept to the binary format, since MakeClientMessage sets a compression buffer
    // only on that message.
    if (GetParam().Format == TROMessageFormat::Binary) {
        EXPECT_LT(log[0].RequestSize, bytes.size()) << "the request body was compressed";
        EXPECT_TRUE(client.Message().ReceivedCompressed());
    }
    // A none stream arrives as none.
    EXPECT_EQ(client.EchoBinary(nullptr, size), nullptr);
    // -1 cannot be the length of a stream, so a none stream stays distinct from an empty one.
    EXPECT_EQ(size, -1);
}

// Three kinds of fault are provoked on one client: one whose class the client knows, one whose
// class it does not know, and a call to an operation the server lacks. The closing Ping shows that
// none of them leaves the message unusable.
TEST_P(EchoRoundTrip, FaultsArriveAsTheirRegisteredClass) {
    TEchoClient client = Client();
    try {
        client.Raise(42, "no such vehicle");
        FAIL() << "no fault";
    } catch (const tsEchoFault& fault) {
        // The client sees the server's text behind a fixed prefix, so comparing with the bare text
        // given to Raise would fail.
        EXPECT_EQ(fault.Message(), "An exception was raised on the server: no such vehicle");
        EXPECT_EQ(fault.Code, 42);
        // The fault is caught by const reference, and the cast is needed to call GetDetails on it.
        // The thrown object itself is not const.
        auto& copy = const_cast<tsEchoFault&>(fault);
        ASSERT_EQ(copy.GetDetails()->Count(), 2);
        EXPECT_EQ(copy.GetDetails()->GetItems(1), "second \xC3\xA9 detail");
    }
    // A server error of a class no unit registers, and an operation the
    // server does not have.
    try {
        client.Fail("disk full");
        FAIL() << "no fault";
    } catch (const EROUnregisteredServerException& fault) {
        EXPECT_EQ(fault.Message(), "An exception was raised on the server: disk full");
        // With no matching class on the client, the fault arrives as the general class and the
        // server's class name survives only as text.
        EXPECT_EQ(fault.ServerClassName(), "EROServerError");
    }
    TROMessage& m = client.Message();
    // The request is put together by hand because the client class has no method for an operation
    // that does not exist. The steps are the ones a call needs: initialize with library, interface
    // and operation, write the values (none here), finalize, dispatch.
    m.InitializeRequestMessage(&client.Channel(), kEchoLibrary, kEchoInterface, "NoSuchOperation");
    m.Finalize();
    try {
        client.Channel().Dispatch(m);
        FAIL() << "no fault";
    } catch (const EROUnregisteredServerException& fault) {
        EXPECT_EQ(fault.ServerClassName(), "EROUnknownOperation");
    }
    // The message still serves the next call.
    client.Ping();
}

// Four combinations times the five tests above give 20 cases, with names such as
// AllTransports/EchoRoundTrip.ScalarsAtTheirLimits/HTTPBinary.
INSTANTIATE_TEST_SUITE_P(AllTransports, EchoRoundTrip,
                         ::testing::Values(Combo{Transport::HTTP, TROMessageFormat::Binary},
                                           Combo{Transport::HTTP, TROMessageFormat::SOAP},
                                           Combo{Transport::InProcess, TROMessageFormat::Binary},
                                           Combo{Transport::InProcess, TROMessageFormat::SOAP}),
                         ComboName);

// ---- the envelope

TEST_F(ServerTest, WrongEnvelopePasswordFailsCleanlyOnBothSides) {
    for (Transport via : {Transport::HTTP, Transport::InProcess}) {
        // Cleared again on each pass: the first pass leaves two entries, the refused Ping and the
        // good one, while the check below wants exactly one.
        server_->Dispatcher().ClearRequestLog();
        TEchoClient client = MakeClient(via, TROMessageFormat::Binary, "not-the-password");
        // Neither side can open what the other sealed. The server cannot read the request and
        // answers with a fault under its own password, and the client cannot open that fault. The
        // caller therefore gets the envelope's error, and the server's reason is found only in the
        // log.
        EXPECT_THROW(client.Ping(), EROEnvelopeError);
        const auto log = server_->Dispatcher().RequestLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_TRUE(log[0].Failed);
        EXPECT_EQ(log[0].FaultName, "EROMessageError");
        EXPECT_NE(log[0].FaultMessage.find("envelope check failed"), std::string::npos);
        EXPECT_TRUE(log[0].InterfaceName.empty()) << "nothing of the request was read";
        // The server goes on serving.
        MakeClient(via, TROMessageFormat::Binary).Ping();
    }
}

TEST_F(ServerTest, MessageWithoutTheEnvelopeIsRefused) {
    TEchoClient client = MakeClient(Transport::InProcess, TROMessageFormat::Binary, "");
    EXPECT_THROW(client.Ping(), EROEnvelopeError); // the sealed fault reply names an envelope it lacks
    const auto log = server_->Dispatcher().RequestLog();
    ASSERT_EQ(log.size(), 1u);
    // The server's text differs from the wrong-password case: a message that lacks the envelope is
    // told apart from one whose envelope does not check out.
    EXPECT_NE(log[0].FaultMessage.find("not wrapped in the \"AES\" envelope"), std::string::npos);
}

TEST_F(ServerTest, AnyFlippedByteOfARequestFailsTheEnvelopeCheck) {
    std::atomic<int> reached{0};
    // The handler counts into a local variable of this test, so each test that sends "Counted"
    // registers a handler of its own first.
    server_->Dispatcher().RegisterOperation(kEchoInterface, "Counted", [&](server::TServerCall&) { ++reached; });
    auto message = MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password());
    // No channel is involved: the finished frame goes straight to DispatchRequest, which lets the
    // test alter its bytes in between.
    message->InitializeRequestMessage(nullptr, kEchoLibrary, kEchoInterface, "Counted");
    message->WriteString("Text", "hello");
    message->Finalize();
    const TROBytes frame = message->WriteToStream();

    auto reader = MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password());
    reader->ReadFromStream(server_->Dispatcher().DispatchRequest(frame)); // intact: answered
    // The undamaged frame has to work first; otherwise the refusals below could come from a badly
    // built request and would prove nothing about the damage.
    ASSERT_EQ(reached, 1);
    for (std::size_t at = 0; at < frame.size(); ++at) {
        for (std::uint8_t bit : {0x01, 0x80}) {
            // Each round starts from a new copy, so a frame differs from the good one in a single
            // bit. With the lowest and the highest bit tried, the loop sends two requests for
            // every byte of the frame.
            TROBytes bad = frame;
            bad[at] ^= bit;
            const TROBytes reply = server_->Dispatcher().DispatchRequest(bad);
            try {
                reader->ReadFromStream(reply);
                ADD_FAILURE() << "byte " << at << " accepted";
            } catch (const EROUnregisteredServerException& fault) {
                // The class name matters as much as the count. The intact frame has already been
                // admitted once, so a frame whose damage went unnoticed would be turned away as a
                // repeat, with EROStaleRequest and without reaching the operation. EROMessageError
                // shows that the damage itself was found.
                EXPECT_EQ(fault.ServerClassName(), "EROMessageError") << "byte " << at;
            }
        }
    }
    EXPECT_EQ(reached, 1) << "no damaged request reached the operation";
    // Truncated frames, empty and foreign bytes: fault replies too.
    for (std::size_t length : {std::size_t(0), std::size_t(3), std::size_t(6), frame.size() - 1}) {
        // A length of 0 makes an empty frame, 3 and 6 stop near its start, and the last one lacks
        // only its final byte.
        const TROBytes cut(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(reader->ReadFromStream(server_->Dispatcher().DispatchRequest(cut)),
                     EROUnregisteredServerException);
    }
}

// A channel that damages one byte of every reply before the message reads it.
class TDamagingChannel : public TRODLLChannel {
public:
    std::size_t At = 0;
    TROBytes SendRequest(std::span<const std::uint8_t> request) override {
        // The request goes through unharmed and the server answers it as usual, so the failure can
        // only come from the client's reading of the reply.
        TROBytes reply = TRODLLChannel::SendRequest(request);
        // The remainder keeps a large position inside a short reply: with At = 1000 and a reply of
        // 90 bytes, byte 10 is changed.
        reply.at(At % reply.size()) ^= 0x10;
        return reply;
    }
};

TEST_F(ServerTest, AFlippedByteOfAReplyFailsTheEnvelopeCheck) {
    auto channel = std::make_shared<TDamagingChannel>();
    TEchoClient client(MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password()), channel);
    for (std::size_t at : {6u, 9u, 20u, 40u, 1000u}) {
        channel->At = at;
        // The temporary record lives until the whole expression ends, so the raw pointer stays
        // valid for the length of the call.
        EXPECT_THROW(client.EchoRecord(MakeEchoRecord(1).get()), EROEnvelopeError) << "byte " << at;
    }
}

// ---- compression limits

TEST(CompressionLimit, InflateStopsAtTheLimit) {
    // 8 MiB of zeros make 16 chunks of 512 KiB. Deflate reaches a little over 1000 to 1 on such
    // data, so the packed form is some 8 KiB, far below the 64 KiB checked next.
    const TROBytes zeros(8 << 20, 0);
    const TROBytes packed = ROCompression::CompressChunks(zeros, 524288);
    EXPECT_LT(packed.size(), 64u * 1024);
    // The limit is inclusive: a body of exactly the permitted size is accepted.
    EXPECT_EQ(ROCompression::InflateChunks(packed, zeros.size(), zeros.size()), zeros);
    // A body declared larger than the limit is refused before inflating.
    EXPECT_THROW(ROCompression::InflateChunks(packed, zeros.size(), 1 << 20), EROCompressionError);

    // A chunk that claims fewer bytes than it inflates to stops at its claim.
    const TROBytes oneChunk = ROCompression::CompressChunks(zeros, zeros.size());
    TROBytes lying = oneChunk;
    // A chunk starts with its unpacked size in four bytes, low byte first: 00 04 00 00 is 0x400,
    // or 1024, where 8 MiB had been 00 00 80 00.
    lying[0] = 0x00, lying[1] = 0x04, lying[2] = 0x00, lying[3] = 0x00; // claims 1024 bytes
    try {
        // The expected size agrees with the false claim and lies below the limit, so comparing the
        // sizes finds nothing wrong. Only counting the bytes while inflating can stop this chunk.
        ROCompression::InflateChunks(lying, 1024, 1 << 20);
        FAIL() << "accepted";
    } catch (const EROCompressionError& error) {
        EXPECT_NE(std::string(error.what()).find("past its declared size"), std::string::npos);
    }
    // Claims beyond what deflate can pack, damaged and cut streams.
    TROBytes greedy = ROCompression::CompressChunks(TROBytes(100, 7), 100);
    // The fourth size byte is still 0 from the original 100, so the claim becomes 0x000FFFFF, or
    // 1,048,575. That is one below the limit and equal to the expected size, which leaves the few
    // packed bytes behind it as the only ground for refusal.
    greedy[0] = 0xFF, greedy[1] = 0xFF, greedy[2] = 0x0F;
    EXPECT_THROW(ROCompression::InflateChunks(greedy, 0xFFFFF, 1 << 20), EROCompressionError);
    TROBytes damaged = ROCompression::CompressChunks(TROBytes(5000, 9), 1000);
    // Index 12 lies past the four size bytes, so the claimed size stays right and the packed data
    // is what is wrong.
    damaged[12] ^= 0xFF;
    EXPECT_THROW(ROCompression::InflateChunks(damaged, 5000, 1 << 20), EROCompressionError);
    // Three bytes are missing at the very end, so the earlier chunks are whole and the last one
    // stops short.
    EXPECT_THROW(ROCompression::InflateChunks(std::span(damaged).first(damaged.size() - 3), 5000, 1 << 20),
                 EROCompressionError);
}

// Kept streams hold the same bounds, and a refused body leaves them fit for
// the next one.
TEST(CompressionLimit, KeptStreamsRefuseAsFreshOnesAndRecover) {
    // The same streams serve all the packing and unpacking in this test, so state left over from
    // one call would spoil a later one.
    TROZlibStreams streams;
    const TROBytes good(5000, 9);
    const TROBytes packed = ROCompression::CompressChunks(good, 1000, -1, &streams);
    TROBytes damaged = packed;
    damaged[12] ^= 0xFF;
    TROBytes lying = ROCompression::CompressChunks(TROBytes(8 << 20, 0), 8 << 20, -1, &streams);
    lying[0] = 0x00, lying[1] = 0x04, lying[2] = 0x00, lying[3] = 0x00; // claims 1024 bytes
    // Packed is only a view, so the arrays it points into have to outlive the table. The limit of
    // 4999 in the first row is one byte short of the 5000 the body unpacks to; the other rows stay
    // below their limit and must fail for the reason they name.
    const struct {
        const char* What;
        std::span<const std::uint8_t> Packed;
        std::size_t Expected, Limit;
    } refused[] = {
        {"over the limit", packed, good.size(), 4999},
        {"damaged", damaged, good.size(), 1 << 20},
        {"cut", std::span(packed).first(packed.size() - 3), good.size(), 1 << 20},
        {"grows past its claim", lying, 1024, 1 << 20},
    };
    for (const auto& c : refused) {
        EXPECT_THROW(ROCompression::InflateChunks(c.Packed, c.Expected, c.Limit, &streams), EROCompressionError)
            << c.What;
        // Run after every refusal with the same streams: a stream stopped halfway has to be reset
        // before its next use, or this good body would fail or unpack wrongly.
        EXPECT_EQ(ROCompression::InflateChunks(packed, good.size(), good.size(), &streams), good) << c.What;
    }
}

TEST_F(ServerTest, ReplyLargerThanTheMessageLimitFailsTheCall) {
    TEchoClient client = MakeClient(Transport::InProcess, TROMessageFormat::Binary);
    // The limit is set on the client's message alone, so the server still takes the 2 MiB request
    // and answers it. The refusal happens when the client reads the reply.
    client.Message().MaxMessageSize = 1 << 20;
    TROBinaryMemoryStream data;
    data.Bytes().assign(2 << 20, 'z'); // compresses well, but inflates past the limit
    int32_t size = 0;
    EXPECT_THROW(client.EchoBinary(&data, size), EROFrameError);
}

// ---- failures, handlers and retries

TEST_F(ServerTest, RetryResendsTheKeptRequestEvenAfterANestedCallOnTheSameMessage) {
    // Control runs like this: EchoRecord draws the injected fault, OnLoginNeeded sends a Ping over
    // the same message and asks for a retry, and the channel sends EchoRecord again. The Ping has
    // overwritten the message by then, so the retry has to come from what the channel kept of the
    // first request.
    TEchoClient client = MakeClient(Transport::HTTP, TROMessageFormat::Binary);
    int loginNeeded = 0;
    int failures = 0;
    client.Channel().OnFailure = [&](TROTransportChannel&, const std::exception&, bool&) { ++failures; };
    client.Channel().OnLoginNeeded = [&](TROTransportChannel&, const std::exception& error, bool& retry) {
        ++loginNeeded;
        EXPECT_NE(dynamic_cast<const EROSessionNotFound*>(&error), nullptr);
        client.Ping(); // the re-login: a nested call on the same message and channel
        retry = true;
    };
    // The fault hits the next request only, so the nested Ping and the repeated EchoRecord get
    // their normal answers.
    server_->Dispatcher().InjectFault("EROSessionNotFound", "Session {X} not found");
    auto sent = MakeEchoRecord(5, 2000, true);
    auto back = client.EchoRecord(sent.get());
    EXPECT_EQ(CompareEcho(sent.get(), back.get()), "");
    EXPECT_EQ(loginNeeded, 1);
    // A session that is not found goes to OnLoginNeeded alone; OnFailure stays out of it.
    EXPECT_EQ(failures, 0);
    const auto log = server_->Dispatcher().RequestLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].MessageName, "EchoRecord");
    EXPECT_TRUE(log[0].Failed);
    EXPECT_EQ(log[1].MessageName, "Ping");
    EXPECT_EQ(log[2].MessageName, "EchoRecord");
    // The two digests are compared in opposite ways. An equal body digest shows that no value was
    // lost to the nested call, and a different request digest shows that the frame was sealed
    // anew, since the server would refuse the old request id as a repeat.
    EXPECT_EQ(log[2].BodyDigest, log[0].BodyDigest) << "the same values were sent again";
    EXPECT_NE(log[2].RequestDigest, log[0].RequestDigest) << "under a fresh request id";
}

TEST_F(ServerTest, OtherFailuresGoToOnFailureAndReachTheCallerUnlessRetried) {
    TEchoClient client = MakeClient(Transport::InProcess, TROMessageFormat::Binary);
    int loginNeeded = 0;
    std::vector<std::string> seen;
    bool retryOnce = true;
    client.Channel().OnLoginNeeded = [&](TROTransportChannel&, const std::exception&, bool&) { ++loginNeeded; };
    client.Channel().OnFailure = [&](TROTransportChannel& sender, const std::exception& error, bool& retry) {
        // The handler is given the client's own channel object, not a copy or an inner one.
        EXPECT_EQ(&sender, &client.Channel());
        seen.push_back(error.what());
        // std::exchange hands back the old value and stores false, so the first failure asks for a
        // retry and all later ones do not.
        retry = std::exchange(retryOnce, false);
    };
    // The name speaks of a session, yet this fault goes to OnFailure. OnLoginNeeded is called for
    // EROSessionNotFound, as the count of 1 further down confirms.
    server_->Dispatcher().InjectFault("hvInvalidSession", "Session is invalid");
    client.Ping(); // retried once, then answered
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "An exception was raised on the server: Session is invalid");

    // Not retried: the failure reaches the caller.
    EXPECT_THROW(client.Raise(1, "x"), tsEchoFault);
    // One entry from the retried Ping and one from Raise: a failure that is not retried is
    // reported once.
    EXPECT_EQ(seen.size(), 2u);
    // A session-not-found failure with no OnLoginNeeded retry reaches the caller as its class.
    EXPECT_THROW(client.RaiseSessionNotFound(), EROSessionNotFound);
    // The handler was called but left its retry flag alone, so the fault went on to the caller.
    // The unchanged count in seen shows that OnFailure is not tried as a second choice.
    EXPECT_EQ(loginNeeded, 1);
    EXPECT_EQ(seen.size(), 2u);

    // A handler that raises replaces the failure.
    client.Channel().OnFailure = [](TROTransportChannel&, const std::exception&, bool&) {
        throw std::runtime_error("re-login failed");
    };
    try {
        client.Fail("first");
        FAIL() << "no failure";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "re-login failed");
    }
}

// The call fails with a channel's transport failure of that kind.
// ---- replays, replies to other requests, bytes after the last value

// A request frame of "Counted" (one text), sealed with the test password.
TROBytes CountedRequest() {
    auto message = MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password());
    // Two tests send such a frame to the same server and each expects it to be admitted once, so
    // every call here has to yield a new request id.
    message->InitializeRequestMessage(nullptr, kEchoLibrary, kEchoInterface, "Counted");
    message->WriteString("Text", "hello");
    message->Finalize();
    return message->WriteToStream();
}

TEST_F(ServerTest, ARepeatedOrOutdatedRequestIsRefusedBeforeItsOperationRuns) {
    std::atomic<int> reached{0};
    server_->Dispatcher().RegisterOperation(kEchoInterface, "Counted", [&](server::TServerCall&) { ++reached; });
    const auto envelopes = TROEnvelopeList{std::make_shared<TROAESEncryptionEnvelope>(TTestServer::Password())};
    auto reader = MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password());
    // Expects the server's fault to arrive as EROStaleRequest with the given reason in its text. A
    // fault of another class is not caught here and fails the test.
    auto expectRefused = [&](const TROBytes& frame, const std::string& reason) {
        try {
            reader->ReadFromStream(server_->Dispatcher().DispatchRequest(frame));
            ADD_FAILURE() << reason << ": admitted";
        } catch (const EROStaleRequest& fault) {
            EXPECT_NE(fault.Message().find(reason), std::string::npos) << fault.Message();
        }
    };

    const TROBytes frame = CountedRequest();
    reader->ReadFromStream(server_->Dispatcher().DispatchRequest(frame));
    ASSERT_EQ(reached, 1);
    expectRefused(frame, "the server has received it before"); // a captured frame sent again
    expectRefused(frame, "the server has received it before");

    // The same values re-sealed with a chosen id and time.
    const TRODecodedFrame opened = ROFrame::Decode(frame, envelopes);
    // Opens nothing again: it takes the body already decoded, gives the header another id and
    // time, and seals both with the right password. The envelope check therefore passes, and only
    // the id or the time can be the reason for a refusal.
    auto reseal = [&](TGUID id, std::int64_t offsetSeconds) {
        TROFrameHeader header = opened.Header;
        header.RequestID = id;
        header.Time = ROFrame::NowMilliseconds() + offsetSeconds * 1000;
        return ROFrame::Encode(header, opened.Body, {}, envelopes);
    };
    const std::int64_t window = std::chrono::seconds(server::TServerReplayGuard::kDefaultWindow).count();
    // 60 seconds beyond the edge of the window, here and in the next line, leave room for the time
    // that passes between sealing the frame and checking it.
    expectRefused(reseal(TGUID::Create(), -window - 60), "behind the server's clock");
    expectRefused(reseal(TGUID::Create(), window + 60), "ahead of the server's clock");
    // Divided by 1000 because reseal multiplies by 1000 again; the full minimum would overflow
    // there. The result is about as far in the past as the field can express.
    expectRefused(reseal(TGUID::Create(), std::numeric_limits<std::int64_t>::min() / 1000), "Check the date and time");
    // The time is the current one, so the all-zero id is what gets this frame refused.
    expectRefused(reseal(TGUID{}, 0), "no request id");
    const TROBytes late = reseal(TGUID::Create(), -window + 60); // within the window
    reader->ReadFromStream(server_->Dispatcher().DispatchRequest(late));
    // A frame admitted close to the old edge of the window is remembered like any other; its age
    // does not let it in twice.
    expectRefused(late, "the server has received it before");
    // Two admissions in all: the first frame and the late one.
    EXPECT_EQ(reached, 2);
    for (const auto& entry : server_->Dispatcher().RequestLog())
        if (entry.Failed) {
            EXPECT_EQ(entry.FaultName, "EROStaleRequest");
        }
}

TEST(ServerReplayGuard, ForgetsOldIdsButNeverAdmitsWhatItForgot) {
    // A window of 300 seconds and room for three ids. Admit returns an empty text when it lets a
    // request in and the reason when it does not.
    server::TServerReplayGuard guard(std::chrono::seconds(300), 3);
    const std::int64_t now = 1'700'000'000'000;
    std::vector<TGUID> ids;
    for (int i = 0; i < 5; ++i) {
        ids.push_back(TGUID::Create());
        // Five ids with times one millisecond apart go into room for three, so the guard has to
        // drop some that are still within the window.
        EXPECT_EQ(guard.Admit(ids.back(), now + i, now + i), "") << i;
    }
    EXPECT_LE(guard.Remembered(), 3u);
    for (int i = 0; i < 5; ++i) // remembered or older than what was forgotten
        EXPECT_NE(guard.Admit(ids[static_cast<std::size_t>(i)], now + i, now + 10), "") << i;
    // This id is new, but its time is no later than that of ids already dropped. The guard can no
    // longer tell such a request from a repeat, so it refuses it; a newer time, as in the next
    // line, is admitted.
    EXPECT_NE(guard.Admit(TGUID::Create(), now + 1, now + 10).find("older than"), std::string::npos);
    EXPECT_EQ(guard.Admit(TGUID::Create(), now + 10, now + 10), "");
    // Past the window an id is forgotten, and a request that old is refused for its time.
    const std::int64_t later = now + 301'000;
    // One second past the window, counted from the first requests.
    EXPECT_EQ(guard.Admit(TGUID::Create(), later, later), "");
    // The id is 300,996 ms old by now, against a window of 300,000 ms, so its age alone is enough
    // to refuse it.
    EXPECT_NE(guard.Admit(ids[4], now + 4, later), "");
}

// A channel that answers every request with the first reply it got.
class TStaleReplyChannel : public TROTransportChannel {
public:
    explicit TStaleReplyChannel(IROTransportChannel inner) : inner_(std::move(inner)) {}
    TROBytes SendRequest(std::span<const std::uint8_t> request) override {
        // Each request still reaches the server and is carried out there; only the answer is
        // swapped on the way back.
        TROBytes reply = inner_->SendRequest(request);
        if (!first_)
            first_ = reply;
        return *first_;
    }
    std::string TargetText() const override { return inner_->TargetText(); }

private:
    IROTransportChannel inner_;
    std::optional<TROBytes> first_;
};

// Calls run side by side: a call waits inside its operation until every
// other client's call is inside too, which one call at a time could never
// reach. The request log keeps every call under a sequence of its own, and a
// frame sent from many threads at once is still admitted only once.
TEST_F(ServerTest, CallsRunSideBySideAndTheReplayGuardAndLogHoldUnderThem) {
    constexpr int kClients = 6;
    std::mutex mutex;
    std::condition_variable allInside;
    int inside = 0;
    server_->Dispatcher().RegisterOperation(kEchoInterface, "Rendezvous", [&](server::TServerCall&) {
        std::unique_lock lock(mutex);
        ++inside;
        allInside.notify_all();
        // Waiting releases the mutex, which is what lets the other calls enter and raise the
        // count. The condition is tested before the first wait too, so the last call to arrive
        // goes straight through. After 30 seconds the exception becomes a fault, and the test
        // fails instead of hanging.
        if (!allInside.wait_for(lock, std::chrono::seconds(30), [&] { return inside >= kClients; }))
            throw Exception("the other calls never arrived");
    });
    std::vector<std::thread> clients;
    std::atomic<int> answered{0};
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&] {
            // Every thread has its own message and channel, because a message holds the state of
            // one call at a time.
            auto message = MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password());
            const IROTransportChannel channel = MakeChannel(Transport::HTTP, TROMessageFormat::Binary);
            message->InitializeRequestMessage(channel.get(), kEchoLibrary, kEchoInterface, "Rendezvous");
            message->Finalize();
            // An exception that left the thread's function would end the whole process, so it is
            // turned into a test failure here.
            try {
                channel->Dispatch(*message);
                ++answered;
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
            }
        });
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(answered, kClients);

    std::atomic<int> reached{0};
    server_->Dispatcher().RegisterOperation(kEchoInterface, "Counted", [&](server::TServerCall&) { ++reached; });
    // One frame for all threads, which only read it. They therefore present the same request id at
    // nearly the same moment.
    const TROBytes frame = CountedRequest();
    std::atomic<int> refused{0};
    std::vector<std::thread> replayers;
    for (int i = 0; i < kClients; ++i)
        replayers.emplace_back([&] {
            auto reader = MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password());
            try {
                reader->ReadFromStream(server_->Dispatcher().DispatchRequest(frame));
            } catch (const EROStaleRequest&) {
                ++refused;
            }
        });
    for (std::thread& replayer : replayers)
        replayer.join();
    // Looking up the id and remembering it have to be one step in the guard. If two threads could
    // both look before either had stored it, this count would exceed 1.
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(refused, kClients - 1);

    const auto log = server_->Dispatcher().RequestLog();
    // Refused requests are logged as well: 6 Rendezvous calls and 6 copies of the one frame make
    // 12 entries.
    ASSERT_EQ(log.size(), 2u * kClients);
    // A set drops repeats, so equal sizes mean that no two calls were given the same sequence
    // number.
    std::set<std::uint64_t> sequences;
    for (const auto& entry : log)
        sequences.insert(entry.Sequence);
    EXPECT_EQ(sequences.size(), log.size());
}

TEST_F(ServerTest, AReplyThatAnswersAnotherRequestIsRefused) {
    for (TROMessageFormat format : {TROMessageFormat::Binary, TROMessageFormat::SOAP}) {
        auto channel = std::make_shared<TStaleReplyChannel>(MakeChannel(Transport::HTTP, format));
        TEchoClient client(MakeClientMessage(format, TTestServer::Password()), channel);
        // The first call gets its true answer and also fills the channel with it for the next one.
        client.Ping(); // its own reply
        try {
            // The envelope of this reply is intact, so the client can only notice the mix-up by
            // matching the reply to the request it sent. The loop asks for that in both formats.
            client.Ping(); // gets the first call's reply again
            ADD_FAILURE() << "accepted";
        } catch (const EROMessageError& error) {
            EXPECT_STREQ(error.what(), "The reply from the server answers another request.");
        }
    }
}

TEST_F(ServerTest, BytesAfterTheLastValueAreRefused) {
    const auto envelopes = TROEnvelopeList{std::make_shared<TROAESEncryptionEnvelope>(TTestServer::Password())};
    // A request whose body goes on after its last in-parameter: refused
    // before the operation runs (EchoRecord would answer with the record).
    auto message = MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password());
    message->InitializeRequestMessage(nullptr, kEchoLibrary, kEchoInterface, "EchoRecord");
    auto record = MakeEchoRecord(2);
    message->WriteRecord("Value", record.get());
    message->Finalize();
    // The frame is never sent as it stands; it is opened to obtain a valid header and body to
    // build on.
    TRODecodedFrame opened = ROFrame::Decode(message->WriteToStream(), envelopes);
    for (std::size_t extra : {1, 4, 100}) {
        TROBytes body = opened.Body;
        body.insert(body.end(), extra, 0);
        TROFrameHeader header = opened.Header;
        // The loop sends three frames. Under one shared id the second and third would be refused
        // as repeats before their bodies were looked at.
        header.RequestID = TGUID::Create();
        auto reader = MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password());
        try {
            reader->ReadFromStream(server_->Dispatcher().DispatchRequest(ROFrame::Encode(header, body, {}, envelopes)));
            ADD_FAILURE() << extra << " bytes accepted";
        } catch (const EROUnregisteredServerException& fault) {
            EXPECT_EQ(fault.ServerClassName(), "EROMessageError");
            // The text gives the number of surplus bytes, such as 4 in the second round, so the
            // count itself is checked.
            EXPECT_NE(fault.Message().find(Format("%zu bytes after its last value", extra)), std::string::npos)
                << fault.Message();
        }
    }

    // A reply that goes on after its last out-parameter fails the proxy's call.
    class TPaddedReplyChannel : public TROTransportChannel {
    public:
        TPaddedReplyChannel(IROTransportChannel inner, TROEnvelopeList envelopes)
            : inner_(std::move(inner)), envelopes_(std::move(envelopes)) {}
        TROBytes SendRequest(std::span<const std::uint8_t> request) override {
            // Opens the reply, adds one zero byte and seals it again under the same header. The
            // envelope and the match with the request both hold, which leaves the extra byte as
            // the only thing to object to.
            TRODecodedFrame reply = ROFrame::Decode(inner_->SendRequest(request), envelopes_);
            reply.Body.push_back(0);
            return ROFrame::Encode(reply.Header, reply.Body, {}, envelopes_);
        }
        std::string TargetText() const override { return inner_->TargetText(); }

    private:
        IROTransportChannel inner_;
        TROEnvelopeList envelopes_;
    };
    auto padded =
        std::make_shared<TPaddedReplyChannel>(MakeChannel(Transport::InProcess, TROMessageFormat::Binary), envelopes);
    auto proxy =
        CoTestEchoService::Create(MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password()), padded);
    try {
        proxy->Ping();
        ADD_FAILURE() << "accepted";
    } catch (const EROMessageError& error) {
        EXPECT_STREQ(error.what(), "The message holds 1 bytes after its last value.");
    }
    auto plain = CoTestEchoService::Create(MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password()),
                                           MakeChannel(Transport::InProcess, TROMessageFormat::Binary));
    // The same call without the padding succeeds, so the failure above comes from the added byte
    // and not from the way the proxy was set up.
    plain->Ping();
}

// ---- the request log

TEST_F(ServerTest, TheRequestLogIsKeptOnlyWhenEnabledAndBoundedInBytes) {
    auto database = std::shared_ptr<server::TServerDatabase>();
    // This test needs a dispatcher of its own, because TTestServer switches the log on in its
    // constructor and the first check wants it off.
    server::TServerDispatcher dispatcher(TTestServer::Password(), database);
    RegisterEchoService(dispatcher);
    auto call = [&](std::size_t size) {
        auto message = MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password());
        // A run of one repeated byte would shrink to almost nothing, and the test needs requests
        // of nearly the size it asks for. The cast holds because the message was built with the
        // binary format.
        std::static_pointer_cast<TROBinMessage>(message)->UseCompression = false;
        message->InitializeRequestMessage(nullptr, kEchoLibrary, kEchoInterface, "EchoBinary");
        TROBinaryMemoryStream data;
        data.Bytes().assign(size, 'b');
        message->WriteBinary("Data", &data);
        message->Finalize();
        dispatcher.DispatchRequest(message->WriteToStream());
    };
    call(100);
    EXPECT_TRUE(dispatcher.RequestLog().empty()) << "not kept without the test hooks";

    dispatcher.EnableRequestLog();
    // The 1000 bytes taken off leave room for what the frame adds around the data, so that each
    // request stays small enough to be kept whole.
    for (int i = 0; i < 40; ++i)
        call(server::TServerDispatcher::kKeepRequestBytes - 1000); // kept with their bytes
    const auto log = dispatcher.RequestLog();
    std::size_t bytes = 0;
    for (const auto& entry : log)
        bytes += entry.RequestBytes.size();
    EXPECT_LE(bytes, server::TServerDispatcher::kMaxLogBytes);
    // Fewer than 40 entries means that old ones were dropped to stay within the byte limit; more
    // than one means that the log was not simply emptied.
    EXPECT_LT(log.size(), 40u);
    EXPECT_GT(log.size(), 1u);
    // The call made before the log was enabled used a number too, so the 40 logged ones end at 41.
    // Finding it at the back shows that entries are dropped from the old end.
    EXPECT_EQ(log.back().Sequence, 41u) << "the newest entries stay";
}

// Passes only for an EROTransportError of the given kind and status; an exception of another type
// goes through and fails the test. The default status of 0 stands for a failure in which no HTTP
// status came back.
void ExpectTransportFailure(const std::function<void()>& call, TNetErrorKind kind, long httpStatus = 0) {
    try {
        call();
        ADD_FAILURE() << "no failure";
    } catch (const EROTransportError& error) {
        EXPECT_TRUE(IsTransportFailure(error, kind)) << NetErrorKindName(error.Kind()) << ": " << error.what();
        EXPECT_EQ(error.HttpStatus(), httpStatus) << error.what();
    }
}

TEST_F(ServerTest, TransportFailures) {
    // Nothing listens on a port that was just free.
    auto probe = std::make_shared<server::TServerDispatcher>(TTestServer::Password(), nullptr);
    int freePort = 0;
    {
        // Start returns the port it was given. The server ends with this block, so nothing answers
        // on that port when the call below is made.
        server::TStandInServer temporary(probe);
        freePort = temporary.Start({});
    }
    auto closed = std::make_shared<TROHTTPChannel>();
    closed->SetTargetURL("http://127.0.0.1:" + std::to_string(freePort) + server::TStandInServer::kServicePath);
    closed->ConnectTimeout = 2000;
    TEchoClient refused(MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password()), closed);
    ExpectTransportFailure([&] { refused.Ping(); }, TNetErrorKind::HostUnreachable);

    // A reply slower than the channel's time-out.
    auto slow = std::make_shared<TROHTTPChannel>();
    slow->SetTargetURL(server_->Http().ServiceURL());
    // The server holds its answer for 1500 ms against 300 ms here, a gap wide enough that a slow
    // machine does not change the outcome.
    slow->Timeout = 300;
    TEchoClient impatient(MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password()), slow);
    server_->Dispatcher().InjectDelay(std::chrono::milliseconds(1500));
    ExpectTransportFailure([&] { impatient.Ping(); }, TNetErrorKind::TimedOut);

    // A wrong path, an empty target, no in-process server.
    auto wrongPath = std::make_shared<TROHTTPChannel>();
    // The server is running and answers, so this is no connection failure: the kind is HttpStatus,
    // and the 404 comes along with it.
    wrongPath->SetTargetURL("http://127.0.0.1:" + std::to_string(server_->Http().Port()) + "/nowhere");
    ExpectTransportFailure(
        [&] { TEchoClient(MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password()), wrongPath).Ping(); },
        TNetErrorKind::HttpStatus, 404);
    auto empty = std::make_shared<TROHTTPChannel>();
    ExpectTransportFailure(
        [&] { TEchoClient(MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password()), empty).Ping(); },
        TNetErrorKind::Other);
    UnregisterInProcessServer(&server_->Dispatcher());
    ExpectTransportFailure([&] { MakeClient(Transport::InProcess, TROMessageFormat::Binary).Ping(); },
                           TNetErrorKind::HostUnreachable);
    // The dispatcher belongs to server_, and Dispatcher() gives out only a reference, so this
    // second pointer has a deleter that does nothing; a normal one would delete the object twice.
    // The registration has to be restored because later tests use the in-process channel, and it
    // is the same address that ~TTestServer withdraws.
    RegisterInProcessServer(
        std::shared_ptr<server::TServerDispatcher>(&server_->Dispatcher(), [](server::TServerDispatcher*) {}));
    MakeClient(Transport::InProcess, TROMessageFormat::Binary).Ping();

    // A server's fault came back as an answer: no transport failure of any kind.
    try {
        MakeClient(Transport::HTTP, TROMessageFormat::Binary).Raise(1, "x");
        ADD_FAILURE() << "no fault";
    } catch (const tsEchoFault& fault) {
        // A fault proves that the request arrived and was answered, so code that tests for a lost
        // connection must not take it for one.
        for (TNetErrorKind kind : {TNetErrorKind::HostUnreachable, TNetErrorKind::TimedOut, TNetErrorKind::Other})
            EXPECT_FALSE(IsTransportFailure(fault, kind));
    }
}

TEST_F(ServerTest, MalformedHTTPBodiesGetFaultRepliesAndTheServerGoesOn) {
    auto channel = std::make_shared<TROHTTPChannel>();
    channel->SetTargetURL(server_->Http().ServiceURL());
    auto reader = MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password());
    // Explicit lengths fix how many bytes are taken from each literal. The last one is split after
    // \x03 because A and E are hexadecimal digits and would be read as part of the escape; its 10
    // bytes are followed by 40 bytes of filler.
    const std::string bodies[] = {"", "GET / HTTP/1.0", std::string("TVRM\x01\x09", 6),
                                  std::string("TVRM\x01\x01\x03"
                                              "AES",
                                              10) +
                                      std::string(40, '\x55')};
    for (const std::string& body : bodies) {
        // The channel is called directly, without a message, so that the bytes go out as they are.
        // It returns normally each time: the server answers bad bytes with a fault that can be
        // read, not with a transport error.
        const TROBytes reply =
            channel->SendRequest(std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
        EXPECT_THROW(reader->ReadFromStream(reply), EROUnregisteredServerException);
    }
    const auto log = server_->Dispatcher().RequestLog();
    // Each body, the empty one included, leaves exactly one failed entry in the log.
    ASSERT_EQ(log.size(), std::size(bodies));
    for (const auto& entry : log)
        EXPECT_TRUE(entry.Failed);
    MakeClient(Transport::HTTP, TROMessageFormat::Binary).Ping();
}

// A fault whose text would not fit a header text (an operation's long error,
// the name of a long unknown operation) still reaches the client as a fault.
TEST_F(ServerTest, FaultsWithLongTextsAreStillAnsweredAsFaults) {
    for (TROMessageFormat format : {TROMessageFormat::Binary, TROMessageFormat::SOAP}) {
        SCOPED_TRACE(format == TROMessageFormat::SOAP ? "SOAP" : "Binary");
        TEchoClient client = MakeClient(Transport::InProcess, format);
        const std::string longText = std::string(6000, 'x') + "\xC3\xA9";
        try {
            client.Fail(longText);
            FAIL() << "no fault";
        } catch (const EROUnregisteredServerException& fault) {
            EXPECT_EQ(fault.ServerClassName(), "EROServerError");
            // Only a run of eight letters is looked for, so the test does not depend on how much
            // of the 6002 bytes comes through.
            EXPECT_NE(fault.Message().find("xxxxxxxx"), std::string::npos);
        }
        TROMessage& m = client.Message();
        // The name is sent and read in full; it is the fault quoting it that has to hold the name
        // and its own words as well.
        m.InitializeRequestMessage(&client.Channel(), kEchoLibrary, kEchoInterface, std::string(4090, 'N'));
        m.Finalize();
        try {
            client.Channel().Dispatch(m);
            FAIL() << "no fault";
        } catch (const EROUnregisteredServerException& fault) {
            EXPECT_EQ(fault.ServerClassName(), "EROUnknownOperation");
        }
        client.Ping();
    }
}

TEST_F(ServerTest, ReplacedChannelLivesWhileAClientHoldsIt) {
    // A weak pointer observes the channel without keeping it alive, so it tells exactly when the
    // last owner lets go.
    std::weak_ptr<TROTransportChannel> watch;
    std::unique_ptr<TEchoClient> client;
    {
        IROTransportChannel channel = MakeChannel(Transport::HTTP, TROMessageFormat::Binary);
        watch = channel;
        client = std::make_unique<TEchoClient>(MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password()),
                                               channel);
    }
    // The local pointer is gone, so the channel now lives only through the client, and the Ping
    // shows that it still works.
    ASSERT_FALSE(watch.expired());
    client->Ping();
    client.reset();
    // Nothing else may hold the channel, the message included; two objects owning each other would
    // keep it alive here.
    EXPECT_TRUE(watch.expired());
}

TEST_F(ServerTest, MessageEventsAndAttributes) {
    TEchoClient client = MakeClient(Transport::InProcess, TROMessageFormat::Binary);
    std::vector<std::string> events;
    client.Message().OnInitializeMessage = [&](TROMessage&, const std::string& iface, const std::string& op) {
        events.push_back("init " + iface + "." + op);
    };
    client.Message().OnWriteToStream = [&](TROMessage&, std::span<const std::uint8_t> s) {
        // The comparison yields a bool, which to_string prints as 1 or 0, so the event records
        // that there were bytes without fixing their number.
        events.push_back("write " + std::to_string(s.size() > 0));
    };
    client.Message().OnReadFromStream = [&](TROMessage&, std::span<const std::uint8_t> s) {
        events.push_back("read " + std::to_string(s.size() > 0));
    };
    std::string attribute;
    // Registering a name again replaces its handler. This one reads an attribute on the server's
    // side, where the test can see what the client sent along.
    server_->Dispatcher().RegisterOperation(kEchoInterface, "Ping", [&](server::TServerCall& call) {
        attribute = call.Attribute("serializeinitializedstructvalues");
    });
    client.Message().SetClientID(StringToGUID("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"));
    client.Ping();
    // Puts back a handler that does nothing. The server is shared with other tests that call Ping,
    // and the one above writes to a local variable of this test.
    server_->Dispatcher().RegisterOperation(kEchoInterface, "Ping", [](server::TServerCall&) {});
    // The list fixes the order as well: the request is initialized, then written, and the reply is
    // read last, each exactly once.
    EXPECT_EQ(events, (std::vector<std::string>{"init TestEchoService.Ping", "write 1", "read 1"}));
    EXPECT_EQ(attribute, "1");
    const auto log = server_->Dispatcher().RequestLog();
    ASSERT_EQ(log.size(), 1u);
    // The id set on the client's message travels with the request and is recorded by the server.
    EXPECT_EQ(GUIDToString(log[0].ClientID), "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
    EXPECT_EQ(log[0].LibraryName, "TestEcho");
    // Attributes are unset after the call: a request made by hand carries none.
    EXPECT_TRUE(client.Message().AttributesFor(&client.Channel()).empty());
    // Reading before any reply, writing before a request: clear errors.
    int32_t value = 0;
    EXPECT_THROW(client.Message().ReadInteger("X", value), EROMessageError);
    EXPECT_THROW(client.Message().WriteInteger("X", 1), EROMessageError);
}

} // namespace
} // namespace torvane::test
