#include "ui/shared/captionframe.h"

#include <QPainter>

#include "ui/shared/colours.h"
#include "ui/shared/fonts.h"

CaptionFrame::CaptionFrame(const QString& caption, std::uint32_t captionColour, QWidget* parent)
    : QWidget(parent), caption_(caption), captionColour_(captionColour)
{
    setFont(designFont("Arial", 8.25));
    setAccessibleName(caption);  // painted, so a screen reader would not find it otherwise
}

QColor CaptionFrame::captionColour() const
{
    return colours::textOnWindow(captionColour_, palette());
}

void CaptionFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    const int top = fm.height() / 2;
    const QRect box = rect().adjusted(0, top, -2, -2);

    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(box);
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(box.translated(1, 1));

    const int left = 8;
    const QRect text(left, 0, fm.horizontalAdvance(caption_) + 4, fm.height());
    p.fillRect(text, palette().color(QPalette::Window));
    p.setPen(captionColour());
    p.drawText(text, Qt::AlignCenter, caption_);
}
