#include "platform/remoting/ROBinaryMemoryStream.h"

#include <cstring>

namespace torvane {

size_t TROBinaryMemoryStream::Read(void* buffer, size_t count) {
    const size_t n = count < Remaining() ? count : Remaining();
    if (n) {
        std::memcpy(buffer, data_.data() + position_, n);
        position_ += n;
    }
    return n;
}

void TROBinaryMemoryStream::Write(const void* buffer, size_t count) {
    if (!count)
        return;
    if (position_ == data_.size()) {
        data_.append(static_cast<const char*>(buffer), count);
    } else {
        if (position_ + count > data_.size())
            data_.resize(position_ + count);
        std::memcpy(data_.data() + position_, buffer, count);
    }
    position_ += count;
}

void TROBinaryMemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

void TROBinaryMemoryStream::Assign(const TROBinaryMemoryStream& source) {
    if (&source == this)
        return;
    data_ = source.data_;
    position_ = source.position_;
}

void TROBinaryMemoryStream::SetSize(size_t size) {
    data_.resize(size);
    if (position_ > size)
        position_ = size;
}

} // namespace torvane
