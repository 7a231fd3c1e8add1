/*
 * Unpacks a TDAValue into one plain type per function. The functions share one pattern: null gives
 * the type's empty value, a matching alternative is returned, and whatever is left ends in
 * CannotConvert. Kinds are not mixed, so an Integer 1 is refused as a Boolean; only the two
 * integer widths are read across.
 */
#include "DeltaValues.h"

#include <limits>

namespace torvane {

namespace {

// The last return takes whatever no test above matched, so a new alternative in TDAValue needs its
// own test here or errors would call it Null.
const char* KindName(const TDAValue& value) {
    if (std::holds_alternative<std::int32_t>(value))
        return "Integer";
    if (std::holds_alternative<std::int64_t>(value))
        return "LargeInt";
    if (std::holds_alternative<bool>(value))
        return "Boolean";
    if (std::holds_alternative<double>(value))
        return "DateTime";
    if (std::holds_alternative<std::string>(value))
        return "String";
    return "Null";
}

// Being noreturn lets the readers below end on this call without a return value.
[[noreturn]] void CannotConvert(const TDAValue& value, const char* wanted) {
    throw EConvertError(Format("Could not convert a value of type %s into type %s", KindName(value), wanted));
}

} // namespace

std::int32_t DeltaInteger(const TDAValue& value) {
    if (IsNull(value))
        return 0;
    if (const auto* i = std::get_if<std::int32_t>(&value))
        return *i;
    // The range is tested before narrowing so that no bits are lost: 2147483647 is returned, while
    // 2147483648 falls through to the error.
    if (const auto* l = std::get_if<std::int64_t>(&value))
        if (*l >= std::numeric_limits<std::int32_t>::min() && *l <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(*l);
    CannotConvert(value, "Integer");
}

std::int64_t DeltaLargeInt(const TDAValue& value) {
    if (IsNull(value))
        return 0;
    if (const auto key = IntegerKey(value))
        return *key;
    CannotConvert(value, "LargeInt");
}

bool DeltaBoolean(const TDAValue& value) {
    if (IsNull(value))
        return false;
    if (const auto* b = std::get_if<bool>(&value))
        return *b;
    CannotConvert(value, "Boolean");
}

TDateTime DeltaDateTime(const TDAValue& value) {
    if (IsNull(value))
        return 0;
    if (const auto* d = std::get_if<double>(&value))
        return *d;
    CannotConvert(value, "DateTime");
}

std::string DeltaString(const TDAValue& value) {
    if (IsNull(value))
        return {};
    if (const auto* s = std::get_if<std::string>(&value))
        return *s;
    CannotConvert(value, "String");
}

std::string DeltaBytes(const TDAValue& value) {
    if (IsNull(value))
        return {};
    // Bytes travel in the same alternative as text, so only the kind named in the error differs
    // from DeltaString.
    if (const auto* s = std::get_if<std::string>(&value))
        return *s;
    CannotConvert(value, "Blob");
}

} // namespace torvane
