// The user service unit: registration order, write-then-read of every class
// in both messages, copying within and across generation chains, deep copies
// of nested values, and the bulk e-mail fault with its Errors.
#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/ROStreamSerializer.h"
#include "platform/remoting/ROXMLSerializer.h"
#include "remote/users/hvUsers_Intf.h"
#include "tests/platform/remoting/RemotingTestUtils.h"
#include "tests/platform/remoting/RoundTripTestUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace torvane;
using torvane::test::BinaryRoundTrip;
using torvane::test::CompareRecords;
using torvane::test::CreateFilled;
using torvane::test::Hex;
using torvane::test::SplitList;
using torvane::test::XmlRoundTrip;

namespace {

// The order in which the unit registers its record classes, then its arrays.
const std::vector<std::string> kRecords = SplitList(
    "hvCompany2, hvCompany4, hvCompany5, hvCompany6, hvCompany8, hvCompany, hvCompanyBrowse, hvCompany3, hvCompany9, "
    "hvCompany10, hvCompany11, hvUser2, hvUser3, hvUser, hvUserBrowse, hvUserApplication, hvApplication, hvCompany7, "
    "hvCompanySizeLink, hvLTemplate, hvCompanyStructRequest, hvCompanyStructResponse, hvLoginInfo, hvLogoutInfo, "
    "hvUser4, hvLoginResult, hvLoginResult2, hvLoginResult3, hvLoginInfo2, hvVehicleSubscriptionInfo, "
    "hvLoginResult4, hvLoginResult5, hvLoginResult6, hvStructureDates, hvLoginResult7, hvLoginResult8, hvEmail, "
    "hvSchedulingInfo, hvEmail2, hvEmailAttachment, hvCompany12, hvCompanyLead, hvLoginResult9, hvCompany13, "
    "hvCompany14, hvCompanyLead2, hvUser5, hvCompany15, hvCompany16, hvCompany17, hvCompanyLead3, hvLoginResult10, "
    "hvCompany18, hvEmailException, hvLoginResult11, hvCompany19, hvCompany20, hvLoginInfo3, hvNews, hvWebLink, "
    "hvLoginResult12, hvRequestCompanies2, hvLeadRequest, hvLoginResult13, hvQuorvexOptions, hvQuorvexOptions2, "
    "hvCompany21, hvLoginResult14, hvCompany22, hvWebsiteSettings, hvPressRelease, hvWebsiteSettings2, "
    "hvAuthorizeNetSettings, hvWebsiteSettings3, hvStructureDates2, hvLoginResult15, hvLoginResult16, "
    "hvLoginResult17, hvWebsiteSettings4, hvWebsiteSettings5, hvWebsiteSettings6, hvWebsiteSettings7, hvCompany23, "
    "hvUser6, hvLoginInfo4, hvWebsiteSettings8, hvWebsiteSettings9, hvWebsiteSettings10, hvWebsiteSettings11, "
    "hvHyperLink, hvWebsiteSettings12, hvWebsiteSettings13, hvWebsiteSettings14, hvRequestCompanies3, "
    "hvStructureDates3, hvRequestCompany, hvQuorvexOptions3, hvQuorvexOptions4, hvWebsiteSettings15, "
    "hvLoginResult18, hvLoginInfo5, hvWebsiteSettings16, hvLoginResult19, hvQuorvexOptions5, hvWebsiteSettings17, "
    "hvQuorvexProductAttribute, hvWebsiteSettings18");
// The arrays have their own registration order, which does not follow that of the records:
// hvUser3Array comes first here, while hvUser3 is thirteenth among the records. Keep new entries
// in the place where the unit registers them, because the lists are compared by position.
const std::vector<std::string> kArrays = SplitList(
    "hvUser3Array, hvUser2Array, hvUserApplicationArray, hvApplicationArray, hvCompanyArray, hvCompany2Array, "
    "hvCompany3Array, hvCompany4Array, hvCompany5Array, hvCompany6Array, hvCompany7Array, hvCompany8Array, "
    "hvCompany9Array, hvCompany10Array, hvCompany11Array, hvCompanyBrowseArray, hvCompanySizeLinkArray, "
    "hvLTemplateArray, hvUserBrowseArray, hvUserArray, hvUser4Array, hvEmailAttachmentArray, hvEmailArray, "
    "hvEmail2Array, hvCompany12Array, hvCompanyLeadArray, hvCompany13Array, hvCompany14Array, hvCompanyLead2Array, "
    "hvUser5Array, hvCompany15Array, hvCompany16Array, hvCompany17Array, hvCompanyLead3Array, hvCompany18Array, "
    "hvEmailExceptionArray, hvCompany19Array, hvCompany20Array, hvNewsArray, hvWebLinkArray, hvCompany21Array, "
    "hvCompany22Array, hvPressReleaseArray, hvCompany23Array, hvUser6Array, hvHyperlinkArray, "
    "hvQuorvexProductAttributeArray");

// Walks the registry in its own order and keeps the names found in the two lists, so classes
// registered by other units do not disturb the comparison. The set serves only for lookup, and the
// result has the order of the registry. A class new to the unit has to be entered in the lists
// before it is seen here.
std::vector<std::string> UnitClassesInRegistry() {
    std::set<std::string> unit(kRecords.begin(), kRecords.end());
    unit.insert(kArrays.begin(), kArrays.end());
    std::vector<std::string> out;
    for (const TROClassInfo* c : RegisteredROClasses())
        if (unit.contains(c->Name))
            out.push_back(c->Name);
    return out;
}

// Creates a filled instance by class name, so that tests can run over tables of names instead of
// C++ types. The caller owns the result.
std::unique_ptr<TROComplexType> Filled(const std::string& name, uint32_t seed) {
    const TROClassInfo* cls = FindROClass(name);
    // The exception ends the current test with the missing name in its message, before the null
    // class pointer is dereferenced below.
    if (!cls)
        throw std::runtime_error(name + " is not registered");
    return CreateFilled(*cls, seed, 3);
}

// ---- comparing single fields ---------------------------------------------------

bool SameField(const TROFieldOwner& a, const TROFieldOwner& b, const TROFieldInfo& f) {
    // Access holds pointers to members, one for each storage type. Only the one that belongs to
    // the field's Kind may be applied, which is why every use below sits under its own case.
    const auto& x = f.Access;
    switch (f.Kind) {
    case TROValueKind::Integer:
        return a.*x.I32 == b.*x.I32;
    case TROValueKind::Int64:
        return a.*x.I64 == b.*x.I64;
    case TROValueKind::Boolean:
        return a.*x.Bool == b.*x.Bool;
    case TROValueKind::Enumeration:
        // Enumerations go through a getter function in the field information, not through a member
        // pointer as the other kinds do.
        return x.Enum.Get(a) == x.Enum.Get(b);
    case TROValueKind::String:
        return a.*x.Str == b.*x.Str;
    case TROValueKind::DateTime:
    case TROValueKind::Double:
        // Dates and doubles share one storage member and are compared bit by bit. A NaN therefore
        // equals a copy of itself, which == would deny, and 0.0 differs from -0.0, which == would
        // accept.
        return std::memcmp(&(a.*x.Dbl), &(b.*x.Dbl), sizeof(double)) == 0;
    case TROValueKind::Currency:
        return a.*x.Cur == b.*x.Cur;
    case TROValueKind::Binary: {
        const auto& p = a.*x.Bin;
        const auto& q = b.*x.Bin;
        // Two missing streams are equal, and two present ones are equal when their bytes are. A
        // missing stream and an empty one count as different, since an assignment has to keep that
        // distinction.
        return (!p && !q) || (p && q && p->Bytes() == q->Bytes());
    }
    case TROValueKind::Record:
        // CompareRecords returns a text describing the differences, so an empty text means equal.
        // It gets raw pointers, either of which may be null for a nested value that was never
        // created.
        return CompareRecords((a.*x.Rec).get(), (b.*x.Rec).get()).empty();
    case TROValueKind::Array:
        return CompareRecords((a.*x.Arr).get(), (b.*x.Arr).get()).empty();
    }
    // Reached only by a kind without a case above. Such a field counts as different, so a new kind
    // makes tests fail until it is handled here.
    return false;
}

// Finds the class in the inheritance chain that itself declares the field. The match is by
// address, not by name, so the pointer has to come from the class information of the same chain,
// as those from AllFields do in the assignment test.
const TROClassInfo& DeclaringClass(const TROClassInfo& cls, const TROFieldInfo* field) {
    for (const TROClassInfo* c : cls.Chain())
        for (const TROFieldInfo& f : c->Fields)
            if (&f == field)
                return *c;
    // Ending here means the caller paired a field with the wrong class, which is an error in the
    // test and not in the records.
    throw std::logic_error("field outside its class");
}

} // namespace

// ---- registration --------------------------------------------------------------

TEST(UserServiceUnit, RegistersRecordsThenArraysInTheServiceOrder) {
    std::vector<std::string> expected = kRecords;
    expected.insert(expected.end(), kArrays.begin(), kArrays.end());
    // The fixed sizes guard the lists themselves: an entry lost from a list would also be ignored
    // by UnitClassesInRegistry, and the comparison below would still succeed.
    ASSERT_EQ(kRecords.size(), 107u);
    ASSERT_EQ(kArrays.size(), 47u);
    // Comparing vectors checks presence and order together, so two classes registered in swapped
    // order fail here even though both can be found.
    EXPECT_EQ(UnitClassesInRegistry(), expected);

    for (const std::string& name : kArrays)
        EXPECT_EQ(FindROClass(name)->ClassKind, TROClassKind::Array) << name;
    // Found without regard to case; an array's element class follows its name.
    EXPECT_EQ(FindROClass("HVLOGINRESULT19"), &hvLoginResult19::ClassInfo());
    // The two names differ in the case of one letter, Hyperlink in the array and HyperLink in the
    // record, and still belong together.
    EXPECT_EQ(hvHyperlinkArray::ClassInfo().ItemClass(), &hvHyperLink::ClassInfo());
    EXPECT_EQ(hvUser6Array::ClassInfo().ItemClass(), &hvUser6::ClassInfo());
    EXPECT_EQ(FindExceptionClass("loginexception"), &LoginException::ClassInfo());
    EXPECT_EQ(FindExceptionClass("HVBULKEMAILEXCEPTION"), &hvBulkEmailException::ClassInfo());
}

// The registry is shared by all tests in the process, so this test has to put the classes back.
// The checks before Register are EXPECT and not ASSERT for that reason: a fatal failure would
// leave the test early, and later tests would find no classes.
TEST(UserServiceUnit, UnregisterRemovesEveryClassAndRegisterRestoresThem) {
    hvUsers_Intf::Unregister();
    for (const std::string& name : kRecords)
        EXPECT_EQ(FindROClass(name), nullptr) << name;
    for (const std::string& name : kArrays)
        EXPECT_EQ(FindROClass(name), nullptr) << name;
    EXPECT_EQ(FindExceptionClass("LoginException"), nullptr);
    EXPECT_EQ(FindExceptionClass("hvBulkEmailException"), nullptr);
    EXPECT_NE(FindROClass("hvLocale"), nullptr) << "the shared unit stays registered";

    hvUsers_Intf::Register();
    std::vector<std::string> expected = kRecords;
    expected.insert(expected.end(), kArrays.begin(), kArrays.end());
    // Registering a second time has to give the same order as the first, not merely the same set
    // of classes.
    EXPECT_EQ(UnitClassesInRegistry(), expected);
    EXPECT_NE(FindExceptionClass("LoginException"), nullptr);
}

// A null Parent marks the start of a new chain. These roots matter beyond this test: values are
// copied only through shared ancestor classes, so hvCompany8 and hvCompany7 exchange nothing
// although they have field names in common.
TEST(UserServiceUnit, RecordsDeriveAsTheirGenerationsSay) {
    EXPECT_EQ(hvRequestCompanies2::ClassInfo().Parent, &hvRequestCompanies::ClassInfo())
        << "the request flags continue the shared record";
    EXPECT_EQ(hvLoginResult17::ClassInfo().Parent, nullptr);
    EXPECT_EQ(hvLoginResult15::ClassInfo().Parent, nullptr);
    EXPECT_EQ(hvCompany8::ClassInfo().Parent, nullptr);
    EXPECT_EQ(hvCompany12::ClassInfo().Parent, nullptr);
    EXPECT_EQ(hvCompany14::ClassInfo().Parent, nullptr);
    EXPECT_EQ(hvCompany20::ClassInfo().Parent, nullptr);
    EXPECT_EQ(hvCompany23::ClassInfo().Parent, nullptr);
    // InheritsFrom accepts an ancestor at any distance, while the Parent checks above look at one
    // step only.
    EXPECT_TRUE(hvUser6::ClassInfo().InheritsFrom(hvUserBrowse::ClassInfo()));
    EXPECT_TRUE(hvWebsiteSettings18::ClassInfo().InheritsFrom(hvWebsiteSettings::ClassInfo()));
    // The login result chain up to this generation hangs below hvLogoutInfo, a relation the names
    // do not suggest.
    EXPECT_TRUE(hvLoginResult14::ClassInfo().InheritsFrom(hvLogoutInfo::ClassInfo()));
    EXPECT_EQ(hvBulkEmailException::ClassInfo().Parent, &EROException::ClassInfo());
    // With no fields at all there is nothing to write, and the LoginFault test below relies on
    // that when it expects a stream of size zero.
    EXPECT_TRUE(LoginException::ClassInfo().AllFields().empty());

    // Nested getters create the declared classes.
    hvLoginResult19 result;
    // Nothing was assigned to the record before, so the getter has to create the nested value
    // itself. The name shows which generation of the nested class it picks.
    EXPECT_EQ(result.GetStructureDates()->ClassName(), "hvStructureDates3");
    hvLoginResult15 older;
    EXPECT_EQ(older.GetStructureDates()->ClassName(), "hvStructureDates2");
    hvLoginResult6 oldest;
    EXPECT_EQ(oldest.GetStructureDates()->ClassName(), "hvStructureDates");
    // The unnamed record lives until the end of the whole comparison, so the pointer from its
    // getter is still valid when ClassName is read.
    EXPECT_EQ(hvCompany23().GetUsers()->ClassName(), "hvUser6Array");
    EXPECT_EQ(hvCompany22().GetUsers()->ClassName(), "hvUser5Array");
    EXPECT_EQ(hvCompany22().GetDealerLocators()->ClassName(), "hvDealerLocator2Array");
    EXPECT_EQ(hvCompany19().GetDealerLocators()->ClassName(), "hvDealerLocatorArray");
    EXPECT_EQ(hvCompany12().GetUsers()->ClassName(), "hvUser4Array");
    EXPECT_EQ(hvCompany8().GetUsers()->ClassName(), "hvUser3Array");
    EXPECT_EQ(hvCompany4().GetUsers()->ClassName(), "hvUser2Array");
}

TEST(UserServiceUnit, FieldsKeepTheKindsTheirRecordsDeclare) {
    struct KindCase {
        const char* Class;
        const char* Field;
        TROValueKind Kind;
    };
    // Several entries pin down pairs that are easily confused. ProductFitMessages is a Boolean and
    // ProductFitsMessage a String in the same record, Locales is a flag in the request but an
    // array in the response, and CreateDate changes from text to DateTime between hvCompany7 and
    // hvCompany8.
    const KindCase cases[] = {
        // Dates held as text in the first company chain and the user records.
        {"hvCompany7", "CreateDate", TROValueKind::String},
        {"hvCompany7", "ExpireDate", TROValueKind::String},
        {"hvCompany7", "LastLoginDate", TROValueKind::DateTime},
        {"hvCompany8", "CreateDate", TROValueKind::DateTime},
        {"hvUser6", "CreateDate", TROValueKind::String},
        // Money as Currency, rates as Double.
        {"hvCompany11", "TotalBillingRate", TROValueKind::Currency},
        {"hvCompany11", "BillingRate", TROValueKind::Double},
        {"hvLoginResult19", "BillingRate", TROValueKind::Currency},
        {"hvLoginResult19", "AppBillingRate", TROValueKind::Currency},
        {"hvWebsiteSettings18", "TaxRate", TROValueKind::Double},
        // Ids: text for press releases and distributors, numbers elsewhere.
        {"hvPressRelease", "PressReleaseId", TROValueKind::String},
        {"hvNews", "NewsId", TROValueKind::Integer},
        {"hvLoginResult19", "AssocDistributorId", TROValueKind::String},
        {"hvQuorvexOptions5", "iCompanyId", TROValueKind::Integer},
        {"hvQuorvexOptions5", "ProductFitMessages", TROValueKind::Boolean},
        {"hvQuorvexOptions5", "ProductFitsMessage", TROValueKind::String},
        {"hvCompanyStructRequest", "Locales", TROValueKind::Boolean},
        {"hvCompanyStructResponse", "Locales", TROValueKind::Array},
        {"hvEmailAttachment", "Content", TROValueKind::Binary},
        {"hvCompany23", "MemberExpiration", TROValueKind::DateTime},
        {"hvCompany19", "AppUsage", TROValueKind::Integer},
        {"hvCompany19", "TrackAsLead", TROValueKind::Boolean},
        {"hvCompanyLead3", "NumPromosEmailed", TROValueKind::Integer},
        {"hvWebsiteSettings18", "VehicleImageWidth", TROValueKind::Integer},
        {"hvLoginResult14", "LastNPDSubmission", TROValueKind::DateTime},
    };
    for (const KindCase& c : cases) {
        const TROFieldInfo* f = FindROClass(c.Class)->FindField(c.Field);
        ASSERT_NE(f, nullptr) << c.Class << "." << c.Field;
        // The spelling is compared as well, letter case included, and not only the fact that a
        // field was found.
        EXPECT_STREQ(f->Name, c.Field);
        // Comparing as int makes a failure print two plain numbers.
        EXPECT_EQ(static_cast<int>(f->Kind), static_cast<int>(c.Kind)) << c.Class << "." << c.Field;
    }
}

// ---- write then read of every class --------------------------------------------

TEST(UserServiceUnit, EveryClassReadsBackWhatWasWrittenInBothMessages) {
    // Records and arrays together are 107 + 47 = 154 classes. With eight seeds and two messages
    // that makes 2464 round trips.
    std::vector<std::string> all = kRecords;
    all.insert(all.end(), kArrays.begin(), kArrays.end());
    for (const std::string& name : all) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            std::unique_ptr<TROComplexType> value = Filled(name, seed);
            std::unique_ptr<TROComplexType> binary;
            // A fatal check is needed here: after an exception the pointer would still be null,
            // and comparing it would only add a misleading second failure.
            ASSERT_NO_THROW(binary = BinaryRoundTrip(value.get())) << name;
            EXPECT_EQ(CompareRecords(value.get(), binary.get()), "") << name << " binary, seed " << seed;
            std::unique_ptr<TROComplexType> xml;
            ASSERT_NO_THROW(xml = XmlRoundTrip(value.get())) << name;
            EXPECT_EQ(CompareRecords(value.get(), xml.get()), "") << name << " XML, seed " << seed;
        }
    }
}

TEST(UserServiceUnit, NestedValuesNeverGoOutAsNone) {
    // A fresh login result carries all four nested parts, empty ones included.
    hvLoginResult19 fresh;
    // Nothing is set in the record beforehand. Writing reaches the nested values through their
    // getters, which create them, so an untouched record still sends four present parts.
    const std::string bytes = test::WriteBinary(&fresh);
    TROBinaryMemoryStream stream(bytes);
    TROStreamSerializer reader(stream);
    std::unique_ptr<hvLoginResult19> read;
    reader.ReadRecord("Value", read);
    ASSERT_TRUE(read);
    // IsFieldAssigned looks at a field without creating it. It has to run before the getters
    // below, because a getter would fill a missing part and hide that it never arrived.
    for (const char* nested : {"VehicleSubscriptionInfo", "StructureDates", "SchedulingInfo", "Services"})
        EXPECT_TRUE(read->IsFieldAssigned(nested)) << nested;
    EXPECT_EQ(read->GetStructureDates()->ClassName(), "hvStructureDates3");
    EXPECT_EQ(read->GetServices()->Count(), 0);
    EXPECT_EQ(read->SessionId, "");

    // Writing an attachment whose content was never set sends empty content.
    hvEmailAttachment attachment;
    attachment.FileName = "a.txt";
    TROBinaryMemoryStream written;
    TROStreamSerializer writer(written);
    writer.WriteRecord("Value", &attachment);
    EXPECT_TRUE(attachment.IsFieldAssigned("Content")) << "writing goes through the getter";
    // Writing has changed the attachment itself: a content that was missing before is now an empty
    // stream.
    EXPECT_EQ(attachment.GetContent()->Size(), 0u);
}

TEST(UserServiceUnit, AReplyMayNameANewerGenerationButNotAnOlderOne) {
    hvLoginResult19 newer;
    newer.SessionId = "S";
    newer.AssocDistributorId = "D7";
    TROBinaryMemoryStream stream(test::WriteBinary(&newer));
    TROStreamSerializer reader(stream);
    std::unique_ptr<hvLoginResult17> read;
    // The message carries the name of the class that was written. The reader creates that class,
    // as long as it descends from the one the caller asked for.
    reader.ReadRecord("LoginResult", read);
    ASSERT_NE(ROCast<hvLoginResult19>(read.get()), nullptr) << "read whole, as the class the message names";
    // The field is unknown to hvLoginResult17, so finding its value proves that the extra fields
    // were read and not skipped. The cast rests on the fatal check just above.
    EXPECT_EQ(static_cast<hvLoginResult19*>(read.get())->AssocDistributorId, "D7");

    // The opposite direction has to be refused, since a caller holding an hvLoginResult19 pointer
    // would otherwise reach fields the object does not have.
    hvLoginResult17 older;
    TROBinaryMemoryStream olderStream(test::WriteBinary(&older));
    TROStreamSerializer olderReader(olderStream);
    std::unique_ptr<hvLoginResult19> none;
    try {
        olderReader.ReadRecord("LoginResult", none);
        // FAIL returns from the test, so the checks after the handler run only when the expected
        // exception was raised.
        FAIL() << "an older generation was accepted";
    } catch (const EROException& e) {
        EXPECT_EQ(
            e.Message(),
            "Unexpected class found in stream; class \"hvLoginResult17\" does not descend from \"hvLoginResult19\".");
    }
    // A refused read leaves the caller's pointer empty instead of handing over a half-read object.
    EXPECT_EQ(none, nullptr);
}

TEST(UserServiceUnit, TextDatesAndIdsTravelUnchanged) {
    hvUser6 user;
    // A text that no date parser would accept proves the field travels as a plain string. The last
    // two bytes are a UTF-8 encoded letter, which both the binary and the XML message have to
    // preserve.
    user.CreateDate = "not a date \xC3\xA9";
    hvPressRelease release;
    release.PressReleaseId = "";
    release.Title = "T";
    auto userBack = BinaryRoundTrip(&user);
    EXPECT_EQ(static_cast<hvUser6*>(userBack.get())->CreateDate, "not a date \xC3\xA9");
    auto releaseBack = BinaryRoundTrip(&release);
    EXPECT_EQ(static_cast<hvPressRelease*>(releaseBack.get())->PressReleaseId, "");
    auto userXml = XmlRoundTrip(&user);
    EXPECT_EQ(static_cast<hvUser6*>(userXml.get())->CreateDate, "not a date \xC3\xA9");
}

// ---- copying -------------------------------------------------------------------

namespace {

struct AssignCase {
    const char* Target;
    const char* Source;
    int Copied; // fields of the target that take the source's values
};

// Lets the test framework print a failing parameter as readable text instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const AssignCase& c) { return out << c.Source << " into " << c.Target; }

class UserRecordAssign : public testing::TestWithParam<AssignCase> {};

} // namespace

TEST_P(UserRecordAssign, CopiesTheFieldsOfTheClassesTheSourceBelongsTo) {
    const AssignCase& c = GetParam();
    // Target and source get different seeds so that their values can be told apart. The clones are
    // taken before Assign, because afterwards neither the target's old values nor a change to the
    // source could be detected.
    std::unique_ptr<TROComplexType> target = Filled(c.Target, 11);
    std::unique_ptr<TROComplexType> before = target->Clone();
    std::unique_ptr<TROComplexType> source = Filled(c.Source, 22);
    std::unique_ptr<TROComplexType> sourceBefore = source->Clone();

    // Assigning between unrelated classes is not an error. It copies no fields, which is what the
    // cases with a count of zero expect.
    ASSERT_NO_THROW(target->Assign(source.get()));

    const TROClassInfo& cls = target->GetClassInfo();
    int copied = 0;
    // Only the target's fields are visited, so fields that exist in the source alone play no part.
    for (const TROFieldInfo* f : cls.AllFields()) {
        // A field is copied when the source is, or descends from, the class that declares it. For
        // hvUser2 into hvUser4 that covers the 13 fields both share, and the fields added after
        // hvUser2 keep their values. A matching name alone is not enough.
        if (source->InheritsFrom(DeclaringClass(cls, f))) {
            ++copied;
            EXPECT_TRUE(SameField(*target, *source, *f)) << f->Name << " takes the source's value";
        } else {
            EXPECT_TRUE(SameField(*target, *before, *f)) << f->Name << " keeps its value";
        }
    }
    // The loop takes its expectation from the class information, so a changed parent would shift
    // the rule and the result together. The fixed number in the table catches that.
    EXPECT_EQ(copied, c.Copied);
    EXPECT_EQ(CompareRecords(source.get(), sourceBefore.get()), "") << "the source is left as it was";
}

// Each entry reads target, source, count. The count covers the fields of the classes both have in
// common, so a pair listed in both directions has the same number twice. hvLoginResult17 gives
// hvLoginResult19 24 fields, but hvLoginResult16 gives it none, because a new root starts between
// them.
INSTANTIATE_TEST_SUITE_P(
    Records, UserRecordAssign,
    testing::Values(
        // Along one chain.
        AssignCase{"hvUser2", "hvUser4", 13}, AssignCase{"hvUser4", "hvUser2", 13},
        AssignCase{"hvUser6", "hvUser4", 15}, AssignCase{"hvUser5", "hvUser6", 16},
        AssignCase{"hvCompany7", "hvCompany3", 33}, AssignCase{"hvCompany3", "hvCompany7", 33},
        AssignCase{"hvCompany12", "hvCompany13", 43}, AssignCase{"hvCompany13", "hvCompany12", 43},
        AssignCase{"hvCompany16", "hvCompany19", 49}, AssignCase{"hvCompany19", "hvCompany14", 46},
        AssignCase{"hvCompany20", "hvCompany22", 55}, AssignCase{"hvCompany22", "hvCompany20", 55},
        AssignCase{"hvLoginResult19", "hvLoginResult17", 24}, AssignCase{"hvLoginResult14", "hvLoginResult7", 16},
        AssignCase{"hvRequestCompanies2", "hvRequestCompanies3", 5},
        AssignCase{"hvRequestCompanies3", "hvRequestCompanies2", 5}, AssignCase{"hvCompanyLead", "hvCompanyLead3", 15},
        AssignCase{"hvCompanyLead3", "hvCompanyLead", 15}, AssignCase{"hvWebsiteSettings14", "hvWebsiteSettings9", 24},
        AssignCase{"hvWebsiteSettings9", "hvWebsiteSettings14", 24},
        AssignCase{"hvWebsiteSettings18", "hvWebsiteSettings14", 33},
        AssignCase{"hvWebsiteSettings16", "hvWebsiteSettings18", 38},
        AssignCase{"hvQuorvexOptions5", "hvQuorvexOptions2", 9},
        AssignCase{"hvQuorvexOptions3", "hvQuorvexOptions5", 10}, AssignCase{"hvEmail2", "hvEmail", 6},
        AssignCase{"hvEmail", "hvEmail2", 6}, AssignCase{"hvLoginInfo5", "hvLoginInfo2", 4},
        // Across roots: the same names, but unrelated classes.
        AssignCase{"hvCompany8", "hvCompany7", 0}, AssignCase{"hvCompany7", "hvCompany8", 0},
        AssignCase{"hvCompany12", "hvCompany11", 0}, AssignCase{"hvCompany14", "hvCompany13", 0},
        AssignCase{"hvCompany13", "hvCompany14", 0}, AssignCase{"hvCompany20", "hvCompany19", 0},
        AssignCase{"hvCompany20", "hvCompany23", 0}, AssignCase{"hvCompany23", "hvCompany22", 0},
        AssignCase{"hvLoginResult15", "hvLoginResult14", 0}, AssignCase{"hvLoginResult14", "hvLoginResult15", 0},
        AssignCase{"hvLoginResult17", "hvLoginResult16", 0}, AssignCase{"hvLoginResult19", "hvLoginResult16", 0},
        AssignCase{"hvRequestCompany", "hvRequestCompanies2", 0},
        AssignCase{"hvRequestCompanies2", "hvRequestCompany", 0}, AssignCase{"hvWebLink", "hvNews", 0},
        AssignCase{"hvPressRelease", "hvWebLink", 0}, AssignCase{"hvStructureDates3", "hvSchedulingInfo", 0}),
    [](const testing::TestParamInfo<AssignCase>& info) {
        // Builds names such as hvUser4_into_hvUser2. The framework demands unique names made of
        // letters, digits and underscores, so a pair may be listed only once per direction.
        return std::string(info.param.Source) + "_into_" + info.param.Target;
    });

TEST(UserRecordCopy, AssignFromNoneFailsAndChangesNothing) {
    hvUser4 user;
    user.Username = "kept";
    try {
        user.Assign(nullptr);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        // The message names the class of the target, as there is no source whose class could be
        // named.
        EXPECT_EQ(e.Message(), "Cannot assign a nil to a hvUser4");
    }
    EXPECT_EQ(user.Username, "kept");
}

TEST(UserRecordCopy, EmailAttachmentTakesItsOwnCopyOfTheBytes) {
    hvEmailAttachment source;
    source.GetContent()->Write("abc");
    source.FileName = "a.bin";
    source.Related = true;

    hvEmailAttachment target;
    target.Assign(&source);
    // Checked before the first getter call on the target, which would otherwise create the content
    // and make the check meaningless.
    ASSERT_TRUE(target.IsFieldAssigned("Content"));
    EXPECT_NE(target.GetContent(), source.GetContent());
    EXPECT_EQ(target.GetContent()->Bytes(), "abc");
    EXPECT_EQ(target.FileName, "a.bin");
    EXPECT_TRUE(target.Related);

    source.GetContent()->Write("xyz");
    // Changing a byte in place, besides writing through the stream, also reveals a copy that has
    // its own stream object but shares the buffer.
    source.GetContent()->Bytes()[0] = 'Z';
    EXPECT_EQ(target.GetContent()->Bytes(), "abc") << "later writes to the source leave the copy alone";

    // A source that never had content frees the target's.
    hvEmailAttachment empty;
    target.Assign(&empty);
    EXPECT_FALSE(target.IsFieldAssigned("Content"));
    EXPECT_EQ(target.GetContent()->Size(), 0u) << "the getter then gives a new empty stream";
    // This holds because Assign looks at the source's field directly. Going through the getter
    // would leave an empty stream behind in an object that is only being read.
    EXPECT_FALSE(empty.IsFieldAssigned("Content")) << "copying never creates values in the source";

    // The bytes travel whole, also in an e-mail's attachment list.
    hvEmail2 mail;
    auto attachment = std::make_unique<hvEmailAttachment>();
    // The length has to be given, because the text starts with a zero byte and would otherwise be
    // taken as empty.
    attachment->GetContent()->Write(std::string("\x00\xFF\x7F", 3));
    // The list takes over ownership, and the local pointer is null from here on.
    mail.GetAttachments()->Add(std::move(attachment));
    hvEmail2 copy;
    copy.Assign(&mail);
    ASSERT_EQ(copy.GetAttachments()->Count(), 1);
    // The copied list has to hold its own attachment objects. Sharing them would give one
    // attachment two owners.
    EXPECT_NE(copy.GetAttachments()->GetItems(0), mail.GetAttachments()->GetItems(0));
    EXPECT_EQ(copy.GetAttachments()->GetItems(0)->GetContent()->Bytes(), std::string("\x00\xFF\x7F", 3));
    auto back = BinaryRoundTrip(&mail);
    EXPECT_EQ(CompareRecords(&mail, back.get()), "");
}

TEST(UserRecordCopy, NestedListsAreCopiedDeepOrFreedWithTheSource) {
    hvWebsiteSettings17 source;
    for (const char* caption : {"Amps", "Speakers"}) {
        auto attribute = std::make_unique<hvQuorvexProductAttribute>();
        attribute->Caption = caption;
        source.GetQuorvexProductAttributes()->Add(std::move(attribute));
    }
    // The target is one generation further than the source, so the list is copied as an inherited
    // field.
    hvWebsiteSettings18 target;
    target.Assign(&source);
    ASSERT_EQ(target.GetQuorvexProductAttributes()->Count(), 2);
    // This time the copy is changed and the source is checked, the reverse of the attachment test.
    target.GetQuorvexProductAttributes()->GetItems(0)->Caption = "changed";
    EXPECT_EQ(source.GetQuorvexProductAttributes()->GetItems(0)->Caption, "Amps");

    hvWebsiteSettings17 none;
    // The source's list was never touched and is therefore missing. The target loses its two
    // attributes instead of keeping them.
    target.Assign(&none);
    EXPECT_FALSE(target.IsFieldAssigned("QuorvexProductAttributes"));
    EXPECT_EQ(target.GetQuorvexProductAttributes()->Count(), 0);

    // The kept login result takes deep copies and leaves the reply's parts
    // with the reply.
    hvLoginResult19 reply;
    reply.SessionId = "ABC";
    // 40000.5 has an exact binary representation, so the comparison after the copy can be made
    // without a tolerance.
    reply.GetStructureDates()->Attributes = 40000.5;
    auto service = std::make_unique<hvAppService2>();
    service->AppServiceId = "S1";
    reply.GetServices()->Add(std::move(service));
    hvLoginResult19 kept;
    kept.Assign(&reply);
    EXPECT_EQ(kept.SessionId, "ABC");
    EXPECT_NE(kept.GetStructureDates(), reply.GetStructureDates());
    EXPECT_EQ(kept.GetStructureDates()->Attributes, 40000.5);
    EXPECT_EQ(kept.GetServices()->GetItems(0)->AppServiceId, "S1");
    // Copying leaves a part that was never touched missing on both sides. Writing the same record
    // would have created it, as the test of nested values shows.
    EXPECT_FALSE(reply.IsFieldAssigned("SchedulingInfo"));
    EXPECT_FALSE(kept.IsFieldAssigned("SchedulingInfo"));
}

// ---- the bulk e-mail fault -----------------------------------------------------

namespace {

// Builds one entry for the Errors list. Despite its name hvEmailException is an ordinary record
// that is stored and sent, not thrown. Only the address and the code vary, which is enough to tell
// entries apart.
std::unique_ptr<hvEmailException> EmailError(const std::string& address, int code) {
    auto e = std::make_unique<hvEmailException>();
    e->EmailAddress = address;
    e->ExceptionClass = "ESmtpError";
    e->Message_ = "mailbox unavailable";
    e->HelpContext = 7;
    e->ErrorCode = code;
    return e;
}

} // namespace

TEST(BulkEmailFault, WritesAndReadsItsErrors) {
    hvBulkEmailException sent("two addresses failed");
    sent.GetErrors()->Add(EmailError("a@example.com", 550));
    sent.GetErrors()->Add(EmailError("b@example.com", 551));

    TROBinaryMemoryStream stream;
    TROStreamSerializer writer(stream);
    sent.WriteToSerializer(writer);
    // The writer leaves the stream positioned at its end, so it has to be rewound before it can be
    // read.
    stream.SetPosition(0);

    // A server fault of that name arrives as the class and reads its Errors.
    std::unique_ptr<EROException> fault = CreateServerException("HVBULKEMAILEXCEPTION", "two addresses failed");
    // The fault keeps ownership, and bulk is only a second view of the same object.
    auto* bulk = dynamic_cast<hvBulkEmailException*>(fault.get());
    ASSERT_NE(bulk, nullptr);
    // The message is passed in when the fault is created and gets the prefix there. The stream
    // read below supplies the list.
    EXPECT_EQ(bulk->Message(), "An exception was raised on the server: two addresses failed");
    TROStreamSerializer reader(stream);
    bulk->ReadFromSerializer(reader);
    // Nothing may be left over. Remaining bytes would mean that reading and writing disagree about
    // the layout.
    EXPECT_EQ(stream.Remaining(), 0u);
    ASSERT_EQ(bulk->GetErrors()->Count(), 2);
    EXPECT_EQ(CompareRecords(bulk->GetErrors(), sent.GetErrors()), "");
    // The second entry still carries the second code, so the order of the list survives.
    EXPECT_EQ(bulk->GetErrors()->GetItems(1)->ErrorCode, 551);

    // Raised, it is caught as its own class with its list.
    try {
        // Raise has to throw the object as its actual class. Throwing through the base type would
        // cut off the list, and the handler below would not match.
        fault->Raise();
    } catch (const hvBulkEmailException& e) {
        // The getter may have to create the list and is therefore not const, while the exception
        // is caught by const reference.
        EXPECT_EQ(const_cast<hvBulkEmailException&>(e).GetErrors()->Count(), 2);
    }

    // In the XML message the list goes by its name, after the announcement.
    test::TRecordingSerializer strict(true);
    sent.WriteToSerializer(strict);
    // A fatal check, since the next two lines index the first two events.
    ASSERT_GE(strict.Events.size(), 2u);
    EXPECT_EQ(strict.Events[0], "announce hvBulkEmailException");
    EXPECT_EQ(strict.Events[1], "Array Errors 2");

    pugi::xml_document doc;
    TROXMLSerializer xmlWriter(doc.append_child("Body"));
    sent.WriteToSerializer(xmlWriter);
    // The message differs from the one that was sent on purpose of no check here: only the list is
    // read back and compared.
    hvBulkEmailException fromXml("x");
    TROXMLSerializer xmlReader(doc.child("Body"));
    fromXml.ReadFromSerializer(xmlReader);
    EXPECT_EQ(CompareRecords(fromXml.GetErrors(), sent.GetErrors()), "");
}

TEST(BulkEmailFault, AnEmptyOrUntouchedListTravelsAsAnEmptyArray) {
    hvBulkEmailException untouched("none");
    TROBinaryMemoryStream stream;
    TROStreamSerializer writer(stream);
    untouched.WriteToSerializer(writer);
    // The first byte marks the list as present, and the four zero bytes are its count. An absent
    // list is a single zero byte, as used further down.
    EXPECT_EQ(Hex(stream.Bytes()), "01 00 00 00 00");

    stream.SetPosition(0);
    hvBulkEmailException read("x");
    // The old entry shows that reading replaces the list and does not append to it: one entry
    // before, none after.
    read.GetErrors()->Add(EmailError("old@example.com", 1));
    TROStreamSerializer reader(stream);
    read.ReadFromSerializer(reader);
    EXPECT_EQ(read.GetErrors()->Count(), 0);

    // A list marked absent leaves the field empty; the getter then gives a new list.
    TROBinaryMemoryStream absent(std::string(1, '\0'));
    TROStreamSerializer absentReader(absent);
    read.ReadFromSerializer(absentReader);
    // Has to come before GetErrors, which creates a new list and would make the field count as
    // assigned.
    EXPECT_FALSE(read.IsFieldAssigned("Errors"));
    EXPECT_EQ(read.GetErrors()->Count(), 0);
}

TEST(BulkEmailFault, CopyTakesTheMessageAndADeepCopyOfTheErrors) {
    hvBulkEmailException source("failed");
    source.GetErrors()->Add(EmailError("a@example.com", 550));

    hvBulkEmailException target("before");
    target.Assign(&source);
    EXPECT_EQ(target.Message(), "failed");
    ASSERT_EQ(target.GetErrors()->Count(), 1);
    EXPECT_NE(target.GetErrors()->GetItems(0), source.GetErrors()->GetItems(0));
    // The source is changed after the copy, so a shared entry would show 1 in the target instead
    // of 550.
    source.GetErrors()->GetItems(0)->ErrorCode = 1;
    EXPECT_EQ(target.GetErrors()->GetItems(0)->ErrorCode, 550);

    // Another class gives only its message.
    LoginException other("Invalid login");
    target.Assign(&other);
    EXPECT_EQ(target.Message(), "Invalid login");
    // The target keeps its entry, because a LoginException has no Errors field to take a value
    // from. A source of the same class with a missing list is treated differently below.
    EXPECT_EQ(target.GetErrors()->Count(), 1);

    // A source without a list frees the target's.
    hvBulkEmailException bare("bare");
    target.Assign(&bare);
    EXPECT_FALSE(target.IsFieldAssigned("Errors"));
    EXPECT_EQ(target.GetErrors()->Count(), 0);
    EXPECT_FALSE(bare.IsFieldAssigned("Errors"));

    // Copy construction (as when the fault is thrown) copies the list too.
    hvBulkEmailException copy(source);
    ASSERT_EQ(copy.GetErrors()->Count(), 1);
    // Each exception object owns its list, so a copy needs one of its own to outlive the original.
    EXPECT_NE(copy.GetErrors(), source.GetErrors());
}

TEST(LoginFault, ArrivesAsItsClassWithTheServerMessage) {
    std::unique_ptr<EROException> fault = CreateServerException("LoginException", "Invalid login for user bob");
    // A fatal check, so that the rest runs only on a fault of the right class.
    ASSERT_NE(dynamic_cast<LoginException*>(fault.get()), nullptr);
    EXPECT_EQ(fault->Message(), "An exception was raised on the server: Invalid login for user bob");
    TROBinaryMemoryStream stream;
    TROStreamSerializer writer(stream);
    fault->WriteToSerializer(writer);
    EXPECT_EQ(stream.Size(), 0u) << "a fault without fields writes nothing";
    // Raised through a base class pointer, the fault still has to arrive as LoginException. A
    // plain EROException would not satisfy this check.
    EXPECT_THROW(fault->Raise(), LoginException);
}
