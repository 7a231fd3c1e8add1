// Shows topics of 10 to 200 posts in a topic frame offscreen, as the forum
// page does when a topic is focused: one post frame per post, each page
// formatted and laid out, then the queued height passes run. The fitted
// complexity over the post counts shows whether showing a topic stays linear
// in its posts. Pictures are not fetched (no application data module). Also
// one post of deeply nested quotes, by depth and by size.
#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "community/core/hvCustomTopicList.h"
#include "community/fForumTopics.h"
#include "community/fThread.h"
#include "support/BenchSupport.h"

namespace torvane {
namespace {

std::unique_ptr<ThvTopic> MakeTopic(int posts) {
    auto topic = std::make_unique<ThvTopic>();
    topic->SetTopicId(1);
    topic->SetSubject("[Ford F150 2004] Remote start cranks but will not stay running");
    topic->SetAuthor("dmarsh");
    topic->SetCreateDate("3/14/2015 9:12:00 AM");
    topic->SetForum("Remote Start & Security");
    for (int i = 0; i < posts; ++i) {
        ThvThread* post = topic->Threads().AddNew();
        post->SetThreadId(i + 1);
        post->SetTopicId(1);
        post->SetAuthor(i % 2 ? "kwells" : "dmarsh");
        post->SetCreateDate("3/14/2015 11:40:00 AM");
        post->SetBody("[QUOTE=dmarsh]It cranks, runs for two seconds and dies.[/QUOTE]<br>Sounds like the bypass "
                      "did not learn the key. Redo the learn with the key in the ignition <IMG "
                      "src=\"smileys/wink.gif\"><br>Tach is set to &quot;virtual&quot;.<edited><editID>kwells"
                      "</editID><editDate>42077.3958333333</editDate></edited>");
        post->SetShowSignature(true);
        post->SetSignature("Kim Wells | Wells Audio &amp; Security");
    }
    return topic;
}

void BM_ShowTopic(benchmark::State& state) {
    const int posts = static_cast<int>(state.range(0));
    const auto topic = MakeTopic(posts);
    TForumTopicsFrame frame;
    frame.resize(900, 700);
    for (auto _ : state) {
        frame.ShowSingleTopic(topic.get());
        QApplication::processEvents();
        benchmark::DoNotOptimize(frame.ThreadFrames().size());
    }
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
    state.counters["posts_per_s"] =
        benchmark::Counter(static_cast<double>(posts), benchmark::Counter::kIsIterationInvariantRate);
    state.SetComplexityN(posts);
}
BENCHMARK(BM_ShowTopic)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity();

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// What the user waits for: the focus on a topic until its first posts show
// (first_ms), then every pass of the event loop until the last post's frame
// is there and laid out. blocked_ms is the longest of them all: how long the
// window stayed unresponsive at a stretch. Both are medians over the
// iterations; the iteration's time is the whole.
void BM_ShowTopicResponsive(benchmark::State& state) {
    const int posts = static_cast<int>(state.range(0));
    const auto topic = MakeTopic(posts);
    TForumTopicsFrame frame;
    frame.resize(900, 700);
    std::vector<double> firsts;
    std::vector<double> blockeds;
    for (auto _ : state) {
        QElapsedTimer pass;
        pass.start();
        frame.ShowSingleTopic(topic.get());
        const double first = pass.nsecsElapsed() / 1e6;
        double blocked = first;
        bool lastPass = false;
        while (!lastPass) {
            // One more pass after the last frame: its queued height passes.
            lastPass = static_cast<int>(frame.ThreadFrames().size()) >= posts;
            pass.restart();
            QApplication::processEvents();
            blocked = std::max(blocked, pass.nsecsElapsed() / 1e6);
        }
        firsts.push_back(first);
        blockeds.push_back(blocked);
        benchmark::DoNotOptimize(frame.ThreadFrames().size());
    }
    state.counters["first_ms"] = Median(firsts);
    state.counters["blocked_ms"] = Median(blockeds);
    state.SetComplexityN(posts);
}
BENCHMARK(BM_ShowTopicResponsive)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// Quotes of quotes, Levels deep.
std::string NestedQuotes(int levels) {
    std::string body = "It cranks, runs for two seconds and dies.";
    for (int level = levels; level >= 1; --level)
        body = "[QUOTE=member" + std::to_string(level) + "]Level " + std::to_string(level) + ". " + body + "[/QUOTE]";
    return body;
}

// One post frame laying out a post of quotes nested Levels deep (an attack
// of old took seconds a level from five on); with side by side copies of such
// a post the cost grows with the body.
void BM_NestedQuotePost(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    const int copies = static_cast<int>(state.range(1));
    ThvThread post;
    std::string body;
    for (int i = 0; i < copies; ++i)
        body += NestedQuotes(levels);
    post.SetBody(body);
    TThreadFrame frame;
    frame.resize(700, 300);
    for (auto _ : state) {
        frame.ShowThread(&post);
        benchmark::DoNotOptimize(frame.Viewer()->document()->size());
    }
    state.counters["body_KB"] = static_cast<double>(body.size()) / 1024.0;
    state.SetComplexityN(static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_NestedQuotePost)->ArgsProduct({{1, 3, 5, 7, 9, 20, 40}, {1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedQuotePost)
    ->ArgsProduct({{7}, {1, 4, 16, 64}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
} // namespace torvane
