#pragma once
// A table's local filter: one comparison of an integer field with an integer
// constant, written "ColumnId = 12".
#include <cstdint>
#include <string>

#include "platform/data/DAFieldDefs.h"

namespace torvane {

struct TDAFilterCondition {
    int Field = -1;
    std::int64_t Value = 0;

    // Whether a row's cell passes: equal, never null.
    bool Passes(const TDAValue& cell) const {
        const auto key = IntegerKey(cell);
        return key && *key == Value;
    }
};

// Reads "<field> = <integer>" (blanks around each part allowed, field name
// without case) against the fields; EDAException naming the text for
// anything else, an unknown field or a field that is not an integer kind.
TDAFilterCondition ParseFilter(const std::string& text, const TDAFieldDefs& fields);

} // namespace torvane
