/*
 * Turns the cells of a TDARowStore into bytes and back, using a plan fixed at construction: which
 * fields are encoded and how wide a row's null mask is. Both directions walk the same field list
 * in the same order, and the bytes carry no field names or kinds, so reader and writer need
 * matching field definitions. The stream holds a row count, then for each row a null mask followed
 * by its non-null values. Numbers and text go through a serializer laid over the stream, while
 * masks and Booleans go to the stream directly, so both advance one shared position.
 */
#include "DARowCodec.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/data/DAExceptions.h"
#include "platform/remoting/ROException.h"
#include "platform/remoting/ROStreamSerializer.h"

namespace torvane {

namespace {

// Text and bytes carry a 32-bit length.
void WriteBytesValue(TROStreamSerializer& out, const TDAFieldDef& field, const std::string& value) {
    // size() counts bytes, not characters, and the limit is 2147483647, the largest signed 32-bit
    // length.
    if (value.size() > static_cast<size_t>(std::numeric_limits<std::int32_t>::max()))
        throw EDAException(Format("The value of field \"%s\" is too large to be written", field.Name.c_str()));
    out.WriteString({}, -1, value);
}

} // namespace

// Only a reference to the field definitions is kept, so they must outlive the codec and keep their
// order while it is in use.
TDARowCodec::TDARowCodec(const TDAFieldDefs& fields) : fields_(fields) {
    for (int i = 0; i < fields.Count(); ++i)
        if (!fields[i].Calculated)
            streamed_.push_back(i);
    // One bit per encoded field, and at least one byte, so that every row
    // takes room and a row count can be checked against the bytes left.
    nullMaskBytes_ = streamed_.size() / 8 + 1;
}

void TDARowCodec::WriteRows(TROBinaryMemoryStream& out, const TDARowStore& rows) const {
    TROStreamSerializer writer(out);
    if (rows.RowCount() > std::numeric_limits<std::uint32_t>::max())
        throw EDAException("Too many rows to be written");
    // The count travels as the same 32 bits in a signed integer: 3000000000 rows would be written
    // as -1294967296, and ReadRows casts it back to unsigned.
    writer.WriteInteger({}, -1, static_cast<std::int32_t>(static_cast<std::uint32_t>(rows.RowCount())));
    std::vector<std::uint8_t> mask(nullMaskBytes_);
    for (size_t row = 0; row < rows.RowCount(); ++row) {
        std::fill(mask.begin(), mask.end(), 0);
        // Bits are numbered by position among the encoded fields, not by position in the table.
        // Encoded field 10 is bit 2 of byte 1, which sets 0x04 there.
        for (size_t i = 0; i < streamed_.size(); ++i)
            if (IsNull(rows.Cell(row, static_cast<size_t>(streamed_[i]))))
                mask[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
        out.Write(mask.data(), mask.size());
        for (const int f : streamed_) {
            const TDAValue& value = rows.Cell(row, static_cast<size_t>(f));
            if (IsNull(value))
                continue;
            const TDAFieldDef& field = fields_[f];
            // Checked before std::get, which would otherwise throw an error that names no field.
            // The stream already holds the earlier rows and this row's mask by then, so a caller
            // must discard it after a throw.
            if (!FitsDataType(value, field.DataType))
                throw EDAException(Format("Field \"%s\" holds a value of another kind", field.Name.c_str()));
            switch (field.DataType) {
            case datInteger:
            case datAutoInc:
                writer.WriteInteger({}, -1, std::get<std::int32_t>(value));
                break;
            case datLargeInt:
                writer.WriteInt64({}, -1, std::get<std::int64_t>(value));
                break;
            case datBoolean: {
                const std::uint8_t b = std::get<bool>(value) ? 1 : 0;
                out.Write(&b, 1);
                break;
            }
            case datDateTime:
                writer.WriteDateTime({}, -1, std::get<double>(value));
                break;
            case datString:
            case datBlob:
                WriteBytesValue(writer, field, std::get<std::string>(value));
                break;
            }
        }
    }
}

TDARowStore TDARowCodec::ReadRows(TROBinaryMemoryStream& in) const {
    TROStreamSerializer reader(in);
    std::int32_t rawCount = 0;
    reader.ReadInteger({}, -1, rawCount);
    // A negative count turns into a very large unsigned one, so the single check below covers it
    // too. With 100 bytes left and a mask of 2 bytes, at most 50 rows are accepted.
    const auto count = static_cast<std::uint32_t>(rawCount);
    // Every row takes at least its null mask.
    if (count > in.Remaining() / nullMaskBytes_)
        throw EReadError(Format("Stream read error: Invalid row count \"%u\"", count));

    TDARowStore rows(static_cast<size_t>(fields_.Count()));
    // The count is within what the bytes can hold (checked above).
    rows.Reserve(count);
    std::vector<std::uint8_t> mask(nullMaskBytes_);
    for (std::uint32_t row = 0; row < count; ++row) {
        if (in.Read(mask.data(), mask.size()) != mask.size())
            throw EReadError();
        // The new cells start out null, so a field whose mask bit is set needs no assignment, and
        // neither do calculated fields, which have no bit at all.
        std::span<TDAValue> cells = rows.AppendRow();
        for (size_t i = 0; i < streamed_.size(); ++i) {
            if (mask[i / 8] & (1u << (i % 8)))
                continue;
            const TDAFieldDef& field = fields_[streamed_[i]];
            TDAValue& cell = cells[static_cast<size_t>(streamed_[i])];
            switch (field.DataType) {
            case datInteger:
            case datAutoInc: {
                std::int32_t v = 0;
                reader.ReadInteger({}, -1, v);
                cell = v;
                break;
            }
            case datLargeInt: {
                std::int64_t v = 0;
                reader.ReadInt64({}, -1, v);
                cell = v;
                break;
            }
            case datBoolean: {
                std::uint8_t b = 0;
                if (in.Read(&b, 1) != 1)
                    throw EReadError();
                // Only 0 and 1 are ever written, so any other byte means the data does not match
                // the fields.
                if (b > 1)
                    throw EDAException(Format("Invalid Boolean value %u in field \"%s\"", b, field.Name.c_str()));
                cell = b == 1;
                break;
            }
            case datDateTime: {
                double v = 0;
                reader.ReadDateTime({}, -1, v);
                cell = v;
                break;
            }
            case datString:
            case datBlob: {
                std::string v;
                reader.ReadString({}, -1, v);
                cell = std::move(v);
                break;
            }
            }
        }
    }
    return rows;
}

} // namespace torvane
