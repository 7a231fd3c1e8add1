#include "platform/remoting/ROObjectPool.h"

#include <atomic>
#include <cstdint>
#include <new>

namespace torvane {

namespace {

constexpr std::size_t kAlignment = 16;
constexpr std::size_t kFirstChunk = 4096;
constexpr std::size_t kLargestChunk = 65536;
// Larger objects (the element store of a long array) come from the heap.
constexpr std::size_t kLargestPooled = 2048;
// Added to a chunk's count while its scope may still carve from it, so frees
// in the meantime never bring the count to zero.
constexpr std::int64_t kOpenBias = std::int64_t{1} << 40;

struct Chunk {
    std::atomic<std::int64_t> Live{kOpenBias};
};

// Every block starts with the chunk it was carved from (nullptr: the heap).
struct alignas(kAlignment) Header {
    Chunk* Owner;
};

constexpr std::size_t kChunkHead = (sizeof(Chunk) + kAlignment - 1) / kAlignment * kAlignment;

constexpr std::size_t RoundUp(std::size_t n) { return (n + kAlignment - 1) / kAlignment * kAlignment; }

std::atomic<long long> chunksHeld{0};

void ReleaseChunk(Chunk* chunk) noexcept {
    chunksHeld.fetch_sub(1, std::memory_order_relaxed);
    chunk->~Chunk();
    ::operator delete(static_cast<void*>(chunk));
}

// Takes count freed objects off chunk's count; the last one releases it.
void GiveBack(Chunk* chunk, std::int64_t count) noexcept {
    if (chunk->Live.fetch_sub(count, std::memory_order_acq_rel) == count)
        ReleaseChunk(chunk);
}

// The frees an open TROFreeBatch has gathered on this thread: a run of
// objects of one chunk, not yet taken off its count (so the chunk stays).
struct PendingFrees {
    int Batches = 0;
    Chunk* Of = nullptr;
    std::int64_t Count = 0;

    void Settle() noexcept {
        if (Of)
            GiveBack(Of, Count);
        Of = nullptr;
        Count = 0;
    }
};

thread_local PendingFrees pending;

// The chunks of one open scope.
class Arena {
public:
    ~Arena() { Close(); }

    void* Take(std::size_t total) {
        if (static_cast<std::size_t>(end_ - next_) < total)
            Open();
        void* block = next_;
        next_ += total;
        ++carved_;
        static_cast<Header*>(block)->Owner = chunk_;
        return static_cast<Header*>(block) + 1;
    }

private:
    void Open() {
        Close();
        void* memory = ::operator new(size_);
        chunk_ = new (memory) Chunk;
        chunksHeld.fetch_add(1, std::memory_order_relaxed);
        next_ = static_cast<char*>(memory) + kChunkHead;
        end_ = static_cast<char*>(memory) + size_;
        if (size_ < kLargestChunk)
            size_ *= 2;
    }

    // Hands the chunk over to its objects: the last one freed releases it.
    void Close() noexcept {
        if (!chunk_)
            return;
        const std::int64_t change = carved_ - kOpenBias;
        if (chunk_->Live.fetch_add(change, std::memory_order_acq_rel) + change == 0)
            ReleaseChunk(chunk_);
        chunk_ = nullptr;
        next_ = end_ = nullptr;
        carved_ = 0;
    }

    Chunk* chunk_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::int64_t carved_ = 0;
    std::size_t size_ = kFirstChunk;
};

thread_local Arena* current = nullptr;

} // namespace

namespace ro_pool {

void* Allocate(std::size_t size) {
    const std::size_t total = RoundUp(size) + sizeof(Header);
    if (current && total <= kLargestPooled)
        return current->Take(total);
    auto* header = static_cast<Header*>(::operator new(total));
    header->Owner = nullptr;
    return header + 1;
}

void Free(void* block) noexcept {
    if (!block)
        return;
    Header* header = static_cast<Header*>(block) - 1;
    Chunk* chunk = header->Owner;
    if (!chunk) {
        ::operator delete(static_cast<void*>(header));
        return;
    }
    if (!pending.Batches) {
        GiveBack(chunk, 1);
        return;
    }
    if (chunk != pending.Of) {
        pending.Settle();
        pending.Of = chunk;
    }
    ++pending.Count;
}

long long ChunksHeld() noexcept { return chunksHeld.load(std::memory_order_relaxed); }

} // namespace ro_pool

TROFreeBatch::TROFreeBatch() { ++pending.Batches; }

TROFreeBatch::~TROFreeBatch() {
    if (--pending.Batches == 0)
        pending.Settle();
}

TROReadPoolScope::TROReadPoolScope() {
    if (current)
        return;
    current = new Arena;
    owner_ = true;
}

TROReadPoolScope::~TROReadPoolScope() {
    if (!owner_)
        return;
    delete current;
    current = nullptr;
}

} // namespace torvane
