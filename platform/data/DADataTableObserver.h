#pragma once
// What a visual control bound to a table hears of it. Tables tell their
// observers nothing while their controls are disabled, and once
// (DataSetChanged) when they are enabled again.
namespace torvane {

class TDAMemDataTable;

enum class TDADataEvent {
    Opened,
    Closed,
    // The rows shown changed as a whole: refilled, loaded, a master move, a
    // filter, a row added.
    DataSetChanged,
    // The current row is another one of the same rows.
    CurrentRowChanged,
    // A value of the current row changed (an edit, a post, a cancel).
    RowChanged,
    // Browse, edit or insert state changed.
    StateChanged,
    // The table is being destroyed: forget it.
    TableDestroyed,
};

class IDADataTableObserver {
public:
    virtual ~IDADataTableObserver() = default;
    virtual void DataTableEvent(TDAMemDataTable& table, TDADataEvent event) = 0;
};

} // namespace torvane
