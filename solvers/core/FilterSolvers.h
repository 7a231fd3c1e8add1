#pragma once
// Passive filter parts for loudspeakers: the low-, high- and band-pass
// filters of the first to third order, the narrow band-pass filter and the
// Zobel network. Inductances are given in millihenries, capacitances in
// microfarads, impedances in ohms and frequencies in hertz. A part without a
// finite value (a zero divisor) is NaN or infinite; the result format shows
// it empty.
#include <array>

namespace torvane {

// The low/high/band-pass parts: L1 and C1 of the first order, L2 and C2 of
// the second, L3 to L5 and C3 to C5 of the third. The first order's parts
// come from fixed-point steps (R4 on Currency), the rest from them in double.
struct TCapacityParts {
    std::array<double, 5> L{}; // L1 .. L5
    std::array<double, 5> C{}; // C1 .. C5
};
TCapacityParts SolveCapacity(double impedance, double frequency);

// The narrow band-pass parts between the high-pass frequency (the band's
// lower edge) and the low-pass frequency (its upper edge), computed step by
// step in double. A step whose operand has no finite value has none either,
// so a zero bandwidth leaves every part empty. A low-pass frequency below the
// high-pass one gives a negative bandwidth and negative parts.
struct TNarrowBandParts {
    double L1 = 0, C1 = 0;                     // first order
    double L12 = 0, C12 = 0, L2 = 0, C2 = 0;   // second order
    double L13 = 0, C13 = 0, L23 = 0, C23 = 0; // third order
    double L3 = 0, C3 = 0;
};
TNarrowBandParts SolveNarrowBandPass(double impedance, double highPass, double lowPass);

// The Zobel network: the capacitor (fixed-point steps as the capacity
// solver) and the resistor, R4(1.25 × impedance).
struct TZobelParts {
    double Capacitor = 0;
    double Resistor = 0;
};
TZobelParts SolveZobel(double impedance, double frequency);

} // namespace torvane
