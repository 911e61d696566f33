#include "core/shared/numtext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// printf's %.15g, but independent of the locale and with a capital E.
std::string general15(double x)
{
    if (std::isnan(x))
        return "NaN";
    if (std::isinf(x))
        return x < 0 ? "-Inf" : "Inf";
    if (x == 0)
        x = 0;  // -0 is not negative: show it as 0
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
    std::string s(buf, res.ptr);
    for (char& c : s)
        if (c == 'e')
            c = 'E';
    return s;
}

}  // namespace

namespace {

// The significant digits of a number, laid out as from_chars is given them:
// "0.", the digits, "e" and the decimal exponent. A double is decided by its
// first 768 significant digits and by whether any nonzero digit follows
// them, so a longer text keeps 800 and one nonzero digit for all the rest.
// The buffer lives on the stack: reading a box allocates nothing.
class DigitBuffer {
public:
    DigitBuffer()
    {
        buf_[0] = '0';
        buf_[1] = '.';
    }
    void digit(char c)
    {
        if (count_ < exactDigits)
            whole_ = whole_ * 10 + static_cast<std::uint64_t>(c - '0');
        if (count_ < keptDigits)
            buf_[prefix + count_++] = c;
        else if (c != '0')
            sticky_ = true;
    }
    long long count() const { return count_; }

    // The value 0.digits × 10^exponent; the exponent is already known to lie
    // where a double can tell its digits apart.
    double value(long long exponent)
    {
        // What a user types is short: up to 15 digits are a whole number a
        // double holds exactly, and so is a power of ten up to 1E22, so one
        // multiplication or division rounds the value once, correctly.
        if (count_ <= exactDigits) {
            const long long shift = exponent - count_;
            if (shift >= 0 && shift < static_cast<long long>(exactPowers.size()))
                return static_cast<double>(whole_) * exactPowers[static_cast<std::size_t>(shift)];
            if (shift < 0 && -shift < static_cast<long long>(exactPowers.size()))
                return static_cast<double>(whole_) / exactPowers[static_cast<std::size_t>(-shift)];
        }
        std::size_t end = prefix + count_;
        if (sticky_)
            buf_[end++] = '1';
        buf_[end++] = 'e';
        const auto res = std::to_chars(buf_.data() + end, buf_.data() + buf_.size(), exponent);
        double v = 0;
        const auto read = std::from_chars(buf_.data(), res.ptr, v);
        if (read.ec == std::errc::result_out_of_range)
            return exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return v;
    }

private:
    static constexpr std::size_t prefix = 2;  // "0."
    static constexpr long long keptDigits = 800;
    static constexpr long long exactDigits = 15;
    static constexpr std::array<double, 23> exactPowers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::uint64_t whole_ = 0;  // the first exactDigits digits as a number
    std::array<char, prefix + keptDigits + 1 + 1 + 24> buf_;  // + sticky digit, 'e', exponent
    long long count_ = 0;
    bool sticky_ = false;
};

}  // namespace

NumberScan scanNumber(std::string_view text, DecimalMark mark)
{
    const bool commaToo = mark == DecimalMark::PointOrComma;
    NumberScan out;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skip = [&] {
        while (i < n && isSkipped(text[i]))
            ++i;
    };

    bool negative = false;
    skip();
    out.end = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // Leading zeros are not kept; only where the point falls among the
    // digits matters, as the power of ten of the first kept digit.
    DigitBuffer digits;
    long long pointShift = 0;  // value = 0.digits × 10^pointShift, before the exponent
    bool seenPoint = false, seenDigit = false;
    for (skip(); i < n; ++i, skip()) {
        const char c = text[i];
        if (isDigit(c)) {
            seenDigit = true;
            if (c == '0' && digits.count() == 0) {
                if (seenPoint)
                    --pointShift;
                continue;
            }
            digits.digit(c);
            if (!seenPoint)
                ++pointShift;
        } else if ((c == '.' || (commaToo && c == ',')) && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return out;
    out.found = true;
    out.end = i;

    // The exponent counts only with at least one digit; "1e" is just 1. Past
    // 10^15 its size no longer matters: the point's shift is bounded by the
    // text's length, so the sum stays far beyond any double without overflowing.
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        ++i;
        skip();
        bool expNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            expNegative = text[i] == '-';
            ++i;
        }
        constexpr long long cap = 1'000'000'000'000'000;
        bool expDigit = false;
        for (skip(); i < n && isDigit(text[i]); ++i, skip()) {
            exponent = std::min(cap, exponent * 10 + (text[i] - '0'));
            expDigit = true;
        }
        if (expDigit)
            out.end = i;
        if (expNegative)
            exponent = -exponent;
    }

    double value = 0;
    if (digits.count() > 0) {
        // Beyond these bounds 0.digits × 10^e is past the largest double or
        // below half the smallest, whatever the digits.
        const long long e = pointShift + exponent;
        if (e > 310)
            value = std::numeric_limits<double>::infinity();
        else if (e >= -324)
            value = digits.value(e);
    }
    out.value = negative ? -value : value;
    return out;
}

double readNumber(std::string_view text) { return scanNumber(text).value; }

std::string signedText(double number)
{
    if (number < 0)
        return "-" + general15(-number);
    return " " + general15(number);
}

std::string displayText(double number, std::string_view decimalSeparator)
{
    std::string s = general15(number);
    if (const auto point = s.find('.'); point != std::string::npos)
        s.replace(point, 1, decimalSeparator);
    return s;
}

std::string displayText(const DisplayValue& value, std::string_view decimalSeparator)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* number = std::get_if<double>(&value))
        return displayText(*number, decimalSeparator);
    return {};
}

double floorWhole(double x) { return std::floor(x); }
