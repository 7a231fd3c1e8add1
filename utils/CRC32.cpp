/*
 * Computes the CRC-32 of a file by feeding pieces of up to one mebibyte through a running
 * register. CalcFileCRC32 presets the register to all ones, hands it by reference to UpdateCRC32
 * for each piece and complements it at the end. GetFileCRC32 wraps that and turns a non-zero error
 * code into an exception.
 */
#include "CRC32.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "SystemErrors.h"
#include "platform/SysUtils.h"
#include "utils/FileDescriptor.h"

namespace torvane {

void UpdateCRC32(const void* buffer, std::uint32_t count, std::uint32_t& crc) {
    // For a null buffer zlib answers its start value, so an empty piece could reset the register
    // instead of leaving it alone.
    if (count == 0)
        return;
    // zlib presets and complements around its own update; undo both so the
    // register is carried through unchanged.
    crc = ~static_cast<std::uint32_t>(crc32_z(~crc & 0xFFFFFFFFu, static_cast<const Bytef*>(buffer), count));
}

namespace {

constexpr size_t kChunkSize = 1 << 20;

} // namespace

void CalcFileCRC32(const std::string& fileName, std::uint32_t& checksum, std::uint16_t& errorCode) {
    errorCode = 0;
    std::uint32_t crc = 0xFFFFFFFFu;
    TFileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        throw EFOpenError(fileName, SysErrorMessage(errno));
    struct stat info {};
    // Opening a folder for reading succeeds and only the read would fail, so it is refused here as
    // an open error.
    if (::fstat(file.Get(), &info) == 0 && S_ISDIR(info.st_mode))
        throw EFOpenError(fileName, SysErrorMessage(EISDIR));
    std::vector<unsigned char> buffer(kChunkSize);
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            errorCode = 1;
            break;
        }
        if (got == 0)
            break;
        UpdateCRC32(buffer.data(), static_cast<std::uint32_t>(got), crc);
    }
    // An empty file leaves the preset untouched, so its checksum is ~0xFFFFFFFF = 0.
    checksum = ~crc;
}

std::int64_t GetFileCRC32(const std::string& fileName) {
    std::uint32_t checksum = 0;
    std::uint16_t errorCode = 0;
    CalcFileCRC32(fileName, checksum, errorCode);
    if (errorCode != 0)
        throw EOSError(errorCode, Format("The file \"%s\" could not be read.", fileName.c_str()));
    return static_cast<std::int64_t>(checksum);
}

std::string CRC32Text(std::uint32_t checksum) { return Format("%08X", checksum); }

} // namespace torvane
