#include "VehicleService.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "remote/common/hvCommon_Intf.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "server/ServerParams.h"
#include "server/VehicleContent.h"

namespace torvane::server {

namespace {

// Vehicles the catalogue lists: published and not withdrawn.
constexpr const char* kListed = "v.publish = 1 AND v.deleted = 0";

TServerDatabase& Db(TServerCall& call) {
    if (!call.Database)
        throw Exception("The vehicle service has no database.");
    return *call.Database;
}

// A trim level as the catalogue compares it: blanks and control characters
// around it removed, ASCII letters in capitals.
std::string TrimKey(const std::string& trim) {
    return UpperCaseAscii(Trim(trim));
}

std::unique_ptr<hvVehicleMakeArray> LoadMakes(TServerDatabase& db) {
    auto makes = std::make_unique<hvVehicleMakeArray>();
    auto q = db.Prepare("SELECT make_id, name, has_vehicles FROM make_list ORDER BY name COLLATE NOCASE, make_id");
    while (q.Step()) {
        auto make = std::make_unique<hvVehicleMake>();
        make->MakeID = q.Int(0);
        make->Make = q.Text(1);
        make->HasVehicles = q.Int(2) != 0;
        makes->Add(std::move(make));
    }
    return makes;
}

std::unique_ptr<hvVehicleModelArray> LoadModels(TServerDatabase& db, int32_t makeId) {
    auto models = std::make_unique<hvVehicleModelArray>();
    auto q = db.Prepare("SELECT model_id, name, has_vehicles FROM model_list WHERE make_id = ?1 "
                        "ORDER BY name COLLATE NOCASE, model_id");
    q.Bind(1, makeId);
    while (q.Step()) {
        auto model = std::make_unique<hvVehicleModel>();
        model->ModelID = q.Int(0);
        model->Model = q.Text(1);
        model->HasVehicles = q.Int(2) != 0;
        models->Add(std::move(model));
    }
    return models;
}

std::unique_ptr<hvIntegerArray> LoadYears(TServerDatabase& db, int32_t makeId, int32_t modelId) {
    auto years = std::make_unique<hvIntegerArray>();
    auto q = db.Prepare(std::string("SELECT DISTINCT v.year FROM vehicles v WHERE v.make_id = ?1 AND v.model_id = ?2 AND ") +
                        kListed + " ORDER BY v.year");
    q.Bind(1, makeId).Bind(2, modelId);
    while (q.Step())
        years->Add(q.Int(0));
    return years;
}

std::unique_ptr<hvVehicleBodyTypeArray> LoadBodyTypes(TServerDatabase& db, int32_t makeId, int32_t modelId,
                                                      int32_t year) {
    auto bodyTypes = std::make_unique<hvVehicleBodyTypeArray>();
    auto q = db.Prepare(std::string("SELECT DISTINCT b.body_type_id, b.name FROM vehicles v "
                                    "JOIN body_types b ON b.body_type_id = v.body_type_id "
                                    "WHERE v.make_id = ?1 AND v.model_id = ?2 AND v.year = ?3 AND ") +
                        kListed + " ORDER BY b.name COLLATE NOCASE, b.body_type_id");
    q.Bind(1, makeId).Bind(2, modelId).Bind(3, year);
    while (q.Step()) {
        auto bodyType = std::make_unique<hvVehicleBodyType>();
        bodyType->BodyTypeID = q.Int(0);
        bodyType->BodyType = q.Text(1);
        bodyTypes->Add(std::move(bodyType));
    }
    return bodyTypes;
}

std::unique_ptr<hvStringArray> LoadTrims(TServerDatabase& db, int32_t makeId, int32_t modelId, int32_t year,
                                         int32_t bodyTypeId) {
    auto trims = std::make_unique<hvStringArray>();
    auto q = db.Prepare(std::string("SELECT DISTINCT v.trim FROM vehicles v WHERE v.make_id = ?1 AND v.model_id = ?2 "
                                    "AND v.year = ?3 AND v.body_type_id = ?4 AND ") +
                        kListed + " ORDER BY upper(v.trim), v.trim");
    q.Bind(1, makeId).Bind(2, modelId).Bind(3, year).Bind(4, bodyTypeId);
    while (q.Step())
        trims->Add(q.Text(0));
    return trims;
}

// The vehicles of one trim level, found by the trim level's key, so every
// spelling of it that differs only in case or surrounding blanks matches.
std::unique_ptr<hvSteeringSideArray> LoadSteeringSides(TServerDatabase& db, int32_t makeId, int32_t modelId,
                                                       int32_t year, int32_t bodyTypeId, const std::string& trim) {
    auto sides = std::make_unique<hvSteeringSideArray>();
    const std::string key = TrimKey(trim);
    auto q = db.Prepare(std::string("SELECT v.vehicle_id, v.right_hand_drive, v.trim FROM vehicles v "
                                    "WHERE v.make_id = ?1 AND v.model_id = ?2 AND v.year = ?3 "
                                    "AND v.body_type_id = ?4 AND ") +
                        kListed + " ORDER BY v.right_hand_drive, v.vehicle_id");
    q.Bind(1, makeId).Bind(2, modelId).Bind(3, year).Bind(4, bodyTypeId);
    while (q.Step()) {
        if (TrimKey(q.Text(2)) != key)
            continue;
        auto side = std::make_unique<hvSteeringSide>();
        side->VehicleId = q.Int(0);
        side->RightHandDrive = q.Int(1) != 0;
        sides->Add(std::move(side));
    }
    return sides;
}

// The arrays of a "down" operation: one level and the first branch below it.
// A level below an empty one goes out as an empty array.
struct TDownArrays {
    std::unique_ptr<hvVehicleMakeArray> Makes = std::make_unique<hvVehicleMakeArray>();
    std::unique_ptr<hvVehicleModelArray> Models = std::make_unique<hvVehicleModelArray>();
    std::unique_ptr<hvIntegerArray> Years = std::make_unique<hvIntegerArray>();
    std::unique_ptr<hvVehicleBodyTypeArray> BodyTypes = std::make_unique<hvVehicleBodyTypeArray>();
    std::unique_ptr<hvStringArray> Trims = std::make_unique<hvStringArray>();
    std::unique_ptr<hvSteeringSideArray> SteeringSides = std::make_unique<hvSteeringSideArray>();
};

// The levels in tree order; a level's number is also how many branch keys
// its operations send.
enum class TLevel { Makes, Models, Years, BodyTypes, Trims };

// The keys of a branch as the operations send them after the session id:
// MakeId, ModelId, Year and BodyTypeId, as many of them as the operation
// takes; the others stay 0.
struct TBranchKeys {
    int32_t MakeId = 0, ModelId = 0, Year = 0, BodyTypeId = 0;
};

TBranchKeys ReadBranchKeys(TROMessage& request, int count) {
    TBranchKeys k;
    const std::pair<const char*, int32_t*> keys[] = {
        {"MakeId", &k.MakeId}, {"ModelId", &k.ModelId}, {"Year", &k.Year}, {"BodyTypeId", &k.BodyTypeId}};
    for (int i = 0; i < count; ++i)
        request.ReadInteger(keys[i].first, *keys[i].second);
    return k;
}

// Fills the arrays from `level` down: each deeper level belongs to element 0
// of the level above it.
TDownArrays LoadDown(TServerDatabase& db, TLevel level, TBranchKeys keys) {
    auto& [makeId, modelId, year, bodyTypeId] = keys;
    TDownArrays a;
    switch (level) {
    case TLevel::Makes:
        a.Makes = LoadMakes(db);
        if (a.Makes->Count() == 0)
            return a;
        makeId = a.Makes->GetItems(0)->MakeID;
        [[fallthrough]];
    case TLevel::Models:
        a.Models = LoadModels(db, makeId);
        if (a.Models->Count() == 0)
            return a;
        modelId = a.Models->GetItems(0)->ModelID;
        [[fallthrough]];
    case TLevel::Years:
        a.Years = LoadYears(db, makeId, modelId);
        if (a.Years->Count() == 0)
            return a;
        year = a.Years->GetItems(0);
        [[fallthrough]];
    case TLevel::BodyTypes:
        a.BodyTypes = LoadBodyTypes(db, makeId, modelId, year);
        if (a.BodyTypes->Count() == 0)
            return a;
        bodyTypeId = a.BodyTypes->GetItems(0)->BodyTypeID;
        [[fallthrough]];
    case TLevel::Trims:
        a.Trims = LoadTrims(db, makeId, modelId, year, bodyTypeId);
        if (a.Trims->Count() == 0)
            return a;
        a.SteeringSides = LoadSteeringSides(db, makeId, modelId, year, bodyTypeId, a.Trims->GetItems(0));
    }
    return a;
}

void WriteDown(TROMessage& m, TDownArrays& a, TLevel level) {
    switch (level) {
    case TLevel::Makes: m.WriteArray("Makes", a.Makes.get()); [[fallthrough]];
    case TLevel::Models: m.WriteArray("Models", a.Models.get()); [[fallthrough]];
    case TLevel::Years: m.WriteArray("Years", a.Years.get()); [[fallthrough]];
    case TLevel::BodyTypes: m.WriteArray("BodyTypes", a.BodyTypes.get()); [[fallthrough]];
    case TLevel::Trims:
        m.WriteArray("Trims", a.Trims.get());
        m.WriteArray("SteeringSides", a.SteeringSides.get());
    }
}

std::unique_ptr<hvVehicleBrowse5Array> LoadBrowse(TServerDatabase& db, int32_t makeId) {
    auto rows = std::make_unique<hvVehicleBrowse5Array>();
    // Grouped by model, year, body type and trim level, as the client groups
    // consecutive rows; unpublished vehicles are listed with their flag.
    auto q = db.Prepare("SELECT vehicle_id, make, model_id, model, year, body_type_id, body_type, trim, "
                        "right_hand_drive, publish, create_date, update_date FROM vehicle_details "
                        "WHERE make_id = ?1 AND deleted = 0 "
                        "ORDER BY model COLLATE NOCASE, model_id, year, body_type COLLATE NOCASE, body_type_id, "
                        "upper(trim), right_hand_drive, vehicle_id");
    q.Bind(1, makeId);
    while (q.Step()) {
        auto row = std::make_unique<hvVehicleBrowse5>();
        row->VehicleID = q.Int(0);
        row->Make = q.Text(1);
        row->ModelId = q.Int(2);
        row->Model = q.Text(3);
        row->Year = q.Int(4);
        row->BodyTypeId = q.Int(5);
        row->BodyType = q.Text(6);
        row->Trim = q.Text(7);
        row->RightHandDrive = q.Int(8) != 0;
        row->Publish = q.Int(9) != 0;
        row->CreateDate = q.Text(10);
        row->UpdateDate = q.Text(11);
        rows->Add(std::move(row));
    }
    return rows;
}

// "m/d/yyyy" as a day number; nullopt when the text is no such date.
std::optional<std::chrono::sys_days> ParseServiceDate(const std::string& text) {
    unsigned month = 0, day = 0;
    int year = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%u/%u/%d%c", &month, &day, &year, &rest) != 3)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    if (!date.ok())
        return std::nullopt;
    return std::chrono::sys_days(date);
}

// How many rows of a query of date texts fall on or after `since`.
int32_t CountSince(TServerDatabase& db, const char* sql, std::chrono::sys_days since) {
    int32_t n = 0;
    auto q = db.Prepare(sql);
    while (q.Step()) {
        const auto date = ParseServiceDate(q.Text(0));
        if (date && *date >= since)
            ++n;
    }
    return n;
}

std::unique_ptr<hvDataCounts> LoadDataCounts(TServerDatabase& db) {
    using namespace std::chrono;
    const sys_days since = floor<days>(system_clock::now()) - days(90);
    auto counts = std::make_unique<hvDataCounts>();
    {
        auto q = db.Prepare(std::string("SELECT count(*) FROM vehicles v WHERE ") + kListed);
        q.Step();
        counts->VehicleCount = q.Int(0);
    }
    counts->CreatedVehicleCount =
        CountSince(db, "SELECT create_date FROM vehicles WHERE publish = 1 AND deleted = 0", since);
    counts->UpdatedVehicleCount =
        CountSince(db, "SELECT update_date FROM vehicles WHERE publish = 1 AND deleted = 0", since);
    counts->CreatedDocumentCount = CountSince(db, "SELECT create_date FROM documents WHERE publish = 1", since);
    counts->AssociatedDocumentCount = CountSince(db, "SELECT update_date FROM documents WHERE publish = 1", since);
    counts->CreatedProductCount = CountSince(db, "SELECT create_date FROM products WHERE active = 1", since);
    counts->AssociatedProductCount = CountSince(db, "SELECT update_date FROM products WHERE active = 1", since);
    return counts;
}

// The rest of SetAttributeValue and SetLocalAttributeValue after the session
// id: the vehicle, attribute and value are read, then the call is refused
// with `refusal` unless `allowed`; the value is stored as the vehicle's own,
// or with companyId as that company's local value.
void SetValueCall(TServerCall& call, bool allowed, const char* refusal, std::optional<int32_t> companyId) {
    int32_t vehicleId = 0, attributeId = 0;
    std::string value;
    call.Request.ReadInteger("VehicleID", vehicleId);
    call.Request.ReadInteger("AttributeID", attributeId);
    call.Request.ReadString("Value", value);
    if (!allowed)
        throw hvInsufficientPrivileges(refusal);
    const bool stored = StoreAttributeValue(Db(call), vehicleId, attributeId, value, companyId);
    call.Response.WriteBoolean("Result", stored);
}

} // namespace

TVehicleSession CheckVehicleSession(const TVehicleSessionLookup& lookup, TServerCall& call,
                                    const std::string& sessionId) {
    std::optional<TVehicleSession> session;
    if (lookup && !sessionId.empty())
        session = lookup(call, sessionId);
    if (!session)
        throw hvInvalidSession("Session is Invalid");
    return *session;
}

void RegisterVehicleServices(TServerDispatcher& d, TVehicleSessionLookup lookup) {
    // Requests name their record classes; the server finds them by name.
    hvCommon_Intf::Register();
    hvVehicles_Intf::Register();
    const char* const svc = kVehicleServiceName;
    // Each operation reads its session id under its own spelling first.
    auto session = [lookup](TServerCall& call, const char* name) {
        std::string id;
        call.Request.ReadString(name, id);
        return CheckVehicleSession(lookup, call, id);
    };

    // Every operation of the service answers; those below replace this one,
    // which still checks the session id (every operation sends it first).
    for (const TROOperationInfo& op : ThvVehicleServices_Proxy::ServiceInfo().Operations) {
        const std::string name = op.Name;
        const std::string sessionParam = op.Params.empty() ? std::string() : op.Params.front().Name;
        const std::string text =
            Format("The operation \"%s\" of \"%s\" is not supported by this server.", name.c_str(), svc);
        d.RegisterOperation(svc, name, [session, text, sessionParam](TServerCall& call) {
            session(call, sessionParam.c_str());
            EROOperationNotSupported(text).Raise();
        });
    }

    d.RegisterOperation(svc, "GetVehicleMakes3", [session](TServerCall& call) {
        session(call, "SessionId");
        auto makes = LoadMakes(Db(call));
        call.Response.WriteArray("Makes", makes.get());
    });
    // The "down" operations: the branch keys of their level, then that level
    // and the first branch below it.
    const std::pair<const char*, TLevel> downOperations[] = {
        {"GetVehicleMakesDown3", TLevel::Makes},        {"GetVehicleModelsDown3", TLevel::Models},
        {"GetVehicleYearsDown2", TLevel::Years},        {"GetVehicleBodyTypesDown2", TLevel::BodyTypes},
        {"GetVehicleTrimsDown", TLevel::Trims}};
    for (const auto& [name, level] : downOperations) {
        d.RegisterOperation(svc, name, [session, level](TServerCall& call) {
            session(call, "SessionId");
            auto a = LoadDown(Db(call), level, ReadBranchKeys(call.Request, static_cast<int>(level)));
            WriteDown(call.Response, a, level);
        });
    }
    d.RegisterOperation(svc, "GetVehicleTrims3", [session](TServerCall& call) {
        session(call, "SessionId");
        const TBranchKeys k = ReadBranchKeys(call.Request, 4);
        auto trims = LoadTrims(Db(call), k.MakeId, k.ModelId, k.Year, k.BodyTypeId);
        call.Response.WriteArray("Trims", trims.get());
    });
    d.RegisterOperation(svc, "GetVehicleSteeringSides", [session](TServerCall& call) {
        session(call, "SessionId");
        const TBranchKeys k = ReadBranchKeys(call.Request, 4);
        std::string trim;
        call.Request.ReadString("Trim", trim);
        auto sides = LoadSteeringSides(Db(call), k.MakeId, k.ModelId, k.Year, k.BodyTypeId, trim);
        call.Response.WriteArray("SteeringSides", sides.get());
    });
    d.RegisterOperation(svc, "GetVehicleBrowse4", [session](TServerCall& call) {
        session(call, "SessionId");
        const TBranchKeys k = ReadBranchKeys(call.Request, 1);
        auto rows = LoadBrowse(Db(call), k.MakeId);
        call.Response.WriteArray("VehicleBrowse", rows.get());
    });
    d.RegisterOperation(svc, "GetVehicle", [session](TServerCall& call) {
        session(call, "SessionID");
        int32_t vehicleId = 0;
        call.Request.ReadInteger("VehicleID", vehicleId);
        auto vehicle = LoadVehicleRecord<hvVehicle>(Db(call), vehicleId);
        call.Response.WriteBoolean("Result", vehicle != nullptr);
        call.Response.WriteRecord("Vehicle", vehicle.get());
    });
    d.RegisterOperation(svc, "GetCompanyVehicleId", [session](TServerCall& call) {
        session(call, "SessionId");
        int32_t companyId = 0;
        std::string correlatedId;
        call.Request.ReadInteger("CompanyId", companyId);
        call.Request.ReadString("CorrelatedId", correlatedId);
        auto q = Db(call).Prepare("SELECT c.vehicle_id FROM company_vehicle_ids c "
                                  "JOIN vehicles v ON v.vehicle_id = c.vehicle_id "
                                  "WHERE c.company_id = ?1 AND c.correlated_id = ?2 AND v.deleted = 0");
        q.Bind(1, companyId).Bind(2, correlatedId);
        call.Response.WriteInteger("VehicleId", q.Step() ? q.Int(0) : -1);
    });
    d.RegisterOperation(svc, "GetUpdatedDataCounts", [session](TServerCall& call) {
        session(call, "SessionID");
        auto counts = LoadDataCounts(Db(call));
        call.Response.WriteBoolean("Result", true);
        call.Response.WriteRecord("DataCounts", counts.get());
    });
    d.RegisterOperation(svc, "GetMultipleStructures4", [session](TServerCall& call) {
        session(call, "SessionId");
        std::unique_ptr<hvStructureRequest3> request;
        call.Request.ReadRecord("Request", request);
        if (!request)
            request = std::make_unique<hvStructureRequest3>();
        auto structures = LoadStructures(Db(call), *request);
        call.Response.WriteRecord("Structures", structures.get());
    });
    d.RegisterOperation(svc, "GetVehicleValues14", [session](TServerCall& call) {
        const TVehicleSession s = session(call, "SessionId");
        std::unique_ptr<hvVehicleRequest9> request;
        call.Request.ReadRecord("Request", request);
        if (!request)
            request = std::make_unique<hvVehicleRequest9>();
        auto values = LoadVehicleValues(Db(call), *request, s.CompanyId, s.CanLocal);
        call.Response.WriteRecord("Values", values.get());
    });
    d.RegisterOperation(svc, "SetAttributeValue", [session](TServerCall& call) {
        const TVehicleSession s = session(call, "SessionID");
        SetValueCall(call, s.CanEdit, "Insufficient privileges to change attribute values", std::nullopt);
    });
    d.RegisterOperation(svc, "SetLocalAttributeValue", [session](TServerCall& call) {
        const TVehicleSession s = session(call, "SessionID");
        SetValueCall(call, s.CanLocal, "Insufficient privileges to keep local attribute values", s.CompanyId);
    });
}

void RegisterVehicleServices(TServerDispatcher& dispatcher, std::shared_ptr<TServerSessions> sessions) {
    RegisterVehicleServices(dispatcher, [sessions](TServerCall&, const std::string& id) -> std::optional<TVehicleSession> {
        if (!sessions)
            return std::nullopt;
        const std::optional<TServerSession> s = sessions->Find(id);
        if (!s)
            return std::nullopt;
        return TVehicleSession{s->CompanyId, s->CanEdit, s->CanLocal};
    });
}

} // namespace torvane::server
