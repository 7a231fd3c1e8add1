#pragma once
// ThvVehicleFavoriteList: the user's named favourite vehicles, kept under one
// registry key (one integer value per favourite: name -> vehicle id). Load
// reads every value of the key (those that are no number above 0 are
// skipped); Save replaces every value of the key by the list, in order. The
// registry compares value names without case, so two favourites whose names
// differ only in case would leave one value: such a name is refused
// (IndexOfName finds the favourite that has it).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace torvane {

// The message that refuses a favourite's name another favourite has.
inline constexpr const char* kDuplicateFavoriteNameText =
    "There is already a vehicle favorite named \"%s\". Please enter another name.";

class ThvVehicleFavorite {
public:
    const std::string& Name() const { return name_; }
    std::int32_t VehicleId() const { return vehicleId_; }
    void SetName(const std::string& value) { name_ = value; }
    void SetVehicleId(std::int32_t value) { vehicleId_ = value; }

private:
    std::string name_;
    std::int32_t vehicleId_ = 0;
};

class ThvVehicleFavoriteList {
public:
    ThvVehicleFavoriteList();
    virtual ~ThvVehicleFavoriteList();
    ThvVehicleFavoriteList(const ThvVehicleFavoriteList&) = delete;
    ThvVehicleFavoriteList& operator=(const ThvVehicleFavoriteList&) = delete;

    HKEY RootKey() const { return rootKey_; }
    const std::string& KeyPath() const { return keyPath_; }
    void SetRootKey(HKEY key) { rootKey_ = key; }
    void SetKeyPath(const std::string& path) { keyPath_ = path; }

    void Load();
    void Save();

    // A new empty favourite appended to the list; the caller fills it.
    ThvVehicleFavorite* Add();
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    ThvVehicleFavorite* GetItem(std::int32_t index) const;
    // The first favourite with that id; -1 when none.
    std::int32_t IndexOfVehicleId(std::int32_t vehicleId) const;
    // The first favourite whose name equals Name without regard to case;
    // -1 when none.
    std::int32_t IndexOfName(const std::string& name) const;
    // Takes the favourite out of the list and frees it (nothing when it is
    // not in the list).
    void Remove(ThvVehicleFavorite* favorite);
    // Frees every favourite.
    void Clear();

private:
    std::vector<std::unique_ptr<ThvVehicleFavorite>> items_;
    HKEY rootKey_ = HKEY_CURRENT_USER;
    std::string keyPath_;
};

} // namespace torvane
