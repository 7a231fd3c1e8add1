// Encoding and decoding 1,000, 10,000 and 100,000 hvProduct16 records with
// filled nested arrays through the binary serializer, next to a plain memcpy
// of the same bytes. Reports MB/s (bytes of the message per second) for each direction,
// the heap allocations and page faults per hvProduct16 record (decoding
// includes freeing the records again), and the time as a multiple of copying
// the same bytes, measured in the same run, each timed after one untimed run
// (TimeRuns). When cereal is installed the program also decodes the same
// records with it (RemoteRecordsCerealBench.cpp).
#include "platform/remoting/ROStreamSerializer.h"
#include "support/Product16Records.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

// Every heap allocation of the process is counted. (The compiler cannot see
// that these replace the global pair, hence its warning about free.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

long long torvane::bench::CountedAllocations() { return allocations.load(); }

using namespace torvane;
using namespace torvane::bench;

namespace {

void BM_EncodeProduct16(benchmark::State& state) {
    Fixture& fixture = Products(static_cast<int>(state.range(0)));
    hvProduct16Array& products = fixture.products;
    const std::string& bytes = fixture.encoded;
    TROBinaryMemoryStream stream;
    stream.Bytes().reserve(bytes.size());
    TimeRuns(state, bytes, [&stream, &products] {
        stream.Clear();
        TROStreamSerializer s(stream);
        s.WriteArray("Products", &products);
        benchmark::DoNotOptimize(stream.Bytes().data());
    });
}

void BM_DecodeProduct16(benchmark::State& state) {
    const std::string& bytes = Products(static_cast<int>(state.range(0))).encoded;
    TROBinaryMemoryStream stream(bytes);
    TimeRuns(state, bytes, [&stream] {
        stream.SetPosition(0);
        TROStreamSerializer s(stream);
        std::unique_ptr<hvProduct16Array> products;
        s.ReadArray("Products", products);
        benchmark::DoNotOptimize(products.get());
        products.reset();
    });
}

void BM_MemcpyProduct16Bytes(benchmark::State& state) {
    const std::string& bytes = Products(static_cast<int>(state.range(0))).encoded;
    std::string copy(bytes.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    ReportMemory(state, bytes);
}

} // namespace

BENCHMARK(BM_EncodeProduct16)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeProduct16)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyProduct16Bytes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
