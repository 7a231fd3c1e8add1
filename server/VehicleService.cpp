/*
 * Answers the vehicle operations from SQL queries: small loaders each turn one query into a result
 * object, and the registration at the end ties the operations to them. A call passes the session
 * check first; its handler then takes the database from the call and runs a loader. The catalogue
 * is a tree of makes, models, years, body types, trim levels and steering sides. The "down"
 * operations walk it along the first entry of each level, so the loaders' sort orders decide which
 * branch the client receives. Between calls only the session lookup is kept here, as a copy in the
 * handlers that need it.
 */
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
#include "server/VehicleContent.h"
#include "server/hvVehicles_Server.h"

namespace torvane::server {

namespace {

// Vehicles the catalogue lists: published and not withdrawn.
constexpr const char* kListed = "v.publish = 1 AND v.deleted = 0";

// Hands out a reference, so the loaders and handlers below work without a null check of their own.
TServerDatabase& VehicleDb(TServerCall& call) { return RequireDatabase(call, "The vehicle service has no database."); }

// A trim level as the catalogue compares it: blanks and control characters
// around it removed, ASCII letters in capitals.
std::string TrimKey(const std::string& trim) { return UpperCaseAscii(Trim(trim)); }

// Makes without vehicles are returned too, with HasVehicles false, so a client can tell them
// apart. With no rows the result is an empty array, not nullptr; LoadDown calls Count() on it
// without a check.
std::unique_ptr<hvVehicleMakeArray> LoadMakes(TServerDatabase& db) {
    auto makes = std::make_unique<hvVehicleMakeArray>();
    // The id as second sort key fixes the order of makes whose names differ only in case. LoadDown
    // takes element 0 as the branch to open, so a changed order here changes the models, years and
    // deeper levels it returns.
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

// An unknown make simply matches no row and gives an empty array. As with the makes, models
// without vehicles stay in the list with their flag.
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
    // The condition in kListed names its columns with the prefix v, so a query that appends it
    // must give the vehicles table that alias. DISTINCT folds the many vehicles of a year into one
    // entry, and the ascending order makes element 0 the oldest year.
    auto q = db.Prepare(std::string("SELECT DISTINCT v.year FROM vehicles v WHERE v.make_id = ?1 "
                                    "AND v.model_id = ?2 AND ") +
                        kListed + " ORDER BY v.year");
    q.Bind(1, makeId).Bind(2, modelId);
    while (q.Step())
        years->Add(q.Int(0));
    return years;
}

std::unique_ptr<hvVehicleBodyTypeArray> LoadBodyTypes(TServerDatabase& db, int32_t makeId, int32_t modelId,
                                                      int32_t year) {
    auto bodyTypes = std::make_unique<hvVehicleBodyTypeArray>();
    // The body types are found through the vehicles, so one that no listed vehicle of this make,
    // model and year uses does not appear. The inner join also leaves out a vehicle whose
    // body_type_id has no row in body_types.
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
    // DISTINCT compares the stored text exactly, so "EX" and "ex" come out as two entries, next to
    // each other because of upper(). Passing either one to LoadSteeringSides gives the vehicles of
    // both.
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
    // The wanted key is worked out once before the loop; each row's trim level goes through the
    // same function, so both sides of the comparison are normalised alike.
    const std::string key = TrimKey(trim);
    // The trim level is left out of the WHERE clause on purpose of the key: SQL narrows the rows
    // to one body type, and the loop compares the rest. Left-hand drive vehicles sort first, since
    // right_hand_drive is 0 for them.
    auto q = db.Prepare(std::string("SELECT v.vehicle_id, v.right_hand_drive, v.trim FROM vehicles v "
                                    "WHERE v.make_id = ?1 AND v.model_id = ?2 AND v.year = ?3 "
                                    "AND v.body_type_id = ?4 AND ") +
                        kListed + " ORDER BY v.right_hand_drive, v.vehicle_id");
    q.Bind(1, makeId).Bind(2, modelId).Bind(3, year).Bind(4, bodyTypeId);
    while (q.Step()) {
        // With the request " ex-l" the key is "EX-L"; rows stored as "EX-L" or "Ex-L " are kept,
        // and "EX" is passed over.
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
    // The arrays start out empty rather than null, so LoadDown can return at any level and the
    // handlers still move a real array into each output.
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
    // The order of the fields is part of the contract: the handlers fill them by position, as in
    // {MakeId, ModelId}, and LoadDown unpacks them by position. As all four are int32_t, a changed
    // order would still compile and mix up the keys.
    int32_t MakeId = 0, ModelId = 0, Year = 0, BodyTypeId = 0;
};

// Fills the arrays from `level` down: each deeper level belongs to element 0
// of the level above it.
TDownArrays LoadDown(TServerDatabase& db, TLevel level, TBranchKeys keys) {
    // These names are references into keys, which is this function's own copy. Each level writes
    // the key of its first element there for the levels below, and the caller's values stay
    // untouched.
    auto& [makeId, modelId, year, bodyTypeId] = keys;
    TDownArrays a;
    // The switch enters at the requested level and falls through to the deeper ones. For
    // TLevel::Years with {12, 34}, Makes and Models stay empty; if the years found are 2019 and
    // 2021, year becomes 2019 and the body types are those of 12, 34, 2019. The cases must stay in
    // tree order, because each one needs the key set by the one before it.
    switch (level) {
    case TLevel::Makes:
        a.Makes = LoadMakes(db);
        // An empty level ends the walk, as there is no element 0 to take a key from. The same
        // check guards each GetItems(0) below.
        if (a.Makes->Count() == 0)
            return a;
        // The first make is taken whether or not it has vehicles. If it has none listed, its
        // models may still be filled while the years and everything below them come back empty.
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
        // Steering sides have no level of their own: they are loaded with the trim levels, for the
        // first of them. The text goes in as stored, and LoadSteeringSides makes the key from it.
        a.SteeringSides = LoadSteeringSides(db, makeId, modelId, year, bodyTypeId, a.Trims->GetItems(0));
    }
    return a;
}

// Reads the whole make in one query. Only withdrawn vehicles are left out, so this list can hold
// vehicles the catalogue loaders above do not show.
std::unique_ptr<hvVehicleBrowse5Array> LoadBrowse(TServerDatabase& db, int32_t makeId) {
    auto rows = std::make_unique<hvVehicleBrowse5Array>();
    // Grouped by model, year, body type and trim level, as the client groups
    // consecutive rows; unpublished vehicles are listed with their flag.
    auto q = db.Prepare("SELECT vehicle_id, make, model_id, model, year, body_type_id, body_type, trim, "
                        "right_hand_drive, publish, create_date, update_date FROM vehicle_details "
                        "WHERE make_id = ?1 AND deleted = 0 "
                        "ORDER BY model COLLATE NOCASE, model_id, year, body_type COLLATE NOCASE, body_type_id, "
                        "upper(trim), right_hand_drive, vehicle_id");
    // The q.Int and q.Text numbers below are positions in the SELECT list, counted from 0, while
    // Bind counts its parameters from 1. A column added in the middle of the list shifts every
    // number after it.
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
    // The extra %c catches text after the year: "3/14/2024" fills three fields and passes,
    // "3/14/2024x" fills four and is refused, and "3/14" fills only two.
    if (std::sscanf(text.c_str(), "%u/%u/%d%c", &month, &day, &year, &rest) != 3)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    // Refuses dates that have the right form but do not exist, such as 2/30/2024. This has to come
    // before the conversion to sys_days, which would otherwise give a day for them or an
    // unspecified value.
    if (!date.ok())
        return std::nullopt;
    return std::chrono::sys_days(date);
}

// How many rows of a query of date texts fall on or after `since`.
int32_t CountSince(TServerDatabase& db, const char* sql, std::chrono::sys_days since) {
    int32_t n = 0;
    auto q = db.Prepare(sql);
    // The comparison is done here and not in SQL because the texts do not sort by date: as text,
    // "10/1/2024" comes before "9/1/2024".
    while (q.Step()) {
        const auto date = ParseServiceDate(q.Text(0));
        // A text that is no date is left out of the count without an error. The day `since` itself
        // counts.
        if (date && *date >= since)
            ++n;
    }
    return n;
}

std::unique_ptr<hvDataCounts> LoadDataCounts(TServerDatabase& db) {
    using namespace std::chrono;
    // Rounding down to whole days comes first, so the limit does not depend on the time of day.
    // system_clock counts in UTC: at any time on 31 March 2024 in UTC the limit is 1 January 2024.
    const sys_days since = floor<days>(system_clock::now()) - days(90);
    auto counts = std::make_unique<hvDataCounts>();
    {
        auto q = db.Prepare(std::string("SELECT count(*) FROM vehicles v WHERE ") + kListed);
        // A count(*) without GROUP BY gives exactly one row, also for an empty table, so the
        // result of Step needs no check. The braces end the statement before the next ones are
        // prepared.
        q.Step();
        counts->VehicleCount = q.Int(0);
    }
    // These two queries write out the condition of kListed without the alias. If the rule for
    // listed vehicles changes, they must change with it, or the counts no longer speak of the same
    // vehicles.
    counts->CreatedVehicleCount =
        CountSince(db, "SELECT create_date FROM vehicles WHERE publish = 1 AND deleted = 0", since);
    counts->UpdatedVehicleCount =
        CountSince(db, "SELECT update_date FROM vehicles WHERE publish = 1 AND deleted = 0", since);
    counts->CreatedDocumentCount = CountSince(db, "SELECT create_date FROM documents WHERE publish = 1", since);
    // The associated counts, here and for the products below, come from update_date; no table that
    // links documents or products to vehicles is read.
    counts->AssociatedDocumentCount = CountSince(db, "SELECT update_date FROM documents WHERE publish = 1", since);
    counts->CreatedProductCount = CountSince(db, "SELECT create_date FROM products WHERE active = 1", since);
    counts->AssociatedProductCount = CountSince(db, "SELECT update_date FROM products WHERE active = 1", since);
    return counts;
}

// SetAttributeValue and SetLocalAttributeValue: refused with `refusal`
// unless `allowed`; the value is stored as the vehicle's own, or with
// companyId as that company's local value.
bool StoreValue(TServerCall& call, bool allowed, const char* refusal, int32_t vehicleId, int32_t attributeId,
                const std::string& value, std::optional<int32_t> companyId) {
    // The right is checked before the database is asked for, so a refused call reads and writes
    // nothing.
    if (!allowed)
        throw hvInsufficientPrivileges(refusal);
    return StoreAttributeValue(VehicleDb(call), vehicleId, attributeId, value, companyId);
}

} // namespace

// Raises instead of returning an empty session, so a handler can use the company and rights of the
// result straight away.
TVehicleSession CheckVehicleSession(const TVehicleSessionLookup& lookup, TServerCall& call,
                                    const std::string& sessionId) {
    return CheckedSession(lookup, call, sessionId);
}

// Sets one handler per supported operation and registers them together at the end. The lambdas
// that need the lookup capture it by value, because they run long after this function and its
// parameter are gone.
void RegisterVehicleServices(TServerDispatcher& dispatcher, TVehicleSessionLookup lookup) {
    // Requests name their record classes; the server finds them by name.
    hvCommon_Intf::Register();
    hvVehicles_Intf::Register();
    ThvVehicleServices_Server server;
    // Every operation sends its session id first; it is checked before
    // anything else is read, also for the operations this server does not
    // carry out. The handlers that need the caller's company or rights look
    // the checked session up again.
    server.SessionCheck = [lookup](TServerCall& call, const std::string& sessionId) {
        // The session returned is dropped here: only the raise for an unknown id matters at this
        // point.
        CheckVehicleSession(lookup, call, sessionId);
    };

    server.GetVehicleMakes3 = [](TServerCall& call, const std::string&, std::unique_ptr<hvVehicleMakeArray>& Makes) {
        Makes = LoadMakes(VehicleDb(call));
    };
    // The "down" operations: the branch keys of their level, then that level
    // and the first branch below it.
    server.GetVehicleMakesDown3 =
        [](TServerCall& call, const std::string&, std::unique_ptr<hvVehicleMakeArray>& Makes,
           std::unique_ptr<hvVehicleModelArray>& Models, std::unique_ptr<hvIntegerArray>& Years,
           std::unique_ptr<hvVehicleBodyTypeArray>& BodyTypes, std::unique_ptr<hvStringArray>& Trims,
           std::unique_ptr<hvSteeringSideArray>& SteeringSides) {
            // All keys start at 0 and LoadDown fills them in from the first make on. The other
            // "down" handlers pass the keys they were sent and move out only the arrays from their
            // own level down.
            TDownArrays a = LoadDown(VehicleDb(call), TLevel::Makes, {});
            Makes = std::move(a.Makes);
            Models = std::move(a.Models);
            Years = std::move(a.Years);
            BodyTypes = std::move(a.BodyTypes);
            Trims = std::move(a.Trims);
            SteeringSides = std::move(a.SteeringSides);
        };
    server.GetVehicleModelsDown3 =
        [](TServerCall& call, const std::string&, int32_t MakeId, std::unique_ptr<hvVehicleModelArray>& Models,
           std::unique_ptr<hvIntegerArray>& Years, std::unique_ptr<hvVehicleBodyTypeArray>& BodyTypes,
           std::unique_ptr<hvStringArray>& Trims, std::unique_ptr<hvSteeringSideArray>& SteeringSides) {
            TDownArrays a = LoadDown(VehicleDb(call), TLevel::Models, {MakeId});
            Models = std::move(a.Models);
            Years = std::move(a.Years);
            BodyTypes = std::move(a.BodyTypes);
            Trims = std::move(a.Trims);
            SteeringSides = std::move(a.SteeringSides);
        };
    server.GetVehicleYearsDown2 =
        [](TServerCall& call, const std::string&, int32_t MakeId, int32_t ModelId,
           std::unique_ptr<hvIntegerArray>& Years, std::unique_ptr<hvVehicleBodyTypeArray>& BodyTypes,
           std::unique_ptr<hvStringArray>& Trims, std::unique_ptr<hvSteeringSideArray>& SteeringSides) {
            TDownArrays a = LoadDown(VehicleDb(call), TLevel::Years, {MakeId, ModelId});
            Years = std::move(a.Years);
            BodyTypes = std::move(a.BodyTypes);
            Trims = std::move(a.Trims);
            SteeringSides = std::move(a.SteeringSides);
        };
    server.GetVehicleBodyTypesDown2 = [](TServerCall& call, const std::string&, int32_t MakeId, int32_t ModelId,
                                         int32_t Year, std::unique_ptr<hvVehicleBodyTypeArray>& BodyTypes,
                                         std::unique_ptr<hvStringArray>& Trims,
                                         std::unique_ptr<hvSteeringSideArray>& SteeringSides) {
        TDownArrays a = LoadDown(VehicleDb(call), TLevel::BodyTypes, {MakeId, ModelId, Year});
        BodyTypes = std::move(a.BodyTypes);
        Trims = std::move(a.Trims);
        SteeringSides = std::move(a.SteeringSides);
    };
    server.GetVehicleTrimsDown = [](TServerCall& call, const std::string&, int32_t MakeId, int32_t ModelId,
                                    int32_t Year, int32_t BodyTypeId, std::unique_ptr<hvStringArray>& Trims,
                                    std::unique_ptr<hvSteeringSideArray>& SteeringSides) {
        TDownArrays a = LoadDown(VehicleDb(call), TLevel::Trims, {MakeId, ModelId, Year, BodyTypeId});
        Trims = std::move(a.Trims);
        SteeringSides = std::move(a.SteeringSides);
    };
    server.GetVehicleTrims3 = [](TServerCall& call, const std::string&, int32_t MakeId, int32_t ModelId, int32_t Year,
                                 int32_t BodyTypeId, std::unique_ptr<hvStringArray>& Trims) {
        Trims = LoadTrims(VehicleDb(call), MakeId, ModelId, Year, BodyTypeId);
    };
    server.GetVehicleSteeringSides = [](TServerCall& call, const std::string&, int32_t MakeId, int32_t ModelId,
                                        int32_t Year, int32_t BodyTypeId, const std::string& Trim,
                                        std::unique_ptr<hvSteeringSideArray>& SteeringSides) {
        SteeringSides = LoadSteeringSides(VehicleDb(call), MakeId, ModelId, Year, BodyTypeId, Trim);
    };
    server.GetVehicleBrowse4 = [](TServerCall& call, const std::string&, int32_t MakeId,
                                  std::unique_ptr<hvVehicleBrowse5Array>& VehicleBrowse) {
        VehicleBrowse = LoadBrowse(VehicleDb(call), MakeId);
    };
    server.GetVehicle = [](TServerCall& call, const std::string&, int32_t VehicleID,
                           std::unique_ptr<hvVehicle>& Vehicle) {
        // Does not ask for publish = 1, so an unpublished vehicle can be opened by its id. For a
        // missing or withdrawn one the output is nullptr and the operation returns false.
        Vehicle = LoadVehicleRecord<hvVehicle>(VehicleDb(call), VehicleID);
        return Vehicle != nullptr;
    };
    // A company's own vehicle keys are its business: the company is the
    // caller's, and a request naming another one finds nothing.
    server.GetCompanyVehicleId = [lookup](TServerCall& call, const std::string& SessionId, int32_t CompanyId,
                                          const std::string& CorrelatedId, int32_t& VehicleId) {
        const TVehicleSession s = CheckVehicleSession(lookup, call, SessionId);
        // Set before the first return, so both a request for another company and a key without a
        // match answer -1.
        VehicleId = -1;
        if (CompanyId != s.CompanyId)
            return;
        auto q = VehicleDb(call).Prepare("SELECT c.vehicle_id FROM company_vehicle_ids c "
                                         "JOIN vehicles v ON v.vehicle_id = c.vehicle_id "
                                         "WHERE c.company_id = ?1 AND c.correlated_id = ?2 AND v.deleted = 0");
        q.Bind(1, s.CompanyId).Bind(2, CorrelatedId);
        if (q.Step())
            VehicleId = q.Int(0);
    };
    server.GetUpdatedDataCounts = [](TServerCall& call, const std::string&, std::unique_ptr<hvDataCounts>& DataCounts) {
        DataCounts = LoadDataCounts(VehicleDb(call));
        return true;
    };
    server.GetMultipleStructures4 = [](TServerCall& call, const std::string&, hvStructureRequest3* Request,
                                       std::unique_ptr<hvStructureResult4>& Structures) {
        // A request sent as null is treated as a default-constructed one, so LoadStructures gets
        // an object in either case.
        const hvStructureRequest3 none;
        Structures = LoadStructures(VehicleDb(call), Request ? *Request : none);
    };
    server.GetVehicleValues14 = [lookup](TServerCall& call, const std::string& SessionId, hvVehicleRequest9* Request,
                                         std::unique_ptr<hvVehicleResult12>& Values) {
        const TVehicleSession s = CheckVehicleSession(lookup, call, SessionId);
        // Not const, unlike the one above, because LoadVehicleValues takes its request by
        // non-const reference.
        hvVehicleRequest9 none;
        Values = LoadVehicleValues(VehicleDb(call), Request ? *Request : none, s.CompanyId, s.CanLocal);
    };
    server.SetAttributeValue = [lookup](TServerCall& call, const std::string& SessionID, int32_t VehicleID,
                                        int32_t AttributeID, const std::string& Value) {
        const TVehicleSession s = CheckVehicleSession(lookup, call, SessionID);
        // std::nullopt marks the value as shared by all companies, which is why this operation
        // asks for CanEdit and the local one below for CanLocal.
        return StoreValue(call, s.CanEdit, "Insufficient privileges to change attribute values", VehicleID, AttributeID,
                          Value, std::nullopt);
    };
    server.SetLocalAttributeValue = [lookup](TServerCall& call, const std::string& SessionID, int32_t VehicleID,
                                             int32_t AttributeID, const std::string& Value) {
        const TVehicleSession s = CheckVehicleSession(lookup, call, SessionID);
        // The company comes from the session and not from the request, so a caller can store local
        // values only for its own company.
        return StoreValue(call, s.CanLocal, "Insufficient privileges to keep local attribute values", VehicleID,
                          AttributeID, Value, s.CompanyId);
    };
    // Comes last, when all the handlers above have been assigned.
    server.Register(dispatcher);
}

void RegisterVehicleServices(TServerDispatcher& dispatcher, std::shared_ptr<TServerSessions> sessions) {
    // The lambda holds its own shared_ptr, so the sessions live at least as long as the registered
    // lookup. The session is looked up anew on each call.
    RegisterVehicleServices(dispatcher,
                            [sessions](TServerCall&, const std::string& id) -> std::optional<TVehicleSession> {
                                // Without a session store no id is known, so every call ends in
                                // the invalid-session fault instead of reading through a null
                                // pointer.
                                if (!sessions)
                                    return std::nullopt;
                                const std::optional<TServerSession> s = sessions->Find(id);
                                if (!s)
                                    return std::nullopt;
                                // Filled by position: CompanyId, CanEdit, CanLocal. The two flags
                                // have the same type, so swapping them would compile and exchange
                                // the rights.
                                return TVehicleSession{s->CompanyId, s->CanEdit, s->CanLocal};
                            });
}

} // namespace torvane::server
