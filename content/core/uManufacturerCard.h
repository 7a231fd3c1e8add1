#pragma once
// The manufacturer's contact card of the product summary, and the link rows
// below it, as plain layout: texts in, row tops, visibilities and heights
// out. The summary frame and the manufacturers page place their labels by
// these results.
#include <string>

namespace torvane {

// A manufacturer's contact fields as the product service gives them.
struct TManufacturerCardTexts {
    std::string Manufacturer;
    std::string Address1;
    std::string Address2;
    std::string City;
    std::string Region;
    std::string PostalCode;
    std::string Phone;
    std::string Fax;
    std::string Website;
    std::string Email;
};

// The label captions of the card.
struct TManufacturerCardCaptions {
    std::string Manufacturer;
    std::string Address1;
    std::string Address2;
    std::string Region; // "City, Region PostalCode"
    std::string Phone;  // "p: " + the formatted number
    std::string Fax;    // "f: " + the formatted number
    std::string Website;
    std::string Email;
};
TManufacturerCardCaptions ManufacturerCardCaptions(const TManufacturerCardTexts& texts);

// Fixed geometry of the card (pixels).
struct TManufacturerCardMetrics {
    int StripHeight = 25; // the name strip at the top
    int IconHeight = 48;  // the picture at the left
    int FirstRowTop = 40; // the Address1 row, level with the picture
};

inline constexpr int kManufacturerCardRowStep = 16;

struct TManufacturerCardLayout {
    int Address1Top = 0;
    int Address2Top = 0;
    int RegionTop = 0;
    int PhoneTop = 0; // the fax label shares the phone row
    int WebsiteTop = 0;
    int EmailTop = 0;
    bool Address2Visible = false;
    bool RegionVisible = false;
    bool PhoneVisible = false;
    bool FaxVisible = false;
    bool WebsiteVisible = false;
    bool EmailVisible = false;
    int Height = 0; // the card's height
};

// Rows 16 pixels apart; a missing Address2, phone-and-fax or web site pulls
// the rows below it up a row and the card shrinks by a row per missing
// Address2, phone-and-fax row, web site and e-mail address, but never below
// the strip, the picture and 48 pixels. A region row without city, region
// and postal code is hidden and keeps its place.
TManufacturerCardLayout LayoutManufacturerCard(const TManufacturerCardTexts& texts,
                                               const TManufacturerCardMetrics& metrics = {});

// The three link rows of the summary under the card: the instructions row 8
// pixels below the card, each next row 24 pixels lower when the row above
// is shown, else at the same top.
struct TProductLinkTops {
    int Instructions = 0;
    int Details = 0;
    int Notes = 0;
};
TProductLinkTops ArrangeProductLinks(int cardBottom, bool instructionsVisible, bool detailsVisible);

inline constexpr int kProductLinkGap = 8;
inline constexpr int kProductLinkStep = 24;

} // namespace torvane
