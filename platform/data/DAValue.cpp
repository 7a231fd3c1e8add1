/*
 * Ties each field kind to the variant alternative its cells hold, and converts between text, cells
 * and integer keys on that basis. The switches over the kinds must agree with one another: a kind
 * added to one needs its case in the others. Null fits every kind but yields no integer key.
 */
#include "DAValue.h"

#include <charconv>

#include "platform/data/DAExceptions.h"

namespace torvane {

const char* DataTypeName(TDADataType type) {
    switch (type) {
    case datString:
        return "datString";
    case datInteger:
        return "datInteger";
    case datAutoInc:
        return "datAutoInc";
    case datBoolean:
        return "datBoolean";
    case datDateTime:
        return "datDateTime";
    case datLargeInt:
        return "datLargeInt";
    case datBlob:
        return "datBlob";
    }
    // Reached for a number cast from outside the enumeration, such as a type byte read from a
    // file.
    return "unknown";
}

// Relies on the kinds being numbered without gaps from datString to datBlob.
bool IsValidDataType(std::uint8_t number) { return number >= datString && number <= datBlob; }

bool IsIntegerType(TDADataType type) { return type == datInteger || type == datAutoInc || type == datLargeInt; }

bool FitsDataType(const TDAValue& value, TDADataType type) {
    if (IsNull(value))
        return true;
    switch (type) {
    case datInteger:
    case datAutoInc:
        return std::holds_alternative<std::int32_t>(value);
    case datLargeInt:
        return std::holds_alternative<std::int64_t>(value);
    case datBoolean:
        return std::holds_alternative<bool>(value);
    case datDateTime:
        return std::holds_alternative<double>(value);
    case datString:
    case datBlob:
        return std::holds_alternative<std::string>(value);
    }
    return false;
}

// Both widths give the same key, so an int32 cell of 7 matches an int64 cell of 7.
std::optional<std::int64_t> IntegerKey(const TDAValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value))
        return *i;
    if (const auto* l = std::get_if<std::int64_t>(&value))
        return *l;
    return std::nullopt;
}

namespace {

template <class T> bool ReadWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The number must use up the whole text: "12a" stops at the letter and fails, as do empty text
    // and a value out of range for T.
    return ec == std::errc() && ptr == end;
}

} // namespace

TDAValue ParseDefaultValue(const std::string& text, TDADataType type) {
    const std::string trimmed = Trim(text);
    auto fail = [&]() -> TDAValue {
        throw EDAException(Format("Default value \"%s\" is no %s value", text.c_str(), DataTypeName(type)));
    };
    switch (type) {
    case datString:
    case datBlob:
        // Text is returned untrimmed, since its spaces are part of the value.
        return text;
    case datInteger:
    case datAutoInc: {
        std::int32_t value = 0;
        return ReadWhole(trimmed, value) ? TDAValue(value) : fail();
    }
    case datLargeInt: {
        std::int64_t value = 0;
        return ReadWhole(trimmed, value) ? TDAValue(value) : fail();
    }
    case datBoolean:
        if (SameTextAscii(trimmed, "True"))
            return true;
        if (SameTextAscii(trimmed, "False"))
            return false;
        return fail();
    case datDateTime: {
        double value = 0;
        return ReadWhole(trimmed, value) ? TDAValue(value) : fail();
    }
    }
    return fail();
}

} // namespace torvane
