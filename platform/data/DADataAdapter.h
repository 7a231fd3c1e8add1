#pragma once
// What fills tables from outside: the remote data adapter sits behind this
// interface. A table that opens with remote fetching on asks its adapter for
// its rows, together with the details that an all-in-one fetch brings along.
#include <optional>
#include <vector>

#include "platform/data/DAParams.h"

namespace torvane {

class TDAMemDataTable;

// What one table asks for.
struct TDAFetchRequest {
    // Receives the rows (SetFetchedRows).
    TDAMemDataTable* Table = nullptr;
    // The input parameters as they stand (a detail mapped by parameter has
    // them from its master's current row).
    std::vector<TDAParam> Params;
    // The dynamic where clause.
    std::optional<TDAWhereCondition> Where;
    // A detail mapped by where clause that is fetched on its own: its
    // detail field equals the master's current value.
    std::optional<TDAWhereCondition> MasterCondition;
    // A detail fetched in the same request as its master: the rows of every
    // row the master request selects.
    TDAMemDataTable* AllInOneMaster = nullptr;
};

class IDADataAdapter {
public:
    virtual ~IDADataAdapter() = default;
    // Fetches every request's rows in one request and hands each table its
    // rows with TDAMemDataTable::SetFetchedRows; a table given none opens
    // empty. Errors reach the caller of Open.
    virtual void FetchRows(const std::vector<TDAFetchRequest>& requests) = 0;
};

} // namespace torvane
