// Selecting a vehicle end to end against the stand-in server on loopback, for
// a vehicle with 2,000 attribute values, 500 products and 300 documents of
// its own (plus the sample data's universal products and documents), split
// into its stages:
// - BM_SelectVehicleEndToEnd: TApplicationData::SelectVehicle, alternating
//   between two such vehicles (one GetVehicleValues14 call each time);
// - BM_SelectVehicleCall: the GetVehicleValues14 call alone through the proxy
//   (request, loopback, server, reply decoded);
// - BM_SelectVehicleDecode: decoding the reply frame alone (envelope,
//   inflating, records), the frame as the server sends it;
// - BM_SelectVehicleServer: the server's share of the call: the dispatcher
//   handling the request frame the client sends (opening it, the session
//   check, the queries, writing and packing the reply), without HTTP;
// - BM_SelectVehicleMerge: merging a decoded answer into the content
//   structures, at 1, 2, 4 and 8 times the size with the fitted complexity
//   (the merge finds categories, products, documents and attributes through
//   indexes by id, so it grows linearly).
// The call's own share is the call minus the decode. Counters: the answer's
// sizes and the process's resident peak.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "app/core/dmApplication.h"
#include "app/kit/TaskDialog.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/core/hvProductStructure.h"
#include "platform/remoting/transport/ROBinMessage.h"
#include "platform/remoting/transport/ROEncryptionEnvelope.h"
#include "platform/remoting/transport/ROMessageFrame.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"
#include "remote/vehicles/hvVehicleList.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "server/ServerDatabase.h"
#include "server/ServerServices.h"
#include "support/BenchApplication.h"
#include "support/BenchSupport.h"
#include "support/StandInBenchServer.h"

using namespace torvane;

namespace {

constexpr std::int32_t kVehicleA = 95001;
constexpr std::int32_t kVehicleB = 95002;
constexpr int kValues = 2000, kProducts = 500, kDocuments = 300;
// Attributes in the structure: enough for the largest merge.
constexpr int kAttributes = 8 * kValues;

// Two vehicles of a make of their own, each with its values, products and
// documents.
void SeedBenchmarkVehicles(server::TServerDatabase& db) {
    db.ExecuteFixed("INSERT INTO makes (make_id, name) VALUES (90, 'Benchmark')");
    db.ExecuteFixed("INSERT INTO models (model_id, make_id, name) VALUES (9001, 90, 'Loadtest')");
    db.ExecuteFixed("INSERT INTO vehicles (vehicle_id, make_id, model_id, year, body_type_id, trim, right_hand_drive, "
                    "publish, create_date, update_date) VALUES "
                    "(95001, 90, 9001, 2020, 1, 'Base', 0, 1, '1/6/2020', '3/2/2024'), "
                    "(95002, 90, 9001, 2020, 1, 'Base', 1, 1, '1/6/2020', '3/2/2024')");
    db.ExecuteFixed("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                    std::to_string(kAttributes - 1) +
                    ") INSERT INTO attributes (attribute_id, category_id, group_id, attribute_type_id, caption, "
                    "sort_order) SELECT 100000 + i, CASE i % 6 WHEN 0 THEN 10 WHEN 1 THEN 21 WHEN 2 THEN 22 "
                    "WHEN 3 THEN 31 WHEN 4 THEN 32 ELSE 40 END, 0, CASE WHEN i % 10 = 0 THEN 41 ELSE 1 END, "
                    "'Bench attribute ' || i, 1000 + i FROM n");
    db.ExecuteFixed("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                    std::to_string(kValues - 1) +
                    ") INSERT INTO attribute_values (vehicle_id, attribute_id, value) SELECT v.id, 100000 + i, "
                    "CASE WHEN i % 10 = 0 THEN '12\" X 8\"' ELSE 'WHITE/BLACK (THICK) at the ignition harness, "
                    "pin ' || (i % 24) END FROM n, (SELECT 95001 AS id UNION ALL SELECT 95002) v");
    db.ExecuteFixed("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                    std::to_string(kProducts - 1) +
                    ") INSERT INTO products (product_id, category_id, manufacturer_id, part_number, description, "
                    "link, image, instructions, application_notes, create_date, update_date) SELECT 200000 + i, "
                    "CASE i % 8 WHEN 0 THEN 11 WHEN 1 THEN 13 WHEN 2 THEN 21 WHEN 3 THEN 22 WHEN 4 THEN 23 "
                    "WHEN 5 THEN 31 WHEN 6 THEN 32 ELSE 121 END, 1 + i % 7, 'PN-' || (i * 7), "
                    "'Double DIN dash kit with harness and antenna adapter', 'http://content.test/p/' || i, "
                    "'PN-' || (i * 7) || '.JPG', 'PN-' || (i * 7) || '.PDF', 'Paint to match the dash.', "
                    "'6/1/2010', '1/8/2025' FROM n");
    db.ExecuteFixed("INSERT INTO product_fitments (product_id, model_id, first_year, last_year) "
                    "SELECT product_id, 9001, 2020, 2020 FROM products WHERE product_id >= 200000");
    db.ExecuteFixed("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                    std::to_string(kDocuments - 1) +
                    ") INSERT INTO documents (document_id, category_id, name, file_name, publish, create_date, "
                    "update_date) SELECT 300000 + i, CASE i % 5 WHEN 0 THEN 11 WHEN 1 THEN 12 WHEN 2 THEN 2 "
                    "WHEN 3 THEN 3 ELSE 4 END, 'Loadtest 2020 radio removal, step ' || i, "
                    "'LOADTEST_20_RADIO_' || i || '.PDF', 1, '3/3/2011', '1/5/2025' FROM n");
    db.ExecuteFixed("INSERT INTO document_fitments (document_id, model_id, first_year, last_year, right_hand_drive) "
                    "SELECT document_id, 9001, 2020, 2020, NULL FROM documents WHERE document_id >= 300000");
}

bench::TBenchApplication& World() { return bench::BenchApplication(); }

TApplicationData& Data() { return *World().Data; }

std::unique_ptr<hvVehicleResult12> CallVehicleValues(std::int32_t vehicleId) {
    ThvSessionManager* session = Data().GetSessionManager();
    const std::string sessionId = session->GetSessionID();
    hvVehicleRequest9 request;
    request.VehicleId = vehicleId;
    request.VehicleDetails = request.ForumTopics = request.Products = request.UniversalProducts = true;
    request.SizedProducts = request.AttributeValues = request.AllAttributes = request.Documents = true;
    request.LocalValues = session->LoginResult()->CanLocal;
    std::unique_ptr<hvVehicleResult12> values;
    CreateVehicleService(*session)->GetVehicleValues14(sessionId, &request, values);
    return values;
}

void ReportSizes(benchmark::State& state, hvVehicleResult12& values) {
    const int values_ = values.GetAttributeValues()->Count();
    const int products = values.GetProducts()->Count();
    const int documents = values.GetDocuments()->Count();
    state.counters["values"] = values_;
    state.counters["products"] = products;
    state.counters["documents"] = documents;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * (values_ + products + documents));
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
}

void BM_SelectVehicleEndToEnd(benchmark::State& state) {
    std::int32_t next = Data().CurrentVehicleId() == kVehicleA ? kVehicleB : kVehicleA;
    for (auto _ : state) {
        Data().SelectVehicle(next);
        next = next == kVehicleA ? kVehicleB : kVehicleA;
    }
    if (!Data().VehicleLoaded()) {
        state.SkipWithError("the vehicle was not loaded");
        return;
    }
    auto values = CallVehicleValues(kVehicleA);
    ReportSizes(state, *values);
}
BENCHMARK(BM_SelectVehicleEndToEnd)->Unit(benchmark::kMillisecond);

void BM_SelectVehicleCall(benchmark::State& state) {
    std::unique_ptr<hvVehicleResult12> values;
    for (auto _ : state) {
        values = CallVehicleValues(kVehicleA);
        benchmark::DoNotOptimize(values.get());
    }
    ReportSizes(state, *values);
}
BENCHMARK(BM_SelectVehicleCall)->Unit(benchmark::kMillisecond);

// The reply as the server frames it: compressed, in the envelope.
TROBytes ReplyFrame(hvVehicleResult12& values, const std::string& password) {
    auto message = std::make_shared<TROBinMessage>();
    message->CompressionBufferSize = server::TServerDispatcher::kCompressionBufferSize;
    message->Envelopes().Add().Envelope = std::make_shared<TROAESEncryptionEnvelope>(password);
    message->InitializeResponseMessage();
    message->WriteRecord("Values", &values);
    message->Finalize();
    return message->WriteToStream();
}

void BM_SelectVehicleDecode(benchmark::State& state) {
    auto answer = CallVehicleValues(kVehicleA);
    const std::string& password = World().Server->Password();
    const TROBytes frame = ReplyFrame(*answer, password);
    auto message = std::make_shared<TROBinMessage>();
    message->CompressionBufferSize = server::TServerDispatcher::kCompressionBufferSize;
    message->Envelopes().Add().Envelope = std::make_shared<TROAESEncryptionEnvelope>(password);
    for (auto _ : state) {
        message->ReadFromStream(frame);
        std::unique_ptr<hvVehicleResult12> values;
        message->ReadRecord("Values", values);
        message->FreeStream();
        benchmark::DoNotOptimize(values.get());
    }
    state.counters["reply_MB"] = static_cast<double>(frame.size()) / 1e6;
    ReportSizes(state, *answer);
}
BENCHMARK(BM_SelectVehicleDecode)->Unit(benchmark::kMillisecond);

// The request frame of CallVehicleValues's call, under a fresh request id each
// time it is written.
struct TVehicleValuesRequest {
    std::shared_ptr<TROBinMessage> Message;
    TROMessage::TSavedRequest Saved;

    explicit TVehicleValuesRequest(std::int32_t vehicleId) {
        ThvSessionManager* session = Data().GetSessionManager();
        hvVehicleRequest9 request;
        request.VehicleId = vehicleId;
        request.VehicleDetails = request.ForumTopics = request.Products = request.UniversalProducts = true;
        request.SizedProducts = request.AttributeValues = request.AllAttributes = request.Documents = true;
        request.LocalValues = session->LoginResult()->CanLocal;
        Message = std::make_shared<TROBinMessage>();
        Message->CompressionBufferSize = server::TServerDispatcher::kCompressionBufferSize;
        Message->Envelopes().Add().Envelope = std::make_shared<TROAESEncryptionEnvelope>(World().Server->Password());
        Message->InitializeRequestMessage(nullptr, "hvVehicles", "hvVehicleServices", "GetVehicleValues14");
        Message->WriteString("SessionId", session->GetSessionID());
        Message->WriteRecord("Request", &request);
        Saved = Message->SaveRequest();
    }
    TROBytes Frame() { return Message->WriteToStream(Saved); }
};

// The dispatches run on one thread apart from the window's, as a server
// worker's do (with their own heap arena, not the one the window's data
// lives in, and their own kept statements and zlib streams); an iteration's
// time is that of the dispatch alone.
class TDispatchThread {
public:
    explicit TDispatchThread(server::TServerDispatcher& dispatcher)
        : dispatcher_(dispatcher), thread_([this] { Run(); }) {}
    ~TDispatchThread() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    TROBytes Dispatch(const TROBytes& frame, double& seconds) {
        std::unique_lock lock(mutex_);
        frame_ = &frame;
        done_ = false;
        wake_.notify_all();
        wake_.wait(lock, [this] { return done_; });
        seconds = seconds_;
        return std::move(reply_);
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || frame_; });
            if (stop_)
                return;
            const auto start = std::chrono::steady_clock::now();
            reply_ = dispatcher_.DispatchRequest(*frame_);
            seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            frame_ = nullptr;
            done_ = true;
            wake_.notify_all();
        }
    }
    server::TServerDispatcher& dispatcher_;
    std::mutex mutex_;
    std::condition_variable wake_;
    const TROBytes* frame_ = nullptr;
    TROBytes reply_;
    double seconds_ = 0;
    bool done_ = false, stop_ = false;
    std::thread thread_;
};

void BM_SelectVehicleServer(benchmark::State& state) {
    TDispatchThread worker(World().Server->Dispatcher());
    TVehicleValuesRequest request(kVehicleA);
    auto dispatch = [&worker](const TROBytes& frame, double& seconds) { return worker.Dispatch(frame, seconds); };
    double seconds = 0;
    // The worker's connection prepares its statements once, as on a server
    // worker's first request.
    dispatch(request.Frame(), seconds);
    std::size_t replySize = 0;
    for (auto _ : state) {
        const TROBytes reply = dispatch(request.Frame(), seconds);
        state.SetIterationTime(seconds);
        replySize = reply.size();
        benchmark::DoNotOptimize(reply.data());
    }
    // The last reply must be the answer, not a fault.
    const TROBytes reply = dispatch(request.Frame(), seconds);
    const TRODecodedFrame opened =
        ROFrame::Decode(reply, request.Message->Envelopes().List(), server::TServerDispatcher::kMaxRequestSize * 4);
    state.counters["body_MB"] = static_cast<double>(opened.Body.size()) / 1e6;
    request.Message->ReadFromStream(reply);
    std::unique_ptr<hvVehicleResult12> values;
    request.Message->ReadRecord("Values", values);
    if (!values || !values->GetVehicleDetails() || values->GetVehicleDetails()->VehicleID != kVehicleA) {
        state.SkipWithError("the server did not answer with the vehicle");
        return;
    }
    state.counters["reply_MB"] = static_cast<double>(replySize) / 1e6;
    ReportSizes(state, *values);
}
BENCHMARK(BM_SelectVehicleServer)->UseManualTime()->Unit(benchmark::kMillisecond);

// An answer of Scale times the benchmark vehicle's size: values for the
// structure's attributes, products and documents in its categories.
std::unique_ptr<hvVehicleResult12> ScaledAnswer(int scale) {
    auto values = CallVehicleValues(kVehicleA);
    hvAttributeValueArray& attributeValues = *values->GetAttributeValues();
    hvProduct6Array& products = *values->GetProducts();
    hvDocument6Array& documents = *values->GetDocuments();
    const int baseValues = attributeValues.Count(), baseProducts = products.Count(), baseDocuments = documents.Count();
    for (int copy = 1; copy < scale; ++copy) {
        for (int i = 0; i < baseValues; ++i) {
            auto value = std::make_unique<hvAttributeValue>();
            value->AttributeID = 100000 + copy * kValues + i;
            value->Value = attributeValues.GetItems(i)->Value;
            attributeValues.Add(std::move(value));
        }
        for (int i = 0; i < baseProducts; ++i) {
            auto product =
                std::unique_ptr<hvProduct6>(static_cast<hvProduct6*>(products.GetItems(i)->Clone().release()));
            product->ProductID += copy * 1000000;
            products.Add(std::move(product));
        }
        for (int i = 0; i < baseDocuments; ++i) {
            auto document =
                std::unique_ptr<hvDocument6>(static_cast<hvDocument6*>(documents.GetItems(i)->Clone().release()));
            document->DocumentID += copy * 1000000;
            documents.Add(std::move(document));
        }
    }
    return values;
}

void BM_SelectVehicleMerge(benchmark::State& state) {
    const auto answer = ScaledAnswer(static_cast<int>(state.range(0)));
    Data().MergeVehicleValues(*std::unique_ptr<hvVehicleResult12>(
        static_cast<hvVehicleResult12*>(answer->Clone().release()))); // products and documents added once
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<hvVehicleResult12> copy(static_cast<hvVehicleResult12*>(answer->Clone().release()));
        state.ResumeTiming();
        Data().MergeVehicleValues(*copy);
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
    const int items =
        answer->GetAttributeValues()->Count() + answer->GetProducts()->Count() + answer->GetDocuments()->Count();
    state.SetComplexityN(items);
    ReportSizes(state, *answer);
}
BENCHMARK(BM_SelectVehicleMerge)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char** argv) {
    return bench::RunApplicationBenchmarks(argc, argv,
                                           {.FolderPrefix = "torvane-bench-select-", .Seed = SeedBenchmarkVehicles},
                                           [](TApplicationData& data) { data.ContentStructures().LoadStructure(); });
}
