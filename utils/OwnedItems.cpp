#include "OwnedItems.h"

namespace torvane {

void ListIndexError(std::int32_t index) { throw Exception(Format("List index out of bounds (%d)", index)); }

} // namespace torvane
