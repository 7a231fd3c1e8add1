#pragma once
// Reads a file that should be a plain file of bounded size (a picture the
// shop keeps, a file named by outside data): anything else is refused
// before a byte is read. No link is followed, a FIFO or device never holds
// the open or the read (it is opened without waiting and refused), and a
// file is read no further than the bound, also when it grows meanwhile.
#include <cstdint>
#include <string>

namespace torvane {

enum class TRegularFileRead {
    Read,       // Data holds the whole file
    Missing,    // no such file
    NotRegular, // a link, FIFO, device, socket or folder
    TooLarge,   // larger than the bound (or grew past it while read)
    Failed,     // it could not be opened or read
};

// Replaces Data with the bytes of the regular file at Path of at most
// MaxBytes; Data is empty unless the answer is Read.
TRegularFileRead ReadRegularFile(const std::string& path, std::uint64_t maxBytes, std::string& data);

} // namespace torvane
