#pragma once
// Memory for the many small objects a read builds: records, arrays and the
// element stores of arrays. A reply of 10,000 products is some 250,000 such
// objects, created one after the other and mostly freed together.
//
// While a TROReadPoolScope is open on a thread, these objects are carved in
// order out of chunks (4 KiB growing to 64 KiB). Each chunk counts the objects
// it holds and goes back to the heap when the last of them is freed, from
// whatever thread frees it, so ownership stays exactly as it is: every object
// is still freed on its own through its unique_ptr. Outside a scope, and for
// large objects, the memory comes from the heap. The price of a chunk is that
// one object kept alive keeps its whole chunk.
#include <cstddef>

namespace torvane {

namespace ro_pool {
// Memory for size bytes, aligned for any of the layer's objects.
void* Allocate(std::size_t size);
// Gives back memory from Allocate (nullptr is ignored).
void Free(void* block) noexcept;
// The chunks of the whole process not yet given back to the heap.
long long ChunksHeld() noexcept;
} // namespace ro_pool

// Gathers the frees of pooled blocks made on this thread until it ends, and
// gives them back to their chunks a run at a time: freeing a tree of records
// then counts once per chunk rather than once per object (each count is an
// atomic step, which also stalls the loads of the next objects). Batches
// nest: the outermost one gives back what is left when it ends.
class TROFreeBatch {
public:
    TROFreeBatch();
    ~TROFreeBatch();
    TROFreeBatch(const TROFreeBatch&) = delete;
    TROFreeBatch& operator=(const TROFreeBatch&) = delete;
};

// Routes the allocations above to chunks until it ends. Scopes nest: an inner
// scope on the same thread adds nothing.
class TROReadPoolScope {
public:
    TROReadPoolScope();
    ~TROReadPoolScope();
    TROReadPoolScope(const TROReadPoolScope&) = delete;
    TROReadPoolScope& operator=(const TROReadPoolScope&) = delete;

private:
    bool owner_ = false;
};

// The allocator of the arrays' element stores.
template <class T> struct TROPoolAllocator {
    using value_type = T;
    TROPoolAllocator() = default;
    template <class U> TROPoolAllocator(const TROPoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(ro_pool::Allocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t) noexcept { ro_pool::Free(block); }
    template <class U> bool operator==(const TROPoolAllocator<U>&) const noexcept { return true; }
};

} // namespace torvane
