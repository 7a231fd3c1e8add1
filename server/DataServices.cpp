/*
 * Answers generic table requests for three data services, each limited to its own list of tables.
 * GetData first resolves the table names to schemas, then builds the WHERE clauses, and only then
 * reads the tables one by one. Table and field names in the SQL come from the schemas and values
 * are bound as parameters, so the request's own text does not enter a statement. A request that
 * breaks a rule is refused as a whole through Refuse.
 */
#include "server/DataServices.h"

#include <string>
#include <variant>
#include <vector>

#include "content/tables/ContentTableRules.h"
#include "content/tables/ContentTableSchemas.h"
#include "platform/data/DARowCodec.h"
#include "platform/data/DataAbstract_Intf.h"
#include "remote/users/hvUsers_Intf.h"
#include "server/DataAbstract_Server.h"
#include "utils/LogText.h"

namespace torvane::server {

namespace {

// More tables than the content module ever asks for at once.
constexpr int kMaxTablesPerRequest = 32;

struct TServedService {
    const char* Name;
    std::vector<std::string> Tables;
};

// The list is static because the handlers keep references to its elements after registration has
// ended.
const std::vector<TServedService>& ServedServices() {
    static const std::vector<TServedService> services = {
        {kStructureDataServiceName,
         {"CommonInstallCategories", "CommonInstallAttributes", "HorizontalCategories", "HorizontalGroups",
          "HorizontalColumns", "HorizontalRows", "HorizontalCells"}},
        {kProductDataServiceName,
         {"ProductVehicleNotes", "ProductFeatureValues", "AccessoryProducts", "ProductAccessories"}},
        {kDocumentDataServiceName, {"Documents2", "ProductDocuments"}},
    };
    return services;
}

// Being marked as not returning lets the lookups below end in a refusal without a return value.
[[noreturn]] void Refuse(const std::string& text) { EDADataError(text).Raise(); }

// The schema of a table the service serves; refused otherwise.
const TContentTableSchema& ServedTable(const TServedService& service, const std::string& name) {
    // Returns the schema found under the list's own spelling. Each name in ServedServices must
    // therefore have a content table schema, as the result is dereferenced directly.
    for (const std::string& table : service.Tables)
        if (SameTextAscii(table, name))
            return *FindContentTableSchema(table);
    Refuse("Table \"" + EscapeForLog(name) + "\" is not served by " + service.Name);
}

// A field of the table that a request may compare: stored and of an integer
// kind. Returns the name as the schema spells it.
const std::string& ComparableField(const TContentTableSchema& schema, const std::string& name, const char* what) {
    for (const TContentField& field : schema.Fields)
        if (SameTextAscii(field.Def.Name, name)) {
            // Calculated fields have no stored column to compare, and the bound values are
            // integers, so other types are turned away as well.
            if (field.Def.Calculated || !IsIntegerType(field.Def.DataType))
                Refuse(std::string(what) + " \"" + EscapeForLog(name) + "\" of table " + schema.LogicalName +
                       " is not an integer field");
            return field.Def.Name;
        }
    Refuse(std::string(what) + " \"" + EscapeForLog(name) + "\" is not a field of table " + schema.LogicalName);
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

using TBoundValue = std::variant<std::monostate, std::int64_t>;

// The WHERE clause of request index (its own parameters and conditions, and
// its master's rows for an all-in-one detail), values appended to bound.
std::string WhereOf(const std::vector<const TContentTableSchema*>& schemas, daTableRequestArray& requests, int index,
                    std::vector<TBoundValue>& bound) {
    const TContentTableSchema& schema = *schemas[static_cast<size_t>(index)];
    daTableRequest& request = *requests.GetItems(index);
    std::vector<std::string> clauses;
    auto compare = [&](const std::string& field, TBoundValue value) {
        // The value is added first, so the new size is its parameter number: the first one becomes
        // ?1.
        bound.push_back(value);
        clauses.push_back(Quoted(field) + " = ?" + std::to_string(bound.size()));
    };
    daParamArray& params = *request.GetParams();
    for (int i = 0; i < params.Count(); ++i) {
        const daParam& param = *params.GetItems(i);
        const std::string& field = ComparableField(schema, param.Name, "Parameter");
        // A null parameter is bound as NULL, and in SQL a comparison with NULL by "=" is not true
        // for any row. Such a request gives an empty table, not the rows whose field is null.
        compare(field, param.IsNull ? TBoundValue{} : TBoundValue{std::int64_t{param.Value}});
    }
    daConditionArray& conditions = *request.GetConditions();
    for (int i = 0; i < conditions.Count(); ++i) {
        const daCondition& condition = *conditions.GetItems(i);
        compare(ComparableField(schema, condition.FieldName, "Where field"), condition.Value);
    }
    // -1 means no master. A master must come earlier in the request: table 2 may name 0 or 1, but
    // not itself or 3. This keeps the index valid and makes the recursion below end.
    if (request.MasterIndex != -1) {
        if (request.MasterIndex < 0 || request.MasterIndex >= index)
            Refuse("Table " + schema.LogicalName + " names a master that is not an earlier table of the request");
        const TContentTableSchema& master = *schemas[static_cast<size_t>(request.MasterIndex)];
        const std::string& detailField = ComparableField(schema, request.DetailField, "Detail field");
        const std::string& masterField = ComparableField(master, request.MasterField, "Master field");
        // The master's own clause is built again inside the subquery, and its values go into the
        // same bound list. If the detail has used ?1, the master goes on with ?2, which matches
        // the order in which LoadTable binds them.
        clauses.push_back(Quoted(detailField) + " IN (SELECT " + Quoted(masterField) + " FROM " +
                          Quoted(master.LogicalName) + WhereOf(schemas, requests, request.MasterIndex, bound) + ")");
    }
    std::string where;
    for (const std::string& clause : clauses)
        where += (where.empty() ? " WHERE " : " AND ") + clause;
    return where;
}

// A database null becomes an empty value whatever the type, so it stays distinct from 0 and from
// an empty text.
TDAValue ReadCell(TSqlStatement& q, int column, TDADataType type) {
    if (q.IsNull(column))
        return {};
    switch (type) {
    case datInteger:
    case datAutoInc:
        return std::int32_t{q.Int(column)};
    case datLargeInt:
        return q.Int64(column);
    case datBoolean:
        return q.Int(column) != 0;
    case datDateTime:
        return q.Double(column);
    case datString:
    case datBlob:
        return q.Text(column);
    }
    return {};
}

// The codec's list of streamed fields sets the order throughout: of the selected columns, of the
// cells read and of the field descriptions sent along. These loops must go on using the same list,
// or values would end up under the wrong fields.
std::unique_ptr<daTableData> LoadTable(TServerDatabase& db, const TContentTableSchema& schema, const std::string& where,
                                       const std::vector<TBoundValue>& bound) {
    const TDAFieldDefs fields = schema.FieldDefs();
    const TDARowCodec codec(fields);
    std::string columns;
    for (int f : codec.StreamedFields())
        columns += (columns.empty() ? "" : ", ") + Quoted(fields[f].Name);
    auto q = db.Prepare("SELECT " + columns + " FROM " + Quoted(schema.LogicalName) + where);
    for (size_t i = 0; i < bound.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        // An entry that holds no integer stands for a null parameter from WhereOf.
        if (const auto* value = std::get_if<std::int64_t>(&bound[i]))
            q.Bind(index, *value);
        else
            q.BindNull(index);
    }
    TDARowStore rows(static_cast<size_t>(fields.Count()));
    while (q.Step()) {
        std::span<TDAValue> row = rows.AppendRow();
        int column = 0;
        // Two positions are in play: column counts the selected columns, while f is the field's
        // place in the full row, which also has room for fields that are not streamed.
        for (int f : codec.StreamedFields())
            row[static_cast<size_t>(f)] = ReadCell(q, column++, fields[f].DataType);
    }

    auto data = std::make_unique<daTableData>();
    data->LogicalName = schema.LogicalName;
    for (int f : codec.StreamedFields()) {
        auto field = std::make_unique<daField>();
        field->Name = fields[f].Name;
        field->DataType = fields[f].DataType;
        field->Size = fields[f].Size;
        data->GetFields()->Add(std::move(field));
    }
    codec.WriteRows(*data->GetRows(), rows);
    return data;
}

std::unique_ptr<daTableDataArray> GetData(TServerDatabase& db, const TServedService& service,
                                          daTableRequestArray& requests) {
    if (requests.Count() > kMaxTablesPerRequest)
        Refuse("A data request may ask for at most " + std::to_string(kMaxTablesPerRequest) + " tables");
    // Every name is checked before anything is read.
    std::vector<const TContentTableSchema*> schemas;
    for (int i = 0; i < requests.Count(); ++i)
        schemas.push_back(&ServedTable(service, requests.GetItems(i)->LogicalName));
    std::vector<std::string> wheres;
    // One list per table, so the numbering starts at ?1 in each statement, even when a master's
    // values are repeated for its detail.
    std::vector<std::vector<TBoundValue>> bound(schemas.size());
    for (int i = 0; i < requests.Count(); ++i)
        wheres.push_back(WhereOf(schemas, requests, i, bound[static_cast<size_t>(i)]));

    // Reached only when all names, fields and masters have been accepted, so a mistake in the last
    // table stops the request before the first is read.
    auto data = std::make_unique<daTableDataArray>();
    for (size_t i = 0; i < schemas.size(); ++i)
        data->Add(LoadTable(db, *schemas[i], wheres[i], bound[i]));
    return data;
}

} // namespace

void RegisterDataServices(TServerDispatcher& dispatcher, std::shared_ptr<TServerSessions> sessions) {
    // Requests name their record classes; the server finds them by name.
    DataAbstract_Intf::Register();
    hvUsers_Intf::Register();
    RegisterContentTableRules();
    for (const TServedService& service : ServedServices()) {
        TdaDataService_Server server;
        // The client id of the call, written as GUID text, serves as the session id.
        server.CallCheck = [sessions](TServerCall& call) { CheckSession(sessions, GUIDToString(call.ClientID)); };
        // The reference is to an element of the static list, not to a copy owned by this loop, so
        // it stays valid for later calls.
        server.GetData = [&service](TServerCall& call, daTableRequestArray* Tables,
                                    std::unique_ptr<daTableDataArray>& Data) {
            // A call without a table list is treated as an empty request and gets an empty answer.
            daTableRequestArray none;
            Data =
                GetData(RequireDatabase(call, "The data services have no database."), service, Tables ? *Tables : none);
        };
        server.Register(dispatcher, service.Name);
    }
}

} // namespace torvane::server
