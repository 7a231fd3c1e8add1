/*
 * Computes box volumes and port lengths as independent formulas that share no state. Every volume
 * first takes the walls off the outside dimensions and converts cubic inches to cubic feet last; a
 * 13.5 inch cube with 0.75 inch walls leaves 12 × 12 × 12 / 1728 = 1.
 */
#include "EnclosureSolvers.h"

#include <numbers>

namespace torvane {

long double RectangleVolume(long double width, long double height, long double depth, long double thickness) {
    return (width - 2 * thickness) * (height - 2 * thickness) * (depth - 2 * thickness) / kCubicInchesPerCubicFoot;
}

long double CylinderVolume(long double diameter, long double height, long double thickness) {
    // The radius crosses the wall once and loses one thickness; the height loses two.
    const long double radius = diameter / 2 - thickness;
    return std::numbers::pi_v<long double> * (radius * radius) * (height - 2 * thickness) / kCubicInchesPerCubicFoot;
}

long double TriangularWedgeVolume(long double width, long double height, long double depth, long double thickness) {
    return (width - 2 * thickness) * (height - 2 * thickness) * ((depth - 2 * thickness) / 2) /
           kCubicInchesPerCubicFoot;
}

long double QuadrangularWedgeVolume(long double width, long double height, long double depth1, long double depth2,
                                    long double thickness) {
    // Four thicknesses come off because each depth loses two. Equal depths give the rectangle's
    // volume.
    return (width - 2 * thickness) * (depth1 + depth2 - 4 * thickness) * ((height - 2 * thickness) / 2) /
           kCubicInchesPerCubicFoot;
}

long double PortLength(long double diameter, long double volume, long double frequency) {
    const long double radius = diameter / 2;
    // The volume goes back to cubic inches to match the radius.
    return radius * 14630000.0L * radius / (frequency * frequency * volume * kCubicInchesPerCubicFoot) -
           radius * 1.463L;
}

double FractionToDecimal(double numerator, double denominator) { return numerator / denominator; }

} // namespace torvane
