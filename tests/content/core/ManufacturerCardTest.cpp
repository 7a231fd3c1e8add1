// The manufacturer card's layout over a table of manufacturers: every way a
// row collapses, the hidden region row that keeps its place, and the
// minimum height; the link rows under the card.
#include <gtest/gtest.h>

#include "content/core/uManufacturerCard.h"

namespace torvane {
namespace {

// Checks the pure layout arithmetic of the manufacturer card, its captions and the link rows below
// it. Tests start from a card with every text filled in, blank out some of them and compare the
// resulting tops, visibility flags and height. A hidden row usually gives its place to the next
// one, while the height never falls below a minimum taken from the metrics. The link rows are
// arranged separately, from a card height passed in as a number.
TManufacturerCardTexts Full() {
    TManufacturerCardTexts t;
    t.Manufacturer = "Kestrel Audio";
    t.Address1 = "1200 Harbor Way";
    t.Address2 = "Suite 4";
    t.City = "Long Beach";
    t.Region = "CA";
    t.PostalCode = "90802";
    t.Phone = "5625550140";
    t.Fax = "5625550141";
    t.Website = "http://www.kestrel-audio.example";
    t.Email = "support@kestrel-audio.example";
    return t;
}

// One row of the table: Change edits a full card, so a case states only what differs. The lambdas
// capture nothing, which lets them convert to a plain function pointer. The values are filled by
// position, so a new member has to be added to every case in the same place.
struct TCardCase {
    const char* Name;
    void (*Change)(TManufacturerCardTexts&);
    int Address2Top, RegionTop, PhoneTop, WebsiteTop, EmailTop;
    bool Address2, Region, Phone, Fax, Website, Email;
    int Height;
};

// The first row sits at 40, rows 16 apart; the minimum is 25 + 48 + 48.
const TCardCase kCases[] = {
    {"every row", [](TManufacturerCardTexts&) {}, 56, 72, 88, 104, 120, true, true, true, true, true, true, 145},
    {"no Address2: region moves up", [](TManufacturerCardTexts& t) { t.Address2 = ""; }, 56, 56, 72, 88, 104, false,
     true, true, true, true, true, 129},
    {"blank Address2 counts as none", [](TManufacturerCardTexts& t) { t.Address2 = "   "; }, 56, 56, 72, 88, 104, false,
     true, true, true, true, true, 129},
    {"fax alone keeps the phone row", [](TManufacturerCardTexts& t) { t.Phone = ""; }, 56, 72, 88, 104, 120, true, true,
     false, true, true, true, 145},
    {"phone alone keeps the phone row", [](TManufacturerCardTexts& t) { t.Fax = " "; }, 56, 72, 88, 104, 120, true,
     true, true, false, true, true, 145},
    {"no phone and no fax: the web site takes the phone row", [](TManufacturerCardTexts& t) { t.Phone = t.Fax = ""; },
     56, 72, 88, 88, 104, true, true, false, false, true, true, 129},
    {"a phone of blanks is no phone",
     [](TManufacturerCardTexts& t) {
         // Blanks count as empty, so with the fax gone as well the web site moves up from 104 to
         // 88 and the height drops by one row, from 145 to 129.
         t.Phone = "  ";
         t.Fax = "";
     },
     56, 72, 88, 88, 104, true, true, false, false, true, true, 129},
    {"no web site: the e-mail row takes its place", [](TManufacturerCardTexts& t) { t.Website = ""; }, 56, 72, 88, 104,
     104, true, true, true, true, false, true, 129},
    {"no e-mail", [](TManufacturerCardTexts& t) { t.Email = ""; }, 56, 72, 88, 104, 120, true, true, true, true, true,
     false, 129},
    {"no city, region or postal code: the region row hides in place",
     [](TManufacturerCardTexts& t) { t.City = t.Region = t.PostalCode = ""; }, 56, 72, 88, 104, 120, true, false, true,
     true, true, true, 145},
    {"a region alone still shows", [](TManufacturerCardTexts& t) { t.City = t.PostalCode = ""; }, 56, 72, 88, 104, 120,
     true, true, true, true, true, true, 145},
    {"no Address2, phone or fax: 113 is below the minimum",
     [](TManufacturerCardTexts& t) { t.Address2 = t.Phone = t.Fax = ""; }, 56, 56, 72, 72, 88, false, true, false,
     false, true, true, 121},
    {"nothing but the name and first address",
     [](TManufacturerCardTexts& t) {
         // Hidden rows still get a top: web site and e-mail both end at 72. The rows would need
         // only 72 + 9 = 81, so the minimum of 121 applies.
         t.Address2 = t.City = t.Region = t.PostalCode = t.Phone = t.Fax = t.Website = t.Email = "";
     },
     56, 56, 72, 72, 72, false, false, false, false, false, false, 121},
};

TEST(ManufacturerCard, RowsCollapseAndTheCardShrinksToItsMinimum) {
    for (const TCardCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        // A fresh copy for each case keeps one case's blanks out of the next.
        TManufacturerCardTexts texts = Full();
        c.Change(texts);
        const TManufacturerCardLayout l = LayoutManufacturerCard(texts);
        EXPECT_EQ(l.Address1Top, 40);
        EXPECT_EQ(l.Address2Top, c.Address2Top);
        EXPECT_EQ(l.RegionTop, c.RegionTop);
        EXPECT_EQ(l.PhoneTop, c.PhoneTop);
        EXPECT_EQ(l.WebsiteTop, c.WebsiteTop);
        EXPECT_EQ(l.EmailTop, c.EmailTop);
        EXPECT_EQ(l.Address2Visible, c.Address2);
        EXPECT_EQ(l.RegionVisible, c.Region);
        EXPECT_EQ(l.PhoneVisible, c.Phone);
        EXPECT_EQ(l.FaxVisible, c.Fax);
        EXPECT_EQ(l.WebsiteVisible, c.Website);
        EXPECT_EQ(l.EmailVisible, c.Email);
        // The height is the end of the last visible row plus 9. The full card gives 120 + 16 + 9 =
        // 145, and without the e-mail row it is 120 + 9 = 129.
        EXPECT_EQ(l.Height, c.Height);
    }
}

// These texts need 88 + 25 = 113. The larger of that and the minimum from the metrics becomes the
// height.
TEST(ManufacturerCard, TheMinimumFollowsTheStripAndPicture) {
    TManufacturerCardTexts texts = Full();
    texts.Address2 = texts.Phone = texts.Fax = "";
    TManufacturerCardMetrics tall;
    tall.StripHeight = 30;
    tall.IconHeight = 64;
    // The minimum of 142 exceeds 113 and wins.
    EXPECT_EQ(LayoutManufacturerCard(texts, tall).Height, 30 + 64 + 48);
    TManufacturerCardMetrics small;
    small.StripHeight = 10;
    small.IconHeight = 16;
    // Here the minimum is only 10 + 16 + 48 = 74, so the rows decide.
    EXPECT_EQ(LayoutManufacturerCard(texts, small).Height, 113);
}

TEST(ManufacturerCard, CaptionsJoinTheRegionAndFormatTheNumbers) {
    const TManufacturerCardCaptions c = ManufacturerCardCaptions(Full());
    EXPECT_EQ(c.Region, "Long Beach, CA 90802");
    EXPECT_EQ(c.Phone, "p: 562-555-0140");
    EXPECT_EQ(c.Fax, "f: 562-555-0141");
    TManufacturerCardTexts empty;
    // The separators stay when all three parts are empty. The layout hides the region row in that
    // case, so this text is not meant to show.
    EXPECT_EQ(ManufacturerCardCaptions(empty).Region, ",  ");
}

// The first link sits 8 below the card, 145 + 8 = 153, and each visible row moves the next down by
// 24. A hidden row keeps a top but takes no space: without instructions, details also start at 153
// and notes follow at 177.
TEST(ProductLinks, RowsFollowTheCardAndCloseUpOverHiddenRows) {
    struct {
        bool Instructions, Details;
        int InstructionsTop, DetailsTop, NotesTop;
    } const cases[] = {
        {true, true, 153, 177, 201},
        {false, true, 153, 153, 177},
        {true, false, 153, 177, 177},
        {false, false, 153, 153, 153},
    };
    for (const auto& c : cases) {
        const TProductLinkTops tops = ArrangeProductLinks(145, c.Instructions, c.Details);
        EXPECT_EQ(tops.Instructions, c.InstructionsTop);
        EXPECT_EQ(tops.Details, c.DetailsTop);
        EXPECT_EQ(tops.Notes, c.NotesTop);
    }
}

} // namespace
} // namespace torvane
