#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

// The windows name their colours as their design does: 0x800000nn is system
// colour nn, anything else is 0xBBGGRR. A system colour becomes a role of the
// application's palette, so the windows follow the user's light or dark theme.
namespace colours {

inline constexpr std::uint32_t inactiveCaptionText = 0x80000013;  // result box background
inline constexpr std::uint32_t highlight = 0x8000000D;            // frame captions, CALCOLA
inline constexpr std::uint32_t darkShadow = 0x80000015;           // ruling lines
inline constexpr std::uint32_t lightGreen = 0x80FF80;             // a matched standard value
inline constexpr std::uint32_t lightAmber = 0x80D0FF;             // a planner cell marked as a risk

QColor resolve(std::uint32_t code, const QPalette& palette);

// WCAG 2 contrast ratio, from 1 (same) to 21 (black on white).
double contrast(const QColor& a, const QColor& b);

// `preferred` if it reaches `minRatio` on `background`; otherwise it is mixed
// towards black or white, whichever gets there, until it does.
QColor readableOn(const QColor& preferred, const QColor& background, double minRatio);

// A design colour used for text on the window's own background (frame
// captions, coloured labels), made readable there as body text.
QColor textOnWindow(std::uint32_t code, const QPalette& palette);

// The greyed text of a value the program fills in (a typical value, a
// default) on the palette's base: its placeholder colour as drawn there,
// held to the large text's 3:1. A dark theme that leaves the placeholder at
// Qt's half-transparent black would have it all but vanish.
QColor greyedOn(const QPalette& palette);

// A read-only box's background, kept apart from the input boxes' `inputBase`
// so that the two kinds tell apart at a glance: a theme that paints both
// nearly alike gets the read-only one moved away from it.
QColor apartFrom(const QColor& background, const QColor& inputBase);

// A ruling line as a dark groove on `background`: the design colour where it
// is darker than the background and visible on it, else a dark grey that is.
// Some dark themes make the shadow colour near-white.
QColor lineOn(const QColor& line, const QColor& background);

// The text on the fixed light green of a matched value: the theme's own
// text where it reaches 7:1 there, else black. A dark theme's light text
// merely darkened to the bound would be a grey that looks disabled.
QColor textOnLightGreen(const QColor& themeText);
// The same for any of the fixed design fills (lightGreen, lightAmber).
QColor textOnFill(const QColor& themeText, std::uint32_t fill);

// Body text needs 4.5:1; large bold text (14 pt bold and up) 3:1. The green
// of a matched value is fixed whatever the theme, so its text is held to
// the enhanced 7:1, and so is the amber's.
inline constexpr double normalText = 4.5;
inline constexpr double largeText = 3.0;
inline constexpr double enhancedText = 7.0;

}  // namespace colours
