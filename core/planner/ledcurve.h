#pragma once

// An LED's forward voltage as a function of its current, for every figure
// the planner gives away from a string's nominal: the supply's ends, the
// wires' drop, the second rail and the evening on a battery.
//
// Each colour has a typical shape (ledCurveOf), the voltage rising by
// `slope` volts for every factor e of current and by `ohms` times the
// current, as the datasheets' "forward current against forward voltage"
// charts of common 3 and 5 mm LEDs draw it. A group's curve is that shape
// moved to pass through the forward voltage and the current it was sized
// at (anchoredCurve), so that at the nominal everything is as before and
// the resistor still comes from the typed values. stringAmps solves a
// string with its resistor at any voltage.

#include <limits>
#include <span>

enum class LedColour;

struct LedCurveShape {
    LedColour colour;
    double slope;            // volts per factor e of current
    double ohms;             // the series resistance of the chip and its leads
};

// One row per colour, in LedColour's order; Altro has no curve (slope and
// ohms 0): its forward voltage stays what was typed at every current.
std::span<const LedCurveShape> ledCurveShapes();
const LedCurveShape& ledCurveOf(LedColour colour);

// A green LED typed below this many volts at its current is the older GaP
// chip, not InGaN: its curve is shaped as a yellow's.
inline constexpr double gapGreenBelowVolts = 2.6;

// The forward voltage of one LED against its current, through (volts, amps).
struct ForwardCurve {
    double volts = 0;   // at amps: the forward voltage the group was sized with
    double amps = 0;    // its typed current
    double slope = 0;
    double ohms = 0;
    // Volts at a current above zero.
    double at(double current) const;
    bool operator==(const ForwardCurve&) const = default;
};
// The colour's shape through (volts, amps); a green below
// gapGreenBelowVolts takes the yellow's shape.
ForwardCurve anchoredCurve(LedColour colour, double volts, double amps);

// Amperes through `leds` LEDs of this curve in series with `resistor` ohms
// on `supply` volts: where supply = leds * Vf(I) + I * resistor. It falls
// smoothly towards zero below the LEDs' nominal voltage and is 0 for a
// supply at or below zero. With a flat curve it is (supply - leds *
// volts) / resistor, or 0 below the LEDs' voltage.
double stringAmps(const ForwardCurve& curve, int leds, double resistor, double supply);

// One string solved again and again, as stringAmps does: down a falling
// voltage (a battery's evening) each solve starts from the answer before
// and takes a step or two; a voltage that rose starts afresh.
class StringSolver {
public:
    StringSolver(const ForwardCurve& curve, int leds, double resistor);
    double amps(double supply);

private:
    int leds_;
    double m_, k_, volts_, ohmsAmps_;
    bool curved_;
    double y0_;
    double lastSupply_ = std::numeric_limits<double>::quiet_NaN();
    double lastLn_ = 0, lastAmps_ = 0;  // the answer at lastSupply_ and its logarithm
};
