/*
 * Turns filter text into a field position and a 64-bit value, or throws an error quoting the whole
 * text.
 */
#include "DAFilter.h"

#include <charconv>

#include "platform/data/DAExceptions.h"

namespace torvane {

TDAFilterCondition ParseFilter(const std::string& text, const TDAFieldDefs& fields) {
    // Always throws; the return type only lets the checks below write "return fail(...)".
    auto fail = [&](const char* why) -> TDAFilterCondition {
        throw EDAException(Format("Filter \"%s\" is not supported: %s", text.c_str(), why));
    };
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        return fail("write it as <field> = <integer>");
    const std::string name = Trim(text.substr(0, equals));
    const std::string number = Trim(text.substr(equals + 1));
    const int field = fields.IndexOf(name);
    if (name.empty() || field < 0)
        return fail("no such field");
    if (!IsIntegerType(fields[field].DataType))
        return fail("the field is not an integer field");
    std::int64_t value = 0;
    const char* end = number.data() + number.size();
    // Reading must use up all of the text: "12x" stops at "x" and is refused, as is a number
    // beyond 64 bits.
    const auto [ptr, ec] = std::from_chars(number.data(), end, value);
    if (number.empty() || ec != std::errc() || ptr != end)
        return fail("the value is not an integer");
    return TDAFilterCondition{field, value};
}

} // namespace torvane
