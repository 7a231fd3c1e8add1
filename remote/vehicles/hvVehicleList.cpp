#include "hvVehicleList.h"

#include "platform/SysUtils.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"
#include "remote/vehicles/hvVehicles_Intf.h"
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

template <class T> int CountOf(const T* array) { return array ? array->GetCount() : 0; }

// The code-0 text that equals no trim level the server sends.
const std::string kNoTrimLevel(1, '\0');

} // namespace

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

// ---- list base ----------------------------------------------------------------

template <class Node> Node* ThvNodeList<Node>::GetItem(int index) const {
    if (index < 0 || index >= GetCount())
        throw Exception(Format("List index out of bounds (%d)", index));
    return items_[static_cast<std::size_t>(index)].get();
}

template <class Node> Node* ThvNodeList<Node>::Append() {
    items_.push_back(std::make_unique<Node>());
    return items_.back().get();
}

template class ThvNodeList<ThvChassis>;
template class ThvNodeList<ThvTrim>;
template class ThvNodeList<ThvBodyType>;
template class ThvNodeList<ThvYear>;
template class ThvNodeList<ThvModel>;
template class ThvNodeList<ThvMake>;

// ---- nodes --------------------------------------------------------------------

ThvTrim::ThvTrim() : chassis_(std::make_unique<ThvChassisList>()) {}
ThvTrim::~ThvTrim() = default;

void ThvTrim::SetBodyTypeId(int32_t value) {
    bodyTypeId_ = value;
    chassis_->SetBodyTypeId(value);
}
void ThvTrim::SetMakeId(int32_t value) {
    makeId_ = value;
    chassis_->SetMakeId(value);
}
void ThvTrim::SetModelId(int32_t value) {
    modelId_ = value;
    chassis_->SetModelId(value);
}
void ThvTrim::SetSessionManager(ThvSessionManager* value) {
    sessionManager_ = value;
    chassis_->SetSessionManager(value);
}
void ThvTrim::SetTrimLevel(const std::string& value) {
    trimLevel_ = NormalizeVehicleName(value);
    chassis_->SetTrimLevel(GetTrimLevel());
}
void ThvTrim::SetYear(int32_t value) {
    year_ = value;
    chassis_->SetYear(value);
}

ThvBodyType::ThvBodyType() : trims_(std::make_unique<ThvTrimList>()) {}
ThvBodyType::~ThvBodyType() = default;

void ThvBodyType::SetBodyTypeId(int32_t value) {
    bodyTypeId_ = value;
    trims_->SetBodyTypeId(value);
}
void ThvBodyType::SetMakeId(int32_t value) {
    makeId_ = value;
    trims_->SetMakeId(value);
}
void ThvBodyType::SetModelId(int32_t value) {
    modelId_ = value;
    trims_->SetModelId(value);
}
void ThvBodyType::SetSessionManager(ThvSessionManager* value) {
    sessionManager_ = value;
    trims_->SetSessionManager(value);
}
void ThvBodyType::SetYear(int32_t value) {
    year_ = value;
    trims_->SetYear(value);
}

ThvYear::ThvYear() : bodyTypes_(std::make_unique<ThvBodyTypeList>()) {}
ThvYear::~ThvYear() = default;

void ThvYear::SetMakeId(int32_t value) {
    makeId_ = value;
    bodyTypes_->SetMakeId(value);
}
void ThvYear::SetModelId(int32_t value) {
    modelId_ = value;
    bodyTypes_->SetModelId(value);
}
void ThvYear::SetSessionManager(ThvSessionManager* value) {
    sessionManager_ = value;
    bodyTypes_->SetSessionManager(value);
}
void ThvYear::SetYear(int32_t value) {
    year_ = value;
    bodyTypes_->SetYear(value);
}

ThvModel::ThvModel() : years_(std::make_unique<ThvYearList>()) {}
ThvModel::~ThvModel() = default;

void ThvModel::SetMakeId(int32_t value) {
    makeId_ = value;
    years_->SetMakeId(value);
}
void ThvModel::SetModelId(int32_t value) {
    modelId_ = value;
    years_->SetModelId(value);
}
void ThvModel::SetSessionManager(ThvSessionManager* value) {
    sessionManager_ = value;
    years_->SetSessionManager(value);
}

ThvMake::ThvMake() : models_(std::make_unique<ThvModelList>()) {}
ThvMake::~ThvMake() = default;

void ThvMake::SetMakeId(int32_t value) {
    makeId_ = value;
    models_->SetMakeId(value);
}
void ThvMake::SetSessionManager(ThvSessionManager* value) {
    sessionManager_ = value;
    models_->SetSessionManager(value);
}

// ---- filling a level from a result array ---------------------------------------
//
// An element the reply left empty (nil) becomes a node with empty values, so
// every node stays at its element's index.

void ThvChassisList::LoadFromArray(const hvSteeringSideArray* sides) {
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

ThvTrim* ThvTrimList::Add() {
    ThvTrim* trim = Append();
    trim->SetSessionManager(sessionManager_);
    trim->SetBodyTypeId(bodyTypeId_);
    trim->SetMakeId(makeId_);
    trim->SetModelId(modelId_);
    trim->SetYear(year_);
    return trim;
}

void ThvTrimList::LoadFromArray(const hvStringArray* trims) {
    const int n = CountOf(trims);
    Reserve(n);
    for (int i = 0; i < n; ++i)
        Add()->SetTrimLevel(trims->GetItems(i));
}

ThvBodyType* ThvBodyTypeList::Add() {
    ThvBodyType* bodyType = Append();
    bodyType->SetSessionManager(sessionManager_);
    bodyType->SetMakeId(makeId_);
    bodyType->SetModelId(modelId_);
    bodyType->SetYear(year_);
    return bodyType;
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

ThvYear* ThvYearList::Add() {
    ThvYear* year = Append();
    year->SetSessionManager(sessionManager_);
    year->SetMakeId(makeId_);
    year->SetModelId(modelId_);
    return year;
}

void ThvYearList::LoadFromArray(const hvIntegerArray* years) {
    const int n = CountOf(years);
    Reserve(n);
    for (int i = 0; i < n; ++i)
        Add()->SetYear(years->GetItems(i));
}

ThvModel* ThvModelList::Add() {
    ThvModel* model = Append();
    model->SetSessionManager(sessionManager_);
    model->SetMakeId(makeId_);
    return model;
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

void DescendTrims(ThvTrimList& list, const hvStringArray* trims, const hvSteeringSideArray* sides) {
    list.LoadFromArray(trims);
    if (CountOf(trims) == 0)
        return;
    list.GetItem(0)->Chassis()->LoadFromArray(sides);
}

void DescendBodyTypes(ThvBodyTypeList& list, const hvVehicleBodyTypeArray* bodyTypes, const hvStringArray* trims,
                      const hvSteeringSideArray* sides) {
    list.LoadFromArray(bodyTypes);
    if (CountOf(bodyTypes) == 0)
        return;
    DescendTrims(*list.GetItem(0)->Trims(), trims, sides);
}

void DescendYears(ThvYearList& list, const hvIntegerArray* years, const hvVehicleBodyTypeArray* bodyTypes,
                  const hvStringArray* trims, const hvSteeringSideArray* sides) {
    list.LoadFromArray(years);
    if (CountOf(years) == 0)
        return;
    DescendBodyTypes(*list.GetItem(0)->BodyTypes(), bodyTypes, trims, sides);
}

void DescendModels(ThvModelList& list, const hvVehicleModelArray* models, const hvIntegerArray* years,
                   const hvVehicleBodyTypeArray* bodyTypes, const hvStringArray* trims,
                   const hvSteeringSideArray* sides) {
    list.LoadFromArray(models);
    if (CountOf(models) == 0)
        return;
    DescendYears(*list.GetItem(0)->Years(), years, bodyTypes, trims, sides);
}

} // namespace

// ---- loaders ----------------------------------------------------------------------
//
// Each: wait cursor on; the list emptied; the service and session id; one
// call; the list filled; the result arrays freed (they are owned by the
// local unique_ptrs) and the wait cursor off, also when a step fails.

void ThvMakeList::Load() {
    TWaitScope wait;
    Clear();
    TServiceCall call(sessionManager_);
    std::unique_ptr<hvVehicleMakeArray> makes;
    call.Service->GetVehicleMakes3(call.SessionId, makes);
    LoadFromArray(makes.get());
}

void ThvMakeList::LoadDown() {
    TWaitScope wait;
    Clear();
    TServiceCall call(sessionManager_);
    std::unique_ptr<hvVehicleMakeArray> makes;
    std::unique_ptr<hvVehicleModelArray> models;
    std::unique_ptr<hvIntegerArray> years;
    std::unique_ptr<hvVehicleBodyTypeArray> bodyTypes;
    std::unique_ptr<hvStringArray> trims;
    std::unique_ptr<hvSteeringSideArray> sides;
    call.Service->GetVehicleMakesDown3(call.SessionId, makes, models, years, bodyTypes, trims, sides);
    LoadFromArray(makes.get());
    if (CountOf(makes.get()) == 0)
        return;
    DescendModels(*GetItem(0)->Models(), models.get(), years.get(), bodyTypes.get(), trims.get(), sides.get());
}

void ThvModelList::LoadDown() {
    TWaitScope wait;
    Clear();
    TServiceCall call(sessionManager_);
    std::unique_ptr<hvVehicleModelArray> models;
    std::unique_ptr<hvIntegerArray> years;
    std::unique_ptr<hvVehicleBodyTypeArray> bodyTypes;
    std::unique_ptr<hvStringArray> trims;
    std::unique_ptr<hvSteeringSideArray> sides;
    call.Service->GetVehicleModelsDown3(call.SessionId, makeId_, models, years, bodyTypes, trims, sides);
    DescendModels(*this, models.get(), years.get(), bodyTypes.get(), trims.get(), sides.get());
}

void ThvModelList::LoadBrowse() {
    TWaitScope wait;
    Clear();
    TServiceCall call(sessionManager_);
    std::unique_ptr<hvVehicleBrowse5Array> rows;
    call.Service->GetVehicleBrowse4(call.SessionId, makeId_, rows);
    LoadFromBrowse(rows.get());
}

void ThvYearList::LoadDown() {
    TWaitScope wait;
    Clear();
    TServiceCall call(sessionManager_);
    std::unique_ptr<hvIntegerArray> years;
    std::unique_ptr<hvVehicleBodyTypeArray> bodyTypes;
    std::unique_ptr<hvStringArray> trims;
    std::unique_ptr<hvSteeringSideArray> sides;
    call.Service->GetVehicleYearsDown2(call.SessionId, makeId_, modelId_, years, bodyTypes, trims, sides);
    DescendYears(*this, years.get(), bodyTypes.get(), trims.get(), sides.get());
}

void ThvBodyTypeList::LoadDown() {
    TWaitScope wait;
    Clear();
    TServiceCall call(sessionManager_);
    std::unique_ptr<hvVehicleBodyTypeArray> bodyTypes;
    std::unique_ptr<hvStringArray> trims;
    std::unique_ptr<hvSteeringSideArray> sides;
    call.Service->GetVehicleBodyTypesDown2(call.SessionId, makeId_, modelId_, year_, bodyTypes, trims, sides);
    DescendBodyTypes(*this, bodyTypes.get(), trims.get(), sides.get());
}

void ThvTrimList::Load() {
    TWaitScope wait;
    Clear();
    TServiceCall call(sessionManager_);
    std::unique_ptr<hvStringArray> trims;
    call.Service->GetVehicleTrims3(call.SessionId, makeId_, modelId_, year_, bodyTypeId_, trims);
    LoadFromArray(trims.get());
}

void ThvTrimList::LoadDown() {
    TWaitScope wait;
    Clear();
    TServiceCall call(sessionManager_);
    std::unique_ptr<hvStringArray> trims;
    std::unique_ptr<hvSteeringSideArray> sides;
    call.Service->GetVehicleTrimsDown(call.SessionId, makeId_, modelId_, year_, bodyTypeId_, trims, sides);
    DescendTrims(*this, trims.get(), sides.get());
}

void ThvChassisList::Load() {
    TWaitScope wait;
    Clear();
    TServiceCall call(sessionManager_);
    std::unique_ptr<hvSteeringSideArray> sides;
    call.Service->GetVehicleSteeringSides(call.SessionId, makeId_, modelId_, year_, bodyTypeId_, trimLevel_, sides);
    LoadFromArray(sides.get());
}

// ---- bulk loaders ---------------------------------------------------------------

namespace {

// The running state of a bulk load: the current node of each level and the
// keys of the row before.
struct TGrouping {
    ThvModelList* Models = nullptr;
    ThvModel* Model = nullptr;
    ThvYear* Year = nullptr;
    ThvBodyType* BodyType = nullptr;
    ThvTrim* Trim = nullptr;
    int32_t MakeId = -1;
    int32_t ModelId = -1;
    int32_t YearValue = -1;
    int32_t BodyTypeId = -1;
    std::string TrimLevel = kNoTrimLevel;

    // One row below the make level.
    void Row(int32_t modelId, const std::string& model, int32_t year, int32_t bodyTypeId, const std::string& bodyType,
             const std::string& trim) {
        if (!Model || modelId != ModelId) {
            Model = Models->Add();
            Model->SetHasVehicles(true);
            Model->SetMakeId(MakeId);
            Model->SetModelId(modelId);
            Model->SetName(model);
            ModelId = modelId;
            Year = nullptr;
            BodyType = nullptr;
            Trim = nullptr;
            YearValue = -1;
            BodyTypeId = -1;
            TrimLevel = kNoTrimLevel;
        }
        if (!Year || year != YearValue) {
            Year = Model->Years()->Add();
            Year->SetMakeId(MakeId);
            Year->SetModelId(ModelId);
            Year->SetYear(year);
            YearValue = year;
            BodyType = nullptr;
            Trim = nullptr;
            BodyTypeId = -1;
            TrimLevel = kNoTrimLevel;
        }
        if (!BodyType || bodyTypeId != BodyTypeId) {
            BodyType = Year->BodyTypes()->Add();
            BodyType->SetMakeId(MakeId);
            BodyType->SetModelId(ModelId);
            BodyType->SetYear(YearValue);
            BodyType->SetBodyTypeId(bodyTypeId);
            BodyType->SetName(bodyType);
            BodyTypeId = bodyTypeId;
            Trim = nullptr;
            TrimLevel = kNoTrimLevel;
        }
        const std::string level = NormalizeVehicleName(trim);
        if (!Trim || level != TrimLevel) {
            Trim = BodyType->Trims()->Add();
            Trim->SetMakeId(MakeId);
            Trim->SetModelId(ModelId);
            Trim->SetYear(YearValue);
            Trim->SetBodyTypeId(BodyTypeId);
            Trim->SetTrimLevel(level);
            TrimLevel = level;
        }
    }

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
    Clear();
    TGrouping g;
    g.Models = this;
    g.MakeId = makeId_;
    const int n = CountOf(rows);
    for (int i = 0; i < n; ++i) {
        const hvVehicleBrowse5* row = rows->GetItems(i);
        if (!row)
            continue;
        g.Row(row->ModelId, row->Model, row->Year, row->BodyTypeId, row->BodyType, row->Trim);
        g.Chassis(row->VehicleID, row->CreateDate, row->UpdateDate, row->RightHandDrive, row->Publish);
    }
}

ThvVehicleList::ThvVehicleList() : makes_(std::make_unique<ThvMakeList>()) {}
ThvVehicleList::~ThvVehicleList() = default;

void ThvVehicleList::SetSessionManager(ThvSessionManager* value) {
    sessionManager_ = value;
    makes_->SetSessionManager(value);
}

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
        if (!make || rowMake->MakeID != g.MakeId) {
            make = makes_->Add();
            make->SetHasVehicles(true);
            make->SetMakeId(rowMake->MakeID);
            make->SetName(rowMake->Make);
            g.MakeId = rowMake->MakeID;
            g.Models = make->Models();
            g.Model = nullptr;
            g.Year = nullptr;
            g.BodyType = nullptr;
            g.Trim = nullptr;
            g.ModelId = -1;
            g.YearValue = -1;
            g.BodyTypeId = -1;
            g.TrimLevel = kNoTrimLevel;
        }
        hvVehicleModel* rowModel = row->GetModel();
        hvVehicleBodyType* rowBodyType = row->GetBodyType();
        g.Row(rowModel->ModelID, rowModel->Model, row->Year, rowBodyType->BodyTypeID, rowBodyType->BodyType, row->Trim);
        g.Chassis(row->VehicleID, row->CreateDate, row->UpdateDate, row->RightHandDrive, row->Publish);
    }
}

} // namespace torvane
