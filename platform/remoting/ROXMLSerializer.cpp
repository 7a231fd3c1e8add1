/*
 * Writes and reads remote values as child elements of an XML node, using pugixml. A stack of
 * frames holds the element being filled or read; nested records and arrays push their own element,
 * run their fields or items through this same serializer, and pop it again. Reads with a negative
 * index look a field up by name through FindValue, while an index of zero or more takes the next
 * element in document order through NextElement; both move the same cursor in the top frame. A
 * missing element leaves a simple value as it was, but resets a binary, record or array to null.
 * Text that does not parse throws and leaves the caller's value unchanged.
 */
#include "platform/remoting/ROXMLSerializer.h"

#include "platform/Base64.h"
#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/ROException.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace torvane {

namespace {

constexpr const char* XsiNil = "xsi:nil";
constexpr const char* XsiType = "xsi:type";

[[noreturn]] void BadValue(std::string_view name, const std::string& text) {
    throw EReadError(Format("Stream read error: Invalid value \"%s\" for \"%.*s\"", text.c_str(),
                            static_cast<int>(name.size()), name.data()));
}

// The whole text as a decimal number from min to max; BadValue otherwise.
long long WholeNumber(std::string_view name, const std::string& text, long long min, long long max) {
    // strtoll reports overflow only through errno and does not clear it on success, so a stale
    // error would reject a good number. For the full 64-bit range this is the only overflow check,
    // since the clamped result still lies between min and max.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // Empty text needs its own test: strtoll then stops at the terminator, which looks like a
    // complete parse. A non-zero *end means characters were left over, as in "12x".
    if (text.empty() || *end || errno || v < min || v > max)
        BadValue(name, text);
    return v;
}

// The local part of a qualified name ("tns:hvVehicle2" -> "hvVehicle2").
std::string_view LocalName(std::string_view qname) {
    const size_t colon = qname.rfind(':');
    return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

bool IsNil(pugi::xml_node node) {
    // pugixml gives an empty string for an absent attribute, so an element without xsi:nil
    // compares as not nil.
    const char* v = node.attribute(XsiNil).value();
    return std::strcmp(v, "true") == 0 || std::strcmp(v, "1") == 0;
}

// Days between 1970-01-01 and the civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down; otherwise
    // the unsigned year of era would wrap.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years. Day 0 becomes 719468: era 4, day
// of era 135080, year of era 369, day of year 306. That gives month index 10 and day 1; index 10
// maps to January, which moves the year from 1969 on to 1970.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

constexpr int64_t UnixEpochInDelphiDays = 25569; // 1970-01-01 as days since 1899-12-30
constexpr int64_t MsPerDay = 86400000;

// Parses decimal text straight into ten-thousandths, without passing through a double, so what
// Currency::ToString writes is not blurred by binary fractions. Spaces are accepted around the
// number but not between sign and digits. ".5" and "5." are both valid, while a lone "." is not,
// because at least one digit is required. On failure out is not touched.
bool ParseCurrency(const std::string& text, Currency& out) {
    const char* p = text.c_str();
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    if (!*p)
        return false;
    uint64_t whole = 0;
    bool digits = false;
    while (*p >= '0' && *p <= '9') {
        whole = whole * 10 + static_cast<uint64_t>(*p++ - '0');
        if (whole > 922337203685477ULL)
            return false;
        digits = true;
    }
    uint64_t fraction = 0;
    int places = 0;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') {
            // Digits past the fourth place are read but dropped without rounding: "1.23456" gives
            // 12345.
            if (places < 4) {
                fraction = fraction * 10 + static_cast<uint64_t>(*p - '0');
                ++places;
            }
            ++p;
            digits = true;
        }
    }
    while (*p == ' ')
        ++p;
    if (*p || !digits)
        return false;
    // Scales a short fraction up to four places: "1.5" has fraction 5 and one place, is multiplied
    // by ten three times to 5000, and ends as raw 15000.
    while (places++ < 4)
        fraction *= 10;
    const uint64_t raw = whole * 10000 + fraction;
    out.Value = negative ? -static_cast<int64_t>(raw) : static_cast<int64_t>(raw);
    return true;
}

} // namespace

// The bottom frame is the caller's node. It stays for the serializer's lifetime, so frames_.back()
// is valid outside any nested value too.
TROXMLSerializer::TROXMLSerializer(pugi::xml_node node, bool strictOrder) : strict_(strictOrder) {
    frames_.push_back({node, pugi::xml_node(), false});
}

void TROXMLSerializer::Push(pugi::xml_node node) {
    // Checked before the frame is added, so a throw here leaves the stack as it was. The bottom
    // frame counts, which allows MaxReadDepth levels below it. Writing records and arrays passes
    // through here as well.
    if (static_cast<int>(frames_.size()) > MaxReadDepth)
        throw EReadError("Stream read error: Values nested too deeply");
    frames_.push_back({node, pugi::xml_node(), false});
}

void TROXMLSerializer::Pop() { frames_.pop_back(); }

void TROXMLSerializer::AnnounceClass(const TROClassInfo&) {
    // The system's classes declare no namespace attributes: nothing to apply.
}

// Appends a new element to the current frame's node, so elements appear in the order of the write
// calls. A null xsdType marks a value that has no schema type to announce here: enumerations other
// than Boolean, records and arrays.
pugi::xml_node TROXMLSerializer::AddValue(std::string_view name, const char* xsdType) {
    pugi::xml_node node = frames_.back().Node.append_child(std::string(name).c_str());
    if (typed_ && xsdType)
        node.append_attribute(XsiType).set_value(xsdType);
    return node;
}

void TROXMLSerializer::SetText(pugi::xml_node node, const std::string& text) {
    // An empty string leaves the element without a text node. It still reads back as empty text,
    // which differs from a missing element, where the reader keeps the old value.
    if (!text.empty())
        node.text().set(text.c_str(), text.size());
}

// Finds a field's element in the current frame. In strict order the element at the cursor is tried
// first, which spares a scan when the document follows the read order. Otherwise all children are
// searched, first for the exact name and then without case, so an exact match wins over an earlier
// one that differs in case. Among equal matches the first is taken.
pugi::xml_node TROXMLSerializer::FindValue(std::string_view name) {
    Frame& frame = frames_.back();
    // Started tells a frame not yet read from one read to its end. Next is null in both, and only
    // the former may begin at the first child.
    pugi::xml_node start = frame.Started ? frame.Next : frame.Node.first_child();
    while (start && start.type() != pugi::node_element)
        start = start.next_sibling();
    pugi::xml_node found;
    if (strict_ && start && LocalName(start.name()) == name) {
        found = start;
    } else {
        for (pugi::xml_node child : frame.Node.children())
            if (child.type() == pugi::node_element && LocalName(child.name()) == name) {
                found = child;
                break;
            }
        if (!found)
            for (pugi::xml_node child : frame.Node.children())
                if (child.type() == pugi::node_element && SameName(LocalName(child.name()), name)) {
                    found = child;
                    break;
                }
    }
    // The cursor moves only on a match. With children A and B, reading A, then an absent X, then B
    // still finds B at the cursor.
    if (found) {
        frame.Started = true;
        pugi::xml_node next = found.next_sibling();
        while (next && next.type() != pugi::node_element)
            next = next.next_sibling();
        frame.Next = next;
    }
    return found;
}

std::string TROXMLSerializer::TextOf(pugi::xml_node node) const { return node.text().get(); }

// Array elements are read one after another whatever their names.
#define TORVANE_XML_FIND(name, index)                                                                                  \
    pugi::xml_node node = (index) >= 0 ? NextElement() : FindValue(name);                                              \
    if (!node)                                                                                                         \
        return;

void TROXMLSerializer::WriteInteger(std::string_view name, int, int32_t value) {
    SetText(AddValue(name, "xsd:int"), std::to_string(value));
}

void TROXMLSerializer::ReadInteger(std::string_view name, int index, int32_t& value) {
    // The macro declares node and returns from this method when there is no element, so value
    // keeps whatever the caller put there.
    TORVANE_XML_FIND(name, index);
    const std::string text = TextOf(node);
    value = static_cast<int32_t>(
        WholeNumber(name, text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void TROXMLSerializer::WriteInt64(std::string_view name, int, int64_t value) {
    SetText(AddValue(name, "xsd:long"), std::to_string(value));
}

void TROXMLSerializer::ReadInt64(std::string_view name, int index, int64_t& value) {
    TORVANE_XML_FIND(name, index);
    const std::string text = TextOf(node);
    value = WholeNumber(name, text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

void TROXMLSerializer::WriteEnumeration(std::string_view name, int, const TROEnumInfo& type, int ordinal) {
    // Boolean is recognised by the address of its one descriptor, not by its name, and is written
    // in the lower-case schema form instead of its value names.
    if (&type == &BooleanTypeInfo()) {
        SetText(AddValue(name, "xsd:boolean"), ordinal ? "true" : "false");
        return;
    }
    SetText(AddValue(name, nullptr), EnumerationWireName(type, ordinal));
}

void TROXMLSerializer::ReadEnumeration(std::string_view name, int index, const TROEnumInfo& type, int& ordinal) {
    TORVANE_XML_FIND(name, index);
    const std::string text = TextOf(node);
    if (&type == &BooleanTypeInfo()) {
        if (SameName(text, "true") || text == "1")
            ordinal = 1;
        else if (SameName(text, "false") || text == "0")
            ordinal = 0;
        else
            BadValue(name, text);
        return;
    }
    // Kept in a local so that a negative result for an unknown name never reaches ordinal.
    const int v = EnumerationOrdinal(type, text);
    if (v < 0)
        BadValue(name, text);
    ordinal = v;
}

void TROXMLSerializer::WriteString(std::string_view name, int, const std::string& value) {
    SetText(AddValue(name, "xsd:string"), value);
}

void TROXMLSerializer::ReadString(std::string_view name, int index, std::string& value, int maxLength) {
    TORVANE_XML_FIND(name, index);
    std::string text = TextOf(node);
    // A negative maxLength means no limit. The size is counted in bytes, not characters, and is
    // checked before value is replaced.
    if (maxLength >= 0 && text.size() > static_cast<size_t>(maxLength))
        throw EROException(Format("Stream read error: Invalid string length \"%d\"", static_cast<int>(text.size())));
    value = std::move(text);
}

std::string TROXMLSerializer::DateTimeToXml(TDateTime value) {
    // Must come before the rounding, because llround has no defined result for NaN or infinity.
    // Such values, and those more than 3,000,000 days from the epoch, are written as day 0,
    // 1899-12-30T00:00:00.000.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6)
        value = 0;
    // The whole value is rounded to milliseconds before it is split, so a time just short of
    // midnight carries into the date instead of printing 24 hours or 60 seconds.
    const int64_t ms = std::llround(value * static_cast<double>(MsPerDay));
    int64_t days = ms / MsPerDay;
    int64_t rest = ms % MsPerDay;
    // The remainder of a negative value is negative, so a day is borrowed. For -0.25, ms is
    // -21600000, days 0 and rest -21600000; this becomes day -1 with rest 64800000, written as
    // 1899-12-29T18:00:00.000.
    if (rest < 0) {
        rest += MsPerDay;
        --days;
    }
    int64_t y;
    unsigned m, d;
    CivilFromDays(days - UnixEpochInDelphiDays, y, m, d);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02d:%02d:%02d.%03d", static_cast<long long>(y), m, d,
                  static_cast<int>(rest / 3600000), static_cast<int>(rest / 60000 % 60),
                  static_cast<int>(rest / 1000 % 60), static_cast<int>(rest % 1000));
    return buffer;
}

// Reads a date with an optional time after "T" or a space; a date alone means midnight. Returns
// false without touching value when the text does not fit. "1970-01-01T12:00:00" is day 0 from
// DaysFromCivil, plus 25569, plus 43200000 ms as half a day: 25569.5.
bool TROXMLSerializer::XmlToDateTime(std::string_view text, TDateTime& value) {
    const std::string s(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, consumed = 0;
    double sec = 0;
    if (std::sscanf(s.c_str(), "%5d-%2d-%2d%n", &y, &mo, &d, &consumed) != 3)
        return false;
    if (consumed < static_cast<int>(s.size()) &&
        (s[static_cast<size_t>(consumed)] == 'T' || s[static_cast<size_t>(consumed)] == ' ')) {
        int more = 0;
        if (std::sscanf(s.c_str() + consumed + 1, "%2d:%2d:%lf%n", &h, &mi, &sec, &more) != 3)
            return false;
    }
    // Hour 24 and second 60 are let through and carry into the following minute or day by plain
    // arithmetic. The seconds test is written as a negated range because sscanf can yield NaN,
    // which fails both comparisons and is so rejected.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 24 || mi < 0 || mi > 59 || !(sec >= 0 && sec < 61))
        return false;
    const int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) + UnixEpochInDelphiDays;
    const int64_t ms = std::llround(((h * 60.0 + mi) * 60.0 + sec) * 1000.0);
    // The time is added to the day number even before the epoch, matching DateTimeToXml:
    // 1899-12-29T18:00:00 is -1 + 0.75, or -0.25.
    value = static_cast<double>(days) + static_cast<double>(ms) / static_cast<double>(MsPerDay);
    return true;
}

void TROXMLSerializer::WriteDateTime(std::string_view name, int, TDateTime value) {
    SetText(AddValue(name, "xsd:dateTime"), DateTimeToXml(value));
}

void TROXMLSerializer::ReadDateTime(std::string_view name, int index, TDateTime& value) {
    TORVANE_XML_FIND(name, index);
    const std::string text = TextOf(node);
    if (!XmlToDateTime(text, value))
        BadValue(name, text);
}

void TROXMLSerializer::WriteFloat(std::string_view name, int, double value) {
    char buffer[64];
    // printf would spell these "nan" and "inf", while XML Schema wants NaN, INF and -INF. strtod
    // in ReadFloat accepts those spellings.
    if (std::isnan(value))
        std::snprintf(buffer, sizeof buffer, "NaN");
    else if (std::isinf(value))
        std::snprintf(buffer, sizeof buffer, value > 0 ? "INF" : "-INF");
    else
        std::snprintf(buffer, sizeof buffer, "%.17g", value);
    SetText(AddValue(name, "xsd:double"), buffer);
}

void TROXMLSerializer::ReadFloat(std::string_view name, int index, double& value) {
    TORVANE_XML_FIND(name, index);
    const std::string text = TextOf(node);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end)
        BadValue(name, text);
    value = v;
}

void TROXMLSerializer::WriteFloat(std::string_view name, int, Currency value) {
    SetText(AddValue(name, "xsd:decimal"), value.ToString());
}

void TROXMLSerializer::ReadFloat(std::string_view name, int index, Currency& value) {
    TORVANE_XML_FIND(name, index);
    const std::string text = TextOf(node);
    if (!ParseCurrency(text, value))
        BadValue(name, text);
}

void TROXMLSerializer::WriteBinary(std::string_view name, int, const TROBinaryMemoryStream* value) {
    pugi::xml_node node = AddValue(name, "xsd:base64Binary");
    if (!value) {
        // The nil mark keeps a null stream apart from an empty one, since both have no text to
        // show.
        node.append_attribute(XsiNil).set_value("true");
        return;
    }
    SetText(node, Base64Encode(value->Bytes()));
}

void TROXMLSerializer::ReadBinary(std::string_view name, int index, std::unique_ptr<TROBinaryMemoryStream>& value) {
    pugi::xml_node node = index >= 0 ? NextElement() : FindValue(name);
    // Unlike the simple values, an absent element clears the caller's value here, just as an
    // explicit nil does.
    if (!node || IsNil(node)) {
        value.reset();
        return;
    }
    std::string text = TextOf(node);
    // Base64 may be wrapped over lines.
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; });
    auto stream = std::make_unique<TROBinaryMemoryStream>();
    // Decoding goes into a new stream, so bad input leaves the old value in place. The error
    // carries a short marker instead of the payload, which may be large.
    if (!Base64Decode(text, stream->Bytes()))
        BadValue(name, "(Base64)");
    value = std::move(stream);
}

void TROXMLSerializer::WriteRecord(std::string_view name, int, const TROClassInfo& declared, TROComplexType* value) {
    pugi::xml_node node = AddValue(name, nullptr);
    if (!value) {
        node.append_attribute(XsiNil).set_value("true");
        return;
    }
    // The class is named only when it differs from the declared one, and whatever typed_ says,
    // because ReadRecord needs it to create the right descendant. Descriptors are compared by
    // address.
    if (&value->GetClassInfo() != &declared)
        node.append_attribute(XsiType).set_value(value->ClassName().c_str());
    Push(node);
    value->WriteToSerializer(*this);
    Pop();
}

// Reads a record or array with node as the current frame. Push stands outside the try block: if it
// throws, no frame was added and none may be popped. After that the frame is removed on failure
// too, so a caller that catches the exception finds the cursor of the enclosing element intact.
void TROXMLSerializer::ReadWithin(pugi::xml_node node, TROComplexType& value) {
    Push(node);
    try {
        value.ReadFromSerializer(*this);
    } catch (...) {
        Pop();
        throw;
    }
    Pop();
}

// The class comes from xsi:type if present, else from the element name for array items, else from
// the declaration. A field's element name is not used, since it names the field and not a class.
void TROXMLSerializer::ReadRecord(std::string_view name, int index, const TROClassInfo& declared,
                                  std::unique_ptr<TROComplexType>& value) {
    pugi::xml_node node = index >= 0 ? NextElement() : FindValue(name);
    if (!node || IsNil(node)) {
        value.reset();
        return;
    }
    const TROClassInfo* cls = &declared;
    std::string_view typeName = LocalName(node.attribute(XsiType).value());
    if (typeName.empty() && index >= 0)
        typeName = LocalName(node.name()); // array elements are named after their class
    if (!typeName.empty() && !SameName(typeName, declared.Name)) {
        cls = FindROClass(typeName);
        // An explicit xsi:type must name a registered record class. An item's element name is only
        // a hint, so an unknown one such as "item" falls back to the declared class.
        if (!cls || cls->ClassKind != TROClassKind::Record) {
            if (index >= 0 && node.attribute(XsiType).empty())
                cls = &declared; // an element name that is no class: the declared one
            else
                UnknownClassError(typeName);
        }
        CheckDescends(*cls, cls->Name, declared);
    }
    // The record is filled before it replaces value, so a failure halfway destroys the new record
    // and keeps the old one.
    std::unique_ptr<TROComplexType> record = cls->CreateRecord();
    ReadWithin(node, *record);
    value = std::move(record);
}

void TROXMLSerializer::WriteArray(std::string_view name, int, const TROClassInfo&, TROArray* value) {
    pugi::xml_node node = AddValue(name, nullptr);
    if (!value) {
        node.append_attribute(XsiNil).set_value("true");
        return;
    }
    Push(node);
    value->WriteToSerializer(*this);
    Pop();
}

void TROXMLSerializer::ReadArray(std::string_view name, int index, const TROClassInfo& declared,
                                 std::unique_ptr<TROArray>& value) {
    pugi::xml_node node = index >= 0 ? NextElement() : FindValue(name);
    if (!node || IsNil(node)) {
        value.reset();
        return;
    }
    // The XML carries no item count, so the elements are counted first to size the array. Text and
    // comments are left out exactly as NextElement skips them; nil items do count.
    int count = 0;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element)
            ++count;
    std::unique_ptr<TROArray> array = NewArrayForRead(declared, count);
    ReadWithin(node, *array);
    value = std::move(array);
}

std::string TROXMLSerializer::ArrayElementName(const TROTypeInfo& itemType, const TROComplexType* element) {
    switch (itemType.Kind) {
    case TROValueKind::Record:
        // The element's actual class is used, so that ReadRecord can recover a descendant from the
        // element name alone. A null item has no class and takes the declared item type's name.
        return element ? element->ClassName() : itemType.Name;
    case TROValueKind::String:
        return "string";
    case TROValueKind::Integer:
        return "int";
    case TROValueKind::Int64:
        return "long";
    case TROValueKind::DateTime:
        return "dateTime";
    case TROValueKind::Double:
        return "double";
    case TROValueKind::Currency:
        return "decimal";
    case TROValueKind::Boolean:
        return "boolean";
    default:
        return itemType.Name;
    }
}

// Takes the next child element whatever its name and moves the cursor past it. Once the children
// run out, Started stays true and Next null, so further calls keep returning a null node and do
// not start over.
pugi::xml_node TROXMLSerializer::NextElement() {
    Frame& frame = frames_.back();
    pugi::xml_node node = frame.Started ? frame.Next : frame.Node.first_child();
    frame.Started = true;
    while (node && node.type() != pugi::node_element)
        node = node.next_sibling();
    if (node) {
        pugi::xml_node next = node.next_sibling();
        while (next && next.type() != pugi::node_element)
            next = next.next_sibling();
        frame.Next = next;
    } else {
        frame.Next = pugi::xml_node();
    }
    return node;
}

} // namespace torvane
