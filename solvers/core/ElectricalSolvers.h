#pragma once
// The electrical calculators' formulas: Ohm's law in its twelve forms, the
// totals of parallel and series circuits with the placing of their unit
// rows, and the resistor colour code. Results may be infinite or NaN (a zero
// divisor, the root of a negative); the result format shows those empty.
#include <string>
#include <vector>

namespace torvane {

// --- Ohm's law, in double precision. A squared input is formed first and
// then used as one operand.
double CurrentFromPowerVoltage(double power, double voltage);
double CurrentFromPowerResistance(double power, double resistance);
double CurrentFromVoltageResistance(double voltage, double resistance);
double PowerFromCurrentResistance(double current, double resistance);
double PowerFromVoltageCurrent(double voltage, double current);
double PowerFromVoltageResistance(double voltage, double resistance);
double ResistanceFromPowerCurrent(double power, double current);
double ResistanceFromVoltageCurrent(double voltage, double current);
double ResistanceFromVoltagePower(double voltage, double power);
double VoltageFromCurrentResistance(double current, double resistance);
double VoltageFromPowerCurrent(double power, double current);
double VoltageFromPowerResistance(double power, double resistance);

// --- Circuits of N units (speakers, voice coils).
// 1 / (the sum of 1 / value), summed in extended precision from 0.
long double ParallelResistance(const std::vector<double>& values);
// The sum of the values in extended precision.
long double SeriesResistance(const std::vector<double>& values);

// The value a unit row starts with when nothing was kept for it.
inline constexpr double kDefaultUnitValue = 8;

// Where unit row K (from 1) stands in its panel: two to a row, the left
// column first.
struct TUnitRowPlace {
    int Left;
    int Top;
};
TUnitRowPlace UnitRowPlace(int k);
// The height of the panel holding Count unit rows.
int UnitPanelHeight(int count);

// The unit values last seen, by row position. The list only grows, so rows
// that a lower count dropped get their values back when the count rises.
class TKeptUnitValues {
public:
    // Keeps Text (a number as NumberToKeptText writes it, or empty when the
    // row showed no number) for the row at Index.
    void Keep(std::size_t index, const std::string& text);
    // The kept number of the row at Index; kDefaultUnitValue when nothing
    // was kept there or what was kept is not a number.
    double ValueAt(std::size_t index) const;
    std::size_t Count() const { return values_.size(); }

private:
    std::vector<std::string> values_;
};

// --- Resistor colour code.
// Bands 1 and 2 are digits (0 Black to 9 White); band 3 the multiplier
// (0 to 9 a power of ten, 10 Gold divides by 10, 11 Silver by 100); band 4
// the tolerance (0 Gold, 1 Silver, 2 None).
struct TResistorReading {
    long double Ohms = 0; // the value before scaling
    int Tolerance = 5;    // percent
    double Scaled = 0;    // the value in Units
    std::string Units;    // "Ohms", "Kohms" or "Mohms"
};
TResistorReading ReadResistorBands(int band1, int band2, int band3, int band4);

} // namespace torvane
