// The record and fault families: new values, nested ownership, copying,
// class tables and the two field orders.
#include "platform/remoting/ROClassRegistry.h"
#include "tests/platform/remoting/RemotingTestUtils.h"
#include "tests/platform/remoting/roTest_Intf.h"

#include <gtest/gtest.h>

using namespace torvane;
using torvane::test::CompareRecords;
using torvane::test::TRecordingSerializer;

namespace {

// A child that counts live instances, to see what a record frees.
struct CountedChild : roChild2 {
    // Shared by all tests in this program, so a test that counts from zero relies on earlier ones
    // having freed their children.
    static inline int Alive = 0;
    CountedChild() { ++Alive; }
    // Runs also when the object is deleted through a pointer to a base class, which is how records
    // and arrays hold it.
    ~CountedChild() override { --Alive; }
};

// Keeps the order of the table, since the order is what the callers compare.
std::vector<std::string> Names(const std::vector<const TROFieldInfo*>& fields) {
    std::vector<std::string> out;
    for (const TROFieldInfo* f : fields)
        out.push_back(f->Name);
    return out;
}

} // namespace

TEST(RecordFamily, NewRecordHoldsEmptyValuesAndGettersCreateNestedOnce) {
    roAllKinds r;
    EXPECT_EQ(r.Number, 0);
    EXPECT_EQ(r.Big, 0);
    EXPECT_FALSE(r.Flag);
    EXPECT_EQ(r.Colour, rcRed);
    EXPECT_EQ(r.Text, "");
    EXPECT_EQ(r.When, 0);
    EXPECT_EQ(r.Price.Value, 0);
    // Asking whether a field is assigned must not create it. This has to come before the getters
    // below, which do create the nested values.
    for (const char* nested : {"Blob", "Child", "Children", "Names"})
        EXPECT_FALSE(r.IsFieldAssigned(nested)) << nested;

    roChild* child = r.GetChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(r.GetChild(), child) << "the getter keeps what it created";
    EXPECT_TRUE(r.IsFieldAssigned("child")) << "field names are found without case";
    EXPECT_EQ(r.GetChildren()->Count(), 0);
    EXPECT_EQ(r.GetBlob()->Size(), 0u);
}

TEST(RecordFamily, SettingOrDestroyingFreesNestedValues) {
    {
        // The inner scope destroys the record before the last count is checked.
        roAllKinds r;
        r.SetChild(std::make_unique<CountedChild>());
        EXPECT_EQ(CountedChild::Alive, 1);
        r.SetChild(std::make_unique<CountedChild>());
        EXPECT_EQ(CountedChild::Alive, 1) << "setting frees the value it replaces";
        // This child belongs to the array, which in turn belongs to the record. It therefore
        // survives SetChild(nullptr) and goes only with the record itself.
        r.GetChildren()->Add(std::make_unique<CountedChild>());
        EXPECT_EQ(CountedChild::Alive, 2);
        r.SetChild(nullptr);
        EXPECT_EQ(CountedChild::Alive, 1);
    }
    EXPECT_EQ(CountedChild::Alive, 0) << "destroying a record destroys what it holds";
}

TEST(RecordFamily, AssignCopiesTheFieldsBothClassesShare) {
    roChild2 full;
    full.Id = 4;
    full.Name = "four";
    full.Extra = "extra";

    // The source is a descendant here: Extra has no counterpart in roChild and is left out.
    roChild plain;
    plain.Assign(&full);
    EXPECT_EQ(plain.Id, 4);
    EXPECT_EQ(plain.Name, "four");

    roChild2 target;
    target.Extra = "kept";
    roChild older;
    older.Id = 9;
    target.Assign(&older);
    EXPECT_EQ(target.Id, 9);
    EXPECT_EQ(target.Extra, "kept") << "fields the source lacks stay as they were";

    // roOdd shares no record class with roChild2 that declares fields, so this neither fails nor
    // changes the target.
    roOdd unrelated;
    unrelated.Fax = "x";
    target.Assign(&unrelated);
    EXPECT_EQ(target.Id, 9) << "unrelated classes copy nothing";

    try {
        target.Assign(nullptr);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a nil to a roChild2");
    }
}

TEST(RecordFamily, AssignCopiesNestedValuesDeepAndFreesWhatTheSourceLacks) {
    roAllKinds source;
    source.GetChild()->Name = "child";
    source.GetNames()->Add("n");
    source.GetBlob()->Write("\x01\x02", 2);

    roAllKinds copy;
    copy.GetStamps()->Add(1.0); // the source has no Stamps: the copy's are freed
    copy.Assign(&source);
    EXPECT_EQ(CompareRecords(&copy, &source), "");
    // Equal content under different addresses is what shows a deep copy. The edit of the copy's
    // child below confirms that the source keeps its own.
    EXPECT_NE(copy.GetChild(), source.GetChild());
    EXPECT_FALSE(copy.IsFieldAssigned("Stamps"));
    EXPECT_EQ(copy.GetStamps()->Count(), 0) << "reading it afterwards yields a new empty value";

    copy.GetChild()->Name = "changed";
    EXPECT_EQ(source.GetChild()->Name, "child");
}

TEST(RecordFamily, BinaryOrderSortsWithoutCaseAndHonoursSortKeys) {
    const TROClassInfo& odd = roOdd::ClassInfo();
    // AllFields keeps the declared order.
    EXPECT_EQ(Names(odd.AllFields()),
              (std::vector<std::string>{"Fax", "Quorvex", "LastLoginDate", "default", "Assign", "Make", "MakeID"}));
    // Without regard to case, "default" falls between "Assign" and "Fax". Quorvex still precedes
    // LastLoginDate, against the alphabet, because a sort key and not the name decides its place.
    EXPECT_EQ(Names(odd.BinaryOrder()),
              (std::vector<std::string>{"Assign", "default", "Fax", "Quorvex", "LastLoginDate", "Make", "MakeID"}));

    // Names that clash in C++ keep their wire names.
    roOdd r;
    // default is a C++ keyword and Assign is a method of every record, so these members carry an
    // underscore that must not reach the wire.
    r.default_ = 3;
    r.Assign_ = "a";
    TRecordingSerializer rec(false);
    r.WriteToSerializer(rec);
    EXPECT_EQ(rec.TopLevelNames(), Names(odd.BinaryOrder()));
}

TEST(RecordFamily, StrictOrderAnnouncesEachGenerationBeforeItsFields) {
    roChild2 r;
    TRecordingSerializer strict(true);
    r.WriteToSerializer(strict);
    // Strict order goes from the ancestor to the descendant, with one announcement for each class
    // that adds fields.
    EXPECT_EQ(strict.Events, (std::vector<std::string>{"announce roChild", "Integer Id", "String Name",
                                                       "announce roChild2", "String Extra"}));
    TRecordingSerializer binary(false);
    r.WriteToSerializer(binary);
    // Binary order sorts the fields of both generations as one list, so the descendant's Extra
    // comes before the inherited Id, and no class is announced.
    EXPECT_EQ(binary.Events, (std::vector<std::string>{"String Extra", "Integer Id", "String Name"}));
}

TEST(RecordFamily, WritingReachesNestedFieldsThroughTheirGetters) {
    roAllKinds r;
    TRecordingSerializer rec(false);
    r.WriteToSerializer(rec);
    // Every nested field goes out present and the record owns it afterwards.
    for (const std::string& e : rec.Events)
        EXPECT_EQ(e.find(" none"), std::string::npos) << e;
    // The fresh record had none of these; writing it created them through the getters, so writing
    // changes which fields count as assigned.
    EXPECT_TRUE(r.IsFieldAssigned("Child"));
    EXPECT_TRUE(r.IsFieldAssigned("Children"));
    EXPECT_TRUE(r.IsFieldAssigned("Blob"));
}

TEST(FaultFamily, FaultsCopyMessagesAndFieldsAndRaiseTheirOwnClass) {
    roListFault fault("first");
    fault.GetErrors()->Add(std::make_unique<roChild>());

    // Starts with another message, so the check shows that Assign replaces text given to the
    // constructor.
    roListFault copy("second");
    copy.Assign(&fault);
    EXPECT_EQ(copy.Message(), "first");
    EXPECT_EQ(copy.GetErrors()->Count(), 1);
    EXPECT_NE(copy.GetErrors(), fault.GetErrors());

    // The source is of an unrelated fault class. The Errors taken over from the first Assign must
    // stay, with the one element they hold.
    roPlainFault other("other");
    copy.Assign(&other);
    EXPECT_EQ(copy.Message(), "other");
    EXPECT_EQ(copy.GetErrors()->Count(), 1) << "a fault of another class copies only its message";

    // Same class, but its Errors were never created. Assign then frees the copy's list, and the
    // getter afterwards makes a new, empty one.
    roListFault bare("bare");
    copy.Assign(&bare);
    EXPECT_FALSE(copy.IsFieldAssigned("Errors"));
    EXPECT_EQ(copy.GetErrors()->Count(), 0);

    // The class name arrives in another case and must still find the registered fault. The catch
    // by roListFault relies on Raise throwing the object's own class.
    std::unique_ptr<EROException> raised = CreateServerException("ROLISTFAULT", "boom");
    try {
        raised->Raise();
    } catch (const roListFault& e) {
        EXPECT_EQ(e.Message(), "An exception was raised on the server: boom");
    }
}

TEST(FaultFamily, FieldlessFaultsWriteNothingAndFaultsWithFieldsAnnounceThemselves) {
    roPlainFault plain("x");
    // Strict mode is the one that announces classes, so an empty log shows that a fault without
    // fields skips even the announcement.
    TRecordingSerializer rec(true);
    plain.WriteToSerializer(rec);
    EXPECT_TRUE(rec.Events.empty());

    roListFault list("y");
    TRecordingSerializer strict(true);
    list.WriteToSerializer(strict);
    // Errors was never touched, yet it is written as a list of 0 elements and not as none, because
    // writing reaches it through its getter.
    EXPECT_EQ(strict.Events, (std::vector<std::string>{"announce roListFault", "Array Errors 0", "end Errors"}));
    TRecordingSerializer binary(false);
    list.WriteToSerializer(binary);
    EXPECT_EQ(binary.Events, (std::vector<std::string>{"Array Errors 0", "end Errors"}));
}
