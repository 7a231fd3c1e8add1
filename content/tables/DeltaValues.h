#pragma once
// A change's field values as the typed operations of a business processor's
// rules return them. Null reads as 0, "" or false, as a table's typed getters
// read it; a value of another kind raises EConvertError naming both kinds.
#include <cstdint>
#include <string>

#include "platform/data/DAValue.h"

namespace torvane {

std::int32_t DeltaInteger(const TDAValue& value);
// Integers of either width.
std::int64_t DeltaLargeInt(const TDAValue& value);
bool DeltaBoolean(const TDAValue& value);
TDateTime DeltaDateTime(const TDAValue& value);
std::string DeltaString(const TDAValue& value);
// The bytes a blob's stream is filled with: those of a byte array or a text.
std::string DeltaBytes(const TDAValue& value);

} // namespace torvane
