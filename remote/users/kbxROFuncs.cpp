#include "kbxROFuncs.h"

#include <filesystem>
#include <mutex>

#include "platform/remoting/transport/ROBinMessage.h"
#include "platform/remoting/transport/RODLLChannel.h"
#include "platform/remoting/transport/ROHTTPChannel.h"
#include "platform/remoting/transport/ROSOAPMessage.h"
#include "remote/users/uServerWideEncryption.h"

namespace torvane {

namespace {

constexpr std::size_t kCompressionBufferSize = 524288;

std::mutex gChannelMutex;
std::shared_ptr<TROHTTPChannel> gHTTPChannel;
std::shared_ptr<TRODLLChannel> gDLLChannel;
std::shared_ptr<TROSOAPMessage> gSOAPMessage;
std::shared_ptr<TROBinMessage> gBinMessage;
std::shared_ptr<TROAESEncryptionEnvelope> gEnvelope;

bool EndsWithBin(const std::string& location) {
    return location.size() >= 4 && UpperCaseAscii(location.substr(location.size() - 4)) == "/BIN";
}

} // namespace

bool IsLocalLibraryLocation(const std::string& location) {
    namespace fs = std::filesystem;
    if (location.empty())
        return false;
    std::error_code ec;
    const fs::path path(location);
    return fs::is_regular_file(path, ec) && UpperCaseAscii(path.extension().string()) == ".DLL";
}

IROTransportChannel GetROChannel(const std::string& location) {
    std::lock_guard lock(gChannelMutex);
    if (IsLocalLibraryLocation(location)) {
        if (gDLLChannel && !SameTextAscii(gDLLChannel->DLLName(), location))
            gDLLChannel.reset();
        if (!gDLLChannel)
            gDLLChannel = std::make_shared<TRODLLChannel>();
        gDLLChannel->SetDLLName(location);
        DisableChannelEncryption(gDLLChannel->Encryption);
        return gDLLChannel;
    }
    if (gHTTPChannel && !SameTextAscii(gHTTPChannel->TargetURL(), location))
        gHTTPChannel.reset();
    if (!gHTTPChannel)
        gHTTPChannel = std::make_shared<TROHTTPChannel>();
    gHTTPChannel->SetTargetURL(location);
    DisableChannelEncryption(gHTTPChannel->Encryption);
    return gHTTPChannel;
}

IROMessage GetROMessage(const std::string& location) {
    std::lock_guard lock(gChannelMutex);
    if (!gEnvelope) {
        auto envelope = std::make_shared<TROAESEncryptionEnvelope>();
        envelope->SetPassword(GetServerWidePassword());
        gEnvelope = std::move(envelope);
    }
    if (IsLocalLibraryLocation(location) || EndsWithBin(location)) {
        if (!gBinMessage) {
            auto message = std::make_shared<TROBinMessage>();
            message->UseCompression = true;
            message->CompressionBufferSize = kCompressionBufferSize;
            message->Envelopes().Add().Envelope = gEnvelope;
            gBinMessage = std::move(message);
        }
        return gBinMessage;
    }
    if (!gSOAPMessage) {
        auto message = std::make_shared<TROSOAPMessage>();
        message->SerializationOptions.insert(xsoSendUntyped);
        message->Envelopes().Add().Envelope = gEnvelope;
        gSOAPMessage = std::move(message);
    }
    return gSOAPMessage;
}

void PrepareROMessageKey() {
    try {
        TROAESEncryptionEnvelope::PrepareKey(GetServerWidePassword());
    } catch (const std::exception&) {
        // Only a head start: a configuration fault shows at the first call.
    }
}

void FreeROChannelsAndMessages() {
    std::lock_guard lock(gChannelMutex);
    gHTTPChannel.reset();
    gDLLChannel.reset();
    gSOAPMessage.reset();
    gBinMessage.reset();
    gEnvelope.reset();
}

} // namespace torvane
