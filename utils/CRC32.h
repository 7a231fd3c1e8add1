#pragma once
// The CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320) over memory and
// over whole files. Cache files are checked with it: callers keep the
// checksum as eight upper-case hexadecimal digits and compare without case.
#include <cstdint>
#include <string>

namespace torvane {

// Runs the table-driven update over Count bytes of Buffer on the register
// Crc; it neither presets nor complements the register.
void UpdateCRC32(const void* buffer, std::uint32_t count, std::uint32_t& crc);

// The checksum of a whole file, read in pieces. ErrorCode is 0, or 1 when
// reading failed part-way (Checksum then covers the bytes read before).
// Raises EFOpenError when the file cannot be opened (missing, a folder, no
// access).
void CalcFileCRC32(const std::string& fileName, std::uint32_t& checksum, std::uint16_t& errorCode);

// The checksum of a whole file (high half zero). Raises EFOpenError as
// CalcFileCRC32, and EOSError with code 1 when reading fails.
std::int64_t GetFileCRC32(const std::string& fileName);

// The checksum as the settings keep it: eight upper-case hexadecimal digits.
std::string CRC32Text(std::uint32_t checksum);

} // namespace torvane
