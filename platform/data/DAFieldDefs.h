#pragma once
// The field and index definitions of a data table. Fields keep the order in
// which they were added: typed accessors address a field by its position.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/DAValue.h"

namespace torvane {

struct TDAFieldDef {
    std::string Name;
    TDADataType DataType = datString;
    // Characters of a datString field (0 for the other kinds).
    std::int32_t Size = 0;
    bool InPrimaryKey = false;
    bool Required = false;
    // Typed setters refuse the field.
    bool ReadOnly = false;
    // False: edits of the field are not recorded for sending to the server.
    bool LogChanges = true;
    // False: a grid shows no column for the field.
    bool Visible = true;
    // Kept per row on the client only: never fetched, never streamed.
    bool Calculated = false;
    // The server returns the value after an update.
    bool ServerAutoRefresh = false;
    // What a grid column shows as its header; empty: the name.
    std::string DisplayLabel;
    // The value a new row starts with, as text ("0", "False"); empty: null.
    std::string DefaultValue;
    // Column width in characters; 0 when not set.
    std::int32_t DisplayWidth = 0;

    const std::string& Caption() const { return DisplayLabel.empty() ? Name : DisplayLabel; }
};

class TDAFieldDefs {
public:
    // Appends a field; EDAException for an empty name, a name already present
    // (compared without case) or a default that does not read as the kind.
    TDAFieldDef& Add(TDAFieldDef field);
    TDAFieldDef& Add(const std::string& name, TDADataType type, std::int32_t size = 0);

    int Count() const { return static_cast<int>(fields_.size()); }
    const TDAFieldDef& operator[](int index) const { return fields_.at(static_cast<size_t>(index)); }
    TDAFieldDef& operator[](int index) { return fields_.at(static_cast<size_t>(index)); }
    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

    // Position of the field named so (without case: "value" finds "Value");
    // -1 when absent.
    int IndexOf(const std::string& name) const;
    const TDAFieldDef* FindField(const std::string& name) const;
    // As IndexOf, but EDAException naming the field when absent.
    int FieldIndex(const std::string& name) const;

    // The value each field of a new row starts with (its default, else null).
    std::vector<TDAValue> DefaultRow() const;

    void Clear() { fields_.clear(); }

private:
    std::vector<TDAFieldDef> fields_;
};

struct TDAIndexDef {
    std::string Name;
    // Field names separated by ";" ("ColumnId;RowId").
    std::string Fields;
    bool Primary = false;
    bool Unique = false;
};

class TDAIndexDefs {
public:
    TDAIndexDef& Add(TDAIndexDef index);
    int Count() const { return static_cast<int>(indexes_.size()); }
    const TDAIndexDef& operator[](int index) const { return indexes_.at(static_cast<size_t>(index)); }
    // The index named so (without case); null when absent.
    const TDAIndexDef* Find(const std::string& name) const;
    auto begin() const { return indexes_.begin(); }
    auto end() const { return indexes_.end(); }

private:
    std::vector<TDAIndexDef> indexes_;
};

} // namespace torvane
