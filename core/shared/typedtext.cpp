/*
 * Screens typed text for characters that cannot be seen or that turn its direction, and words the
 * refusal. One table of ranges serves both the test and the notice, so a new range needs its
 * control flag set correctly.
 */
#include "core/shared/typedtext.h"

#include <array>
#include <cstdio>

namespace {

struct Refused {
    char32_t first, last;
    bool control;  // else a mark of direction
};
constexpr std::array<Refused, 7> refused = {{
    {0x00, 0x1F, true},
    {0x7F, 0x9F, true},
    {0x061C, 0x061C, false},
    {0x200E, 0x200F, false},
    {0x202A, 0x202E, false},
    {0x2066, 0x2069, false},
    {0xFEFF, 0xFEFF, false},  // an invisible mark at the start of a paste
}};

const Refused* rangeOf(char32_t c)
{
    for (const Refused& r : refused)
        if (c >= r.first && c <= r.last)
            return &r;
    return nullptr;
}

}  // namespace

bool isRefusedCharacter(char32_t c) { return rangeOf(c) != nullptr; }

std::optional<char32_t> firstRefusedCharacter(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // A byte that cannot start a character counts as one byte with its own value, so the loop
        // always advances.
        const std::size_t n = b < 0x80 ? 1 : b >> 5 == 6 ? 2 : b >> 4 == 14 ? 3 : b >> 3 == 30 ? 4 : 1;
        // The shift leaves the lead byte's payload bits: for E2 80 8E, n is 3, the mask 0x0F keeps
        // 2, and the next two bytes make it U+200E.
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; k < n && i + k < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        if (isRefusedCharacter(c))
            return c;
        i += n;
    }
    return std::nullopt;
}

std::string refusedCharacterNotice(char32_t c, std::string_view box)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    const Refused* r = rangeOf(c);
    const std::string what = r && r->control ? "un carattere di controllo, che non si vede"
                                             : "un segno invisibile che cambia il verso del testo";
    return "«" + std::string(box) + "» non accetta il carattere " + code + ", " + what + ": il testo resta com'era.";
}
