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
// as dots; the largest pictures read at all, decoded through eighths), and
// of pictures whose few bytes would make their decoders work for seconds
// to minutes each (grey progressive JPEGs of 2,000 x 2,000 pixels and
// 249,000 scans in 4 MB, PNGs of 1 x 1 pixel and 1 GB of data in 1 MB, GIFs
// whose codes run far past their frame; posts of 8 and of 80 PNGs of the
// largest size read, 750 KB of one colour each, seconds of inflating to
// price and to decode), each reporting how far the process's memory rose
// against the page's bound, the processor time of the whole process and of
// the page's decodes, the window thread's longest block and, closed while
// decoding, how long its workers went on.
//
// An ordinary post: six pictures as a post shows them (camera photos,
// one of them progressive, and screenshots), first seen (fetched from the
// forum site into a fresh cache) or seen again (from the cache): how long
// until the last is shown, the processor time, the window thread's longest
// block.
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImageWriter>
#include <QPainter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <malloc.h>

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

// A camera's photo of Size: a gradient under fine noise, as much detail as
// a photo gives its encoder.
std::string OrdinaryPhoto(QSize size, bool progressive) {
    QImage photo(size, QImage::Format_RGB32);
    unsigned noise = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1103515245u + 12345u;
            const int grain = static_cast<int>((noise >> 16) % 48);
            line[x] = qRgb((x * 200 / size.width() + grain) % 256, (y * 180 / size.height() + grain) % 256,
                           (120 + grain) % 256);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(85);
    writer.setProgressiveScanWrite(progressive);
    writer.write(photo);
    return bytes.toStdString();
}

// A screenshot of Size: flat panels and lines of text.
std::string OrdinaryScreenshot(QSize size) {
    QImage shot(size, QImage::Format_RGB32);
    shot.fill(QColor(236, 236, 236));
    QPainter painter(&shot);
    painter.fillRect(QRect(0, 0, size.width(), 28), QColor(40, 90, 160));
    for (int line = 0; line * 18 + 40 < size.height(); ++line)
        painter.drawText(12, 52 + line * 18, QStringLiteral("Amplifier wiring, step %1: run the power lead").arg(line));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    shot.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The six pictures of an ordinary post, by number.
const std::string& OrdinaryPicture(int picture) {
    static const std::string pictures[] = {
        OrdinaryPhoto({1024, 768}, false), OrdinaryPhoto({1024, 768}, false), OrdinaryPhoto({1024, 768}, false),
        OrdinaryPhoto({1024, 768}, true),  OrdinaryScreenshot({800, 600}),    OrdinaryScreenshot({800, 600}),
    };
    return pictures[picture % 6];
}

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
        // Seconds to minutes of work each: 249,000 scans in 3.7 MB, 1 GB of
        // data in 1 MB, codes standing for 3.8 billion pixels in 1.5 MB.
        const std::string& scans = test::ManyScanJpeg(2000, 2000, 249000);
        const std::string& inflating = test::PngInflatingPastItsRows(1, 1, 1024);
        const std::string& coding = test::GifCodingPastItsFrame(100, 100, 1'000'000);
        // The largest picture read: 768 MB of rows in 750 KB.
        const std::string& priced = test::HugePng(16000, 16000);
        http_.Get(R"(/forum/work/([a-z]+)-[0-9]+)",
                  [&scans, &inflating, &coding, &priced](const httplib::Request& req, httplib::Response& res) {
                      const std::string kind = req.matches[1].str();
                      if (kind == "scans")
                          res.set_content(scans, "image/jpeg");
                      else if (kind == "inflating")
                          res.set_content(inflating, "image/png");
                      else if (kind == "priced")
                          res.set_content(priced, "image/png");
                      else
                          res.set_content(coding, "image/gif");
                  });
        for (int picture = 0; picture < 6; ++picture)
            OrdinaryPicture(picture);
        http_.Get(R"(/forum/ordinary/([0-9]+)\.[a-z]+)", [](const httplib::Request& req, httplib::Response& res) {
            const int picture = std::stoi(req.matches[1].str());
            res.set_content(OrdinaryPicture(picture), picture % 6 < 4 ? "image/jpeg" : "image/png");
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
    std::string WorkAddress(const std::string& kind, int picture) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/forum/work/" + kind + "-" + std::to_string(picture);
    }
    std::string OrdinaryAddress(int picture) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/forum/ordinary/" + std::to_string(picture) +
               (picture % 6 < 4 ? ".jpg" : ".png");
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
// whole; 2, those whose bytes make their decoders work far past their
// pixels: 8 each of the many-scan JPEGs, the inflating PNGs and the GIFs
// coding past their frame; 3 and 4, 8 and 80 PNGs of the largest size read.
std::string WorstPost(int post) {
    std::string html = "<p>Pictures of the install:</p>";
    const auto add = [&html](const std::string& address) {
        html += "<img src=\"" + address + "\" width=1 height=1><br>";
    };
    if (post >= 3) {
        for (int i = 0; i < (post == 3 ? 8 : 80); ++i)
            add(Server->WorkAddress("priced", i));
        return html;
    }
    for (int i = 0; i < 8; ++i) {
        if (post == 0) {
            add(Server->WorstAddress("progressive", i));
        } else if (post == 1) {
            add(Server->WorstAddress("largest", i));
            add(Server->WorstAddress("held", i));
        } else {
            for (const char* kind : {"scans", "inflating", "coding"})
                add(Server->WorkAddress(kind, i));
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
    double cpuMs = 0;
    double keptMB = 0;
    TPictureCounts counts;
    for (auto _ : state) {
        malloc_trim(0);
        const std::optional<long long> before = test::ResidentBytesNow();
        ThvDiskCache cache;
        cache.SetFolder(Home->Path() + "worst-" + std::to_string(++caches) + "/");
        auto loader = std::make_shared<ThvPostImageLoader>(cache);
        const double cpuStart = bench::ProcessCpuMilliseconds();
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
                counts = shown.Counts();
                accountedMB = static_cast<double>(counts.PeakBytes) / (1 << 20);
            } else {
                view->setHtml(QString::fromStdString(html));
                view->document()->size();
                RunEventsFor(closedAfterMs);
                counts = shown.Counts();
                accountedMB = static_cast<double>(counts.PeakBytes) / (1 << 20);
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
        cpuMs = bench::ProcessCpuMilliseconds() - cpuStart;
        riseMB = rise ? static_cast<double>(*rise) / (1 << 20) : -1;
        // What the process still holds once the post is gone and its
        // workers are idle.
        const std::optional<long long> after = test::ResidentBytesNow();
        keptMB = before && after ? static_cast<double>(*after - *before) / (1 << 20) : -1;
        loader->Close();
    }
    state.counters["rise_MB"] = riseMB;
    state.counters["bound_MB"] = static_cast<double>(limits.MaxPageBytes + limits.MaxDecodingBytes) / (1 << 20);
    state.counters["accounted_peak_MB"] = accountedMB;
    state.counters["kept_MB"] = keptMB;
    // The last iteration's: the post's decodes, the loading, the layout.
    state.counters["cpu_ms"] = cpuMs;
    // The page's decodes (left open: all of them; closed: those over by
    // then) and their processor time, against the page's.
    state.counters["decodes"] = counts.Decodes;
    state.counters["decoded"] = counts.Decoded;
    state.counters["decode_cpu_ms"] = counts.DecodeCpuMs;
    state.counters["page_cpu_ms"] = static_cast<double>(limits.MaxPageDecodeCpu.count());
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
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({3, 300})
    ->Args({4, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// An ordinary post (see the top): the time is the wall time from showing
// it until its last picture is shown; the window thread's longest block
// and the processor time of the whole process are counters.
void BM_OrdinaryPicturesPost(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    std::string html = "<p>The amplifier rack, before and after:</p>";
    for (int picture = 0; picture < 6; ++picture)
        html += "<p><img src=\"" + Server->OrdinaryAddress(picture) + "\"></p>";
    int caches = 0;
    const auto freshCache = [&caches] {
        auto cache = std::make_unique<ThvDiskCache>();
        cache->SetFolder(Home->Path() + "ordinary-" + std::to_string(++caches) + "/");
        return cache;
    };
    std::unique_ptr<ThvDiskCache> cache = freshCache();
    if (cached) {
        ThvPostImageLoader filling(*cache);
        std::string stream;
        for (int picture = 0; picture < 6; ++picture)
            filling.Load(Server->OrdinaryAddress(picture), stream);
    }
    for (auto _ : state) {
        if (!cached)
            cache = freshCache();
        auto loader = std::make_shared<ThvPostImageLoader>(*cache);
        QTextBrowser view;
        view.resize(900, 700);
        TDocumentPictures& shown = ShowPostPictures(*view.document(), loader);
        view.show();
        const double cpuStart = bench::ProcessCpuMilliseconds();
        const bench::TWindowThreadBlocks blocks = bench::MeasureWindowThread(
            [&] {
                view.setHtml(QString::fromStdString(html));
                view.document()->size();
            },
            [&] { return shown.Pending() == 0; });
        state.SetIterationTime(blocks.WallMs / 1000.0);
        bench::AddAveragedCounter(state, "longest_ms", blocks.LongestMs);
        bench::AddAveragedCounter(state, "cpu_ms", bench::ProcessCpuMilliseconds() - cpuStart);
        bench::AddAveragedCounter(state, "decoded", shown.Counts().Decoded);
        loader->Close();
    }
}
// First seen (0) or seen again (1).
BENCHMARK(BM_OrdinaryPicturesPost)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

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
