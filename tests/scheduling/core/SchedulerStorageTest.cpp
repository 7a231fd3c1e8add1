// The calendar model: typed, nullable custom fields by name and order; the
// storage's notifications with the flag that refuses a change; update and
// edit brackets; copying resources and settings; the global labels and the
// replaceable texts.
#include <gtest/gtest.h>

#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulerStorage.h"
#include "scheduling/core/SchedulerTexts.h"

namespace torvane::test {
namespace {

TSchedulerResource Resource(std::int32_t id, const std::string& name) {
    TSchedulerResource resource;
    resource.Id = id;
    resource.Name = name;
    return resource;
}

// Each test gets a fresh fixture, and so a storage of its own with no events. The fields are
// defined in SetUp before an event can be added. Handlers set on storage_ often capture counters
// of the test body by reference, so nothing may change storage_ after the body has ended, for
// example in a TearDown.
class SchedulerStorageTest : public ::testing::Test {
protected:
    void SetUp() override { DefineAppointmentFields(storage_); }

    // Adds an event from 9:00 to 12:00 on one day, as a TDateTime keeps the time as a fraction of
    // the day: 0.375 * 24 = 9 and 0.5 * 24 = 12. The pointer comes straight from AddEvent and is
    // null when OnEventInserted refuses, so tests that install such a handler check it first.
    TSchedulerEvent* Add(const std::string& caption, std::vector<std::int32_t> bays = {}) {
        TSchedulerEventData data;
        data.Caption = caption;
        data.Start = 46000.375;
        data.Finish = 46000.5;
        data.ResourceIds = std::move(bays);
        return storage_.AddEvent(data);
    }

    TSchedulerStorage storage_;
};

TEST_F(SchedulerStorageTest, AppointmentFieldsAreTheSeventeenInTheirOrder) {
    const std::vector<std::string> expected = {"WordOrderId", "InstallId",     "Make",        "Model",    "Year",
                                               "BodyType",    "TrimLevel",     "Chassis",     "Color",    "VINNumber",
                                               "Odometer",    "License",       "StockNumber", "RONumber", "Notes",
                                               "CustomerId",  "EventScheduled"};
    std::vector<std::string> names;
    for (const TCustomFieldDef& field : storage_.CustomFields())
        names.push_back(field.Name);
    EXPECT_EQ(names, expected);
    // Fields are also reached by position, so their order counts as much as their names: index 1
    // is InstallId and index 7 is Chassis.
    EXPECT_EQ(storage_.CustomFields()[1].Type, TCustomFieldType::Integer);
    EXPECT_EQ(storage_.CustomFields()[7].Type, TCustomFieldType::Boolean);
    // SetUp has already defined the fields once. Were the second call to append, the size would be
    // 34.
    DefineAppointmentFields(storage_);
    EXPECT_EQ(storage_.CustomFields().size(), 17u) << "defining again starts from no fields";
}

TEST_F(SchedulerStorageTest, CustomValuesAreTypedAndNullable) {
    TSchedulerEvent* event = Add("Alarm");
    // A field that was never set holds monostate, which is how null is told apart from 0 or false.
    // CustomInteger turns that null into the fallback passed by the caller, here -1.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(event->GetCustomFieldValue("InstallId")));
    EXPECT_EQ(event->CustomInteger("InstallId", -1), -1);
    // Written as "installid" and read back as "InstallId": the lookup of a field name ignores
    // case.
    event->SetCustomFieldValue("installid", std::int32_t{42});
    event->SetCustomFieldValue("WordOrderId", std::string("1A-77"));
    event->SetCustomFieldValue("Chassis", true);
    EXPECT_EQ(event->CustomInteger("InstallId"), 42);
    EXPECT_EQ(event->CustomText("WordOrderId"), "1A-77");
    EXPECT_TRUE(event->CustomBoolean("Chassis"));
    // A default TCustomValue holds monostate, so writing it sets the field back to null.
    event->SetCustomFieldValue("InstallId", TCustomValue{});
    EXPECT_TRUE(std::holds_alternative<std::monostate>(event->GetCustomFieldValue("InstallId")));

    // A text is not converted, even when its characters would read as a number; the alternative
    // held by the variant has to fit the type of the field.
    EXPECT_THROW(event->SetCustomFieldValue("Year", std::string("2012")), EConvertError);
    // An unknown name is treated differently by the two directions: writing raises, while reading
    // gives null. A misspelt name in a read therefore looks just like an unset field.
    EXPECT_THROW(event->SetCustomFieldValue("NoSuchField", true), Exception);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(event->GetCustomFieldValue("NoSuchField")));
}

TEST_F(SchedulerStorageTest, HandledRefusesEachKindOfChange) {
    // Setting handled to true refuses the insert. AddEvent then returns null and the event is not
    // counted, so of the two events added here one remains.
    storage_.OnEventInserted = [](TSchedulerEvent& event, bool& handled) { handled = event.Data().Caption == "no"; };
    EXPECT_EQ(Add("no"), nullptr);
    TSchedulerEvent* kept = Add("yes");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(storage_.EventCount(), 1);

    int modified = 0;
    storage_.OnEventModified = [&](TSchedulerEvent&, bool& handled) {
        ++modified;
        handled = true;
    };
    // The three setters only gather changes; OnEventModified is raised by EndEditing. Its refusal
    // has to take back the whole bracket, the custom value as well as the caption and the state.
    kept->BeginEditing();
    kept->SetCaption("changed");
    kept->SetState(3);
    kept->SetCustomFieldValue("Make", std::string("Saab"));
    kept->EndEditing();
    EXPECT_EQ(modified, 1) << "one notification for the bracket";
    EXPECT_EQ(kept->Data().Caption, "yes") << "the event returns to what it was";
    EXPECT_EQ(kept->Data().State, 0);
    EXPECT_EQ(kept->CustomText("Make"), "");

    // The counter goes from 1 to 2 because a lone setter opens and closes a bracket itself, and
    // that bracket is refused and undone in the same way.
    kept->SetLocation("Bay door");
    EXPECT_EQ(modified, 2) << "a setter outside a bracket is its own bracket";
    EXPECT_EQ(kept->Data().Location, "");

    // This handler refuses whatever it is given, so it has to go before the caption can change.
    // The second SetCaption repeats the value of the first.
    storage_.OnEventModified = nullptr;
    kept->SetCaption("");
    kept->SetCaption("");
    // A refused delete returns false and leaves the event in place, so the same pointer can be
    // passed again below. Once a delete has succeeded the pointer is not used any more.
    storage_.OnEventDeleted = [](TSchedulerEvent&, bool& handled) { handled = true; };
    EXPECT_FALSE(storage_.DeleteEvent(kept));
    EXPECT_EQ(storage_.EventCount(), 1);
    storage_.OnEventDeleted = nullptr;
    EXPECT_TRUE(storage_.DeleteEvent(kept));
    EXPECT_EQ(storage_.EventCount(), 0);
}

TEST_F(SchedulerStorageTest, AnUnchangedBracketRaisesNothingAndUpdatesGatherChanges) {
    TSchedulerEvent* event = Add("Remote start");
    int modified = 0;
    int changed = 0;
    storage_.OnEventModified = [&](TSchedulerEvent&, bool&) { ++modified; };
    const TChangeSubscription listening = storage_.ListenToChanges([&] { ++changed; });
    // The caption is the one the event already has. The end of a bracket compares the data, and
    // without a difference neither the handler nor the listeners are called.
    event->SetCaption("Remote start");
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(changed, 0);

    // Only the change notification is held back by the update bracket. The two captions still
    // raise OnEventModified once each, which gives 2, and the insert is not counted there as it
    // goes to OnEventInserted. The three changes reach the listener as a single call from
    // EndUpdate.
    storage_.BeginUpdate();
    event->SetCaption("A");
    event->SetCaption("B");
    Add("C");
    EXPECT_EQ(changed, 0);
    storage_.EndUpdate();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(modified, 2);
}

// Posting stores a new event through Modified, once, with the confirmed data,
// whether the post adds the event or it was pending since its editor opened;
// a refusal leaves nothing behind and raises no Deleted.
TEST_F(SchedulerStorageTest, PostingANewEventRaisesModifiedOnceOrRemovesItWhenRefused) {
    // refusedBy names the notification whose handler refuses; when it is empty, none does.
    // raisedByPost lists in order what PostEvent alone raises, without what opening a pending
    // event raised before it.
    struct Case {
        const char* name;
        bool pendingFirst;
        std::string refusedBy;
        std::vector<std::string> raisedByPost;
    };
    // An insert that is refused ends there, with neither Modified nor Changed. When Modified is
    // refused the event has already been added and must be taken out again, so Changed still
    // follows, but Deleted does not.
    const Case cases[] = {
        {"added by the post", false, "", {"Inserted confirmed", "Modified confirmed", "Changed"}},
        {"pending", true, "", {"Modified confirmed", "Changed"}},
        {"insert refused", false, "Inserted", {"Inserted confirmed"}},
        {"post refused", false, "Modified", {"Inserted confirmed", "Modified confirmed", "Changed"}},
        {"pending, post refused", true, "Modified", {"Modified confirmed", "Changed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSchedulerStorage storage;
        DefineAppointmentFields(storage);
        std::vector<std::string> raised;
        // Builds one handler for each kind of notification. The kind is captured by value because
        // the handler runs long after the parameter of note is gone; raised and c last for the
        // whole pass of the loop and can be held by reference. The caption is read while the
        // handler runs, so the record shows which data the event had at that moment, "blank" or
        // "confirmed".
        auto note = [&](const std::string& kind) {
            return [&raised, &c, kind](TSchedulerEvent& event, bool& handled) {
                raised.push_back(kind + " " + event.Data().Caption);
                handled = c.refusedBy == kind;
            };
        };
        storage.OnEventInserted = note("Inserted");
        storage.OnEventModified = note("Modified");
        storage.OnEventDeleted = note("Deleted");
        const TChangeSubscription listening = storage.ListenToChanges([&] { raised.push_back("Changed"); });

        TSchedulerEventData confirmed;
        confirmed.Caption = "confirmed";
        TSchedulerEvent* posted = nullptr;
        if (c.pendingFirst) {
            TSchedulerEventData blank;
            blank.Caption = "blank";
            // Adding a pending event raises Inserted with the provisional data and tells the
            // listeners, but not Modified, which waits for the post.
            TSchedulerEvent* pending = storage.AddPendingEvent(blank);
            ASSERT_NE(pending, nullptr);
            EXPECT_TRUE(pending->Pending());
            EXPECT_EQ(raised, (std::vector<std::string>{"Inserted blank", "Changed"})) << "pending: nothing stored";
            // Cleared so that the comparison below sees only what the post raises.
            raised.clear();
            // The confirmed data replaces the provisional data before Modified is raised, so its
            // handler sees "confirmed". After a refusal the event is gone, and pending must not be
            // used again.
            posted = storage.PostEvent(*pending, confirmed);
        } else {
            posted = storage.PostEvent(confirmed);
        }
        EXPECT_EQ(raised, c.raisedByPost);
        if (c.refusedBy.empty()) {
            ASSERT_NE(posted, nullptr);
            EXPECT_EQ(storage.EventCount(), 1);
            EXPECT_FALSE(posted->Pending());
            EXPECT_EQ(posted->Data().Caption, "confirmed");
            // The confirmed data was built without custom values; the stored event still has one
            // slot for each defined field.
            EXPECT_EQ(posted->Data().CustomValues.size(), storage.CustomFields().size());
            // A successful post ends the pending state, and an event that is not pending cannot be
            // posted.
            EXPECT_THROW(storage.PostEvent(*posted, confirmed), Exception) << "posted only once";
        } else {
            EXPECT_EQ(posted, nullptr);
            EXPECT_EQ(storage.EventCount(), 0);
        }
    }
}

// A handler that raises after refusing (the service said no) undoes the
// change as a refusal does and its error passes on; one that raises after
// the change was stored keeps it. A handler that edits the event itself
// does not change what a refusal returns to.
TEST_F(SchedulerStorageTest, AHandlerThatRaisesUndoesTheChangeOnlyWhenItRefused) {
    struct Case {
        const char* name;
        bool refuse;
        bool editsEvent;
    };
    const Case cases[] = {
        {"refused, then raised", true, false},
        {"refused after editing the event, then raised", true, true},
        {"stored, then raised", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSchedulerStorage storage;
        DefineAppointmentFields(storage);
        TSchedulerEventData data;
        data.Caption = "stored";
        TSchedulerEvent* event = storage.AddEvent(data);
        ASSERT_NE(event, nullptr);
        bool inHandler = false;
        // The edit made inside the handler can raise this same notification again. With inHandler
        // set, the nested call returns before it edits, refuses or throws, so the inner edit is
        // accepted and there is no endless recursion.
        storage.OnEventModified = [&](TSchedulerEvent& changed, bool& handled) {
            if (inHandler)
                return;
            inHandler = true;
            if (c.editsEvent)
                changed.SetCustomFieldValue("InstallId", 7);
            inHandler = false;
            // The flag has to be set before the throw. The storage looks at it while the exception
            // passes, and that value alone decides whether the change is undone or kept.
            handled = c.refuse;
            throw Exception("The server could not be reached.");
        };
        EXPECT_THROW(event->SetCaption("moved"), Exception);
        EXPECT_EQ(event->Data().Caption, c.refuse ? "stored" : "moved");
        if (c.refuse) {
            // The 7 was written by the handler during the notification. The refusal returns to the
            // data from before SetCaption, so that value has to vanish too, and the fallback 0 is
            // read.
            EXPECT_EQ(event->CustomInteger("InstallId", 0), 0);
        }

        // A new event whose post raises: gone when refused, kept otherwise.
        TSchedulerEventData fresh;
        // The event added at the top counts as 1. The new one makes it 2 only when the handler did
        // not refuse, even though PostEvent throws in both cases and returns no pointer.
        fresh.Caption = "new";
        EXPECT_THROW(storage.PostEvent(fresh), Exception);
        EXPECT_EQ(storage.EventCount(), c.refuse ? 1 : 2);
    }
}

TEST_F(SchedulerStorageTest, EveryListenerHearsEachChangeAndARefreshWhileSubscribed) {
    int first = 0;
    int second = 0;
    TChangeSubscription firstListening = storage_.ListenToChanges([&] { ++first; });
    const TChangeSubscription secondListening = storage_.ListenToChanges([&] { ++second; });
    // The insert and the refresh call each listener once, which makes 2. After the first one
    // cancels, the next refresh raises only the second counter, to 3.
    Add("Remote start");
    storage_.Refresh();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
    firstListening.Cancel();
    storage_.Refresh();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 3);

    // A subscription that outlives its storage ends quietly.
    auto gone = std::make_unique<TSchedulerStorage>();
    TChangeSubscription late = gone->ListenToChanges([] {});
    gone.reset();
    // The storage is already destroyed here, so Cancel must manage without it.
    late.Cancel();
}

TEST_F(SchedulerStorageTest, CopyingTakesFieldsResourcesAndSettingsButNoEvents) {
    storage_.AddResource(Resource(4, "Bay 4"));
    storage_.AddResource(Resource(9, "Bay 9"));
    storage_.SetSupportsReminders(false);
    Add("stays here", {4});

    // This storage has no custom fields, and its own event is added before the copy. The copy must
    // therefore give the existing event its 17 slots as well as define the fields, and must leave
    // the event itself in place.
    TSchedulerStorage other;
    TSchedulerEventData own;
    own.Caption = "own";
    other.AddEvent(own);
    storage_.CopyResourcesAndSettingsTo(other);
    EXPECT_EQ(other.CustomFields().size(), 17u);
    ASSERT_EQ(other.Resources().size(), 2u);
    EXPECT_EQ(other.Resources()[1].Name, "Bay 9");
    EXPECT_FALSE(other.SupportsReminders());
    ASSERT_EQ(other.EventCount(), 1);
    EXPECT_EQ(other.Event(0)->Data().Caption, "own");
    EXPECT_EQ(other.Event(0)->Data().CustomValues.size(), 17u);
}

TEST(SchedulerLabels, ElevenDefaultsWithTheJobCategoryColoursFirst) {
    TEventLabels labels;
    ASSERT_EQ(labels.Count(), 11);
    // Only the first seven of the eleven labels have their colours checked.
    const std::int32_t colours[] = {kDefaultLabelColor,      LabelRgb(252, 150, 132), LabelRgb(132, 158, 228),
                                    LabelRgb(164, 222, 100), LabelRgb(228, 230, 212), LabelRgb(252, 182, 116),
                                    LabelRgb(132, 238, 244)};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(labels.Item(i).Color, colours[i]) << i;
    // LabelRgb puts red in the lowest byte: 252 + 150 * 256 + 132 * 65536 = 8689404, the colour of
    // the label at index 1.
    EXPECT_EQ(labels.IndexOfColor(8689404), 1) << "the colour value appointments store";
    labels.SetCaption(1, "Audio");
    // Index 10 is the last of the eleven. Once it is deleted the valid indexes end at 9, so
    // Item(10) raises.
    labels.Delete(10);
    EXPECT_EQ(labels.Item(1).Caption, "Audio");
    EXPECT_EQ(labels.Count(), 10);
    EXPECT_THROW(labels.Item(10), Exception);
}

TEST(SchedulerTexts, AReplacedTextShowsUntilReset) {
    EXPECT_EQ(SchedulerText(TSchedulerTextId::StateBusyMenu), "&Busy");
    // The menu text and the plain text of a state have separate ids, so replacing one leaves the
    // other alone.
    ReplaceSchedulerText(TSchedulerTextId::StateBusyMenu, "On Site");
    EXPECT_EQ(SchedulerText(TSchedulerTextId::StateBusyMenu), "On Site");
    EXPECT_EQ(SchedulerText(TSchedulerTextId::StateBusy), "Busy");
    // The replacements are global to the process. Without the reset they would show up in tests
    // that run later.
    ResetSchedulerTexts();
    EXPECT_EQ(SchedulerText(TSchedulerTextId::StateBusyMenu), "&Busy");
}

} // namespace
} // namespace torvane::test
