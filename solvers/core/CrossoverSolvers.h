#pragma once
// Two-way passive crossovers of the first to fourth order, in extended
// precision: a capacitor of coefficient a on impedance R at frequency f is
// a / (R × f) × 1,000,000 microfarads, an inductor of coefficient b is
// b × R / f × 1000 millihenries. Rt is the tweeter's impedance, Rw the
// woofer's.
#include <array>
#include <vector>

namespace torvane {

long double CrossoverCapacitor(long double coefficient, long double impedance, long double frequency);
long double CrossoverInductor(long double coefficient, long double impedance, long double frequency);

// First order: C1 on the tweeter, L1 on the woofer.
struct TFirstOrderParts {
    long double C1 = 0;
    long double L1 = 0;
};
TFirstOrderParts SolveFirstOrderCrossover(long double tweeter, long double frequency, long double woofer);

// One alignment of the second order: C1 and L1 on Rt, C2 and L2 on Rw; the
// capacitors take coefficient a, the inductors b.
struct TSecondOrderAlignment {
    const char* Caption;
    long double A;
    long double B;
};
// "Linkwitz-Riley", "Bessel", "Butterworth", "Chebychev".
const std::array<TSecondOrderAlignment, 4>& SecondOrderAlignments();
struct TSecondOrderParts {
    std::array<long double, 2> C{}; // C1, C2
    std::array<long double, 2> L{}; // L1, L2
};
TSecondOrderParts SolveSecondOrderCrossover(const TSecondOrderAlignment& alignment, long double tweeter,
                                            long double frequency, long double woofer);

// Third order ("Butterworth"): C1, C2 and L1 on Rt; C3, L2 and L3 on Rw.
struct TThirdOrderParts {
    std::array<long double, 3> C{};
    std::array<long double, 3> L{};
};
TThirdOrderParts SolveThirdOrderCrossover(long double tweeter, long double frequency, long double woofer);

// One alignment of the fourth order: coefficients of C1 to C4 and L1 to L4;
// C1, C2, L1 and L2 on Rt, the others on Rw.
struct TFourthOrderAlignment {
    const char* Caption;
    std::array<long double, 4> C;
    std::array<long double, 4> L;
};
// "Linkwitz-Riley", "Bessel", "Butterworth", "Legendre" and two "Gaussian"
// sets: the second of them holds the linear-phase coefficients.
const std::array<TFourthOrderAlignment, 6>& FourthOrderAlignments();
struct TFourthOrderParts {
    std::array<long double, 4> C{};
    std::array<long double, 4> L{};
};
TFourthOrderParts SolveFourthOrderCrossover(const TFourthOrderAlignment& alignment, long double tweeter,
                                            long double frequency, long double woofer);

} // namespace torvane
