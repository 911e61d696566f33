// cellLabel is fed only the table's values by the program; any double is
// tried here, since a label is also what decomposeLabel reads back.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/colourcode.h"
#include "core/numtext.h"
#include "fuzz/invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    double value = 0;
    if (size < sizeof value)
        return 0;
    std::memcpy(&value, data, sizeof value);

    const std::string label = cellLabel(value);
    FUZZ_CHECK(label.size() >= 2);
    FUZZ_CHECK(label[0] == ' ' || label[0] == '-');
    decomposeLabel(label);

    // A label reads back to its value, to the 15 digits it is written with.
    if (std::isfinite(value) && std::fabs(value) > 1e-300 && std::fabs(value) < 1e300) {
        const char unit = label.back();
        const double scale = unit == 'k' ? 1e3 : unit == 'M' ? 1e6 : 1;
        const double back = readNumber(label) * scale;
        FUZZ_CHECK(std::fabs(back - value) <= 1e-14 * std::fabs(value));
    }
    return 0;
}
