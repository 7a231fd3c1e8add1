#pragma once
// Field kinds of the data tables and the value one cell holds.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/SysUtils.h" // TDateTime

namespace torvane {

// The kinds of field a table holds. The numbers are written into table
// files (docs/data-tables.md) and never change.
enum TDADataType : std::uint8_t {
    datString = 1,   // UTF-8 text of at most Size characters
    datInteger = 2,  // 32-bit signed
    datAutoInc = 3,  // 32-bit signed, assigned by the server
    datBoolean = 4,  //
    datDateTime = 5, // days since 1899-12-30 as a double
    datLargeInt = 6, // 64-bit signed
    datBlob = 7,     // bytes
};

// The name of a kind as errors show it ("datInteger"); "unknown" for a
// number that is no kind.
const char* DataTypeName(TDADataType type);
bool IsValidDataType(std::uint8_t number);
// Integer, AutoInc and LargeInt: the kinds a master link, filter or key
// index compares.
bool IsIntegerType(TDADataType type);

// One cell: null (monostate) or the alternative of its field's kind: int32
// for datInteger and datAutoInc, int64 for datLargeInt, bool, double for
// datDateTime, std::string for datString (UTF-8) and datBlob (bytes).
using TDAValue = std::variant<std::monostate, std::int32_t, std::int64_t, bool, double, std::string>;

inline bool IsNull(const TDAValue& value) { return std::holds_alternative<std::monostate>(value); }

// Whether a value is null or of the alternative a field of this kind holds.
bool FitsDataType(const TDAValue& value, TDADataType type);

// An integer cell (int32 or int64) as 64 bits; nothing for null or any
// other alternative.
std::optional<std::int64_t> IntegerKey(const TDAValue& value);

// A default value given as text ("0", "100", "False") as a value of the
// kind; EDAException when the text does not read as one.
TDAValue ParseDefaultValue(const std::string& text, TDADataType type);

} // namespace torvane
