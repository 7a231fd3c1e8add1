// Saves and loads a 50,000-node object tree as XML and checksums a 100 MB
// file, reporting throughput in bytes per second and the peak resident size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "support/BenchSupport.h"
#include "tests/support/TestHome.h"
#include "utils/CRC32.h"
#include "utils/XObjects.h"

namespace torvane {

// Declared ahead because the list names the node as its element type while the node in turn owns a
// list.
class TBenchNode;
class TBenchNodeList : public TXOwnedList<TBenchNode> {
    TORVANE_XOBJECT(TBenchNodeList)
};

class TBenchNode : public TXObject {
    TORVANE_XOBJECT(TBenchNode)
public:
    // A node starts with an empty list rather than null, so MakeTree can call Children->Add() on
    // it without a check, and leaves simply keep the empty list.
    TBenchNode() : Children(std::make_unique<TBenchNodeList>()) {}
    std::int32_t Id = 0;
    std::string Caption;
    bool Visible = false;
    double Modified = 0;
    std::int32_t Rank = 0;
    std::unique_ptr<TBenchNodeList> Children;
};

TORVANE_XOBJECT_PROPERTIES(TBenchNodeList, TXList)
TORVANE_XOBJECT_PROPERTIES(TBenchNode, TXObject, XProp("Id", &TBenchNode::Id), XProp("Caption", &TBenchNode::Caption),
                           XProp("Visible", &TBenchNode::Visible), XProp("Modified", &TBenchNode::Modified),
                           XProp("Rank", &TBenchNode::Rank), XProp("Children", &TBenchNode::Children))

} // namespace torvane

namespace {

using namespace torvane;

constexpr int kNodes = 50000;
constexpr int kFanOut = 8;
constexpr std::int64_t kFileBytes = 100LL * 1024 * 1024;

// A tree of kNodes nodes, filled breadth first.
std::unique_ptr<TBenchNode> MakeTree() {
    auto root = std::make_unique<TBenchNode>();
    // Serves as the queue of the breadth-first fill: next walks it from the front while new nodes
    // join the back. The root keeps Id 0, its children get 1 to 8, and node 1 gets 9 to 16. The
    // inner count check cuts the last parent short: 6,249 parents take 8 children each and the
    // next one takes 7, which with the root makes 50,000.
    std::vector<TBenchNode*> open{root.get()};
    int count = 1;
    for (size_t next = 0; count < kNodes; ++next) {
        TBenchNode* parent = open[next];
        for (int i = 0; i < kFanOut && count < kNodes; ++i, ++count) {
            TBenchNode* node = parent->Children->Add();
            node->Id = count;
            node->Caption = "Attribute category " + std::to_string(count);
            node->Visible = count % 3 != 0;
            // The divisor is a double so that the quotient keeps its fraction; integer division
            // would give 0 for the first 1,439 nodes.
            node->Modified = 39947.5 + count / 1440.0;
            node->Rank = count % 100;
            open.push_back(node);
        }
    }
    return root;
}

void ReportMemory(benchmark::State& state) { state.counters["peak_rss_MB"] = bench::PeakResidentMegabytes(); }

void BM_SaveTree(benchmark::State& state) {
    test::TestHome home;
    const auto tree = MakeTree();
    const std::string file = home.Path() + "Tree.xml";
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveXObjectToFile(*tree, "Tree", file));
    // The size is read once, after the loop, since every iteration saves the same tree to the same
    // file.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(file)));
    state.SetItemsProcessed(state.iterations() * kNodes);
    ReportMemory(state);
}
BENCHMARK(BM_SaveTree)->Unit(benchmark::kMillisecond);

void BM_LoadTree(benchmark::State& state) {
    test::TestHome home;
    const std::string file = home.Path() + "Tree.xml";
    SaveXObjectToFile(*MakeTree(), "Tree", file);
    for (auto _ : state) {
        // A fresh tree for each iteration keeps an earlier load from affecting the next; building
        // and destroying it is part of the measured time.
        TBenchNode tree;
        benchmark::DoNotOptimize(LoadXObjectFromFile(tree, "Tree", file));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(file)));
    state.SetItemsProcessed(state.iterations() * kNodes);
    ReportMemory(state);
}
BENCHMARK(BM_LoadTree)->Unit(benchmark::kMillisecond);

void BM_FileCRC32(benchmark::State& state) {
    test::TestHome home;
    const std::string file = home.Path() + "large.bin";
    {
        // One random 1 MiB chunk is written 100 times, and the fixed seed gives the same bytes in
        // every run. The enclosing block closes the stream, and so flushes it, before the checksum
        // reads the file.
        std::vector<char> chunk(1 << 20);
        std::mt19937 random(7);
        for (char& c : chunk)
            c = static_cast<char>(random());
        std::ofstream out(file, std::ios::binary);
        for (std::int64_t written = 0; written < kFileBytes; written += static_cast<std::int64_t>(chunk.size()))
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(GetFileCRC32(file));
    state.SetBytesProcessed(state.iterations() * kFileBytes);
    ReportMemory(state);
}
BENCHMARK(BM_FileCRC32)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
