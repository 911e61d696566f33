#include "core/planner/ledcurve.h"

#include "core/planner/plan.h"
#include "core/shared/enumtable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

// Each shape is fitted, least squares through the 20 mA point, to the
// typical curve of the datasheets' "forward current vs. forward voltage"
// chart (25 °C) of common 5 mm and 3 mm through-hole lamps of that
// technology, read at 1, 5, 10 and 20 mA; it stays within 0,3 % of them.
// The tests hold the points read. Below 1 mA the curve goes on as the
// diode's exponential.
//
// - red, 620-630 nm AlGaInP lamps (2,0 V typical at 20 mA): 1,76 V at
//   1 mA, 1,87 V at 5 mA, 1,93 V at 10 mA;
// - orange, 600-610 nm AlGaInP: the same chip family and the same chart;
// - yellow, 585-595 nm AlGaInP (2,1 V typical): 1,85, 1,96, 2,03 V;
// - green, 520-530 nm InGaN ("true green", 3,2 V typical): 2,55, 2,84,
//   3,00 V; a green typed near 2 V (the older GaP chip) follows the same
//   shape moved down, a rougher figure;
// - blue, 465-470 nm InGaN (3,2 V typical): 2,65, 2,89, 3,03 V;
// - white and warm white, a blue InGaN chip under a phosphor (3,2 V
//   typical): 2,70, 2,90, 3,02 V; the phosphor does not change the diode;
// - UV, 395-405 nm InGaN (3,4 V typical): 2,95, 3,12, 3,24 V.
constexpr std::array<LedCurveShape, 9> shapes = {{
    {LedColour::Rosso, 0.062, 2.8},
    {LedColour::Arancione, 0.062, 2.8},
    {LedColour::Giallo, 0.064, 3.1},
    {LedColour::Verde, 0.159, 9.2},
    {LedColour::Blu, 0.131, 8.3},
    {LedColour::Bianco, 0.095, 11.3},
    {LedColour::BiancoCaldo, 0.095, 11.3},
    {LedColour::UV, 0.082, 10.8},
    {LedColour::Altro, 0, 0},
}};

static_assert(enumtable::completeTable(shapes, &LedCurveShape::colour), "one curve per LED colour, in the enum's order");

}  // namespace

std::span<const LedCurveShape> ledCurveShapes() { return shapes; }

const LedCurveShape& ledCurveOf(LedColour colour)
{
    const auto i = static_cast<std::size_t>(colour);
    if (i >= shapes.size())
        std::abort();
    return shapes[i];
}

double ForwardCurve::at(double current) const
{
    return volts + slope * std::log(current / amps) + ohms * (current - amps);
}

ForwardCurve anchoredCurve(LedColour colour, double volts, double amps)
{
    const LedCurveShape& shape = ledCurveOf(colour);
    return {volts, amps, shape.slope, shape.ohms};
}

double stringAmps(const ForwardCurve& curve, int leds, double resistor, double supply)
{
    return StringSolver(curve, leds, resistor).amps(supply);
}

// With y = ln I: m (y - ln I0) + k e^y = c, m the LEDs' slope, k the
// resistances in series, c what is left of the supply at I0.
StringSolver::StringSolver(const ForwardCurve& curve, int leds, double resistor)
    : leds_(leds), m_(leds * curve.slope), k_(leds * curve.ohms + resistor),
      volts_(leds * curve.volts), ohmsAmps_(leds * curve.ohms * curve.amps), curved_(m_ > 0 && curve.amps > 0),
      y0_(curved_ ? std::log(curve.amps) : 0)
{
}

double StringSolver::amps(double supply)
{
    const bool warm = supply <= lastSupply_;
    lastSupply_ = std::numeric_limits<double>::quiet_NaN();
    if (!(supply > 0) || leds_ < 1)
        return 0;
    const double c = supply - volts_ + ohmsAmps_;
    if (!curved_)
        return k_ > 0 ? std::max(0.0, c / k_) : 0;
    // f rises and bends upwards: Newton's steps from a start above the root
    // stay above it and close in without overshooting. y0 + c / m is above
    // it always, ln(c / k) whenever c / k is above I0, and y0 when it is not;
    // the answer at a higher supply is above it too.
    double y = y0_ + c / m_;
    if (warm && lastLn_ <= y) {
        y = lastLn_;
    } else if (!warm && c > 0 && k_ > 0) {
        const double byResistor = std::log(c / k_);
        y = byResistor > y0_ ? std::min(y, byResistor) : std::min(y, y0_);
    }
    double amps = warm && y == lastLn_ ? lastAmps_ : std::exp(y);
    for (int i = 0; i < 200; ++i) {
        const double step = (m_ * (y - y0_) + k_ * amps - c) / (m_ + k_ * amps);
        if (!(step > 0))
            break;
        y -= step;
        // Above the root f'' <= f', so what is left after a step is at
        // most half its square: after one under 1e-8, less than a rounding,
        // and e^-step is 1 - step to the last bit.
        if (step <= 1e-8) {
            amps *= 1 - step;
            break;
        }
        amps = std::exp(y);
    }
    lastSupply_ = supply;
    lastLn_ = y;
    lastAmps_ = amps;
    return amps;
}
