#pragma once
// TDADataSource: the named link between one table and what shows it. Grids
// and editors bind to a data source, and a detail table names its master
// through the master's data source, so a view never needs to know which
// table object stands behind a name.
#include <string>
#include <utility>

namespace torvane {

class TDAMemDataTable;

class TDADataSource {
public:
    TDADataSource(std::string name, TDAMemDataTable* dataSet) : name_(std::move(name)), dataSet_(dataSet) {}
    TDADataSource(const TDADataSource&) = delete;
    TDADataSource& operator=(const TDADataSource&) = delete;

    const std::string& Name() const { return name_; }
    TDAMemDataTable* DataSet() const { return dataSet_; }

private:
    std::string name_;
    TDAMemDataTable* dataSet_;
};

} // namespace torvane
