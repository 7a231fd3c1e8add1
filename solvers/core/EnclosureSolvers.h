#pragma once
// Loudspeaker enclosures and measurements: the interior volume of four box
// shapes in cubic feet from outside dimensions and wall thickness in inches
// (extended precision, 1728 cubic inches to the cubic foot), the length of a
// round port, and a fraction as a decimal. Walls thicker than half a
// dimension give a zero or negative volume; they are not refused.
namespace torvane {

inline constexpr long double kCubicInchesPerCubicFoot = 1728.0L;

long double RectangleVolume(long double width, long double height, long double depth, long double thickness);
long double CylinderVolume(long double diameter, long double height, long double thickness);
// A wedge with a triangular side.
long double TriangularWedgeVolume(long double width, long double height, long double depth, long double thickness);
// A wedge with a quadrangular side: depth 1 at one end, depth 2 at the other.
long double QuadrangularWedgeVolume(long double width, long double height, long double depth1, long double depth2,
                                    long double thickness);

// The port length in inches of a round port of the diameter (inches) that
// tunes a box of the volume (cubic feet) to the frequency (hertz). An end
// correction larger than the first term gives a negative length.
long double PortLength(long double diameter, long double volume, long double frequency);

// Numerator / denominator in double precision.
double FractionToDecimal(double numerator, double denominator);

} // namespace torvane
