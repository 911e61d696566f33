#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QLineEdit;

// Result boxes have a fixed size, and "12000 Ohm" is wider than the box at
// its design font. A text that does not fit is drawn in a smaller size of the
// same font, down to a readable floor; past that the box shows the text's
// beginning and the whole text as its tooltip. Nothing of the text is cut.
void setFittedText(QLineEdit* box, const QString& text);

// The font a result box shows its text in, at its design size. An empty box
// draws nothing in it, and each font and size that is drawn costs the
// program a font engine, with its fontconfig and HarfBuzz set-up, about a
// millisecond of the start; the box takes the font with its first text.
void setResultFont(QLineEdit* box, const QFont& font);
QFont resultFont(const QLineEdit* box);

// A label of the design is sized for the font it was drawn with; the font that
// stands in for it here may be a few pixels wider. A label whose text does
// not fit is widened, keeping the edge or the centre its alignment holds to,
// and never past its container.
void widenToFit(QLabel* label);
