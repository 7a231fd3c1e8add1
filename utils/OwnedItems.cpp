/*
 * Hashes keys by their ASCII capitals, so "Abc" and "ABC" get the same hash, as TAsciiNoCaseEqual
 * requires of keys it calls equal, and raises the list index error.
 */
#include "OwnedItems.h"

namespace torvane {

std::size_t TAsciiNoCaseHash::operator()(const std::string& key) const {
    // FNV-1a over the capitals.
    std::size_t hash = 14695981039346656037ull;
    for (char c : key) {
        const auto u = static_cast<unsigned char>(c);
        hash ^= u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
        hash *= 1099511628211ull;
    }
    return hash;
}

void ListIndexError(std::int32_t index) { throw Exception(Format("List index out of bounds (%d)", index)); }

} // namespace torvane
