// The vehicle tree and the vehicle load's reply:
// - building a make's models from a 5,000-row browse list (the tree alone,
//   and with decoding the GetVehicleBrowse4 reply's array first);
// - decoding a GetVehicleValues14 reply of 2,000 attribute values, 500
//   products and 300 documents (the record alone, and the whole binary
//   message with compression and the AES envelope).
// Counters: peak_heap_MB is the most heap the operation held at once (counted
// by this program's allocator), message_MB the encoded size, peak_RSS_MB the
// process's resident peak so far.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/remoting/ROStreamSerializer.h"
#include "platform/remoting/transport/ROBinMessage.h"
#include "platform/remoting/transport/ROEncryptionEnvelope.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/vehicles/hvVehicleList.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "support/BenchSupport.h"
#include "support/EncodedArrays.h"

// ---- heap accounting ---------------------------------------------------------------

namespace {
// Both counters are atomic because any thread may allocate. Their constant initial values are in
// place before dynamic initialization starts, so allocations made by other static objects are
// counted correctly too.
std::atomic<std::size_t> gHeapNow{0};
std::atomic<std::size_t> gHeapPeak{0};

void* CountedAlloc(std::size_t n) {
    // malloc(0) may return null, which would be taken for exhausted memory here, so an empty
    // request asks for one byte.
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    // Counts the block's usable size rather than n, because CountedFree can ask for the same
    // figure again from the pointer alone and the two then cancel out exactly.
    const std::size_t now = gHeapNow += malloc_usable_size(p);
    std::size_t peak = gHeapPeak.load(std::memory_order_relaxed);
    // Raises the peak without a lock. A failed exchange reloads peak, so with now at 120 and peak
    // at 100, another thread storing 130 first makes the exchange fail, and the loop then ends
    // because 120 is no longer above the peak.
    while (now > peak && !gHeapPeak.compare_exchange_weak(peak, now))
        ;
    return p;
}
void CountedFree(void* p) noexcept {
    if (!p)
        return;
    // The size has to be read before free, as the pointer must not be used afterwards.
    gHeapNow -= malloc_usable_size(p);
    std::free(p);
}
} // namespace

// These replace the global operators for the whole program, so library code using plain new and
// delete is counted as well. They belong together: a block from CountedAlloc has to end in
// CountedFree. Direct malloc calls and over-aligned new do not pass through here.
void* operator new(std::size_t n) { return CountedAlloc(n); }
void* operator new[](std::size_t n) { return CountedAlloc(n); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
// The sized forms ignore the size passed in, since the counter works with usable sizes.
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }

using namespace torvane;

namespace {

// The most heap one run of f holds above what was held before it.
template <class F> double PeakHeapMB(F&& f) {
    // Resetting the peak to the current level hides earlier, higher peaks. If 40 MB are held at
    // the start and f climbs to 55 MB before falling to 50 MB, the result is 15. It is 0 if f
    // allocates nothing. Allocations by other threads during f would count too.
    const std::size_t base = gHeapNow.load();
    gHeapPeak = base;
    f();
    return static_cast<double>(gHeapPeak.load() - base) / 1e6;
}

void ReportMemory(benchmark::State& state, double peakHeapMB, std::size_t messageBytes) {
    state.counters["peak_heap_MB"] = peakHeapMB;
    state.counters["message_MB"] = static_cast<double>(messageBytes) / 1e6;
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
}

// ---- 5,000 browse rows -----------------------------------------------------------------

constexpr int kModels = 20, kYears = 25, kBodyTypes = 2, kTrims = 5; // 5,000 rows

const hvVehicleBrowse5Array& BrowseRows() {
    // Built on the first call and kept until the process ends. Callers fetch it before their timed
    // loop, so neither the timing nor the heap peak includes building it, and repeated runs of a
    // benchmark function share it.
    static const hvVehicleBrowse5Array* rows = [] {
        auto* a = new hvVehicleBrowse5Array;
        int id = 1;
        for (int m = 0; m < kModels; ++m)
            for (int y = 0; y < kYears; ++y)
                for (int b = 0; b < kBodyTypes; ++b)
                    for (int t = 0; t < kTrims; ++t) {
                        auto r = std::make_unique<hvVehicleBrowse5>();
                        // Ids run from 1 to 5,000 with the trim changing fastest, so a model's 250
                        // rows lie together: the second model starts at id 251.
                        r->VehicleID = id++;
                        r->Make = "Ford";
                        r->ModelId = 100 + m;
                        r->Model = "Model " + std::to_string(m);
                        r->Year = 2000 + y;
                        r->BodyTypeId = 1 + b;
                        r->BodyType = b ? "Crew Cab Pickup" : "Regular Cab Pickup";
                        r->Trim = " trim level " + std::to_string(t);
                        r->CreateDate = "5/1/" + std::to_string(1999 + y);
                        r->UpdateDate = "1/17/" + std::to_string(2001 + y);
                        r->RightHandDrive = t == 4;
                        r->Publish = true;
                        a->Add(std::move(r));
                    }
        return a;
    }();
    return *rows;
}

const std::string& EncodedBrowseRows() {
    // The cast only satisfies EncodedArray's non-const parameter; the array itself was not created
    // const.
    static const std::string bytes =
        bench::EncodedArray("VehicleBrowse", const_cast<hvVehicleBrowse5Array&>(BrowseRows()));
    return bytes;
}

void BM_VehicleTreeFromBrowseRows(benchmark::State& state) {
    const hvVehicleBrowse5Array& rows = BrowseRows();
    ThvModelList models;
    models.SetMakeId(1);
    for (auto _ : state) {
        models.LoadFromBrowse(&rows);
        benchmark::DoNotOptimize(models.GetCount());
    }
    // Drops the tree left by the last iteration so that it is not part of the base level, where
    // freeing it during the load could hide part of the new tree's memory.
    models.Clear();
    const double peak = PeakHeapMB([&] { models.LoadFromBrowse(&rows); });
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * rows.Count());
    ReportMemory(state, peak, 0);
}
BENCHMARK(BM_VehicleTreeFromBrowseRows)->Unit(benchmark::kMillisecond);

void BM_VehicleTreeFromBrowseReply(benchmark::State& state) {
    const std::string& bytes = EncodedBrowseRows();
    ThvModelList models;
    models.SetMakeId(1);
    // The decoded rows live until the lambda returns, so the measured peak covers the rows and the
    // finished tree together.
    auto once = [&] {
        TROBinaryMemoryStream stream(bytes);
        TROStreamSerializer s(stream);
        std::unique_ptr<hvVehicleBrowse5Array> rows;
        s.ReadArray("VehicleBrowse", rows);
        models.LoadFromBrowse(rows.get());
    };
    for (auto _ : state) {
        once();
        benchmark::DoNotOptimize(models.GetCount());
    }
    models.Clear();
    const double peak = PeakHeapMB(once);
    // Items are browse rows, as in the benchmark without decoding, so the two rates can be
    // compared directly.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * BrowseRows().Count());
    ReportMemory(state, peak, bytes.size());
}
BENCHMARK(BM_VehicleTreeFromBrowseReply)->Unit(benchmark::kMillisecond);

// ---- a vehicle's content --------------------------------------------------------------

std::unique_ptr<hvVehicleResult12> MakeVehicleValues() {
    auto v = std::make_unique<hvVehicleResult12>();
    hvVehicle3* d = v->GetVehicleDetails();
    d->VehicleID = 409;
    d->GetMake()->Make = "Ford";
    d->GetModel()->Model = "F150";
    d->GetBodyType()->BodyType = "Crew Cab Pickup";
    d->Year = 2004;
    d->Trim = "Lariat";
    for (int i = 0; i < 2000; ++i) {
        auto a = std::make_unique<hvAttributeValue>();
        a->AttributeID = 1000 + i;
        // Every third value is the short "YES", 667 of the 2,000; the others are long enough to
        // need their own heap block in common string implementations.
        a->Value = i % 3 ? "WHITE/BLACK (THICK) at the ignition harness, pin " + std::to_string(i % 24) : "YES";
        v->GetAttributeValues()->Add(std::move(a));
    }
    for (int i = 0; i < 500; ++i) {
        auto p = std::make_unique<hvProduct6>();
        p->ProductID = 5000 + i;
        // Categories run from 10 to 49, the same ids the manufacturer lists below are given; the
        // documents use only 10 to 21.
        p->CategoryID = 10 + i % 40;
        p->ManufacturerID = i % 25;
        p->Manufacturer = "Manufacturer " + std::to_string(i % 25);
        p->PartNumber = "PN-" + std::to_string(i * 7);
        p->Description = "Double DIN dash kit with harness and antenna adapter";
        p->CreateDate = "6/1/2010";
        p->Updatedate = "1/8/2025";
        p->Link = "http://content.test/products/" + std::to_string(i);
        p->Image = "PN-" + std::to_string(i * 7) + ".JPG";
        p->Instructions = "PN-" + std::to_string(i * 7) + ".PDF";
        p->Universal = i % 4 == 0;
        p->ApplicationNotes = "Paint to match the dash.";
        for (int k = 0; k < 3; ++k)
            p->GetAttributeGroups()->Add(2100 + k);
        // One product in five carries a size, 100 in all, so decoding meets both empty and filled
        // size arrays.
        if (i % 5 == 0) {
            auto s = std::make_unique<hvProductSize>();
            s->SizeType = "Round";
            s->Size = "6.5\"";
            s->Depth = 2.25;
            p->GetSizes()->Add(std::move(s));
        }
        v->GetProducts()->Add(std::move(p));
    }
    for (int i = 0; i < 300; ++i) {
        auto doc = std::make_unique<hvDocument6>();
        doc->DocumentID = 100 + i;
        doc->CategoryID = 10 + i % 12;
        doc->Publish = true;
        doc->DocumentName = "F150 2004-2008 radio removal, step " + std::to_string(i);
        doc->FileName = "F150_04_RADIO_" + std::to_string(i) + ".PDF";
        doc->CreateDate = "3/3/2011";
        doc->UpdateDate = "1/5/2025";
        v->GetDocuments()->Add(std::move(doc));
    }
    for (int c = 0; c < 40; ++c) {
        auto m = std::make_unique<hvIntegerIntegerArray>();
        m->Id = 10 + c;
        for (int k = 0; k < 6; ++k)
            m->GetItems()->Add(k);
        v->GetProductCategoryManufacturers()->Add(std::move(m));
    }
    return v;
}

const std::string& EncodedVehicleValues() {
    static const std::string bytes = [] {
        auto v = MakeVehicleValues();
        TROBinaryMemoryStream stream;
        TROStreamSerializer s(stream);
        s.WriteRecord("Values", v.get());
        return stream.Bytes();
    }();
    return bytes;
}

constexpr const char* kPassword = "benchmark envelope password";

std::shared_ptr<TROBinMessage> MakeMessage() {
    // Writer and reader both get their message here, so the envelope password and compression
    // setting agree on the two sides.
    auto m = std::make_shared<TROBinMessage>();
    m->CompressionBufferSize = 524288;
    m->Envelopes().Add().Envelope = std::make_shared<TROAESEncryptionEnvelope>(kPassword);
    return m;
}

// The reply frame as the server sends it: compressed and in the envelope.
const TROBytes& VehicleValuesReply() {
    static const TROBytes frame = [] {
        auto v = MakeVehicleValues();
        auto m = MakeMessage();
        // The order matters: the response is initialized before the record is written, and
        // finalized before the frame is taken from it.
        m->InitializeResponseMessage();
        m->WriteRecord("Values", v.get());
        m->Finalize();
        return m->WriteToStream();
    }();
    return frame;
}

void BM_DecodeVehicleValues14Record(benchmark::State& state) {
    const std::string& bytes = EncodedVehicleValues();
    // Each run needs a new stream and serializer, because reading moves through the stream. The
    // record is destroyed at the end of the run, so its release is timed too.
    auto once = [&] {
        TROBinaryMemoryStream stream(bytes);
        TROStreamSerializer s(stream);
        std::unique_ptr<hvVehicleResult12> values;
        s.ReadRecord("Values", values);
        benchmark::DoNotOptimize(values.get());
    };
    for (auto _ : state)
        once();
    const double peak = PeakHeapMB(once);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    ReportMemory(state, peak, bytes.size());
}
BENCHMARK(BM_DecodeVehicleValues14Record)->Unit(benchmark::kMillisecond);

void BM_DecodeVehicleValues14Reply(benchmark::State& state) {
    const TROBytes& frame = VehicleValuesReply();
    auto message = MakeMessage();
    {
        // Decodes once before timing and compares the counts, so a broken reply is reported as an
        // error instead of as a fast result. The numbers must follow the loop bounds in
        // MakeVehicleValues. The block frees this copy before the heap peak is measured.
        message->ReadFromStream(frame);
        std::unique_ptr<hvVehicleResult12> values;
        message->ReadRecord("Values", values);
        message->FreeStream();
        if (!values || values->GetAttributeValues()->Count() != 2000 || values->GetProducts()->Count() != 500 ||
            values->GetDocuments()->Count() != 300) {
            state.SkipWithError("the reply did not decode to the values written");
            return;
        }
    }
    // The message object is reused from run to run, with FreeStream closing each read, so creating
    // the message and its envelope is not timed.
    auto once = [&] {
        message->ReadFromStream(frame);
        std::unique_ptr<hvVehicleResult12> values;
        message->ReadRecord("Values", values);
        message->FreeStream();
        benchmark::DoNotOptimize(values.get());
    };
    for (auto _ : state)
        once();
    const double peak = PeakHeapMB(once);
    // Throughput counts the compressed, encrypted frame, not the plain record, so it is not
    // directly comparable with the rate of the record benchmark.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(frame.size()));
    ReportMemory(state, peak, frame.size());
}
BENCHMARK(BM_DecodeVehicleValues14Reply)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
