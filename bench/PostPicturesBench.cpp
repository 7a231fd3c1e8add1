// The worst picture layout a hostile post makes: a post of many pictures
// that are small files but 5,580 x 5,580 pixels once decoded (half PNG,
// half JPEG), served by a loopback server, shown in a post's view. The
// pictures go the post view's way: the community's loader (disk cache, then
// the network) and the page's bounded decoding on workers. Reports the
// window thread's longest block (WindowThreadBlocks.h) from the page's
// first layout until every picture is in and laid out, the memory the
// decoded pictures take and the process's peak.
#include <QApplication>
#include <QTextBrowser>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/kit/DocumentPictures.h"
#include "community/core/hvPostImages.h"
#include "support/BenchSupport.h"
#include "support/WindowThreadBlocks.h"
#include "tests/support/HostilePictures.h"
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
    std::string Address(int picture) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/forum/huge/" + std::to_string(picture) +
               (picture % 2 ? ".jpg" : ".png");
    }

private:
    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
};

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
        TDocumentPictures& shown =
            TDocumentPictures::Install(*view.document(), [loader](const QUrl& address, const std::stop_token& stop) {
                std::string stream;
                loader->Load(address.toString().toStdString(), stream, [&stop] { return stop.stop_requested(); });
                return QByteArray::fromStdString(stream);
            });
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
