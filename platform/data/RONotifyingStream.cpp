/*
 * Keeps bytes in memory behind a position and sends both kinds of write through Put and both kinds
 * of resize through SetSizeDirect, so the notifying calls differ from the direct ones only by a
 * closing Changed. The position stays at or below the size, which the subtraction in Read relies
 * on.
 */
#include "RONotifyingStream.h"

#include <algorithm>
#include <cstring>

#include "platform/data/DAExceptions.h"

namespace torvane {

size_t TRONotifyingStream::Read(void* buffer, size_t count) {
    const size_t n = std::min(count, bytes_.size() - position_);
    if (n > 0)
        std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

void TRONotifyingStream::Put(std::string_view bytes) {
    if (position_ + bytes.size() > bytes_.size())
        bytes_.resize(position_ + bytes.size());
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(position_));
    position_ += bytes.size();
}

void TRONotifyingStream::Write(const void* buffer, size_t count) {
    Put(std::string_view(static_cast<const char*>(buffer), count));
    Changed();
}

void TRONotifyingStream::WriteDirect(std::string_view bytes) { Put(bytes); }

void TRONotifyingStream::SetSizeDirect(size_t size) {
    bytes_.resize(size);
    position_ = std::min(position_, size);
}

void TRONotifyingStream::SetSize(size_t size) {
    SetSizeDirect(size);
    Changed();
}

void TRONotifyingStream::EndUpdate() {
    if (updateCount_ == 0)
        throw EDAException("EndUpdate without BeginUpdate");
    // Counted down first, because Changed stays silent above zero: with two nested updates the
    // first end leaves 1, the second reaches 0 and notifies.
    if (--updateCount_ == 0)
        Changed();
}

void TRONotifyingStream::Changed() {
    if (updateCount_ == 0 && onChange_)
        onChange_(*this);
}

} // namespace torvane
