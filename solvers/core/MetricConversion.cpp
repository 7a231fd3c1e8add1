/*
 * Converts an amount in two steps: from the chosen unit to a pivot, then from the pivot to the
 * target unit. ConvertMetricSection picks the two lists of a section, reduces them to their units
 * and runs ToPivot and FromPivot over them. Both steps rest on TUnitConverter::Size, which gives
 * lengths and volumes in a common base. The lists are constant and shared by both directions, so
 * one list serves as from-list in one section and as to-list in another.
 */
#include "MetricConversion.h"

namespace torvane {

namespace {

using U = TMeasureUnit;

// The pivot step of a from-list: the unit to convert from for each index
// after 0; index 0 and any index outside the list are the pivot unit itself.
double ToPivot(double amount, int index, const std::vector<U>& fromUnits, U pivot) {
    // The index is compared as a signed number before the cast, so -1 falls through instead of
    // wrapping to a huge position.
    if (index >= 1 && index < static_cast<int>(fromUnits.size()))
        return TUnitConverter::Convert(amount, fromUnits[static_cast<std::size_t>(index)], pivot);
    // The amount is already in the pivot unit here, so it passes through without rounding.
    return amount;
}

// The step out of the pivot: the unit for each index from 1; index 0 and any
// index outside the list take the default unit.
double FromPivot(double amount, int index, const std::vector<U>& toUnits, U pivot, U defaultUnit) {
    if (index >= 1 && index < static_cast<int>(toUnits.size()))
        return TUnitConverter::Convert(amount, pivot, toUnits[static_cast<std::size_t>(index)]);
    // Index 0 still needs a conversion here, because the default unit differs from the pivot: 1
    // inch becomes 1 × 0.0254 / 0.001 = 25.4 millimeters.
    return TUnitConverter::Convert(amount, pivot, defaultUnit);
}

// Position is meaning in these four lists: callers choose by index, and the first entry is the
// pivot or the default unit. Reordering one changes what a given index converts.
const std::vector<TMetricUnitItem> kEnglishLengths = {{"Inches", U::Inch}, {"Feet", U::Foot}, {"Yards", U::Yard}};
const std::vector<TMetricUnitItem> kMetricLengths = {
    {"Millimeters", U::Millimeter}, {"Centimeters", U::Centimeter}, {"Decimeters", U::Decimeter}, {"Meters", U::Meter}};
// Solid and liquid measures can share a list because both have their size in cubic metres.
const std::vector<TMetricUnitItem> kEnglishVolumes = {
    {"Cubic Inches", U::CubicInch},  {"Cubic Feet", U::CubicFoot}, {"Cubic Yards", U::CubicYard},
    {"Fluid Ounces", U::FluidOunce}, {"Pints", U::Pint},           {"Quarts", U::Quart},
    {"Gallons", U::Gallon}};
const std::vector<TMetricUnitItem> kMetricVolumes = {{"Cubic Millimeters", U::CubicMillimeter},
                                                     {"Cubic Centimeters", U::CubicCentimeter},
                                                     {"Cubic Decimeters", U::CubicDecimeter},
                                                     {"Cubic Meters", U::CubicMeter},
                                                     {"Milliliters", U::Milliliter},
                                                     {"Liters", U::Liter},
                                                     {"Hectoliters", U::Hectoliter}};

// Keeps the order of the items, so an index means the same unit in both vectors.
std::vector<U> Units(const std::vector<TMetricUnitItem>& items) {
    std::vector<U> units;
    for (const TMetricUnitItem& item : items)
        units.push_back(item.Unit);
    return units;
}

} // namespace

double TUnitConverter::Size(TMeasureUnit unit) {
    // The volume sizes must agree with the lengths: a cubic inch is 0.0254 cubed, and a gallon is
    // 231 cubic inches, or 128 fluid ounces.
    switch (unit) {
    case U::Inch:
        return 0.0254;
    case U::Foot:
        return 0.3048;
    case U::Yard:
        return 0.9144;
    case U::Millimeter:
        return 0.001;
    case U::Centimeter:
        return 0.01;
    case U::Decimeter:
        return 0.1;
    case U::Meter:
        return 1;
    case U::CubicInch:
        return 1.6387064e-5;
    case U::CubicFoot:
        return 0.028316846592;
    case U::CubicYard:
        return 0.764554857984;
    case U::FluidOunce:
        return 2.95735295625e-5;
    case U::Pint:
        return 4.73176473e-4;
    case U::Quart:
        return 9.46352946e-4;
    case U::Gallon:
        return 3.785411784e-3;
    case U::CubicMillimeter:
        return 1e-9;
    case U::CubicCentimeter:
        return 1e-6;
    case U::CubicDecimeter:
        return 0.001;
    case U::CubicMeter:
        return 1;
    case U::Milliliter:
        return 1e-6;
    case U::Liter:
        return 0.001;
    case U::Hectoliter:
        return 0.1;
    }
    // Reached only by a value that is no enumerator; it counts as one base unit.
    return 1;
}

double TUnitConverter::Convert(double value, TMeasureUnit from, TMeasureUnit to) {
    // Both units must be of the same kind. A length and a volume would divide without complaint
    // and give a meaningless number.
    return value * Size(from) / Size(to);
}

const std::vector<TMetricUnitItem>& MetricFromUnits(TMetricSection section) {
    switch (section) {
    case TMetricSection::LengthEnglishToMetric:
        return kEnglishLengths;
    case TMetricSection::LengthMetricToEnglish:
        return kMetricLengths;
    case TMetricSection::VolumeEnglishToMetric:
        return kEnglishVolumes;
    case TMetricSection::VolumeMetricToEnglish:
        return kMetricVolumes;
    }
    return kEnglishLengths;
}

// The mirror of MetricFromUnits: each section gets the list that the opposite section converts
// from.
const std::vector<TMetricUnitItem>& MetricToUnits(TMetricSection section) {
    switch (section) {
    case TMetricSection::LengthEnglishToMetric:
        return kMetricLengths;
    case TMetricSection::LengthMetricToEnglish:
        return kEnglishLengths;
    case TMetricSection::VolumeEnglishToMetric:
        return kMetricVolumes;
    case TMetricSection::VolumeMetricToEnglish:
        return kEnglishVolumes;
    }
    return kMetricLengths;
}

double ConvertMetricSection(TMetricSection section, double amount, int fromIndex, int toIndex) {
    // Each section's pivot is the first unit of its from-list; the unit of
    // a to-index 0 (or outside the list) is the first of its to-list.
    const std::vector<U> from = Units(MetricFromUnits(section));
    const std::vector<U> to = Units(MetricToUnits(section));
    // For 2 feet to meters (from-index 1, to-index 3) this gives 2 × 0.3048 / 0.0254 = 24 inches,
    // and the next step 24 × 0.0254 / 1 = 0.6096, up to double rounding.
    const double pivoted = ToPivot(amount, fromIndex, from, from.front());
    return FromPivot(pivoted, toIndex, to, from.front(), to.front());
}

} // namespace torvane
