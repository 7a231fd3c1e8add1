// Encoding and decoding the answer of GetScheduledInstalls5 (its
// ScheduledInstalls array) through the binary serializer, for 10 to 10,000
// appointments, each with a vehicle, two installers and two linked
// transactions. Reports MB/s (bytes of the answer per second) and the fitted
// complexity over the number of appointments.
#include "platform/remoting/ROStreamSerializer.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "support/BenchSupport.h"
#include "support/EncodedArrays.h"

#include <benchmark/benchmark.h>

#include <map>

using namespace torvane;

namespace {

// Builds appointment i from fixed text and values derived from i alone, so the same n gives the
// same records in each run.
std::unique_ptr<hvScheduledInstall5> MakeInstall(int i) {
    auto r = std::make_unique<hvScheduledInstall5>();
    r->InstallId = 1000 + i;
    r->CompanyId = 1;
    r->Bays = std::to_string(1 + i % 5);
    r->Subject = "Remote start and security";
    r->Description = "Shop";
    r->LabelColor = 8689404;
    // The integer division puts three successive appointments on one day, and the fraction .375 is
    // 09:00: i = 7 starts at 46359.375 and ends three hours later, at noon.
    r->StartTime = 46357.375 + i / 3;
    r->EndTime = r->StartTime + 3.0 / 24;
    r->Reminder = i % 3 == 0;
    r->ReminderTime = 15;
    r->State = 2;
    r->Notes = "Remote start with two-way pager; hood pin switch";
    r->WorkOrderId = "1A64-" + std::to_string(1263000100 + i);
    // Customer ids repeat after 400 appointments, so i = 400 has the customer of i = 0.
    r->CustomerId = "80000001-" + std::to_string(1260000001 + i % 400);
    r->RONumber = "RO-" + std::to_string(31000 + i);
    hvScheduledVehicle3* v = r->GetScheduledVehicle();
    v->Make = "Ford";
    v->Model = "F150";
    v->Year = 2004;
    v->BodyType = "Pickup";
    v->TrimLevel = "XLT";
    v->Color = "Dark Shadow Grey";
    v->VINNumber = "1FTRW12W84KA10234";
    v->Odometer = "88,412";
    v->License = "7JKL204";
    v->Notes = "Crew cab, factory sub under rear seat";
    for (int k = 0; k < 2; ++k) {
        auto e = std::make_unique<hvEmployee>();
        e->EmployeeId = "80000011-" + std::to_string(1261002201 + k);
        e->Name = k ? "Dana Whitlock" : "Marcus Pell";
        e->PhoneNumber = "(555) 201-4410";
        r->GetInstallers()->Add(std::move(e));
    }
    auto workOrder = std::make_unique<hvLinkedTransaction>();
    workOrder->TransactionType = ttWorkOrder;
    // Copies the id set above, so WorkOrderId has to be assigned before this point.
    workOrder->TransactionId = r->WorkOrderId;
    r->GetLinkedTransactions()->Add(std::move(workOrder));
    auto estimate = std::make_unique<hvLinkedTransaction>();
    estimate->TransactionType = ttEstimate;
    estimate->TransactionId = "2A65-" + std::to_string(1262000100 + i);
    r->GetLinkedTransactions()->Add(std::move(estimate));
    return r;
}

// The answer of n appointments and its bytes, built once per n.
struct Answer {
    std::unique_ptr<hvScheduledInstall5Array> Installs = std::make_unique<hvScheduledInstall5Array>();
    std::string Bytes;
};

// The encode and decode benchmarks share these answers, so whichever asks first for a size pays
// for building it, before its timed loop. The returned reference stays valid when other sizes are
// added, because a std::map does not move its elements.
const Answer& AnswerOf(int n) {
    static std::map<int, Answer> answers;
    Answer& a = answers[n];
    // An empty array marks an entry that operator[] has just created; a filled one is returned as
    // it stands.
    if (a.Installs->Count() == 0) {
        for (int i = 0; i < n; ++i)
            a.Installs->Add(MakeInstall(i));
        // The name is part of the call on both sides: the decode benchmark reads these bytes back
        // under the same one.
        a.Bytes = bench::EncodedArray("ScheduledInstalls", *a.Installs);
    }
    return a;
}

void Report(benchmark::State& state, const Answer& a) {
    // Has to run after the timed loop, when the iteration count is final; the product is taken in
    // 64 bits because large answers times many iterations can pass the 32-bit range.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(a.Bytes.size()));
    state.SetComplexityN(state.range(0));
    state.counters["answer_KB"] = static_cast<double>(a.Bytes.size()) / 1e3;
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
}

void BM_EncodeScheduledInstalls5(benchmark::State& state) {
    const Answer& a = AnswerOf(static_cast<int>(state.range(0)));
    TROBinaryMemoryStream stream;
    // Reserving the known answer size up front keeps buffer growth out of the first iteration.
    stream.Bytes().reserve(a.Bytes.size());
    for (auto _ : state) {
        stream.Clear();
        TROStreamSerializer s(stream);
        s.WriteArray("ScheduledInstalls", a.Installs.get());
        benchmark::DoNotOptimize(stream.Bytes().data());
    }
    Report(state, a);
}

void BM_DecodeScheduledInstalls5(benchmark::State& state) {
    const Answer& a = AnswerOf(static_cast<int>(state.range(0)));
    TROBinaryMemoryStream stream(a.Bytes);
    for (auto _ : state) {
        // Reading leaves the position past the array, so each iteration has to rewind before it
        // decodes again.
        stream.SetPosition(0);
        TROStreamSerializer s(stream);
        // Declared inside the loop, so freeing the decoded records counts towards the decode time.
        std::unique_ptr<hvScheduledInstall5Array> installs;
        s.ReadArray("ScheduledInstalls", installs);
        benchmark::DoNotOptimize(installs.get());
    }
    Report(state, a);
}

} // namespace

// Runs 10, 100, 1,000 and 10,000 appointments. Passing oN fits a linear curve instead of letting
// the library choose one, so growth that is not linear shows as a larger RMS error.
BENCHMARK(BM_EncodeScheduledInstalls5)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_DecodeScheduledInstalls5)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK_MAIN();
