/*
 * Turns objects into XML elements and back, driven by a table of properties for each class. A save
 * walks the sorted table, turns simple values into attribute text and lets held objects write
 * child elements; a load walks the same table and looks up what the element offers. Lists add one
 * child element per item after their own properties. The text conversions at the top serve both
 * directions, and bad text leaves as an exception while structural failures come back as false.
 * Loads on one thread share a depth counter, and the file functions at the end wrap a single
 * object in a named root.
 */
#include "XObjects.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "SystemErrors.h"
#include "kbxStringFuncs.h"

namespace torvane {

namespace {

// Changes only a to z, whatever the locale, so bytes of multi-byte UTF-8 characters pass through
// untouched.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Letters compared as upper case; where one name is a prefix of the other,
// the shorter comes first.
bool NameLess(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Bytes above 127 are compared as unsigned, so they sort after the ASCII letters even
        // where char is signed. Folding to upper case also decides where "_" (95) goes: "AB" comes
        // before "A_B" because "B" is 66, while with "b" (98) it would come after.
        const auto x = static_cast<unsigned char>(UpperAscii(a[i]));
        const auto y = static_cast<unsigned char>(UpperAscii(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

std::string TrimSpaces(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t'))
        ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t'))
        --last;
    return text.substr(first, last - first);
}

std::string IntToText(std::int64_t value) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the conversion
    // cannot run out of room. No terminating zero is written, hence the string is built from the
    // end pointer.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::int64_t TextToInt64(const std::string& text) {
    std::string trimmed = TrimSpaces(text);
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    // from_chars accepts a leading minus but no plus, so the plus is stepped over here.
    if (first != last && *first == '+')
        ++first;
    std::int64_t value = 0;
    const auto result = std::from_chars(first, last, value);
    // Tested before the syntax check, which would otherwise report a number with too many digits
    // as invalid text instead of a range error.
    if (result.ec == std::errc::result_out_of_range)
        throw ERangeError();
    // The whole trimmed text must be used up: "12x" stops at the "x" and raises, as does empty
    // text.
    if (result.ec != std::errc() || result.ptr != last || first == last)
        throw EConvertError(Format("'%s' is not a valid integer value", text.c_str()));
    return value;
}

// A number text truncated toward zero and checked against [min, max].
std::int64_t TextToOrdinal(const std::string& text, std::int64_t min, std::int64_t max) {
    // Going through a floating point number means that "3.7" loads as 3 and "1E3" as 1000.
    // Truncation comes before the bounds check, so "255.9" still fits a property whose maximum is
    // 255.
    const double value = std::trunc(XTextToFloat(text));
    // Written as a negated "inside" test because each comparison with NaN is false; NaN therefore
    // raises here and never reaches the integer cast.
    if (!(value >= static_cast<double>(min) && value <= static_cast<double>(max)))
        throw ERangeError();
    // The double bounds can round outward at the 64-bit ends; clamp once more.
    const auto ordinal = static_cast<std::int64_t>(value);
    if (ordinal < min || ordinal > max)
        throw ERangeError();
    return ordinal;
}

std::string SetToText(const TXProperty& p, std::int64_t bits) {
    std::string text;
    // Goes by bit position, so names come out in the order of SetMembers: bits 5 (binary 101) with
    // members A, B, C gives "A,C". Bits without a name are not written.
    for (size_t i = 0; i < p.SetMembers.size() && i < 64; ++i) {
        if ((static_cast<std::uint64_t>(bits) >> i) & 1u) {
            if (!text.empty())
                text += ',';
            text += p.SetMembers[i];
        }
    }
    return text;
}

std::int64_t TextToSet(const TXProperty& p, const std::string& text) {
    std::string inner = TrimSpaces(text);
    // Brackets are optional, so "[A,C]" and "A,C" give the same mask.
    if (!inner.empty() && inner.front() == '[' && inner.back() == ']')
        inner = inner.substr(1, inner.size() - 2);
    std::uint64_t bits = 0;
    size_t start = 0;
    // The test is "<=" so that empty text makes one pass with an empty name and yields 0. On the
    // last name comma equals the size, start becomes size + 1, and the loop ends.
    while (start <= inner.size()) {
        size_t comma = inner.find(',', start);
        if (comma == std::string::npos)
            comma = inner.size();
        const std::string name = TrimSpaces(inner.substr(start, comma - start));
        // Empty names, as left by a trailing comma or an empty set, are skipped instead of being
        // looked up and refused.
        if (!name.empty()) {
            auto it = std::find_if(p.SetMembers.begin(), p.SetMembers.end(),
                                   [&](const std::string& m) { return SameTextAscii(m, name); });
            if (it == p.SetMembers.end())
                throw EConvertError(Format("Invalid property element: %s", name.c_str()));
            // A name's index in SetMembers is its bit, so A and C of A, B, C give 1 | 4 = 5. A
            // repeated name sets the same bit again and changes nothing.
            bits |= std::uint64_t(1) << (it - p.SetMembers.begin());
        }
        start = comma + 1;
    }
    return static_cast<std::int64_t>(bits);
}

std::string ValueText(const TXProperty& p, const TXObject& object) {
    switch (p.Kind) {
    case TXPropertyKind::Integer:
    case TXPropertyKind::Enumeration:
    case TXPropertyKind::Int64:
        return IntToText(p.GetOrdinal(object));
    case TXPropertyKind::Boolean:
        return p.GetOrdinal(object) != 0 ? "-1" : "0";
    case TXPropertyKind::Float:
        return XFloatToText(p.GetFloat(object));
    case TXPropertyKind::Set:
        return SetToText(p, p.GetOrdinal(object));
    case TXPropertyKind::String:
        return p.GetString(object);
    // Held objects have no attribute text; SaveProperties writes them as child elements before it
    // would get here.
    case TXPropertyKind::Object:
        break;
    }
    return std::string();
}

void SetValueFromText(const TXProperty& p, TXObject& object, const std::string& text) {
    switch (p.Kind) {
    case TXPropertyKind::Integer:
    case TXPropertyKind::Enumeration:
        p.SetOrdinal(object, TextToOrdinal(text, p.MinValue, p.MaxValue));
        return;
    case TXPropertyKind::Boolean: {
        // Any number is accepted, not just the "-1" and "0" that are written. Truncation comes
        // first, so "0.5" loads as false and "2" as true.
        const double value = std::trunc(XTextToFloat(text));
        if (std::isnan(value))
            throw ERangeError();
        p.SetOrdinal(object, value != 0 ? 1 : 0);
        return;
    }
    case TXPropertyKind::Int64:
        // Parsed as an integer, not through TextToOrdinal: a double holds 53 significant bits, so
        // 9007199254740993 would come back as 9007199254740992. Fractions are therefore refused
        // for this kind.
        p.SetOrdinal(object, TextToInt64(text));
        return;
    case TXPropertyKind::Float:
        p.SetFloat(object, XTextToFloat(text));
        return;
    case TXPropertyKind::Set:
        p.SetOrdinal(object, TextToSet(p, text));
        return;
    case TXPropertyKind::String:
        p.SetString(object, text);
        return;
    case TXPropertyKind::Object:
        return;
    }
}

// Sets an attribute, replacing one of the same name.
void PutAttribute(pugi::xml_node node, const char* name, const std::string& value) {
    // Looking for the attribute first keeps names unique within the element, which XML requires.
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    attribute.set_value(value.c_str());
}

// The nesting of the loads under way on this thread.
thread_local int gLoadDepth = 0;

// One level of a load; raises when the file nests deeper than the loader
// goes, before the stack runs out.
class TLoadLevel {
public:
    TLoadLevel() {
        // Checked before counting, since a constructor that throws never has its destructor run;
        // counting first would leave the depth one too high for later loads on the thread. With a
        // limit of 256, the 257th nested load raises.
        if (gLoadDepth >= TXObject::MaxLoadDepth)
            throw Exception(Format("The XML data is nested more than %d elements deep and cannot be loaded.",
                                   TXObject::MaxLoadDepth));
        ++gLoadDepth;
    }
    // Also runs while an exception unwinds the nested loads, so the count returns to its earlier
    // value after a failed load.
    ~TLoadLevel() { --gLoadDepth; }
    TLoadLevel(const TLoadLevel&) = delete;
    TLoadLevel& operator=(const TLoadLevel&) = delete;
};

// The match is exact, including case, and the first one wins. Children without a "Name", such as
// list items, are passed over, and a null node means there is no match.
pugi::xml_node FindNamedChild(pugi::xml_node node, const std::string& name) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const pugi::xml_attribute attribute = child.attribute("Name");
        if (attribute && name == attribute.value())
            return child;
    }
    return pugi::xml_node();
}

} // namespace

// --- Numbers ----------------------------------------------------------------

std::string XFloatToText(double value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Catches negative zero too, which is written without its sign.
    if (value == 0)
        return "0";
    // 15 significant digits as d.ddddddddddddddde[+-]x, then laid out by hand:
    // fixed when the exponent lies in -5..14, exponent form otherwise.
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    std::string text(buffer, result.ptr);
    const bool negative = text[0] == '-';
    if (negative)
        text.erase(0, 1);
    const size_t e = text.find('e');
    const int exponent = std::stoi(text.substr(e + 1));
    // Joins the digit before the point with those after it: 1234.5 arrives as
    // "1.23450000000000e+03" and becomes "12345" with exponent 3, once the zeros at the end are
    // dropped.
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= -5 && exponent < 15) {
        if (exponent >= 0) {
            const size_t intDigits = static_cast<size_t>(exponent) + 1;
            // With exponent 3 there are 4 integer digits: "12345" splits into "1234.5", while
            // 1500, kept as "15", is padded back to "1500".
            if (digits.size() <= intDigits) {
                out += digits + std::string(intDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
            }
        } else {
            // For 0.00012 the digits are "12" and the exponent is -4, so three zeros follow the
            // point.
            out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        }
    } else {
        // Reached from exponent 15 upward and below -5: 1e15 gives "1E15" and 0.0000015 gives
        // "1.5E-6".
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
    }
    return out;
}

double XTextToFloat(const std::string& text) {
    const std::string trimmed = TrimSpaces(text);
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // Out of range is let through here only to be raised as ERangeError just below; in that case
    // the text was a well-formed number, such as "1E999".
    if (first == last || result.ptr != last ||
        (result.ec != std::errc() && result.ec != std::errc::result_out_of_range))
        throw EConvertError(Format("'%s' is not a valid floating point value", text.c_str()));
    if (result.ec == std::errc::result_out_of_range)
        throw ERangeError();
    return value;
}

// --- TXClass ----------------------------------------------------------------

TXClass::TXClass(std::string className, const TXClass* parent, std::vector<TXProperty> own)
    : className_(std::move(className)), parent_(parent) {
    // A name of one character is kept whole, since an element needs a name.
    elementName_ = className_.size() > 1 ? className_.substr(1) : className_;
    // The parent's table is copied, already merged with its own ancestors, so lookups need not
    // climb the chain. The parent must be fully built by now, which holds because its StaticXClass
    // is called to produce the argument.
    if (parent_)
        properties_ = parent_->properties_;
    for (auto& property : own) {
        auto same = std::find_if(properties_.begin(), properties_.end(),
                                 [&](const TXProperty& p) { return SameTextAscii(p.Name, property.Name); });
        if (same != properties_.end())
            *same = std::move(property);
        else
            properties_.push_back(std::move(property));
    }
    // This order is also the order in which properties are loaded and saved, so it decides which
    // ones already hold new values when a load raises.
    std::stable_sort(properties_.begin(), properties_.end(),
                     [](const TXProperty& a, const TXProperty& b) { return NameLess(a.Name, b.Name); });
}

const TXProperty* TXClass::FindProperty(const std::string& name) const {
    for (const auto& p : properties_)
        if (SameTextAscii(p.Name, name))
            return &p;
    return nullptr;
}

bool TXClass::InheritsFrom(const TXClass& other) const {
    // Compares addresses, which works because each class has one table and tables cannot be
    // copied. A class counts as inheriting from itself.
    for (const TXClass* c = this; c; c = c->parent_)
        if (c == &other)
            return true;
    return false;
}

// --- TXObject ---------------------------------------------------------------

const TXClass& TXObject::StaticXClass() {
    static const TXClass xclass("TXObject", nullptr, {});
    return xclass;
}

bool TXObject::LoadFromXML(pugi::xml_node node) {
    if (!node)
        return false;
    // Held for the whole call, so loads of held objects made inside LoadProperties count as deeper
    // levels.
    const TLoadLevel level;
    return LoadProperties(node);
}

bool TXObject::LoadProperties(pugi::xml_node node) {
    bool result = true;
    // The table leads, not the file: attributes that match no property are ignored.
    for (const TXProperty& p : XClass().Properties()) {
        // Must come before the ReadOnly test, because object-valued properties are marked
        // read-only, and that test would skip them all. Loading fills the held object in place and
        // does not create one where there is none.
        if (p.Kind == TXPropertyKind::Object) {
            TXObject* held = p.GetObject(*this);
            if (!held)
                continue;
            const pugi::xml_node child = FindNamedChild(node, p.Name);
            if (child && !held->LoadFromXML(child))
                result = false;
            continue;
        }
        if (p.ReadOnly)
            continue;
        const pugi::xml_attribute attribute = node.attribute(p.Name.c_str());
        if (!attribute)
            continue;
        SetValueFromText(p, *this, attribute.value());
    }
    return result;
}

bool TXObject::SaveToXML(pugi::xml_node parent, pugi::xml_node& element) const {
    // SaveProperties creates an element only while this is null; a handle left from an earlier
    // save would receive the attributes instead.
    element = pugi::xml_node();
    return SaveProperties(parent, element);
}

bool TXObject::SaveToXML(pugi::xml_node parent) const {
    pugi::xml_node element;
    return SaveToXML(parent, element);
}

bool TXObject::SaveProperties(pugi::xml_node parent, pugi::xml_node& element) const {
    bool result = true;
    const TXClass& xclass = XClass();
    for (const TXProperty& p : xclass.Properties()) {
        if (p.Kind == TXPropertyKind::Object) {
            const TXObject* held = p.GetObject(*this);
            if (!held)
                continue;
            // The element must exist before the held object is saved, as that object's element
            // goes inside it. It therefore stays even if the held object writes nothing.
            if (!element)
                element = parent.append_child(xclass.ElementName().c_str());
            pugi::xml_node child;
            if (!held->SaveToXML(element, child))
                result = false;
            // Added after the nested save, which is what creates the child. FindNamedChild relies
            // on this mark when loading.
            if (child)
                PutAttribute(child, "Name", p.Name);
            continue;
        }
        const std::string text = ValueText(p, *this);
        if (!element)
            element = parent.append_child(xclass.ElementName().c_str());
        PutAttribute(element, p.Name.c_str(), text);
    }
    return result;
}

// --- TXList -----------------------------------------------------------------

const TXClass& TXList::StaticXClass() {
    static const TXClass xclass("TXList", &TXObject::StaticXClass(), {});
    return xclass;
}

bool TXList::LoadFromXML(pugi::xml_node node) {
    if (!node)
        return false;
    const TLoadLevel level;
    // Done before Clear, so a failure or an exception in the list's own properties leaves the
    // existing items in place.
    if (!LoadProperties(node))
        return false;
    Clear();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        // The item joins the list before it is loaded, so one that fails or raises remains as the
        // last item.
        TXObject* item = NewItem();
        if (!item->LoadFromXML(child))
            return false;
    }
    return true;
}

bool TXList::SaveToXML(pugi::xml_node parent, pugi::xml_node& element) const {
    element = pugi::xml_node();
    if (!SaveProperties(parent, element))
        return false;
    const int count = GetCount();
    if (count <= 0)
        return true;
    // Reached with a null element when the list publishes no properties of its own; an empty list
    // of that kind has returned above without writing any element.
    if (!element)
        element = parent.append_child(XClass().ElementName().c_str());
    for (int i = 0; i < count; ++i) {
        pugi::xml_node itemElement;
        if (!GetItem(i)->SaveToXML(element, itemElement))
            return false;
    }
    return true;
}

// --- Files ------------------------------------------------------------------

bool SaveXObjectToFile(const TXObject& object, const std::string& rootName, const std::string& fileName) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child(rootName.c_str());
    // The document is built in memory first, so a failed save returns before the disk is touched.
    if (!object.SaveToXML(root))
        return false;

    const std::string temporary = fileName + ".tmp";
    // Never written through a link left in its place, and the user's alone.
    ::unlink(temporary.c_str());
    if (!document.save_file(temporary.c_str(), "\t", pugi::format_default, pugi::encoding_utf8) ||
        ::chmod(temporary.c_str(), 0600) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The temporary file lies beside the target, so the rename stays in one directory and replaces
    // the old file in a single step. The permissions are set earlier, so the file has them when it
    // appears under its final name.
    if (std::rename(temporary.c_str(), fileName.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool LoadXObjectFromFile(TXObject& object, const std::string& rootName, const std::string& fileName) {
    pugi::xml_document document;
    if (!document.load_file(fileName.c_str()))
        return false;
    const pugi::xml_node root = document.document_element();
    if (!root || rootName != root.name())
        return false;
    // Skips comments and other nodes that are not elements. The element's own name is not compared
    // with the object's class, and later siblings are ignored.
    const pugi::xml_node first = root.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    if (!first)
        return true;
    return object.LoadFromXML(first);
}

} // namespace torvane
