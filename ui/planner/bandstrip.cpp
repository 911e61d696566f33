#include "ui/planner/bandstrip.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "core/table/colourcode.h"

namespace {

// A light beige body, so that brown, red and gold bands stand apart from it;
// the table window's darker body is a photograph's, too close to brown.
const QColor bodyFill(226, 206, 164);
// Round every band, so that a white band shows on the body and a black one
// beside a dark one; also the strip's outline, dark enough to draw the body
// on a light cell, while on a dark one the beige does.
const QColor bandEdge(60, 50, 40);

// Where each band starts, in band widths from the body's left: three bands,
// a gap, the gold fourth. The body between two bands is nearly a band wide,
// so that between their edges some beige still shows at 6 px bands.
constexpr double bandOffsets[] = {0.7, 2.55, 4.4, 6.9};
constexpr int goldPicture = 1;

// Rounds painter coordinates to the device's pixel edges, so that a filled
// rectangle covers whole pixels: no edge half-blended into its neighbour.
// Under a rotation or shear there is no grid to round to.
class PixelGrid {
public:
    explicit PixelGrid(const QPainter& painter)
    {
        const QTransform t = painter.deviceTransform();
        onGrid_ = t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0;
        if (onGrid_)
            t_ = t;
    }

    double x(double v) const { return onGrid_ ? (std::round(v * t_.m11() + t_.dx()) - t_.dx()) / t_.m11() : v; }
    double y(double v) const { return onGrid_ ? (std::round(v * t_.m22() + t_.dy()) - t_.dy()) / t_.m22() : v; }
    // A length across, in whole device pixels, at least one.
    double across(double length) const
    {
        return onGrid_ ? std::max(1.0, std::round(length * t_.m11())) / t_.m11() : length;
    }
    double down(double length) const
    {
        return onGrid_ ? std::max(1.0, std::round(length * t_.m22())) / t_.m22() : length;
    }

private:
    bool onGrid_ = false;
    QTransform t_;  // the device's, when on a grid
};

QPainterPath rounded(const QRectF& r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// The part of the body a band covers. Between the rounded ends that is the
// band's own rectangle, found without intersecting paths, which is most of
// the cost of a page of many resistors.
QPainterPath within(const QPainterPath& body, const QRectF& bodyRect, double radius, const QRectF& r)
{
    QPainterPath path;
    if (r.left() >= bodyRect.left() + radius && r.right() <= bodyRect.right() - radius) {
        path.addRect(r.intersected(bodyRect));
        return path;
    }
    path.addRect(r);
    return body.intersected(path);
}

// A band a text line tall is 6 px; a taller strip gets wider bands.
double stripBandWidth(int height) { return std::max(6.0, std::round(0.35 * height)); }

}  // namespace

void paintResistor(QPainter& painter, const QRectF& body, const BandDrawing& drawing, const QColor& outline,
                   double outlineWidth)
{
    const PixelGrid grid(painter);
    const QRectF outer(QPointF(grid.x(body.left()), grid.y(body.top())),
                       QPointF(grid.x(body.right()), grid.y(body.bottom())));
    const double radius = 0.23 * outer.height();
    const double sideWidth = grid.across(outlineWidth);
    const double topWidth = grid.down(outlineWidth);
    const QRectF innerRect = outer.adjusted(sideWidth, topWidth, -sideWidth, -topWidth);
    const double innerRadius = std::max(0.0, radius - sideWidth);
    const QPainterPath inner = rounded(innerRect, innerRadius);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(rounded(outer, radius), outline);
    painter.fillPath(inner, bodyFill);

    const double band = body.width() / resistorLengthInBands;
    const double bandWide = grid.across(band);
    const double edge = grid.across(std::max(1.0, std::round(outlineWidth * 0.6)));
    for (int slot = 0; slot < 4; ++slot) {
        const auto picture = slot < 3 ? drawing.pictures[static_cast<std::size_t>(slot)] : goldPicture;
        const auto colour = picture ? bandColour(*picture) : std::nullopt;
        if (!colour)
            continue;
        const double left = grid.x(body.left() + bandOffsets[slot] * band);
        painter.fillPath(within(inner, innerRect, innerRadius,
                                QRectF(left - edge, innerRect.top(), bandWide + 2 * edge, innerRect.height())),
                         bandEdge);
        painter.fillPath(within(inner, innerRect, innerRadius, QRectF(left, innerRect.top(), bandWide, innerRect.height())),
                         QColor(colour->red, colour->green, colour->blue));
    }
    painter.restore();
}

QSize bandStripSize(int height)
{
    return {static_cast<int>(std::ceil(stripBandWidth(height) * resistorLengthInBands)), height};
}

void paintBandStrip(QPainter& painter, const QRect& rect, const BandDrawing& drawing)
{
    const double width = stripBandWidth(rect.height()) * resistorLengthInBands;
    const QRectF body(rect.x() + (rect.width() - width) / 2, rect.y(), width, rect.height());
    paintResistor(painter, body, drawing, bandEdge, 1);
}
