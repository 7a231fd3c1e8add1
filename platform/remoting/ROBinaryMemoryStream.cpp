/*
 * Changes a stream's bytes while keeping the position at or below the size, the bound that
 * Remaining's unsigned subtraction relies on.
 */
#include "platform/remoting/ROBinaryMemoryStream.h"

#include <cstring>

namespace torvane {

void TROBinaryMemoryStream::Overwrite(const void* buffer, size_t count) {
    if (!count)
        return;
    // With 10 bytes and the position at 8, writing 5 grows the data to 13 and replaces bytes 8 and
    // 9.
    if (position_ + count > data_.size())
        data_.resize(position_ + count);
    std::memcpy(data_.data() + position_, buffer, count);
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
