#pragma once
// The binary message: values by the binary serializer (no names on the wire,
// records in binary order), the body compressed in chunks of
// CompressionBufferSize when UseCompression is on.
#include <memory>

#include "platform/remoting/ROStreamSerializer.h"
#include "platform/remoting/transport/ROMessage.h"

namespace torvane {

class TROBinMessage : public TROMessage {
public:
    TROBinMessage();
    ~TROBinMessage() override;

    bool UseCompression = true;
    std::size_t CompressionBufferSize = 262144;

    TROMessageFormat Format() const override { return TROMessageFormat::Binary; }

protected:
    bool CompressBody() const override { return UseCompression; }
    std::size_t CompressionChunkSize() const override { return CompressionBufferSize; }
    void StartWriting() override;
    TROBytes FinishWriting() override;
    void StartReading(TROBytes body) override;
    TROSerializer* ActiveSerializer() override { return serializer_.get(); }
    std::size_t UnreadBytes() const override { return stream_.Remaining(); }
    void ClearBody() override;

private:
    TROBinaryMemoryStream stream_;
    std::unique_ptr<TROStreamSerializer> serializer_;
};

} // namespace torvane
