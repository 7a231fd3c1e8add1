/*
 * Checks field and index definitions as they are added, finds them again by name, and builds the
 * starting values of a new row. Both lists are searched from the front by a comparison without
 * ASCII case, and Add uses the same search to refuse duplicates, so a name leads to one entry.
 */
#include "DAFieldDefs.h"

#include "platform/data/DAExceptions.h"

namespace torvane {

// Nothing is appended until all checks have passed. The returned reference points into the vector,
// so a later Add may invalidate it.
TDAFieldDef& TDAFieldDefs::Add(TDAFieldDef field) {
    if (field.Name.empty())
        throw EDAException("A field needs a name");
    if (IndexOf(field.Name) >= 0)
        throw EDAException(Format("Field \"%s\" is defined twice", field.Name.c_str()));
    if (!IsValidDataType(field.DataType))
        throw EDAException(Format("Field \"%s\" has no valid data type", field.Name.c_str()));
    // The parsed value is dropped here; DefaultRow reads the text again for each new row.
    if (!field.DefaultValue.empty())
        ParseDefaultValue(field.DefaultValue, field.DataType); // refuses a default of the wrong kind now
    fields_.push_back(std::move(field));
    return fields_.back();
}

TDAFieldDef& TDAFieldDefs::Add(const std::string& name, TDADataType type, std::int32_t size) {
    TDAFieldDef field;
    field.Name = name;
    field.DataType = type;
    field.Size = size;
    return Add(std::move(field));
}

int TDAFieldDefs::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (SameTextAscii(fields_[i].Name, name))
            return static_cast<int>(i);
    return -1;
}

const TDAFieldDef* TDAFieldDefs::FindField(const std::string& name) const {
    const int index = IndexOf(name);
    return index < 0 ? nullptr : &fields_[static_cast<size_t>(index)];
}

int TDAFieldDefs::FieldIndex(const std::string& name) const {
    const int index = IndexOf(name);
    if (index < 0)
        throw EDAException(Format("Field \"%s\" not found", name.c_str()));
    return index;
}

// Values stand in field order: a field without a default followed by an integer field with default
// "0" gives null, 0.
std::vector<TDAValue> TDAFieldDefs::DefaultRow() const {
    std::vector<TDAValue> row(fields_.size());
    for (size_t i = 0; i < fields_.size(); ++i)
        if (!fields_[i].DefaultValue.empty())
            row[i] = ParseDefaultValue(fields_[i].DefaultValue, fields_[i].DataType);
    return row;
}

// Only the index's own name is checked; its Fields text is not compared with the field
// definitions.
TDAIndexDef& TDAIndexDefs::Add(TDAIndexDef index) {
    if (index.Name.empty())
        throw EDAException("An index needs a name");
    if (Find(index.Name))
        throw EDAException(Format("Index \"%s\" is defined twice", index.Name.c_str()));
    indexes_.push_back(std::move(index));
    return indexes_.back();
}

const TDAIndexDef* TDAIndexDefs::Find(const std::string& name) const {
    for (const TDAIndexDef& index : indexes_)
        if (SameTextAscii(index.Name, name))
            return &index;
    return nullptr;
}

} // namespace torvane
