/*
 * Shrinks a box's font in quarter-point steps until the text's measured width fits.
 */
#include "ui/fittext.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>

namespace {

const char* const designSizeProperty = "designPointSize";
constexpr double floorPointSize = 7;
constexpr double step = 0.25;

// QLineEdit keeps 2 pixels of margin on each side inside its frame; one more
// pixel keeps a glyph's overhang off the border.
int room(const QLineEdit* box)
{
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    // With a 2-pixel frame, a 73-pixel box leaves 73 - 4 - 4 - 1 = 64.
    return box->width() - 2 * frame - 2 * 2 - 1;
}

}  // namespace

void setFittedText(QLineEdit* box, const QString& text)
{
    QVariant design = box->property(designSizeProperty);
    // Remembered on the first call, since setFont below overwrites the box's font; otherwise a
    // shrunken size would become the next call's starting point.
    if (!design.isValid()) {
        design = box->font().pointSizeF();
        box->setProperty(designSizeProperty, design);
    }

    QFont font = box->font();
    double size = design.toDouble();
    for (font.setPointSizeF(size); size > floorPointSize; font.setPointSizeF(size)) {
        if (QFontMetrics(font).horizontalAdvance(text) <= room(box))
            break;
        size -= step;
    }
    // The loop ends at the floor size without measuring it, so the final font is measured here.
    const bool fits = QFontMetrics(font).horizontalAdvance(text) <= room(box);
    box->setFont(font);
    box->setText(text);
    box->setCursorPosition(0);
    box->setToolTip(fits ? QString() : text);
}
