/*
 * Builds the tree of make, model, year, body type, trim and chassis from the server's answers. A
 * plain load fills one list, a down loader also fills the branch under the first node of each
 * level, and a bulk load groups flat vehicle rows into whole branches. Loads that call the service
 * begin with a TListLoad, which empties the list and fetches the service and session id;
 * LoadFromVehicles works on rows its caller already holds. A list's own keys go into its request,
 * so they must be set before it loads.
 */
#include "hvVehicleList.h"

#include "platform/SysUtils.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "utils/OwnedItems.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

// ---- the service seam ---------------------------------------------------------

namespace {

std::shared_ptr<IhvVehicleServices> DefaultVehicleService(ThvSessionManager& sessionManager) {
    const std::string& location = sessionManager.Location();
    IROTransportChannel channel = GetROChannel(location);
    IROMessage message = GetROMessage(location);
    return CohvVehicleServices::Create(message, channel);
}

// A static inside the function is built at first use, so the factory can be set even during
// another file's static initialisation.
ThvVehicleServiceFactory& Factory() {
    static ThvVehicleServiceFactory factory;
    return factory;
}

// The vehicle service and the session id for one load of a list.
struct TServiceCall {
    std::shared_ptr<IhvVehicleServices> Service;
    std::string SessionId;

    explicit TServiceCall(ThvSessionManager* sessionManager) {
        if (!sessionManager)
            throw Exception("The vehicle list has no session manager.");
        Service = CreateVehicleService(*sessionManager);
        SessionId = sessionManager->GetSessionID();
    }
};

// Lets the loaders treat a missing array like an empty one, so they need no null test of their
// own.
template <class T> int CountOf(const T* array) { return array ? array->GetCount() : 0; }

// The code-0 text that equals no trim level the server sends.
const std::string kNoTrimLevel(1, '\0');

} // namespace

// Returns the replaced factory so the caller can put it back; setting an empty one brings
// DefaultVehicleService into use again, as CreateVehicleService tests for it.
ThvVehicleServiceFactory SetVehicleServiceFactory(ThvVehicleServiceFactory factory) {
    ThvVehicleServiceFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}

std::shared_ptr<IhvVehicleServices> CreateVehicleService(ThvSessionManager& sessionManager) {
    const ThvVehicleServiceFactory& factory = Factory();
    return factory ? factory(sessionManager) : DefaultVehicleService(sessionManager);
}

std::string NormalizeVehicleName(const std::string& text) { return UpperCaseAscii(Trim(text)); }

const char* ChassisText(bool rightHandDrive) { return rightHandDrive ? "RIGHT HAND DRIVE" : "LEFT HAND DRIVE"; }

// ---- list base ----------------------------------------------------------------

template <class Node> Node* ThvNodeList<Node>::GetItem(int index) const { return OwnedItemAt(items_, index); }

// Nodes sit behind unique_ptr, so the returned pointer stays valid while items_ grows and ends
// when the list drops the node.
template <class Node> Node* ThvNodeList<Node>::Append() {
    items_.push_back(std::make_unique<Node>());
    return items_.back().get();
}

// The bodies of GetItem and Append are in this file, so a list of a new node type needs its own
// line here or it will not link.
template class ThvNodeList<ThvChassis>;
template class ThvNodeList<ThvTrim>;
template class ThvNodeList<ThvBodyType>;
template class ThvNodeList<ThvYear>;
template class ThvNodeList<ThvModel>;
template class ThvNodeList<ThvMake>;

// ---- nodes --------------------------------------------------------------------

void ThvTrim::SetTrimLevel(const std::string& value) {
    // The node and its chassis list are given the same normalised text: " se " becomes "SE" for
    // both.
    trimLevel_ = NormalizeVehicleName(value);
    Chassis()->SetTrimLevel(trimLevel_);
}

// ---- filling a level from a result array ---------------------------------------
//
// An element the reply left empty (nil) becomes a node with empty values, so
// every node stays at its element's index.

void ThvChassisList::LoadFromArray(const hvSteeringSideArray* sides) {
    // Adds to what the list holds, so it has to be empty on entry for node i to match element i;
    // TListLoad sees to that for the list being loaded.
    const int n = CountOf(sides);
    Reserve(n);
    for (int i = 0; i < n; ++i) {
        ThvChassis* chassis = Add();
        if (const hvSteeringSide* side = sides->GetItems(i)) {
            chassis->SetRightHandDrive(side->RightHandDrive);
            chassis->SetVehicleId(side->VehicleId);
        }
    }
}

// Goes through ThvTrim::SetTrimLevel, so the names are normalised and passed on to the chassis
// lists.
void ThvTrimList::LoadFromArray(const hvStringArray* trims) {
    const int n = CountOf(trims);
    Reserve(n);
    for (int i = 0; i < n; ++i)
        Add()->SetTrimLevel(trims->GetItems(i));
}

void ThvBodyTypeList::LoadFromArray(const hvVehicleBodyTypeArray* bodyTypes) {
    const int n = CountOf(bodyTypes);
    Reserve(n);
    for (int i = 0; i < n; ++i) {
        ThvBodyType* bodyType = Add();
        if (const hvVehicleBodyType* r = bodyTypes->GetItems(i)) {
            bodyType->SetBodyTypeId(r->BodyTypeID);
            bodyType->SetName(r->BodyType);
        }
    }
}

void ThvYearList::LoadFromArray(const hvIntegerArray* years) {
    const int n = CountOf(years);
    Reserve(n);
    for (int i = 0; i < n; ++i)
        Add()->SetYear(years->GetItems(i));
}

void ThvModelList::LoadFromArray(const hvVehicleModelArray* models) {
    const int n = CountOf(models);
    Reserve(n);
    for (int i = 0; i < n; ++i) {
        ThvModel* model = Add();
        if (const hvVehicleModel* r = models->GetItems(i)) {
            model->SetModelId(r->ModelID);
            model->SetName(r->Model);
            model->SetHasVehicles(r->HasVehicles);
        }
    }
}

// A make is given the manager the list has at this moment, before the make's own lists can be
// loaded.
ThvMake* ThvMakeList::Add() {
    ThvMake* make = Append();
    make->SetSessionManager(sessionManager_);
    return make;
}

void ThvMakeList::LoadFromArray(const hvVehicleMakeArray* makes) {
    const int n = CountOf(makes);
    Reserve(n);
    for (int i = 0; i < n; ++i) {
        ThvMake* make = Add();
        if (const hvVehicleMake* r = makes->GetItems(i)) {
            make->SetMakeId(r->MakeID);
            make->SetName(r->Make);
            make->SetHasVehicles(r->HasVehicles);
        }
    }
}

// ---- the first branch of a down loader ---------------------------------------------
//
// Each deeper array belongs to the first element of the array above it; the
// descent stops at the first empty array.

namespace {

// The arrays one down loader receives, from the level it loads to chassis.
struct TDownArrays {
    // A loader that begins lower, such as ThvYearList::LoadDown, leaves the arrays above its level
    // null; they are not read, as the descent only goes down.
    std::unique_ptr<hvVehicleMakeArray> makes;
    std::unique_ptr<hvVehicleModelArray> models;
    std::unique_ptr<hvIntegerArray> years;
    std::unique_ptr<hvVehicleBodyTypeArray> bodyTypes;
    std::unique_ptr<hvStringArray> trims;
    std::unique_ptr<hvSteeringSideArray> sides;
};

// ThvMakeList has no line here because the recursion moves to deeper levels only and never arrives
// at a make list.
void Descend(ThvChassisList& list, const TDownArrays& arrays);
void Descend(ThvTrimList& list, const TDownArrays& arrays);
void Descend(ThvBodyTypeList& list, const TDownArrays& arrays);
void Descend(ThvYearList& list, const TDownArrays& arrays);
void Descend(ThvModelList& list, const TDownArrays& arrays);

// Fills List from its level's array, then the first node's list from the rest.
template <class List, class Array> void DescendFrom(List& list, const Array* level, const TDownArrays& arrays) {
    // The list must be empty before this, or item 0 below would be an older node and not that of
    // element 0.
    list.LoadFromArray(level);
    // A count above 0 guarantees item 0, since LoadFromArray adds a node for each element. With
    // years 2004 and 2003 both get a node, but the body types go under 2004 alone and 2003 keeps
    // an empty list.
    if (CountOf(level) > 0)
        Descend(*list.GetItem(0)->Children(), arrays);
}

// Ends the recursion, as no level lies below the chassis.
void Descend(ThvChassisList& list, const TDownArrays& arrays) { list.LoadFromArray(arrays.sides.get()); }
void Descend(ThvTrimList& list, const TDownArrays& arrays) { DescendFrom(list, arrays.trims.get(), arrays); }
void Descend(ThvBodyTypeList& list, const TDownArrays& arrays) { DescendFrom(list, arrays.bodyTypes.get(), arrays); }
void Descend(ThvYearList& list, const TDownArrays& arrays) { DescendFrom(list, arrays.years.get(), arrays); }
void Descend(ThvModelList& list, const TDownArrays& arrays) { DescendFrom(list, arrays.models.get(), arrays); }
void Descend(ThvMakeList& list, const TDownArrays& arrays) { DescendFrom(list, arrays.makes.get(), arrays); }

} // namespace

// ---- loaders ----------------------------------------------------------------------
//
// Each: wait cursor on; the list emptied; the service and session id; one
// call; the list filled; the result arrays freed (they are owned by the
// local unique_ptrs) and the wait cursor off, also when a step fails.

namespace {

class TListLoad {
public:
    // Members are built in the order they are declared: wait_, then Emptied clears the list, then
    // TServiceCall runs. A missing session manager or a failed sign-in therefore leaves the list
    // empty, not with its old nodes.
    template <class List> explicit TListLoad(List& list) : call_(Emptied(list)) {}
    IhvVehicleServices& Service() const { return *call_.Service; }
    const std::string& SessionId() const { return call_.SessionId; }

private:
    template <class List> static ThvSessionManager* Emptied(List& list) {
        list.Clear();
        return list.SessionManager();
    }

    // Has to stay above call_, or the wait cursor would appear only after the service and session
    // id had been fetched.
    TWaitScope wait_;
    TServiceCall call_;
};

} // namespace

void ThvMakeList::Load() {
    TListLoad load(*this);
    std::unique_ptr<hvVehicleMakeArray> makes;
    load.Service().GetVehicleMakes3(load.SessionId(), makes);
    LoadFromArray(makes.get());
}

void ThvMakeList::LoadDown() {
    TListLoad load(*this);
    TDownArrays a;
    // One request brings the makes and the whole first branch, where loading level by level would
    // take a request for each.
    load.Service().GetVehicleMakesDown3(load.SessionId(), a.makes, a.models, a.years, a.bodyTypes, a.trims, a.sides);
    Descend(*this, a);
}

void ThvModelList::LoadDown() {
    TListLoad load(*this);
    TDownArrays a;
    // The models belong to the make whose id is sent; the years and deeper arrays belong to the
    // first of those models.
    load.Service().GetVehicleModelsDown3(load.SessionId(), MakeId(), a.models, a.years, a.bodyTypes, a.trims, a.sides);
    Descend(*this, a);
}

// Fills the branches of all the make's returned models, not just the first one's, from one row per
// vehicle.
void ThvModelList::LoadBrowse() {
    TListLoad load(*this);
    std::unique_ptr<hvVehicleBrowse5Array> rows;
    load.Service().GetVehicleBrowse4(load.SessionId(), MakeId(), rows);
    LoadFromBrowse(rows.get());
}

void ThvYearList::LoadDown() {
    TListLoad load(*this);
    TDownArrays a;
    load.Service().GetVehicleYearsDown2(load.SessionId(), MakeId(), ModelId(), a.years, a.bodyTypes, a.trims, a.sides);
    Descend(*this, a);
}

void ThvBodyTypeList::LoadDown() {
    TListLoad load(*this);
    TDownArrays a;
    load.Service().GetVehicleBodyTypesDown2(load.SessionId(), MakeId(), ModelId(), Year(), a.bodyTypes, a.trims,
                                            a.sides);
    Descend(*this, a);
}

void ThvTrimList::Load() {
    TListLoad load(*this);
    std::unique_ptr<hvStringArray> trims;
    load.Service().GetVehicleTrims3(load.SessionId(), MakeId(), ModelId(), Year(), BodyTypeId(), trims);
    LoadFromArray(trims.get());
}

// Unlike Load, which leaves the new trims' chassis lists empty, this also fills the list of the
// first trim.
void ThvTrimList::LoadDown() {
    TListLoad load(*this);
    TDownArrays a;
    load.Service().GetVehicleTrimsDown(load.SessionId(), MakeId(), ModelId(), Year(), BodyTypeId(), a.trims, a.sides);
    Descend(*this, a);
}

// Five keys name the one trim whose chassis are wanted, so the list needs its trim level as well
// as the four ids and numbers above it.
void ThvChassisList::Load() {
    TListLoad load(*this);
    std::unique_ptr<hvSteeringSideArray> sides;
    load.Service().GetVehicleSteeringSides(load.SessionId(), MakeId(), ModelId(), Year(), BodyTypeId(), TrimLevel(),
                                           sides);
    LoadFromArray(sides.get());
}

// ---- bulk loaders ---------------------------------------------------------------

namespace {

// The running state of a bulk load: the current node of each level and the
// keys of the row before. A node added to a list takes the list's keys, so
// only its own key is set here.
struct TGrouping {
    // Must point to a list before Row runs: LoadFromBrowse sets it once, LoadFromVehicles moves it
    // at each new make.
    ThvModelList* Models = nullptr;
    ThvModel* Model = nullptr;
    ThvYear* Year = nullptr;
    ThvBodyType* BodyType = nullptr;
    ThvTrim* Trim = nullptr;
    // The -1 values only mark unset keys. The null node pointers are what make the first row open
    // nodes, so a row whose id really is -1 still gets one.
    int32_t MakeId = -1;
    int32_t ModelId = -1;
    int32_t YearValue = -1;
    int32_t BodyTypeId = -1;
    // Not an empty string, because a blank trim normalises to that and counts as a level of its
    // own.
    std::string TrimLevel = kNoTrimLevel;

    // Forgets the current node of a level and of every level below it.
    void ForgetModel() {
        // Node and key are reset together and the reset runs downward, so no deeper node of the
        // old branch can take the next row.
        Model = nullptr;
        ModelId = -1;
        ForgetYear();
    }
    void ForgetYear() {
        Year = nullptr;
        YearValue = -1;
        ForgetBodyType();
    }
    void ForgetBodyType() {
        BodyType = nullptr;
        BodyTypeId = -1;
        Trim = nullptr;
        TrimLevel = kNoTrimLevel;
    }

    // One row below the make level.
    void Row(int32_t modelId, const std::string& model, int32_t year, int32_t bodyTypeId, const std::string& bodyType,
             const std::string& trim) {
        // Only the row before is compared, so rows of one model must be adjacent: model ids 7, 7,
        // 9, 7 give three nodes, the last a second 7.
        if (!Model || modelId != ModelId) {
            // Without this, the rows (model 7, year 2004) and (model 9, year 2004) would both land
            // in the year node under model 7.
            ForgetYear();
            Model = Models->Add();
            // The row is itself a vehicle of this model, so the flag is set without a field from
            // the server.
            Model->SetHasVehicles(true);
            Model->SetModelId(modelId);
            Model->SetName(model);
            ModelId = modelId;
        }
        if (!Year || year != YearValue) {
            // The same rule one level down: an equal body type id in the next year must open a new
            // node under that year.
            ForgetBodyType();
            Year = Model->Years()->Add();
            Year->SetYear(year);
            YearValue = year;
        }
        if (!BodyType || bodyTypeId != BodyTypeId) {
            // BodyType and its key are replaced just below, so only the trim level has to be
            // forgotten here.
            Trim = nullptr;
            TrimLevel = kNoTrimLevel;
            BodyType = Year->BodyTypes()->Add();
            BodyType->SetBodyTypeId(bodyTypeId);
            BodyType->SetName(bodyType);
            BodyTypeId = bodyTypeId;
        }
        // Normalised before the comparison, so "se" followed by "SE " stays in one trim node.
        const std::string level = NormalizeVehicleName(trim);
        if (!Trim || level != TrimLevel) {
            Trim = BodyType->Trims()->Add();
            Trim->SetTrimLevel(level);
            TrimLevel = level;
        }
    }

    // Call it after Row for the same vehicle: Trim is null before the first Row and otherwise
    // still points to the previous vehicle's trim. Equal vehicle ids are not merged, so two such
    // rows give two chassis.
    void Chassis(int32_t vehicleId, const std::string& createDate, const std::string& updateDate, bool rightHandDrive,
                 bool publish) {
        ThvChassis* chassis = Trim->Chassis()->Add();
        chassis->SetVehicleId(vehicleId);
        chassis->SetCreateDate(createDate);
        chassis->SetUpdateDate(updateDate);
        chassis->SetRightHandDrive(rightHandDrive);
        chassis->SetPublish(publish);
    }
};

} // namespace

void ThvModelList::LoadFromBrowse(const hvVehicleBrowse5Array* rows) {
    // LoadBrowse has already emptied the list through TListLoad; this covers rows handed in
    // directly, which would otherwise be added to the old nodes.
    Clear();
    TGrouping g;
    g.Models = this;
    const int n = CountOf(rows);
    for (int i = 0; i < n; ++i) {
        // A null row is dropped here, not kept as an empty node as in LoadFromArray, because
        // grouping leaves no tie between a row's index and a node's.
        const hvVehicleBrowse5* row = rows->GetItems(i);
        if (!row)
            continue;
        g.Row(row->ModelId, row->Model, row->Year, row->BodyTypeId, row->BodyType, row->Trim);
        g.Chassis(row->VehicleID, row->CreateDate, row->UpdateDate, row->RightHandDrive, row->Publish);
    }
}

ThvVehicleList::ThvVehicleList() : makes_(std::make_unique<ThvMakeList>()) {}
ThvVehicleList::~ThvVehicleList() = default;

// The make list passes the manager on to the makes it adds; while it is null, loading the makes
// raises in TServiceCall.
void ThvVehicleList::SetSessionManager(ThvSessionManager* value) {
    sessionManager_ = value;
    makes_->SetSessionManager(value);
}

// Groups as LoadFromBrowse does, with the make level on top. Rows (make 1, model 7), (make 1,
// model 7), (make 2, model 7) give two makes with one model node each, holding two chassis in all
// under the first and one under the second.
void ThvVehicleList::LoadFromVehicles(hvVehicle2Array* vehicles) {
    makes_->Clear();
    TGrouping g;
    ThvMake* make = nullptr;
    const int n = CountOf(vehicles);
    for (int i = 0; i < n; ++i) {
        hvVehicle2* row = vehicles->GetItems(i);
        if (!row)
            continue;
        // The nested getters give an empty record for a row without one.
        hvVehicleMake* rowMake = row->GetMake();
        // The null test opens a make for the first row even if its id equals the -1 that MakeId
        // starts with.
        if (!make || rowMake->MakeID != g.MakeId) {
            make = makes_->Add();
            make->SetHasVehicles(true);
            make->SetMakeId(rowMake->MakeID);
            make->SetName(rowMake->Make);
            g.MakeId = rowMake->MakeID;
            g.Models = make->Models();
            // Needed along with the new Models list: if the new make's first model had the same id
            // as the last one before, its vehicles would go on under the previous make.
            g.ForgetModel();
        }
        hvVehicleModel* rowModel = row->GetModel();
        hvVehicleBodyType* rowBodyType = row->GetBodyType();
        g.Row(rowModel->ModelID, rowModel->Model, row->Year, rowBodyType->BodyTypeID, rowBodyType->BodyType, row->Trim);
        g.Chassis(row->VehicleID, row->CreateDate, row->UpdateDate, row->RightHandDrive, row->Publish);
    }
}

} // namespace torvane
