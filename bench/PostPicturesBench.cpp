// The worst picture layout a hostile post makes: a post of many pictures
// that are small files but 5,580 x 5,580 pixels once decoded (half PNG,
// half JPEG), served by a loopback server, shown in a post's view. The
// pictures go the post view's way: the community's loader (disk cache, then
// the network) and the page's bounded decoding on workers. Reports the
// window thread's longest block (WindowThreadBlocks.h) from the page's
// first layout until every picture is in and laid out, the memory the
// decoded pictures take and the process's peak.
//
// The worst pictures: posts of pictures whose decoders hold far more than
// the picture they make (progressive JPEGs of 20,000 x 20,000 pixels shown
// as dots; the largest pictures read at all, decoded through eighths), each
// reporting how far the process's memory rose against the page's bound and,
// closed while decoding, how long its workers went on.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/kit/BackgroundWork.h"
#include "app/kit/DocumentPictures.h"
#include "community/core/hvPostImages.h"
#include "support/BenchSupport.h"
#include "support/WindowThreadBlocks.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TestHome.h"
#include "utils/hvDiskCache.h"

namespace torvane {
namespace {

constexpr int kSide = 5580;

// The forum site: /forum/huge/<n>.png and .jpg on an ephemeral loopback
// port.
class THugePictureServer {
public:
    THugePictureServer() {
        const std::string& png = test::HugePng(kSide, kSide);
        const std::string& jpeg = test::HugeJpeg(kSide, kSide);
        http_.Get(R"(/forum/huge/[0-9]+\.png)",
                  [&png](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
        http_.Get(R"(/forum/huge/[0-9]+\.jpg)",
                  [&jpeg](const httplib::Request&, httplib::Response& res) { res.set_content(jpeg, "image/jpeg"); });
        // 2.3 MB each: 2.4 GB of coefficients.
        const std::string& progressive = test::CraftedJpeg(20000, 20000, 3, test::TJpegLayout::Progressive);
        // The largest picture read, 3 MB; decoded through an eighth of 56 MB
        // when shown as a dot.
        const std::string& largest = test::CraftedJpeg(16000, 16000, 3, test::TJpegLayout::Baseline);
        // 24 MB of coefficients each.
        const std::string& heldWhole = test::CraftedJpeg(2000, 2000, 3, test::TJpegLayout::Progressive);
        http_.Get(R"(/forum/worst/([a-z]+)-[0-9]+\.jpg)",
                  [&progressive, &largest, &heldWhole](const httplib::Request& req, httplib::Response& res) {
                      const std::string kind = req.matches[1].str();
                      res.set_content(kind == "progressive" ? progressive
                                      : kind == "largest"   ? largest
                                                            : heldWhole,
                                      "image/jpeg");
                  });
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~THugePictureServer() {
        http_.stop();
        thread_.join();
    }
    int Port() const { return port_; }
    std::string WorstAddress(const std::string& kind, int picture) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/forum/worst/" + kind + "-" + std::to_string(picture) +
               ".jpg";
    }
    std::string Address(int picture) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/forum/huge/" + std::to_string(picture) +
               (picture % 2 ? ".jpg" : ".png");
    }

private:
    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
};

// The pictures of Document as a post view has them: from the community's
// loader, on workers, within the page's bounds.
TDocumentPictures& ShowPostPictures(QTextDocument& document, const std::shared_ptr<ThvPostImageLoader>& loader) {
    return TDocumentPictures::Install(document, [loader](const QUrl& address, const std::stop_token& stop) {
        std::string stream;
        loader->Load(address.toString().toStdString(), stream, [&stop] { return stop.stop_requested(); });
        return QByteArray::fromStdString(stream);
    });
}

THugePictureServer* Server = nullptr;
test::TestHome* Home = nullptr;

void BM_HugePicturesPost(benchmark::State& state) {
    const int pictures = static_cast<int>(state.range(0));
    const bool cached = state.range(1) != 0;
    std::string html = "<p>Pictures of the install:</p>";
    for (int i = 0; i < pictures; ++i)
        html += "<img src=\"" + Server->Address(i) + "\"><br>";
    int caches = 0;
    const auto freshCache = [&caches] {
        auto cache = std::make_unique<ThvDiskCache>();
        cache->SetFolder(Home->Path() + "cache-" + std::to_string(++caches) + "/");
        return cache;
    };
    std::unique_ptr<ThvDiskCache> cache = freshCache();
    if (cached) {
        ThvPostImageLoader filling(*cache);
        std::string stream;
        for (int i = 0; i < pictures; ++i)
            filling.Load(Server->Address(i), stream);
    }
    double decodedMB = 0;
    for (auto _ : state) {
        if (!cached)
            cache = freshCache();
        auto loader = std::make_shared<ThvPostImageLoader>(*cache);
        QTextBrowser view;
        view.resize(900, 700);
        TDocumentPictures& shown = ShowPostPictures(*view.document(), loader);
        view.show();
        const bench::TWindowThreadBlocks blocks = bench::MeasureWindowThread(
            [&] {
                view.setHtml(QString::fromStdString(html));
                view.document()->size();
            },
            [&] { return shown.Pending() == 0; });
        bench::ReportWindowThread(state, blocks);
        decodedMB = static_cast<double>(shown.Counts().PageBytes) / (1 << 20);
        loader->Close();
    }
    state.counters["decoded_MB"] = decodedMB;
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
}
// Pictures in the post, and whether the disk cache already holds them.
BENCHMARK(BM_HugePicturesPost)
    ->Args({16, 0})
    ->Args({16, 1})
    ->Args({64, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The post of the worst pictures, each shown as a dot: 0, the progressive
// JPEGs of 20,000 x 20,000 pixels; 1, those that are read: the largest
// pictures read at all and progressive ones at the cap of pictures held
// whole.
std::string WorstPost(int post) {
    std::string html = "<p>Pictures of the install:</p>";
    const auto add = [&html](const std::string& address) {
        html += "<img src=\"" + address + "\" width=1 height=1><br>";
    };
    for (int i = 0; i < 8; ++i) {
        if (post == 0) {
            add(Server->WorstAddress("progressive", i));
        } else {
            add(Server->WorstAddress("largest", i));
            add(Server->WorstAddress("held", i));
        }
    }
    return html;
}

// Runs the window's thread for Ms milliseconds.
void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_WorstPicturesPost(benchmark::State& state) {
    const std::string html = WorstPost(static_cast<int>(state.range(0)));
    // Closed this many milliseconds after it was shown (0: left open until
    // every picture is in).
    const int closedAfterMs = static_cast<int>(state.range(1));
    int caches = 0;
    const TPictureLimits limits;
    double riseMB = 0;
    double accountedMB = 0;
    double closedToIdleMs = 0;
    for (auto _ : state) {
        ThvDiskCache cache;
        cache.SetFolder(Home->Path() + "worst-" + std::to_string(++caches) + "/");
        auto loader = std::make_shared<ThvPostImageLoader>(cache);
        const std::optional<long long> rise = test::PeakResidentRise([&] {
            auto view = std::make_unique<QTextBrowser>();
            view->resize(900, 700);
            TDocumentPictures& shown = ShowPostPictures(*view->document(), loader);
            view->show();
            if (closedAfterMs == 0) {
                const bench::TWindowThreadBlocks blocks = bench::MeasureWindowThread(
                    [&] {
                        view->setHtml(QString::fromStdString(html));
                        view->document()->size();
                    },
                    [&] { return shown.Pending() == 0; });
                bench::ReportWindowThread(state, blocks);
                accountedMB = static_cast<double>(shown.Counts().PeakBytes) / (1 << 20);
            } else {
                view->setHtml(QString::fromStdString(html));
                view->document()->size();
                RunEventsFor(closedAfterMs);
                accountedMB = static_cast<double>(shown.Counts().PeakBytes) / (1 << 20);
                QElapsedTimer closed;
                closed.start();
                view.reset();
                WaitForBackgroundWork();
                closedToIdleMs = static_cast<double>(closed.nsecsElapsed()) / 1e6;
                state.SetIterationTime(closedToIdleMs / 1000.0);
            }
            view.reset();
            WaitForBackgroundWork();
        });
        riseMB = rise ? static_cast<double>(*rise) / (1 << 20) : -1;
        loader->Close();
    }
    state.counters["rise_MB"] = riseMB;
    state.counters["bound_MB"] = static_cast<double>(limits.MaxPageBytes + limits.MaxDecodingBytes) / (1 << 20);
    state.counters["accounted_peak_MB"] = accountedMB;
    if (closedAfterMs > 0)
        state.counters["closed_to_idle_ms"] = closedToIdleMs;
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
}
// The post (see WorstPost), and when it is closed. Left open, the time is
// the window thread's longest block; closed, the time from closing it until
// its workers are idle.
BENCHMARK(BM_WorstPicturesPost)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 300})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
} // namespace torvane

int main(int argc, char** argv) {
    torvane::bench::UseOffscreenPlatform();
    torvane::bench::TTimedApplication application(argc, argv);
    torvane::THugePictureServer server;
    torvane::test::TestHome home;
    // The loopback server is the configured forum site, whose pictures may
    // come from this machine.
    home.WriteConfig(torvane::test::DefaultTestConfig(server.Port()));
    torvane::Server = &server;
    torvane::Home = &home;
    torvane::bench::RunBenchmarks(argc, argv);
    return 0;
}
