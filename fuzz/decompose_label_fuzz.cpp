// A grid label, or whatever the user typed into the one writable cell, read
// back into colour-code digits and drawn.
#include <cstdint>
#include <string>

#include "core/table/colourcode.h"
#include "fuzz/colour_check.h"
#include "fuzz/invariants.h"
#include "fuzz/reference.h"

namespace {

bool oneCharacterAtMost(const std::string& s) { return s.size() <= 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The view ends exactly where libFuzzer's buffer ends, so AddressSanitizer
    // catches any read past the text.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ColourCode code = decomposeLabel(text);

    FUZZ_CHECK(oneCharacterAtMost(code.cifra1));
    if (const auto* digit = std::get_if<std::string>(&code.cifra2))
        FUZZ_CHECK(oneCharacterAtMost(*digit));
    else
        FUZZ_CHECK(std::get<double>(code.cifra2) == 0);
    if (code.zeri)
        FUZZ_CHECK(*code.zeri >= -1 && *code.zeri <= 308);

    // The value as the cell's text spells it, read another way: K before M,
    // in either case, anywhere in the text.
    std::string upper(text);
    for (char& c : upper)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const double factor = upper.find('K') != std::string::npos   ? 1e3
                          : upper.find('M') != std::string::npos ? 1e6
                                                                 : 1;
    checkColourCode(code, reference::readNumber(upper) * factor);

    for (const char* separator : {".", ","}) {
        const BandDrawing drawing = drawBands(code, separator);
        for (int slot = 0; slot < 3; ++slot) {
            const auto picture = drawing.pictures[static_cast<std::size_t>(slot)];
            if (picture)
                FUZZ_CHECK(*picture >= 1 && *picture <= bandPictureCount);
            const BandSpeech speech = describeBand(drawing, slot);
            FUZZ_CHECK(!speech.name.empty());
            FUZZ_CHECK(validUtf8(speech.name) && validUtf8(speech.tooltip));
        }
        FUZZ_CHECK(validUtf8(describeDrawing(drawing)));
        // The digit boxes show single characters or a small whole number.
        FUZZ_CHECK(drawing.cifra1Text.size() <= 1 && drawing.cifra2Text.size() <= 1);
        FUZZ_CHECK(drawing.zeriText.size() <= 3);
    }
    return 0;
}
