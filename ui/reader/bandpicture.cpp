#include "ui/reader/bandpicture.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// The planner's strips' body and band edge (ui/planner/bandstrip.cpp), so
// that a resistor looks the same in every window.
const QColor bodyFill(226, 206, 164);
const QColor bandEdge(60, 50, 40);

// Leads either side of the body, in body heights.
constexpr double leadLength = 1.2;

}  // namespace

BandPicture::BandPicture(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BandPicture::setBands(std::vector<Band> bands)
{
    bands_ = std::move(bands);
    setAccessibleDescription(QString::fromStdString("Bande: " + bandsText(bands_)));
    update();
}

QSize BandPicture::sizeHint() const
{
    const int h = fontMetrics().height() * 3;
    return {h * 6, h};
}

void paintBands(QPainter& painter, const QRectF& body, const std::vector<Band>& bands)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = 0.25 * body.height();
    QPainterPath outline;
    outline.addRoundedRect(body, radius, radius);
    painter.fillPath(outline, bandEdge);
    const QRectF innerRect = body.adjusted(1, 1, -1, -1);
    QPainterPath inner;
    inner.addRoundedRect(innerRect, radius - 1, radius - 1);
    painter.fillPath(inner, bodyFill);

    // Equal slots; from the tolerance band on (of four bands or more) one
    // slot further, as the part leaves a gap there.
    const int n = static_cast<int>(bands.size());
    const int tolerance = n >= 4 ? (n == 4 ? 3 : 4) : n;
    const int slotCount = 2 * n + 1 + (tolerance < n ? 1 : 0);
    const double slot = body.width() / slotCount;
    for (int i = 0; i < n; ++i) {
        const int at = 2 * i + 1 + (i >= tolerance ? 1 : 0);
        const BandColour c = bandPaint(bands[static_cast<std::size_t>(i)]);
        const QRectF band(std::round(body.left() + at * slot), innerRect.top(), std::round(slot), innerRect.height());
        QPainterPath edge;
        edge.addRect(band.adjusted(-1, 0, 1, 0));
        painter.fillPath(inner.intersected(edge), bandEdge);
        QPainterPath fill;
        fill.addRect(band);
        painter.fillPath(inner.intersected(fill), QColor(c.red, c.green, c.blue));
    }
    painter.restore();
}

void BandPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double h = height() * 0.6;
    const double lead = h * leadLength;
    const double w = std::min(width() - 2 * lead, h * 6);
    const double left = (width() - w) / 2;
    const QRectF body(left, (height() - h) / 2, w, h);
    // A grey lead, as the table window draws it, which shows on a light or a dark window.
    QPen wire(QColor(140, 140, 140), std::max(1.0, h / 10));
    painter.setPen(wire);
    painter.drawLine(QPointF(left - lead, height() / 2.0), QPointF(left + w + lead, height() / 2.0));
    paintBands(painter, body, bands_);
}
