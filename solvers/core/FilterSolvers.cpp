#include "FilterSolvers.h"

#include <cmath>
#include <limits>
#include <optional>

#include "solvers/core/FixedPoint.h"

namespace torvane {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// 6.283 as the fixed-point constant of the capacity and Zobel steps.
constexpr Currency kTwoPi = Fixed4(62830);

// Value when finite, else NaN: what follows from it has no value either.
double Finite(double value) { return std::isfinite(value) ? value : kNaN; }

// Top / bottom of two fixed-point values in double; NaN when either is
// missing. The scales cancel, so the raw counts divide.
double Ratio(const std::optional<Currency>& top, const std::optional<Currency>& bottom) {
    if (!top || !bottom)
        return kNaN;
    return static_cast<double>(top->Value) / static_cast<double>(bottom->Value);
}

// 1,000,000 / a fixed-point value, in double.
double MillionOver(const std::optional<Currency>& value) {
    if (!value)
        return kNaN;
    return 1.0e10 / static_cast<double>(value->Value);
}

std::optional<Currency> Times(const std::optional<Currency>& factor, double value) {
    return factor ? MultiplyR4(*factor, value) : std::nullopt;
}

} // namespace

TCapacityParts SolveCapacity(double impedance, double frequency) {
    TCapacityParts parts;
    const double l1 = Ratio(MultiplyR4(Fixed4(1000 * 10000), impedance), MultiplyR4(kTwoPi, frequency));
    const double c1 = MillionOver(Times(MultiplyR4(kTwoPi, impedance), frequency));
    parts.L = {l1, l1 * 1.414, l1 * 1.5, l1 * 0.5, l1 * 0.75};
    parts.C = {c1, c1 * 0.707, c1 * 1.33, c1 * 0.667, c1 * 2};
    return parts;
}

TNarrowBandParts SolveNarrowBandPass(double impedance, double highPass, double lowPass) {
    const double z = impedance;
    const double h = highPass;
    const double w = lowPass;
    const double b = w - h;
    TNarrowBandParts parts;

    // Henries and farads; shown in millihenries and microfarads.
    const double l = Finite(z / (b * 6.283));
    const double c = Finite(1 / (l * 39.472 * h * w));

    const double ca = Finite(0.707 / (b * 6.283 * z));
    const double la = Finite(1 / (39.472 * ca * h * w));
    const double omega = Finite(b * 6.283);
    const double lb = Finite(1 / (omega * omega * ca));
    const double cb = Finite(1 / (39.472 * lb * h * w));

    const double lc = Finite(0.5 * z / (b * 6.283));
    const double cd = Finite(1 / (omega * omega * 1.4884 * lc));
    const double ld = Finite(1 / (omega * omega * 0.499849 * cd));
    const double ce = Finite(1 / (39.472 * h * w * ld));
    const double le = Finite(1 / (39.472 * h * w * cd));
    const double cc = Finite(1 / (39.472 * h * w * lc));

    parts.L1 = l * 1000;
    parts.C1 = c * 1000000;
    parts.C12 = ca * 1000000;
    parts.L12 = la * 1000;
    parts.L2 = lb * 1000;
    parts.C2 = cb * 1000000;
    parts.L3 = lc * 1000;
    parts.C23 = cd * 1000000;
    parts.L13 = ld * 1000;
    parts.C13 = ce * 1000000;
    parts.L23 = le * 1000;
    parts.C3 = cc * 1000000;
    return parts;
}

TZobelParts SolveZobel(double impedance, double frequency) {
    TZobelParts parts;
    parts.Capacitor = MillionOver(Times(MultiplyR4(kTwoPi, impedance), frequency));
    const std::optional<Currency> resistor = MultiplyR4(Fixed4(12500), impedance);
    parts.Resistor = resistor ? resistor->ToDouble() : kNaN;
    return parts;
}

} // namespace torvane
