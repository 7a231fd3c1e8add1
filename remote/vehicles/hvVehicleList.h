#pragma once
// The client-side vehicle tree: makes, models, years, body types, trim levels
// and chassis (one chassis is one vehicle), filled from the vehicle service one
// level at a time when a picker finds a level empty. The "down" loaders bring
// a level and the first branch below it in one call. The bulk loaders
// (ThvVehicleList::LoadFromVehicles, ThvModelList::LoadFromBrowse) build a
// complete tree from a flat list of vehicles without any call.
//
// Every list owns its nodes and every node its child list; clearing or
// destroying a list destroys everything below it. A level is "not loaded"
// exactly when its list is empty: a load empties the list first, so a failed
// load leaves it empty and the next access loads again.
//
// Keys: a list carries the keys of its branch (MakeId, ModelId, Year,
// BodyTypeId, TrimLevel: exactly the arguments of the operation that loads
// it); a node carries the keys of its list plus its own. Setting a key or the
// session manager on a node also sets it on the node's child list.
//
// Names of makes, models and body types and trim levels are kept normalised:
// characters 0 to 32 around them removed, a to z turned into A to Z.
//
// The session manager is referenced, never owned. Used from one thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torvane {

class ThvSessionManager;
class IhvVehicleServices;
class hvIntegerArray;
class hvStringArray;
class hvVehicle2Array;
class hvVehicleMakeArray;
class hvVehicleModelArray;
class hvVehicleBodyTypeArray;
class hvSteeringSideArray;
class hvVehicleBrowse5Array;

// How the tree reaches the vehicle service: a service over the session
// manager's location. The default takes the channel and message of the
// location and creates the proxy with CohvVehicleServices::Create.
using ThvVehicleServiceFactory = std::function<std::shared_ptr<IhvVehicleServices>(ThvSessionManager& sessionManager)>;
// Replaces the factory (an empty one restores the default); returns the
// previous one.
ThvVehicleServiceFactory SetVehicleServiceFactory(ThvVehicleServiceFactory factory);
// A vehicle service for the session manager's location, from the factory.
std::shared_ptr<IhvVehicleServices> CreateVehicleService(ThvSessionManager& sessionManager);

// A make, model or body type name or trim level as the tree keeps it.
std::string NormalizeVehicleName(const std::string& text);

// ---- chassis --------------------------------------------------------------------

// One vehicle of a trim level.
class ThvChassis {
public:
    ThvChassis() = default;
    virtual ~ThvChassis() = default;
    ThvChassis(const ThvChassis&) = delete;
    ThvChassis& operator=(const ThvChassis&) = delete;

    // The record's date texts as received ("m/d/yyyy"); empty for a chassis
    // filled from steering sides.
    const std::string& CreateDate() const { return createDate_; }
    void SetCreateDate(const std::string& value) { createDate_ = value; }
    bool Publish() const { return publish_; }
    void SetPublish(bool value) { publish_ = value; }
    bool RightHandDrive() const { return rightHandDrive_; }
    void SetRightHandDrive(bool value) { rightHandDrive_ = value; }
    const std::string& UpdateDate() const { return updateDate_; }
    void SetUpdateDate(const std::string& value) { updateDate_ = value; }
    // The vehicle's id on the server.
    int32_t VehicleId() const { return vehicleId_; }
    void SetVehicleId(int32_t value) { vehicleId_ = value; }

private:
    std::string createDate_;
    bool publish_ = false;
    bool rightHandDrive_ = false;
    std::string updateDate_;
    int32_t vehicleId_ = 0;
};

// The text a chassis is listed by in the vehicle pickers: its steering side.
const char* ChassisText(bool rightHandDrive);

// Shared shape of the six lists: owned nodes and the branch's session manager.
template <class Node> class ThvNodeList {
public:
    ThvNodeList() = default;
    virtual ~ThvNodeList() = default;
    ThvNodeList(const ThvNodeList&) = delete;
    ThvNodeList& operator=(const ThvNodeList&) = delete;

    // The number of nodes; 0 means not loaded.
    int GetCount() const { return static_cast<int>(items_.size()); }
    // The node at index; raises "List index out of bounds (%d)" outside
    // 0..GetCount()-1.
    Node* GetItem(int index) const;
    // Destroys every node and everything below it.
    void Clear() { items_.clear(); }

    ThvSessionManager* SessionManager() const { return sessionManager_; }
    void SetSessionManager(ThvSessionManager* value) { sessionManager_ = value; }

protected:
    // Appends a new node (see Add of each list).
    Node* Append();
    // Appends a new node with the list's session manager and the list's keys.
    template <class Keys> Node* AppendBranch(const Keys& keys) {
        Node* node = Append();
        node->SetSessionManager(sessionManager_);
        node->TakeKeys(keys);
        return node;
    }
    void Reserve(int n) { items_.reserve(items_.size() + static_cast<std::size_t>(n > 0 ? n : 0)); }

    ThvSessionManager* sessionManager_ = nullptr;

private:
    std::vector<std::unique_ptr<Node>> items_;
};

// ---- keys -----------------------------------------------------------------------
//
// The keys of a branch, one class per level, each adding its key to those of
// the level above. A list derives from the keys it loads with; a node from the
// keys of its child list, and hands them on to that list whenever one changes.

class ThvMakeKeys {
public:
    ThvMakeKeys() = default;
    ThvMakeKeys(const ThvMakeKeys&) = default;
    ThvMakeKeys& operator=(const ThvMakeKeys&) = default;
    virtual ~ThvMakeKeys() = default;

    int32_t MakeId() const { return makeId_; }
    void SetMakeId(int32_t value) {
        makeId_ = value;
        KeysChanged();
    }

protected:
    virtual void KeysChanged() {}

private:
    int32_t makeId_ = 0;
};

class ThvModelKeys : public ThvMakeKeys {
public:
    int32_t ModelId() const { return modelId_; }
    void SetModelId(int32_t value) {
        modelId_ = value;
        KeysChanged();
    }

private:
    int32_t modelId_ = 0;
};

class ThvYearKeys : public ThvModelKeys {
public:
    int32_t Year() const { return year_; }
    void SetYear(int32_t value) {
        year_ = value;
        KeysChanged();
    }

private:
    int32_t year_ = 0;
};

class ThvBodyTypeKeys : public ThvYearKeys {
public:
    int32_t BodyTypeId() const { return bodyTypeId_; }
    void SetBodyTypeId(int32_t value) {
        bodyTypeId_ = value;
        KeysChanged();
    }

private:
    int32_t bodyTypeId_ = 0;
};

// A node above a list: the keys of that list, the session manager (handed on
// to the list too) and the list itself, which loads the level below.
template <class Keys, class ChildList> class ThvBranchNode : public Keys {
public:
    ThvBranchNode() : children_(std::make_unique<ChildList>()) {}
    ThvBranchNode(const ThvBranchNode&) = delete;
    ThvBranchNode& operator=(const ThvBranchNode&) = delete;

    ThvSessionManager* SessionManager() const { return sessionManager_; }
    void SetSessionManager(ThvSessionManager* value) {
        sessionManager_ = value;
        children_->SetSessionManager(value);
    }
    // Takes the keys of the list it is added to (the keys above its own).
    template <class ListKeys> void TakeKeys(const ListKeys& keys) {
        static_cast<ListKeys&>(*this) = keys;
        KeysChanged();
    }

    // The list of the level below.
    ChildList* Children() const { return children_.get(); }

protected:
    void KeysChanged() override { static_cast<Keys&>(*children_) = *this; }

private:
    ThvSessionManager* sessionManager_ = nullptr;
    std::unique_ptr<ChildList> children_;
};

class ThvChassisList : public ThvNodeList<ThvChassis>, public ThvBodyTypeKeys {
public:
    const std::string& TrimLevel() const { return trimLevel_; }
    void SetTrimLevel(const std::string& value) { trimLevel_ = value; }

    // A new chassis at the end of the list.
    ThvChassis* Add() { return Append(); }
    // One chassis per steering side: VehicleId and RightHandDrive (dates
    // empty, Publish false). A missing array adds nothing.
    void LoadFromArray(const hvSteeringSideArray* sides);
    // GetVehicleSteeringSides with the list's keys, the trim level sent as
    // Trim.
    void Load();

private:
    std::string trimLevel_;
};

// ---- trim levels ------------------------------------------------------------

class ThvTrim : public ThvBranchNode<ThvBodyTypeKeys, ThvChassisList> {
public:
    ThvChassisList* Chassis() const { return Children(); }
    // The trim level, normalised (may be empty).
    const std::string& GetTrimLevel() const { return trimLevel_; }
    void SetTrimLevel(const std::string& value);

private:
    std::string trimLevel_;
};

class ThvTrimList : public ThvNodeList<ThvTrim>, public ThvBodyTypeKeys {
public:
    // A new trim level at the end of the list, with the list's keys and
    // session manager.
    ThvTrim* Add() { return AppendBranch<ThvBodyTypeKeys>(*this); }
    // One trim level per text, the empty one included.
    void LoadFromArray(const hvStringArray* trims);
    // GetVehicleTrims3: the trim levels.
    void Load();
    // GetVehicleTrimsDown: the trim levels and the chassis of the first.
    void LoadDown();
};

// ---- body types -------------------------------------------------------------

class ThvBodyType : public ThvBranchNode<ThvBodyTypeKeys, ThvTrimList> {
public:
    const std::string& GetName() const { return name_; }
    void SetName(const std::string& value) { name_ = NormalizeVehicleName(value); }
    ThvTrimList* Trims() const { return Children(); }

private:
    std::string name_;
};

class ThvBodyTypeList : public ThvNodeList<ThvBodyType>, public ThvYearKeys {
public:
    ThvBodyType* Add() { return AppendBranch<ThvYearKeys>(*this); }
    void LoadFromArray(const hvVehicleBodyTypeArray* bodyTypes);
    // GetVehicleBodyTypesDown2: the body types, then the trim levels and
    // chassis of the first branch.
    void LoadDown();
};

// ---- years --------------------------------------------------------------------

class ThvYear : public ThvBranchNode<ThvYearKeys, ThvBodyTypeList> {
public:
    ThvBodyTypeList* BodyTypes() const { return Children(); }
};

class ThvYearList : public ThvNodeList<ThvYear>, public ThvModelKeys {
public:
    ThvYear* Add() { return AppendBranch<ThvModelKeys>(*this); }
    void LoadFromArray(const hvIntegerArray* years);
    // GetVehicleYearsDown2: the years, then the first branch down to chassis.
    void LoadDown();
};

// ---- models -------------------------------------------------------------------

class ThvModel : public ThvBranchNode<ThvModelKeys, ThvYearList> {
public:
    bool HasVehicles() const { return hasVehicles_; }
    void SetHasVehicles(bool value) { hasVehicles_ = value; }
    const std::string& GetName() const { return name_; }
    void SetName(const std::string& value) { name_ = NormalizeVehicleName(value); }
    ThvYearList* Years() const { return Children(); }

private:
    bool hasVehicles_ = false;
    std::string name_;
};

class ThvModelList : public ThvNodeList<ThvModel>, public ThvMakeKeys {
public:
    ThvModel* Add() { return AppendBranch<ThvMakeKeys>(*this); }
    void LoadFromArray(const hvVehicleModelArray* models);
    // GetVehicleModelsDown3: the models, then the first branch down to chassis.
    void LoadDown();
    // GetVehicleBrowse4: every model, year, body type, trim level and chassis
    // of the make, through LoadFromBrowse.
    void LoadBrowse();
    // Rebuilds the list from browse rows grouped by model, year, body type
    // and trim level (consecutive rows group; nothing is sorted).
    void LoadFromBrowse(const hvVehicleBrowse5Array* rows);
};

// ---- makes --------------------------------------------------------------------

class ThvMake : public ThvBranchNode<ThvMakeKeys, ThvModelList> {
public:
    bool HasVehicles() const { return hasVehicles_; }
    void SetHasVehicles(bool value) { hasVehicles_ = value; }
    const std::string& GetName() const { return name_; }
    void SetName(const std::string& value) { name_ = NormalizeVehicleName(value); }
    ThvModelList* Models() const { return Children(); }
    // 0 when created; the browse page sets 1 once it has loaded every
    // vehicle of the make.
    int32_t Tag() const { return tag_; }
    void SetTag(int32_t value) { tag_ = value; }

private:
    bool hasVehicles_ = false;
    std::string name_;
    int32_t tag_ = 0;
};

class ThvMakeList : public ThvNodeList<ThvMake> {
public:
    // A new make at the end of the list, with the list's session manager.
    ThvMake* Add();
    void LoadFromArray(const hvVehicleMakeArray* makes);
    // GetVehicleMakes3: the makes.
    void Load();
    // GetVehicleMakesDown3: the makes, then the first branch down to chassis.
    void LoadDown();
};

// ---- the tree -----------------------------------------------------------------

class ThvVehicleList {
public:
    ThvVehicleList();
    virtual ~ThvVehicleList();
    ThvVehicleList(const ThvVehicleList&) = delete;
    ThvVehicleList& operator=(const ThvVehicleList&) = delete;

    ThvMakeList* Makes() const { return makes_.get(); }
    ThvSessionManager* SessionManager() const { return sessionManager_; }
    // Keeps the session manager and gives it to the make list, which gives
    // it to every make it adds later.
    void SetSessionManager(ThvSessionManager* value);

    // Rebuilds the whole tree from vehicles grouped by make, model, year,
    // body type and trim level (consecutive rows group; nothing is sorted).
    // No remote call. A missing array empties the tree.
    void LoadFromVehicles(hvVehicle2Array* vehicles);

private:
    std::unique_ptr<ThvMakeList> makes_;
    ThvSessionManager* sessionManager_ = nullptr;
};

} // namespace torvane
