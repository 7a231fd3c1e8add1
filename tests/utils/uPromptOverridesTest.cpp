/*
 * Checks the list of prompts whose remembered answers can be reset, first in memory and then
 * against the registry. An item finds its key path through the list that owns it, and Reset writes
 * -1 there directly. A settings object keeps its own copy of the values and saves it when
 * destroyed, so the last two tests show that a reset has to reach that copy too.
 */
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "tests/support/TestHome.h"
#include "tests/utils/ProgramKeyValues.h"
#include "utils/kbxSettings.h"
#include "utils/uPromptOverrides.h"

using namespace torvane;

namespace {
// The 32-bit form of -1 has all bits set, so these four bytes read the same in either byte order.
const std::string kMinusOne("\xFF\xFF\xFF\xFF", 4); // REG_DWORD -1
} // namespace

TEST(uPromptOverrides, RegisterFindsNamesWithoutCaseAndKeepsTheFirstMessage) {
    TPromptOverrideList list;
    TPromptOverride* first = list.FindOrAdd("DeleteAppointment", "Prompt before deleting an appointment.");
    // The value set here shows further down that a second FindOrAdd returns the existing item with
    // its answer untouched.
    first->SetValue(2);
    list.FindOrAdd("UpdateAddress", "Save updated address information to customer.")->SetValue(1);

    TPromptOverride* again = list.FindOrAdd("deleteappointment", "Another message.");
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->Message(), "Prompt before deleting an appointment.");
    EXPECT_EQ(again->Name(), "DeleteAppointment");
    EXPECT_EQ(again->Value(), 2);
    EXPECT_EQ(again->Owner(), &list);

    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.IndexOf("UPDATEADDRESS"), 1);
    EXPECT_EQ(list.IndexOf("PrintPrices"), -1);
    EXPECT_EQ(list.IndexOf(" UpdateAddress"), -1); // names are not trimmed
    EXPECT_EQ(list.GetItem(1)->Name(), "UpdateAddress");
}

TEST(uPromptOverrides, AddGivesAnEmptyOwnedItem) {
    TPromptOverrideList list;
    TPromptOverride* item = list.Add();
    EXPECT_EQ(item->Owner(), &list);
    EXPECT_EQ(item->Name(), "");
    EXPECT_EQ(item->Message(), "");
    EXPECT_EQ(item->Value(), 0);
    EXPECT_EQ(list.GetItem(0), item);
    try {
        list.GetItem(1);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (1)");
    }
}

TEST(uPromptOverrides, ResetCreatesTheKeyAndWritesMinusOne) {
    test::TestHome home;
    TPromptOverrideList list;
    list.SetKeyPath(kPath);
    TPromptOverride* prompt = list.FindOrAdd("PrintPayment", "Print a payment receipt.");
    // The key must be absent at this point, so that its presence afterwards is the work of Reset.
    ASSERT_FALSE(TRegistry().KeyExists(kPath));

    prompt->Reset();
    TRegValue value = Stored("PrintPayment");
    EXPECT_EQ(value.Type, REG_DWORD);
    EXPECT_EQ(value.Data, kMinusOne);

    // A remembered answer of another type is replaced by REG_DWORD -1.
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kPath, false));
        reg.WriteString("PrintPayment", "1");
    }
    prompt->Reset();
    value = Stored("PrintPayment");
    EXPECT_EQ(value.Type, REG_DWORD);
    EXPECT_EQ(value.Data, kMinusOne);
}

TEST(uPromptOverrides, ResetWithoutKeyPathWritesNothing) {
    test::TestHome home;
    TPromptOverrideList list;
    // Without a key path there is nowhere to write, and the call does nothing instead of failing.
    list.FindOrAdd("PrintPayment", "Print a payment receipt.")->Reset();
    EXPECT_FALSE(TRegistry().KeyExists("Software"));
}

TEST(uPromptOverrides, ResetAloneIsOverwrittenByTheStoresCachedAnswer) {
    test::TestHome home;
    TPromptOverrideList list;
    list.SetKeyPath(kPath);
    TPromptOverride* prompt = list.FindOrAdd("DeleteAppointment", "Prompt before deleting an appointment.");
    {
        TkbxSettings settings;
        settings.SetPath(kPath);
        settings.WriteInteger("DeleteAppointment", 0); // the user chose to remember "no"
        // Goes straight to the registry, while the settings object still holds 0. When that object
        // saves at the end of the block, its 0 replaces the -1, which is the four zero bytes found
        // below.
        prompt->Reset();
        EXPECT_EQ(Stored("DeleteAppointment").Data, kMinusOne);
    } // the store saves on destruction
    EXPECT_EQ(Stored("DeleteAppointment").Data, std::string(4, '\0'));
}

TEST(uPromptOverrides, ResetWithTheStoreWriteAsksInThisRunAndTheNext) {
    test::TestHome home;
    TPromptOverrideList list;
    list.SetKeyPath(kPath);
    list.FindOrAdd("DeleteAppointment", "Prompt before deleting an appointment.")->SetValue(2);
    list.FindOrAdd("ChangeInstallers", "Prompt to adjust installers for a rescheduled appointment.")->SetValue(2);
    {
        TkbxSettings settings;
        settings.SetPath(kPath);
        settings.WriteInteger("DeleteAppointment", 0);
        settings.WriteInteger("ChangeInstallers", 1);
        // Puts 0 and 1 into the registry first, so the reset has remembered answers to replace
        // there as well as in the settings object.
        settings.Save();
        // Resetting all prompts, as the options page does.
        for (int i = 0; i < list.GetCount(); ++i) {
            // Both steps are needed: Reset changes the registry, and WriteInteger changes the held
            // value that would otherwise be saved over it.
            list.GetItem(i)->Reset();
            settings.WriteInteger(list.GetItem(i)->Name(), -1);
        }
        // The default of 7 tells a stored -1 from a missing value.
        EXPECT_EQ(settings.ReadInteger("DeleteAppointment", 7), -1);
    }
    // Created after the first settings object has saved and gone, so it reads what a new run of
    // the program would find.
    TkbxSettings nextRun;
    nextRun.SetPath(kPath);
    EXPECT_EQ(nextRun.ReadInteger("DeleteAppointment", 7), -1);
    EXPECT_EQ(nextRun.ReadInteger("ChangeInstallers", 7), -1);
    // A prompt read as a Boolean setting takes REG_DWORD -1 as true.
    EXPECT_TRUE(nextRun.ReadBool("DeleteAppointment", false));
}
