/*
 * Gives the remoting tests a serializer that logs writes as text, repeatable test values for any
 * registered class, a deep comparison, and helpers for hex text, reading, writing and object
 * graphs. All of it is driven by the class tables, so a new record class needs no code here.
 * FillFields and FillArray call each other to build nested values, with depth as the limit that
 * ends the recursion. CompareRecords, CompareOwners and CompareArrays recurse in the same way and
 * return the first difference found, or an empty string. Equal seeds repeat only while the
 * registered classes and their order stay the same, since element classes are drawn from the
 * registry.
 */
#include "tests/platform/remoting/RemotingTestUtils.h"

#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/ROStreamSerializer.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace torvane::test {

// ---- TRecordingSerializer ------------------------------------------------------

void TRecordingSerializer::Add(const char* kind, std::string_view name, int index) {
    // A negative index means the value is a field and not an array element. At depth 1, kind
    // "Record", name "item" and index 2 give "  Record item[2]".
    std::string e = std::string(kind) + " " + std::string(name);
    if (index >= 0)
        e += "[" + std::to_string(index) + "]";
    // Two spaces for each level of nesting. TopLevelNames depends on this, as it takes a leading
    // space to mean a nested event.
    Events.push_back(std::string(static_cast<size_t>(depth_) * 2, ' ') + e);
}

void TRecordingSerializer::AnnounceClass(const TROClassInfo& cls) {
    Events.push_back(std::string(static_cast<size_t>(depth_) * 2, ' ') + "announce " + cls.Name);
}

void TRecordingSerializer::WriteRecord(std::string_view name, int index, const TROClassInfo&, TROComplexType* value) {
    Add("Record", name, index);
    // Add has just pushed this record's line, so the suffix must be appended before anything else
    // is logged. The result reads "Record Child roChild", or "Record Child none" for a null value.
    Events.back() += value ? " " + value->ClassName() : " none";
    if (!value)
        return;
    // Events logged by the value itself are indented one level deeper; the closing line returns to
    // the level of the opening one.
    ++depth_;
    value->WriteToSerializer(*this);
    --depth_;
    Events.push_back(std::string(static_cast<size_t>(depth_) * 2, ' ') + "end " + std::string(name));
}

void TRecordingSerializer::WriteArray(std::string_view name, int index, const TROClassInfo&, TROArray* value) {
    Add("Array", name, index);
    // The suffix is the element count, so an empty array reads "Array Errors 0" and stays distinct
    // from one that is none.
    Events.back() += value ? " " + std::to_string(value->GetCount()) : " none";
    if (!value)
        return;
    ++depth_;
    value->WriteToSerializer(*this);
    --depth_;
    Events.push_back(std::string(static_cast<size_t>(depth_) * 2, ' ') + "end " + std::string(name));
}

// Every element gets the same name; the index that Add appends tells them apart.
std::string TRecordingSerializer::ArrayElementName(const TROTypeInfo&, const TROComplexType*) { return "item"; }

void TRecordingSerializer::Unsupported() { throw std::logic_error("TRecordingSerializer only records writing"); }

std::vector<std::string> TRecordingSerializer::TopLevelNames() const {
    std::vector<std::string> names;
    for (const std::string& e : Events) {
        // Drops nested events by their indentation, and the announcements and closing lines, which
        // name no field of their own.
        if (e.empty() || e[0] == ' ' || e.rfind("announce ", 0) == 0 || e.rfind("end ", 0) == 0)
            continue;
        // The name is the second word, and what follows it is optional: "Array Errors 0" gives
        // "Errors", while "String Name" has no second space and gives everything after the first.
        const size_t a = e.find(' ');
        const size_t b = e.find(' ', a + 1);
        names.push_back(e.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
    }
    return names;
}

// ---- filling -------------------------------------------------------------------

namespace {

// Advances the caller's state in place. A state of zero would stay zero for ever, and a nonzero
// one never becomes zero, so the callers start from seed | 1.
uint32_t Next(uint32_t& state) {
    // xorshift32: deterministic and good enough for test values.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

std::string Text(uint32_t& state) {
    // One draw decides both emptiness and length. For r = 15, 15 % 7 is 1, so the text is not
    // empty, and 15 % 12 is 3, which gives 4 characters.
    const uint32_t r = Next(state);
    if (r % 7 == 0)
        return {};
    std::string s;
    const int n = 1 + static_cast<int>(r % 12);
    for (int i = 0; i < n; ++i) {
        // Of the five outcomes, one adds a two-byte character, one a byte from 0x80 to 0xBF that
        // is not valid UTF-8 on its own, and three a capital letter. The texts thus exercise
        // encodings as well as plain ASCII.
        const uint32_t c = Next(state) % 5;
        if (c == 0)
            s += static_cast<char>(0xC3), s += static_cast<char>(0xA9); // é in UTF-8
        else if (c == 1)
            s += static_cast<char>(0x80 + Next(state) % 0x40); // a lone high byte
        else
            s += static_cast<char>('A' + Next(state) % 26);
    }
    return s;
}

// Whole days plus whole milliseconds, so text forms give the same double back.
double Date(uint32_t& state) {
    // Gives days from 30000 to 49999. The milliseconds stay below 86400000, the length of one day,
    // so the fraction never carries into the next day.
    const double days = 30000 + Next(state) % 20000;
    const double ms = Next(state) % 86400000;
    return days + ms / 86400000.0;
}

const TROClassInfo* PickElementClass(const TROClassInfo& declared, uint32_t& state) {
    // Now and then an element of a registered descendant class.
    if (Next(state) % 3 != 0)
        return &declared;
    // Arrays are registered in the same list, hence the check of the kind: the result must be
    // usable as a record element that fits the declared class.
    std::vector<const TROClassInfo*> candidates;
    for (const TROClassInfo* c : RegisteredROClasses())
        if (c->ClassKind == TROClassKind::Record && c->InheritsFrom(declared))
            candidates.push_back(c);
    // The declared class is also the answer when nothing suitable is registered, which avoids a
    // remainder by zero.
    return candidates.empty() ? &declared : candidates[Next(state) % candidates.size()];
}

} // namespace

void FillArray(TROArray& array, uint32_t seed, int depth) {
    // Sets the lowest bit so that the state is never zero. As a result seeds 6 and 7 produce the
    // same values.
    uint32_t state = seed | 1;
    // An array has 0 to 3 elements, and none once depth is used up. This is what ends the
    // recursion through classes that contain arrays of themselves.
    const int n = depth <= 0 ? 0 : static_cast<int>(Next(state) % 4);
    if (auto* records = dynamic_cast<TRORecordArray*>(&array)) {
        const TROClassInfo& itemClass = *array.GetItemClass();
        for (int i = 0; i < n; ++i) {
            // About one element in five is null, so that readers and writers meet missing elements
            // too.
            if (Next(state) % 5 == 0) {
                records->AddObject(nullptr);
                continue;
            }
            std::unique_ptr<TROComplexType> element = PickElementClass(itemClass, state)->CreateRecord();
            // Uses the class of the element made, not the declared one, so that the extra fields
            // of a descendant are filled as well.
            FillFields(*element, element->GetClassInfo(), Next(state), depth - 1);
            records->AddObject(std::move(element));
        }
        return;
    }
    array.Resize(n);
    const TROTypeInfo& type = array.GetItemType();
    for (int i = 0; i < n; ++i) {
        // Points at the element's own storage, so the cast in each case has to match the type that
        // the array keeps for that kind.
        void* place = array.GetItemRef(i);
        switch (type.Kind) {
        case TROValueKind::Integer:
            *static_cast<int32_t*>(place) = static_cast<int32_t>(Next(state));
            break;
        case TROValueKind::Int64:
            *static_cast<int64_t*>(place) = -static_cast<int64_t>(Next(state)) << 20;
            break;
        case TROValueKind::String:
            *static_cast<std::string*>(place) = Text(state);
            break;
        case TROValueKind::DateTime:
            *static_cast<double*>(place) = Date(state);
            break;
        case TROValueKind::Double:
            *static_cast<double*>(place) = static_cast<int32_t>(Next(state)) / 7.0;
            break;
        case TROValueKind::Currency:
            *static_cast<Currency*>(place) = Currency::FromRaw(static_cast<int32_t>(Next(state)));
            break;
        // Elements of other kinds keep the value that Resize gave them.
        default:
            break;
        }
    }
}

void FillFields(TROFieldOwner& owner, const TROClassInfo& cls, uint32_t seed, int depth) {
    uint32_t state = seed | 1;
    for (const TROFieldInfo* f : cls.AllFields()) {
        // Access holds pointers to members, and Kind tells which of them applies to this field.
        // Each case must use the one that belongs to its kind.
        const auto& a = f->Access;
        switch (f->Kind) {
        case TROValueKind::Integer:
            owner.*a.I32 = static_cast<int32_t>(Next(state));
            break;
        case TROValueKind::Int64:
            owner.*a.I64 = (static_cast<int64_t>(Next(state)) << 32 | Next(state)) * (Next(state) % 2 ? -1 : 1);
            break;
        case TROValueKind::Boolean:
            owner.*a.Bool = Next(state) % 2 != 0;
            break;
        case TROValueKind::Enumeration:
            // The remainder keeps the ordinal between 0 and Count() - 1, so only declared values
            // are set.
            a.Enum.Set(owner, static_cast<int>(Next(state) % f->Enum().Count()));
            break;
        case TROValueKind::String:
            owner.*a.Str = Text(state);
            break;
        case TROValueKind::DateTime:
            owner.*a.Dbl = Date(state);
            break;
        case TROValueKind::Double:
            owner.*a.Dbl = static_cast<int32_t>(Next(state)) / 3.0;
            break;
        case TROValueKind::Currency:
            owner.*a.Cur = Currency::FromRaw((static_cast<int64_t>(Next(state)) << 16) * (Next(state) % 2 ? -1 : 1));
            break;
        case TROValueKind::Binary: {
            // The stream is set even when it gets no bytes (the length is 0 to 5), because an
            // empty stream and a missing one do not compare as equal.
            auto stream = std::make_unique<TROBinaryMemoryStream>();
            const int n = static_cast<int>(Next(state) % 6);
            for (int i = 0; i < n; ++i) {
                const char b = static_cast<char>(Next(state));
                stream->Write(&b, 1);
            }
            owner.*a.Bin = std::move(stream);
            break;
        }
        case TROValueKind::Record: {
            // Left none, empty, or filled.
            const uint32_t choice = Next(state) % 3;
            // Choice 2 leaves the field as it was, and so does choice 0 when no depth is left.
            // Choice 1 needs no depth, since a blank record does not recurse.
            if (choice == 0 && depth > 0) {
                std::unique_ptr<TROComplexType> nested = f->DeclaredClass().CreateRecord();
                FillFields(*nested, f->DeclaredClass(), Next(state), depth - 1);
                owner.*a.Rec = std::move(nested);
            } else if (choice == 1) {
                owner.*a.Rec = f->DeclaredClass().CreateRecord();
            }
            break;
        }
        case TROValueKind::Array: {
            std::unique_ptr<TROComplexType> created = f->DeclaredClass().CreateRecord();
            // CreateRecord returns the common base type. The field's kind is Array, so the cast
            // down holds, and release hands the ownership over to the typed pointer.
            std::unique_ptr<TROArray> array(static_cast<TROArray*>(created.release()));
            // Depth is passed on unchanged, because FillArray lowers it for its elements. From
            // depth 2, the elements are filled at 1, their own arrays hold elements at 0, and the
            // arrays inside those stay empty.
            FillArray(*array, Next(state), depth);
            owner.*a.Arr = std::move(array);
            break;
        }
        }
    }
}

// The same seed and depth give an equal value on each call, so a test can build an expected value
// separately from the one it sends.
std::unique_ptr<TROComplexType> CreateFilled(const TROClassInfo& cls, uint32_t seed, int depth) {
    std::unique_ptr<TROComplexType> value = cls.CreateRecord();
    if (cls.ClassKind == TROClassKind::Array)
        FillArray(static_cast<TROArray&>(*value), seed, depth);
    else
        FillFields(*value, cls, seed, depth);
    return value;
}

// ---- comparison ----------------------------------------------------------------

namespace {

// Declared ahead because CompareOwners and CompareArrays reach each other through nested fields.
std::string CompareArrays(const TROArray* a, const TROArray* b, const std::string& path);

// Both owners must have the fields of cls; CompareRecords ensures this by checking the classes
// first. The path grows on the way down, so that a failure names its place.
std::string CompareOwners(const TROFieldOwner& a, const TROFieldOwner& b, const TROClassInfo& cls,
                          const std::string& path) {
    for (const TROFieldInfo* f : cls.AllFields()) {
        const auto& x = f->Access;
        const std::string where = path + "." + f->Name;
        bool same = true;
        switch (f->Kind) {
        case TROValueKind::Integer:
            same = a.*x.I32 == b.*x.I32;
            break;
        case TROValueKind::Int64:
            same = a.*x.I64 == b.*x.I64;
            break;
        case TROValueKind::Boolean:
            same = a.*x.Bool == b.*x.Bool;
            break;
        case TROValueKind::Enumeration:
            same = x.Enum.Get(a) == x.Enum.Get(b);
            break;
        case TROValueKind::String:
            same = a.*x.Str == b.*x.Str;
            break;
        case TROValueKind::DateTime:
        case TROValueKind::Double:
            // Compares the bits and not the numbers: a NaN equals the same NaN, while 0.0 and -0.0
            // differ. A round trip has to preserve exactly that.
            same = std::memcmp(&(a.*x.Dbl), &(b.*x.Dbl), sizeof(double)) == 0;
            break;
        case TROValueKind::Currency:
            same = a.*x.Cur == b.*x.Cur;
            break;
        case TROValueKind::Binary: {
            const auto& p = a.*x.Bin;
            const auto& q = b.*x.Bin;
            // Both missing, or both present with equal bytes. One missing stream against an empty
            // one counts as a difference.
            same = (!p && !q) || (p && q && p->Bytes() == q->Bytes());
            break;
        }
        case TROValueKind::Record: {
            // The nested call starts a new path with its own class name, so a message reads like
            // "roAllKinds.Child: roChild.Name differs".
            std::string d = CompareRecords((a.*x.Rec).get(), (b.*x.Rec).get());
            if (!d.empty())
                return where + ": " + d;
            break;
        }
        case TROValueKind::Array: {
            std::string d = CompareArrays((a.*x.Arr).get(), (b.*x.Arr).get(), where);
            if (!d.empty())
                return d;
            break;
        }
        }
        if (!same)
            return where + " differs";
    }
    return {};
}

std::string CompareArrays(const TROArray* a, const TROArray* b, const std::string& path) {
    // Two missing arrays are equal; from here on both pointers may be used.
    if (!a || !b)
        return a == b ? std::string() : path + ": one array is none";
    // Each class has one table, so comparing addresses compares classes. Only then may the
    // elements of both be read as the same type.
    if (&a->GetClassInfo() != &b->GetClassInfo())
        return path + ": array classes differ";
    if (a->GetCount() != b->GetCount())
        return path + ": counts differ (" + std::to_string(a->GetCount()) + ", " + std::to_string(b->GetCount()) + ")";
    // GetItemRef is not a const method. The elements are only read here.
    auto* ma = const_cast<TROArray*>(a);
    auto* mb = const_cast<TROArray*>(b);
    for (int i = 0; i < a->GetCount(); ++i) {
        const std::string where = path + "[" + std::to_string(i) + "]";
        // For arrays of records GetItemRef gives the element object itself, which may be null; for
        // simple arrays it gives the address of the value. The two must therefore be handled
        // apart.
        if (a->GetItemClass()) {
            std::string d = CompareRecords(static_cast<TROComplexType*>(ma->GetItemRef(i)),
                                           static_cast<TROComplexType*>(mb->GetItemRef(i)));
            if (!d.empty())
                return where + ": " + d;
            continue;
        }
        const void* p = ma->GetItemRef(i);
        const void* q = mb->GetItemRef(i);
        bool same = true;
        switch (a->GetItemType().Kind) {
        case TROValueKind::Integer:
            same = *static_cast<const int32_t*>(p) == *static_cast<const int32_t*>(q);
            break;
        case TROValueKind::Int64:
            same = *static_cast<const int64_t*>(p) == *static_cast<const int64_t*>(q);
            break;
        case TROValueKind::String:
            same = *static_cast<const std::string*>(p) == *static_cast<const std::string*>(q);
            break;
        case TROValueKind::DateTime:
        case TROValueKind::Double:
            same = std::memcmp(p, q, sizeof(double)) == 0;
            break;
        case TROValueKind::Currency:
            same = *static_cast<const Currency*>(p) == *static_cast<const Currency*>(q);
            break;
        default:
            break;
        }
        if (!same)
            return where + " differs";
    }
    return {};
}

} // namespace

// Also accepts arrays, which share the base class. The order of the checks matters: null first,
// then class, then the kind, which makes the casts to TROArray valid for both sides.
std::string CompareRecords(const TROComplexType* a, const TROComplexType* b) {
    if (!a || !b)
        return a == b ? std::string() : "one value is none";
    if (&a->GetClassInfo() != &b->GetClassInfo())
        return "classes differ (" + a->ClassName() + ", " + b->ClassName() + ")";
    if (a->GetClassInfo().ClassKind == TROClassKind::Array)
        return CompareArrays(static_cast<const TROArray*>(a), static_cast<const TROArray*>(b), a->ClassName());
    return CompareOwners(*a, *b, a->GetClassInfo(), a->ClassName());
}

// ---- bytes ---------------------------------------------------------------------

std::string Hex(const std::string& bytes) {
    std::string out;
    char buffer[4];
    // The bytes are taken as unsigned, since a negative char would be widened with its sign and
    // 0xC3 would print as FFFFFFC3. Two digits and the terminator fit the buffer.
    for (unsigned char c : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", c);
        if (!out.empty())
            out += ' ';
        out += buffer;
    }
    return out;
}

std::string Unhex(const std::string& hex) {
    std::string out;
    std::string digits;
    // Spaces may stand anywhere, even inside a pair, because they are removed before pairing. "01
    // FF" becomes "01FF" and then two bytes.
    for (char c : hex)
        if (c != ' ')
            digits += c;
    // Takes two digits at a time and ignores a single one left at the end. A pair that does not
    // begin with a hex digit makes stoi throw.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return out;
}

std::string WriteBinary(TROComplexType* value) {
    TROBinaryMemoryStream stream;
    TROStreamSerializer serializer(stream);
    // The value must not be null, as its class is read from it. The index -1 says that it is no
    // array element.
    serializer.WriteRecord("Value", -1, value->GetClassInfo(), value);
    return stream.Bytes();
}

void WriteValue(TROSerializer& s, const TROClassInfo& cls, TROComplexType* value) {
    // The kind comes from cls and not from the value, so a null value is never dereferenced here.
    if (cls.ClassKind == TROClassKind::Array)
        s.WriteArray("Value", -1, cls, static_cast<TROArray*>(value));
    else
        s.WriteRecord("Value", -1, cls, value);
}

std::unique_ptr<TROComplexType> ReadValue(TROSerializer& s, const TROClassInfo& cls) {
    if (cls.ClassKind == TROClassKind::Array) {
        // Starts out empty, so the result is what the serializer creates. On return the ownership
        // passes to a pointer of the base type, which needs a virtual destructor there.
        std::unique_ptr<TROArray> array;
        s.ReadArray("Value", -1, cls, array);
        return array;
    }
    std::unique_ptr<TROComplexType> record;
    s.ReadRecord("Value", -1, cls, record);
    return record;
}

// ---- registry, lists and object graphs -----------------------------------------

std::vector<std::string> RegisteredClassNames() {
    std::vector<std::string> names;
    for (const TROClassInfo* c : RegisteredROClasses())
        names.push_back(c->Name);
    return names;
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ',')) {
        // Trims spaces and newlines on both sides and drops entries with nothing else in them, so
        // "a, ,\n b" gives "a" and "b". The second position is meaningful only when the first was
        // found.
        const size_t a = item.find_first_not_of(" \n");
        const size_t b = item.find_last_not_of(" \n");
        if (a != std::string::npos)
            out.push_back(item.substr(a, b - a + 1));
    }
    return out;
}

void CollectObjects(TROComplexType* root, std::set<const void*>& out) {
    if (!root)
        return;
    // Gathers addresses, so two graphs can be checked for shared objects. Nothing stops at an
    // address already seen; the recursion ends because each value is owned by a single parent.
    out.insert(root);
    if (auto* array = dynamic_cast<TROArray*>(root)) {
        // An array of simple values adds only itself, since its item references point at values
        // and not at objects.
        if (array->GetItemClass())
            for (int i = 0; i < array->GetCount(); ++i)
                CollectObjects(static_cast<TROComplexType*>(array->GetItemRef(i)), out);
        return;
    }
    // Reads the members directly and not through the getters, which would create missing values
    // and so change the graph being examined.
    for (const TROFieldInfo* f : root->GetClassInfo().AllFields()) {
        if (f->Kind == TROValueKind::Record)
            CollectObjects((root->*(f->Access.Rec)).get(), out);
        else if (f->Kind == TROValueKind::Array)
            CollectObjects((root->*(f->Access.Arr)).get(), out);
    }
}

} // namespace torvane::test
