/*
 * Couples a shared stream to a store function: a reported change passes the whole content on,
 * while loading goes through the direct calls, which report nothing.
 */
#include "BlobFieldStream.h"

#include "platform/data/DAMemDataTable.h"

namespace torvane {

TBlobFieldStream::TBlobFieldStream(TStore store) : stream_(std::make_shared<TRONotifyingStream>()) {
    stream_->SetOnChange([store = std::move(store)](TRONotifyingStream& stream) { store(stream.Bytes()); });
}

TBlobFieldStream::~TBlobFieldStream() { stream_->SetOnChange(nullptr); }

std::shared_ptr<TRONotifyingStream> TBlobFieldStream::Refill(const std::function<std::string()>& current) {
    stream_->SetPosition(0);
    if (stream_->UpdateCount() == 0) {
        const std::string bytes = current();
        stream_->WriteDirect(bytes);
        // Writing 4 bytes over an earlier 10 leaves 6 old ones behind; setting the size cuts them
        // off.
        stream_->SetSizeDirect(bytes.size());
        stream_->SetPosition(0);
    }
    return stream_;
}

std::shared_ptr<TRONotifyingStream> StreamHolding(const std::string& bytes) {
    auto stream = std::make_shared<TRONotifyingStream>();
    stream->WriteDirect(bytes);
    return stream;
}

void StoreBlobInEditedRow(TDAMemDataTable& table, int field, const std::string& bytes) {
    // No error is raised otherwise, so the caller gets no sign that nothing was stored.
    if (table.State() == dsEdit || table.State() == dsInsert)
        table.SetBlob(field, bytes);
}

} // namespace torvane
