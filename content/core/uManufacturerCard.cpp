/*
 * Turns a manufacturer's contact fields into label captions and a column of row positions. Row
 * tops are built downwards from the first row, and the height is reduced by hand beside the moves,
 * so a change to one needs the other. Captions and layout share RegionCaption, which keeps the
 * region label and its visibility in step.
 */
#include "content/core/uManufacturerCard.h"

#include <algorithm>

#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string RegionCaption(const TManufacturerCardTexts& texts) {
    return texts.City + ", " + texts.Region + " " + texts.PostalCode;
}

} // namespace

TManufacturerCardCaptions ManufacturerCardCaptions(const TManufacturerCardTexts& texts) {
    TManufacturerCardCaptions captions;
    captions.Manufacturer = texts.Manufacturer;
    captions.Address1 = texts.Address1;
    captions.Address2 = texts.Address2;
    captions.Region = RegionCaption(texts);
    captions.Phone = "p: " + FormatPhoneNumber(texts.Phone);
    captions.Fax = "f: " + FormatPhoneNumber(texts.Fax);
    captions.Website = texts.Website;
    captions.Email = texts.Email;
    return captions;
}

TManufacturerCardLayout LayoutManufacturerCard(const TManufacturerCardTexts& texts,
                                               const TManufacturerCardMetrics& metrics) {
    const int step = kManufacturerCardRowStep;
    TManufacturerCardLayout layout;
    layout.Address1Top = metrics.FirstRowTop;
    layout.Address2Top = layout.Address1Top + step;
    layout.Address2Visible = !Blank(texts.Address2);
    // The starting height has room for all rows, or for all but Address2: 145 - 16 = 129.
    int height = layout.Address2Visible ? 145 : 129;
    layout.RegionTop = (layout.Address2Visible ? layout.Address2Top : layout.Address1Top) + step;
    layout.PhoneTop = layout.RegionTop + step;

    // A phone of blanks would print "p: " over the row that moves up into
    // its place, so the label follows the same test as the row.
    layout.PhoneVisible = !Blank(texts.Phone);
    layout.FaxVisible = !Blank(texts.Fax);
    // Phone and fax share a row, so it is given up only when both are blank. With the first row at
    // 40 and an Address2, the region is at 72 and the web site then moves from 104 to 88.
    if (!layout.PhoneVisible && !layout.FaxVisible) {
        height -= step;
        layout.WebsiteTop = layout.RegionTop + step;
    } else {
        layout.WebsiteTop = layout.PhoneTop + step;
    }

    layout.WebsiteVisible = !Blank(texts.Website);
    if (layout.WebsiteVisible) {
        layout.EmailTop = layout.WebsiteTop + step;
    } else {
        layout.EmailTop = layout.WebsiteTop;
        height -= step;
    }
    layout.EmailVisible = !Blank(texts.Email);
    if (!layout.EmailVisible)
        height -= step;

    // With city, region and postal code blank, the caption trims to a lone comma; text in one of
    // them is enough to show the row.
    layout.RegionVisible = Trimmed(RegionCaption(texts)) != ",";
    // The default metrics give a floor of 25 + 48 + 48 = 121, so a card with only Address1 and a
    // region, computed as 129 - 48 = 81, still gets 121.
    layout.Height = std::max(height, metrics.StripHeight + metrics.IconHeight + 48);
    return layout;
}

// A hidden row gives its top to the next one: for cardBottom 200 with instructions hidden and
// details shown, the tops are 208, 208 and 232.
TProductLinkTops ArrangeProductLinks(int cardBottom, bool instructionsVisible, bool detailsVisible) {
    TProductLinkTops tops;
    tops.Instructions = cardBottom + kProductLinkGap;
    tops.Details = tops.Instructions + (instructionsVisible ? kProductLinkStep : 0);
    tops.Notes = tops.Details + (detailsVisible ? kProductLinkStep : 0);
    return tops;
}

} // namespace torvane
