/*
 * Checks how objects with published properties are written to XML and read back. The types at the
 * top hold values of many kinds, nested lists and switches that make a load or save fail, and the
 * property tables after them tie names in the XML to members. Most tests build an element in
 * memory and call LoadFromXML or SaveToXML on it, while the others go through SaveXObjectToFile
 * and LoadXObjectFromFile in a test home. FillTree and ExpectSameTree make and compare the larger
 * trees.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>

#include "tests/support/TestHome.h"
#include "utils/SystemErrors.h"
#include "utils/XObjects.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

// Stored as its number. The property table passes tcBlue as the highest value, so "2" loads and
// "3" is a range error.
enum class TTestColor { tcRed, tcGreen, tcBlue };
// One bit for each name given to XSet, in the same order: soA is 1, soB is 2 and soC is 4, so the
// text "soA,soC" stands for 5.
inline constexpr std::uint32_t kOptA = 1, kOptB = 2, kOptC = 4;

// Integers of several widths and signs let the range checks be tried at the limits of each type,
// beside a text, a flag, floats, an enum, a set and two properties reached through methods.
class TTestItem : public TXObject {
    TORVANE_XOBJECT(TTestItem)
public:
    std::int32_t Id = 0;
    std::string Caption;
    bool Visible = false;
    // Written in the same text form as a double: 1.5 becomes "1.5".
    TDateTime Modified = 0;
    double Ratio = 0;
    std::int64_t Big = 0;
    std::uint8_t Small = 0;
    std::uint32_t Flags = 0;
    std::int16_t Short = 0;
    TTestColor Color = TTestColor::tcRed;
    std::uint32_t Options = 0;
    // Published with a getter alone, so it is written on save but an attribute of that name is
    // ignored on load.
    int Count() const { return 42; }
    // Published as a getter and setter pair, so a load goes through SetLabel and the member can
    // stay private.
    std::string Label() const { return label_; }
    void SetLabel(const std::string& value) { label_ = value; }

private:
    std::string label_;
};

class TTestItemList : public TXOwnedList<TTestItem> {
    TORVANE_XOBJECT(TTestItemList)
};

// A list with a published property of its own.
class TTestNamedList : public TXOwnedList<TTestItem> {
    TORVANE_XOBJECT(TTestNamedList)
public:
    std::string Title;
};

// Declared ahead because a group holds a list of groups, so each type needs the other's name.
class TTestGroup;
class TTestGroupList : public TXOwnedList<TTestGroup> {
    TORVANE_XOBJECT(TTestGroupList)
};

class TTestGroup : public TXObject {
    TORVANE_XOBJECT(TTestGroup)
public:
    // The tests use both lists without a null check, so they are made along with the group. A new
    // list of groups is empty, which keeps this from recursing.
    TTestGroup() : Items(std::make_unique<TTestItemList>()), Groups(std::make_unique<TTestGroupList>()) {}
    std::string Caption;
    std::unique_ptr<TTestItemList> Items;
    std::unique_ptr<TTestGroupList> Groups; // sub-groups: a tree
};

// A derived class: inherits the published properties and adds its own.
class TTestSpecialItem : public TTestItem {
    TORVANE_XOBJECT(TTestSpecialItem)
public:
    // Sorts before Big, the first inherited name, as Zulu sorts after Visible, the last one, so
    // both ends of the merged order can be checked.
    std::string Alpha;
    std::int32_t Zulu = 0;
};

// A held object whose load and save answer false when told to.
class TTestFailing : public TXObject {
    TORVANE_XOBJECT(TTestFailing)
public:
    std::int32_t Value = 0;
    bool FailLoad = false;
    bool FailSave = false;
    int Loads = 0;
    // Reads the properties before answering, so a load told to fail has still set Value.
    bool LoadFromXML(pugi::xml_node node) override {
        ++Loads;
        TXObject::LoadFromXML(node);
        return !FailLoad;
    }
    // The element is written before the answer is turned to false, so only the result tells the
    // caller of the failure.
    bool SaveToXML(pugi::xml_node parent, pugi::xml_node& element) const override {
        const bool ok = TXObject::SaveToXML(parent, element);
        return ok && !FailSave;
    }
};

class TTestPair : public TXObject {
    TORVANE_XOBJECT(TTestPair)
public:
    TTestFailing First; // held by value
    TTestFailing Second;
    // A plain value beside the two nested objects; it shows whether a load went on after First
    // failed.
    std::int32_t Tail = 0;
};

class TTestFailingList : public TXOwnedList<TTestFailing> {
    TORVANE_XOBJECT(TTestFailingList)
};

// Property names chosen to show the sort order.
class TTestOrder : public TXObject {
    TORVANE_XOBJECT(TTestOrder)
public:
    std::int32_t B = 0, a = 0, AB = 0, A_ = 0, ab2 = 0;
};

class TTestEmpty : public TXObject {
    TORVANE_XOBJECT(TTestEmpty)
};

// The names in these tables are the texts used in the XML, so changing one stops older files from
// matching, while renaming a member does not. The second argument is the base whose properties are
// inherited. A member pointer or a getter with a setter can be loaded; a getter alone, as for
// Count, is only written.
TORVANE_XOBJECT_PROPERTIES(TTestItem, TXObject, XProp("Id", &TTestItem::Id), XProp("Caption", &TTestItem::Caption),
                           XProp("Visible", &TTestItem::Visible), XProp("Modified", &TTestItem::Modified),
                           XProp("Ratio", &TTestItem::Ratio), XProp("Big", &TTestItem::Big),
                           XProp("Small", &TTestItem::Small), XProp("Flags", &TTestItem::Flags),
                           XProp("Short", &TTestItem::Short), XEnum("Color", &TTestItem::Color, TTestColor::tcBlue),
                           XSet("Options", &TTestItem::Options, {"soA", "soB", "soC"}),
                           XProp("Count", &TTestItem::Count), XProp("Label", &TTestItem::Label, &TTestItem::SetLabel))
TORVANE_XOBJECT_PROPERTIES(TTestItemList, TXList)
TORVANE_XOBJECT_PROPERTIES(TTestNamedList, TXList, XProp("Title", &TTestNamedList::Title))
TORVANE_XOBJECT_PROPERTIES(TTestGroupList, TXList)
TORVANE_XOBJECT_PROPERTIES(TTestGroup, TXObject, XProp("Caption", &TTestGroup::Caption),
                           XProp("Items", &TTestGroup::Items), XProp("Groups", &TTestGroup::Groups))
TORVANE_XOBJECT_PROPERTIES(TTestSpecialItem, TTestItem, XProp("Alpha", &TTestSpecialItem::Alpha),
                           XProp("Zulu", &TTestSpecialItem::Zulu))
TORVANE_XOBJECT_PROPERTIES(TTestFailing, TXObject, XProp("Value", &TTestFailing::Value))
TORVANE_XOBJECT_PROPERTIES(TTestPair, TXObject, XProp("First", &TTestPair::First), XProp("Second", &TTestPair::Second),
                           XProp("Tail", &TTestPair::Tail))
TORVANE_XOBJECT_PROPERTIES(TTestFailingList, TXList)
TORVANE_XOBJECT_PROPERTIES(TTestOrder, TXObject, XProp("B", &TTestOrder::B), XProp("a", &TTestOrder::a),
                           XProp("AB", &TTestOrder::AB), XProp("A_", &TTestOrder::A_), XProp("ab2", &TTestOrder::ab2))
TORVANE_XOBJECT_PROPERTIES(TTestEmpty, TXObject)

} // namespace torvane

using namespace torvane;

namespace {

std::string Xml(const pugi::xml_node& node) {
    // format_raw adds no indentation or line breaks, so whole elements can be compared as one
    // text.
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// The node returned is a handle into doc: it is usable only while doc lives and until doc is
// parsed into again. A text that does not parse fails the test but does not stop it.
pugi::xml_node Parse(pugi::xml_document& doc, const std::string& text) {
    EXPECT_TRUE(doc.load_string(text.c_str())) << text;
    return doc.document_element();
}

// Loads one attribute text into a fresh item.
TTestItem LoadAttribute(const std::string& name, const std::string& value) {
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("TestItem");
    // Set on the node and not parsed from a text, so a value such as "a & <b>" needs no escaping.
    node.append_attribute(name.c_str()) = value.c_str();
    TTestItem item;
    // Exceptions for a bad value pass through to the caller; BadAttributeTextsRaise depends on
    // that.
    item.LoadFromXML(node);
    return item;
}

// The counter is shared by the whole recursion, so no id or group number repeats. Each level adds
// two sub-groups until depth is 0: depth 3 with width 4 makes 1 + 2 + 4 + 8 = 15 groups and 60
// items, and a counter starting at 1 ends at 76.
void FillTree(TTestGroup& root, int depth, int width, int& counter) {
    root.Caption = "Group " + std::to_string(counter++);
    for (int i = 0; i < width; ++i) {
        TTestItem* item = root.Items->Add();
        item->Id = counter++;
        // Markup characters and quotes must be escaped in the file and come back unchanged.
        item->Caption = "Item <" + std::to_string(item->Id) + "> & \"quoted\"";
        item->Visible = (item->Id % 2) == 0;
        // Dividing by 7 here and by 3 below gives, for most ids, fractions that a decimal text
        // cannot hold exactly, which is why ExpectSameTree compares them with a tolerance.
        item->Modified = 39947.5 + item->Id / 7.0;
        item->Ratio = -item->Id / 3.0;
        // Above 2^40, so a value cut to 32 bits anywhere on the way would show.
        item->Big = (std::int64_t(1) << 40) + item->Id;
        // The largest tree built here ends at id 75, so the cast loses nothing.
        item->Small = static_cast<std::uint8_t>(item->Id);
        // Too large for a signed 32-bit integer, so reading or writing it as signed would show.
        item->Flags = 0xFFFFFFF0u;
        item->Short = -1234;
        item->Color = static_cast<TTestColor>(item->Id % 3);
        item->Options = kOptA | kOptC;
        item->SetLabel("label " + std::to_string(item->Id));
    }
    if (depth > 0)
        for (int i = 0; i < 2; ++i)
            FillTree(*root.Groups->Add(), depth - 1, width, counter);
}

// Walks both trees in step. ASSERT_EQ on a count returns before an index can run past the shorter
// list; it leaves only the current call, so the callers go on with their other groups.
void ExpectSameTree(const TTestGroup& a, const TTestGroup& b) {
    EXPECT_EQ(a.Caption, b.Caption);
    ASSERT_EQ(a.Items->Count(), b.Items->Count());
    for (int i = 0; i < a.Items->Count(); ++i) {
        const TTestItem& x = *a.Items->Items(i);
        const TTestItem& y = *b.Items->Items(i);
        EXPECT_EQ(x.Id, y.Id);
        EXPECT_EQ(x.Caption, y.Caption);
        EXPECT_EQ(x.Visible, y.Visible);
        // The text keeps 15 significant digits. A date near 39950 has 5 of them before the point
        // and 10 after, so rounding costs at most 5e-11; a ratio up to 25 keeps 13 decimals and
        // loses at most 5e-14.
        EXPECT_NEAR(x.Modified, y.Modified, 1e-9);
        EXPECT_NEAR(x.Ratio, y.Ratio, 1e-12);
        EXPECT_EQ(x.Big, y.Big);
        EXPECT_EQ(x.Small, y.Small);
        EXPECT_EQ(x.Flags, y.Flags);
        EXPECT_EQ(x.Short, y.Short);
        EXPECT_EQ(x.Color, y.Color);
        EXPECT_EQ(x.Options, y.Options);
        EXPECT_EQ(x.Label(), y.Label());
    }
    ASSERT_EQ(a.Groups->Count(), b.Groups->Count());
    for (int i = 0; i < a.Groups->Count(); ++i)
        ExpectSameTree(*a.Groups->Items(i), *b.Groups->Items(i));
}

} // namespace

TEST(XObjects, NestedTreeRoundTripsThroughAFile) {
    test::TestHome home;
    TTestGroup tree;
    int counter = 1;
    FillTree(tree, 3, 4, counter);
    const std::string file = home.Path() + "Tree.xml";
    ASSERT_TRUE(SaveXObjectToFile(tree, "Tree", file));

    TTestGroup loaded;
    ASSERT_TRUE(LoadXObjectFromFile(loaded, "Tree", file));
    ExpectSameTree(tree, loaded);
    // A fixed count as well, since comparing two trees says nothing about how large they are.
    EXPECT_EQ(loaded.Groups->Items(1)->Groups->Items(0)->Items->Count(), 4);
}

TEST(XObjects, WritesTheElementFormExactly) {
    TTestGroup group;
    group.Caption = "";
    TTestItem* item = group.Items->Add();
    item->Id = 0;
    item->Caption = "";
    item->Visible = true;
    item->Modified = 1.5;
    item->Ratio = 0.25;
    item->Color = TTestColor::tcBlue;
    item->Options = kOptA | kOptC;
    item->Flags = 4000000000u;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Root");
    pugi::xml_node element;
    ASSERT_TRUE(group.SaveToXML(root, element));
    // The second argument receives the element that was appended to the parent.
    EXPECT_EQ(element, root.first_child());
    // The class name without its leading T names the element. A nested object also carries a Name
    // attribute with the property that holds it, here "Items"; the outermost has none. Attributes
    // come in sorted order and not in table order, and zero or empty values are written too. True
    // is "-1", an enum its number, a set its names. The empty Groups list leaves no trace.
    EXPECT_EQ(Xml(root), "<Root><TestGroup Caption=\"\"><TestItemList Name=\"Items\">"
                         "<TestItem Big=\"0\" Caption=\"\" Color=\"2\" Count=\"42\" Flags=\"4000000000\" "
                         "Id=\"0\" Label=\"\" Modified=\"1.5\" Options=\"soA,soC\" Ratio=\"0.25\" "
                         "Short=\"0\" Small=\"0\" Visible=\"-1\"/>"
                         "</TestItemList></TestGroup></Root>");
}

TEST(XObjects, PropertiesSortWithoutCaseAndPrefixFirst) {
    std::vector<std::string> names;
    // Properties() is already sorted: the table of TTestOrder lists B first, and here it comes
    // last.
    for (const auto& p : TTestOrder::StaticXClass().Properties())
        names.push_back(p.Name);
    // Letters compare as upper case, so "_" (after "Z") sorts after "B".
    EXPECT_EQ(names, (std::vector<std::string>{"a", "AB", "ab2", "A_", "B"}));

    std::vector<std::string> inherited;
    for (const auto& p : TTestSpecialItem::StaticXClass().Properties())
        inherited.push_back(p.Name);
    EXPECT_EQ(inherited.front(), "Alpha");
    EXPECT_EQ(inherited.back(), "Zulu");
    // The 13 properties of TTestItem plus Alpha and Zulu make 15, so merging neither drops nor
    // doubles an inherited one.
    EXPECT_EQ(inherited.size(), TTestItem::StaticXClass().Properties().size() + 2);
    EXPECT_EQ(TTestSpecialItem::StaticXClass().ElementName(), "TestSpecialItem");
}

TEST(XObjects, FloatTextForms) {
    // At most 15 significant digits, with trailing zeros dropped. 0.00001 and 999999999999999 are
    // still written plainly, while 0.000001 becomes 1E-6 and 1e15 becomes 1E15. 1234567890123456
    // has 16 digits and is rounded to 1.23456789012346E15. Negative zero loses its sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.5, "1.5"},
        {-2.5, "-2.5"},
        {100.0, "100"},
        {1.0 / 3.0, "0.333333333333333"},
        {0.00001, "0.00001"},
        {0.000015, "0.000015"},
        {0.000001, "1E-6"},
        {1.5e-7, "1.5E-7"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {1234567890123456.0, "1.23456789012346E15"},
        {39947.430555555555, "39947.4305555556"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XFloatToText(c.value), c.text) << c.value;
        // Rounding to 15 digits is a relative error of at most 5e-15, so the tolerance grows with
        // the value. For zero it is 0, which asks for an exact match.
        EXPECT_NEAR(XTextToFloat(c.text), c.value, std::fabs(c.value) * 1e-14) << c.text;
    }
}

TEST(XObjects, NumbersIgnoreTheLocale) {
    // A decimal comma in both the C and the C++ global locale.
    struct CommaPunct : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The new locale takes ownership of the facet, so nothing here deletes it.
    const std::locale oldGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because a later call of setlocale may overwrite the text it returned.
    const std::string saved = old ? old : "C";
    // Set apart from the C++ locale: one built with a facet of its own has no name, so making it
    // global is not sure to change the C locale. Where this name is not installed the call changes
    // nothing and only the C++ half is tried.
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // where installed
    const std::string written = XFloatToText(1234.5);
    const double read = XTextToFloat("2.25");
    // Both are put back before the checks, so neither failure messages nor later tests see the
    // decimal comma.
    std::setlocale(LC_ALL, saved.c_str());
    std::locale::global(oldGlobal);
    EXPECT_EQ(written, "1234.5");
    EXPECT_EQ(read, 2.25);
}

TEST(XObjects, ReadsAttributeTextsByKind) {
    // A fraction is cut towards zero and not rounded: 3.7 gives 3 and -3.7 gives -3. Blanks around
    // the number are accepted.
    EXPECT_EQ(LoadAttribute("Id", "3.7").Id, 3);
    EXPECT_EQ(LoadAttribute("Id", "-3.7").Id, -3);
    EXPECT_EQ(LoadAttribute("Id", " 12 ").Id, 12);
    EXPECT_EQ(LoadAttribute("Id", "2147483647").Id, 2147483647);
    // Written as a difference because 2147483648 does not fit a 32-bit int, so the plain literal
    // would have a wider type.
    EXPECT_EQ(LoadAttribute("Id", "-2147483648").Id, -2147483647 - 1);
    EXPECT_EQ(LoadAttribute("Flags", "4294967295").Flags, 4294967295u);
    EXPECT_EQ(LoadAttribute("Small", "255").Small, 255);
    EXPECT_EQ(LoadAttribute("Short", "-32768").Short, -32768);
    EXPECT_TRUE(LoadAttribute("Visible", "-1").Visible);
    EXPECT_TRUE(LoadAttribute("Visible", "1").Visible);
    EXPECT_TRUE(LoadAttribute("Visible", "2").Visible);
    EXPECT_FALSE(LoadAttribute("Visible", "0").Visible);
    // Any number with a whole part other than 0 is true; 0.5 has the whole part 0 and so is false.
    EXPECT_FALSE(LoadAttribute("Visible", "0.5").Visible);
    EXPECT_EQ(LoadAttribute("Color", "1").Color, TTestColor::tcGreen);
    EXPECT_EQ(LoadAttribute("Options", "soB,soC").Options, kOptB | kOptC);
    // Set names match without regard to case, and brackets and blanks around them are accepted.
    EXPECT_EQ(LoadAttribute("Options", "[SOA, soc]").Options, kOptA | kOptC);
    EXPECT_EQ(LoadAttribute("Options", "").Options, 0u);
    // This is 2^53 + 1, the first whole number a double cannot hold. Read through a double it
    // would come back as 9007199254740992.
    EXPECT_EQ(LoadAttribute("Big", "9007199254740993").Big, 9007199254740993LL);
    EXPECT_EQ(LoadAttribute("Big", "-5").Big, -5);
    EXPECT_DOUBLE_EQ(LoadAttribute("Modified", "1.5").Modified, 1.5);
    EXPECT_DOUBLE_EQ(LoadAttribute("Ratio", "-1E-6").Ratio, -1e-6);
    EXPECT_EQ(LoadAttribute("Caption", "a & <b>").Caption, "a & <b>");
    EXPECT_EQ(LoadAttribute("Label", "x").Label(), "x");
}

TEST(XObjects, BadAttributeTextsRaise) {
    // A well-formed number outside the property's range is a range error, such as 256 for Small or
    // 3 for Color; a text of the wrong form is a conversion error, and so is an empty one. Big is
    // stricter than the narrower integers: it refuses "1.5", while Id takes "3.7" as 3.
    const struct {
        const char* name;
        const char* value;
        bool range; // ERangeError, else EConvertError
    } cases[] = {
        {"Id", "4294967296", true},    {"Id", "2147483648", true}, {"Id", "-2147483649", true},
        {"Small", "256", true},        {"Small", "-1", true},      {"Flags", "-1", true},
        {"Short", "32768", true},      {"Color", "3", true},       {"Color", "-1", true},
        {"Id", "abc", false},          {"Id", "", false},          {"Id", "1,5", false},
        {"Visible", "yes", false},     {"Ratio", "1.5x", false},   {"Modified", "", false},
        {"Options", "soA,soZ", false}, {"Big", "1.5", false},      {"Big", "99999999999999999999", true},
    };
    for (const auto& c : cases) {
        if (c.range) {
            EXPECT_THROW(LoadAttribute(c.name, c.value), ERangeError) << c.name << "=" << c.value;
        } else {
            EXPECT_THROW(LoadAttribute(c.name, c.value), EConvertError) << c.name << "=" << c.value;
        }
    }
    // EXPECT_THROW looks only at the type, so the messages are checked by catching the exceptions
    // again.
    try {
        LoadAttribute("Id", "4294967296");
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), "Range check error");
    }
    try {
        LoadAttribute("Options", "soZ");
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid property element: soZ");
    }
}

TEST(XObjects, PropertiesBeforeABadValueKeepTheirNewValues) {
    pugi::xml_document doc;
    // Visited in order Big, Caption, Color, ..., Id: Id is bad.
    TTestItem item;
    EXPECT_THROW(item.LoadFromXML(Parse(doc, "<TestItem Big=\"7\" Caption=\"new\" Id=\"x\" Visible=\"-1\"/>")),
                 EConvertError);
    EXPECT_EQ(item.Big, 7);
    EXPECT_EQ(item.Caption, "new");
    // Visible sorts after Id and was never reached. A load that throws leaves the object partly
    // changed, with nothing rolled back.
    EXPECT_FALSE(item.Visible);
}

TEST(XObjects, MissingAttributesKeepValuesAndReadOnlyIsNotLoaded) {
    pugi::xml_document doc;
    TTestItem item;
    item.Id = 9;
    item.Caption = "kept";
    // The element's own name is not compared and unknown attributes are passed over. Count has no
    // setter, so the 7 has no effect.
    ASSERT_TRUE(item.LoadFromXML(Parse(doc, "<Anything Count=\"7\" Unknown=\"1\" Small=\"3\"/>")));
    EXPECT_EQ(item.Id, 9);
    EXPECT_EQ(item.Caption, "kept");
    EXPECT_EQ(item.Small, 3);
    EXPECT_EQ(item.Count(), 42);
    // An empty attribute is not a missing one.
    ASSERT_TRUE(item.LoadFromXML(Parse(doc, "<TestItem Caption=\"\"/>")));
    EXPECT_EQ(item.Caption, "");
}

TEST(XObjects, EmptyObjectsAndListsWriteNoElement) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Root");
    pugi::xml_node element = root; // must be reset
    TTestEmpty empty;
    // Success with a null element: to learn whether anything was written, a caller has to test the
    // element and not the answer.
    EXPECT_TRUE(empty.SaveToXML(root, element));
    EXPECT_FALSE(element);
    TTestItemList list;
    EXPECT_TRUE(list.SaveToXML(root, element));
    EXPECT_FALSE(element);
    EXPECT_FALSE(root.first_child());

    // A list with a property of its own writes its element even when empty.
    TTestNamedList named;
    named.Title = "T";
    EXPECT_TRUE(named.SaveToXML(root, element));
    EXPECT_EQ(Xml(root), "<Root><TestNamedList Title=\"T\"/></Root>");
}

TEST(XObjects, AnEmptyListLeftOutIsNotClearedOnLoad) {
    TTestGroup saved;
    saved.Caption = "G";
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Root");
    ASSERT_TRUE(saved.SaveToXML(root));
    // Neither list wrote an element, so no child carries their names.
    EXPECT_EQ(Xml(root), "<Root><TestGroup Caption=\"G\"/></Root>");

    TTestGroup target;
    target.Items->Add()->Id = 5;
    // No child is named "Items", so the item added above stays. Loading into an object already in
    // use can therefore keep old entries; only a fresh one is sure to match what was saved.
    ASSERT_TRUE(target.LoadFromXML(root.first_child()));
    EXPECT_EQ(target.Items->Count(), 1);

    // A list element without children clears the list.
    pugi::xml_document doc2;
    // Here the child is present, so the list is cleared and then filled from no elements.
    ASSERT_TRUE(target.LoadFromXML(Parse(doc2, "<TestGroup Caption=\"G\"><TestItemList Name=\"Items\"/></TestGroup>")));
    EXPECT_EQ(target.Items->Count(), 0);
}

TEST(XObjects, ChildElementsMatchByNameAndListsTakeEveryElement) {
    pugi::xml_document doc;
    TTestGroup group;
    ASSERT_TRUE(
        group.LoadFromXML(Parse(doc,
                                "<TestGroup>"
                                "<Whatever name=\"Items\"><TestItem Id=\"99\"/></Whatever>" // "name": no match
                                "<X Name=\"Items\"><TestItem Id=\"1\"/><Other Id=\"2\"/><!-- c --><Z Id=\"3\"/></X>"
                                "<Y Name=\"Items\"><TestItem Id=\"4\"/></Y>"
                                "<Unrelated Name=\"Nothing\"/>"
                                "</TestGroup>")));
    // Only the Name attribute selects a child, and it is matched with case; the element's own name
    // is free. Of two children with the same Name the first is taken, so item 4 is missing. Inside
    // the list each element becomes an item whatever it is called, and the comment is skipped.
    ASSERT_EQ(group.Items->Count(), 3);
    EXPECT_EQ(group.Items->Items(0)->Id, 1);
    EXPECT_EQ(group.Items->Items(1)->Id, 2);
    EXPECT_EQ(group.Items->Items(2)->Id, 3);
    // A null node, such as a child that was not found, gives false and no exception.
    EXPECT_FALSE(group.LoadFromXML(pugi::xml_node()));
}

TEST(XObjects, AnyFailedNestedLoadOrSaveFailsTheWhole) {
    pugi::xml_document doc;
    pugi::xml_node node = Parse(doc, "<TestPair Tail=\"3\"><TestFailing Name=\"First\" Value=\"1\"/>"
                                     "<TestFailing Name=\"Second\" Value=\"2\"/></TestPair>");
    TTestPair pair;
    pair.First.FailLoad = true;
    EXPECT_FALSE(pair.LoadFromXML(node)); // the first failed, the last did not
    EXPECT_EQ(pair.Second.Value, 2);      // the rest still loads
    EXPECT_EQ(pair.Tail, 3);

    TTestPair ok;
    EXPECT_TRUE(ok.LoadFromXML(node));

    pugi::xml_document out;
    pugi::xml_node root = out.append_child("Root");
    TTestPair saving;
    saving.First.FailSave = true;
    EXPECT_FALSE(saving.SaveToXML(root));
    // Second is still written after First has failed, so a false answer does not mean that the
    // parent was left unchanged.
    EXPECT_NE(Xml(root).find("Name=\"Second\""), std::string::npos);

    // A list stops at the first failing item, which stays in the list.
    TTestFailingList list;
    pugi::xml_document doc2;
    pugi::xml_node listNode = Parse(doc2, "<L><A Value=\"1\"/><B Value=\"2\"/><C Value=\"3\"/></L>");
    // The same elements load without trouble first, so the failure below comes from the item and
    // not from the XML.
    ASSERT_TRUE(list.LoadFromXML(listNode));
    ASSERT_EQ(list.Count(), 3);
    // The load asks NewItem for an object for each child element. Add puts it into the list first,
    // so Count() is already 2 when the second is made, and only that one is told to fail.
    struct TFailSecond : TTestFailingList {
        TXObject* NewItem() override {
            TTestFailing* item = Add();
            item->FailLoad = Count() == 2;
            return item;
        }
    } failing;
    EXPECT_FALSE(failing.LoadFromXML(listNode));
    EXPECT_EQ(failing.Count(), 2);
}

TEST(XObjects, TextsRoundTripWithMarkupAndControlCharacters) {
    test::TestHome home;
    TTestItemList list;
    // An XML reader turns a raw line break or tab in an attribute into a blank, so these texts
    // survive only if such characters are written as character references.
    const std::string texts[] = {"plain",      "a & b < c > d \"e\" 'f'",  "line1\nline2\r\n\tend",
                                 "  padded  ", "caf\xC3\xA9 \xE2\x82\xAC", ""};
    for (const auto& t : texts)
        list.Add()->Caption = t;
    const std::string file = home.Path() + "Texts.xml";
    ASSERT_TRUE(SaveXObjectToFile(list, "Texts", file));
    TTestItemList loaded;
    ASSERT_TRUE(LoadXObjectFromFile(loaded, "Texts", file));
    ASSERT_EQ(loaded.Count(), list.Count());
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(loaded.Items(i)->Caption, list.Items(i)->Caption) << i;
}

TEST(XObjects, DamagedFilesFailCleanly) {
    test::TestHome home;
    TTestGroup tree;
    int counter = 1;
    FillTree(tree, 1, 3, counter);
    const std::string file = home.Path() + "Tree.xml";
    ASSERT_TRUE(SaveXObjectToFile(tree, "Tree", file));
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the next load opens it.
    auto write = [&](const std::string& text) { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; };
    TTestGroup target;
    write(good.substr(0, good.size() / 2)); // truncated
    EXPECT_FALSE(LoadXObjectFromFile(target, "Tree", file));
    write("not xml at all");
    EXPECT_FALSE(LoadXObjectFromFile(target, "Tree", file));
    write(good);
    // The file is whole again; only the expected root name differs.
    EXPECT_FALSE(LoadXObjectFromFile(target, "OtherRoot", file));
    EXPECT_FALSE(LoadXObjectFromFile(target, "Tree", home.Path() + "missing.xml"));

    std::string badNumber = good;
    const size_t at = badNumber.find("Id=\"");
    ASSERT_NE(at, std::string::npos);
    // Replaces the opening of the attribute and the first digit of its number. The XML stays well
    // formed, so the fault is met only when the value is read.
    badNumber.replace(at, 5, "Id=\"z");
    write(badNumber);
    // Broken XML, another root name and a missing file answer false, but a bad value in sound XML
    // throws, so a caller has to be ready for both.
    EXPECT_THROW(LoadXObjectFromFile(target, "Tree", file), EConvertError);

    // A root with nothing inside leaves the object as it is.
    write("<?xml version=\"1.0\"?><Tree/>");
    TTestGroup untouched;
    untouched.Caption = "same";
    EXPECT_TRUE(LoadXObjectFromFile(untouched, "Tree", file));
    EXPECT_EQ(untouched.Caption, "same");
}

TEST(XObjects, DeeplyNestedFilesFailCleanly) {
    test::TestHome home;
    const std::string file = home.Path() + "Deep.xml";
    // Groups nested Levels deep: each group and its Groups list is one load
    // level, so 128 groups reach 255 levels and 129 reach 257.
    const auto writeNested = [&](int levels) {
        std::string text = "<?xml version=\"1.0\"?><Tree>";
        // The outermost group stands directly under the root; each further one is wrapped in a
        // list element that carries the property name Groups.
        for (int i = 0; i < levels; ++i)
            text += std::string(i == 0 ? "" : "<TestGroupList Name=\"Groups\">") + "<TestGroup Caption=\"" +
                    std::to_string(i) + "\">";
        // Closes from the innermost outwards, in the mirrored order of the loop above.
        for (int i = levels - 1; i >= 0; --i)
            text += std::string("</TestGroup>") + (i == 0 ? "" : "</TestGroupList>");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text << "</Tree>";
    };
    // Counts the given group as 1 and follows the first sub-group of each level in a loop, which
    // is enough because writeNested puts one group in each list.
    const auto depthOf = [](const TTestGroup& group) {
        int depth = 1;
        for (const TTestGroup* g = &group; g->Groups->Count() > 0; g = g->Groups->Items(0))
            ++depth;
        return depth;
    };
    // 128 is the deepest file accepted. Each further group adds two levels, so the count steps
    // from 255 to 257 and never meets the limit of 256 itself.
    for (const int levels : {1, 128}) {
        writeNested(levels);
        TTestGroup tree;
        ASSERT_TRUE(LoadXObjectFromFile(tree, "Tree", file)) << levels;
        EXPECT_EQ(depthOf(tree), levels);
    }
    // 129 is the first depth refused; 100000 shows that reading ends at the limit however much
    // deeper the file goes.
    for (const int levels : {129, 100000}) {
        writeNested(levels);
        TTestGroup tree;
        try {
            LoadXObjectFromFile(tree, "Tree", file);
            ADD_FAILURE() << levels << " levels loaded";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "The XML data is nested more than 256 elements deep and cannot be loaded.");
        }
        // What was read stays a sound tree, and the next load works.
        EXPECT_LE(depthOf(tree), 129);
        writeNested(3);
        // Loaded over what the refused load left behind: the Groups element clears the old list
        // first, so the depth is 3 and nothing of the deep tree remains.
        ASSERT_TRUE(LoadXObjectFromFile(tree, "Tree", file));
        EXPECT_EQ(depthOf(tree), 3);
    }
}

TEST(XObjects, FailedSaveLeavesTheOldFile) {
    test::TestHome home;
    const std::string file = home.Path() + "Pair.xml";
    TTestPair pair;
    pair.Tail = 1;
    ASSERT_TRUE(SaveXObjectToFile(pair, "Pair", file));
    pair.Tail = 2;
    pair.First.FailSave = true;
    // By now the object holds Tail 2, but a save that answers false must not replace the file, so
    // the load below still finds 1.
    EXPECT_FALSE(SaveXObjectToFile(pair, "Pair", file));
    TTestPair loaded;
    ASSERT_TRUE(LoadXObjectFromFile(loaded, "Pair", file));
    EXPECT_EQ(loaded.Tail, 1);
    EXPECT_FALSE(SaveXObjectToFile(pair, "Pair", home.Path() + "no/such/folder/x.xml"));
}
