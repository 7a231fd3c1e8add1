/*
 * Checks the registry helpers against a real TRegistry: typed readers that fall back to a default,
 * a font writer, and the two bulk deletes. The helpers work on whichever key the registry object
 * has open, so each test starts from a small struct that opens a test key.
 */
#include <gtest/gtest.h>

#include "tests/support/TestHome.h"
#include "utils/kbxRegFuncs.h"

using namespace torvane;

namespace {
// Member order matters: home is built before reg and destroyed after it, so the registry object
// lives entirely within the test home.
struct OpenKey {
    test::TestHome home;
    TRegistry reg;
    OpenKey() { EXPECT_TRUE(reg.OpenKey("\\Software\\Test", true)); }
};
} // namespace

TEST(kbxRegFuncs, ReadersGiveDefaultOnWrongTypeOrSize) {
    OpenKey k;
    k.reg.WriteString("Sz12", "12");
    k.reg.WriteString("Empty", "");
    // The explicit length 5 keeps the bytes after the NUL, which a plain literal would drop; the
    // reader stops at the NUL and returns "ab".
    k.reg.WriteRaw("WithNul", REG_SZ, std::string("ab\0cd", 5));
    k.reg.WriteInteger("Dword", 5);
    k.reg.WriteRaw("AllOnes", REG_DWORD, std::string("\xFF\xFF\xFF\xFF", 4));
    k.reg.WriteInteger("Zero", 0);
    k.reg.WriteBinaryData("Bin4", std::string(4, '\0'));
    k.reg.WriteBinaryData("Bin9", std::string(9, '\0'));
    k.reg.WriteFloat("Bin8", 1.25);

    EXPECT_EQ(ReadIntegerDef(k.reg, "Sz12", 3), 3);
    EXPECT_EQ(ReadStringDef(k.reg, "Dword", "def"), "def");
    EXPECT_EQ(ReadStringDef(k.reg, "Empty", "def"), "");
    EXPECT_EQ(ReadStringDef(k.reg, "WithNul", "def"), "ab");
    EXPECT_EQ(ReadStringDef(k.reg, "Missing", "def"), "def");
    // A nonzero DWORD counts as true, and the same four 0xFF bytes read as a signed integer give
    // -1.
    EXPECT_TRUE(ReadBoolDef(k.reg, "AllOnes", false));
    EXPECT_EQ(ReadIntegerDef(k.reg, "AllOnes", 0), -1);
    EXPECT_FALSE(ReadBoolDef(k.reg, "Zero", true));
    EXPECT_TRUE(ReadBoolDef(k.reg, "Sz12", true));
    // A float needs exactly 8 bytes: 4 and 9 both yield the default 9.0.
    EXPECT_DOUBLE_EQ(ReadFloatDef(k.reg, "Bin4", 9.0), 9.0);
    EXPECT_DOUBLE_EQ(ReadFloatDef(k.reg, "Bin9", 9.0), 9.0);
    EXPECT_DOUBLE_EQ(ReadFloatDef(k.reg, "Bin8", 9.0), 1.25);
}

TEST(kbxRegFuncs, WriteFontWritesEightValuesInOrder) {
    OpenKey k;
    TFont font;
    font.CharSet = 0;
    font.Color = 0x00FF0000;
    font.Name = "Arial";
    font.Size = 10;
    font.Style = fsBold | fsStrikeOut;
    WriteFont(k.reg, "Grid", font);
    EXPECT_EQ(k.reg.GetValueNames(), (std::vector<std::string>{"Grid.Font.CharSet", "Grid.Font.Color", "Grid.Font.Name",
                                                               "Grid.Font.Size", "Grid.Font.Bold", "Grid.Font.Italic",
                                                               "Grid.Font.Underline", "Grid.Font.StrikeOut"}));
    EXPECT_EQ(k.reg.ReadString("Grid.Font.Name"), "Arial");
    EXPECT_EQ(k.reg.ReadInteger("Grid.Font.Bold"), 1);
    EXPECT_EQ(k.reg.ReadInteger("Grid.Font.Italic"), 0);
    EXPECT_EQ(k.reg.ReadInteger("Grid.Font.StrikeOut"), 1);
}

TEST(kbxRegFuncs, DeleteAllSubKeysKeepsOwnValues) {
    OpenKey k;
    k.reg.WriteString("Own", "kept");
    ASSERT_TRUE(k.reg.OpenKey("One\\Nested\\Deeper", true));
    k.reg.CloseKey();
    ASSERT_TRUE(k.reg.OpenKey("\\Software\\Test\\Two", true));
    k.reg.CloseKey();
    // Opening the subkeys moved the current key, so the parent is reopened before its children are
    // deleted.
    ASSERT_TRUE(k.reg.OpenKey("\\Software\\Test", false));
    DeleteAllSubKeys(k.reg);
    EXPECT_FALSE(k.reg.HasSubKeys());
    EXPECT_EQ(k.reg.ReadString("Own"), "kept");
    EXPECT_FALSE(k.reg.KeyExists("\\Software\\Test\\One\\Nested"));

    DeleteAllValues(k.reg);
    EXPECT_TRUE(k.reg.GetValueNames().empty());
    EXPECT_TRUE(k.reg.HasCurrentKey());
}
