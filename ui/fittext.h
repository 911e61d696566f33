#pragma once

#include <QString>

class QLineEdit;

// Result boxes have a fixed size, and "12000 Ohm" is wider than the box at
// its design font. A text that does not fit is drawn in a smaller size of the
// same font, down to a readable floor; past that the box shows the text's
// beginning and the whole text as its tooltip.
void setFittedText(QLineEdit* box, const QString& text);
