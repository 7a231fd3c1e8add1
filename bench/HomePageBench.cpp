// The home page shown with the worst pages made for it, through the page
// itself (THomePage: read or fetched and bounded on a worker, shown in its
// view, its own pictures decoded on workers):
//   0  from the web: one paragraph of 16 MB, as much as a fetch brings;
//   1  from the web: the hostile look pages one after the other (thousands
//      of font faces, marks, style sheets at the caps over deep elements);
//   2  local: a page of 200 huge pictures of its folder (PNGs of 5,580 x
//      5,580 pixels, small files), 32 linked sheets of 256 KB each importing
//      more, and every file a page must never read named as a sheet, an
//      import and a picture, a hundred times over (pipes, 2 GB sparse files,
//      links to devices, files beside the folder);
//   3  local: the same page grown to the size cap (16 MB) by one paragraph,
//      which the bound cuts, pictures and all.
// Reports the window thread's longest block (the time; WindowThreadBlocks.h)
// from the navigation until the page is shown and its pictures are in and
// laid out, the process's processor time meanwhile (every thread: the read,
// the bound, the decodes), how far its memory rose and its peak.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <time.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/kit/BackgroundWork.h"
#include "app/kit/DocumentPictures.h"
#include "app/kit/PageView.h"
#include "app/shell/fHome.h"
#include "support/BenchSupport.h"
#include "support/WindowThreadBlocks.h"
#include "tests/support/HostilePages.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/HostileRichText.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TestHome.h"

namespace torvane {
namespace {

constexpr std::size_t kPageBytes = std::size_t(16) << 20;

std::string Grown(std::string text, const std::string& piece, std::size_t bytes) {
    while (text.size() + piece.size() <= bytes)
        text += piece;
    return text;
}

// The content host: the client home and /worst/<n>.htm, the web's pages.
class TWorstPageServer {
public:
    TWorstPageServer() {
        pages_.push_back("<p>" + test::OneParagraph(kPageBytes - 64) + "</p>");
        std::string looks;
        for (const test::THostileRichText& page : test::HostileLookPages())
            looks += page.Html;
        pages_.push_back(looks);
        http_.Get("/client_homes/2/qar/index.asp", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<p>Welcome</p>", "text/html");
        });
        http_.Get(R"(/worst/([0-9]+)\.htm)", [this](const httplib::Request& req, httplib::Response& res) {
            res.set_content(pages_.at(std::stoul(req.matches[1].str())), "text/html");
        });
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TWorstPageServer() {
        http_.stop();
        thread_.join();
    }
    int Port() const { return port_; }
    QUrl Page(int page) const {
        return QUrl(QString::fromStdString("http://127.0.0.1:" + std::to_string(port_) + "/worst/" +
                                           std::to_string(page) + ".htm"));
    }

private:
    std::vector<std::string> pages_;
    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
};

// Writes the worst local page into Folder (a hostile page folder), grown to
// the size cap or not, and answers its address.
QUrl WriteWorstLocalPage(const std::string& folder, bool grown) {
    const std::string& huge = test::HugePng(5580, 5580);
    std::string page = "<html><head>";
    for (int sheet = 0; sheet < 32; ++sheet) {
        const std::string name = "sheet-" + std::to_string(sheet) + ".css";
        std::string css = "@import url(sheet-" + std::to_string(sheet + 1) + ".css);\n";
        for (int rule = 0; css.size() < (std::size_t(256) << 10) - 64; ++rule)
            css += "div p span b.c" + std::to_string(rule) + " { color: #" + std::to_string(100000 + rule % 800000) +
                   "; margin: 1px }\n";
        test::WriteTextFile(folder + name, css);
        page += "<link rel=\"stylesheet\" href=\"" + name + "\">";
    }
    page += "</head><body><p>begin</p>";
    for (int picture = 0; picture < 200; ++picture) {
        const std::string name = "huge-" + std::to_string(picture) + ".png";
        test::WriteTextFile(folder + name, huge);
        page += "<img src=\"" + name + "\">";
    }
    for (int round = 0; round < 100; ++round)
        for (const std::string& address : test::HostilePageAddresses(folder))
            if (address.rfind("http", 0) != 0)
                page += "<style>@import url(" + address + ");</style><img src=\"" + address + "\">";
    if (grown)
        page = Grown(page, "Disconnect the battery before removing the radio. ", kPageBytes - 16);
    const std::string name = grown ? "worst-grown.htm" : "worst.htm";
    test::WriteTextFile(folder + name, page + "</body></html>");
    return QUrl::fromLocalFile(QString::fromStdString(folder + name));
}

double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

TWorstPageServer* Server = nullptr;
std::string* Folder = nullptr;

void BM_WorstHomePage(benchmark::State& state) {
    const int page = static_cast<int>(state.range(0));
    const QUrl address = page < 2 ? Server->Page(page) : WriteWorstLocalPage(*Folder, page == 3);
    double riseMB = 0;
    double cpuMs = 0;
    bool cut = false;
    int decoded = 0;
    for (auto _ : state) {
        THomePage home;
        home.resize(900, 700);
        home.show();
        // The client home first, as the program starts.
        bool shown = false;
        QObject::connect(&home, &THomePage::DocumentComplete, [&shown] { shown = true; });
        bench::MeasureWindowThread([] {}, [&] { return shown; });
        shown = false;
        const auto pending = [&home] {
            const TDocumentPictures* pictures = TDocumentPictures::Of(*home.WebBrowser()->document());
            return pictures ? pictures->Pending() : 0;
        };
        const double cpuStart = ProcessCpuMs();
        const std::optional<long long> rise = test::PeakResidentRise([&] {
            const bench::TWindowThreadBlocks blocks =
                bench::MeasureWindowThread([&] { home.Navigate(address); },
                                           [&] {
                                               if (!shown)
                                                   return false;
                                               home.WebBrowser()->document()->size();
                                               return pending() == 0;
                                           });
            bench::ReportWindowThread(state, blocks);
        });
        cpuMs = ProcessCpuMs() - cpuStart;
        riseMB = rise ? static_cast<double>(*rise) / (1 << 20) : -1;
        cut = home.WebBrowser()->toPlainText().endsWith(kPageCutNotice);
        if (const TDocumentPictures* pictures = TDocumentPictures::Of(*home.WebBrowser()->document()))
            decoded = pictures->Counts().Decoded;
    }
    state.counters["cpu_ms"] = cpuMs;
    state.counters["rise_MB"] = riseMB;
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
    state.counters["cut"] = cut ? 1 : 0;
    state.counters["pictures"] = decoded;
}
BENCHMARK(BM_WorstHomePage)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
} // namespace torvane

int main(int argc, char** argv) {
    torvane::bench::UseOffscreenPlatform();
    torvane::bench::TTimedApplication application(argc, argv);
    torvane::TWorstPageServer server;
    torvane::test::TestHome home;
    home.WriteConfig(torvane::test::DefaultTestConfig(server.Port()));
    QTemporaryDir dir;
    std::string folder = torvane::test::MakePageFolder(dir.path().toStdString());
    torvane::THomePage::LocalFolderHook = [folder] { return folder; };
    torvane::Server = &server;
    torvane::Folder = &folder;
    torvane::bench::RunBenchmarks(argc, argv);
    torvane::THomePage::LocalFolderHook = nullptr;
    return 0;
}
