#pragma once
// Tables for the data layer tests: a master of categories with a detail of
// attributes (mapped by where clause), a master of groups with a detail of
// cells (mapped by parameter), rows added through the table's own editing,
// a walk that collects what each master row shows, and an adapter that
// answers fetches from rows it holds and records every request.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/DAMemDataTable.h"

namespace torvane::test {

// Appends and posts one row; values in field order, monostate for null.
void AppendRow(TDAMemDataTable& table, const std::vector<TDAValue>& values);
// Sets one field of the current row by the setter of its kind.
void SetFieldValue(TDAMemDataTable& table, int field, const TDAValue& value);
// Reads one field of the current row by the getter of its kind (null
// stays null).
TDAValue GetFieldValue(const TDAMemDataTable& table, int field);

// CategoryId (datAutoInc), Caption (datString 50), Order (datInteger,
// default 0, hidden).
void DefineCategories(TDAMemDataTable& table);
// CategoryId, AttributeId (datInteger); a detail of master by CategoryId,
// mapped by where clause.
void DefineAttributes(TDAMemDataTable& table, TDAMemDataTable& master);
// GroupId (datAutoInc), Caption.
void DefineGroups(TDAMemDataTable& table);
// ColumnId, RowId, StaticText, GroupId; parameter GroupId; a detail of
// master through that parameter.
void DefineCells(TDAMemDataTable& table, TDAMemDataTable& master);

// Master ids 1..masters (Caption "Category <id>"); for master id m, m % 4
// detail rows (so some have none) whose second field is m * 100 + i, plus
// two stray detail rows: one with a null link field, one of master 999.
void FillMasterDetail(TDAMemDataTable& master, TDAMemDataTable& detail, int masters);

// For each master row from the first: the integers the detail shows in
// field detailField, walked First to Eof.
std::vector<std::vector<std::int64_t>> WalkMasterDetail(TDAMemDataTable& master, TDAMemDataTable& detail,
                                                        int detailField);
// What FillMasterDetail put under each master row, in the same form.
std::vector<std::vector<std::int64_t>> ExpectedDetails(int masters);

// The integers a table shows in one field, First to Eof.
std::vector<std::int64_t> ShownIntegers(TDAMemDataTable& table, int field);

// A stand-in remote data adapter: rows per logical table name, selected by
// the request's where clause, master condition and parameters (a parameter
// selects the rows whose field of the same name equals it).
class TFakeAdapter : public IDADataAdapter {
public:
    void SetServerRows(const std::string& logicalName, std::vector<std::vector<TDAValue>> rows);
    void FetchRows(const std::vector<TDAFetchRequest>& requests) override;

    // One entry per FetchRows call: the logical names asked for.
    std::vector<std::vector<std::string>> Calls;
    std::vector<TDAFetchRequest> LastRequests;
    bool Fail = false;

private:
    std::map<std::string, std::vector<std::vector<TDAValue>>> rows_;
};

// Counts the events a table tells its observers.
class TEventCounter : public IDADataTableObserver {
public:
    void DataTableEvent(TDAMemDataTable&, TDADataEvent event) override { ++Counts[event]; }
    int Total() const;
    std::map<TDADataEvent, int> Counts;
};

} // namespace torvane::test
