#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <map>
#include <vector>

#include "core/table/colourcode.h"
#include "ui/planner/bandstrip.h"

namespace {

// The narrowest a band may be, in logical pixels, for its colour to be read
// at 100 %.
constexpr int readableBand = 6;

QRgb rgbOf(int picture)
{
    const BandColour c = *bandColour(picture);
    return qRgb(c.red, c.green, c.blue);
}

std::optional<int> pictureOf(QRgb pixel)
{
    for (int picture = 1; picture <= bandPictureCount; ++picture)
        if (rgbOf(picture) == pixel)
            return picture;
    return std::nullopt;
}

struct ColourRun {
    int start;
    int length;
    QRgb colour;
};

std::vector<ColourRun> runsAlong(const QImage& image, int y)
{
    std::vector<ColourRun> runs;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        if (!runs.empty() && runs.back().colour == p)
            ++runs.back().length;
        else
            runs.push_back({x, 1, p});
    }
    return runs;
}

// One strip painted centred in a cell wider than it, on a cell background,
// at a pixel ratio.
struct Painted {
    QImage image;
    QRect cell;   // in device pixels
    QRect strip;  // the strip's size centred in the cell, in device pixels
    QRgb background;
};

Painted paint(const BandDrawing& drawing, int height, qreal ratio, QColor background)
{
    const QSize size = bandStripSize(height);
    const QRect cell(10, 6, size.width() + 40, height);
    QImage image((QSizeF(cell.right() + 11, cell.bottom() + 7) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(background);
    {
        QPainter painter(&image);
        paintBandStrip(painter, cell, drawing);
    }
    auto device = [&](const QRect& r) {
        return QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio).toAlignedRect();
    };
    const QRect strip(QPoint(cell.x() + (cell.width() - size.width()) / 2, cell.y()), size);
    return {image, device(cell), device(strip).adjusted(-1, 0, 1, 0), background.rgb()};
}

// Where the strip drew: the bounding box of every pixel not the background.
QRect drawnBox(const Painted& p)
{
    QRect box;
    for (int y = 0; y < p.image.height(); ++y)
        for (int x = 0; x < p.image.width(); ++x)
            if (p.image.pixel(x, y) != p.background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The body is what the strip's middle row shows most of.
QRgb bodyColour(const Painted& p)
{
    std::map<QRgb, int> inside;
    for (const ColourRun& r : runsAlong(p.image, p.image.height() / 2))
        if (r.colour != p.background)
            inside[r.colour] += r.length;
    return std::max_element(inside.begin(), inside.end(), [](auto a, auto b) { return a.second < b.second; })->first;
}

const struct Background {
    const char* name;
    QColor colour;
} backgrounds[] = {
    {"chiaro", Qt::white},
    {"scuro", QColor(30, 30, 32)},
    {"selezionato", QColor(48, 140, 198)},
};

const struct Value {
    const char* label;            // a grid label, as the planner's resistors carry
    std::vector<int> pictures;    // the bands left to right, the gold fourth last
} values[] = {
    {" 120", {3, 4, 3, 1}},   // brown, red, brown: brown on the beige twice
    {" 1M", {3, 2, 7, 1}},    // brown, black, green
    {" 8.2", {10, 4, 1, 1}},  // grey, red, gold multiplier beside the gold fourth
    {" 390", {5, 11, 3, 1}},  // orange, white, brown
};

struct Density {
    int height;  // the strip's, a table row's text line and a little
    qreal ratio;
};
const Density densities[] = {{16, 1}, {21, 1}, {24, 1}, {21, 1.5}, {21, 2}};

// Every case of value, height, ratio and background, with what it shows.
template <typename Check>
void forEveryStrip(Check check)
{
    for (const Value& v : values)
        for (const Density& d : densities)
            for (const Background& b : backgrounds) {
                SCOPED_TRACE(testing::Message() << "'" << v.label << "' " << d.height << " px at " << d.ratio
                                                << "x, " << b.name);
                const BandDrawing drawing = drawBands(decomposeLabel(v.label), ".");
                check(v, d, paint(drawing, d.height, d.ratio, b.colour));
            }
}

// Across the strip's middle, the bands show in their order, each in its
// full colour at least readableBand px wide, and as many device pixels
// more as the ratio gives.
TEST(BandStrip, EachBandIsWideEnoughToRead)
{
    forEveryStrip([](const Value& v, const Density& d, const Painted& p) {
        std::vector<int> seen;
        for (const ColourRun& r : runsAlong(p.image, p.image.height() / 2))
            if (const auto picture = pictureOf(r.colour)) {
                seen.push_back(*picture);
                EXPECT_GE(r.length, readableBand * d.ratio) << bandColourName(*picture);
            }
        EXPECT_EQ(seen, v.pictures);
    });
}

// The colour next to a band, on either side and above and below it, is
// neither the band's nor the body's: an edge, clearly darker than the body,
// so that brown on beige and black beside dark still part.
TEST(BandStrip, AnEdgeSeparatesEveryBandFromTheBody)
{
    forEveryStrip([](const Value&, const Density&, const Painted& p) {
        const int y = p.image.height() / 2;
        const std::vector<ColourRun> runs = runsAlong(p.image, y);
        const QRgb body = bodyColour(p);
        ASSERT_FALSE(pictureOf(body)) << "the body is not a band colour";
        auto isEdge = [&](QRgb pixel, QRgb band) {
            return pixel != band && pixel != body && qGray(body) - qGray(pixel) > 100;
        };
        for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
            if (!pictureOf(runs[i].colour))
                continue;
            const QRgb band = runs[i].colour;
            SCOPED_TRACE(bandColourName(*pictureOf(band)).data());
            EXPECT_TRUE(isEdge(runs[i - 1].colour, band)) << "left of the band";
            EXPECT_TRUE(isEdge(runs[i + 1].colour, band)) << "right of the band";
            const int x = runs[i].start + runs[i].length / 2;
            int top = y;
            while (top > 0 && p.image.pixel(x, top - 1) == band)
                --top;
            int bottom = y;
            while (bottom + 1 < p.image.height() && p.image.pixel(x, bottom + 1) == band)
                ++bottom;
            EXPECT_TRUE(isEdge(p.image.pixel(x, top - 1), band)) << "above the band";
            EXPECT_TRUE(isEdge(p.image.pixel(x, bottom + 1), band)) << "below the band";
        }
    });
}

// The strip stays inside the size bandStripSize gives, centred in its cell,
// and every band colour inside the body's outline: none on the cell.
TEST(BandStrip, NoBandColourLeavesTheBody)
{
    forEveryStrip([](const Value&, const Density& d, const Painted& p) {
        const QRect box = drawnBox(p);
        EXPECT_TRUE(p.strip.contains(box)) << "drawn in " << box.x() << "," << box.y() << " " << box.width() << "x"
                                           << box.height();
        EXPECT_EQ(box.height(), p.cell.height()) << "as tall as the cell";
        const int outline = static_cast<int>(d.ratio);
        const QRect inner = box.adjusted(outline, outline, -outline, -outline);
        int outside = 0;
        for (int y = 0; y < p.image.height(); ++y)
            for (int x = 0; x < p.image.width(); ++x)
                if (!inner.contains(x, y) && pictureOf(p.image.pixel(x, y)))
                    ++outside;
        EXPECT_EQ(outside, 0) << "band-coloured pixels on or outside the outline";
    });
}

// Whatever the cell's colour, the resistor's shape stands out from it: by
// its outline on a light cell, by its beige body on a dark or selected one.
TEST(BandStrip, TheBodyStandsOutFromTheCell)
{
    forEveryStrip([](const Value&, const Density&, const Painted& p) {
        const int y = p.image.height() / 2;
        const QRect box = drawnBox(p);
        const QRgb rim = p.image.pixel(box.left(), y);
        const QRgb fill = bodyColour(p);
        const int contrast = std::max(std::abs(qGray(rim) - qGray(p.background)),
                                      std::abs(qGray(fill) - qGray(p.background)));
        EXPECT_GT(contrast, 60);
    });
}

// A slot the drawing leaves empty is plain body: only the gold fourth shows.
TEST(BandStrip, AnEmptyDrawingShowsOnlyTheGoldBand)
{
    const Painted p = paint(BandDrawing{}, 21, 1, Qt::white);
    std::vector<int> seen;
    for (const ColourRun& r : runsAlong(p.image, p.image.height() / 2))
        if (const auto picture = pictureOf(r.colour))
            seen.push_back(*picture);
    EXPECT_EQ(seen, std::vector<int>{1});
}

// A taller row gets a strip at least as wide, so the column that follows
// from it keeps the bands readable.
TEST(BandStrip, TheStripWidensWithTheRow)
{
    int last = 0;
    for (int height = 12; height <= 48; ++height) {
        SCOPED_TRACE(height);
        const QSize size = bandStripSize(height);
        EXPECT_EQ(size.height(), height);
        EXPECT_GE(size.width(), last);
        EXPECT_GE(size.width(), 8 * readableBand);
        last = size.width();
    }
}

}  // namespace
