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

// Where the shapes come from. The makers' datasheets of common 5 mm and
// 3 mm lamps give the forward voltage in a table at 20 mA only (typical
// 2,0 V for AlGaInP red, 3,2 V for InGaN green, blue and white) and draw
// the rest as a chart, "forward current vs. forward voltage" at 25 °C. No
// such chart could be read here as figures: the points below at 1, 5 and
// 10 mA are ESTIMATES of the typical shape of each technology, not figures
// of a cited datasheet, and each colour's citation is "estimate". Each
// shape is fitted, least squares through the 20 mA point, to them and
// stays within 0,3 %; the tests hold the points. Below 1 mA the curve goes
// on as the diode's exponential.
//
// - red, 620-630 nm AlGaInP (2,0 V typical at 20 mA): 1,76 V at 1 mA,
//   1,87 V at 5 mA, 1,93 V at 10 mA; estimate;
// - orange, 600-610 nm AlGaInP: the same chip family and the same points;
//   estimate;
// - yellow, 585-595 nm AlGaInP (2,1 V typical): 1,85, 1,96, 2,03 V;
//   estimate;
// - green, 520-530 nm InGaN ("true green", 3,2 V typical): 2,55, 2,84,
//   3,00 V; estimate. A green typed below gapGreenBelowVolts is the older
//   GaP chip (565-575 nm, about 2,1 V), shaped as the AlGaInP ones: it
//   takes the yellow's shape;
// - blue, 465-470 nm InGaN (3,2 V typical): 2,65, 2,89, 3,03 V; estimate;
// - white and warm white, a blue InGaN chip under a phosphor (3,2 V
//   typical): 2,70, 2,90, 3,02 V; the phosphor does not change the diode;
//   estimate;
// - UV, 395-405 nm InGaN (3,4 V typical): 2,95, 3,12, 3,24 V; estimate.
//
// What a meter shows agrees with them: a public bench measurement of
// unbranded 3 mm and 5 mm LEDs, each through 998 Ohm on 5,22 V (breder.org,
// "Measuring the Forward Voltage Drop of LEDs"), read 1,90 V at 3,30 mA
// for red, 1,92 V at 3,28 mA for yellow, 1,94 V at 3,26 mA for a green of
// the 2 V kind, 2,68 V at 2,51 mA for blue and 2,70 V at 2,49 mA for
// white; each shape, through its colour's typical 20 mA figure, is within
// 5 % of them (the tests hold them too).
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
    const LedCurveShape& shape =
        ledCurveOf(colour == LedColour::Verde && volts < gapGreenBelowVolts ? LedColour::Giallo : colour);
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
