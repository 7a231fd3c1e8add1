#include "tests/platform/data/DataTestTables.h"

namespace torvane::test {

// The table must be in edit or insert state. The value has to hold the type that belongs to the
// field's kind: std::get throws std::bad_variant_access for another, so an int given for a large
// integer field fails here.
void SetFieldValue(TDAMemDataTable& table, int field, const TDAValue& value) {
    if (IsNull(value)) {
        table.SetIsNull(field, true);
        return;
    }
    switch (table.FieldDefs()[field].DataType) {
    case datInteger:
    case datAutoInc:
        table.SetInteger(field, std::get<std::int32_t>(value));
        break;
    case datLargeInt:
        table.SetLargeInt(field, std::get<std::int64_t>(value));
        break;
    case datBoolean:
        table.SetBoolean(field, std::get<bool>(value));
        break;
    case datDateTime:
        table.SetDateTime(field, std::get<double>(value));
        break;
    case datString:
        table.SetString(field, std::get<std::string>(value));
        break;
    case datBlob:
        table.SetBlob(field, std::get<std::string>(value));
        break;
    }
}

// Returns the same type that SetFieldValue takes for the kind, so a value can be compared directly
// with the one put in; TDAValue objects holding different types are never equal.
TDAValue GetFieldValue(const TDAMemDataTable& table, int field) {
    if (table.GetIsNull(field))
        return {};
    switch (table.FieldDefs()[field].DataType) {
    case datInteger:
    case datAutoInc:
        return table.GetInteger(field);
    case datLargeInt:
        return table.GetLargeInt(field);
    case datBoolean:
        return table.GetBoolean(field);
    case datDateTime:
        return table.GetDateTime(field);
    case datString:
        return table.GetString(field);
    case datBlob:
        return table.GetBlob(field);
    }
    return {};
}

// Values go to the fields by position. Fields past the end of the list are not touched and keep
// their default or null, while more values than fields would run off the field list.
void AppendRow(TDAMemDataTable& table, const std::vector<TDAValue>& values) {
    table.Append();
    for (size_t i = 0; i < values.size(); ++i)
        SetFieldValue(table, static_cast<int>(i), values[i]);
    table.Post();
}

void DefineCategories(TDAMemDataTable& table) {
    TDAFieldDefs fields;
    TDAFieldDef& id = fields.Add("CategoryId", datAutoInc);
    id.InPrimaryKey = true;
    id.DisplayLabel = "Category Id";
    fields.Add("Caption", datString, 50);
    TDAFieldDef& order = fields.Add("Order", datInteger);
    // Rows are usually added with the first two values only; the default then gives this field 0
    // instead of null.
    order.DefaultValue = "0";
    order.Visible = false;
    table.SetFieldDefs(std::move(fields));
}

void DefineAttributes(TDAMemDataTable& table, TDAMemDataTable& master) {
    TDAFieldDefs fields;
    fields.Add("CategoryId", datInteger).Visible = false;
    fields.Add("AttributeId", datInteger).DisplayLabel = "Attribute Id";
    table.SetFieldDefs(std::move(fields));
    table.SetMasterTable(&master);
    table.SetMasterFields("CategoryId");
    table.SetDetailFields("CategoryId");
    // The detail is linked by a condition on its own field, so no parameter is defined;
    // DefineCells sets up the other way.
    table.SetMasterMappingMode(mmWhere);
}

void DefineGroups(TDAMemDataTable& table) {
    TDAFieldDefs fields;
    fields.Add("GroupId", datAutoInc);
    fields.Add("Caption", datString, 50);
    table.SetFieldDefs(std::move(fields));
}

void DefineCells(TDAMemDataTable& table, TDAMemDataTable& master) {
    TDAFieldDefs fields;
    fields.Add("GroupId", datInteger).Visible = false;
    fields.Add("ColumnId", datInteger);
    fields.Add("RowId", datInteger);
    fields.Add("StaticText", datString, 150).DisplayLabel = "Static Text";
    table.SetFieldDefs(std::move(fields));
    // The parameter bears the name of the link field, which lets the master's value reach the
    // request in mmParams mode.
    table.Params().Add("GroupId");
    table.SetMasterTable(&master);
    table.SetMasterFields("GroupId");
    table.SetDetailFields("GroupId");
    table.SetMasterMappingMode(mmParams);
}

void FillMasterDetail(TDAMemDataTable& master, TDAMemDataTable& detail, int masters) {
    master.Open();
    detail.Open();
    for (int m = 1; m <= masters; ++m)
        AppendRow(master, {std::int32_t{m}, "Category " + std::to_string(m)});
    // Detail rows are added in an order that mixes masters, as a server
    // may send them; the link field is set explicitly.
    const auto masterRow = [&](std::int32_t id) { master.Locate(master.FieldDefs()[0].Name, id); };
    // Master m gets m % 4 detail rows, one in each round. With four masters the order is 100, 200,
    // 300, then 201, 301, then 302; master 4 gets none, which covers an empty detail.
    for (int i = 0; i < 3; ++i)
        for (int m = 1; m <= masters; ++m)
            if (i < m % 4) {
                // The detail follows its master, so the master is moved to the row that the new
                // detail belongs to before it is appended.
                masterRow(m);
                detail.Append();
                detail.SetInteger(0, m);
                detail.SetInteger(1, m * 100 + i);
                detail.Post();
            }
    // Two more rows belong to no master: one with a null link and one with 999. They must never be
    // shown, which holds only while there are fewer than 999 masters.
    masterRow(1);
    detail.Append();
    detail.SetIsNull(0, true);
    detail.SetInteger(1, -1);
    detail.Post();
    detail.Append();
    detail.SetInteger(0, 999);
    detail.SetInteger(1, -999);
    detail.Post();
    master.First();
}

// Moves the table's position and leaves it at the end. GetLargeInt also reads plain integer
// fields, and a null comes out as 0.
std::vector<std::int64_t> ShownIntegers(TDAMemDataTable& table, int field) {
    std::vector<std::int64_t> values;
    for (table.First(); !table.Eof(); table.Next())
        values.push_back(table.GetLargeInt(field));
    return values;
}

// Relies on the detail changing its rows whenever the master moves. Gives one list for each master
// row, in the order shown, and leaves both tables at their end.
std::vector<std::vector<std::int64_t>> WalkMasterDetail(TDAMemDataTable& master, TDAMemDataTable& detail,
                                                        int detailField) {
    std::vector<std::vector<std::int64_t>> shown;
    for (master.First(); !master.Eof(); master.Next())
        shown.push_back(ShownIntegers(detail, detailField));
    return shown;
}

// For four masters gives {100}, {200, 201}, {300, 301, 302} and {}. The empty list is kept, so
// positions match the master rows.
std::vector<std::vector<std::int64_t>> ExpectedDetails(int masters) {
    std::vector<std::vector<std::int64_t>> expected;
    for (int m = 1; m <= masters; ++m) {
        std::vector<std::int64_t> rows;
        for (int i = 0; i < m % 4; ++i)
            rows.push_back(m * 100 + i);
        expected.push_back(rows);
    }
    return expected;
}

void TFakeAdapter::SetServerRows(const std::string& logicalName, std::vector<std::vector<TDAValue>> rows) {
    rows_[logicalName] = std::move(rows);
}

void TFakeAdapter::FetchRows(const std::vector<TDAFetchRequest>& requests) {
    std::vector<std::string> names;
    for (const TDAFetchRequest& request : requests)
        names.push_back(request.Table->LogicalName());
    // Recorded before the failure check, so a refused attempt counts as a call too and tests can
    // tell whether one was made.
    Calls.push_back(names);
    LastRequests = requests;
    if (Fail)
        throw EDAException("The server is not reachable");
    for (const TDAFetchRequest& request : requests) {
        TDAMemDataTable& table = *request.Table;
        const TDAFieldDefs& fields = table.FieldDefs();
        // A row too short to hold the field does not match. A name that the table lacks throws
        // from FieldIndex, so a wrong condition shows up as an error and not as an empty result.
        auto matches = [&](const std::vector<TDAValue>& row, const std::string& field, std::int64_t value) {
            const auto index = static_cast<size_t>(fields.FieldIndex(field));
            return index < row.size() && IntegerKey(row[index]) == value;
        };
        TDARowStore store(static_cast<size_t>(fields.Count()));
        // A logical name with no rows set gets an empty entry from the map, so its table is filled
        // with no rows instead of failing.
        for (const auto& row : rows_[table.LogicalName()]) {
            if (request.Where && !matches(row, request.Where->FieldName, request.Where->Value))
                continue;
            if (request.MasterCondition &&
                !matches(row, request.MasterCondition->FieldName, request.MasterCondition->Value))
                continue;
            // A parameter filters only if it names a field and has a value; others are ignored.
            // When one fetch serves all masters, parameters are skipped, as they would cut the
            // rows down to a single master.
            bool paramsMatch = true;
            if (!request.AllInOneMaster)
                for (const TDAParam& param : request.Params)
                    if (fields.IndexOf(param.Name) >= 0 && param.Value && !matches(row, param.Name, *param.Value))
                        paramsMatch = false;
            if (paramsMatch)
                store.AppendRow(row);
        }
        // The store is built completely before it is handed over, so the table receives the whole
        // result in one step.
        table.SetFetchedRows(std::move(store));
    }
}

// Adds up the counts of all events; with nothing counted yet it gives 0.
int TEventCounter::Total() const {
    int total = 0;
    for (const auto& [event, count] : Counts)
        total += count;
    return total;
}

} // namespace torvane::test
