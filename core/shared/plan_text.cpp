/*
 * Builds the pieces of Italian sentences from numbers and typed text, keeping no state between
 * calls. Typed text is echoed only when it fits echoLimit and passes the UTF-8 walk; otherwise a
 * fixed wording takes its place. Currents, powers and voltages go straight to figures, while
 * percentages are rounded here and their article is chosen from the resulting digits. The views
 * returned by trimmed and utf8Prefix point into the caller's text, which must outlive them.
 */
#include "core/shared/plan_text.h"

#include <cmath>
#include <cstdlib>

#include "core/shared/figures.h"

namespace plantext {

bool isBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\n\r") == std::string_view::npos;
}

namespace {

// Bytes in the character a lead byte starts; 0 for a byte that cannot start one.
std::size_t sequenceLength(unsigned char c)
{
    return c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
}

bool isContinuation(unsigned char c) { return (c >> 6) == 0x2; }

}  // namespace

bool validUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(s[i]));
        // The length test comes before the inner loop, so s[i + k] stays inside the text when a
        // character is cut short.
        if (length == 0 || i + length > s.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if (!isContinuation(static_cast<unsigned char>(s[i + k])))
                return false;
        i += length;
    }
    return true;
}

std::string_view utf8Prefix(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    // text[end] is the first byte left out; if it continues a character, the cut moves back to
    // that character's lead byte. "però" is five bytes, so a limit of 4 gives "per".
    std::size_t end = limit;
    while (end > 0 && isContinuation(static_cast<unsigned char>(text[end])))
        --end;
    return text.substr(0, end);
}

// Long pastes are not echoed back.
constexpr std::size_t echoLimit = 24;

std::string quoted(std::string_view text)
{
    return text.size() <= echoLimit && validUtf8(text) ? "«" + std::string(text) + "»" : std::string("il valore");
}

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\n\r");
    if (first == std::string_view::npos)
        return {};
    // A non-blank character exists here, so the second search cannot fail.
    return text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1);
}

std::string lowerAscii(std::string_view text)
{
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string pointExample(std::string_view text)
{
    std::string s;
    for (char c : trimmed(text))
        if (c != ' ' && c != '\t' && c != '\n')
            s += c == ',' ? '.' : c;
    return s.size() <= echoLimit && validUtf8(s) ? ", per esempio " + s + "." : std::string(".");
}

std::string current(double amperes, std::string_view decimalSeparator)
{
    return figures::amperes(amperes, decimalSeparator);
}

std::string watts(double w, std::string_view decimalSeparator) { return figures::watts(w, decimalSeparator); }

std::string volts(double v, std::string_view decimalSeparator) { return figures::volts(v, decimalSeparator); }

std::string percent(double share, std::string_view article)
{
    // Whole percentages; the figures' rule writes the absurd ones in words.
    const double whole = std::round(share * 100);
    // llround needs a value that fits a long long; NaN and infinities fail the comparison too and
    // go to figures::number.
    const std::string digits = std::fabs(whole) < 1e6 ? std::to_string(std::llround(whole)) : figures::number(whole, ",");
    const bool del = article == "del ";
    std::string a(article);
    // The first digit covers 8 and 80 to 89: a share of 0.8 with "del " gives "dell'80 %".
    if (digits[0] == '8' || digits == "1" || digits == "11")
        a = del ? "dell'" : "l'";
    else if (digits == "0")
        a = del ? "dello " : "lo ";
    return a + digits + " %";
}

std::string counted(long long n, std::string_view one, std::string_view many)
{
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string filled(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string>> values)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool done = false;
        if (text[i] == '{')
            for (const auto& [name, value] : values)
                if (text.substr(i + 1).starts_with(name) && text.substr(i + 1 + name.size()).starts_with("}")) {
                    // The value goes to the output and is not scanned again, so braces inside it
                    // stay as written.
                    out += value;
                    i += name.size() + 2;
                    done = true;
                    break;
                }
        if (!done)
            out += text[i++];
    }
    return out;
}

}  // namespace plantext
