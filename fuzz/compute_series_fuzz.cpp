// The calculator's four input boxes, fuzzed together. The input is split at
// '|' into supply, LED voltage, current and count; '|' means nothing to
// readNumber, so no reading is lost by reserving it.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/module1.h"
#include "core/numtext.h"
#include "core/series.h"
#include "fuzz/invariants.h"

namespace {

SeriesInput split(std::string_view text)
{
    std::string fields[4];
    int field = 0;
    for (char c : text) {
        if (c == '|' && field < 3)
            ++field;
        else
            fields[field] += c;
    }
    return {fields[0], fields[1], fields[2], fields[3]};
}

bool endsWith(const std::string& s, std::string_view end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool isTableText(const std::string& standard, std::string_view separator)
{
    for (int r = 0; r < Module1::decadeCount; ++r)
        for (int c = 0; c < Module1::baseCount; ++c)
            if (standard == displayText(*Module1::tabella(c, r), separator) + " Ohm")
                return true;
    return false;
}

bool showsNoNonNumber(const std::string& s)
{
    return s.find("Inf") == std::string::npos && s.find("NaN") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Module1::startupFill();
    const SeriesInput input = split(std::string_view(reinterpret_cast<const char*>(data), size));
    const bool utf8 = validUtf8(input.valim) && validUtf8(input.vled) && validUtf8(input.aled) && validUtf8(input.nled);

    for (const char* separator : {".", ","}) {
        const auto result = computeSeries(input, separator);
        const std::string notice = seriesNotice(input, result.has_value(), separator);
        // The notice may quote what was typed, never a piece of a character.
        if (utf8)
            FUZZ_CHECK(validUtf8(notice));
        if (!result) {
            FUZZ_CHECK(!notice.empty());  // the user is told why nothing changed
            continue;
        }

        const double R = (readNumber(input.valim) - std::floor(readNumber(input.nled)) * readNumber(input.vled)) /
                         readNumber(input.aled);
        FUZZ_CHECK(std::isfinite(result->resistance) && std::isfinite(result->power));
        FUZZ_CHECK(result->resistance == R);
        FUZZ_CHECK(result->exactText == displayText(std::floor(R * 100) / 100, separator));
        FUZZ_CHECK(endsWith(result->standardText, " Ohm"));
        if (result->matched)
            FUZZ_CHECK(isTableText(result->standardText, separator));
        else
            FUZZ_CHECK(result->standardText == displayText(R, separator) + " Ohm");
        FUZZ_CHECK(result->ratingText == powerRating(result->power, separator));
        FUZZ_CHECK(result->dissipationText == "Potenza dissipata: " + displayText(result->power, separator) + " W");
        for (const std::string* text : {&result->exactText, &result->standardText, &result->ratingText,
                                        &result->dissipationText})
            FUZZ_CHECK(showsNoNonNumber(*text));
    }
    return 0;
}
