#pragma once
// The stream a blob field is handed out through: bytes in memory with a
// position, a change event and a counter of batched updates. The event
// follows every write and every size change made through the stream while
// no update is open, and comes once when the outermost update ends; a
// direct write into the buffer raises none.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace torvane {

// A stream of bytes with a position.
class IROStream {
public:
    virtual ~IROStream() = default;
    // Copies up to count bytes from the position on and moves past them;
    // returns how many.
    virtual size_t Read(void* buffer, size_t count) = 0;
    // Writes at the position (overwriting, then growing) and moves past.
    virtual void Write(const void* buffer, size_t count) = 0;
    virtual size_t Size() const = 0;
    // Grows with zero bytes or cuts; the position stays within the size.
    virtual void SetSize(size_t size) = 0;
    virtual size_t Position() const = 0;
    // Clamped to the size.
    virtual void SetPosition(size_t position) = 0;
};

class TRONotifyingStream : public IROStream {
public:
    using TChangeEvent = std::function<void(TRONotifyingStream& stream)>;

    void SetOnChange(TChangeEvent handler) { onChange_ = std::move(handler); }

    size_t Read(void* buffer, size_t count) override;
    void Write(const void* buffer, size_t count) override;
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
    size_t Size() const override { return bytes_.size(); }
    void SetSize(size_t size) override;
    size_t Position() const override { return position_; }
    void SetPosition(size_t position) override { position_ = position < bytes_.size() ? position : bytes_.size(); }

    // Writes at the position like Write, straight into the buffer: no
    // change event.
    void WriteDirect(std::string_view bytes);
    // Grows or cuts like SetSize, straight into the buffer: no change event.
    void SetSizeDirect(size_t size);
    // Every byte, whatever the position.
    const std::string& Bytes() const { return bytes_; }

    // Batched updates nest; the change event waits for the outermost end.
    // EndUpdate without an open update raises EDAException.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

private:
    void Changed();
    void Put(std::string_view bytes);

    std::string bytes_;
    size_t position_ = 0;
    int updateCount_ = 0;
    TChangeEvent onChange_;
};

} // namespace torvane
