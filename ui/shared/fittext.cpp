#include "ui/shared/fittext.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace {

const char* const designFontProperty = "designFont";
constexpr double floorPointSize = 7;
constexpr double step = 0.25;

// QLineEdit keeps 2 pixels of margin on each side inside its frame; one more
// pixel keeps a glyph's overhang off the border.
int room(const QLineEdit* box)
{
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    return box->width() - 2 * frame - 2 * 2 - 1;
}

}  // namespace

void setResultFont(QLineEdit* box, const QFont& font) { box->setProperty(designFontProperty, font); }

QFont resultFont(const QLineEdit* box)
{
    const QVariant design = box->property(designFontProperty);
    return design.isValid() ? design.value<QFont>() : box->font();
}

void setFittedText(QLineEdit* box, const QString& text)
{
    QFont font = resultFont(box);
    setResultFont(box, font);
    double size = font.pointSizeF();
    for (font.setPointSizeF(size); size > floorPointSize; font.setPointSizeF(size)) {
        if (QFontMetrics(font).horizontalAdvance(text) <= room(box))
            break;
        size -= step;
    }
    const bool fits = QFontMetrics(font).horizontalAdvance(text) <= room(box);
    box->setFont(font);
    // A line edit cuts what it is given at its maximum length, 32767 by
    // default; a result box shows all it is given (the table echoes cell 0,
    // which may be that long already, with " Ohm" after it).
    if (text.size() > box->maxLength())
        box->setMaxLength(static_cast<int>(text.size()));
    box->setText(text);
    box->setCursorPosition(0);
    box->setToolTip(fits ? QString() : text);
}

void widenToFit(QLabel* label)
{
    const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text()) + 2 * label->margin() +
                       2 * label->frameWidth() + 1;
    if (needed <= label->width())
        return;
    QRect r = label->geometry();
    const int grow = needed - r.width();
    const Qt::Alignment h = label->alignment() & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignRight)
        r.setLeft(r.left() - grow);
    else if (h & Qt::AlignHCenter)
        r.adjust(-grow / 2, 0, grow - grow / 2, 0);
    else
        r.setRight(r.right() + grow);
    if (const QWidget* container = label->parentWidget())
        r = r.intersected(container->rect());
    label->setGeometry(r);
}
