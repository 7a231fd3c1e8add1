/*
 * Makes a field value of a given kind from a seed, and replaces a null with the zero, false or
 * empty value of its kind, so tests can compare what they stored with what they read.
 */
#include "tests/content/tables/ContentTableTestValues.h"

#include <string>

namespace torvane::test {

TDAValue SampleValue(TDADataType type, int seed) {
    switch (type) {
    case datInteger:
    case datAutoInc:
        return std::int32_t{1000 + seed};
    case datLargeInt:
        return std::int64_t{5'000'000'000LL + seed};
    case datBoolean:
        return seed % 2 == 0;
    case datDateTime:
        return 45000.25 + seed;
    case datString:
        return "value " + std::to_string(seed);
    case datBlob:
        // The length is given because a plain literal would end at the zero byte.
        return std::string("blob\0", 5) + std::to_string(seed);
    }
    return {};
}

TDAValue AsRead(TDADataType type, const TDAValue& value) {
    if (!IsNull(value))
        return value;
    switch (type) {
    case datInteger:
    case datAutoInc:
        return std::int32_t{0};
    case datLargeInt:
        return std::int64_t{0};
    case datBoolean:
        return false;
    case datDateTime:
        return 0.0;
    case datString:
    case datBlob:
        return std::string();
    }
    return {};
}

} // namespace torvane::test
