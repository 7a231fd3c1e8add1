#pragma once
// A table's named input parameters and its dynamic where clause: what a
// fetch asks the server for. Neither narrows the rows the table holds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvane {

// An integer input parameter; no value is null.
struct TDAParam {
    std::string Name;
    std::optional<std::int32_t> Value;

    bool IsNull() const { return !Value; }
    void SetValue(std::int32_t value) { Value = value; }
    void Clear() { Value.reset(); }
};

class TDAParams {
public:
    // Adds a null parameter; EDAException for a name already present
    // (compared without case).
    TDAParam& Add(const std::string& name);
    int Count() const { return static_cast<int>(params_.size()); }
    TDAParam& operator[](int index) { return params_.at(static_cast<size_t>(index)); }
    const TDAParam& operator[](int index) const { return params_.at(static_cast<size_t>(index)); }
    // Found without case; null when absent.
    TDAParam* FindParam(const std::string& name);
    const TDAParam* FindParam(const std::string& name) const;
    // As FindParam, but EDAException naming the parameter when absent.
    TDAParam& ParamByName(const std::string& name);
    const std::vector<TDAParam>& Items() const { return params_; }

private:
    std::vector<TDAParam> params_;
};

// One comparison: the field equals an integer constant.
struct TDAWhereCondition {
    std::string FieldName;
    std::int64_t Value = 0;
    bool operator==(const TDAWhereCondition&) const = default;
};

// The dynamic where clause sent with a table's next fetch: empty, or one
// comparison.
class TDADynamicWhere {
public:
    void Clear() { expression_.reset(); }
    void SetExpression(TDAWhereCondition condition) { expression_ = std::move(condition); }
    const std::optional<TDAWhereCondition>& Expression() const { return expression_; }
    bool IsEmpty() const { return !expression_; }

private:
    std::optional<TDAWhereCondition> expression_;
};

} // namespace torvane
