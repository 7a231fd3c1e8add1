// Downloads of a 50 MB document from the stand-in documents host on loopback:
// through the document locator and, in the same run, with a bare libcurl
// transfer into a file, so the ratio of the two shows the locator's overhead.
// Also the disk cache's look-ups and index load at 250 entries.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "guide/core/hvDocumentPaths.h"
#include "server/DocumentsHost.h"
#include "server/SeedFolders.h"
#include "server/StandInServer.h"
#include "tests/support/TestHome.h"
#include "utils/hvDiskCache.h"
#include "utils/kbxMiscFuncs.h"

using namespace torvane;

namespace {

// Decimal megabytes, 50,000,000 bytes. The number is part of the requested file's name and the
// basis of the reported throughput, so both downloads follow a change made here.
constexpr std::int64_t kDocumentSize = 50ll * 1000 * 1000;

// The stand-in's HTTP side with the documents host and its made-up files.
struct DocumentsHost {
    // Members are destroyed in reverse order, so the server and the dispatcher are gone before
    // Home, whose path the database folder lies under.
    test::TestHome Home;
    std::shared_ptr<server::TServerDispatcher> Dispatcher;
    std::unique_ptr<server::TStandInServer> Http;
    std::string Folder;

    DocumentsHost() {
        Home.WriteConfig(test::DefaultTestConfig());
        Folder = Home.Path() + "server/";
        auto database = std::make_shared<server::TServerDatabase>(Folder, server::StandInSeedFolder());
        Dispatcher = std::make_shared<server::TServerDispatcher>("bench-password", database);
        Http = std::make_unique<server::TStandInServer>(Dispatcher);
        server::RegisterDocumentsHostTestFiles(Http->Http());
        server::RegisterSampleDocumentsHost(Http->Http(), server::StandInSeedFolder());
        // The port is read from the server only after this call, so the config carrying it is
        // written afterwards, to a second file that TORVANE_CONFIG then names in place of any
        // earlier value.
        Http->Start({});
        const std::string config = Home.Path() + "bench.conf";
        StringToFile(config, test::DefaultTestConfig(Http->Port()));
        setenv("TORVANE_CONFIG", config.c_str(), 1);
    }
    ~DocumentsHost() { Http->Stop(); }

    std::string Url() const {
        return "http://127.0.0.1:" + std::to_string(Http->Port()) + "/Documents/Vehicle/sized-" +
               std::to_string(kDocumentSize) + ".bin";
    }
};

// Built on the first call and shared by both download benchmarks, so they use one server. A run
// filtered to the disk cache benchmarks never starts it.
DocumentsHost& Host() {
    static DocumentsHost host;
    return host;
}

void BM_DocumentPathsDownload(benchmark::State& state) {
    DocumentsHost& host = Host();
    ThvDocumentPaths paths{TDocumentPathsHost{}};
    const std::string folder = host.Home.Path() + "content/Documents/Vehicle/";
    const std::string name = "sized-" + std::to_string(kDocumentSize) + ".bin";
    for (auto _ : state) {
        if (!paths.Download(ThvDocumentPaths::VehicleDocument, name, folder))
            state.SkipWithError("download failed");
    }
    // Five iterations of 50,000,000 bytes give 250,000,000 bytes, divided by wall time because of
    // UseRealTime; CPU time would leave out the waits on the socket.
    state.SetBytesProcessed(state.iterations() * kDocumentSize);
}
BENCHMARK(BM_DocumentPathsDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// fwrite returns whole items, and libcurl expects bytes, hence the multiplication. A short write
// gives a smaller number than libcurl passed in, which makes the transfer fail.
std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

// The baseline: one bare libcurl transfer into a file, handle made per call
// as the locator makes its client per download.
void BM_BareLibcurlDownload(benchmark::State& state) {
    DocumentsHost& host = Host();
    const std::string target = host.Home.Path() + "bare.bin";
    for (auto _ : state) {
        std::FILE* file = std::fopen(target.c_str(), "wb");
        CURL* curl = curl_easy_init();
        // libcurl copies string options, so the temporary string may die at the end of this
        // statement.
        curl_easy_setopt(curl, CURLOPT_URL, host.Url().c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
        if (curl_easy_perform(curl) != CURLE_OK)
            state.SkipWithError("transfer failed");
        curl_easy_cleanup(curl);
        // Closing flushes what stdio still buffers, so the timed iteration includes handing the
        // last bytes to the system.
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * kDocumentSize);
}
BENCHMARK(BM_BareLibcurlDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

struct CacheFolder {
    std::string Folder = test::MakeTempFolder("torvane-bench-cache-");
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~CacheFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Folder, ec);
    }
};

void FillCache(ThvDiskCache& cache, const std::string& folder) {
    cache.SetFolder(folder);
    cache.SetIndexFileName("cache.dat");
    for (int i = 0; i < 250; ++i)
        cache.Put("http://127.0.0.1/forum/images/post-" + std::to_string(i) + ".jpg", "x");
}

void BM_DiskCacheGet(benchmark::State& state) {
    CacheFolder folder;
    ThvDiskCache cache;
    FillCache(cache, folder.Folder);
    int i = 0;
    for (auto _ : state) {
        // The entries were stored under lower-case URLs and are asked for in upper case. Building
        // the string is timed along with the look-up.
        benchmark::DoNotOptimize(cache.Get("HTTP://127.0.0.1/FORUM/IMAGES/POST-" + std::to_string(i) + ".JPG"));
        // 97 and 250 share no factor, so the steps 0, 97, 194, 41 and so on visit all 250 entries
        // before one repeats.
        i = (i + 97) % 250;
    }
}
BENCHMARK(BM_DiskCacheGet);

void BM_DiskCacheLoadIndex(benchmark::State& state) {
    CacheFolder folder;
    {
        // The filling cache lives only in this block, so the timed loop has just the saved files
        // to start from.
        ThvDiskCache cache;
        FillCache(cache, folder.Folder);
        cache.Save();
    }
    for (auto _ : state) {
        // A new cache per iteration makes each load start empty; its construction and destruction
        // are timed too.
        ThvDiskCache cache;
        cache.SetFolder(folder.Folder);
        cache.SetIndexFileName("cache.dat");
        cache.Load();
        benchmark::DoNotOptimize(cache.Count());
    }
}
BENCHMARK(BM_DiskCacheLoadIndex);

} // namespace

BENCHMARK_MAIN();
