// The desk's plain rules: bay pictures and names, bay-id texts read as far as
// they are valid, and the shop's options as the calendar shows them.
#include <gtest/gtest.h>

#include "scheduling/core/SchedulerTexts.h"
#include "scheduling/core/SchedulingRules.h"

namespace torvane::test {
namespace {

TSchedulerResource NamedBay(std::int32_t id, const std::string& name) {
    TSchedulerResource resource;
    resource.Id = id;
    resource.Name = name;
    return resource;
}

TEST(SchedulingRules, BayPicturesByTheBaysImageIndex) {
    // Image indexes 1 to 7 have pictures of their own, which follow no fixed offset: 1 gives 78
    // but 2 gives 98. Whatever lies outside that range, negative values included, falls back to
    // 77.
    const std::pair<int, int> cases[] = {{1, 78},  {2, 98}, {3, 103}, {4, 106}, {5, 107}, {6, 108},
                                         {7, 109}, {0, 77}, {8, 77},  {-1, 77}, {100, 77}};
    for (const auto& [bayImage, picture] : cases)
        EXPECT_EQ(BayImageIndex(bayImage), picture) << bayImage;
}

TEST(SchedulingRules, ABayWithoutCaptionIsNamedByItsPosition) {
    EXPECT_EQ(BayResourceName("", 3), "Install Bay #3");
    EXPECT_EQ(BayResourceName("Tint booth", 3), "Tint booth");
    hvInstallBay bay;
    bay.BayId = 12;
    bay.ImageIndex = 4;
    // The second argument is the position, and it is the position that goes into the name, not the
    // id: bay 12 at position 1 becomes "Install Bay #1". Its image index 4 is turned into picture
    // 106 on the way.
    const TSchedulerResource resource = BayResource(bay, 1);
    EXPECT_EQ(resource.Id, 12);
    EXPECT_EQ(resource.Name, "Install Bay #1");
    EXPECT_EQ(resource.ImageIndex, 106);
}

TEST(SchedulingRules, BayIdTextsSkipPiecesThatAreNoIntegers) {
    struct TCase {
        const char* Text;
        std::vector<std::int32_t> Ids;
    };
    // A piece counts as a whole or not at all: "4x" is dropped, not read as 4. Signs are accepted,
    // a number too large for 32 bits is skipped, and repeated ids stay. As blanks are removed
    // first, "1 2" becomes 12.
    const TCase cases[] = {
        {"", {}},      {"3,5", {3, 5}},       {" 3, a,5", {3, 5}},    {"1 2,3", {12, 3}}, // blanks go before the split
        {",,7,", {7}}, {"4x,-2,+6", {-2, 6}}, {"99999999999,8", {8}}, {"5,5", {5, 5}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ParseBayIds(c.Text), c.Ids) << '"' << c.Text << '"';
}

TEST(SchedulingRules, BayIdsToNamesFollowsTheIdsAndSkipsUnknownOnes) {
    const std::vector<TSchedulerResource> resources = {NamedBay(5, "Five"), NamedBay(3, "Three")};
    // The names come in the order of the ids, though Five stands first among the resources. A
    // repeated id repeats its name, and an id without a resource, such as 9, leaves no gap.
    EXPECT_EQ(BayIdsToNames(" 3, a,5", resources), "Three, Five");
    EXPECT_EQ(BayIdsToNames("3,9,3", resources), "Three, Three");
    EXPECT_EQ(BayIdsToNames("9", resources), "");
}

TEST(SchedulingRules, EventBayIdsFollowTheResourceOrder) {
    TSchedulerStorage storage;
    storage.AddResource(NamedBay(5, "Five"));
    storage.AddResource(NamedBay(3, "Three"));
    storage.AddResource(NamedBay(8, "Eight"));
    TSchedulerEvent* event = storage.AddEvent({});
    EXPECT_EQ(EventBayIds(storage, *event), "");
    // Unlike ParseBayIds, adding to an event drops repeats: "3, 5,3,x" leaves 3 and 5. Reading
    // them back walks the storage's resources (5, 3, 8) and keeps those the event has, hence
    // "5,3".
    AddEventBayIds(*event, "3, 5,3,x");
    EXPECT_EQ(event->Data().ResourceIds, (std::vector<std::int32_t>{3, 5})) << "each id once";
    EXPECT_EQ(EventBayIds(storage, *event), "5,3");
}

TEST(SchedulingRules, SundayAndTheSystemGiveTheSystemsFirstDay) {
    // Both swSystem and swSunday map to System, so an explicit Sunday follows whatever first day
    // the system uses.
    const std::pair<hvStartOfWeek, TFirstDayOfWeek> cases[] = {
        {swSystem, TFirstDayOfWeek::System},       {swSunday, TFirstDayOfWeek::System},
        {swMonday, TFirstDayOfWeek::Monday},       {swTuesday, TFirstDayOfWeek::Tuesday},
        {swWednesday, TFirstDayOfWeek::Wednesday}, {swThursday, TFirstDayOfWeek::Thursday},
        {swFriday, TFirstDayOfWeek::Friday},       {swSaturday, TFirstDayOfWeek::Saturday},
    };
    for (const auto& [option, day] : cases)
        EXPECT_EQ(FirstDayOfWeekFor(option), day) << static_cast<int>(option);
}

TEST(SchedulingRules, WorkDaysAreExactlyTheFlaggedDays) {
    hvWorkDays days;
    days.Sunday = true;
    days.Wednesday = true;
    days.Saturday = true;
    const TWeekDays set = WorkDaysFor(days);
    EXPECT_TRUE(set.Has(TWeekDay::Sunday));
    EXPECT_FALSE(set.Has(TWeekDay::Monday));
    EXPECT_TRUE(set.Has(TWeekDay::Wednesday));
    EXPECT_TRUE(set.Has(TWeekDay::Saturday));
    // Sunday is bit 0, Wednesday bit 3 and Saturday bit 6: 1 + 8 + 64 = 73. Comparing all the bits
    // also covers the days not asked for one by one.
    EXPECT_EQ(set.Bits, 0b1001001);
}

TEST(SchedulingRules, EmptyCaptionsKeepLabelsAndStateTexts) {
    TEventLabels labels;
    hvSchedulingOptions3 options;
    options.GetInstallLabels()->Caption1 = "Unknown";
    options.GetInstallLabels()->Caption7 = "Mobile Video";
    options.GetShowTimeAs()->Caption3 = "On Site";
    // Read before the options are applied, so the check below compares with the label's own
    // default.
    const std::string second = labels.Item(1).Caption;
    ApplyInstallLabelCaptions(options, labels);
    ApplyShowTimeAsTexts(options);
    // The captions count from 1 and the labels from 0: Caption1 goes to item 0 and Caption7 to
    // item 6.
    EXPECT_EQ(labels.Item(0).Caption, "Unknown");
    EXPECT_EQ(labels.Item(1).Caption, second);
    EXPECT_EQ(labels.Item(6).Caption, "Mobile Video");
    // One option caption replaces both the plain text and the menu text of the busy state.
    EXPECT_EQ(SchedulerText(TSchedulerTextId::StateBusy), "On Site");
    EXPECT_EQ(SchedulerText(TSchedulerTextId::StateBusyMenu), "On Site");
    EXPECT_EQ(SchedulerText(TSchedulerTextId::StateFree), "Free");
    // The labels are local, but the state texts are global and have to be put back for other
    // tests. The checks above are EXPECT and not ASSERT, so a failing one does not skip this line.
    ResetSchedulerTexts();
}

} // namespace
} // namespace torvane::test
