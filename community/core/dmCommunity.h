#pragma once
// TCommunityData: the community's state, kept with the application data
// module for its lifetime (CommunityData()): the forum tree, the current
// vehicle's forum topics and the views that show them, the disk cache of the
// posts' pictures, and the forum messages of the application's dispatcher. Loading a vehicle fills the
// topic list in the same call that loads the rest of its content
// (RegisterCommunityData contributes the listener and the forum alert).
//
// Getters create their object on first use, bound to the session manager,
// and return the same object on every later call; callers never free them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/core/dmApplication.h"

namespace torvane {

class ThvDiskCache;
class ThvForumStructure;
class ThvPostImageLoader;
class ThvTopicSearchResults;
class ThvTopic;
class ThvThread;
class hvVehicle2;
class hvVehicleResult12;

// The forum messages of the application's dispatcher, broadcast by the post
// editor with no sender: a post was edited (data: the ThvThread of the forum
// tree), a reply was posted (data: the new ThvThread, already in its topic,
// whose reply count and last post date it raised), a topic was created (data: a
// TForumTopicChange).
inline constexpr std::int32_t kMsgForumPostEdited = 12;
inline constexpr std::int32_t kMsgForumReplyPosted = 13;
inline constexpr std::int32_t kMsgForumTopicCreated = 14;

// The data of kMsgForumTopicCreated: the new topic and its first post. The
// sender owns it and frees it right after the broadcast; receivers copy what
// they keep.
struct TForumTopicChange {
    ThvThread* Thread = nullptr;
    ThvTopic* Topic = nullptr;
};

// A view that may show the current vehicle's forum topics
// (GetTopicSearchResults). Loading a vehicle refills that list, which frees
// its topics: the view lets go of them first and may show the list again
// once it is refilled (also when the refill failed).
class IVehicleTopicsView {
public:
    virtual ~IVehicleTopicsView() = default;
    virtual void ReleaseVehicleTopics() = 0;
    virtual void VehicleTopicsRefilled() = 0;
};

class TCommunityData : public TFeatureState {
public:
    explicit TCommunityData(TApplicationData& owner);
    ~TCommunityData() override;

    // The forum tree, bound to the session manager.
    ThvForumStructure* GetForumStructure();
    // The current vehicle's forum topics.
    ThvTopicSearchResults* GetTopicSearchResults();
    // The disk cache of the posts' pictures ("cache.dat" in the cache
    // folder, 250 files), loaded on first use and saved when the state is
    // freed, unless the start-up failed.
    ThvDiskCache* GetDiskCache();
    // The loader of the posts' pictures over that cache, shared by every
    // post view: it remembers the addresses that failed for the state's
    // life. Pictures load on workers, which hold the loader; it is closed
    // (downloads ended, the cache left alone) before the cache is freed.
    std::shared_ptr<ThvPostImageLoader> GetPostImageLoader();

    // The views told before and after the vehicle's topic list is refilled
    // (not owned; a view removes itself before it is freed).
    void AddVehicleTopicsView(IVehicleTopicsView* View);
    void RemoveVehicleTopicsView(IVehicleTopicsView* View);

    // Whether the text, without regard to case, occurs in the topic's subject
    // or, when a post is given, in the post's subject or body.
    static bool TopicMatchesText(const ThvTopic& Topic, const ThvThread* Thread, const std::string& Text);

    // Refills the topic list from the vehicle service's answer, the
    // vehicle's prefix taken off the subjects; the views let go of the old
    // topics first and show the list again however the refill ends.
    void LoadVehicleTopics(hvVehicle2& Vehicle, hvVehicleResult12& Values);

private:
    TApplicationData& FOwner;
    std::unique_ptr<ThvForumStructure> FForumStructure;
    std::unique_ptr<ThvTopicSearchResults> FTopicSearchResults;
    std::unique_ptr<ThvDiskCache> FDiskCache;
    std::shared_ptr<ThvPostImageLoader> FPostImageLoader;
    std::vector<IVehicleTopicsView*> FVehicleTopicsViews;
};

// The community state of the application data module (which must exist).
TCommunityData& CommunityData();

// Contributes the vehicle-load listener and the forum site's desktop alert
// item (2); the community feature's registration calls it at start.
void RegisterCommunityData();

} // namespace torvane
