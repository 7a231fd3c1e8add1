// Registries of classes, faults and enumerations.
#include "platform/remoting/ROClassRegistry.h"
#include "tests/platform/remoting/roTest_Intf.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace torvane;

TEST(ClassRegistry, FindsClassesWithoutCaseAndCreatesEmptyInstances) {
    // Comparing addresses shows that the registry hands out the class's own table and not a copy
    // of it.
    EXPECT_EQ(FindROClass("ROCHILD2"), &roChild2::ClassInfo());
    EXPECT_EQ(FindROClass("rochildarray"), &roChildArray::ClassInfo());
    EXPECT_EQ(FindROClass("roChild3"), nullptr);
    auto created = CreateROInstance("rOcHiLd2");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->ClassName(), "roChild2");
    EXPECT_EQ(CreateROInstance("nothing"), nullptr);
}

TEST(ClassRegistry, UnitRegistersRecordsThenArraysAndRemovesThemAgain) {
    auto order = RegisteredROClasses();
    // Gives a class's place in the list, or the list's length when the class is not in it. The
    // lambda refers to order itself, so it would follow a later refresh.
    const auto pos = [&](const TROClassInfo& c) { return std::find(order.begin(), order.end(), &c) - order.begin(); };
    EXPECT_LT(pos(roAllKinds::ClassInfo()), pos(roNode::ClassInfo()));
    EXPECT_LT(pos(roNode::ClassInfo()), pos(roChildArray::ClassInfo()));

    // The registry is shared by the whole test program, so the unit has to be registered again
    // before this test ends. The checks in between are EXPECT, which carry on after a failure and
    // so still reach Register.
    roTest_Intf::Unregister();
    EXPECT_EQ(FindROClass("roChild"), nullptr);
    EXPECT_EQ(FindExceptionClass("roPlainFault"), nullptr);
    EXPECT_EQ(FindEnumeration("roColour"), nullptr);
    EXPECT_EQ(EnumerationOrdinal(roColour_TypeInfo(), "green"), -1) << "value names went with the unit";
    roTest_Intf::Register();
    roTest_Intf::Register(); // registering twice changes nothing
    EXPECT_EQ(FindROClass("roChild"), &roChild::ClassInfo());
    order = RegisteredROClasses();
    EXPECT_EQ(std::count(order.begin(), order.end(), &roChild::ClassInfo()), 1);
    EXPECT_EQ(EnumerationOrdinal(roColour_TypeInfo(), "GREEN"), 1);
    // rcGreen has a wire name of its own, "green", while rcBlue has none and goes out under its
    // identifier. Finding the green value again shows that registering restored the names as well.
    EXPECT_EQ(EnumerationWireName(roColour_TypeInfo(), rcGreen), "green");
    EXPECT_EQ(EnumerationWireName(roColour_TypeInfo(), rcBlue), "rcBlue");
}

TEST(ClassRegistry, ServerFaultsArriveAsTheirRegisteredClass) {
    std::unique_ptr<EROException> known = CreateServerException("ROPLAINFAULT", "denied");
    EXPECT_EQ(known->ClassName(), "roPlainFault");
    EXPECT_EQ(known->Message(), "An exception was raised on the server: denied");
    // Raise must throw the object as its own class even though it is called through a pointer to
    // the base; a plain throw of the dereferenced base would slice it.
    EXPECT_THROW(known->Raise(), roPlainFault);

    // A class name the registry does not know still yields an exception. It keeps the server's
    // name for the class, so the caller can tell what was raised.
    std::unique_ptr<EROException> unknown = CreateServerException("NoSuchFault", "oops");
    EXPECT_EQ(unknown->Message(), "An exception was raised on the server: oops");
    try {
        unknown->Raise();
    } catch (const EROUnregisteredServerException& e) {
        EXPECT_EQ(e.ServerClassName(), "NoSuchFault");
    }
}
