// TDAMemDataTable: values of the current row and editing.
#include "DAMemDataTable.h"

#include <algorithm>

namespace torvane {

namespace {

const TDAValue kNull{};
const std::string kEmptyText;

// Both types are held as std::int32_t, which GetInteger and SetInteger rely on.
bool IsIntegerField(TDADataType type) { return type == datInteger || type == datAutoInc; }
// Stricter than IsAnyIntegerField: SetLargeInt stores a std::int64_t, which a 32-bit field must
// not receive, while GetLargeInt may widen what it reads.
bool IsLargeIntField(TDADataType type) { return type == datLargeInt; }
bool IsAnyIntegerField(TDADataType type) { return IsIntegerType(type); }
bool IsStringField(TDADataType type) { return type == datString; }
bool IsBooleanField(TDADataType type) { return type == datBoolean; }
bool IsDateTimeField(TDADataType type) { return type == datDateTime; }
bool IsBlobField(TDADataType type) { return type == datBlob; }
bool IsAnyField(TDADataType) { return true; }

} // namespace

void TDAMemDataTable::CheckActive() const {
    if (!Active())
        throw EDAException(Format("Table %s is not open", DisplayName().c_str()));
}

void TDAMemDataTable::CheckField(int field) const {
    if (field < 0 || field >= fields_.Count())
        throw EDAException(Format("Table %s has no field at position %d", DisplayName().c_str(), field));
}

// A pending edit or insert is posted before the rows shown change, as
// moving off a row does.
void TDAMemDataTable::CheckBrowseMode() {
    if (state_ == dsEdit || state_ == dsInsert)
        Post();
}

// ---- Reading

const TDAValue& TDAMemDataTable::GetValue(int field) const {
    CheckField(field);
    CheckActive();
    // The buffer comes first: an insert into an empty table has cursor_ at -1 and still has values
    // to read. The returned reference holds until the buffer or the row store changes.
    if (state_ == dsEdit || state_ == dsInsert)
        return buffer_[static_cast<size_t>(field)];
    if (cursor_ < 0)
        return kNull;
    return rows_.Cell(visible_[static_cast<size_t>(cursor_)], static_cast<size_t>(field));
}

const TDAValue& TDAMemDataTable::ValueAt(int row, int field) const {
    CheckField(field);
    CheckActive();
    if (row < 0 || row >= static_cast<int>(visible_.size()))
        throw EDAException(Format("Table %s has no row %d", DisplayName().c_str(), row));
    // Here row is a position in visible_. The row being edited shows its pending values; a row
    // being inserted has no position yet and is read through GetValue.
    if (state_ == dsEdit && row == cursor_)
        return buffer_[static_cast<size_t>(field)];
    return rows_.Cell(visible_[static_cast<size_t>(row)], static_cast<size_t>(field));
}

// The type is checked before the read, so that a getter's std::get meets the alternative its field
// type stores. Null passes through, and the getters handle it themselves.
const TDAValue& TDAMemDataTable::TypedValue(int field, bool (*fits)(TDADataType), const char* wanted) const {
    CheckField(field);
    const TDAFieldDef& def = fields_[field];
    if (!fits(def.DataType))
        throw EDAException(Format("Field \"%s\" of table %s is a %s field, not %s", def.Name.c_str(),
                                  DisplayName().c_str(), DataTypeName(def.DataType), wanted));
    return GetValue(field);
}

std::int32_t TDAMemDataTable::GetInteger(int field) const {
    const TDAValue& value = TypedValue(field, IsIntegerField, "an integer");
    // Null reads as 0, the same as a stored 0; a caller that must tell them apart can test the
    // result of GetValue.
    return IsNull(value) ? 0 : std::get<std::int32_t>(value);
}

std::int64_t TDAMemDataTable::GetLargeInt(int field) const {
    return IntegerKey(TypedValue(field, IsAnyIntegerField, "a large integer")).value_or(0);
}

const std::string& TDAMemDataTable::GetString(int field) const {
    const TDAValue& value = TypedValue(field, IsStringField, "a string");
    return IsNull(value) ? kEmptyText : std::get<std::string>(value);
}

bool TDAMemDataTable::GetBoolean(int field) const {
    const TDAValue& value = TypedValue(field, IsBooleanField, "a Boolean");
    return !IsNull(value) && std::get<bool>(value);
}

TDateTime TDAMemDataTable::GetDateTime(int field) const {
    const TDAValue& value = TypedValue(field, IsDateTimeField, "a date-time");
    return IsNull(value) ? 0.0 : std::get<double>(value);
}

const std::string& TDAMemDataTable::GetBlob(int field) const {
    const TDAValue& value = TypedValue(field, IsBlobField, "a blob");
    return IsNull(value) ? kEmptyText : std::get<std::string>(value);
}

// ---- Setting

TDAValue& TDAMemDataTable::WritableValue(int field, bool (*fits)(TDADataType), const char* wanted) {
    CheckField(field);
    const TDAFieldDef& def = fields_[field];
    if (!fits(def.DataType))
        throw EDAException(Format("Field \"%s\" of table %s is a %s field, not %s", def.Name.c_str(),
                                  DisplayName().c_str(), DataTypeName(def.DataType), wanted));
    if (state_ != dsEdit && state_ != dsInsert)
        throw EDAException(Format("Table %s is not in edit or insert state: field \"%s\" cannot be set",
                                  DisplayName().c_str(), def.Name.c_str()));
    if (def.ReadOnly)
        throw EDAException(Format("Field \"%s\" of table %s is read-only", def.Name.c_str(), DisplayName().c_str()));
    // The slot belongs to the edit buffer. The stored row keeps its old value until Post, which is
    // what lets Cancel discard the change.
    return buffer_[static_cast<size_t>(field)];
}

// Tells the controls alone; details are told of a changed key at Post, not at each value set.
void TDAMemDataTable::ValueSet() { NotifyControls(TDADataEvent::RowChanged); }

void TDAMemDataTable::SetInteger(int field, std::int32_t value) {
    WritableValue(field, IsIntegerField, "an integer") = value;
    ValueSet();
}

void TDAMemDataTable::SetLargeInt(int field, std::int64_t value) {
    WritableValue(field, IsLargeIntField, "a large integer") = value;
    ValueSet();
}

void TDAMemDataTable::SetString(int field, const std::string& value) {
    WritableValue(field, IsStringField, "a string") = value;
    ValueSet();
}

void TDAMemDataTable::SetBoolean(int field, bool value) {
    WritableValue(field, IsBooleanField, "a Boolean") = value;
    ValueSet();
}

void TDAMemDataTable::SetDateTime(int field, TDateTime value) {
    WritableValue(field, IsDateTimeField, "a date-time") = value;
    ValueSet();
}

void TDAMemDataTable::SetBlob(int field, const std::string& bytes) {
    // Blobs and strings are both stored as std::string, so the check of the field type is what
    // keeps them apart.
    WritableValue(field, IsBlobField, "a blob") = bytes;
    ValueSet();
}

void TDAMemDataTable::SetIsNull(int field, bool isNull) {
    CheckField(field);
    // Passing false changes nothing: a field stops being null when a value is set.
    if (!isNull)
        return;
    WritableValue(field, IsAnyField, "") = TDAValue{};
    ValueSet();
}

// ---- Editing

void TDAMemDataTable::Edit() {
    CheckActive();
    if (state_ == dsEdit || state_ == dsInsert)
        return;
    if (cursor_ < 0)
        throw EDAException(Format("Table %s has no current row to edit", DisplayName().c_str()));
    const auto row = rows_.Row(visible_[static_cast<size_t>(cursor_)]);
    buffer_.assign(row.begin(), row.end());
    state_ = dsEdit;
    NotifyControls(TDADataEvent::StateChanged);
}

void TDAMemDataTable::Append() {
    CheckActive();
    CheckBrowseMode();
    std::vector<TDAValue> row = fields_.DefaultRow();
    if (master_)
        if (const auto key = MasterKey()) {
            const int field = fields_.FieldIndex(detailField_);
            // The key has to be stored in the field's own type, or std::get in GetInteger would
            // throw on it.
            if (fields_[field].DataType == datLargeInt)
                row[static_cast<size_t>(field)] = *key;
            else
                row[static_cast<size_t>(field)] = static_cast<std::int32_t>(*key);
        }
    buffer_ = std::move(row);
    state_ = dsInsert;
    NotifyControls(TDADataEvent::StateChanged);
    // MasterKey now reads the new row's buffer, so the details turn to its key, or show nothing
    // while that is null.
    NotifyDetails(false);
}

// Stores the buffer, works out whether the row is still shown, and then mends visible_ and cursor_
// in place instead of rebuilding. Notices go out last, when the store, the list and the cursor
// agree.
void TDAMemDataTable::Post() {
    if (state_ != dsEdit && state_ != dsInsert)
        throw EDAException(Format("Table %s is not in edit or insert state", DisplayName().c_str()));
    const bool inserting = state_ == dsInsert;
    std::uint32_t row = 0;
    bool shownBefore = true;
    if (inserting) {
        row = static_cast<std::uint32_t>(rows_.RowCount());
        rows_.AppendRow(buffer_);
        // An appended row can simply be added to an index already built. This reads the buffer, so
        // it must precede the clear below.
        if (linkIndexValid_)
            linkIndex_.Add(row, buffer_[static_cast<size_t>(fields_.FieldIndex(detailField_))]);
        shownBefore = false;
    } else {
        row = visible_[static_cast<size_t>(cursor_)];
        // The old cell is compared before ReplaceRow overwrites it. After a changed link value the
        // index would still list the row under its former key, so it is rebuilt at the next use.
        if (master_ && buffer_[static_cast<size_t>(fields_.FieldIndex(detailField_))] !=
                           rows_.Cell(row, static_cast<size_t>(fields_.FieldIndex(detailField_))))
            linkIndexValid_ = false;
        rows_.ReplaceRow(row, buffer_);
    }
    buffer_.clear();
    // Browse state must come before the notices: GetValue then reads the stored row, and a
    // listener that ends up in CheckBrowseMode does not post again.
    state_ = dsBrowse;

    // Rows are shown in row order and a new row is the last one, so the
    // shown list changes at one place only.
    const bool shownAfter = RowBelongs(row);
    if (inserting && shownAfter) {
        visible_.push_back(row);
        cursor_ = static_cast<int>(visible_.size()) - 1;
    } else if (!inserting && !shownAfter) {
        // Hiding the last of three shown rows takes cursor_ from 2 to 1; hiding an earlier one
        // leaves it on the row that followed. When the sole row goes, cursor_ becomes -1.
        visible_.erase(visible_.begin() + cursor_);
        cursor_ = std::min(cursor_, static_cast<int>(visible_.size()) - 1);
    }
    eof_ = visible_.empty();
    NotifyControls(TDADataEvent::StateChanged);
    // RowChanged is enough when the list of shown rows stays the same. An insert reports
    // DataSetChanged even if the filter hides its row.
    NotifyControls(shownBefore && shownAfter ? TDADataEvent::RowChanged : TDADataEvent::DataSetChanged);
    NotifyDetails(false);
}

void TDAMemDataTable::Cancel() {
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    const bool inserting = state_ == dsInsert;
    buffer_.clear();
    state_ = dsBrowse;
    NotifyControls(TDADataEvent::StateChanged);
    NotifyControls(TDADataEvent::RowChanged);
    // Append turned the details to the buffer's key, so they have to return to the current row.
    // Append did not move cursor_, so that is the row from before the insert.
    if (inserting)
        NotifyDetails(false);
}

} // namespace torvane
