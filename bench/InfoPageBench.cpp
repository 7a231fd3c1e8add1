// The "Vehicle" sheet of the information page: showing a vehicle of 500,
// 2,000 and 8,000 attribute values in 100 groups (with a subgroup each), then
// a search over all of them. Rows are built, filtered and turned into tree
// items each in one pass, so the time grows linearly; the fitted complexity
// is reported. Runs against the stand-in server on loopback (the vehicle
// selection and the structure load), offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/core/dmApplication.h"
#include "app/kit/TaskDialog.h"
#include "navigation/NavigatorNodes.h"
#include "navigation/fAttributeInfo.h"
#include "navigation/structures/hvAttributeStructure.h"
#include "platform/Registry.h"
#include "platform/TorvaneConfig.h"
#include "remote/users/kbxROFuncs.h"
#include "server/ServerDatabase.h"
#include "server/ServerServices.h"
#include "server/StandInServer.h"
#include "tests/support/TestHome.h"
#include "utils/kbxStringCipher.h"

using namespace torvane;

namespace {

struct TWorld {
    std::unique_ptr<test::TestHome> Home;
    std::string DataFolder;
    std::shared_ptr<server::TServerDispatcher> Dispatcher;
    std::unique_ptr<server::TStandInServer> Server;
    std::unique_ptr<TTaskDialogRecorder> Dialogs;
    std::unique_ptr<TApplicationData> Data;
};

TWorld& World() {
    static TWorld world;
    return world;
}

constexpr int kGroups = 100;
constexpr std::int32_t kTextType = 1;

// Replaces the root category's content by 100 groups, each with a subgroup,
// holding Count attributes with values between them.
void GenerateValues(ThvAttributeCategory& root, int count) {
    root.Categories().Clear();
    root.Groups().Clear();
    root.Attributes().Clear();
    std::vector<ThvAttributeList*> lists;
    for (int g = 0; g < kGroups; ++g) {
        ThvAttributeGroup* group = root.Groups().Add();
        group->SetGroupId(900000 + g);
        group->SetGroup("Group " + std::to_string(g));
        ThvAttributeGroup* inner = group->Groups().Add();
        inner->SetGroupId(950000 + g);
        inner->SetGroup("Details " + std::to_string(g));
        lists.push_back(&group->Attributes());
        lists.push_back(&inner->Attributes());
    }
    for (int i = 0; i < count; ++i) {
        ThvAttribute* attribute = lists[static_cast<std::size_t>(i) % lists.size()]->Add();
        attribute->SetAttributeId(800000 + i);
        attribute->SetAttributeTypeId(kTextType);
        attribute->SetCaption("Attribute " + std::to_string(i));
        attribute->SetValue("value " + std::to_string(i % 97));
    }
}

void BM_ShowVehicleAndSearch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ThvAttributeCategory* root = World().Data->GetAttributeStructure()->Categories().GetItem(0);
    GenerateValues(*root, count);
    QTreeWidget navigator;
    auto* node = new QTreeWidgetItem(&navigator);
    SetNodeObject(node, TNodeKind::AttributeCategory, root);
    TAttributeInfoFrame frame;
    frame.resize(760, 640);
    frame.SetHideBlanks(false);
    std::size_t shown = 0;
    for (auto _ : state) {
        frame.ShowCategories(node);
        shown = static_cast<std::size_t>(frame.VehicleGrid()->topLevelItemCount());
        // "VALUE 7" is in about one value of nine.
        frame.ShowSearchResults("value 7");
        benchmark::DoNotOptimize(frame.VehicleGrid()->topLevelItemCount());
    }
    state.counters["groups"] = static_cast<double>(shown);
    state.SetComplexityN(count);
}
BENCHMARK(BM_ShowVehicleAndSearch)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oAuto);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    TWorld& world = World();
    world.Home = std::make_unique<test::TestHome>();
    world.DataFolder = test::MakeTempFolder("torvane-bench-info-page-");
    auto database = std::make_shared<server::TServerDatabase>(world.DataFolder, TORVANE_SERVER_SEED_DIR);
    const std::string password =
        TorvaneConfig::FromText(test::DefaultTestConfig(1)).Get(TorvaneConfig::kEnvelopePassword);
    world.Dispatcher = std::make_shared<server::TServerDispatcher>(password, database);
    server::RegisterServerServices(*world.Dispatcher);
    world.Server = std::make_unique<server::TStandInServer>(world.Dispatcher);
    const int port = world.Server->Start({});
    world.Home->WriteConfig(test::DefaultTestConfig(port));
    {
        TRegistry registry(HKEY_CURRENT_USER);
        if (registry.OpenKey(std::string("\\") + kApplicationKey, true)) {
            registry.WriteString("LastUser", "demo");
            registry.WriteString("LastPassword", EncryptString("demo"));
        }
    }
    world.Dialogs = std::make_unique<TTaskDialogRecorder>();
    world.Data = std::make_unique<TApplicationData>(nullptr);
    world.Data->SelectVehicle(409);
    world.Data->SetSuppressBlankValues(false);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    world.Data.reset();
    FreeROChannelsAndMessages();
    world.Server->Stop();
    world.Server.reset();
    world.Dispatcher.reset();
    std::error_code ec;
    std::filesystem::remove_all(world.DataFolder, ec);
    world.Home.reset();
    return 0;
}
