#pragma once
// Reading the vehicle service's records from the stand-in server's database:
// one vehicle, the content structures, one vehicle's content, and storing
// attribute values.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "remote/common/hvCommon_Intf.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "server/ServerDatabase.h"

namespace torvane::server {

// Fills the fields of hvVehicle (and, for later generations, their own
// fields) from the vehicle_details row the statement stands on.
void FillVehicle(TSqlStatement& row, hvVehicle& vehicle);
// The SELECT list FillVehicle reads, from vehicle_details.
extern const char* const kVehicleColumns;

// The SELECT list ReadDocuments reads, from documents as d.
extern const char* const kDocumentColumns;
// The documents of the statement's rows (kDocumentColumns first), each with
// the vehicles it is fitted to when withVehicles (a universal one has none
// listed); only: when given, the ids of the documents to keep.
std::unique_ptr<hvDocument6Array> ReadDocuments(TServerDatabase& db, TSqlStatement& q, bool withVehicles,
                                                const std::set<int32_t>* only = nullptr);

// The SELECT list TProductReader reads, over kProductJoins.
extern const char* const kProductColumns;
// Products as p with their manufacturer as m and category as c.
extern const char* const kProductJoins;
// The condition of the products a catalogue lists: active, in a category and
// of a manufacturer that are not withdrawn.
extern const char* const kListedProducts;

// Reads products from rows of kProductColumns, with their attribute groups
// and, for hvProduct6 and later, their sizes; the statements of those are
// prepared once for all the rows.
class TProductReader {
public:
    explicit TProductReader(TServerDatabase& db);
    // Fills the fields the product's generation has from the row the
    // statement stands on. A caller whose query already tells that the
    // product has no attribute groups (no sizes) passes false, and the
    // look-up is skipped.
    void Fill(TSqlStatement& row, hvProduct4& product, bool hasGroups = true, bool hasSizes = true);

private:
    TSqlStatement groups_;
    TSqlStatement sizes_;
};

// One vehicle that is not withdrawn, or nullptr.
template <class T> std::unique_ptr<T> LoadVehicleRecord(TServerDatabase& db, int32_t vehicleId) {
    auto q = db.Prepare(std::string("SELECT ") + kVehicleColumns +
                        " FROM vehicle_details WHERE vehicle_id = ?1 AND deleted = 0");
    q.Bind(1, vehicleId);
    if (!q.Step())
        return nullptr;
    auto vehicle = std::make_unique<T>();
    FillVehicle(q, *vehicle);
    return vehicle;
}

// The parts of the content structures the request asks for.
std::unique_ptr<hvStructureResult4> LoadStructures(TServerDatabase& db, const hvStructureRequest3& request);

// One vehicle's content as the request asks for it. companyId: the caller's
// company (local values, its own documents); canLocal: whether the caller may
// see local values. Raises when the vehicle does not exist or is withdrawn.
std::unique_ptr<hvVehicleResult12> LoadVehicleValues(TServerDatabase& db, hvVehicleRequest9& request, int32_t companyId,
                                                     bool canLocal);

// Stores a shared value (companyId empty) or the company's own value; an
// empty value removes the stored one. False when the vehicle or the
// attribute does not exist.
bool StoreAttributeValue(TServerDatabase& db, int32_t vehicleId, int32_t attributeId, const std::string& value,
                         std::optional<int32_t> companyId);

} // namespace torvane::server
