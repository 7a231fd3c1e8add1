/*
 * Gives a test a running server and the client messages that can talk to it. TTestServer builds
 * one dispatcher over a temporary folder and hands the same object to the HTTP side and to the
 * in-process registration, so both transports reach one set of operations and one request log.
 * Extra routes go in before the HTTP side starts. Teardown withdraws the registration first, then
 * stops HTTP, then deletes the folder. MakeClientMessage builds the client's half, sealed with the
 * password it is given.
 */
#pragma once
// A stand-in server for tests: its own data folder, the echo service, the
// HTTP side on an ephemeral loopback port and the in-process registration.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/TorvaneConfig.h"
#include "platform/remoting/transport/ROBinMessage.h"
#include "platform/remoting/transport/RODLLChannel.h"
#include "platform/remoting/transport/ROHTTPChannel.h"
#include "platform/remoting/transport/ROSOAPMessage.h"
#include "server/SeedFolders.h"
#include "server/StandInServer.h"
#include "tests/server/EchoService.h"
#include "tests/support/TestHome.h"

namespace torvane::test {

class TTestServer {
public:
    TTestServer() : TTestServer(nullptr) {}
    // addRoutes adds HTTP routes of the test's own before the server starts.
    explicit TTestServer(const std::function<void(httplib::Server&)>& addRoutes)
        : dataFolder_(MakeTempFolder("torvane-server-test-")) {
        auto database = std::make_shared<server::TServerDatabase>(dataFolder_, server::StandInSeedFolder());
        dispatcher_ = std::make_shared<server::TServerDispatcher>(Password(), database);
        dispatcher_->EnableRequestLog();
        RegisterEchoService(*dispatcher_);
        http_ = std::make_unique<server::TStandInServer>(dispatcher_);
        // The default constructor passes nullptr, which becomes an empty function; calling that
        // would throw std::bad_function_call.
        if (addRoutes)
            addRoutes(http_->Http());
        http_->Start({});
        RegisterInProcessServer(dispatcher_);
    }
    ~TTestServer() {
        UnregisterInProcessServer(dispatcher_.get());
        http_->Stop();
        std::error_code ec;
        // The error_code overload does not throw when a file cannot be deleted; an exception
        // leaving a destructor would end the process.
        std::filesystem::remove_all(dataFolder_, ec);
    }

    static std::string Password() { return TorvaneConfig::Current().Get(TorvaneConfig::kEnvelopePassword); }

    server::TServerDispatcher& Dispatcher() { return *dispatcher_; }
    server::TStandInServer& Http() { return *http_; }
    const std::string& DataFolder() const { return dataFolder_; }

private:
    std::string dataFolder_;
    std::shared_ptr<server::TServerDispatcher> dispatcher_;
    std::unique_ptr<server::TStandInServer> http_;
};

inline std::shared_ptr<TROMessage> MakeClientMessage(TROMessageFormat format, const std::string& password) {
    std::shared_ptr<TROMessage> message;
    if (format == TROMessageFormat::SOAP) {
        auto soap = std::make_shared<TROSOAPMessage>();
        soap->SerializationOptions.insert(xsoSendUntyped);
        message = soap;
    } else {
        auto bin = std::make_shared<TROBinMessage>();
        bin->CompressionBufferSize = 524288;
        message = bin;
    }
    // An empty password leaves the message with no envelope at all, which
    // MessageWithoutTheEnvelopeIsRefused depends on.
    if (!password.empty())
        message->Envelopes().Add().Envelope = std::make_shared<TROAESEncryptionEnvelope>(password);
    return message;
}

} // namespace torvane::test
