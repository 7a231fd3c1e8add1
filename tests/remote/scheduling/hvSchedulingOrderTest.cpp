// Classes, fields, field kinds, the two wire orders, nested getters and the
// registration of every record, array and enumeration of the scheduling
// service, table-driven over the class tables.
#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/transport/ROProxy.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "tests/platform/remoting/RemotingTestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

using namespace torvane;
using torvane::test::TRecordingSerializer;

namespace {

// Checks the registered scheduling classes against hand-written tables: a test finds a class by
// name, creates a record through its class info, and compares its field list or its recorded write
// events with a space-separated list that Split cuts into words. Records() and Arrays() give both
// the expected contents and the expected registration order, so a row has to stand at the position
// where its class is registered. The table of nested getters is itself compared with the class
// tables, so a nested field without a row fails. The last test takes the unit out of the shared
// registry and puts it back, because the other tests look their classes up there.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// A field as "Name:K": K is I (Integer), B (Boolean), S (String), D
// (DateTime), or the enumeration, record or array class.
std::string Describe(const TROFieldInfo& f) {
    // An enumeration field prints its type's name and a nested field its declared class, so
    // retyping ScheduledVehicle from hvScheduledVehicle2 to hvScheduledVehicle3 changes the text
    // and fails the comparison. A kind not handled here gives "Name:?", which matches no row of
    // Records().
    switch (f.Kind) {
    case TROValueKind::Integer:
        return std::string(f.Name) + ":I";
    case TROValueKind::Boolean:
        return std::string(f.Name) + ":B";
    case TROValueKind::String:
        return std::string(f.Name) + ":S";
    case TROValueKind::DateTime:
        return std::string(f.Name) + ":D";
    case TROValueKind::Enumeration:
        return std::string(f.Name) + ":" + f.Enum().Name;
    // For an array this is the array class, not the element: Installers prints as
    // "Installers:hvEmployeeArray". The element class is checked separately through ItemClass().
    case TROValueKind::Record:
    case TROValueKind::Array:
        return std::string(f.Name) + ":" + f.DeclaredClass().Name;
    default:
        return std::string(f.Name) + ":?";
    }
}

// The two lists differ in scope. fields leaves out what is inherited, while binary includes it:
// hvScheduledVehicle2 has the single own field RightHandDrive, but eleven names in binary, its
// parent's ten and its own merged into one sorted run.
struct RecordCase {
    const char* cls;
    const char* parent; // "" for a root on the record base
    const char* fields; // own fields in declared order
    const char* binary; // every field in the binary message's order
};

// The 15 fields that come before the nested ones in an install. The trailing space must stay: Cat
// joins without a separator, and without the space "CustomerId:S" and "ScheduledVehicle:..." would
// become one word in Split.
const char* const kInstallFields =
    "InstallId:I CompanyId:I Bays:S Subject:S Description:S LabelColor:I StartTime:D EndTime:D "
    "AllDayEvent:B Reminder:B ReminderTime:I State:I Notes:S WorkOrderId:S CustomerId:S ";
// These are the 17 names sorted without regard to case, which is why Installers comes before
// InstallId ("e" before "i"). The first two generations share this list because they differ in the
// class of the vehicle, not in field names.
const char* const kInstallOrder = "AllDayEvent Bays CompanyId CustomerId Description EndTime Installers InstallId "
                                  "LabelColor Notes Reminder ReminderTime ScheduledVehicle StartTime State Subject "
                                  "WorkOrderId";
// 20 names: the 17 above plus LinkedTransactions, StockNumber and RONumber. RONumber sorts after
// ReminderTime because case is ignored; a plain byte comparison would put it before Reminder.
const char* const kInstall4Order =
    "AllDayEvent Bays CompanyId CustomerId Description EndTime Installers InstallId LabelColor LinkedTransactions "
    "Notes Reminder ReminderTime RONumber ScheduledVehicle StartTime State StockNumber Subject WorkOrderId";

// Two char pointers cannot be added, so the first is turned into a std::string before the second
// is appended.
std::string Cat(const char* a, const char* b) { return std::string(a) + b; }

// Every record in registration order, with the orders it is specified with.
const std::vector<RecordCase>& Records() {
    // The joined texts are static because the rows below keep only their c_str() pointers. As
    // plain locals they would be destroyed when the first call returns, and the static table would
    // point at freed memory.
    static const std::string install =
        Cat(kInstallFields, "ScheduledVehicle:hvScheduledVehicle Installers:hvEmployeeArray");
    static const std::string install2 =
        Cat(kInstallFields, "ScheduledVehicle:hvScheduledVehicle2 Installers:hvEmployeeArray");
    static const std::string install5 =
        Cat(kInstallFields, "ScheduledVehicle:hvScheduledVehicle3 Installers:hvEmployeeArray "
                            "LinkedTransactions:hvLinkedTransactionArray RONumber:S");
    // Row order matters: the registration test expects the classes in exactly this sequence.
    // hvScheduledInstall5 has an empty parent although it resembles the fourth generation; it is a
    // root of its own and declares its 19 fields itself, while hvScheduledInstall4 inherits 18 and
    // adds two.
    static const std::vector<RecordCase> cases{
        {"hvScheduledInstall", "", install.c_str(), kInstallOrder},
        {"hvScheduledVehicle", "",
         "Make:S Model:S Year:I BodyType:S TrimLevel:S Color:S VINNumber:S Odometer:S License:S Notes:S",
         "BodyType Color License Make Model Notes Odometer TrimLevel VINNumber Year"},
        {"hvEmployee", "", "EmployeeId:S Name:S PhoneNumber:S", "EmployeeId Name PhoneNumber"},
        {"hvScheduledInstall2", "", install2.c_str(), kInstallOrder},
        {"hvScheduledVehicle2", "hvScheduledVehicle", "RightHandDrive:B",
         "BodyType Color License Make Model Notes Odometer RightHandDrive TrimLevel VINNumber Year"},
        {"hvInstallBay", "", "BayId:I Caption:S ImageIndex:I", "BayId Caption ImageIndex"},
        {"hvSchedulingOptions", "", "StartOfWeek:hvStartOfWeek WorkDayStart:D WorkDayEnd:D WorkDays:hvWorkDays",
         "StartOfWeek WorkDayEnd WorkDays WorkDayStart"},
        {"hvWorkDays", "", "Sunday:B Monday:B Tuesday:B Wednesday:B Thursday:B Friday:B Saturday:B",
         "Friday Monday Saturday Sunday Thursday Tuesday Wednesday"},
        {"hvLinkedTransaction", "", "TransactionType:hvTransactionType TransactionId:S",
         "TransactionId TransactionType"},
        {"hvScheduledInstall3", "hvScheduledInstall2", "LinkedTransactions:hvLinkedTransactionArray",
         "AllDayEvent Bays CompanyId CustomerId Description EndTime Installers InstallId LabelColor "
         "LinkedTransactions Notes Reminder ReminderTime ScheduledVehicle StartTime State Subject WorkOrderId"},
        {"hvScheduledInstall4", "hvScheduledInstall3", "StockNumber:S RONumber:S", kInstall4Order},
        {"hvScheduledVehicle3", "hvScheduledVehicle2", "StockNumber:S",
         "BodyType Color License Make Model Notes Odometer RightHandDrive StockNumber TrimLevel VINNumber Year"},
        {"hvScheduledInstall5", "", install5.c_str(),
         "AllDayEvent Bays CompanyId CustomerId Description EndTime Installers InstallId LabelColor "
         "LinkedTransactions Notes Reminder ReminderTime RONumber ScheduledVehicle StartTime State Subject "
         "WorkOrderId"},
        {"hvSchedulingOptions2", "hvSchedulingOptions", "InvoicePaidWorkOrders:B",
         "InvoicePaidWorkOrders StartOfWeek WorkDayEnd WorkDays WorkDayStart"},
        {"hvBayInstallers", "", "Bay:I Installers:hvEmployeeArray", "Bay Installers"},
        {"hvQBProductUpc", "", "ProductId:S UPC:S", "ProductId UPC"},
        {"hvSchedulingOptions3", "hvSchedulingOptions2", "InstallLabels:hvInstallLabels ShowTimeAs:hvShowTimeAs",
         "InstallLabels InvoicePaidWorkOrders ShowTimeAs StartOfWeek WorkDayEnd WorkDays WorkDayStart"},
        {"hvShowTimeAs", "", "Caption1:S Caption2:S Caption3:S Caption4:S", "Caption1 Caption2 Caption3 Caption4"},
        {"hvInstallLabels", "", "Caption1:S Caption2:S Caption3:S Caption4:S Caption5:S Caption6:S Caption7:S",
         "Caption1 Caption2 Caption3 Caption4 Caption5 Caption6 Caption7"},
    };
    return cases;
}

// Pairs an array class with the name its ItemClass() must report.
struct ArrayCase {
    const char* cls;
    const char* element;
};

// Every array in registration order.
const std::vector<ArrayCase>& Arrays() {
    // The registration test appends these rows after the records, so their sequence is checked
    // too.
    static const std::vector<ArrayCase> cases{
        {"hvEmployeeArray", "hvEmployee"},
        {"hvInstallBayArray", "hvInstallBay"},
        {"hvScheduledInstallArray", "hvScheduledInstall"},
        {"hvScheduledInstall2Array", "hvScheduledInstall2"},
        {"hvLinkedTransactionArray", "hvLinkedTransaction"},
        {"hvScheduledInstall3Array", "hvScheduledInstall3"},
        {"hvScheduledInstall4Array", "hvScheduledInstall4"},
        {"hvScheduledInstall5Array", "hvScheduledInstall5"},
        {"hvBayInstallersArray", "hvBayInstallers"},
        {"hvQBProductUpcArray", "hvQBProductUpc"},
    };
    return cases;
}

// Throwing here makes the test that asked fail with the missing name, instead of going on with a
// null class. The lookup ignores case, so a test that cares about the spelling has to compare
// cls.Name as well.
const TROClassInfo& Class(const std::string& name) {
    const TROClassInfo* cls = FindROClass(name);
    if (!cls)
        throw std::runtime_error("not registered: " + name);
    return *cls;
}

// Reduces a recording to the outermost record. Events that begin with a space belong to a nested
// value and are dropped, as are the "end " markers. An announcement is kept whole; from another
// event the second word is taken, so "Record ScheduledVehicle hvScheduledVehicle3" becomes
// "ScheduledVehicle". Such an event must therefore have at least two words.
std::vector<std::string> TopLevelEvents(const std::vector<std::string>& events) {
    std::vector<std::string> top;
    for (const std::string& e : events)
        if (e[0] != ' ' && e.rfind("end ", 0) != 0)
            top.push_back(e.rfind("announce ", 0) == 0 ? e : Split(e)[1]);
    return top;
}

} // namespace

TEST(hvSchedulingOrder, EveryRecordHasItsParentAndItsFieldsWithTheirKinds) {
    // Pins the size of the table, so a row lost in an edit does not silently narrow the tests that
    // loop over it.
    ASSERT_EQ(Records().size(), 19u);
    for (const RecordCase& c : Records()) {
        const TROClassInfo& cls = Class(c.cls);
        EXPECT_EQ(cls.Name, c.cls) << "registered under its own spelling";
        EXPECT_EQ(cls.ClassKind, TROClassKind::Record) << c.cls;
        // A root has a null Parent, which is turned into an empty string to match the "" in its
        // row.
        EXPECT_EQ(cls.Parent ? cls.Parent->Name : std::string(), c.parent) << c.cls;
        // cls.Fields holds just the fields the class declares itself; inherited ones are covered
        // by the parent's own row.
        std::vector<std::string> own;
        for (const TROFieldInfo& f : cls.Fields)
            own.push_back(Describe(f));
        EXPECT_EQ(own, Split(c.fields)) << c.cls;
    }
}

TEST(hvSchedulingOrder, BinaryOrderIsTheSpecifiedOne) {
    for (const RecordCase& c : Records()) {
        std::unique_ptr<TROComplexType> record = Class(c.cls).CreateRecord();
        // The argument selects the order the recorder asks for: false for the sorted order of the
        // binary message, true for the strict order used in the test further down.
        TRecordingSerializer rec(false);
        record->WriteToSerializer(rec);
        // Inherited and own fields are sorted together, so a derived record does not write its
        // parent's fields as a block: StockNumber of hvScheduledVehicle3 lands between
        // RightHandDrive and TrimLevel.
        EXPECT_EQ(rec.TopLevelNames(), Split(c.binary)) << c.cls;
        // Searches within the text rather than at its start, so that an announcement inside an
        // indented nested value is counted too.
        EXPECT_EQ(std::count_if(rec.Events.begin(), rec.Events.end(),
                                [](const std::string& e) { return e.find("announce") != std::string::npos; }),
                  0)
            << c.cls << ": the binary message announces no class";
    }
}

// A new install of today's generation goes out whole: 19 fields, an empty
// vehicle of the third generation with its 12 fields, two empty arrays.
TEST(hvSchedulingOrder, ANewInstallGoesOutWithEmptyNestedValues) {
    hvScheduledInstall5 install;
    TRecordingSerializer rec(false);
    install.WriteToSerializer(rec);
    EXPECT_EQ(rec.TopLevelNames().size(), 19u);
    // The event text carries kind, field and class, so this one search also proves that the
    // vehicle is of the third generation. Nothing has read the vehicle before, so the write itself
    // has to supply it.
    const auto vehicle = std::find(rec.Events.begin(), rec.Events.end(), "Record ScheduledVehicle hvScheduledVehicle3");
    ASSERT_NE(vehicle, rec.Events.end());
    // The search starts at the opening event, and the unindented text is the marker that closes
    // this field at the outer level.
    const auto vehicleEnd = std::find(vehicle, rec.Events.end(), "end ScheduledVehicle");
    std::vector<std::string> vehicleFields;
    // Everything between the two markers belongs to the vehicle. Those events are indented, but
    // Split skips leading blanks, so the second word is still the field name. The vehicle has no
    // nested fields of its own, so one event stands for one field.
    for (auto e = vehicle + 1; e != vehicleEnd; ++e)
        vehicleFields.push_back(Split(*e)[1]);
    EXPECT_EQ(vehicleFields, Split("BodyType Color License Make Model Notes Odometer RightHandDrive StockNumber "
                                   "TrimLevel VINNumber Year"));
    // The last word is the element count: an unset list is written as an empty array and not left
    // out.
    EXPECT_NE(std::find(rec.Events.begin(), rec.Events.end(), "Array Installers 0"), rec.Events.end());
    EXPECT_NE(std::find(rec.Events.begin(), rec.Events.end(), "Array LinkedTransactions 0"), rec.Events.end());
    // Writing therefore changes the record: a new one reports its nested fields as unassigned, and
    // after the write they are assigned.
    EXPECT_TRUE(install.IsFieldAssigned("ScheduledVehicle")) << "the record holds what it wrote";
    EXPECT_TRUE(install.IsFieldAssigned("Installers"));
}

TEST(hvSchedulingOrder, StrictOrderIsParentFirstWithEachClassAnnounced) {
    for (const RecordCase& c : Records()) {
        const TROClassInfo& cls = Class(c.cls);
        std::vector<std::string> expected;
        // Chain() runs from the root down to the class itself. For hvScheduledInstall4 it gives
        // hvScheduledInstall2, hvScheduledInstall3, hvScheduledInstall4, and each link adds its
        // announcement followed by its own fields in declared order.
        for (const TROClassInfo* link : cls.Chain()) {
            expected.push_back("announce " + link->Name);
            for (const TROFieldInfo& f : link->Fields)
                expected.push_back(f.Name);
        }
        std::unique_ptr<TROComplexType> record = cls.CreateRecord();
        TRecordingSerializer rec(true);
        record->WriteToSerializer(rec);
        // Nested values announce their classes as well in this mode; TopLevelEvents drops those
        // indented lines, so the list holds just the announcements of the record's own chain.
        EXPECT_EQ(TopLevelEvents(rec.Events), expected) << c.cls;
    }

    // The two cases spelt out: today's install announces itself once; the
    // fourth generation announces each of its three levels before its fields.
    const std::vector<std::string> seventeen =
        Split("InstallId CompanyId Bays Subject Description LabelColor StartTime EndTime AllDayEvent Reminder "
              "ReminderTime State Notes WorkOrderId CustomerId ScheduledVehicle Installers");
    // One announcement and 19 fields make 20 entries. The names are written out here and not taken
    // from Chain(), so a fault in the class tables cannot shift the expected and the actual list
    // together.
    std::vector<std::string> expected5{"announce hvScheduledInstall5"};
    expected5.insert(expected5.end(), seventeen.begin(), seventeen.end());
    expected5.insert(expected5.end(), {"LinkedTransactions", "RONumber"});
    hvScheduledInstall5 install5;
    TRecordingSerializer rec5(true);
    install5.WriteToSerializer(rec5);
    EXPECT_EQ(TopLevelEvents(rec5.Events), expected5);

    // Three announcements and 20 fields make 23 entries. StockNumber and RONumber stand in
    // declared order, unlike in the binary message, where RONumber comes first.
    std::vector<std::string> expected4{"announce hvScheduledInstall2"};
    expected4.insert(expected4.end(), seventeen.begin(), seventeen.end());
    expected4.insert(expected4.end(), {"announce hvScheduledInstall3", "LinkedTransactions",
                                       "announce hvScheduledInstall4", "StockNumber", "RONumber"});
    hvScheduledInstall4 install4;
    TRecordingSerializer rec4(true);
    install4.WriteToSerializer(rec4);
    EXPECT_EQ(TopLevelEvents(rec4.Events), expected4);
}

namespace {

// One nested field of one record class, with a function that calls its typed getter.
struct NestedCase {
    const char* record;
    const char* field;
    const char* cls; // the class the getter creates
    // Takes the base type so that getters of different classes fit one table. The cast inside is
    // unchecked, so the argument must be an object of the class named in record.
    TROComplexType* (*get)(TROComplexType& record);
};

// Builds a row from bare identifiers, so the names in the table and the getter called cannot drift
// apart. NESTED(hvBayInstallers, Installers, hvEmployeeArray) yields the three names as strings
// and a lambda that calls GetInstallers() on an hvBayInstallers. The lambda captures nothing,
// which lets it convert to the plain function pointer.
#define NESTED(R, F, C)                                                                                                \
    NestedCase {                                                                                                       \
#R, #F, #C, [](TROComplexType & r) -> TROComplexType* { return static_cast<R&>(r).Get##F(); }                  \
    }

// An inherited field has a row for each class that inherits it, because the completeness check
// below walks AllFields(). The rows of the third and fourth generation still name
// hvScheduledVehicle2, as they inherit the vehicle from hvScheduledInstall2.
const NestedCase kNested[] = {
    NESTED(hvScheduledInstall, ScheduledVehicle, hvScheduledVehicle),
    NESTED(hvScheduledInstall, Installers, hvEmployeeArray),
    NESTED(hvScheduledInstall2, ScheduledVehicle, hvScheduledVehicle2),
    NESTED(hvScheduledInstall2, Installers, hvEmployeeArray),
    NESTED(hvScheduledInstall3, ScheduledVehicle, hvScheduledVehicle2),
    NESTED(hvScheduledInstall3, Installers, hvEmployeeArray),
    NESTED(hvScheduledInstall3, LinkedTransactions, hvLinkedTransactionArray),
    NESTED(hvScheduledInstall4, ScheduledVehicle, hvScheduledVehicle2),
    NESTED(hvScheduledInstall4, Installers, hvEmployeeArray),
    NESTED(hvScheduledInstall4, LinkedTransactions, hvLinkedTransactionArray),
    NESTED(hvScheduledInstall5, ScheduledVehicle, hvScheduledVehicle3),
    NESTED(hvScheduledInstall5, Installers, hvEmployeeArray),
    NESTED(hvScheduledInstall5, LinkedTransactions, hvLinkedTransactionArray),
    NESTED(hvSchedulingOptions, WorkDays, hvWorkDays),
    NESTED(hvSchedulingOptions2, WorkDays, hvWorkDays),
    NESTED(hvSchedulingOptions3, WorkDays, hvWorkDays),
    NESTED(hvSchedulingOptions3, InstallLabels, hvInstallLabels),
    NESTED(hvSchedulingOptions3, ShowTimeAs, hvShowTimeAs),
    NESTED(hvBayInstallers, Installers, hvEmployeeArray),
};

#undef NESTED

} // namespace

// Reading a nested field never yields nil: the getter creates an empty
// object of the field's class once and keeps it.
TEST(hvSchedulingOrder, NestedGettersCreateTheirClassOnceAndKeepIt) {
    for (const NestedCase& c : kNested) {
        SCOPED_TRACE(std::string(c.record) + "." + c.field);
        std::unique_ptr<TROComplexType> record = Class(c.record).CreateRecord();
        // Has to be asked before the getter runs, since the getter itself creates the value.
        EXPECT_FALSE(record->IsFieldAssigned(c.field)) << "a new record holds no nested value";
        TROComplexType* nested = c.get(*record);
        ASSERT_NE(nested, nullptr);
        EXPECT_EQ(nested->ClassName(), c.cls);
        // The same address on the second call shows that the object is kept by the record and not
        // made anew.
        EXPECT_EQ(c.get(*record), nested);
        EXPECT_TRUE(record->IsFieldAssigned(c.field));
    }
    // Every nested field of the unit is in the table.
    std::set<std::string> listed, all;
    // Compares the table with the class infos as two sets of "Record.Field" names, collected
    // independently.
    for (const NestedCase& c : kNested)
        listed.insert(std::string(c.record) + "." + c.field);
    for (const RecordCase& r : Records())
        for (const TROFieldInfo* f : Class(r.cls).AllFields())
            if (f->Kind == TROValueKind::Record || f->Kind == TROValueKind::Array)
                all.insert(std::string(r.cls) + "." + f->Name);
    // Equality works in both directions: a nested field without a row fails, and so does a row
    // whose field is no longer nested or no longer there.
    EXPECT_EQ(listed, all);
}

TEST(hvSchedulingOrder, EveryArrayHoldsItsElement) {
    for (const ArrayCase& c : Arrays()) {
        const TROClassInfo& cls = Class(c.cls);
        EXPECT_EQ(cls.Name, c.cls);
        EXPECT_EQ(cls.ClassKind, TROClassKind::Array) << c.cls;
        // Stops the test here when there is no element class, because the next line dereferences
        // it.
        ASSERT_NE(cls.ItemClass(), nullptr) << c.cls;
        EXPECT_EQ(cls.ItemClass()->Name, c.element) << c.cls;
    }
}

TEST(hvSchedulingRegistration, RecordsArraysProxyAndEnumerationsComeAndGoWithTheUnit) {
    std::vector<std::string> expected;
    for (const RecordCase& c : Records())
        expected.push_back(c.cls);
    for (const ArrayCase& c : Arrays())
        expected.push_back(c.cls);
    // Used as a filter, since the registry also holds classes of other units, such as
    // hvStringArray.
    const std::set<std::string> ours(expected.begin(), expected.end());
    // Reads the registry afresh on each call and keeps its order, so the same lambda serves before
    // Unregister, after it, and after registering again.
    auto registeredOurs = [&] {
        std::vector<std::string> names;
        for (const TROClassInfo* c : RegisteredROClasses())
            if (ours.count(c->Name))
                names.push_back(c->Name);
        return names;
    };
    EXPECT_EQ(registeredOurs(), expected) << "19 records, then 10 arrays, in the unit's order";
    // Compares addresses: the lookup must return the class's own info object, not an equal copy.
    EXPECT_EQ(FindROClass("HVSCHEDULEDINSTALL5"), &hvScheduledInstall5::ClassInfo()) << "found without case";

    const TROProxyClassInfo* proxy = FindProxyClass(std::string("{4A490B57-8908-4488-B3DF-969E932AB15A}"));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy, &ThvSchedulingServices_Proxy::ProxyClassInfo());

    // Holds a reference to the type info, so the checks can compare its address with the
    // registered one and can still read its name once the unit is unregistered.
    struct EnumCase {
        const TROEnumInfo& type;
        const char* values;
    };
    const EnumCase enums[] = {
        {hvStartOfWeek_TypeInfo(), "swSystem swSunday swMonday swTuesday swWednesday swThursday swFriday swSaturday"},
        {hvSearchInstallsBy_TypeInfo(), "sbWorkOrderId sbAppointmentText sbVINNumber"},
        {hvTransactionType_TypeInfo(), "ttEstimate ttWorkOrder ttInvoice"},
    };
    for (const EnumCase& e : enums) {
        EXPECT_EQ(FindEnumeration(e.type.Name), &e.type);
        const std::vector<std::string> values = Split(e.values);
        EXPECT_EQ(e.type.ValueNames, values) << e.type.Name;
        // A value's ordinal is its zero-based position in the list, and name and number must
        // convert both ways: for hvTransactionType, 2 gives ttInvoice and ttInvoice gives 2.
        for (int i = 0; i < static_cast<int>(values.size()); ++i) {
            EXPECT_EQ(EnumerationWireName(e.type, i), values[i]) << "the external name is the identifier";
            EXPECT_EQ(EnumerationOrdinal(e.type, values[i]), i);
        }
    }
    // Ties the C++ enumerators to the same numbering through the last value of each type: eight
    // days from swSystem at 0 end at 7, and lists of three end at 2.
    EXPECT_EQ(swSaturday, 7);
    EXPECT_EQ(sbVINNumber, 2);
    EXPECT_EQ(ttInvoice, 2);

    // The count covers the whole registry, so a second entry under any name would show.
    const size_t before = RegisteredROClasses().size();
    hvScheduling_Intf::Register();
    EXPECT_EQ(RegisteredROClasses().size(), before) << "registering twice adds nothing";

    // From here until Register the unit is absent from the registry. The checks in between use
    // EXPECT, which carries on after a failure, so a failed one still reaches the line that puts
    // the unit back; an ASSERT would return early and leave later tests without their classes.
    hvScheduling_Intf::Unregister();
    EXPECT_TRUE(registeredOurs().empty());
    EXPECT_EQ(FindProxyClass(std::string("{4A490B57-8908-4488-B3DF-969E932AB15A}")), nullptr);
    for (const EnumCase& e : enums)
        EXPECT_EQ(FindEnumeration(e.type.Name), nullptr);
    EXPECT_NE(FindROClass("hvStringArray"), nullptr) << "the shared unit's classes stay";
    // Restores the registry for the tests that follow, and the checks after it show that order,
    // proxy and enumerations come back as they were.
    hvScheduling_Intf::Register();
    EXPECT_EQ(registeredOurs(), expected);
    EXPECT_NE(FindProxyClass(std::string("{4A490B57-8908-4488-B3DF-969E932AB15A}")), nullptr);
    EXPECT_EQ(FindEnumeration("hvTransactionType"), &hvTransactionType_TypeInfo());
}
