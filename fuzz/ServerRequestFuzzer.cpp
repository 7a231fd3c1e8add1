// A whole request to the stand-in server: the input is an inner frame
// (docs/wire.md, "Inner frame"), sealed here with the envelope so that the
// fuzzer reaches everything behind the tag check: the inner header, the replay
// guard, the dispatcher, the generated server tables, the real services and
// their SQLite database (a fresh copy of the seeds per process).
//
// Where the input reaches them, the request id and time (bytes 18 to 41) are
// replaced by a fresh id and the current time, so that the replay guard
// admits the request; shorter inputs go in as they are. The session
// {F0220000-0000-4000-8000-000000000001} is open for the demo user.
//
// Every request must be answered with a reply frame that the client side can
// open: a response, or a fault with a class name. Anything else (a crash, a
// sanitizer report, an exception leaving the dispatcher, an empty or
// unreadable reply) is a finding.
//
// With TORVANE_FUZZ_SEEDS=<folder> the initialisation writes the inner frames
// of a few real calls there first, as a seed corpus.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/remoting/transport/ROBinMessage.h"
#include "platform/remoting/transport/ROChannel.h"
#include "platform/remoting/transport/ROSOAPMessage.h"
#include "remote/forums/hvForums_Intf.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "remote/users/hvUsers_Intf.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "server/SeedFolders.h"
#include "server/ServerServices.h"

using namespace torvane;

namespace {

constexpr const char* kPassword = "fuzz-envelope-password";
constexpr const char* kSession = "{F0220000-0000-4000-8000-000000000001}";
constexpr std::size_t kRequestIdOffset = 2 + 16;
constexpr std::size_t kTimeOffset = kRequestIdOffset + 16;

struct TWorld {
    std::string Folder;
    std::shared_ptr<server::TServerDispatcher> Dispatcher;
    std::shared_ptr<TROAESEncryptionEnvelope> Envelope;
    std::uint64_t Counter = 0;
};

TWorld& World() {
    static TWorld world;
    return world;
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "finding: %s\n", what.c_str());
    std::abort();
}

// Takes the frames proxies send, without envelope, and answers none.
class TCaptureChannel : public TROTransportChannel {
public:
    explicit TCaptureChannel(std::string folder) : folder_(std::move(folder)) {}
    TROBytes SendRequest(std::span<const std::uint8_t> request) override {
        // The outer header without envelopes is 6 bytes; the rest is the inner frame.
        std::ofstream out(folder_ + "/seed-" + std::to_string(++count_), std::ios::binary);
        out.write(reinterpret_cast<const char*>(request.data() + 6), static_cast<std::streamsize>(request.size() - 6));
        throw EROTransportError("captured");
    }
    std::string TargetText() const override { return "capture"; }

private:
    std::string folder_;
    int count_ = 0;
};

template <class F> void Capture(F call) {
    try {
        call();
    } catch (const std::exception&) {
    }
}

void WriteSeeds(const std::string& folder) {
    std::filesystem::create_directories(folder);
    auto channel = std::make_shared<TCaptureChannel>(folder);
    auto binary = std::make_shared<TROBinMessage>();
    auto soap = std::make_shared<TROSOAPMessage>();
    for (const IROMessage& message : {IROMessage(binary), IROMessage(soap)}) {
        auto users = CohvUserServices::Create(message, channel);
        auto vehicles = CohvVehicleServices::Create(message, channel);
        auto scheduling = CohvSchedulingServices::Create(message, channel);
        auto forums = CohvForumServices::Create(message, channel);
        Capture([&] {
            hvLoginInfo5 login;
            login.Username = "demo";
            login.Password = "demo";
            std::unique_ptr<hvLoginResult19> result;
            users->Login25(&login, result);
        });
        Capture([&] { users->ReLogin(kSession, "demo", "demo"); });
        Capture([&] {
            std::unique_ptr<hvVehicleMakeArray> makes;
            vehicles->GetVehicleMakes3(kSession, makes);
        });
        Capture([&] {
            hvVehicleRequest9 request;
            request.VehicleId = 409;
            request.VehicleDetails = request.AttributeValues = request.LocalValues = request.Documents = true;
            std::unique_ptr<hvVehicleResult12> values;
            vehicles->GetVehicleValues14(kSession, &request, values);
        });
        Capture([&] { vehicles->SetLocalAttributeValue(kSession, 409, 100, "fuzz"); });
        Capture([&] {
            int32_t id = 0;
            vehicles->GetCompanyVehicleId(kSession, 1, "10045", id);
        });
        Capture([&] {
            hvStructureRequest3 request;
            std::unique_ptr<hvStructureResult4> structures;
            vehicles->GetMultipleStructures4(kSession, &request, structures);
        });
        Capture([&] {
            std::unique_ptr<hvInstallBayArray> bays;
            scheduling->GetInstallBays(kSession, bays);
        });
        Capture([&] {
            std::unique_ptr<hvScheduledInstall5Array> installs;
            scheduling->GetScheduledInstalls5(kSession, 45000, 46000, installs);
        });
        Capture([&] {
            std::unique_ptr<hvForumCategoryArray> categories;
            forums->GetCategories(kSession, true, categories);
        });
    }
}

void CheckReply(const TROBytes& reply) {
    if (reply.empty())
        Fail("an empty reply");
    TRODecodedFrame frame;
    try {
        frame = ROFrame::Decode(reply, {World().Envelope});
    } catch (const std::exception& error) {
        Fail(std::string("a reply that does not open: ") + error.what());
    }
    if (frame.Header.Kind == TROMessageKind::Request)
        Fail("a reply of the request kind");
    if (frame.Header.Kind == TROMessageKind::Exception && frame.Header.FaultName.empty())
        Fail("a fault without a class name");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TWorld& world = World();
    char pattern[] = "/tmp/torvane-fuzz-server-XXXXXX";
    if (!mkdtemp(pattern))
        Fail("no temporary folder");
    world.Folder = pattern;
    auto database = std::make_shared<server::TServerDatabase>(world.Folder, server::StandInSeedFolder());
    world.Dispatcher = std::make_shared<server::TServerDispatcher>(kPassword, database);
    const std::shared_ptr<server::TServerSessions> sessions = server::RegisterServerServices(*world.Dispatcher);
    server::TServerSession demo;
    demo.UserId = 1;
    demo.CompanyId = 1;
    demo.Username = "demo";
    demo.CanAdmin = demo.CanEdit = demo.CanSelect = demo.CanLocal = true;
    if (!sessions->Revive(kSession, demo))
        Fail("the fuzz session cannot be opened");
    world.Envelope = std::make_shared<TROAESEncryptionEnvelope>(kPassword);
    if (const char* seeds = std::getenv("TORVANE_FUZZ_SEEDS"))
        WriteSeeds(seeds);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(World().Folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TWorld& world = World();
    TROBytes inner(data, data + size);
    if (inner.size() >= kTimeOffset + 8) {
        // A request id of our own, never the same twice, and the time now.
        std::uint64_t counter = ++world.Counter;
        for (int i = 0; i < 8; ++i)
            inner[kRequestIdOffset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(counter >> (8 * i));
        inner[kRequestIdOffset + 8] = 0xF0;
        const std::int64_t now = ROFrame::NowMilliseconds();
        for (int i = 0; i < 8; ++i)
            inner[kTimeOffset + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(static_cast<std::uint64_t>(now) >> (8 * i));
    }
    // The outer header with the one envelope, then the sealed inner frame.
    TROBytes frame = {'T', 'V', 'R', 'M', ROFrame::kVersion, 1, 3, 'A', 'E', 'S'};
    const TROBytes aad = frame;
    const TROBytes sealed = world.Envelope->Wrap(inner, aad);
    frame.insert(frame.end(), sealed.begin(), sealed.end());
    TROBytes reply;
    try {
        reply = world.Dispatcher->DispatchRequest(frame);
    } catch (const std::exception& error) {
        Fail(std::string("the dispatcher raised: ") + error.what());
    } catch (...) {
        Fail("the dispatcher raised something");
    }
    CheckReply(reply);
    return 0;
}
