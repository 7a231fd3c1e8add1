// Field orders of the user service's records. Each case writes a record whose
// fields hold distinct values: in binary order the bytes of the binary
// serializer are decoded field by field and must give the listed names with
// their own values; in strict order a logging serializer must see the listed
// announcements and field names.
#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/ROStreamSerializer.h"
#include "remote/users/hvUsers_Intf.h"
#include "tests/platform/remoting/RemotingTestUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>

using namespace torvane;
using torvane::test::SplitList;

namespace {

// Puts the separator before every item except the first, so {"UserID", "Username"} becomes
// "UserID, Username" and an empty list gives an empty text. The tests use it to show whole
// sequences in failure messages and to compare strict orders as one text.
std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items)
        out += (out.empty() ? "" : ", ") + s;
    return out;
}

// ---- distinct values -----------------------------------------------------------

std::string DoubleText(double d) {
    // 17 significant digits are enough to tell any two doubles apart, so equal texts mean equal
    // values. Trailing zeros are not printed: 40001.25 stays "40001.25". Expected and decoded
    // numbers both go through this function, so they cannot differ by formatting alone.
    std::ostringstream out;
    out.precision(17);
    out << d;
    return out.str();
}

// Sets every field of record to a value of its own and returns, by field
// name, the text the decoder below gives for that value.
std::map<std::string, std::string> FillDistinct(TROComplexType& record) {
    // Keyed by field name, so the map holds no order at all. The order under test comes from the
    // case's list; this map only says which value belongs to which name, and its size is the
    // number of fields in the record.
    std::map<std::string, std::string> expected;
    // The access entries are applied to a TROFieldOwner, so the record is viewed through that base
    // before any member is reached with the .* operator.
    TROFieldOwner& owner = record;
    // Raised before each use, so the first field gets 1. It counts fields of all kinds together,
    // so no two numeric fields of one kind share a value: integers in the first and third place
    // become 1001 and 1003.
    int index = 0;
    // Counts only the array fields, apart from index, so that element counts stay small: the first
    // array gets one element, the second two, and so on.
    int arrays = 0;
    for (const TROFieldInfo* f : record.GetClassInfo().AllFields()) {
        const auto& a = f->Access;
        const std::string name = f->Name;
        ++index;
        // Each case pairs the value stored in the record with a text whose prefix names the kind.
        // The prefixes and formats must match those in TDecoder::Value; a new kind has to be added
        // to both switches.
        switch (f->Kind) {
        case TROValueKind::Integer:
            owner.*a.I32 = 1000 + index;
            expected[name] = "i:" + std::to_string(1000 + index);
            break;
        case TROValueKind::Int64:
            // The base of 2 to the power 40 does not fit in 32 bits, so a value cut to four bytes
            // on its way through the serializer would no longer match the expected text.
            owner.*a.I64 = (int64_t{1} << 40) + index;
            expected[name] = "l:" + std::to_string((int64_t{1} << 40) + index);
            break;
        case TROValueKind::Boolean:
            // Only two values: alternate, so neighbours still differ.
            owner.*a.Bool = index % 2 != 0;
            expected[name] = index % 2 != 0 ? "b:1" : "b:0";
            break;
        case TROValueKind::Enumeration:
            a.Enum.Set(owner, 0);
            expected[name] = "e:0";
            break;
        case TROValueKind::String:
            // The field's own name makes the text unique within the record. The two added bytes
            // are one non-ASCII character in UTF-8, so the byte length differs from the character
            // count: for Username it is 10 bytes for 9 characters, and a length prefix counting
            // characters would misplace everything after it.
            owner.*a.Str = name + "\xC3\xA9";
            expected[name] = "s:" + name + "\xC3\xA9";
            break;
        case TROValueKind::DateTime:
            // Date-times use the same Dbl access as doubles, hence a separate range and prefix.
            // The quarter is exact in binary, so the third field reads as "t:40003.25" with no
            // rounding noise.
            owner.*a.Dbl = 40000 + index + 0.25;
            expected[name] = "t:" + DoubleText(40000 + index + 0.25);
            break;
        case TROValueKind::Double:
            owner.*a.Dbl = index + 0.5;
            expected[name] = "d:" + DoubleText(index + 0.5);
            break;
        case TROValueKind::Currency:
            // The raw 64-bit integer is set directly, because the decoder reads those same eight
            // bytes back as an integer. No decimal conversion is involved on either side: the
            // fourth field gives "c:15004".
            owner.*a.Cur = Currency::FromRaw(15000 + index);
            expected[name] = "c:" + std::to_string(15000 + index);
            break;
        case TROValueKind::Binary:
            owner.*a.Bin = std::make_unique<TROBinaryMemoryStream>(name);
            expected[name] = "x:" + name;
            break;
        case TROValueKind::Record:
            // The nested record keeps whatever values its creation gives it. Only its class name
            // enters the expected text, since the decoder walks over nested fields without
            // comparing them.
            owner.*a.Rec = f->DeclaredClass().CreateRecord();
            expected[name] = "r:" + f->DeclaredClass().Name;
            break;
        case TROValueKind::Array: {
            // Each array of the record gets a different count of elements.
            std::unique_ptr<TROComplexType> created = f->DeclaredClass().CreateRecord();
            // CreateRecord returns the general record type, so the array is reached through a
            // cast. This pointer only borrows: created keeps ownership until the release below
            // hands the same object to the field.
            auto* array = static_cast<TROArray*>(created.get());
            const int count = ++arrays;
            // Record arrays are filled with newly created elements of the array's item class, so
            // each element is written as a present record with its class name. Other arrays only
            // need a length, and Resize gives them that.
            if (auto* records = dynamic_cast<TRORecordArray*>(array)) {
                for (int i = 0; i < count; ++i)
                    records->AddObject(array->GetItemClass()->CreateRecord());
            } else {
                array->Resize(count);
            }
            (owner.*a.Arr).reset(static_cast<TROArray*>(created.release()));
            // Only the count is expected, not the items. Two array fields that changed places
            // would still be noticed, because their counts differ.
            expected[name] = "a:" + std::to_string(count);
            break;
        }
        }
    }
    return expected;
}

// ---- decoding the binary encoding ----------------------------------------------

class TDecoder {
public:
    // Works on its own copy of the bytes, so decoding does not depend on the stream staying alive.
    // Calls consume the bytes from front to back; there is no way to step back, so they must be
    // made in the order of the encoding.
    explicit TDecoder(std::string bytes) : bytes_(std::move(bytes)) {}

    // True only when every byte has been consumed. The test asks this after the last field to
    // catch extra data that no listed field accounts for.
    bool AtEnd() const { return pos_ == bytes_.size(); }

    // Copies four bytes as they lie in memory, so the bytes are read in the byte order of the
    // machine running the test. Lengths, counts, booleans and enumerations all come through here.
    int32_t Int32() {
        int32_t v = 0;
        Take(&v, 4);
        return v;
    }
    // A string is a four-byte length in bytes followed by that many bytes, with no terminator. An
    // empty string is just a length of 0.
    std::string String() {
        const int32_t n = Int32();
        // The sign is tested before the conversion to size_t, where a negative length would turn
        // into a huge number. The length is compared with the bytes left rather than added to
        // pos_, so the check itself cannot overflow. A field read at the wrong place often ends
        // here, with an arbitrary number taken as a length.
        if (n < 0 || static_cast<size_t>(n) > bytes_.size() - pos_)
            throw std::runtime_error("bad string length");
        std::string s = bytes_.substr(pos_, static_cast<size_t>(n));
        pos_ += static_cast<size_t>(n);
        return s;
    }
    // One byte that precedes binary, record and array values and says whether the value exists.
    // Strings and plain numbers have no such byte, so calling this for them would shift all later
    // reads by one.
    bool Presence() {
        uint8_t b = 0;
        Take(&b, 1);
        return b != 0;
    }

    // The value of one field as a text (see FillDistinct).
    std::string Value(const TROFieldInfo& f) {
        switch (f.Kind) {
        case TROValueKind::Integer:
            return "i:" + std::to_string(Int32());
        case TROValueKind::Int64: {
            int64_t v = 0;
            Take(&v, 8);
            return "l:" + std::to_string(v);
        }
        case TROValueKind::Boolean:
            // A boolean takes four bytes in this encoding, not one, so it is read like an integer
            // and comes out as "b:0" or "b:1". Any other number would show up in the text and fail
            // the comparison.
            return "b:" + std::to_string(Int32());
        case TROValueKind::Enumeration:
            return "e:" + std::to_string(Int32());
        case TROValueKind::String:
            return "s:" + String();
        // Both kinds are eight-byte doubles on the wire and differ only in the prefix. Keeping the
        // prefixes apart ties the text to the kind that the field's description declares.
        case TROValueKind::DateTime:
        case TROValueKind::Double: {
            double d = 0;
            Take(&d, 8);
            return std::string(f.Kind == TROValueKind::DateTime ? "t:" : "d:") + DoubleText(d);
        }
        case TROValueKind::Currency: {
            int64_t v = 0;
            Take(&v, 8);
            return "c:" + std::to_string(v);
        }
        case TROValueKind::Binary:
            // An absent value gives "x:none", which cannot equal the expected text, because the
            // filled record has a stream in every binary field. Present content is framed like a
            // string, with its length first.
            return Presence() ? "x:" + String() : "x:none";
        case TROValueKind::Record:
            return "r:" + Record();
        case TROValueKind::Array:
            return "a:" + Array(f.DeclaredClass());
        }
        // Reached only for a kind that has no case above. The empty text matches no expected
        // value, since all of those start with a prefix, so such a field fails the comparison.
        return {};
    }

    // A framed record: its class name, after skipping its fields.
    std::string Record() {
        if (!Presence())
            return "none";
        // The class name travels with the record, so the reader learns the actual class from the
        // bytes. The name is then looked up in the registry, and without a registered class the
        // fields that follow could not be skipped.
        const std::string name = String();
        const TROClassInfo* cls = FindROClass(name);
        if (!cls)
            throw std::runtime_error("unregistered class " + name);
        // Nested fields are decoded only to move the position past them, and their texts are
        // dropped. They are walked in the order the class itself reports, not against a list, so a
        // case proves the order of its top-level record only. Nested records and arrays are
        // handled by recursion through Value.
        for (const TROFieldInfo* f : cls->BinaryOrder())
            Value(*f);
        return name;
    }

    std::string Array(const TROClassInfo& cls) {
        if (!Presence())
            return "none";
        // The element count follows the presence byte directly; unlike a record, an array carries
        // no class name here. The item kind therefore has to come from the declared class passed
        // in.
        const int32_t count = Int32();
        for (int32_t i = 0; i < count; ++i) {
            switch (cls.ItemType().Kind) {
            case TROValueKind::Record:
                Record();
                break;
            case TROValueKind::String:
                String();
                break;
            // Takes four bytes per item, the width that integers, booleans and enumerations have
            // in this encoding. An array whose items have another width needs a case of its own,
            // or the fields after it will be read from the wrong position.
            default:
                Int32();
                break;
            }
        }
        return std::to_string(count);
    }

private:
    void Take(void* out, size_t n) {
        // Every read is checked here before any byte is copied. Because pos_ never passes the end,
        // the subtraction cannot wrap around, and a request for more than what is left throws with
        // the position unchanged.
        if (n > bytes_.size() - pos_)
            throw std::runtime_error("message ends early");
        std::memcpy(out, bytes_.data() + pos_, n);
        pos_ += n;
    }

    std::string bytes_;
    // Next byte to read. Both places that advance it first check the remaining length, so it stays
    // between 0 and bytes_.size(); the subtractions in Take and String rely on that.
    size_t pos_ = 0;
};

// ---- logging the strict order --------------------------------------------------

// Logs "@Class" for each announcement and the name of each top-level value;
// nested values are not entered.
class TStrictLog : public TROSerializer {
public:
    // Announcements and field names share one list in the order of the calls. The position of each
    // "@Class" among the names is what the strict test checks, so two separate lists would lose
    // it.
    std::vector<std::string> Items;

    // Tells the record being written that this serializer wants the strict order. The expected
    // lists with their class announcements apply to this mode only; the stream serializer is
    // tested against the other list of a case.
    bool IsStrictOrder() const override { return true; }
    // The "@" keeps an announcement distinct from a field name, as no C++ identifier can contain
    // that character.
    void AnnounceClass(const TROClassInfo& cls) override { Items.push_back("@" + cls.Name); }
    void WriteInteger(std::string_view name, int, int32_t) override { Add(name); }
    void WriteInt64(std::string_view name, int, int64_t) override { Add(name); }
    void WriteEnumeration(std::string_view name, int, const TROEnumInfo&, int) override { Add(name); }
    void WriteString(std::string_view name, int, const std::string&) override { Add(name); }
    void WriteDateTime(std::string_view name, int, TDateTime) override { Add(name); }
    void WriteFloat(std::string_view name, int, double) override { Add(name); }
    void WriteFloat(std::string_view name, int, Currency) override { Add(name); }
    void WriteBinary(std::string_view name, int, const TROBinaryMemoryStream*) override { Add(name); }
    // Logs the field and stops there. Because the nested record is not written, its own
    // announcements and fields do not appear, and an expected list covers only the class chain of
    // the top-level record.
    void WriteRecord(std::string_view name, int, const TROClassInfo&, TROComplexType*) override { Add(name); }
    void WriteArray(std::string_view name, int, const TROClassInfo&, TROArray*) override { Add(name); }
    std::string ArrayElementName(const TROTypeInfo&, const TROComplexType*) override { return "item"; }

    // All the reading functions throw, so a record that called one while being written would end
    // the test with an error instead of going on with a value nobody set.
    void ReadInteger(std::string_view, int, int32_t&) override { Fail(); }
    void ReadInt64(std::string_view, int, int64_t&) override { Fail(); }
    void ReadEnumeration(std::string_view, int, const TROEnumInfo&, int&) override { Fail(); }
    void ReadString(std::string_view, int, std::string&, int) override { Fail(); }
    void ReadDateTime(std::string_view, int, TDateTime&) override { Fail(); }
    void ReadFloat(std::string_view, int, double&) override { Fail(); }
    void ReadFloat(std::string_view, int, Currency&) override { Fail(); }
    void ReadBinary(std::string_view, int, std::unique_ptr<TROBinaryMemoryStream>&) override { Fail(); }
    void ReadRecord(std::string_view, int, const TROClassInfo&, std::unique_ptr<TROComplexType>&) override { Fail(); }
    void ReadArray(std::string_view, int, const TROClassInfo&, std::unique_ptr<TROArray>&) override { Fail(); }

private:
    void Add(std::string_view name) { Items.emplace_back(name); }
    [[noreturn]] static void Fail() { throw std::logic_error("TStrictLog only logs writing"); }
};

// ---- the expected orders -------------------------------------------------------

struct OrderCase {
    // Looked up in the class registry and also used as the test's name. The cases are built by
    // listing the members in the order they are declared here, so moving a member means changing
    // the two helpers in Cases as well.
    std::string Class;
    // The binary order; when Restrict is set, the list of a later generation
    // that this class takes without the fields it lacks.
    std::string Binary;
    // Lets several generations share one long list. Names the class does not have are dropped
    // before the comparison and the rest keep their relative order.
    bool Restrict = false;
    int FieldCount = -1; // checked when >= 0
    // The strict order: "@Class" for an announcement, else a field name.
    std::string Strict;
};

// GoogleTest prints a parameter with this operator when a test fails; without it, the object would
// be dumped as raw bytes.
std::ostream& operator<<(std::ostream& out, const OrderCase& c) { return out << c.Class; }

// Announces cls and lists its own fields.
std::string Part(const std::string& cls, const std::string& fields) {
    // For example, Part("hvUser3", "CanTask") gives "@hvUser3, CanTask". A class with no fields of
    // its own gives just its announcement, without a trailing separator.
    return "@" + cls + (fields.empty() ? "" : ", " + fields);
}
// Joins finished parts with the same separator that is used inside them, so the result can itself
// be a part of a longer sequence. The strict list of hvUser5 is built that way from the one of
// hvUser4.
std::string Seq(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out;
}

// Own fields of one class in strict order, so this is not sorted. Here the date comes last,
// whereas the binary lists place CreateDate by its name among the fields of all the classes in the
// chain.
const std::string kUserBrowse = "UserID, Username, CreateDate";
const std::string kUser = "CompanyID, Password, CanAdmin, CanSelect, CanEdit, CanLocal, Active, Deleted";
// Built from the constants above it. Constants at namespace scope in one file are initialized from
// top to bottom, so moving this definition above them would combine strings that do not exist yet.
const std::string kUser4Strict =
    Seq({Part("hvUserBrowse", kUserBrowse), Part("hvUser", kUser), Part("hvUser2", "Applications, Edited"),
         Part("hvUser3", "CanTask"), Part("hvUser4", "CanCall")});

// Login results.
const std::string kLoginFamily =
    "AppBillingRate, BillingRate, CanAdmin, CanCall, CanEdit, CanLocal, CanSelect, CanSynch, CanTask, CanWebAdmin, "
    "CompanyId, ForumAuthorId, LastNPDSubmission, LoginDateTime, Member, MERALevel, SchedulingInfo, SerialPrefix, "
    "Services, SessionID, StructureDates, TopTierApp, VehicleSubscriptionInfo";
// Base classes come first and each class adds only its own fields: 7 from hvLogoutInfo and 16 from
// the fourteen login results make 23, the same number as in kLoginFamily. A field moved to another
// class of the chain changes this list but not the binary one.
const std::string kLogin14Strict =
    Seq({Part("hvLogoutInfo", "SessionID, CanAdmin, CanEdit, CanSelect, CanSynch, CanLocal, MERALevel"),
         Part("hvLoginResult", "ForumAuthorId"), Part("hvLoginResult2", "CompanyId"),
         Part("hvLoginResult3", "VehicleSubscriptionInfo"), Part("hvLoginResult4", "CanTask"),
         Part("hvLoginResult5", "BillingRate, AppBillingRate, SerialPrefix"), Part("hvLoginResult6", "StructureDates"),
         Part("hvLoginResult7", "SchedulingInfo"), Part("hvLoginResult8", "LoginDateTime"),
         Part("hvLoginResult9", "CanCall"), Part("hvLoginResult10", "Services"), Part("hvLoginResult11", "TopTierApp"),
         Part("hvLoginResult12", "CanWebAdmin"), Part("hvLoginResult13", "Member"),
         Part("hvLoginResult14", "LastNPDSubmission")});
// The same 23 fields as the older login family, but all announced under one class and in a
// different sequence, for example CanCall directly after CanLocal. Later lists append to this
// text, so its end must stay free of a separator.
const std::string kLogin15Declared =
    "SessionId, CanAdmin, CanEdit, CanSelect, CanSynch, CanLocal, CanCall, CanTask, CanWebAdmin, MERALevel, "
    "ForumAuthorId, CompanyId, VehicleSubscriptionInfo, BillingRate, AppBillingRate, SerialPrefix, StructureDates, "
    "SchedulingInfo, LoginDateTime, Services, TopTierApp, Member, LastNPDSubmission";
// Differs from kLoginFamily only in SessionId, which is SessionID there. Names are compared with
// their case, so the two lists cannot be merged. Letter case is ignored for the order itself:
// Member stands before MERALevel, where a case-sensitive sort would put MERALevel first.
const std::string kLogin15Binary =
    "AppBillingRate, BillingRate, CanAdmin, CanCall, CanEdit, CanLocal, CanSelect, CanSynch, CanTask, CanWebAdmin, "
    "CompanyId, ForumAuthorId, LastNPDSubmission, LoginDateTime, Member, MERALevel, SchedulingInfo, SerialPrefix, "
    "Services, SessionId, StructureDates, TopTierApp, VehicleSubscriptionInfo";
// The 23 names of kLogin15Binary plus AssocDistributorId, AuthorizedUse and HomepagePath, 26 in
// all. The new names are sorted in among the old ones rather than appended, which is why earlier
// generations can use this list with the missing names removed.
const std::string kLogin19Binary =
    "AppBillingRate, AssocDistributorId, AuthorizedUse, BillingRate, CanAdmin, CanCall, CanEdit, CanLocal, "
    "CanSelect, CanSynch, CanTask, CanWebAdmin, CompanyId, ForumAuthorId, HomepagePath, LastNPDSubmission, "
    "LoginDateTime, Member, MERALevel, SchedulingInfo, SerialPrefix, Services, SessionId, StructureDates, "
    "TopTierApp, VehicleSubscriptionInfo";

// Companies.
const std::string kCompany12Declared =
    "CompanyId, CompanyName, Address1, Phone, Address2, City, Region, PostalCode, Country, Fax, Email, Notes, Active, "
    "CreateDate, ExpireDate, Deleted, Application, Contact, AppKey, BillingRate, BillingPeriod, RegisteredCompany, "
    "RegisteredEmail, TempAppKey, VehicleCount, Registrations, LastLoginDate, MERALevel, ManufacturerId, BilledDate, "
    "PaidDate, UpdatedBy, UpdateDate, Locales, Distributor, Users, Quorvex, SteeringWheelSide, ApplicationVersion, "
    "EmailActive, Scheduling, AppServices, TotalBillingRate";
// Grows from 43 names to 46. The company lists build on each other, so an edit to
// kCompany12Declared also changes what hvCompany14, hvCompany20 and the classes after them are
// expected to write.
const std::string kCompany14Declared = kCompany12Declared + ", Calls, TrackAsLead, AppUsage";
const std::string kCompany20Declared =
    kCompany14Declared + ", NoInterest, SchedulingUsage, LocalDataUsage, MeraMemberNumber, MeraMember, "
                         "RetailerSuppressNoProducts, NeedsLocatorActivation, AddressValid, DealerLocators";
// Quorvex stands between Fax and LastLoginDate here, not at its alphabetical place;
// kCompany11Binary has it between PostalCode and Region. The position is part of the expected byte
// order, so these lists must not be sorted again by hand or by tool.
const std::string kCompany13Binary =
    "Active, Address1, Address2, AppKey, Application, ApplicationVersion, AppServices, BilledDate, BillingPeriod, "
    "BillingRate, Calls, City, CompanyId, CompanyName, Contact, Country, CreateDate, Deleted, Distributor, Email, "
    "EmailActive, ExpireDate, Fax, Quorvex, LastLoginDate, Locales, ManufacturerId, MERALevel, Notes, PaidDate, "
    "Phone, PostalCode, Region, RegisteredCompany, RegisteredEmail, Registrations, Scheduling, SteeringWheelSide, "
    "TempAppKey, TotalBillingRate, UpdateDate, UpdatedBy, Users, VehicleCount";
// 55 names: the 44 of kCompany13Binary and 11 more. hvCompany14 to hvCompany18 take it with names
// removed, which leaves 46, 47, 49, 51 and 53.
const std::string kCompany19Binary =
    "Active, Address1, Address2, AddressValid, AppKey, Application, ApplicationVersion, AppServices, AppUsage, "
    "BilledDate, BillingPeriod, BillingRate, Calls, City, CompanyId, CompanyName, Contact, Country, CreateDate, "
    "DealerLocators, Deleted, Distributor, Email, EmailActive, ExpireDate, Fax, Quorvex, LastLoginDate, "
    "LocalDataUsage, Locales, ManufacturerId, MERALevel, MeraMember, MeraMemberNumber, NeedsLocatorActivation, "
    "NoInterest, Notes, PaidDate, Phone, PostalCode, Region, RegisteredCompany, RegisteredEmail, Registrations, "
    "RetailerSuppressNoProducts, Scheduling, SchedulingUsage, SteeringWheelSide, TempAppKey, TotalBillingRate, "
    "TrackAsLead, UpdateDate, UpdatedBy, Users, VehicleCount";
// Adds MemberExpiration and OrderForm to the 55 names before it. hvCompany20 lacks both and
// hvCompany21 only OrderForm, which gives their counts of 55 and 56.
const std::string kCompany22Binary =
    "Active, Address1, Address2, AddressValid, AppKey, Application, ApplicationVersion, AppServices, AppUsage, "
    "BilledDate, BillingPeriod, BillingRate, Calls, City, CompanyId, CompanyName, Contact, Country, CreateDate, "
    "DealerLocators, Deleted, Distributor, Email, EmailActive, ExpireDate, Fax, Quorvex, LastLoginDate, "
    "LocalDataUsage, Locales, ManufacturerId, MemberExpiration, MERALevel, MeraMember, MeraMemberNumber, "
    "NeedsLocatorActivation, NoInterest, Notes, OrderForm, PaidDate, Phone, PostalCode, Region, RegisteredCompany, "
    "RegisteredEmail, Registrations, RetailerSuppressNoProducts, Scheduling, SchedulingUsage, SteeringWheelSide, "
    "TempAppKey, TotalBillingRate, TrackAsLead, UpdateDate, UpdatedBy, Users, VehicleCount";
// hvCompany5 to hvCompany11 sort every field by its name, Quorvex included.
const std::string kCompany11Binary =
    "Active, Address1, Address2, AppKey, Application, ApplicationVersion, AppServices, BilledDate, BillingPeriod, "
    "BillingRate, City, CompanyId, CompanyName, Contact, Country, CreateDate, Deleted, Distributor, Email, "
    "EmailActive, ExpireDate, Fax, LastLoginDate, Locales, ManufacturerId, MERALevel, Notes, PaidDate, Phone, "
    "PostalCode, Quorvex, Region, RegisteredCompany, RegisteredEmail, Registrations, Scheduling, SteeringWheelSide, "
    "TempAppKey, TotalBillingRate, UpdateDate, UpdatedBy, Users, VehicleCount";

// Leads.
const std::string kLeadDeclared = "CompanyId, CompanyName, Address1, Address2, City, Region, PostalCode, Country, "
                                  "Phone, Fax, Email, Contact, Calls, Notes, AppKey";
// Only the ten fields that hvCompanyLead2 adds. With the 15 of kLeadDeclared they make the count
// of 25 checked for that class, and MeraMemberNumber is the 26th name of kLead3Binary.
const std::string kLead2Own = "FollowupDate, LastCallDate, NoInterest, Contacted, LeadType, LeadSource, "
                              "LastPromoEmailed, NumPromosEmailed, OrderNotes, MeraMember";
const std::string kLead3Binary =
    "Address1, Address2, AppKey, Calls, City, CompanyId, CompanyName, Contact, Contacted, Country, Email, Fax, "
    "FollowupDate, LastCallDate, LastPromoEmailed, LeadSource, LeadType, MeraMember, MeraMemberNumber, NoInterest, "
    "Notes, NumPromosEmailed, OrderNotes, Phone, PostalCode, Region";

// Web-site settings.
const std::string kWebsite14Binary =
    "AdminAttributeChanges, AdminDocuments, AffiliateIntro, AjaxEnabled, AjaxVehicleSelect, AuthorizeNet, CompanyId, "
    "CompanyName, CompanyReturnUrl, CompanyWebsiteUrl, DefaultProductCategoryId, DynamicProductDetails, "
    "FeedbackEmails, FeedbackEmailsCC, QuorvexImages, GetsAccessoriesData, GetsDocuments, GetsProductAccessories, "
    "GetsProducts, Hyperlinks, ImagePopups, MissingVehicleRecipients, OrderContactInfo, OrderEmails, OrderEmailsCC, "
    "ProductsPerPage, SeperatedGuide, ShowQuorvexDocuments, ShowProductFeatureValues, ShowQuickAccess, TaxRate, "
    "VerticalAttributeStructure, WrongInfoRecipients";
// 46 names, 13 more than kWebsite14Binary. QuorvexImages and QuorvexProductAttributes stand
// between FeedbackEmailsCC and GetsAccessoriesData, and ShowQuorvexDocuments comes before
// ShowLargeDescInList; keep these positions when adding a name.
const std::string kWebsite18Binary =
    "AdminAttributeChanges, AdminDocuments, AdvancedProductGrid, AffiliateIntro, AjaxEnabled, AjaxVehicleSelect, "
    "AuthorizeNet, CascadeVehicleSelect, CompanyId, CompanyName, CompanyReturnUrl, CompanyWebsiteUrl, "
    "DefaultProductCategoryId, DynamicProductDetails, FeatureFilterAsDropDown, FeedbackEmails, FeedbackEmailsCC, "
    "QuorvexImages, QuorvexProductAttributes, GetsAccessoriesData, GetsDocuments, GetsProductAccessories, "
    "GetsProducts, Hyperlinks, ImagePopups, MaintenanceMode, MissingVehicleRecipients, OrderContactInfo, "
    "OrderEmails, OrderEmailsCC, ProductsPerPage, SeparateFrontAndRearSpeakers, SeperatedGuide, "
    "ShowQuorvexDocuments, ShowLargeDescInList, ShowProductFeatureValues, ShowQuickAccess, StyledComboBoxes, "
    "SystemMessage, SystemMessageEnabled, TaxRate, VehicleImageWidth, VehicleInformationOnProductListing, "
    "VehicleInformationOnSelector, VerticalAttributeStructure, WrongInfoRecipients";
// One part per generation, so the running total of fields can be read off it: 10, then 12, 13, 14
// and so on up to 33. These are the numbers that websiteCounts holds for the binary cases.
const std::string kWebsite14Strict =
    Seq({Part("hvWebsiteSettings", "CompanyId, AdminAttributeChanges, VerticalAttributeStructure, ShowQuickAccess, "
                                   "AjaxVehicleSelect, AjaxEnabled, OrderEmails, OrderEmailsCC, FeedbackEmails, "
                                   "FeedbackEmailsCC"),
         Part("hvWebsiteSettings2", "AuthorizeNet, TaxRate"), Part("hvWebsiteSettings3", "CompanyName"),
         Part("hvWebsiteSettings4", "ProductsPerPage"), Part("hvWebsiteSettings5", "DynamicProductDetails"),
         Part("hvWebsiteSettings6", "OrderContactInfo"),
         Part("hvWebsiteSettings7", "DefaultProductCategoryId, GetsProducts"),
         Part("hvWebsiteSettings8", "GetsDocuments, AdminDocuments"),
         Part("hvWebsiteSettings9", "CompanyWebsiteUrl, CompanyReturnUrl, ShowQuorvexDocuments, ImagePopups"),
         Part("hvWebsiteSettings10", "AffiliateIntro"),
         Part("hvWebsiteSettings11", "GetsProductAccessories, GetsAccessoriesData, SeperatedGuide"),
         Part("hvWebsiteSettings12", "MissingVehicleRecipients, WrongInfoRecipients, Hyperlinks"),
         Part("hvWebsiteSettings13", "QuorvexImages"), Part("hvWebsiteSettings14", "ShowProductFeatureValues")});
const std::string kWebsite18Strict =
    Seq({kWebsite14Strict, Part("hvWebsiteSettings15", "VehicleImageWidth, ShowLargeDescInList"),
         Part("hvWebsiteSettings16", "SystemMessageEnabled, SystemMessage, MaintenanceMode"),
         Part("hvWebsiteSettings17", "VehicleInformationOnSelector, SeparateFrontAndRearSpeakers, "
                                     "VehicleInformationOnProductListing, QuorvexProductAttributes, "
                                     "FeatureFilterAsDropDown, AdvancedProductGrid"),
         Part("hvWebsiteSettings18", "CascadeVehicleSelect, StyledComboBoxes")});

// Quorvex options.
const std::string kOptions5Binary =
    "AttributeMatchedProducts, DynamicProductFeatures, iCompanyId, InstallationAccessories, "
    "LocalAttributeMatchedProducts, NoProductFitsMessage, ProductFitMessages, ProductFitsMessage, "
    "RadioFitInformation, SizeMatchedProducts, SpeakerFitInformation, SpecificallyMatchedProducts, "
    "SuppressVehiclesNoProducts, UniversalProducts, VehicleExceptionMessage";

// Builds the whole table anew on each call, and the two functions below each keep the part they
// need. A class should appear only once, because its name becomes the test name and GoogleTest
// does not accept duplicates within one instantiation.
std::vector<OrderCase> Cases() {
    std::vector<OrderCase> c;
    // For a class whose binary list is complete as written. The count stays at -1 and is not
    // checked, since the list itself already fixes the number of fields. Leaving out the strict
    // list keeps the class out of the strict tests.
    auto add = [&c](std::string cls, std::string binary, std::string strict = {}) {
        c.push_back({std::move(cls), std::move(binary), false, -1, std::move(strict)});
    };
    // For a class that borrows the list of a later generation. The count is required here because
    // names are dropped to fit the class, so the list alone no longer says how many fields there
    // should be.
    auto restricted = [&c](std::string cls, std::string binary, int count, std::string strict = {}) {
        c.push_back({std::move(cls), std::move(binary), true, count, std::move(strict)});
    };

    // Users, applications and the first login records.
    add("hvUser4",
        "Active, Applications, CanAdmin, CanCall, CanEdit, CanLocal, CanSelect, CanTask, CompanyID, CreateDate, "
        "Deleted, Edited, Password, UserID, Username",
        kUser4Strict);
    add("hvUser5",
        "Active, Applications, CanAdmin, CanCall, CanEdit, CanLocal, CanSelect, CanTask, CompanyID, CreateDate, "
        "Deleted, Edited, Password, UserEmail, UserID, Username",
        Seq({kUser4Strict, Part("hvUser5", "UserEmail")}));
    add("hvUser6",
        "Active, Applications, CanAdmin, CanCall, CanEdit, CanLocal, CanSelect, CanTask, CanWebAdmin, CompanyID, "
        "CreateDate, DefaultWebUser, Deleted, Edited, Password, UserEmail, UserID, Username",
        Seq({kUser4Strict, Part("hvUser5", "UserEmail"), Part("hvUser6", "CanWebAdmin, DefaultWebUser")}));
    add("hvUserApplication",
        "Application, ApplicationID, CurrentNumLogins, Deleted, Edited, NumLoginsAllowed, UserApplicationID, UserID");
    add("hvLoginInfo", "ApplicationID, Password, Username");
    add("hvLoginInfo2", "ApplicationID, ApplicationVersion, Password, Username");
    add("hvLoginInfo3", "ApplicationID, ApplicationVersion, IPAddress, Password, Username");
    add("hvLoginInfo4", "ApplicationID, ApplicationVersion, HTTPReferrer, IPAddress, Password, Username");
    // The strict list passes through hvLoginInfo to hvLoginInfo4 in turn, so those four have
    // binary cases only. In the binary order the new name goes between HTTPReferrer and IPAddress,
    // not to the end.
    add("hvLoginInfo5",
        "ApplicationID, ApplicationVersion, HTTPReferrer, InnerHTTPReferrer, IPAddress, Password, Username",
        Seq({Part("hvLoginInfo", "ApplicationID, Username, Password"), Part("hvLoginInfo2", "ApplicationVersion"),
             Part("hvLoginInfo3", "IPAddress"), Part("hvLoginInfo4", "HTTPReferrer"),
             Part("hvLoginInfo5", "InnerHTTPReferrer")}));
    add("hvLogoutInfo", "CanAdmin, CanEdit, CanLocal, CanSelect, CanSynch, MERALevel, SessionID");
    add("hvLoginResult3",
        "CanAdmin, CanEdit, CanLocal, CanSelect, CanSynch, CompanyId, ForumAuthorId, MERALevel, SessionID, "
        "VehicleSubscriptionInfo");
    // Of the 23 names in kLoginFamily, 14 remain: 7 from hvLogoutInfo, one each from the first
    // four results and 3 from hvLoginResult5 itself. By the same reckoning hvLoginResult10 has 19.
    restricted("hvLoginResult5", kLoginFamily, 14);
    add("hvLoginResult7",
        "AppBillingRate, BillingRate, CanAdmin, CanEdit, CanLocal, CanSelect, CanSynch, CanTask, CompanyId, "
        "ForumAuthorId, MERALevel, SchedulingInfo, SerialPrefix, SessionID, StructureDates, VehicleSubscriptionInfo");
    restricted("hvLoginResult10", kLoginFamily, 19);
    add("hvLoginResult14", kLoginFamily, kLogin14Strict);
    add("hvLoginResult15", kLogin15Binary, Part("hvLoginResult15", kLogin15Declared));
    restricted("hvLoginResult16", kLogin19Binary, 24,
               Seq({Part("hvLoginResult15", kLogin15Declared), Part("hvLoginResult16", "HomepagePath")}));
    restricted("hvLoginResult17", kLogin19Binary, 24);
    restricted("hvLoginResult18", kLogin19Binary, 25);
    // This chain starts at hvLoginResult17, which announces all the earlier fields and
    // HomepagePath as its own. hvLoginResult16 has the same 24 fields but reaches them through
    // hvLoginResult15, so the two need different strict lists for one binary order.
    add("hvLoginResult19", kLogin19Binary,
        Seq({Part("hvLoginResult17", kLogin15Declared + ", HomepagePath"), Part("hvLoginResult18", "AuthorizedUse"),
             Part("hvLoginResult19", "AssocDistributorId")}));
    add("hvStructureDates", "Attributes, Documents, Products");
    add("hvStructureDates2", "Attributes, CommonInstalls, Documents, Products");
    add("hvStructureDates3", "Attributes, CommonInstalls, Documents, HorizontalStructure, Products",
        Seq({Part("hvStructureDates", "Attributes, Documents, Products"), Part("hvStructureDates2", "CommonInstalls"),
             Part("hvStructureDates3", "HorizontalStructure")}));
    add("hvSchedulingInfo", "SchedulingEnabled, SchedulingSetup",
        Part("hvSchedulingInfo", "SchedulingEnabled, SchedulingSetup"));

    // Companies, structure requests and templates.
    add("hvCompany8", "",
        Part("hvCompany8", "CompanyId, CompanyName, Address1, Phone"
                           ", Address2, City, Region, PostalCode, Country, Fax, Email, Notes, "
                           "Active, CreateDate, ExpireDate, Deleted, Application, Contact, AppKey, "
                           "BillingRate, BillingPeriod, RegisteredCompany, RegisteredEmail, "
                           "TempAppKey, VehicleCount, Registrations, LastLoginDate, MERALevel, "
                           "ManufacturerId, BilledDate, PaidDate, UpdatedBy, UpdateDate, Locales, "
                           "Distributor, Users, Quorvex, SteeringWheelSide, ApplicationVersion"));
    add("hvCompany11", kCompany11Binary);
    restricted("hvCompany12", kCompany13Binary, 43);
    // Calls belongs to a class of its own here, after the 43 fields of hvCompany12, while
    // hvCompany14 announces it among its own fields. The binary list places it between BillingRate
    // and City.
    add("hvCompany13", kCompany13Binary, Seq({Part("hvCompany12", kCompany12Declared), Part("hvCompany13", "Calls")}));
    restricted("hvCompany14", kCompany19Binary, 46, Part("hvCompany14", kCompany14Declared));
    restricted("hvCompany15", kCompany19Binary, 47);
    restricted("hvCompany16", kCompany19Binary, 49);
    restricted("hvCompany17", kCompany19Binary, 51);
    restricted("hvCompany18", kCompany19Binary, 53);
    // DealerLocators comes with hvCompany18, before NeedsLocatorActivation and AddressValid. In
    // kCompany20Declared the same field is the last one, so that constant cannot replace these
    // parts even though both cover 55 fields.
    add("hvCompany19", kCompany19Binary,
        Seq({Part("hvCompany14", kCompany14Declared), Part("hvCompany15", "NoInterest"),
             Part("hvCompany16", "SchedulingUsage, LocalDataUsage"),
             Part("hvCompany17", "MeraMemberNumber, MeraMember"),
             Part("hvCompany18", "RetailerSuppressNoProducts, DealerLocators"),
             Part("hvCompany19", "NeedsLocatorActivation, AddressValid")}));
    restricted("hvCompany20", kCompany22Binary, 55, Part("hvCompany20", kCompany20Declared));
    restricted("hvCompany21", kCompany22Binary, 56,
               Seq({Part("hvCompany20", kCompany20Declared), Part("hvCompany21", "MemberExpiration")}));
    add("hvCompany22", kCompany22Binary,
        Seq({Part("hvCompany20", kCompany20Declared), Part("hvCompany21", "MemberExpiration"),
             Part("hvCompany22", "OrderForm")}));
    // The same binary list as hvCompany22, but one class announces all 57 fields. The bytes of the
    // fields must therefore come in the same order for both, while the strict sequences differ.
    add("hvCompany23", kCompany22Binary, Part("hvCompany23", kCompany20Declared + ", MemberExpiration, OrderForm"));
    add("hvCompanyStructRequest", "Companies, Locales, Manufacturers",
        Part("hvCompanyStructRequest", "Companies, Manufacturers, Locales"));
    add("hvCompanyStructResponse", "Companies, Locales, Manufacturers",
        Part("hvCompanyStructResponse", "Companies, Manufacturers, Locales"));
    add("hvLTemplate", "Deleted, Edited, Locales, TemplateID, TemplateName",
        Part("hvLTemplate", "TemplateID, TemplateName, Locales, Deleted, Edited"));

    // Requests and leads.
    const std::string requests2Strict =
        Seq({Part("hvRequestCompanies", "SelectUsers, SelectCalls"),
             Part("hvRequestCompanies2", "SelectLocales, SelectAppServices, SelectDealerLocators")});
    add("hvRequestCompanies2", "SelectAppServices, SelectCalls, SelectDealerLocators, SelectLocales, SelectUsers",
        requests2Strict);
    add("hvRequestCompanies3",
        "ApplicationIds, SelectAppServices, SelectCalls, SelectDealerLocators, SelectLocales, SelectUsers",
        Seq({requests2Strict, Part("hvRequestCompanies3", "ApplicationIds")}));
    // Has the same five fields and the same binary list as hvRequestCompanies2. Only the strict
    // order tells them apart: SelectCalls is last here and second there.
    add("hvRequestCompany", "SelectAppServices, SelectCalls, SelectDealerLocators, SelectLocales, SelectUsers",
        Part("hvRequestCompany", "SelectUsers, SelectLocales, SelectAppServices, SelectDealerLocators, SelectCalls"));
    add("hvLeadRequest", "SelectCalls", Part("hvLeadRequest", "SelectCalls"));
    add("hvCompanyLead",
        "Address1, Address2, AppKey, Calls, City, CompanyId, CompanyName, Contact, Country, Email, Fax, Notes, Phone, "
        "PostalCode, Region",
        Part("hvCompanyLead", kLeadDeclared));
    restricted("hvCompanyLead2", kLead3Binary, 25,
               Seq({Part("hvCompanyLead", kLeadDeclared), Part("hvCompanyLead2", kLead2Own)}));
    add("hvCompanyLead3", kLead3Binary,
        Seq({Part("hvCompanyLead", kLeadDeclared), Part("hvCompanyLead2", kLead2Own),
             Part("hvCompanyLead3", "MeraMemberNumber")}));

    // Web-site settings and their lists.
    add("hvWebsiteSettings",
        "AdminAttributeChanges, AjaxEnabled, AjaxVehicleSelect, CompanyId, FeedbackEmails, FeedbackEmailsCC, "
        "OrderEmails, OrderEmailsCC, ShowQuickAccess, VerticalAttributeStructure");
    // Field totals by generation, with hvWebsiteSettings at index 0. Adding a field to one
    // generation raises its own entry and all the later ones.
    const int websiteCounts[] = {10, 12, 13, 14, 15, 16, 18, 20, 24, 25, 28, 31, 32, 33};
    // Generation g reads entry g - 1, so hvWebsiteSettings2 expects 12 fields and
    // hvWebsiteSettings13 expects 32. The generations at both ends of the family have complete
    // lists of their own and are added outside the loop.
    for (int g = 2; g <= 13; ++g)
        restricted("hvWebsiteSettings" + std::to_string(g), kWebsite14Binary, websiteCounts[g - 1]);
    add("hvWebsiteSettings14", kWebsite14Binary, kWebsite14Strict);
    restricted("hvWebsiteSettings15", kWebsite18Binary, 35);
    restricted("hvWebsiteSettings16", kWebsite18Binary, 38);
    restricted("hvWebsiteSettings17", kWebsite18Binary, 44);
    add("hvWebsiteSettings18", kWebsite18Binary, kWebsite18Strict);
    add("hvHyperLink", "CompanyId, HyperlinkId, LinkMarkup", Part("hvHyperLink", "HyperlinkId, CompanyId, LinkMarkup"));
    add("hvAuthorizeNetSettings", "Login, TransactionKey", Part("hvAuthorizeNetSettings", "Login, TransactionKey"));
    add("hvQuorvexProductAttribute", "AttributeId, Caption", Part("hvQuorvexProductAttribute", "AttributeId, Caption"));

    // E-mail.
    add("hvEmail", "BCCAddress, Body, CCAddress, FromAddress, Subject, ToAddress",
        Part("hvEmail", "FromAddress, ToAddress, CCAddress, BCCAddress, Subject, Body"));
    // The two added fields are announced after those of hvEmail in strict order, but in binary
    // order Attachments moves to the very front and HTML between FromAddress and Subject.
    add("hvEmail2", "Attachments, BCCAddress, Body, CCAddress, FromAddress, HTML, Subject, ToAddress",
        Seq({Part("hvEmail", "FromAddress, ToAddress, CCAddress, BCCAddress, Subject, Body"),
             Part("hvEmail2", "HTML, Attachments")}));
    add("hvEmailAttachment", "Content, ContentId, FileName, Related",
        Part("hvEmailAttachment", "Content, ContentId, FileName, Related"));
    add("hvEmailException", "EmailAddress, ErrorCode, ExceptionClass, HelpContext, Message",
        Part("hvEmailException", "EmailAddress, ExceptionClass, Message, HelpContext, ErrorCode"));

    // News, links and press releases.
    add("hvNews", "Body, CompanyId, CreateDate, NewsId, Title, UpdateDate, WebURL",
        Part("hvNews", "NewsId, CompanyId, Title, Body, WebURL, CreateDate, UpdateDate"));
    add("hvWebLink", "CompanyId, CreateDate, LinkId, LinkText, LinkURL, UpdateDate",
        Part("hvWebLink", "LinkId, CompanyId, LinkText, LinkURL, CreateDate, UpdateDate"));
    add("hvPressRelease",
        "Body, CompanyId, CreateDate, ImageUrl, PressReleaseId, ReleaseDate, Signature, Title, UpdateDate, WebUrl",
        Part("hvPressRelease", "PressReleaseId, CompanyId, Title, Body, Signature, WebUrl, ImageUrl, ReleaseDate, "
                               "CreateDate, UpdateDate"));

    // Quorvex options.
    add("hvQuorvexOptions", "DynamicProductFeatures, iCompanyId, InstallationAccessories, RadioFitInformation, "
                            "SpeakerFitInformation");
    // The counts follow from the parts listed for hvQuorvexOptions5: 5 fields in the first class,
    // then 4, 1 and 4 more give 9, 10 and 14, and the last one makes 15.
    restricted("hvQuorvexOptions2", kOptions5Binary, 9);
    restricted("hvQuorvexOptions3", kOptions5Binary, 10);
    restricted("hvQuorvexOptions4", kOptions5Binary, 14);
    add("hvQuorvexOptions5", kOptions5Binary,
        Seq({Part("hvQuorvexOptions", "iCompanyId, RadioFitInformation, SpeakerFitInformation, "
                                      "InstallationAccessories, DynamicProductFeatures"),
             Part("hvQuorvexOptions2", "SuppressVehiclesNoProducts, ProductFitMessages, ProductFitsMessage, "
                                       "NoProductFitsMessage"),
             Part("hvQuorvexOptions3", "VehicleExceptionMessage"),
             Part("hvQuorvexOptions4", "UniversalProducts, SpecificallyMatchedProducts, SizeMatchedProducts, "
                                       "AttributeMatchedProducts"),
             Part("hvQuorvexOptions5", "LocalAttributeMatchedProducts")}));
    return c;
}

std::vector<OrderCase> BinaryCases() {
    std::vector<OrderCase> c = Cases();
    // Drops cases that list only a strict order, such as hvCompany8. An empty list would otherwise
    // be compared with a record that does have fields and fail.
    std::erase_if(c, [](const OrderCase& x) { return x.Binary.empty(); });
    return c;
}

std::vector<OrderCase> StrictCases() {
    std::vector<OrderCase> c = Cases();
    // Drops cases without a strict list. They are still checked in binary order, so a class may
    // take part in one suite or in both.
    std::erase_if(c, [](const OrderCase& x) { return x.Strict.empty(); });
    return c;
}

class BinaryOrder : public testing::TestWithParam<OrderCase> {};
class StrictOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(BinaryOrder, BytesFollowTheListedOrder) {
    const OrderCase& c = GetParam();
    const TROClassInfo* cls = FindROClass(c.Class);
    // Stops before the class is used to create a record, so an unregistered name is reported as
    // such and does not crash the run.
    ASSERT_NE(cls, nullptr) << c.Class << " is registered";
    std::unique_ptr<TROComplexType> record = cls->CreateRecord();
    const std::map<std::string, std::string> values = FillDistinct(*record);

    std::vector<std::string> expected = SplitList(c.Binary);
    // The record's own field names decide what stays. A misspelled name in a shared list is
    // dropped here without notice, but then a field is left uncovered and the size check below
    // fails.
    if (c.Restrict)
        std::erase_if(expected, [&](const std::string& n) { return !values.contains(n); });
    // Catches a change that the next check cannot see: if a class lost a field, both the
    // restricted list and the record would shrink by one and still agree. For hvLoginResult5 the
    // number must stay 14.
    if (c.FieldCount >= 0) {
        EXPECT_EQ(static_cast<int>(expected.size()), c.FieldCount);
    }
    // Ensures the loop below covers the whole record. A field missing from the list would
    // otherwise appear only as shifted bytes, which is much harder to trace to its cause.
    ASSERT_EQ(expected.size(), values.size()) << "the list names every field: " << Join(expected);

    TROBinaryMemoryStream stream;
    TROStreamSerializer writer(stream);
    record->WriteToSerializer(writer);

    // Decode the bytes in the listed order: each field's value must come out
    // where the list puts the field.
    TDecoder decoder(stream.Bytes());
    // Walks the list, not the record's own order, so the expected sequence stays independent of
    // the code under test. Each read starts where the previous one ended; once one is wrong the
    // position means nothing, so the checks on the value stop the test at the first failure.
    for (const std::string& name : expected) {
        const TROFieldInfo* f = cls->FindField(name);
        ASSERT_NE(f, nullptr) << name;
        // Checks the spelling by itself, because related classes differ in it: SessionID in one
        // login family, SessionId in the other.
        EXPECT_EQ(f->Name, name) << "field names keep their case";
        std::string got;
        ASSERT_NO_THROW(got = decoder.Value(*f)) << "at " << name;
        // If two string fields changed places, the text read here would carry the other field's
        // name, so the message shows directly which field was found in this position.
        ASSERT_EQ(got, values.at(name)) << "at " << name << " of " << c.Class;
    }
    EXPECT_TRUE(decoder.AtEnd()) << "no bytes after the last field";
}

TEST_P(StrictOrder, EachClassIsAnnouncedBeforeItsOwnFields) {
    const OrderCase& c = GetParam();
    std::unique_ptr<TROComplexType> record = FindROClass(c.Class)->CreateRecord();
    // The returned texts are not needed, since the log records names only and ignores the values.
    FillDistinct(*record);
    TStrictLog log;
    record->WriteToSerializer(log);
    // Both sides are joined into one text, so a failure shows the complete sequences next to each
    // other. An extra announcement, a missing one or a field under the wrong class all make them
    // differ.
    EXPECT_EQ(Join(log.Items), Join(SplitList(c.Strict)));
}

// Names each test after its class, so a single record can be selected with a filter. GoogleTest
// accepts only letters, digits and underscores here, which the class names satisfy.
std::string CaseName(const testing::TestParamInfo<OrderCase>& info) { return info.param.Class; }

// The two suites may share the prefix UserRecords because they are separate fixtures. A class with
// both lists runs once in each, under the same case name.
INSTANTIATE_TEST_SUITE_P(UserRecords, BinaryOrder, testing::ValuesIn(BinaryCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(UserRecords, StrictOrder, testing::ValuesIn(StrictCases()), CaseName);

} // namespace
