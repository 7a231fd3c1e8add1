#pragma once
// The vehicles the user went through: the Back/Forward history of this run,
// the recent vehicles (the last twenty titles, stored below
// kRecentVehiclesKey) and the favourites (stored below kFavoritesKey). The
// application data module owns the one instance and adds every selected
// vehicle; the lists are written when they change and again when the
// module is freed; the windows reach it with AppVehicleHistory()
// (AppServices.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torvane {

class IApplicationUi;
class TkbxHistory;
class ThvVehicleFavoriteList;

// A recent vehicle: its title and id.
struct TRecentVehicle {
    std::string Title;
    std::int32_t VehicleId = 0;
};

class TVehicleHistory {
public:
    // The user interface shows the favourites' messages; it must outlive
    // this object.
    explicit TVehicleHistory(IApplicationUi& ui);
    ~TVehicleHistory();
    TVehicleHistory(const TVehicleHistory&) = delete;
    TVehicleHistory& operator=(const TVehicleHistory&) = delete;

    // Created on first use.
    TkbxHistory* GetHistory();
    // Loaded on first use; a list whose load failed raises and is not kept,
    // so it is never saved over the stored favourites.
    ThvVehicleFavoriteList* GetFavorites();

    // --- recent vehicles
    // Reads the stored list (values whose name is no number are skipped).
    void LoadRecentVehicles();
    // Replaces the stored list with this one.
    void SaveRecentVehicles();

    // Whether the lists may be written now (a start-up that failed writes
    // nothing back); none: always.
    std::function<bool()> Writable;
    // Write a list that changed at once, so that a program that is killed
    // keeps what the user added: the recent list once it was read, the
    // favourites once loaded.
    void RecentVehiclesChanged();
    void FavoritesChanged();
    const std::vector<TRecentVehicle>& RecentVehicles() const { return recentVehicles_; }
    std::vector<TRecentVehicle>& RecentVehiclesList() { return recentVehicles_; }

    // Index of the new history item, -1 when none was added (the vehicle is
    // the current item); the recent list takes the title in every case (a
    // title known without case moves to the end).
    std::int32_t AddToHistory(std::int32_t VehicleId, const std::string& Title);
    // Asks for a name, starting from Name, with AskName (false: cancelled)
    // and adds the vehicle to the favourites, telling the selection
    // listeners (VehicleSelectionListeners.h). A vehicle already there, or a
    // name already used, is refused with a message.
    void AddFavorite(std::int32_t VehicleId, const std::string& Name,
                     const std::function<bool(std::string& name)>& AskName);

private:
    IApplicationUi& ui_;
    std::unique_ptr<TkbxHistory> history_;
    std::vector<TRecentVehicle> recentVehicles_;
    bool recentLoaded_ = false;
    std::unique_ptr<ThvVehicleFavoriteList> favorites_;
};

} // namespace torvane
