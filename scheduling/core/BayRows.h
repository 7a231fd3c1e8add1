#pragma once
// The rows of the install bay page before they are stored: one caption and
// picture per bay, each row keeping the id of the bay it shows (the ids the
// appointments and the default technicians name), the rows removed by
// lowering the number of bays remembered by index while the page is open, the
// bays to store and whether they differ from the stored ones.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "remote/scheduling/hvScheduling_Intf.h"

namespace torvane {

struct TBayRow {
    std::string Caption;
    std::int32_t Picture = 0;

    bool operator==(const TBayRow&) const = default;
};

class TBayRows {
public:
    // The rows of the stored bays, in their order, with their ids; the memory
    // is emptied.
    void Load(const hvInstallBayArray& bays);
    int Count() const { return static_cast<int>(rows_.size()); }
    // Lowering remembers every current row before the rows go; raising gives
    // each new row its remembered caption, picture and bay id, else its
    // label, picture 0 and an id no row had while the page was open.
    void SetCount(int count);
    // Raises Exception for an index out of range.
    TBayRow& Row(int index);
    const TBayRow& Row(int index) const;
    // The id of the bay a row shows; raises Exception for an index out of
    // range.
    std::int32_t BayId(int index) const;
    // "Install bay #" and the position from 1.
    static std::string BayLabel(int index);
    // One bay per row under the row's bay id; an empty caption is stored as
    // the row's label.
    void FillBays(hvInstallBayArray& bays) const;
    // The row count or a row's caption or picture differs from the bays.
    bool DiffersFrom(const hvInstallBayArray& bays) const;

private:
    struct TEntry {
        TBayRow Row;
        std::int32_t BayId = 0;
    };
    const TEntry& Entry(int index) const;
    // An id above every id a row had while the page was open.
    std::int32_t FreshBayId() const;
    std::vector<TEntry> rows_;
    std::map<int, TEntry> removed_;
};

// The record of a bay's default installers: first in the working copy, then
// in the stored ones; null when neither has one.
hvBayInstallers* FindBayInstallers(hvBayInstallersArray& working, hvBayInstallersArray* stored, std::int32_t bay);
// The installers' names sorted and joined with ", "; empty without a record.
std::string BayInstallerNames(const hvBayInstallers* record);
// Writes installers as the bay's record of the working copy, appending one
// when the bay has none yet.
void SetBayInstallerRecord(hvBayInstallersArray& working, std::int32_t bay, const hvEmployeeArray& installers);

} // namespace torvane
