// Remote calls on loopback: the round trip of an empty call (HTTP and
// in-process), a real small call with a body (the vehicle makes after login,
// through the session manager, the location's channel and message and the
// generated proxy, against the stand-in's sample data), and compress + encrypt
// + send of a 5 MiB body with the share of each stage. BM_CompressBody packs
// and unpacks one small body with fresh and with kept zlib streams, for the
// size below which bodies go plain; the 5 MiB compression runs at zlib's
// default level (-1) and at the fastest (1).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/TorvaneConfig.h"
#include "platform/remoting/transport/ROBinMessage.h"
#include "platform/remoting/transport/RODLLChannel.h"
#include "platform/remoting/transport/ROHTTPChannel.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"
#include "remote/vehicles/hvVehicleList.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "server/ServerDatabase.h"
#include "server/ServerServices.h"
#include "server/StandInServer.h"
#include "support/BenchSupport.h"
#include "support/StandInBenchServer.h"

using namespace torvane;

namespace {

constexpr const char* kPassword = "benchmark-envelope-password";
constexpr std::size_t kBodySize = 5 << 20;
constexpr std::size_t kChunk = 524288;

struct Fixture {
    std::shared_ptr<server::TServerDispatcher> Dispatcher;
    std::unique_ptr<server::TStandInServer> Http;
    std::atomic<int> Uploads{0}; // Upload calls that reached the operation

    Fixture() {
        Dispatcher = std::make_shared<server::TServerDispatcher>(kPassword, nullptr);
        Dispatcher->RegisterOperation("Bench", "Ping", [](server::TServerCall&) {});
        Dispatcher->RegisterOperation("Bench", "Upload", [this](server::TServerCall& call) {
            ++Uploads;
            std::unique_ptr<TROBinaryMemoryStream> data;
            call.Request.ReadBinary("Data", data);
            call.Response.WriteInteger("Size", data ? static_cast<int32_t>(data->Size()) : 0);
        });
        Http = std::make_unique<server::TStandInServer>(Dispatcher);
        Http->Start({});
        RegisterInProcessServer(Dispatcher);
    }
    ~Fixture() {
        UnregisterInProcessServer(Dispatcher.get());
        Http->Stop();
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

std::shared_ptr<TROBinMessage> MakeMessage() {
    auto message = std::make_shared<TROBinMessage>();
    message->CompressionBufferSize = kChunk;
    message->Envelopes().Add().Envelope = std::make_shared<TROAESEncryptionEnvelope>(kPassword);
    return message;
}

// Text-like data that compresses about as well as the service's records.
const std::string& Body() {
    static const std::string body = [] {
        std::string text;
        text.reserve(kBodySize);
        for (int i = 0; text.size() < kBodySize; ++i)
            text += "vehicle " + std::to_string(i * 7919 % 100003) + " make Alder model Brisk year " +
                    std::to_string(1995 + i % 30) + " trim " + std::to_string(i % 13) + " price " +
                    std::to_string((i * 31337) % 99999) + ".99\n";
        text.resize(kBodySize);
        return text;
    }();
    return body;
}

void Call(TROMessage& message, TROTransportChannel& channel, const char* operation, const TROBinaryMemoryStream* data) {
    message.InitializeRequestMessage(&channel, "Bench", "Bench", operation);
    if (data)
        message.WriteBinary("Data", data);
    message.Finalize();
    channel.Dispatch(message);
    message.FreeStream();
}

void ReportMemory(benchmark::State& state) { state.counters["max_rss_MiB"] = bench::PeakResidentMegabytes(); }

void BM_EmptyCallHTTP(benchmark::State& state) {
    Fixture& f = Shared();
    auto channel = std::make_shared<TROHTTPChannel>();
    channel->SetTargetURL(f.Http->ServiceURL());
    auto message = MakeMessage();
    for (auto _ : state)
        Call(*message, *channel, "Ping", nullptr);
    state.SetItemsProcessed(state.iterations());
    ReportMemory(state);
}
BENCHMARK(BM_EmptyCallHTTP)->Unit(benchmark::kMicrosecond);

void BM_EmptyCallInProcess(benchmark::State& state) {
    Shared();
    auto channel = std::make_shared<TRODLLChannel>();
    channel->SetDLLName("HalvardNode25.dll");
    auto message = MakeMessage();
    for (auto _ : state)
        Call(*message, *channel, "Ping", nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyCallInProcess)->Unit(benchmark::kMicrosecond);

// The stand-in with its services and sample data, and a session logged in to
// it as the program does after start-up.
struct ServiceFixture {
    bench::TStandInBenchServer Server{{.FolderPrefix = "torvane-bench-remoting-"}};
    ThvSessionManager Session;

    ServiceFixture() {
        Session.SetLocation(Server.ServiceURL());
        Session.Login("{6F1C2A7E-3B58-4D9A-A2E4-71C09D5B8E36}", "demo", "demo");
    }
    ~ServiceFixture() { FreeROChannelsAndMessages(); }
};

ServiceFixture& Services() {
    static ServiceFixture fixture;
    return fixture;
}

// GetVehicleMakes3 as the make list loads it: a session-checked call whose
// reply carries the sample data's makes. Counters: the reply's makes and the
// request and reply frames' sizes.
void BM_VehicleMakesCallHTTP(benchmark::State& state) {
    ServiceFixture& f = Services();
    const std::shared_ptr<IhvVehicleServices> service = CreateVehicleService(f.Session);
    std::unique_ptr<hvVehicleMakeArray> makes;
    for (auto _ : state) {
        makes.reset();
        service->GetVehicleMakes3(f.Session.GetSessionID(), makes);
    }
    if (!makes || makes->Count() == 0) {
        state.SkipWithError("no makes came back");
        return;
    }
    // The stand-in keeps no request log unless asked; one more call with the
    // log on gives the size of the request frame as it arrived.
    server::TServerDispatcher& dispatcher = f.Server.Dispatcher();
    dispatcher.EnableRequestLog();
    service->GetVehicleMakes3(f.Session.GetSessionID(), makes);
    const auto log = dispatcher.RequestLog();
    dispatcher.EnableRequestLog(false);
    if (log.empty()) {
        state.SkipWithError("the stand-in logged no request");
        return;
    }
    state.counters["makes"] = makes->Count();
    state.counters["request_bytes"] = static_cast<double>(log.back().RequestSize);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VehicleMakesCallHTTP)->Unit(benchmark::kMicrosecond);

// The stages on their own, for the shares below.
double SecondsOf(const std::function<void()>& work, int runs) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void BM_Compress5MiB(benchmark::State& state) {
    const std::string& body = Body();
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    const int level = static_cast<int>(state.range(0));
    TROZlibStreams streams;
    std::size_t packed = 0;
    for (auto _ : state)
        packed = ROCompression::CompressChunks(bytes, kChunk, level, &streams).size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
    state.counters["ratio"] = static_cast<double>(body.size()) / static_cast<double>(packed);
}
BENCHMARK(BM_Compress5MiB)->ArgName("level")->Arg(-1)->Arg(1)->Unit(benchmark::kMillisecond);

// Packing and unpacking one body of range(0) bytes, with fresh streams
// (range(1) = 0) or kept ones (1). Counter saved_bytes: what packing saves;
// compare the time with what those bytes take on the wire.
void BM_CompressBody(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(Body().data()), size);
    TROZlibStreams kept;
    TROZlibStreams* streams = state.range(1) ? &kept : nullptr;
    std::size_t packed = 0;
    for (auto _ : state) {
        const TROBytes chunks = ROCompression::CompressChunks(bytes, kChunk, -1, streams);
        packed = chunks.size();
        benchmark::DoNotOptimize(ROCompression::InflateChunks(chunks, size, size, streams));
    }
    state.counters["saved_bytes"] = static_cast<double>(size) - static_cast<double>(packed);
}
BENCHMARK(BM_CompressBody)
    ->ArgNames({"bytes", "kept"})
    ->ArgsProduct({{256, 512, 1024, 2048, 4096, 16384}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_Encrypt5MiB(benchmark::State& state) {
    TROAESEncryptionEnvelope envelope(kPassword);
    const TROBytes data(kBodySize, 0x5A);
    const TROBytes aad(6, 1);
    envelope.Wrap(data, aad); // key derivation once, outside the loop
    for (auto _ : state)
        benchmark::DoNotOptimize(envelope.Wrap(data, aad));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Encrypt5MiB)->Unit(benchmark::kMillisecond);

// One call that sends 5 MiB (the reply is small). Counters: the share of the
// client's compression and encryption of this body, of the server's side
// (opening, inflating and reading the request), and of the rest (serializing,
// framing and the HTTP transport on loopback).
void BM_Send5MiBOverHTTP(benchmark::State& state) {
    Fixture& f = Shared();
    auto channel = std::make_shared<TROHTTPChannel>();
    channel->SetTargetURL(f.Http->ServiceURL());
    auto message = MakeMessage();
    TROBinaryMemoryStream data;
    data.Bytes() = Body();

    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(Body().data()), Body().size());
    const TROBytes packed = ROCompression::CompressChunks(bytes, kChunk);
    TROAESEncryptionEnvelope envelope(kPassword);
    envelope.Wrap(packed, {});
    const double compress =
        SecondsOf([&] { benchmark::DoNotOptimize(ROCompression::CompressChunks(bytes, kChunk)); }, 3);
    const double encrypt = SecondsOf([&] { benchmark::DoNotOptimize(envelope.Wrap(packed, {})); }, 3);
    // The server's side alone: the dispatcher handles frames written as the
    // channel writes them, each under a request id of its own (the stand-in
    // refuses one it has seen).
    constexpr int kServerRuns = 3;
    message->InitializeRequestMessage(channel.get(), "Bench", "Bench", "Upload");
    message->WriteBinary("Data", &data);
    TROMessage::TSavedRequest saved = message->SaveRequest();
    std::vector<TROBytes> frames;
    for (int i = 0; i < kServerRuns; ++i)
        frames.push_back(message->WriteToStream(saved));
    message->FreeStream();
    const int uploadsBefore = f.Uploads;
    std::size_t next = 0;
    const double serverPerCall =
        SecondsOf([&] { benchmark::DoNotOptimize(f.Dispatcher->DispatchRequest(frames[next++])); }, kServerRuns);
    if (f.Uploads - uploadsBefore != kServerRuns) {
        state.SkipWithError("the server refused a request written for it");
        return;
    }

    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Call(*message, *channel, "Upload", &data);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double perCall = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodySize));
    state.counters["compress_share"] = compress / perCall;
    state.counters["encrypt_share"] = encrypt / perCall;
    state.counters["server_share"] = serverPerCall / perCall;
    state.counters["transport_rest_share"] = 1.0 - (compress + encrypt + serverPerCall) / perCall;
    state.counters["wire_MiB"] = static_cast<double>(packed.size()) / (1 << 20);
    ReportMemory(state);
}
BENCHMARK(BM_Send5MiBOverHTTP)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
