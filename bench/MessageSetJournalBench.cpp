// The kit's journal of message sets holding a busy day of sales: 64, 500 and
// the most it keeps (1,000) of recent adds (settled adds of a customer's
// sale). What an add costs the journal (its entry put, the journal read and
// written whole) and what finding the same sale among them costs, with the
// file's size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "sales/core/MessageSetJournal.h"
#include "support/BenchSupport.h"
#include "tests/support/TestHome.h"

namespace torvane::bench {
namespace {

// An answered add as the journal keeps it once its sale is in the books.
TJournalledMessageSet RecentAdd(int n, std::int64_t settledAt) {
    TJournalledMessageSet add;
    add.Id = "uI2p8Xw0QyG5c1mZkT" + std::to_string(1000 + n);
    add.Target = std::string(64, 'a');
    add.RequestDigest = std::string(64, 'b');
    add.RequestName = "InvoiceAddRq";
    add.Answered = add.Chosen = add.Claimed = true;
    add.AddedKind = "Invoice";
    add.AddedTxnId = "55D4A8" + std::to_string(n) + "-0000005001";
    add.SentAt = "2026-12-18 09:41";
    add.CustomerName = "Hollis, Grant";
    add.Key.Request = "InvoiceAddRq";
    add.Key.Version = "4.1";
    add.Key.CustomerListID = "80000001-1260000001";
    add.Key.TxnDate = "2026-12-18";
    add.Key.Amount = "148.99";
    add.Key.Total = "159.79";
    add.SaleKey = std::string(60, 'c') + std::to_string(1000 + n);
    add.SettledAt = settledAt;
    return add;
}

// A journal of that many recent adds, settled within the last minutes;
// filled once for each count (an add at a time, as desks fill it).
struct TFullJournal {
    explicit TFullJournal(int adds) : journal(folder.Path() + "message-sets.journal") {
        const std::int64_t now = MessageSetClockNow();
        for (int n = 0; n < adds; ++n)
            journal.Put(RecentAdd(n, now - adds + n));
    }
    test::TempFolder folder;
    TMessageSetJournal journal;
};

TFullJournal& FullJournal(int adds) {
    static std::map<int, std::unique_ptr<TFullJournal>> journals;
    std::unique_ptr<TFullJournal>& full = journals[adds];
    if (!full)
        full = std::make_unique<TFullJournal>(adds);
    return *full;
}

void BM_JournalFindTheSameSale(benchmark::State& state) {
    TFullJournal& full = FullJournal(static_cast<int>(state.range(0)));
    const TJournalledMessageSet first = RecentAdd(0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(full.journal.RecentAdds(first.Target, first.SaleKey, MessageSetClockNow()));
    state.counters["found"] =
        static_cast<double>(full.journal.RecentAdds(first.Target, first.SaleKey, MessageSetClockNow()).size());
}
BENCHMARK(BM_JournalFindTheSameSale)
    ->Arg(64)
    ->Arg(500)
    ->Arg(static_cast<int>(TMessageSetJournal::kRecentAdds))
    ->Unit(benchmark::kMillisecond);

void BM_JournalPutOneMoreAdd(benchmark::State& state) {
    TFullJournal& full = FullJournal(static_cast<int>(state.range(0)));
    static int n = 1 << 20;
    for (auto _ : state)
        full.journal.Put(RecentAdd(n++, MessageSetClockNow()));
    state.counters["entries"] = static_cast<double>(full.journal.Entries().size());
    state.counters["file_kib"] = static_cast<double>(std::filesystem::file_size(full.journal.File())) / 1024;
}
BENCHMARK(BM_JournalPutOneMoreAdd)
    ->Arg(64)
    ->Arg(500)
    ->Arg(static_cast<int>(TMessageSetJournal::kRecentAdds))
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace torvane::bench

BENCHMARK_MAIN();
