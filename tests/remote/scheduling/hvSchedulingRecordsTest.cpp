// Copying the scheduling records across their generations, nested values
// freed with a source that has none, deep copies, and the bytes of a record.
#include "platform/remoting/ROClassRegistry.h"
#include "platform/remoting/ROStreamSerializer.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "tests/platform/remoting/RemotingTestUtils.h"

#include <gtest/gtest.h>

#include <set>

using namespace torvane;
using torvane::test::CollectObjects;
using torvane::test::CompareRecords;
using torvane::test::FillFields;
using torvane::test::Hex;

namespace {

// The name of the first of the fields in which a and b differ; "" when none.
std::string FirstDifference(const TROComplexType& a, const TROComplexType& b,
                            const std::vector<const TROFieldInfo*>& fields) {
    // Both records are viewed as TROFieldOwner, the type the accessors in Access are applied to.
    // The caller must pass only fields that both objects really have, since a member pointer used
    // on an object without that member is undefined behaviour.
    const TROFieldOwner& x = a;
    const TROFieldOwner& y = b;
    for (const TROFieldInfo* f : fields) {
        const auto& m = f->Access;
        bool same = true;
        switch (f->Kind) {
        case TROValueKind::Integer:
            same = x.*m.I32 == y.*m.I32;
            break;
        case TROValueKind::Boolean:
            same = x.*m.Bool == y.*m.Bool;
            break;
        case TROValueKind::String:
            same = x.*m.Str == y.*m.Str;
            break;
        case TROValueKind::DateTime:
            // Compared exactly, without a tolerance, because a copied date must be the same
            // number.
            same = x.*m.Dbl == y.*m.Dbl;
            break;
        case TROValueKind::Enumeration:
            same = m.Enum.Get(x) == m.Enum.Get(y);
            break;
        case TROValueKind::Record:
            // Looks at the stored pointer and not through the getter, which would create a missing
            // value and so change what is being compared.
            same = CompareRecords((x.*m.Rec).get(), (y.*m.Rec).get()).empty();
            break;
        case TROValueKind::Array:
            same = CompareRecords((x.*m.Arr).get(), (y.*m.Arr).get()).empty();
            break;
        default:
            // The text is not empty, so a kind this switch does not handle fails the caller's
            // comparison with "" instead of passing unchecked.
            return std::string("unexpected kind of ") + f->Name;
        }
        if (!same)
            return f->Name;
    }
    return "";
}

// Only shared levels count, not equal names. hvScheduledInstall4 gives hvScheduledInstall3 its 17
// base fields and LinkedTransactions, 18 in all, but gives hvScheduledInstall5 nothing, because
// that class is a separate root.
struct AssignCase {
    const char* source;
    const char* target;
    size_t copied; // fields of the target that take the source's values
};

// Each field of the target either takes the source's value (the levels the
// source shares) or keeps its own.
const AssignCase kAssignCases[] = {
    {"hvScheduledInstall4", "hvScheduledInstall2", 17}, {"hvScheduledInstall2", "hvScheduledInstall4", 17},
    {"hvScheduledInstall4", "hvScheduledInstall3", 18}, {"hvScheduledInstall4", "hvScheduledInstall5", 0},
    {"hvScheduledInstall5", "hvScheduledInstall4", 0},  {"hvScheduledInstall", "hvScheduledInstall2", 0},
    {"hvScheduledInstall5", "hvScheduledInstall5", 19}, {"hvScheduledVehicle3", "hvScheduledVehicle", 10},
    {"hvScheduledVehicle", "hvScheduledVehicle3", 10},  {"hvSchedulingOptions3", "hvSchedulingOptions2", 5},
    {"hvSchedulingOptions", "hvSchedulingOptions3", 4}, {"hvBayInstallers", "hvInstallBay", 0},
};

} // namespace

TEST(hvSchedulingAssign, GenerationsCopyTheLevelsTheyShareAndUnrelatedRootsNothing) {
    for (const AssignCase& c : kAssignCases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
        const TROClassInfo& from = *FindROClass(c.source);
        const TROClassInfo& to = *FindROClass(c.target);
        std::unique_ptr<TROComplexType> source = from.CreateRecord();
        FillFields(*source, from, 11);
        std::unique_ptr<TROComplexType> target = to.CreateRecord();
        FillFields(*target, to, 22);
        // Taken before Assign, as the record of what the kept fields must still hold afterwards.
        const std::unique_ptr<TROComplexType> before = target->Clone();

        target->Assign(source.get());

        std::vector<const TROFieldInfo*> taken, kept;
        // Splits the target's fields by level: a level is taken when the source's class is that
        // level or descends from it. For hvScheduledInstall2 into hvScheduledInstall4 just the
        // first of three levels qualifies, so 17 fields are taken and LinkedTransactions,
        // StockNumber and RONumber are kept.
        for (const TROClassInfo* level : to.Chain())
            for (const TROFieldInfo& f : level->Fields)
                (from.InheritsFrom(*level) ? taken : kept).push_back(&f);
        // The hand-written count guards the split itself. With 0 copied, the next check has
        // nothing to compare and the one after it carries the whole case.
        EXPECT_EQ(taken.size(), c.copied);
        EXPECT_EQ(FirstDifference(*target, *source, taken), "");
        EXPECT_EQ(FirstDifference(*target, *before, kept), "");
    }
}

TEST(hvSchedulingAssign, CopiesAreDeepAndShareNoNestedObject) {
    hvScheduledInstall5 install;
    FillFields(install, install.GetClassInfo(), 5, 3);
    install.GetScheduledVehicle()->Make = "Jeep";
    auto installer = std::make_unique<hvEmployee>();
    installer->Name = "Kim Sato";
    // The array takes ownership, so installer is empty after this line.
    install.GetInstallers()->Add(std::move(installer));
    auto link = std::make_unique<hvLinkedTransaction>();
    link->TransactionType = ttInvoice;
    link->TransactionId = "3A66-1264000102";
    install.GetLinkedTransactions()->Add(std::move(link));

    hvScheduledInstall5 copy;
    copy.Assign(&install);
    EXPECT_EQ(CompareRecords(&copy, &install), "");
    std::set<const void*> a, b;
    CollectObjects(&install, a);
    CollectObjects(&copy, b);
    // Keeps the loop below from passing on a nearly empty set. The record, its vehicle, its two
    // arrays and the one element added to each already make six.
    EXPECT_GE(b.size(), 6u);
    for (const void* p : b)
        EXPECT_EQ(a.count(p), 0u);
    // A change to the copy must not show in the source, which it would if the two shared a
    // vehicle.
    copy.GetScheduledVehicle()->Make = "Ford";
    EXPECT_EQ(install.GetScheduledVehicle()->Make, "Jeep");
}

// A source holding no vehicle (or no list) frees the target's; the next read
// yields a new empty one of the field's class.
TEST(hvSchedulingAssign, ASourceWithoutNestedValuesFreesTheTargets) {
    hvScheduledInstall5 target;
    target.GetScheduledVehicle()->Make = "Honda";
    target.GetInstallers()->Add(std::make_unique<hvEmployee>());
    const hvScheduledInstall5 source;
    target.Assign(&source);
    // These two checks have to come before the getters below, because reading a nested field
    // creates it again.
    EXPECT_FALSE(target.IsFieldAssigned("ScheduledVehicle"));
    EXPECT_FALSE(target.IsFieldAssigned("Installers"));
    EXPECT_EQ(target.GetScheduledVehicle()->Make, "");
    EXPECT_EQ(target.GetScheduledVehicle()->ClassName(), "hvScheduledVehicle3");
    EXPECT_EQ(target.GetInstallers()->Count(), 0);

    // Tells a missing level from a missing value. InstallLabels belongs to a level that
    // hvSchedulingOptions2 does not have, so Assign leaves it alone; WorkDays belongs to the
    // shared root level, where the source holds nothing.
    hvSchedulingOptions3 options;
    options.GetInstallLabels()->Caption1 = "Audio";
    const hvSchedulingOptions2 older;
    options.Assign(&older);
    EXPECT_TRUE(options.IsFieldAssigned("InstallLabels")) << "a level the source lacks is kept";
    EXPECT_EQ(options.GetInstallLabels()->Caption1, "Audio");
    EXPECT_FALSE(options.IsFieldAssigned("WorkDays"));

    // A null source is refused with an exception and is not treated as an empty record.
    EXPECT_THROW(target.Assign(nullptr), EConvertError);
}

TEST(hvSchedulingWire, ALinkedTransactionIsItsIdThenItsKind) {
    hvLinkedTransaction link;
    link.TransactionType = ttInvoice;
    link.TransactionId = "TX-1";
    const std::string name = "hvLinkedTransaction";
    // After the 01 byte come the class name and the fields, and a text is preceded by its length
    // as four bytes, lowest first. The name has 19 characters, so its length is one byte of 19 and
    // three zeros; "TX-1" has 04 00 00 00. The enumeration is its ordinal in four bytes.
    // TransactionId comes first because the binary order is sorted, although TransactionType is
    // declared first.
    EXPECT_EQ(Hex(torvane::test::WriteBinary(&link)),
              "01 " + Hex(std::string(1, static_cast<char>(name.size())) + std::string(3, '\0') + name) +
                  " 04 00 00 00 54 58 2D 31" // TransactionId
                  " 02 00 00 00");           // TransactionType: ttInvoice
}
