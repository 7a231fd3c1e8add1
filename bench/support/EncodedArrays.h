#pragma once
// The bytes of a reply array, as the benchmarks of record reading decode
// them and measure their size.
#include <string>
#include <string_view>

#include "platform/remoting/ROBinaryMemoryStream.h"
#include "platform/remoting/ROStreamSerializer.h"

namespace torvane::bench {

// The array under name, written by the binary serializer.
template <class TArray> std::string EncodedArray(std::string_view name, TArray& array) {
    TROBinaryMemoryStream stream;
    TROStreamSerializer s(stream);
    s.WriteArray(name, &array);
    return stream.Bytes();
}

} // namespace torvane::bench
