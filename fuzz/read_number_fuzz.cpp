// readNumber takes any text a user can type or paste; signedText and
// displayText write what it reads back.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/shared/numtext.h"
#include "fuzz/invariants.h"
#include "fuzz/reference.h"

namespace {

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Every character of the text with a blank, tab or line feed before it.
std::string spread(std::string_view text, char blank)
{
    std::string s;
    for (char c : text) {
        s += blank;
        s += c;
    }
    return s + blank;
}

// E and D mean the same, in either case.
std::string swapExponentLetters(std::string_view text)
{
    std::string s(text);
    for (char& c : s)
        c = c == 'E' ? 'D' : c == 'D' ? 'E' : c == 'e' ? 'd' : c == 'd' ? 'e' : c;
    return s;
}

void checkWriting(double x)
{
    FUZZ_CHECK(signedText(x) == reference::signedText(x));
    FUZZ_CHECK(displayText(x, ".") == reference::displayText(x, "."));
    FUZZ_CHECK(displayText(x, ",") == reference::displayText(x, ","));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = readNumber(text);
    FUZZ_CHECK(!std::isnan(value));
    FUZZ_CHECK(same(value, reference::readNumber(text)));

    // Reading stops at the first character that cannot continue a number, so
    // what follows it changes nothing: a comma and digits, a letter, a '#'.
    const char letter = static_cast<char>('a' + (size > 0 ? data[0] % 26 : 0));
    FUZZ_CHECK(readNumber(std::string(text) + ",5") == value);
    FUZZ_CHECK(readNumber(std::string(text) + letter) == value);
    FUZZ_CHECK(readNumber(std::string(text) + "#") == value);

    // Blanks, tabs and line feeds are skipped wherever they stand.
    const char blanks[] = {' ', '\t', '\n'};
    FUZZ_CHECK(readNumber(spread(text, blanks[size % 3])) == value);
    FUZZ_CHECK(readNumber(swapExponentLetters(text)) == value);

    // A minus in front of a text that starts with a digit negates it exactly.
    if (!text.empty() && text[0] >= '0' && text[0] <= '9')
        FUZZ_CHECK(readNumber("-" + std::string(text)) == -value);

    // What signedText writes, readNumber reads back to 15 significant digits,
    // and both writers agree with printf's %.15G.
    checkWriting(value);
    if (std::isfinite(value) && std::fabs(value) > 1e-300) {
        const double back = readNumber(signedText(value));
        FUZZ_CHECK(std::fabs(back - value) <= 1e-14 * std::fabs(value));
    }
    // The first eight bytes as a double reach numbers no short text spells.
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        checkWriting(raw);
    }
    return 0;
}
