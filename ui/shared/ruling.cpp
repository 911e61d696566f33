/*
 * Strokes a stored set of lines, resolving their colour at each paint so that a palette change
 * shows.
 */
#include "ui/shared/ruling.h"

#include <QPainter>
#include <utility>

#include "ui/shared/colours.h"

RulingLines::RulingLines(std::vector<QLine> lines, std::uint32_t colour, QWidget* parent)
    : QWidget(parent), lines_(std::move(lines)), colour_(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (parent)
        setGeometry(parent->rect());
    // Goes beneath siblings that already exist; later ones stack above it anyway.
    lower();
}

QColor RulingLines::colour() const
{
    return colours::lineOn(colours::resolve(colour_, palette()), palette().color(QPalette::Window));
}

void RulingLines::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Width 0 is a cosmetic pen: one pixel at any scale.
    p.setPen(QPen(colour(), 0));
    for (const QLine& line : lines_)
        p.drawLine(line);
}
