/*
 * Turns impedances in ohms and a frequency in hertz into part values by scaling fixed
 * coefficients. The second to fourth orders go through CrossoverCapacitor and CrossoverInductor,
 * while the first order has its own constants. The functions keep no state and check no input, so
 * impedances and frequency must be above zero for a usable result.
 */
#include "CrossoverSolvers.h"

namespace torvane {

long double CrossoverCapacitor(long double coefficient, long double impedance, long double frequency) {
    return coefficient / (impedance * frequency) * 1000000.0L;
}

// For coefficient 0.2251, 8 ohms and 2000 Hz: 0.2251 * 8 / 2000 * 1000 is about 0.90 millihenries.
long double CrossoverInductor(long double coefficient, long double impedance, long double frequency) {
    return coefficient * impedance / frequency * 1000.0L;
}

TFirstOrderParts SolveFirstOrderCrossover(long double tweeter, long double frequency, long double woofer) {
    TFirstOrderParts parts;
    // 0.159 and 6.28 are rounded forms of 1 / (2 pi) and 2 pi; more digits would change the
    // displayed results slightly. With 8 ohms and 2000 Hz, C1 is about 9.94 and L1 about 0.637.
    parts.C1 = 0.159L / (tweeter * frequency) * 1000000.0L;
    parts.L1 = woofer / (frequency * 6.28L) * 1000.0L;
    return parts;
}

const std::array<TSecondOrderAlignment, 4>& SecondOrderAlignments() {
    // Built once on the first call and kept until the program ends, so callers may hold references
    // to its entries.
    static const std::array<TSecondOrderAlignment, 4> alignments = {{
        {"Linkwitz-Riley", 0.0796L, 0.3183L},
        {"Bessel", 0.0912L, 0.2756L},
        {"Butterworth", 0.1125L, 0.2251L},
        {"Chebychev", 0.1592L, 0.1592L},
    }};
    return alignments;
}

TSecondOrderParts SolveSecondOrderCrossover(const TSecondOrderAlignment& alignment, long double tweeter,
                                            long double frequency, long double woofer) {
    TSecondOrderParts parts;
    parts.C = {CrossoverCapacitor(alignment.A, tweeter, frequency), CrossoverCapacitor(alignment.A, woofer, frequency)};
    parts.L = {CrossoverInductor(alignment.B, tweeter, frequency), CrossoverInductor(alignment.B, woofer, frequency)};
    return parts;
}

TThirdOrderParts SolveThirdOrderCrossover(long double tweeter, long double frequency, long double woofer) {
    TThirdOrderParts parts;
    // The split is uneven: two capacitors but only one inductor take the tweeter's impedance.
    parts.C = {CrossoverCapacitor(0.1061L, tweeter, frequency), CrossoverCapacitor(0.3183L, tweeter, frequency),
               CrossoverCapacitor(0.2122L, woofer, frequency)};
    parts.L = {CrossoverInductor(0.1194L, tweeter, frequency), CrossoverInductor(0.2387L, woofer, frequency),
               CrossoverInductor(0.0796L, woofer, frequency)};
    return parts;
}

// Two entries share a caption, so a caption alone does not identify a set; the position does.
const std::array<TFourthOrderAlignment, 6>& FourthOrderAlignments() {
    static const std::array<TFourthOrderAlignment, 6> alignments = {{
        {"Linkwitz-Riley", {0.0844L, 0.1688L, 0.2533L, 0.0563L}, {0.1000L, 0.4501L, 0.3000L, 0.1500L}},
        {"Bessel", {0.0702L, 0.0719L, 0.2336L, 0.0504L}, {0.0862L, 0.4983L, 0.3583L, 0.1463L}},
        {"Butterworth", {0.1040L, 0.1470L, 0.2509L, 0.0609L}, {0.1009L, 0.4159L, 0.2437L, 0.1723L}},
        {"Legendre", {0.1104L, 0.1246L, 0.2365L, 0.0910L}, {0.1073L, 0.2783L, 0.2294L, 0.2034L}},
        {"Gaussian", {0.0767L, 0.1491L, 0.2235L, 0.0768L}, {0.1116L, 0.3251L, 0.3253L, 0.1674L}},
        // The linear-phase set, under the same caption.
        {"Gaussian", {0.0741L, 0.1524L, 0.2255L, 0.0632L}, {0.1079L, 0.3853L, 0.3285L, 0.1578L}},
    }};
    return alignments;
}

TFourthOrderParts SolveFourthOrderCrossover(const TFourthOrderAlignment& alignment, long double tweeter,
                                            long double frequency, long double woofer) {
    TFourthOrderParts parts;
    for (std::size_t i = 0; i < 4; ++i) {
        // Indexes 0 and 1 are the tweeter's parts, 2 and 3 the woofer's, for capacitors and
        // inductors alike.
        const long double impedance = i < 2 ? tweeter : woofer;
        parts.C[i] = CrossoverCapacitor(alignment.C[i], impedance, frequency);
        parts.L[i] = CrossoverInductor(alignment.L[i], impedance, frequency);
    }
    return parts;
}

} // namespace torvane
