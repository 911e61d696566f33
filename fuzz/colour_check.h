#pragma once

// What a click on a cell must draw for a value the band pictures can spell,
// checked against printf's own fifteen-digit rounding.
#include <optional>
#include <string>
#include <variant>

#include "core/table/colourcode.h"
#include "fuzz/invariants.h"
#include "fuzz/reference.h"

inline void checkColourCode(const ColourCode& code, double value)
{
    const auto expected = reference::colourCode(value);
    if (!expected)
        return;
    FUZZ_CHECK(code.cifra1.size() == 1 && code.cifra1[0] - '0' == expected->first);
    if (expected->second < 0)
        FUZZ_CHECK(std::holds_alternative<double>(code.cifra2) && std::get<double>(code.cifra2) == 0);
    else
        FUZZ_CHECK(std::holds_alternative<std::string>(code.cifra2) &&
                   std::get<std::string>(code.cifra2) == std::string(1, static_cast<char>('0' + expected->second)));
    FUZZ_CHECK(code.zeri == expected->zeri);

    // The two digits and the zeros say the value to within the 10 % that
    // dropping all digits after the second can cost.
    const double spelt = (10.0 * expected->first + (expected->second < 0 ? 0 : expected->second)) *
                         std::pow(10.0, expected->zeri);
    FUZZ_CHECK(spelt <= value * (1 + 1e-14) && spelt > 0.9 * value * (1 - 1e-14));

    // Picture d + 2 for a digit, zeros + 2 for the multiplier while a
    // picture exists (white is nine zeros), and plain body beyond.
    const BandDrawing drawing = drawBands(code, ".");
    FUZZ_CHECK(drawing.pictures[0] == expected->first + 2);
    FUZZ_CHECK(drawing.pictures[1] == (expected->second < 0 ? 0 : expected->second) + 2);
    if (expected->zeri <= 9)
        FUZZ_CHECK(drawing.pictures[2] == expected->zeri + 2);
    else
        FUZZ_CHECK(!drawing.pictures[2]);
}
