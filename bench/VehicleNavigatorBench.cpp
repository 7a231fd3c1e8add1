// Rebuilding the Vehicles navigator for the current vehicle while keeping the
// user's view (RebuildVehicleBranches), for attribute trees of 500, 5,000
// and 20,000 categories, with a tenth of the nodes collapsed and a few
// selected. Collapsed and selected nodes are found again through the frame's
// index of nodes by their data, so the rebuild grows linearly; the fitted
// complexity is reported. Runs against the stand-in server on loopback (the
// vehicle selection and the structure load), offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/core/dmApplication.h"
#include "app/kit/TaskDialog.h"
#include "navigation/NavigatorNodes.h"
#include "navigation/NavigatorWidgets.h"
#include "navigation/fVehicleCategories.h"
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

// Replaces the vehicle's attribute categories by Count generated ones, ten
// below each, each with content.
void GenerateCategories(ThvAttributeCategoryList& categories, int count) {
    categories.Clear();
    std::vector<ThvAttributeCategoryList*> level{&categories};
    int made = 0;
    while (made < count) {
        std::vector<ThvAttributeCategoryList*> next;
        for (ThvAttributeCategoryList* list : level)
            for (int i = 0; i < 10 && made < count; ++i) {
                ThvAttributeCategory* category = list->Add();
                category->SetCategoryId(100000 + made);
                category->SetCategory("Category " + std::to_string(made));
                category->SetHasAttributes(true);
                next.push_back(&category->Categories());
                ++made;
            }
        level = std::move(next);
    }
}

void BM_RebuildVehicleBranches(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TVehicleCategoriesFrame frame;
    frame.resize(305, 600);
    frame.RebuildTree();
    ThvAttributeCategory* root = World().Data->GetAttributeStructure()->Categories().GetItem(0);
    GenerateCategories(root->Categories(), count);
    frame.RebuildVehicleBranches();
    // The user's view: every tenth node collapsed, three selected.
    int index = 0;
    std::vector<QTreeWidgetItem*> nodes;
    frame.CategoryTree()->ForEachItem([&](QTreeWidgetItem* node) { nodes.push_back(node); });
    for (QTreeWidgetItem* node : nodes)
        if (++index % 10 == 0 && node->childCount() > 0)
            node->setExpanded(false);
    frame.CategoryTree()->clearSelection();
    for (size_t i = 1; i < nodes.size(); i += nodes.size() / 3)
        nodes[i]->setSelected(true);
    for (auto _ : state)
        frame.RebuildVehicleBranches();
    int total = 0;
    frame.CategoryTree()->ForEachItem([&](QTreeWidgetItem*) { ++total; });
    state.counters["nodes"] = total;
    state.SetComplexityN(count);
}
BENCHMARK(BM_RebuildVehicleBranches)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oAuto);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    TWorld& world = World();
    world.Home = std::make_unique<test::TestHome>();
    world.DataFolder = test::MakeTempFolder("torvane-bench-navigator-");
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
