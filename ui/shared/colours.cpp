#include "ui/shared/colours.h"

#include <algorithm>
#include <cmath>

namespace colours {

namespace {

// System colour 19 is named the inactive caption text, but the windows paint
// their read-only boxes with it and mean the grey of a button's face, so it
// takes the palette's button role.
QPalette::ColorRole roleOf(std::uint32_t index)
{
    switch (index) {
    case 0x13:
        return QPalette::Button;
    case 0x0D:
        return QPalette::Highlight;
    case 0x15:
        return QPalette::Shadow;
    default:
        return QPalette::Window;
    }
}

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

QColor mix(const QColor& from, const QColor& to, double t)
{
    auto lerp = [t](double a, double b) { return a + (b - a) * t; };
    return QColor::fromRgbF(static_cast<float>(lerp(from.redF(), to.redF())),
                            static_cast<float>(lerp(from.greenF(), to.greenF())),
                            static_cast<float>(lerp(from.blueF(), to.blueF())));
}

}  // namespace

QColor resolve(std::uint32_t code, const QPalette& palette)
{
    if ((code & 0xFF000000u) == 0x80000000u)
        return palette.color(QPalette::Active, roleOf(code & 0xFFu));
    return QColor(code & 0xFF, (code >> 8) & 0xFF, (code >> 16) & 0xFF);
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

// The first colour on the way from `from` to `to`, in small steps, that
// stands `minRatio` apart from `other`; `to` itself if none does.
QColor towardsContrast(const QColor& from, const QColor& to, const QColor& other, double minRatio)
{
    constexpr int steps = 40;
    for (int step = 1; step <= steps; ++step) {
        const QColor candidate = mix(from, to, step / static_cast<double>(steps));
        if (contrast(candidate, other) >= minRatio)
            return candidate;
    }
    return to;
}

}  // namespace

QColor readableOn(const QColor& preferred, const QColor& background, double minRatio)
{
    if (contrast(preferred, background) >= minRatio)
        return preferred;
    const QColor target = contrast(Qt::black, background) >= contrast(Qt::white, background) ? Qt::black : Qt::white;
    return towardsContrast(preferred, target, background, minRatio);
}

QColor greyedOn(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor placeholder = palette.color(QPalette::PlaceholderText);
    const double a = placeholder.alphaF();
    const auto over = [a](int top, int under) { return static_cast<int>(std::lround(top * a + under * (1 - a))); };
    const QColor drawn(over(placeholder.red(), base.red()), over(placeholder.green(), base.green()),
                       over(placeholder.blue(), base.blue()));
    return readableOn(drawn, base, largeText);
}

QColor apartFrom(const QColor& background, const QColor& inputBase)
{
    // Light themes' grey on white (about 1.15:1) already reads apart; only
    // themes that paint both nearly alike are moved, and then clearly.
    constexpr double alike = 1.12, apart = 1.3;
    if (contrast(background, inputBase) >= alike)
        return background;
    const QColor away = luminance(inputBase) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    return towardsContrast(background, away, inputBase, apart);
}

QColor lineOn(const QColor& line, const QColor& background)
{
    constexpr double visible = 1.5;
    if (luminance(line) < luminance(background) && contrast(line, background) >= visible)
        return line;
    return towardsContrast(background, Qt::black, background, visible);
}

QColor textOnLightGreen(const QColor& themeText) { return textOnFill(themeText, lightGreen); }

QColor textOnFill(const QColor& themeText, std::uint32_t fill)
{
    const QColor background = resolve(fill, QPalette());
    return contrast(themeText, background) >= enhancedText ? themeText : QColor(Qt::black);
}

QColor textOnWindow(std::uint32_t code, const QPalette& palette)
{
    return readableOn(resolve(code, palette), palette.color(QPalette::Window), normalText);
}

}  // namespace colours
