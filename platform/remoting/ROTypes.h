#pragma once
// Value kinds and type descriptors shared by remote records, arrays, faults
// and serializers.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

// Days since 1899-12-30 00:00; the fraction is the time of day.
using TDateTime = double;

// Money: a 64-bit count of ten-thousandths (1.5 is held as 15000).
struct Currency {
    int64_t Value = 0;

    constexpr Currency() = default;
    // The raw count of ten-thousandths.
    static constexpr Currency FromRaw(int64_t tenThousandths) {
        Currency c;
        c.Value = tenThousandths;
        return c;
    }
    // Rounded to the nearest ten-thousandth (halves away from zero).
    static Currency FromDouble(double value);
    double ToDouble() const { return static_cast<double>(Value) / 10000.0; }
    // Decimal text with four places, "." as separator ("19.9900", "-0.5000").
    std::string ToString() const;

    friend constexpr auto operator<=>(const Currency&, const Currency&) = default;
};

// The kinds of value a record field or a simple array element can hold.
enum class TROValueKind : uint8_t {
    Integer,     // int32_t
    Int64,       // int64_t
    Boolean,     // bool
    Enumeration, // an enum held in one byte
    String,      // std::string of bytes, passed unchanged
    DateTime,    // TDateTime
    Double,      // double
    Currency,    // Currency
    Binary,      // owned TROBinaryMemoryStream
    Record,      // owned record of the declared class or a descendant
    Array,       // owned array of the declared class
};

// The float kind handed to WriteFloat/ReadFloat.
enum class TROFloatKind : uint8_t { Double, Currency };

// A type descriptor: the name a type goes by and its kind. Record and array
// classes are described by TROClassInfo, enumerations by TROEnumInfo.
struct TROTypeInfo {
    std::string Name;
    TROValueKind Kind;

    TROTypeInfo(std::string name, TROValueKind kind) : Name(std::move(name)), Kind(kind) {}
    TROTypeInfo(const TROTypeInfo&) = delete;
    TROTypeInfo& operator=(const TROTypeInfo&) = delete;
    virtual ~TROTypeInfo() = default;

    // The descriptor of a simple kind (Integer, Int64, Boolean, String,
    // DateTime, Double, Currency, Binary); Boolean gives BooleanTypeInfo().
    static const TROTypeInfo& Of(TROValueKind kind);
};

// An enumeration: its values' names by ordinal.
struct TROEnumInfo : TROTypeInfo {
    std::vector<std::string> ValueNames;

    TROEnumInfo(std::string name, std::vector<std::string> valueNames)
        : TROTypeInfo(std::move(name), TROValueKind::Enumeration), ValueNames(std::move(valueNames)) {}
    int Count() const { return static_cast<int>(ValueNames.size()); }
    // The ordinal of a value name (compared without case), or -1.
    int IndexOf(std::string_view valueName) const;
};

// The Boolean enumeration (False, True).
const TROEnumInfo& BooleanTypeInfo();

// Name comparison of the remote-call layer: ASCII letters compare as capitals.
// CompareNames orders like the binary field order ("Make" < "MakeID",
// "Address1" < "City", "MAPPrice" > "Manufacturer").
int CompareNames(std::string_view a, std::string_view b);
bool SameName(std::string_view a, std::string_view b);

} // namespace torvane
