// The channel and message of a service location: which kinds a location gets,
// what is cached and replaced, the one envelope and its password, and calls
// through the factory's objects to the stand-in server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/remoting/transport/ROBinMessage.h"
#include "platform/remoting/transport/RODLLChannel.h"
#include "platform/remoting/transport/ROHTTPChannel.h"
#include "platform/remoting/transport/ROSOAPMessage.h"
#include "remote/users/kbxROFuncs.h"
#include "remote/users/uServerWideEncryption.h"
#include "tests/server/ServerTestSupport.h"

namespace torvane::test {
namespace {

namespace fs = std::filesystem;

// The channels, messages and server-wide strings under test outlive a single test, so they are
// reset both before and after each one. The files made here are the inputs for deciding whether a
// location is a local library.
class ROFuncsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeROChannelsAndMessages();
        ClearServerWideStrings();
        folder_ = MakeTempFolder("torvane-rofuncs-");
        // File names are appended to folder_ with no separator, so folder_ has to end in one.
        // Otherwise the files would land beside the folder and TearDown would not remove them.
        library_ = folder_ + "HalvardNode25.dll";
        std::ofstream(library_) << "marker only";
        std::ofstream(folder_ + "Upper.DlL") << "marker only";
        std::ofstream(folder_ + "other.dllx") << "x";
        // A directory whose name ends in .dll shows that a matching name that exists is not
        // enough; it must be a file.
        fs::create_directories(folder_ + "folder.dll");
    }
    void TearDown() override {
        FreeROChannelsAndMessages();
        ClearServerWideStrings();
        fs::remove_all(folder_);
    }

    // Yields null when the first envelope is of another type, so callers check the result before
    // using it. The count uses EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    static std::shared_ptr<TROAESEncryptionEnvelope> EnvelopeOf(const IROMessage& message) {
        EXPECT_EQ(message->Envelopes().Count(), 1);
        return std::dynamic_pointer_cast<TROAESEncryptionEnvelope>(message->Envelopes()[0].Envelope);
    }

    std::string folder_;
    std::string library_;
};

TEST_F(ROFuncsTest, LocationDecidesChannelAndMessage) {
    struct Case {
        std::string Location;
        bool InProcess;
        bool Binary;
    };
    // Two separate decisions are covered. An existing file with the extension .dll in any case
    // gives the in-process channel and the binary message. Anything else gives the HTTP channel,
    // and its message is binary only if the text ends in /bin in any case. So "/BIN" is binary,
    // while "BIN" lacks the slash and "/BIN/" has one too many, and both give SOAP.
    const Case cases[] = {
        {library_, true, true},
        {folder_ + "Upper.DlL", true, true},
        {folder_ + "missing.dll", false, false}, // no such file: a URL
        {folder_ + "other.dllx", false, false},
        {folder_ + "folder.dll", false, false}, // a folder, not a library file
        {"http://127.0.0.1:8471/hvs/trelmaps/HalvardNode25.dll/BIN", false, true},
        {"http://host/x/bin", false, true},
        {"/BIN", false, true},
        {"http://host/x/BIN/", false, false},
        {"BIN", false, false},
        {"", false, false},
    };
    // The rows share the factory's cache, so each one also checks that nothing is left over from
    // the location before it. A failed ASSERT ends the whole test, not just its row.
    for (const Case& c : cases) {
        const IROTransportChannel channel = GetROChannel(c.Location);
        const IROMessage message = GetROMessage(c.Location);
        SCOPED_TRACE(c.Location);
        if (c.InProcess) {
            auto* dll = dynamic_cast<TRODLLChannel*>(channel.get());
            ASSERT_NE(dll, nullptr);
            EXPECT_EQ(dll->DLLName(), c.Location);
        } else {
            auto* http = dynamic_cast<TROHTTPChannel*>(channel.get());
            ASSERT_NE(http, nullptr);
            EXPECT_EQ(http->TargetURL(), c.Location);
        }
        if (c.Binary) {
            auto* bin = dynamic_cast<TROBinMessage*>(message.get());
            ASSERT_NE(bin, nullptr);
            EXPECT_TRUE(bin->UseCompression);
            EXPECT_EQ(bin->CompressionBufferSize, 524288u);
        } else {
            auto* soap = dynamic_cast<TROSOAPMessage*>(message.get());
            ASSERT_NE(soap, nullptr);
            EXPECT_TRUE(soap->SerializationOptions.contains(xsoSendUntyped));
            EXPECT_TRUE(soap->SerializationOptions.contains(xsoStrictStructureFieldOrder));
        }
        EXPECT_EQ(channel->EncryptionMethod(), tetNone);
    }
}

TEST_F(ROFuncsTest, ChannelsAreCachedPerTargetAndReplacedForAnother) {
    const std::string url = "http://127.0.0.1:1/hvs/trelmaps/HalvardNode25.dll/BIN";
    // Holding the pointer keeps this object alive, so a later channel cannot reuse its address and
    // the pointer comparisons stay meaningful.
    const IROTransportChannel first = GetROChannel(url);
    EXPECT_EQ(GetROChannel(url), first);
    // Differing only in case: the same channel, aimed at the new text.
    const std::string lower = "http://127.0.0.1:1/hvs/trelmaps/halvardnode25.dll/bin";
    EXPECT_EQ(GetROChannel(lower), first);
    EXPECT_EQ(static_cast<TROHTTPChannel&>(*first).TargetURL(), lower);

    // Another target replaces the channel; the holder keeps the old one alive.
    const IROTransportChannel second = GetROChannel("http://127.0.0.1:2/x/BIN");
    EXPECT_NE(second, first);
    EXPECT_EQ(static_cast<TROHTTPChannel&>(*first).TargetURL(), lower);

    // A local library and back: both channels are kept, each re-aimed.
    const IROTransportChannel dll = GetROChannel(library_);
    // The HTTP and library channels are kept separately: asking for library_ did not displace the
    // HTTP channel, and asking for the URL does not displace the library one.
    EXPECT_EQ(GetROChannel("http://127.0.0.1:2/x/BIN"), second);
    EXPECT_EQ(GetROChannel(library_), dll);
    EXPECT_NE(GetROChannel(folder_ + "Upper.DlL"), dll);

    // Channel-level encryption is switched off on every hand-out.
    second->Encryption.EncryptionSendKey = "send";
    second->Encryption.EncryptionRecvKey = "recv";
    second->Encryption.UseCompression = true;
    // The result is dropped on purpose. The request itself clears the keys on the cached channel,
    // which second still points to.
    GetROChannel("http://127.0.0.1:2/x/BIN");
    EXPECT_TRUE(second->EncryptionSendKey().empty());
    EXPECT_TRUE(second->EncryptionRecvKey().empty());
    EXPECT_TRUE(second->UseCompression()) << "compression is left as it is";
}

TEST_F(ROFuncsTest, MessagesAreSharedAndCarryTheOneEnvelopeOnce) {
    // Whatever asks first, each message has the envelope exactly once.
    const IROMessage soap = GetROMessage("http://host/soap");
    // The binary message is requested by two routes, a library and a URL, after the SOAP one. An
    // envelope added on every request would show up as a count of two.
    const IROMessage binFromDll = GetROMessage(library_);
    const IROMessage binFromUrl = GetROMessage("http://host/x/BIN");
    EXPECT_EQ(binFromDll, binFromUrl);
    EXPECT_EQ(GetROMessage("http://other/soap"), soap);
    const auto envelope = EnvelopeOf(soap);
    ASSERT_TRUE(envelope);
    EXPECT_EQ(EnvelopeOf(binFromUrl), envelope);
    EXPECT_EQ(envelope->Password(), GetServerWidePassword());
    EXPECT_EQ(envelope->Password(), TorvaneConfig::Current().Get(TorvaneConfig::kEnvelopePassword));
}

TEST_F(ROFuncsTest, EnvelopePasswordIsTakenOnce) {
    const std::string before = GetServerWidePassword();
    EXPECT_EQ(GetServerWidePassword(), before);
    // Creates the envelope while the first password is still in force, which the checks after the
    // change depend on.
    const IROMessage message = GetROMessage("http://host/x/BIN");
    {
        TestHome home;
        home.WriteConfig(DefaultTestConfig() + "EnvelopePassword = a-changed-password\n");
        // The strings are cached, so a new configuration is only seen after they are cleared.
        ClearServerWideStrings();
        BuildServerWideStrings();
        EXPECT_EQ(GetServerWidePassword(), "a-changed-password");
        EXPECT_EQ(EnvelopeOf(GetROMessage("http://host/soap"))->Password(), before)
            << "the one envelope keeps the password it was made with";
        EXPECT_EQ(EnvelopeOf(message)->Password(), before);

        TestHome withoutPassword;
        withoutPassword.WriteConfig("ContentHost = 127.0.0.1:1\n");
        ClearServerWideStrings();
        // With no password configured the getter throws instead of returning an empty one. It also
        // builds the strings on demand, as no explicit build comes first.
        EXPECT_THROW(GetServerWidePassword(), EConfigError);
    }
    // Both temporary homes are gone by now, so clearing makes the next request read the original
    // configuration again.
    ClearServerWideStrings();
    EXPECT_EQ(GetServerWidePassword(), before);
}

TEST_F(ROFuncsTest, DisableChannelEncryptionClearsMethodAndKeysOnly) {
    TROEncryption encryption;
    encryption.EncryptionSendKey = "a";
    encryption.EncryptionRecvKey = "b";
    encryption.UseCompression = true;
    DisableChannelEncryption(encryption);
    EXPECT_EQ(encryption.EncryptionMethod, tetNone);
    EXPECT_TRUE(encryption.EncryptionSendKey.empty());
    EXPECT_TRUE(encryption.EncryptionRecvKey.empty());
    EXPECT_TRUE(encryption.UseCompression);
}

TEST_F(ROFuncsTest, CallsThroughTheFactoryObjects) {
    TTestServer server;
    // The order matters, because the log entries are checked by index below: binary over HTTP,
    // SOAP over HTTP, then the in-process library.
    const std::string locations[] = {server.Http().ServiceURL(), server.Http().SOAPServiceURL(), library_};
    for (const std::string& location : locations) {
        SCOPED_TRACE(location);
        TEchoClient client(GetROMessage(location), GetROChannel(location));
        auto sent = MakeEchoRecord(11, 700000, true);
        auto back = client.EchoRecord(sent.get());
        // CompareEcho returns an empty string when the records match, so a failure prints the
        // difference.
        EXPECT_EQ(CompareEcho(sent.get(), back.get()), "");
    }
    FreeROChannelsAndMessages(); // closes the kept-alive connection before the server stops
    const auto log = server.Dispatcher().RequestLog();
    // One entry per location, including the library one: the in-process call reaches the same
    // dispatcher. ASSERT guards the indexing that follows.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].Format, TROMessageFormat::Binary);
    EXPECT_LT(log[0].RequestSize, 700000u) << "the binary message compresses";
    EXPECT_EQ(log[1].Format, TROMessageFormat::SOAP);
    EXPECT_EQ(log[2].Format, TROMessageFormat::Binary);
}

} // namespace
} // namespace torvane::test
