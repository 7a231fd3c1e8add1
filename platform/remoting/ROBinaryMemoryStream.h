#pragma once
// An in-memory byte stream with a current position: the value of Binary
// fields and the buffer the binary serializer reads and writes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace torvane {

class TROBinaryMemoryStream {
public:
    TROBinaryMemoryStream() = default;
    explicit TROBinaryMemoryStream(std::string bytes) : data_(std::move(bytes)) {}

    // All bytes, whatever the position.
    const std::string& Bytes() const { return data_; }
    std::string& Bytes() { return data_; }
    const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(data_.data()); }
    size_t Size() const { return data_.size(); }
    size_t Position() const { return position_; }
    void SetPosition(size_t position) { position_ = position < data_.size() ? position : data_.size(); }
    // Bytes from the position to the end.
    size_t Remaining() const { return data_.size() - position_; }

    // Copies up to count bytes from the position on; returns how many.
    // Inline, like Write: the binary serializer calls both for every value.
    size_t Read(void* buffer, size_t count) {
        const size_t n = count < Remaining() ? count : Remaining();
        if (n) {
            std::memcpy(buffer, data_.data() + position_, n);
            position_ += n;
        }
        return n;
    }
    // The bytes from the position on, without copying (valid until the
    // stream changes).
    const char* Current() const { return data_.data() + position_; }
    // Moves the position count bytes on (at most to the end).
    void Skip(size_t count) { position_ += count < Remaining() ? count : Remaining(); }
    // Writes at the position (overwriting, then appending) and moves past.
    void Write(const void* buffer, size_t count) {
        if (position_ == data_.size()) {
            data_.append(static_cast<const char*>(buffer), count);
            position_ += count;
        } else {
            Overwrite(buffer, count);
        }
    }
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
    // Empties the stream.
    void Clear();
    // Copies all bytes of source and its position.
    void Assign(const TROBinaryMemoryStream& source);
    // Changes the size; the position stays within it.
    void SetSize(size_t size);

    bool operator==(const TROBinaryMemoryStream& other) const { return data_ == other.data_; }

private:
    void Overwrite(const void* buffer, size_t count);

    std::string data_;
    size_t position_ = 0;
};

} // namespace torvane
