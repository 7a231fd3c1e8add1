/*
 * Saves a table's rows as one checksummed file and loads them back only into a table with matching
 * encoded fields. Saving builds the whole image in memory, so an encoding error is raised before
 * the disk is touched, then writes a temporary file and renames it. Loading works in the opposite
 * direction through ever narrower checks: magic, version, checksum, field list, rows, and finally
 * that no bytes are left over. Both sides take the list of encoded fields from the row codec,
 * which keeps header and rows in step.
 */
#include "DATableFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/FileRead.h"
#include "platform/data/DAExceptions.h"
#include "platform/data/DARowCodec.h"
#include "platform/remoting/ROException.h"
#include "platform/remoting/ROStreamSerializer.h"
#include "utils/CRC32.h"

namespace torvane {

namespace {

// Exactly eight characters with no terminating zero, so sizeof gives the number of bytes in the
// file.
constexpr char kMagic[8] = {'T', 'V', 'D', 'T', 'A', 'B', 'L', 'E'};

// The register starts with all bits set and is inverted at the end; saving and loading must both
// go through here to agree.
std::uint32_t Checksum(const void* data, size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    UpdateCRC32(data, static_cast<std::uint32_t>(size), crc);
    return crc ^ 0xFFFFFFFFu;
}

std::string FieldText(const std::string& name, std::uint8_t type, std::int32_t size) {
    // The type byte may come straight from a file, so a number that is no kind is shown as
    // "unknown".
    std::string text = "\"" + name + "\" (" + DataTypeName(static_cast<TDADataType>(type));
    if (type == datString)
        text += " " + std::to_string(size);
    return text + ")";
}

[[noreturn]] void Fail(const std::string& tableName, const std::string& fileName, const std::string& reason) {
    throw EDATableFileError(
        Format("Cannot load table %s from \"%s\": %s", tableName.c_str(), fileName.c_str(), reason.c_str()));
}

// Only a regular file reached by no link is read, never waited for (a pipe
// would hold the open for good) and never past the largest file a table
// makes.
std::string ReadWholeFile(const std::string& fileName, const std::string& tableName) {
    TFileRead read = ReadFileWithin(fileName, kMaxTableFileBytes);
    if (!read.Read())
        Fail(tableName, fileName, FileReadRefusal(read.Result, kMaxTableFileBytes, read.Error));
    return std::move(read.Bytes);
}

// Reads the field list and compares it with the table's encoded fields;
// the first difference is the reason given.
void CheckFileFields(TROBinaryMemoryStream& in, const TDAFieldDefs& fields, const TDARowCodec& codec,
                     const std::string& tableName, const std::string& fileName) {
    TROStreamSerializer reader(in);
    std::int32_t count = 0;
    reader.ReadInteger({}, -1, count);
    const auto& streamed = codec.StreamedFields();
    // Each entry takes at least its type byte, so a count above the bytes left cannot be true.
    if (count < 0 || static_cast<size_t>(count) > in.Remaining())
        throw EReadError();
    for (std::int32_t i = 0; i < count; ++i) {
        std::string name;
        reader.ReadString({}, -1, name);
        std::uint8_t type = 0;
        if (in.Read(&type, 1) != 1)
            throw EReadError();
        std::int32_t size = 0;
        reader.ReadInteger({}, -1, size);
        // Tested only after the entry has been read, so that the message can show the first extra
        // field.
        if (static_cast<size_t>(i) >= streamed.size())
            Fail(tableName, fileName,
                 "the file holds more fields than the table (first extra: " + FieldText(name, type, size) + ")");
        const TDAFieldDef& field = fields[streamed[static_cast<size_t>(i)]];
        // Size matters for strings only. For other kinds SaveTableFile writes 0, and the same 0 is
        // expected here.
        const std::int32_t fieldSize = field.DataType == datString ? field.Size : 0;
        if (!SameTextAscii(name, field.Name) || type != field.DataType || size != fieldSize)
            Fail(tableName, fileName,
                 Format("field %d is %s in the file but %s in the table", static_cast<int>(i),
                        FieldText(name, type, size).c_str(), FieldText(field.Name, field.DataType, fieldSize).c_str()));
    }
    // Every entry in the file matched, so the first missing field is the one at index count: with
    // 3 entries for 5 encoded fields, streamed[3] is named.
    if (static_cast<size_t>(count) < streamed.size())
        Fail(tableName, fileName,
             "the file lacks field " + FieldText(fields[streamed[static_cast<size_t>(count)]].Name,
                                                 fields[streamed[static_cast<size_t>(count)]].DataType,
                                                 fields[streamed[static_cast<size_t>(count)]].Size));
}

} // namespace

void SaveTableFile(const std::string& fileName, const std::string& tableName, const TDAFieldDefs& fields,
                   const TDARowStore& rows) {
    const TDARowCodec codec(fields);
    TROBinaryMemoryStream out;
    TROStreamSerializer writer(out);
    out.Write(kMagic, sizeof kMagic);
    writer.WriteInteger({}, -1, static_cast<std::int32_t>(kTableFileVersion));
    writer.WriteInteger({}, -1, static_cast<std::int32_t>(codec.StreamedFields().size()));
    for (const int f : codec.StreamedFields()) {
        const TDAFieldDef& field = fields[f];
        writer.WriteString({}, -1, field.Name);
        const std::uint8_t type = field.DataType;
        out.Write(&type, 1);
        writer.WriteInteger({}, -1, field.DataType == datString ? field.Size : 0);
    }
    codec.WriteRows(out, rows);
    // Taken before the checksum itself is appended, so it covers magic, version, field list and
    // rows.
    const std::uint32_t crc = Checksum(out.Data(), out.Size());
    out.Write(&crc, 4);

    // Written beside the target and renamed over it: a failed save leaves
    // the earlier file as it was.
    auto fail = [&](const char* what) {
        throw EDATableFileError(Format("Cannot save table %s to \"%s\": %s (%s)", tableName.c_str(), fileName.c_str(),
                                       what, std::strerror(errno)));
    };
    // The temporary name lies in the target's directory, since rename cannot move a file across
    // file systems. mkstemp replaces the X characters in place, so temp then holds the real name.
    std::string temp = fileName + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        fail("the file cannot be created");
    const std::string& bytes = out.Bytes();
    size_t written = 0;
    // One write may take only part of the bytes, so the loop goes on from where it stopped and
    // repeats a call interrupted by a signal.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // close and unlink may change errno, which fail reads for its message, so it is saved
            // and put back.
            const int error = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            errno = error;
            fail("the file cannot be written");
        }
        written += static_cast<size_t>(n);
    }
    // A write error may be reported only at close, so the rename waits for its success.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        errno = error;
        fail("the file cannot be written");
    }
    if (::rename(temp.c_str(), fileName.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        errno = error;
        fail("the file cannot be replaced");
    }
}

TDARowStore LoadTableFile(const std::string& fileName, const std::string& tableName, const TDAFieldDefs& fields) {
    TROBinaryMemoryStream in(ReadWholeFile(fileName, tableName));
    constexpr size_t kHeaderSize = sizeof kMagic + 4;
    if (in.Size() < kHeaderSize || std::memcmp(in.Data(), kMagic, sizeof kMagic) != 0)
        Fail(tableName, fileName, "it is not a table file");
    // Looked at before the checksum, so a file of another version is reported as such and not as
    // damaged.
    std::uint32_t version = 0;
    std::memcpy(&version, in.Data() + sizeof kMagic, 4);
    if (version != kTableFileVersion)
        Fail(tableName, fileName,
             Format("it was written in format version %u; this program reads version %u", version, kTableFileVersion));
    std::uint32_t storedCrc = 0;
    if (in.Size() < kHeaderSize + 4)
        Fail(tableName, fileName, "the file is damaged or truncated");
    // The last 4 bytes are the stored checksum. In a file of 100 bytes the body is the first 96,
    // header included.
    const size_t bodySize = in.Size() - 4;
    std::memcpy(&storedCrc, in.Data() + bodySize, 4);
    if (Checksum(in.Data(), bodySize) != storedCrc)
        Fail(tableName, fileName, "the file is damaged or truncated");

    // The checksum holds, so what follows was written by a table file
    // writer; every read is still bounded by the bytes left.
    in.SetSize(bodySize);
    // Skips the 12 bytes of magic and version already checked; the field count comes next.
    in.SetPosition(kHeaderSize);
    const TDARowCodec codec(fields);
    try {
        CheckFileFields(in, fields, codec, tableName, fileName);
        TDARowStore rows = codec.ReadRows(in);
        if (in.Remaining() != 0)
            Fail(tableName, fileName, "the file is damaged (bytes after the last row)");
        return rows;
    } catch (const EDATableFileError&) {
        // Errors raised by Fail already name table, file and reason, so they pass unchanged. Other
        // errors from the codec and the streams get those names below.
        throw;
    } catch (const Exception& e) {
        Fail(tableName, fileName, std::string("the file is damaged (") + e.what() + ")");
    }
}

} // namespace torvane
