#pragma once
// Conversion of lengths and volumes between English and metric units. One
// unit converter holds every unit's size (lengths in metres, volumes in
// cubic metres; "Pints", "Quarts" and "Gallons" are the US liquid
// measures). The four sections of the metric calculator convert through a
// pivot unit by the index of the unit chosen in their lists; an index
// outside a list takes the default branch of its step.
#include <string>
#include <vector>

namespace torvane {

enum class TMeasureUnit {
    Inch,
    Foot,
    Yard,
    Millimeter,
    Centimeter,
    Decimeter,
    Meter,
    CubicInch,
    CubicFoot,
    CubicYard,
    FluidOunce,
    Pint,
    Quart,
    Gallon,
    CubicMillimeter,
    CubicCentimeter,
    CubicDecimeter,
    CubicMeter,
    Milliliter,
    Liter,
    Hectoliter,
};

class TUnitConverter {
public:
    // Metres, or cubic metres, in one unit.
    static double Size(TMeasureUnit unit);
    // Value × size of From / size of To, in double precision.
    static double Convert(double value, TMeasureUnit from, TMeasureUnit to);
};

// The four sections of the metric calculator.
enum class TMetricSection {
    LengthEnglishToMetric,
    LengthMetricToEnglish,
    VolumeEnglishToMetric,
    VolumeMetricToEnglish
};

// The items of a section's from-list and to-list, in index order, with the
// unit each stands for.
struct TMetricUnitItem {
    const char* Name;
    TMeasureUnit Unit;
};
const std::vector<TMetricUnitItem>& MetricFromUnits(TMetricSection section);
const std::vector<TMetricUnitItem>& MetricToUnits(TMetricSection section);

// Amount in the from-list's unit FromIndex, in the to-list's unit ToIndex.
double ConvertMetricSection(TMetricSection section, double amount, int fromIndex, int toIndex);

} // namespace torvane
