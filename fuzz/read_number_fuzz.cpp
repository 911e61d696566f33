// readNumber takes any text a user can type or paste.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/numtext.h"
#include "fuzz/invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = readNumber(text);
    FUZZ_CHECK(!std::isnan(value));

    // Reading stops at the first character that cannot continue a number, so
    // one more such character at the end changes nothing.
    const std::string longer = std::string(text) + "#";
    FUZZ_CHECK(readNumber(longer) == value);

    // A minus in front of a text that starts with a digit negates it exactly.
    if (!text.empty() && text[0] >= '0' && text[0] <= '9')
        FUZZ_CHECK(readNumber("-" + std::string(text)) == -value);

    // What signedText writes, readNumber reads back to 15 significant digits.
    if (std::isfinite(value) && std::fabs(value) > 1e-300) {
        const double back = readNumber(signedText(value));
        FUZZ_CHECK(std::fabs(back - value) <= 1e-14 * std::fabs(value));
    }
    return 0;
}
