/*
 * Holds the arithmetic of the electrical calculators apart from their widgets: the Ohm's law
 * conversions, resistor networks, colour bands, and the placing and keeping of a variable number
 * of unit rows. The conversions check nothing, so a zero divisor gives an infinity or NaN, not an
 * error.
 */
#include "ElectricalSolvers.h"

#include <cmath>

#include "solvers/core/SolverInput.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

double CurrentFromPowerVoltage(double power, double voltage) { return power / voltage; }

double CurrentFromPowerResistance(double power, double resistance) { return std::sqrt(power / resistance); }

double CurrentFromVoltageResistance(double voltage, double resistance) { return voltage / resistance; }

double PowerFromCurrentResistance(double current, double resistance) {
    const double square = current * current;
    return square * resistance;
}

double PowerFromVoltageCurrent(double voltage, double current) { return voltage * current; }

double PowerFromVoltageResistance(double voltage, double resistance) {
    const double square = voltage * voltage;
    return square / resistance;
}

double ResistanceFromPowerCurrent(double power, double current) {
    const double square = current * current;
    return power / square;
}

double ResistanceFromVoltageCurrent(double voltage, double current) { return voltage / current; }

double ResistanceFromVoltagePower(double voltage, double power) {
    const double square = voltage * voltage;
    return square / power;
}

double VoltageFromCurrentResistance(double current, double resistance) { return current * resistance; }

double VoltageFromPowerCurrent(double power, double current) { return power / current; }

double VoltageFromPowerResistance(double power, double resistance) { return std::sqrt(power * resistance); }

// Sums the reciprocals in extended precision: 100 and 100 give 1 / 0.02 = 50. An empty list leaves
// the sum at zero and the result infinite, whereas SeriesResistance returns 0 for it.
long double ParallelResistance(const std::vector<double>& values) {
    long double sum = 0;
    for (double value : values)
        sum += 1.0L / value;
    return 1.0L / sum;
}

long double SeriesResistance(const std::vector<double>& values) {
    long double sum = 0;
    for (double value : values)
        sum += value;
    return sum;
}

// k counts from 1 and fills left to right, two to a row: k = 3 gives (8, 64) and k = 4 gives (256,
// 64).
TUnitRowPlace UnitRowPlace(int k) {
    const int row = (k + 1) / 2; // the ceiling of k / 2
    return {k % 2 == 1 ? 8 : 256, 56 * (row - 1) + 8};
}

// An odd count still takes a full row: 3 units need 2 rows, 56 * 2 + 16 = 128.
int UnitPanelHeight(int count) { return 56 * ((count + 1) / 2) + 16; }

// An index past the end appends at the next free place, whatever its value, so new units have to
// be kept in ascending order without gaps.
void TKeptUnitValues::Keep(std::size_t index, const std::string& text) {
    if (index < values_.size())
        values_[index] = text;
    else
        values_.push_back(text);
}

// A unit never kept and one whose kept text is not a number both read as the default.
double TKeptUnitValues::ValueAt(std::size_t index) const {
    if (index >= values_.size())
        return kDefaultUnitValue;
    return ParseSolverNumber(values_[index]).value_or(kDefaultUnitValue);
}

// Bands 1 and 2 are the digits. Band 3 up to 9 multiplies by that power of ten, and above 9 it
// divides: 4, 7, 2 gives 4700, while 4, 7, 10 gives 4.7.
TResistorReading ReadResistorBands(int band1, int band2, int band3, int band4) {
    TResistorReading reading;
    long double value = 10.0L * band1 + band2;
    // Powers of ten up to 10^9 are exact in single precision.
    const int exponent = band3 <= 9 ? band3 : band3 - 9;
    float power = 1.0f;
    for (int i = 0; i < exponent; ++i)
        power *= 10.0f;
    if (band3 <= 9)
        value *= power;
    else
        value /= power;
    reading.Ohms = value;
    // Codes other than 1 and 2 fall back to 5 percent.
    reading.Tolerance = band4 == 1 ? 10 : band4 == 2 ? 20 : 5;
    FormatOhms(static_cast<double>(value), reading.Scaled, reading.Units);
    return reading;
}

} // namespace torvane
