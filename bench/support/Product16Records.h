#pragma once
// The hvProduct16 records the benchmarks of record encoding and decoding
// share (filled nested arrays, the same values for every decoder compared),
// their binary message, and how those benchmarks time and report a run.
#include "remote/common/hvCommon_Intf.h"
#include "support/BenchSupport.h"
#include "support/EncodedArrays.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace torvane::bench {

// Every heap allocation of the process so far (the benchmark program
// replaces the global operator new to count them).
long long CountedAllocations();

inline std::unique_ptr<hvProduct16> MakeProduct(int i) {
    auto p = std::make_unique<hvProduct16>();
    p->ProductID = 100000 + i;
    p->CategoryID = i % 250;
    p->ManufacturerID = i % 90;
    p->Manufacturer = "Manufacturer " + std::to_string(i % 90);
    p->PartNumber = "PN-" + std::to_string(i * 7);
    p->Description = "Two-way component speaker system, 6.5 inch, with tweeters and crossovers";
    p->CreateDate = "2009-04-01 10:15:00";
    p->Updatedate = "2010-11-23 16:40:12";
    p->Link = "http://example.test/products/" + std::to_string(i);
    p->Image = std::to_string(i) + ".jpg";
    p->Instructions = std::to_string(i) + ".pdf";
    p->ApplicationNotes = "Fits most doors without modification.";
    p->LargeDescription = std::string(200, 'd');
    p->StartYear = "2004";
    p->EndYear = "2011";
    p->MSRPPrice = Currency::FromRaw(1999900);
    p->MAPPrice = Currency::FromRaw(1499900);
    p->ListPrice = Currency::FromRaw(1799900);
    p->UPC = "012345678905";
    p->SKU = "SKU" + std::to_string(i);
    for (int k = 0; k < 5; ++k) {
        p->GetAttributeGroups()->Add(k + i % 10);
        p->GetCategoryIds()->Add(k * 3);
    }
    p->GetDeletedCategoryIds()->Add(9);
    for (int k = 0; k < 3; ++k) {
        auto size = std::make_unique<hvProductSize>();
        size->SizeType = "Mounting depth";
        size->Size = "6.5";
        size->Depth = 2.25 + k;
        p->GetSizes()->Add(std::move(size));
        auto spec = std::make_unique<hvProductSpec>();
        spec->ProductSpecId = k;
        spec->ProductSpec = "Frequency response 55 Hz - 22 kHz";
        spec->Order = k;
        p->GetSpecs()->Add(std::move(spec));
        auto value = std::make_unique<hvProductAttributeValue>();
        value->AttributeId = 40 + k;
        value->AttributeValue = "4 ohm";
        p->GetAttributeValues()->Add(std::move(value));
        auto feature = std::make_unique<hvProductFeature>();
        feature->ProductFeatureId = k;
        feature->ProductFeature = "Silk dome tweeter";
        feature->value = true;
        p->GetProductFeatures()->Add(std::move(feature));
        auto attribute = std::make_unique<hvAttributeValue>();
        attribute->AttributeID = 700 + k;
        attribute->Value = "Yes";
        p->GetProductAttributeValues()->Add(std::move(attribute));
    }
    return p;
}

// The records and their message for each size, built once.
struct Fixture {
    hvProduct16Array products;
    std::string encoded;
};

inline Fixture& Products(int count) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    std::unique_ptr<Fixture>& f = fixtures[count];
    if (!f) {
        f = std::make_unique<Fixture>();
        for (int i = 0; i < count; ++i)
            f->products.Add(MakeProduct(i));
        f->encoded = EncodedArray("Products", f->products);
    }
    return *f;
}

using Clock = std::chrono::steady_clock;

// The median time of copying the message's bytes once.
inline double MemcpySeconds(const std::string& bytes) {
    std::string copy(bytes.size(), '\0');
    std::vector<double> runs;
    for (int i = 0; i < 15; ++i) {
        const auto start = Clock::now();
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
        runs.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::nth_element(runs.begin(), runs.begin() + 7, runs.end());
    return runs[7];
}

inline void ReportMemory(benchmark::State& state, const std::string& bytes) {
    state.counters["message_MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
}

// Times run (an encode or a decode of the message bytes) and reports per
// record the heap allocations and the page faults of one run, and the time of
// one run as a multiple of copying the same bytes.
//
// run goes once untimed first. The first run of a size touches memory fresh
// from the system (a page fault per page, some 15 us each on a virtual
// machine): the message buffer an encode writes, the records a decode builds.
// How much of it is fresh depends on what the heap holds freed from before
// (the cereal message's building frees records the size of the decoded ones,
// ours keeps them), and at 100,000 records a run is timed once, so without it
// the largest size measured the heap's history rather than the coder.
// faults_per_record shows what a timed run still faults in.
template <class Run> void TimeRuns(benchmark::State& state, const std::string& bytes, const Run& run) {
    const double memcpySeconds = MemcpySeconds(bytes);
    run();
    const long long allocationsBefore = CountedAllocations();
    const long long faultsBefore = MinorPageFaults();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        run();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double runs = static_cast<double>(state.iterations());
    const double records = static_cast<double>(state.range(0));
    state.counters["allocs_per_record"] =
        static_cast<double>(CountedAllocations() - allocationsBefore) / runs / records;
    state.counters["faults_per_record"] = static_cast<double>(MinorPageFaults() - faultsBefore) / runs / records;
    state.counters["x_memcpy"] = seconds / runs / memcpySeconds;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    ReportMemory(state, bytes);
}

} // namespace torvane::bench
