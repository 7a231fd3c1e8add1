// Renders forum posts of 1 KB to 100 KB as the post view does
// (FormatThreadHtml): bodies full of smileys, site-relative images, quote
// blocks nested up to three deep, edit stamps with and without an editor id,
// references, the program signature and, with a search text, many search
// hits. The fitted complexity over the sizes shows whether rendering stays
// near-linear. Reports bytes rendered per second and the peak resident size.
// Also the editing rules on the same bodies (PostBodyToEditText).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "community/core/PostDateFormat.h"
#include "community/core/hvForumThreads.h"
#include "community/core/uPostEditing.h"
#include "community/core/uThreadFormatting.h"
#include "support/BenchSupport.h"
#include "tests/community/core/PostGenerator.h"
#include "tests/support/TestHome.h"

namespace torvane {
namespace {

void ReportSize(benchmark::State& state, std::size_t bytes) {
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
    state.counters["post_KB"] = static_cast<double>(bytes) / 1024.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetComplexityN(static_cast<int64_t>(bytes));
}

std::unique_ptr<ThvThread> MakePost(std::size_t size) {
    auto post = std::make_unique<ThvThread>();
    post->SetBody(test::TPostGenerator(static_cast<unsigned>(size)).Body(size));
    post->SetShowSignature(true);
    post->SetSignature("Dan Marsh - MECP Master Installer");
    return post;
}

void BM_FormatThreadHtml(benchmark::State& state) {
    const auto post = MakePost(static_cast<std::size_t>(state.range(0)) * 1024);
    const std::string search = state.range(1) ? "remote" : "";
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatThreadHtml(*post, search));
    ReportSize(state, post->Body().size());
}
BENCHMARK(BM_FormatThreadHtml)->ArgsProduct({{1, 4, 16, 64, 100}, {0}})->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_FormatThreadHtml)->ArgsProduct({{1, 4, 16, 64, 100}, {1}})->Unit(benchmark::kMicrosecond)->Complexity();

void BM_PostBodyToEditText(benchmark::State& state) {
    // Quote and stamp bodies without stray references: what a stored post
    // holds.
    const auto post = MakePost(static_cast<std::size_t>(state.range(0)) * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(PostBodyToEditText(post->Body()));
    ReportSize(state, post->Body().size());
}
// The display steps one at a time on the same bodies, each on the text the
// step before it gives, as FormatThreadHtml runs them.
void BM_FormatStep(benchmark::State& state) {
    const auto post = MakePost(static_cast<std::size_t>(state.range(0)) * 1024);
    const std::function<std::string(const std::string&)> steps[] = {
        [](const std::string& t) { return ResolveSmileyImages(t); },
        [](const std::string& t) { return ResolveRelativeImages(t); },
        [](const std::string& t) { return HighlightSearchText(t, "remote"); },
        [](const std::string& t) { return ConvertQuotes(t); },
        [](const std::string& t) { return ConvertEditStamps(t); },
    };
    static const char* const kNames[] = {"smileys", "images", "search hits", "quotes", "edit stamps"};
    const auto step = static_cast<std::size_t>(state.range(1));
    std::string text = post->Body();
    for (std::size_t i = 0; i < step; ++i)
        text = steps[i](text);
    for (auto _ : state)
        benchmark::DoNotOptimize(steps[step](text));
    state.SetLabel(kNames[step]);
    ReportSize(state, text.size());
}
BENCHMARK(BM_FormatStep)->ArgsProduct({{4, 16, 64}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_PostBodyToEditText)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

} // namespace
} // namespace torvane

int main(int argc, char** argv) {
    // The forum site's address comes from a test configuration; the stamps
    // are written in English in UTC.
    torvane::test::TestHome home;
    home.WriteConfig(torvane::test::DefaultTestConfig());
    setenv("TZ", "UTC0", 1);
    torvane::SetPostDateFormat(torvane::LocalePostDateFormat("C"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
