#pragma once

#include <QFont>

// The windows name the fonts of the desktop they were designed on. Where a
// named font is not installed, the first installed of its metric-compatible
// or look-alike families stands in (Liberation is drawn to Arial's and Times
// New Roman's widths, so labels fit the same boxes).
enum class FontStyle { Regular, Bold, BoldItalic };

QFont designFont(const char* family, double pointSize, FontStyle style = FontStyle::Regular);

// The grid's rounded font, a pixel apart between letters: at 96 dpi its
// decimal point otherwise touches the foot of a "1", and 1.2 reads as 12.
QFont gridFont();

// A family as the font database lists it, without the foundry that it adds
// when several make one: "Z003 [urw]" is "Z003".
QString familyName(const QString& listed);

// Whether a family is installed, from any foundry.
bool fontInstalled(const QString& family);
