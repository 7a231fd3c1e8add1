/*
 * Hands out channels and messages according to the kind of location. GetROChannel and GetROMessage
 * keep at most one object of each kind in the globals, while NewROConnection builds a fresh pair
 * that shares only the envelope. One mutex guards the globals during lookup, creation and release,
 * but not the use of what was handed out. The envelope is made along with the first message, so a
 * password that cannot be read raises there and not when a channel is made.
 */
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
std::shared_ptr<TROMessage> gSOAPMessage;
std::shared_ptr<TROMessage> gBinMessage;
std::shared_ptr<TROAESEncryptionEnvelope> gEnvelope;

// Short texts are ruled out first, as size() - 4 would wrap around; "host/bin" is cut to "/bin"
// and matches, while "/bi" does not.
bool EndsWithBin(const std::string& location) {
    return location.size() >= 4 && UpperCaseAscii(location.substr(location.size() - 4)) == "/BIN";
}

} // namespace

bool IsLocalLibraryLocation(const std::string& location) {
    namespace fs = std::filesystem;
    if (location.empty())
        return false;
    // With an error_code, is_regular_file answers false instead of raising when the path's status
    // cannot be read.
    std::error_code ec;
    const fs::path path(location);
    return fs::is_regular_file(path, ec) && UpperCaseAscii(path.extension().string()) == ".DLL";
}

namespace {

// A channel aimed at the location, with the channel's own encryption off.
void Aim(TRODLLChannel& channel, const std::string& location) {
    channel.SetDLLName(location);
    DisableChannelEncryption(channel.Encryption);
}
void Aim(TROHTTPChannel& channel, const std::string& location) {
    channel.SetTargetURL(location);
    DisableChannelEncryption(channel.Encryption);
}

// The location's kind of channel, aimed at it.
IROTransportChannel NewChannel(const std::string& location) {
    if (IsLocalLibraryLocation(location)) {
        auto channel = std::make_shared<TRODLLChannel>();
        Aim(*channel, location);
        return channel;
    }
    auto channel = std::make_shared<TROHTTPChannel>();
    Aim(*channel, location);
    return channel;
}

// The location's kind of message in the one envelope (callers hold the
// lock).
IROMessage NewMessage(const std::string& location) {
    if (!gEnvelope) {
        auto envelope = std::make_shared<TROAESEncryptionEnvelope>();
        // The password is set before the envelope is stored, so a raise here leaves gEnvelope null
        // and the next message tries again.
        envelope->SetPassword(GetServerWidePassword());
        gEnvelope = std::move(envelope);
    }
    if (IsLocalLibraryLocation(location) || EndsWithBin(location)) {
        auto message = std::make_shared<TROBinMessage>();
        message->UseCompression = true;
        message->CompressionBufferSize = kCompressionBufferSize;
        message->Envelopes().Add().Envelope = gEnvelope;
        return message;
    }
    auto message = std::make_shared<TROSOAPMessage>();
    message->SerializationOptions.insert(xsoSendUntyped);
    message->Envelopes().Add().Envelope = gEnvelope;
    return message;
}

} // namespace

IROTransportChannel GetROChannel(const std::string& location) {
    std::lock_guard lock(gChannelMutex);
    if (IsLocalLibraryLocation(location)) {
        // A replacement channel starts without the failure handler of the old one; a channel that
        // is kept also keeps its handler.
        if (gDLLChannel && !SameTextAscii(gDLLChannel->DLLName(), location))
            gDLLChannel.reset();
        if (!gDLLChannel)
            gDLLChannel = std::make_shared<TRODLLChannel>();
        // Aimed again even when reused, because the match ignores case and the new spelling may
        // differ from the stored one.
        Aim(*gDLLChannel, location);
        return gDLLChannel;
    }
    if (gHTTPChannel && !SameTextAscii(gHTTPChannel->TargetURL(), location))
        gHTTPChannel.reset();
    if (!gHTTPChannel)
        gHTTPChannel = std::make_shared<TROHTTPChannel>();
    Aim(*gHTTPChannel, location);
    return gHTTPChannel;
}

IROMessage GetROMessage(const std::string& location) {
    std::lock_guard lock(gChannelMutex);
    // A reference to the global slot, so the assignment below fills the cache itself.
    std::shared_ptr<TROMessage>& shared =
        IsLocalLibraryLocation(location) || EndsWithBin(location) ? gBinMessage : gSOAPMessage;
    if (!shared)
        shared = NewMessage(location);
    return shared;
}

TROConnection NewROConnection(const std::string& location) {
    // The helpers take no lock of their own; it is held here because NewMessage may create
    // gEnvelope.
    std::lock_guard lock(gChannelMutex);
    return {NewChannel(location), NewMessage(location)};
}

void PrepareROMessageKey() {
    try {
        TROAESEncryptionEnvelope::PrepareKey(GetServerWidePassword());
    } catch (const std::exception&) {
        // Only a head start: a configuration fault shows at the first call.
    }
}

// Later requests build everything afresh, and the new envelope asks GetServerWidePassword again.
void FreeROChannelsAndMessages() {
    std::lock_guard lock(gChannelMutex);
    gHTTPChannel.reset();
    gDLLChannel.reset();
    gSOAPMessage.reset();
    gBinMessage.reset();
    gEnvelope.reset();
}

} // namespace torvane
