#include "ui/planner/bandstrip.h"

#include <QImage>
#include <QPainter>
#include <optional>

#include "assets.h"
#include "core/table/colourcode.h"
#include "ui/shared/pictures.h"

namespace {

// The rows of a segment picture that hold the body, found from the plain
// body segment: the rest is the window's background around the resistor.
QRect bodyRows(const QPixmap& body)
{
    const QImage image = body.toImage();
    const int x = image.width() / 2;
    const QRgb background = image.pixel(x, 0);
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) != background) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    return top < 0 ? image.rect() : QRect(0, top, image.width(), bottom - top + 1);
}

struct Segment {
    const assets::Asset* picture;
    std::optional<int> band;  // the drawing's slot it shows, when it carries one
};

// As the table window lays its segments out, without the leads.
constexpr Segment segments[] = {
    {&assets::body, {}}, {&assets::body, 0}, {&assets::body, {}}, {&assets::body, 1},
    {&assets::body, {}}, {&assets::body, 2}, {&assets::body, {}}, {&assets::body, {}},
    {&assets::fourth_band, {}}, {&assets::body, {}},
};

// Width of a segment at the given height. The strip is drawn half as wide
// again as the body's proportions: at a text line's height the bands would
// otherwise be a pixel or two wide.
double segmentWidth(const Picture& picture, const QRect& rows, int height)
{
    constexpr double widen = 1.5;
    return widen * picture.size().width() * double(height) / rows.height();
}

Picture segmentPicture(const Segment& s, const BandDrawing& drawing)
{
    if (s.band)
        if (const auto number = drawing.pictures[static_cast<std::size_t>(*s.band)];
            number && *number >= 1 && *number <= bandPictureCount)
            return Picture(QString::fromUtf8(assets::bands[*number - 1].resource));
    return Picture(QString::fromUtf8(s.picture->resource));
}

}  // namespace

QSize bandStripSize(int height)
{
    const Picture body(QString::fromUtf8(assets::body.resource));
    const QRect rows = bodyRows(body.pixmap(1));
    const Picture band(QString::fromUtf8(assets::fourth_band.resource));
    double width = 0;
    for (const Segment& s : segments)
        width += segmentWidth(s.band || s.picture == &assets::fourth_band ? band : body, rows, height);
    return {qRound(width), height};
}

void paintBandStrip(QPainter& painter, const QRect& rect, const BandDrawing& drawing)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const Picture body(QString::fromUtf8(assets::body.resource));
    const QRect rows = bodyRows(body.pixmap(1));
    const QSize size = bandStripSize(rect.height());
    double x = rect.x() + (rect.width() - size.width()) / 2.0;

    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Segment& s : segments) {
        const Picture picture = segmentPicture(s, drawing);
        const QPixmap pixmap = picture.pixmap(ratio);
        const double scale = pixmap.height() / double(picture.size().height());
        const QRectF source(0, rows.top() * scale, pixmap.width(), rows.height() * scale);
        const double width = segmentWidth(picture, rows, rect.height());
        painter.drawPixmap(QRectF(x, rect.y(), width, rect.height()), pixmap, source);
        x += width;
    }
    painter.restore();
}
