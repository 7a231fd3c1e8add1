// The product service's largest reply: reading a 10,000-element
// hvProduct4Array through the binary serializer, and a whole GetProducts2
// round trip on loopback (proxy, envelope, HTTP, the stand-in's SQLite query
// and table, and the reply read back) for a category of 10,000 products.
// Reports bytes of the reply per second and peak memory, beside
// bench_remote_records.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/remoting/ROStreamSerializer.h"
#include "platform/remoting/transport/ROBinMessage.h"
#include "platform/remoting/transport/ROHTTPChannel.h"
#include "remote/catalogue/hvProducts_Intf.h"
#include "server/CatalogueService.h"
#include "server/SeedFolders.h"
#include "server/StandInServer.h"
#include "support/BenchSupport.h"
#include "support/EncodedArrays.h"

using namespace torvane;

namespace {

// Sizes only the array encoded in memory. The SQL in Server has its own bound, i < 9999, which
// also gives 10,000 rows; change both to keep the two benchmarks comparable.
constexpr int kProductCount = 10000;
constexpr const char* kPassword = "benchmark-envelope-password";
// The SQL in Server spells this id out as 9000 for the category and its products, so the constant
// cannot be changed alone.
constexpr int kBenchCategory = 9000;

// Follows the pattern of the rows Server inserts: i = 3 gives product 100003 with part number
// PN-21 and image PN-21.JPG. The manufacturer ids differ, running from 0 to 29 here and from 100
// to 129 there.
std::unique_ptr<hvProduct4> MakeProduct(int i) {
    auto p = std::make_unique<hvProduct4>();
    p->ProductID = 100000 + i;
    p->CategoryID = kBenchCategory;
    p->ManufacturerID = i % 30;
    p->Manufacturer = "Manufacturer " + std::to_string(i % 30);
    p->PartNumber = "PN-" + std::to_string(i * 7);
    p->Description = "Two-way component speaker system, 6.5 inch, with tweeters and crossovers";
    p->CreateDate = "4/1/2009";
    p->Updatedate = "11/23/2010";
    p->Image = "PN-" + std::to_string(i * 7) + ".JPG";
    p->Instructions = "PN-" + std::to_string(i * 7) + ".PDF";
    p->ApplicationNotes = "Fits most doors without modification.";
    // One entry in the nested list, so that reading a product also has to read an inner array with
    // something in it.
    p->GetAttributeGroups()->Add(2201);
    return p;
}

// Encoded once, on the first call, which the benchmark makes before its loop, so building the
// products is not timed. The name "Products" is the one ReadArray is given later.
const std::string& Encoded() {
    static const std::string bytes = [] {
        hvProduct4Array products;
        for (int i = 0; i < kProductCount; ++i)
            products.Add(MakeProduct(i));
        return bench::EncodedArray("Products", products);
    }();
    return bytes;
}

void BM_ReadProduct4Array(benchmark::State& state) {
    const std::string& bytes = Encoded();
    TROBinaryMemoryStream stream(bytes);
    for (auto _ : state) {
        // Each pass reads the stream to the end of the array, so without going back to the start
        // the next one would find no data.
        stream.SetPosition(0);
        TROStreamSerializer s(stream);
        // Declared inside the loop, so each pass starts with no array, and freeing the 10,000
        // products counts towards its time.
        std::unique_ptr<TROArray> products;
        s.ReadArray("Products", -1, hvProduct4Array::ClassInfo(), products);
        benchmark::DoNotOptimize(products.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.counters["reply_MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
}

// The stand-in on loopback with a category of 10,000 products; every
// session id is accepted.
struct Server {
    std::string Folder;
    std::shared_ptr<server::TServerDispatcher> Dispatcher;
    std::unique_ptr<server::TStandInServer> Http;

    Server() {
        Folder =
            (std::filesystem::temp_directory_path() / ("torvane-bench-catalogue-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(Folder);
        auto database = std::make_shared<server::TServerDatabase>(Folder, server::StandInSeedFolder());
        // Both statements run in one call. n counts from 0 to 9999, so the products get ids 100000
        // to 109999, all in category 9000.
        database->ExecuteFixed(
            "INSERT INTO product_categories (category_id, parent_category_id, name, flattened_name, create_date, "
            "update_date) VALUES (9000, 0, 'Bench', 'Bench', '2009-01-01 00:00:00', '2009-01-01 00:00:00');"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) "
            "INSERT INTO products (product_id, category_id, manufacturer_id, part_number, description, image, "
            "instructions, application_notes, create_date, update_date) "
            "SELECT 100000 + i, 9000, 100 + i % 30, 'PN-' || (i * 7), "
            "'Two-way component speaker system, 6.5 inch, with tweeters and crossovers', 'PN-' || (i * 7) || '.JPG', "
            "'PN-' || (i * 7) || '.PDF', 'Fits most doors without modification.', '4/1/2009', '11/23/2010' FROM n;");
        Dispatcher = std::make_shared<server::TServerDispatcher>(kPassword, database);
        server::RegisterCatalogueServices(*Dispatcher, [](server::TServerCall&, const std::string&) {});
        Http = std::make_unique<server::TStandInServer>(Dispatcher);
        Http->Start({});
    }
    // The order matters: the server stops taking requests and lets go of the dispatcher, then the
    // dispatcher goes with its hold on the database, and only then is the folder deleted. The
    // error_code form of remove_all reports a failure without throwing out of the destructor.
    ~Server() {
        Http->Stop();
        Http.reset();
        Dispatcher.reset();
        std::error_code ec;
        std::filesystem::remove_all(Folder, ec);
    }
};

void BM_GetProducts2RoundTrip(benchmark::State& state) {
    // Static, so the seeding and start happen once, before the timed loop, and the server lasts
    // until the process exits.
    static Server server;
    auto channel = std::make_shared<TROHTTPChannel>();
    channel->SetTargetURL(server.Http->ServiceURL());
    auto message = std::make_shared<TROBinMessage>();
    message->CompressionBufferSize = 524288;
    message->Envelopes().Add().Envelope = std::make_shared<TROAESEncryptionEnvelope>(kPassword);
    std::shared_ptr<IhvProductServices> service = CohvProductServices::Create(message, channel);
    int64_t replyBytes = 0;
    // Adds up the size of every frame the message hands over. The lambda holds replyBytes by
    // reference, so no call may be made through this message once the function has returned.
    message->OnReadFromStream = [&](TROMessage&, std::span<const std::uint8_t> frame) {
        replyBytes += static_cast<int64_t>(frame.size());
    };
    int count = 0;
    for (auto _ : state) {
        std::unique_ptr<hvProduct4Array> products;
        service->GetProducts2("{00000000-0000-0000-0000-000000000001}", kBenchCategory, products);
        // A reply without an array shows as 0 in the products counter.
        count = products ? products->Count() : 0;
    }
    // Already the total of all passes, so it is not multiplied by the iterations as in
    // BM_ReadProduct4Array.
    state.SetBytesProcessed(replyBytes);
    state.counters["products"] = count;
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
}

} // namespace

BENCHMARK(BM_ReadProduct4Array)->Unit(benchmark::kMillisecond);
// The fixed count of five passes replaces the library's own search for an iteration count.
BENCHMARK(BM_GetProducts2RoundTrip)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
