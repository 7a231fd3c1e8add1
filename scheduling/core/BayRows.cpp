/*
 * Keeps the install bay page's rows apart from the stored bays until they are written. Load takes
 * the stored bays in, SetCount and the Row references change the rows, and DiffersFrom and
 * FillBays compare them or write them out again. A row is found by its position, but its bay id
 * travels with it, because appointments refer to the id. The functions at the end handle default
 * installers, where the working copy hides the stored record of the same bay.
 */
#include "BayRows.h"

#include <algorithm>
#include <memory>

#include "platform/SysUtils.h"

namespace torvane {

void TBayRows::Load(const hvInstallBayArray& bays) {
    rows_.clear();
    removed_.clear();
    for (int i = 0; i < bays.Count(); ++i) {
        const hvInstallBay* bay = bays.GetItems(i);
        rows_.push_back({{bay->Caption, bay->ImageIndex}, bay->BayId});
    }
}

// A negative count is taken as 0. Lowering from 3 to 1 and raising to 3 again brings rows 1 and 2
// back with their captions, pictures and ids.
void TBayRows::SetCount(int count) {
    count = std::max(count, 0);
    const int before = Count();
    // Runs before the resize, which destroys the rows that removed_ has to copy.
    if (count < before)
        for (int index = 0; index < before; ++index)
            removed_[index] = rows_[static_cast<std::size_t>(index)];
    rows_.resize(static_cast<std::size_t>(std::min(count, before)));
    for (int index = before; index < count; ++index) {
        const auto remembered = removed_.find(index);
        // Two rows must not share an id. If the stored bays were 5 and 5, lowering to 0 and
        // raising to 2 gives the first row 5 and the second, whose remembered id is taken, a fresh
        // 6.
        const bool idFree = remembered != removed_.end() &&
                            std::none_of(rows_.begin(), rows_.end(),
                                         [&](const TEntry& row) { return row.BayId == remembered->second.BayId; });
        rows_.push_back(idFree ? remembered->second : TEntry{{BayLabel(index), 0}, FreshBayId()});
    }
}

std::int32_t TBayRows::FreshBayId() const {
    // Starting at -1 makes the first id 0 when there are no rows and none are remembered.
    std::int32_t highest = -1;
    for (const TEntry& row : rows_)
        highest = std::max(highest, row.BayId);
    // Removed rows count too, since raising the number of bays may bring their ids back.
    for (const auto& [index, row] : removed_)
        highest = std::max(highest, row.BayId);
    return highest + 1;
}

const TBayRows::TEntry& TBayRows::Entry(int index) const {
    if (index < 0 || index >= Count())
        throw Exception(Format("Bay row index out of range (%d)", index));
    return rows_[static_cast<std::size_t>(index)];
}

TBayRow& TBayRows::Row(int index) { return const_cast<TBayRow&>(Entry(index).Row); }

const TBayRow& TBayRows::Row(int index) const { return Entry(index).Row; }

std::int32_t TBayRows::BayId(int index) const { return Entry(index).BayId; }

std::string TBayRows::BayLabel(int index) { return "Install bay #" + std::to_string(index + 1); }

void TBayRows::FillBays(hvInstallBayArray& bays) const {
    bays.Clear();
    for (int index = 0; index < Count(); ++index) {
        auto bay = std::make_unique<hvInstallBay>();
        const TBayRow& row = rows_[static_cast<std::size_t>(index)].Row;
        bay->BayId = rows_[static_cast<std::size_t>(index)].BayId;
        bay->Caption = row.Caption.empty() ? BayLabel(index) : row.Caption;
        bay->ImageIndex = row.Picture;
        bays.Add(std::move(bay));
    }
}

bool TBayRows::DiffersFrom(const hvInstallBayArray& bays) const {
    if (bays.Count() != Count())
        return true;
    for (int index = 0; index < Count(); ++index) {
        const hvInstallBay* bay = bays.GetItems(index);
        if (TBayRow{bay->Caption, bay->ImageIndex} != rows_[static_cast<std::size_t>(index)].Row)
            return true;
    }
    return false;
}

namespace {

hvBayInstallers* FindIn(hvBayInstallersArray* records, std::int32_t bay) {
    if (records == nullptr)
        return nullptr;
    for (int i = 0; i < records->Count(); ++i)
        if (records->GetItems(i)->Bay == bay)
            return records->GetItems(i);
    return nullptr;
}

} // namespace

hvBayInstallers* FindBayInstallers(hvBayInstallersArray& working, hvBayInstallersArray* stored, std::int32_t bay) {
    // The working copy comes first so that a change not yet stored wins, even one that leaves the
    // bay without installers.
    if (hvBayInstallers* record = FindIn(&working, bay))
        return record;
    return FindIn(stored, bay);
}

std::string BayInstallerNames(const hvBayInstallers* record) {
    if (record == nullptr)
        return {};
    std::vector<std::string> names;
    const hvEmployeeArray* installers = const_cast<hvBayInstallers*>(record)->GetInstallers();
    for (int i = 0; i < installers->Count(); ++i)
        names.push_back(installers->GetItems(i)->Name);
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

void SetBayInstallerRecord(hvBayInstallersArray& working, std::int32_t bay, const hvEmployeeArray& installers) {
    // Looks in the working copy only, so a record found just among the stored ones is left as it
    // is and a new one is added here.
    hvBayInstallers* record = FindIn(&working, bay);
    if (record == nullptr) {
        record = working.AddNew();
        record->Bay = bay;
    }
    record->GetInstallers()->Assign(&installers);
}

} // namespace torvane
