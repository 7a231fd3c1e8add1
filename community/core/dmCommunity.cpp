/*
 * Keeps the community objects that live as long as the application data and creates each one when
 * it is first asked for. The picture loader works on the disk cache, so asking for the loader
 * brings the cache into being and shutdown handles the loader first. When a vehicle is loaded, the
 * registered listener passes its topics here, where the subjects are shortened and the shared
 * topic list is refilled between two calls to the registered views.
 */
#include "dmCommunity.h"

#include <algorithm>

#include "app/core/AppFolders.h"
#include "app/core/DesktopAlertItems.h"
#include "app/core/VehicleContentListeners.h"
#include "community/core/ForumWebSite.h"
#include "community/core/hvCustomTopicList.h"
#include "community/core/hvForumStructure.h"
#include "community/core/hvPostImages.h"
#include "guide/core/uVehicleValues.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "utils/hvDiskCache.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

namespace {

// Only the second argument is upper-cased here, so the caller must pass the first already
// upper-cased. An empty search text is found in every string.
bool ContainsText(const std::string& upperText, const std::string& where) {
    return UpperCaseAscii(where).find(upperText) != std::string::npos;
}

} // namespace

TCommunityData::TCommunityData(TApplicationData& owner) : FOwner(owner) {}

TCommunityData::~TCommunityData() {
    // Workers may still hold the shared loader after this object is gone, and it refers to the
    // cache by reference, so it is closed before the cache is saved and freed.
    if (FPostImageLoader)
        FPostImageLoader->Close();
    // Tests the member instead of calling GetDiskCache, which would create and load an unused
    // cache just to save it.
    if (FDiskCache && !FOwner.StartupFailed()) {
        // Destructors do not let exceptions out by default: one escaping from Save would terminate
        // the program.
        try {
            FDiskCache->Save();
        } catch (...) {
            // A cache that cannot be written is only lost.
        }
    }
}

ThvDiskCache* TCommunityData::GetDiskCache() {
    if (!FDiskCache) {
        FDiskCache = std::make_unique<ThvDiskCache>();
        FDiskCache->SetFolder(AppCacheFolder());
        FDiskCache->SetIndexFileName("cache.dat");
        FDiskCache->SetCapacity(250);
        // Comes last, once folder, index name and capacity are set.
        FDiskCache->Load();
    }
    return FDiskCache.get();
}

// Creates the disk cache too when no one has asked for it yet. The caller gets a share of the
// loader, not a borrowed pointer.
std::shared_ptr<ThvPostImageLoader> TCommunityData::GetPostImageLoader() {
    if (!FPostImageLoader)
        FPostImageLoader = std::make_shared<ThvPostImageLoader>(*GetDiskCache());
    return FPostImageLoader;
}

ThvForumStructure* TCommunityData::GetForumStructure() {
    if (!FForumStructure) {
        FForumStructure = std::make_unique<ThvForumStructure>();
        FForumStructure->SetSessionManager(FOwner.GetSessionManager());
    }
    return FForumStructure.get();
}

ThvTopicSearchResults* TCommunityData::GetTopicSearchResults() {
    if (!FTopicSearchResults) {
        FTopicSearchResults = std::make_unique<ThvTopicSearchResults>();
        FTopicSearchResults->SetSessionManager(FOwner.GetSessionManager());
    }
    return FTopicSearchResults.get();
}

// Null and already registered views are ignored, so one view is not told twice about the same
// refill.
void TCommunityData::AddVehicleTopicsView(IVehicleTopicsView* View) {
    if (View && std::find(FVehicleTopicsViews.begin(), FVehicleTopicsViews.end(), View) == FVehicleTopicsViews.end())
        FVehicleTopicsViews.push_back(View);
}

// Removing a view that was not registered changes nothing.
void TCommunityData::RemoveVehicleTopicsView(IVehicleTopicsView* View) {
    FVehicleTopicsViews.erase(std::remove(FVehicleTopicsViews.begin(), FVehicleTopicsViews.end(), View),
                              FVehicleTopicsViews.end());
}

// The topic's subject is tried first; the post's subject and then its body are searched only when
// that fails.
bool TCommunityData::TopicMatchesText(const ThvTopic& Topic, const ThvThread* Thread, const std::string& Text) {
    const std::string upper = UpperCaseAscii(Text);
    if (ContainsText(upper, Topic.Subject()))
        return true;
    return Thread && (ContainsText(upper, Thread->Subject()) || ContainsText(upper, Thread->Body()));
}

void TCommunityData::LoadVehicleTopics(hvVehicle2& Vehicle, hvVehicleResult12& Values) {
    // Without the vehicle's prefix in their subjects.
    const std::string make = Vehicle.GetMake()->Make;
    const std::string model = Vehicle.GetModel()->Model;
    // Both word orders are prepared: make A, model B and year 2005 give "[A B 2005]" and "[2005 A
    // B]".
    const std::string first = Format("[%s %s %d]", make.c_str(), model.c_str(), Vehicle.Year);
    const std::string second = Format("[%d %s %s]", Vehicle.Year, make.c_str(), model.c_str());
    hvForumTopicArray& topics = *Values.GetForumTopics();
    // Edits the records in place before the list copies them, so the topics start out with the
    // short subjects. Null records are skipped.
    for (int i = 0; i < topics.Count(); ++i)
        if (hvForumTopic* topic = topics.GetItems(i))
            topic->Subject = StripSubjectPrefix(StripSubjectPrefix(topic->Subject, first), second);
    // The views showing the old topics let go of them before they are
    // freed, and show the list again however the refill ends.
    const std::vector<IVehicleTopicsView*> views = FVehicleTopicsViews;
    // Walks a copy of the registrations, so a view that adds or removes itself during a callback
    // does not invalidate the loop.
    for (IVehicleTopicsView* view : views)
        view->ReleaseVehicleTopics();
    // The destructor runs when the function is left, whether LoadFromArray returned or threw, so
    // the views look at the list only after the refill has ended.
    struct TReshow {
        const std::vector<IVehicleTopicsView*>& Views;
        ~TReshow() {
            for (IVehicleTopicsView* view : Views)
                view->VehicleTopicsRefilled();
        }
    } reshow{views};
    GetTopicSearchResults()->LoadFromArray(topics);
}

TCommunityData& CommunityData() { return ApplicationData->FeatureState<TCommunityData>(); }

void RegisterCommunityData() {
    // The state is looked up when a vehicle loads, not now, so registering does not create it.
    ContributeVehicleContentListener({"Community", [](hvVehicle2& vehicle, hvVehicleResult12& values) {
                                          CommunityData().LoadVehicleTopics(vehicle, values);
                                      }});
    ContributeDesktopAlertItem({2,
                                [] {
                                    return TDesktopAlertEntry{2, 48, kForumWebSiteName, ""};
                                },
                                [] { ApplicationData->Ui().OpenUrl(ForumWebSiteAddress()); }});
}

} // namespace torvane
