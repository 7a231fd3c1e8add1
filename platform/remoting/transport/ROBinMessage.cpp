/*
 * Moves a message body between bytes and values through one memory stream: each start clears the
 * stream and binds a new serializer to it, replacing what an earlier phase left.
 */
#include "platform/remoting/transport/ROBinMessage.h"

namespace torvane {

TROBinMessage::TROBinMessage() = default;
TROBinMessage::~TROBinMessage() = default;

void TROBinMessage::StartWriting() {
    stream_.Clear();
    serializer_ = std::make_unique<TROStreamSerializer>(stream_);
}

TROBytes TROBinMessage::FinishWriting() {
    const std::string& bytes = stream_.Bytes();
    TROBytes body(bytes.begin(), bytes.end());
    // The body is already copied out, so the serializer can go before its stream is emptied.
    serializer_.reset();
    stream_.Clear();
    return body;
}

void TROBinMessage::StartReading(TROBytes body) {
    stream_.Clear();
    stream_.Bytes().assign(body.begin(), body.end());
    stream_.SetPosition(0);
    serializer_ = std::make_unique<TROStreamSerializer>(stream_);
}

void TROBinMessage::ClearBody() {
    serializer_.reset();
    stream_.Clear();
}

} // namespace torvane
