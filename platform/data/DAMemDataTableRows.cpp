// TDAMemDataTable: which rows are shown (master link and filter), moving
// through them, locate and bookmarks.
#include "DAMemDataTable.h"

#include <algorithm>

namespace torvane {

// ---- Master link

std::optional<std::int64_t> TDAMemDataTable::MasterKey() const {
    if (!master_ || !master_->Active())
        return std::nullopt;
    // A master that is being inserted has no stored row yet, but GetValue reads its edit buffer,
    // so an insert counts as a current row even when cursor_ is -1.
    if (master_->state_ != dsInsert && master_->cursor_ < 0)
        return std::nullopt;
    const int field = master_->fields_.IndexOf(masterField_);
    if (field < 0)
        return std::nullopt;
    return IntegerKey(master_->GetValue(field));
}

// In mmParams mode the master's key reaches the detail as the parameter named by detailField_;
// without a key that parameter becomes null.
void TDAMemDataTable::SyncParamsFromMaster() {
    if (!master_ || mapping_ != mmParams)
        return;
    if (TDAParam* param = params_.FindParam(detailField_)) {
        if (const auto key = MasterKey())
            param->SetValue(static_cast<std::int32_t>(*key));
        else
            param->Clear();
    }
}

// How a detail reacts to its master. The parameter is brought up to date even while this table is
// closed; the rows are rebuilt when the key differs from lastMasterKey_ or force is set. The
// closing notice makes a whole chain of details follow one move.
void TDAMemDataTable::MasterChanged(bool force) {
    SyncParamsFromMaster();
    if (!Active())
        return;
    const auto key = MasterKey();
    if (!force && key == lastMasterKey_)
        return;
    // Posting comes before lastMasterKey_ is updated: if Post throws, the old key stays and a
    // later notice for the new key still counts as a change.
    CheckBrowseMode();
    lastMasterKey_ = key;
    // Rows already held for this key are not fetched again. A fetch has to come before the
    // rebuild, which reads rows_.
    if (FetchesOnItsOwn() && (detailOptions_ & dtAutoFetch) && key != rowsMasterKey_)
        FetchOwnRows();
    RebuildVisibleRows();
    MoveCursorToFirst();
    NotifyControls(TDADataEvent::DataSetChanged);
    NotifyDetails(true);
}

void TDAMemDataTable::NotifyDetails(bool force) {
    // The loop runs over a copy, so a detail that attaches or detaches during the calls does not
    // invalidate it.
    const auto details = details_;
    for (TDAMemDataTable* detail : details)
        detail->MasterChanged(force);
}

void TDAMemDataTable::SetMasterTable(TDAMemDataTable* master) {
    if (master == master_)
        return;
    // Walks up from the proposed master. Meeting this table would close a ring in which
    // NotifyDetails could recurse without end, so it is refused before anything changes.
    for (const TDAMemDataTable* t = master; t; t = t->master_)
        if (t == this)
            throw EDAException(Format("Table %s cannot be a detail of itself", DisplayName().c_str()));
    if (Active())
        CheckBrowseMode();
    if (master_)
        std::erase(master_->details_, this);
    master_ = master;
    if (master_)
        master_->details_.push_back(this);
    // This was a key of the former master. If it were kept, an equal number from the new master
    // would make RebuildVisibleRows skip the link test.
    rowsMasterKey_.reset();
    linkIndexValid_ = false;
    MasterChanged(true);
}

void TDAMemDataTable::SetMasterFields(const std::string& field) {
    masterField_ = field;
    MasterChanged(true);
}

void TDAMemDataTable::SetDetailFields(const std::string& field) {
    detailField_ = field;
    linkIndexValid_ = false;
    MasterChanged(true);
}

void TDAMemDataTable::SetMasterMappingMode(TDAMasterMappingMode mode) {
    mapping_ = mode;
    MasterChanged(true);
}

// Built on first use and kept until linkIndexValid_ is cleared. It covers the rows held whether
// shown or not, so the caller applies the filter.
const TDAKeyIndex& TDAMemDataTable::LinkIndex() const {
    if (!linkIndexValid_) {
        linkIndex_.Build(rows_, static_cast<size_t>(fields_.FieldIndex(detailField_)));
        linkIndexValid_ = true;
    }
    return linkIndex_;
}

// ---- Rows shown

const TDAFilterCondition* TDAMemDataTable::ActiveFilter() const {
    if (!filtered_ || filter_.empty())
        return nullptr;
    if (!filterCondition_)
        filterCondition_ = ParseFilter(filter_, fields_);
    return &*filterCondition_;
}

// Answers for one row what RebuildVisibleRows answers for the whole table. Post relies on it, so
// the two must keep the same filter and link rules.
bool TDAMemDataTable::RowBelongs(std::uint32_t row) const {
    if (const TDAFilterCondition* filter = ActiveFilter())
        if (!filter->Passes(rows_.Cell(row, static_cast<size_t>(filter->Field))))
            return false;
    if (!master_)
        return true;
    const auto key = MasterKey();
    if (!key)
        return false;
    if (rowsMasterKey_ && *rowsMasterKey_ == *key)
        return true;
    return IntegerKey(rows_.Cell(row, static_cast<size_t>(fields_.FieldIndex(detailField_)))) == key;
}

void TDAMemDataTable::RebuildVisibleRows() {
    visible_.clear();
    if (!Active())
        return;
    const TDAFilterCondition* filter = ActiveFilter();
    auto passes = [&](std::uint32_t row) {
        return !filter || filter->Passes(rows_.Cell(row, static_cast<size_t>(filter->Field)));
    };
    if (master_) {
        const auto key = MasterKey();
        if (!key)
            return;
        // The rows held may belong to several master keys here. With detail values 7, 8, 7 and
        // master key 7 the index gives rows 0 and 2; a key absent from the index leaves the list
        // empty.
        if (!rowsMasterKey_ || *rowsMasterKey_ != *key) {
            // The rows of the master's current row, straight from the index.
            const std::vector<std::uint32_t>* rows = LinkIndex().Find(*key);
            if (rows)
                for (const std::uint32_t row : *rows)
                    if (passes(row))
                        visible_.push_back(row);
            return;
        }
    }
    const auto count = static_cast<std::uint32_t>(rows_.RowCount());
    visible_.reserve(count);
    for (std::uint32_t row = 0; row < count; ++row)
        if (passes(row))
            visible_.push_back(row);
}

// cursor_ is a position in visible_, not a row number, so it has to be reset after a rebuild; -1
// means no current row. Sending the notices is left to the caller.
void TDAMemDataTable::MoveCursorToFirst() {
    cursor_ = visible_.empty() ? -1 : 0;
    eof_ = visible_.empty();
}

void TDAMemDataTable::CursorMoved() {
    NotifyControls(TDADataEvent::CurrentRowChanged);
    NotifyDetails(false);
}

// ---- Moving

void TDAMemDataTable::First() {
    CheckActive();
    CheckBrowseMode();
    const int before = cursor_;
    MoveCursorToFirst();
    if (cursor_ != before)
        CursorMoved();
}

void TDAMemDataTable::Next() {
    CheckActive();
    CheckBrowseMode();
    if (cursor_ + 1 < static_cast<int>(visible_.size())) {
        ++cursor_;
        eof_ = false;
        CursorMoved();
    } else {
        // The cursor stays on the last row: with three rows, the third call from position 0 leaves
        // cursor_ at 2 and sets eof_.
        eof_ = true;
    }
}

void TDAMemDataTable::SetCurrentRow(int row) {
    CheckActive();
    if (row < 0 || row >= static_cast<int>(visible_.size()))
        throw EDAException(Format("Table %s has no row %d", DisplayName().c_str(), row));
    CheckBrowseMode();
    if (row >= static_cast<int>(visible_.size()))
        row = static_cast<int>(visible_.size()) - 1; // posting may have hidden rows
    eof_ = visible_.empty();
    if (row != cursor_) {
        cursor_ = row;
        CursorMoved();
    }
}

bool TDAMemDataTable::Locate(const std::string& fieldName, const TDAValue& value) {
    CheckActive();
    const int field = fields_.FieldIndex(fieldName);
    CheckBrowseMode();
    // Integers match by number whatever integer type the field has; other values need the same
    // type and content. The first match wins, and a miss leaves cursor_ and eof_ alone.
    const auto wanted = IntegerKey(value);
    for (size_t i = 0; i < visible_.size(); ++i) {
        const TDAValue& cell = rows_.Cell(visible_[i], static_cast<size_t>(field));
        const bool equal = wanted ? IntegerKey(cell) == wanted : cell == value;
        if (!equal)
            continue;
        eof_ = false;
        if (static_cast<int>(i) != cursor_) {
            cursor_ = static_cast<int>(i);
            CursorMoved();
        }
        return true;
    }
    return false;
}

// ---- Filter

void TDAMemDataTable::SetFilter(const std::string& filter) {
    if (filter == filter_)
        return;
    std::optional<TDAFilterCondition> condition;
    if (!filter.empty())
        condition = ParseFilter(filter, fields_); // refuses what it cannot filter by, before anything changes
    if (Active() && filtered_)
        CheckBrowseMode();
    filter_ = filter;
    filterCondition_ = condition;
    if (Active() && filtered_) {
        RebuildVisibleRows();
        MoveCursorToFirst();
        NotifyControls(TDADataEvent::DataSetChanged);
        NotifyDetails(false);
    }
}

void TDAMemDataTable::SetFiltered(bool filtered) {
    if (filtered == filtered_)
        return;
    if (Active())
        CheckBrowseMode();
    filtered_ = filtered;
    if (Active()) {
        RebuildVisibleRows();
        MoveCursorToFirst();
        NotifyControls(TDADataEvent::DataSetChanged);
        NotifyDetails(false);
    }
}

// ---- Bookmarks

TDABookmark TDAMemDataTable::GetBookmark() const {
    if (!Active() || cursor_ < 0 || state_ == dsInsert)
        return {};
    // Holds the row number rather than the position, so it outlives a change of filter: row 5,
    // bookmarked at position 1 of {2, 5, 9}, is found at position 0 of {5, 9}.
    return TDABookmark{generation_, visible_[static_cast<size_t>(cursor_)]};
}

bool TDAMemDataTable::BookmarkValid(const TDABookmark& bookmark) const {
    // The search needs visible_ in ascending order, which the scan in RebuildVisibleRows and the
    // appending in Post keep. While a filter hides the row, its bookmark is invalid.
    return Active() && !bookmark.IsEmpty() && bookmark.Generation == generation_ &&
           std::binary_search(visible_.begin(), visible_.end(), bookmark.Row);
}

void TDAMemDataTable::GotoBookmark(const TDABookmark& bookmark) {
    CheckActive();
    CheckBrowseMode();
    // Checked after posting, because the post can hide the bookmarked row.
    if (!BookmarkValid(bookmark))
        throw EDAException(Format("Table %s: bookmark not found", DisplayName().c_str()));
    const auto it = std::lower_bound(visible_.begin(), visible_.end(), bookmark.Row);
    const int row = static_cast<int>(it - visible_.begin());
    eof_ = false;
    if (row != cursor_) {
        cursor_ = row;
        CursorMoved();
    }
}

} // namespace torvane
