// The rows of the content tables as the data services send them and as the
// structure cache keeps them: byte 0 picks a content table's schema, byte 1
// the reader (even: the row decoder on the rest, as a GetData answer carries
// it; odd: the rest as a table file, loaded from disk), the rest is read.
//
// A read must give rows or fail with the data layer's exceptions
// (EReadError, EROException for a length the serializer refuses, EDAException
// and its EDATableFileError); rows read must
// encode, decode and encode again to the same bytes, and a table file saved
// from them must load back to those bytes. Anything else (a crash, a
// sanitizer report, a leak, an allocation far beyond the input, changed
// rows, a time-out) is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "content/tables/ContentTableSchema.h"
#include "content/tables/ContentTableSchemas.h"
#include "platform/data/DAExceptions.h"
#include "platform/data/DARowCodec.h"
#include "platform/data/DATableFile.h"
#include "platform/remoting/ROException.h"

using namespace torvane;

namespace {

std::string Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/torvane-fuzz-rows-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        return std::string(pattern) + "/";
    }();
    return folder;
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "finding: %s\n", what.c_str());
    std::abort();
}

std::string Encode(const TDARowCodec& codec, const TDARowStore& rows) {
    TROBinaryMemoryStream out;
    codec.WriteRows(out, rows);
    return out.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const auto& schemas = ContentTableSchemas();
    const TContentTableSchema& schema = *schemas[data[0] % schemas.size()];
    const TDAFieldDefs fields = schema.FieldDefs();
    const TDARowCodec codec(fields);
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string file = Folder() + "table.dat";

    TDARowStore rows;
    try {
        if (data[1] % 2 == 0) {
            TROBinaryMemoryStream in(bytes);
            rows = codec.ReadRows(in);
        } else {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
            rows = LoadTableFile(file, schema.LogicalName, fields);
        }
    } catch (const EReadError&) {
        return 0;
    } catch (const EROException&) {
        return 0; // a length the serializer refuses
    } catch (const EDAException&) {
        return 0;
    }

    const std::string encoded = Encode(codec, rows);
    TROBinaryMemoryStream again(encoded);
    if (Encode(codec, codec.ReadRows(again)) != encoded)
        Fail("rows read back otherwise");
    SaveTableFile(file, schema.LogicalName, fields, rows);
    if (Encode(codec, LoadTableFile(file, schema.LogicalName, fields)) != encoded)
        Fail("a saved table file loads back otherwise");
    return 0;
}
