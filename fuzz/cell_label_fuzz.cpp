// cellLabel is fed only the table's values by the program; any double is
// tried here, since a label is also what decomposeLabel reads back.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/table/colourcode.h"
#include "core/shared/numtext.h"
#include "fuzz/colour_check.h"
#include "fuzz/invariants.h"
#include "fuzz/reference.h"

namespace {

// The label's unit is the largest of 1, k and M not above the value.
void checkLabel(double value)
{
    const std::string label = cellLabel(value);
    FUZZ_CHECK(label.size() >= 2);
    FUZZ_CHECK(label[0] == ' ' || label[0] == '-');
    if (value >= 1e6)
        FUZZ_CHECK(label == reference::signedText(value / 1e6) + "M");
    else if (value >= 1e3)
        FUZZ_CHECK(label == reference::signedText(value / 1e3) + "k");
    else
        FUZZ_CHECK(label == reference::signedText(value));

    // A label reads back to its value, to the 15 digits it is written with.
    const ColourCode code = decomposeLabel(label);
    if (std::isfinite(value) && std::fabs(value) > 1e-300 && std::fabs(value) < 1e300) {
        const char unit = label.back();
        const double scale = unit == 'k' ? 1e3 : unit == 'M' ? 1e6 : 1;
        const double back = reference::readNumber(label) * scale;
        FUZZ_CHECK(std::fabs(back - value) <= 1e-14 * std::fabs(value));
        // The code is that of the value the label spells, which with a unit
        // is the rounded number scaled back, not the raw value.
        checkColourCode(code, back);
    }

    // The same value typed into cell 0 with all seventeen digits: the code
    // is still that of its fifteen-digit rounding, which may lie in the
    // next decade (9.999999999999999 is drawn as 10).
    char typed[40];
    std::snprintf(typed, sizeof typed, "%.17g", value);
    checkColourCode(decomposeLabel(typed), reference::readNumber(typed));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    double value = 0;
    if (size < sizeof value)
        return 0;
    std::memcpy(&value, data, sizeof value);
    checkLabel(value);

    // Raw doubles are mostly far from a resistor's range: the next bytes pick
    // a power of ten up to 1E15 and a few steps below or above it, where a
    // value rounds across into the next decade, and a value in between.
    if (size >= sizeof value + 3) {
        const int power = data[8] % 16;
        const int steps = data[9] % 8;
        double near = std::pow(10.0, power);
        for (int k = 0; k < steps; ++k)
            near = std::nextafter(near, data[10] & 1 ? 0.0 : 1e300);
        checkLabel(near);
        checkLabel(std::pow(10.0, power) * (1 + 9 * (static_cast<double>(data[10]) / 256)));
    }
    return 0;
}
