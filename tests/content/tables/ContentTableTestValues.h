#pragma once
// Values for walking every field of a content table: one per kind and seed,
// distinct for distinct seeds, so a value read back at the wrong position
// shows.
#include "platform/data/DAValue.h"

namespace torvane::test {

// Integer and AutoInc: 1000 + seed; LargeInt: past 32 bits; Boolean: by
// parity; DateTime: a day with a time; String and Blob: text with a zero
// byte.
TDAValue SampleValue(TDADataType type, int seed);

// The value as the typed getter of a field of that kind returns it (null
// reads as 0, "", false).
TDAValue AsRead(TDADataType type, const TDAValue& value);

} // namespace torvane::test
