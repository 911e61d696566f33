#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <string>
#include <cmath>
#include <limits>

#include "core/planner/plan_result.h"
#include "ui/planner/eveningchart.h"
#include "ui/shared/colours.h"

namespace {

// Forty hours whose light falls evenly from full to nothing: half at 20 h.
EveningResult fadingEvening()
{
    EveningResult e;
    e.present = true;
    for (int i = 0; i <= 40; ++i) {
        const double used = i / 40.0;
        e.points.push_back({double(i), 4.8 - 1.8 * used, 0.06 * (1 - used), 1 - used});
    }
    e.halfLightHours = 20;
    e.outHours = 40;
    e.evenings = 5;
    e.text = "Metà luce dopo circa 20 ore, spenta dopo circa 40 ore: 5 sere da 4 ore.";
    e.note = "È una stima.";
    return e;
}

const QRgb white = qRgb(255, 255, 255);
const QRgb black = qRgb(0, 0, 0);
const QRgb blue = qRgb(0, 0, 255);

EveningChartStyle probeStyle()
{
    EveningChartStyle style;
    style.font = QFont();
    style.font.setPixelSize(12);
    style.text = QColor(black);
    style.fill = QColor(blue);
    style.line = QColor(128, 128, 128);
    style.background = QColor(white);
    return style;
}

QImage drawn(const EveningResult& evening, double scale)
{
    const QSizeF size(480, 180);
    QImage image((size * scale).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::red);  // whatever the chart leaves unpainted shows
    QPainter painter(&image);
    paintEveningChart(painter, QRectF(QPointF(), size), evening, 4, probeStyle(), QStringLiteral(","));
    return image;
}

// The first row of the light's area in a column, or -1.
int areaTop(const QImage& image, int x)
{
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) == blue)
            return y;
    return -1;
}

int count(const QImage& image, int x, int fromY, int toY, QRgb colour)
{
    int n = 0;
    for (int y = std::max(0, fromY); y < std::min(image.height(), toY); ++y)
        n += image.pixel(x, y) == colour;
    return n;
}

// Pixel probes at 1x and 2x: the area's top edge falls from left to right,
// and an upright dashed line in the text's colour stands where it comes down
// to half, midway along the forty hours; none stands a quarter of the way.
TEST(EveningChart, TheLightFallsOverTheHoursAndHalfLightIsMarked)
{
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const QImage image = drawn(fadingEvening(), scale);
        int left = -1, right = -1;
        for (int x = 0; x < image.width(); ++x)
            if (areaTop(image, x) >= 0) {
                left = left < 0 ? x : left;
                right = x;
            }
        ASSERT_GT(right - left, image.width() / 2) << "the area spans most of the width";
        int before = -1;
        for (int step = 0; step < 5; ++step) {
            const int x = left + 3 + (right - left - 6) * step / 4;
            const int top = areaTop(image, x);
            EXPECT_GT(top, before) << "lower at column " << x;
            before = top;
        }
        const int top = areaTop(image, left + 2);
        int bottom = image.height() - 1;
        while (bottom > 0 && image.pixel(left + 2, bottom) != blue)
            --bottom;
        const int plot = bottom - top;
        // Where the area's edge comes down to half its height.
        int half = left;
        while (half < right && areaTop(image, half) < top + plot / 2)
            ++half;
        EXPECT_NEAR(half, (left + right) / 2, 6 * scale) << "half light at 20 of 40 hours";
        int marked = 0;
        for (int x = half - int(3 * scale); x <= half + int(3 * scale); ++x)
            marked = std::max(marked, count(image, x, top, bottom, black));
        EXPECT_GT(marked, plot / 3) << "the half-light line's dashes";
        const int quarter = left + (right - left) / 4;
        EXPECT_LT(count(image, quarter, top, bottom, black), plot / 6) << "only the curve crosses here";
        EXPECT_EQ(image.pixel(0, 0), white) << "the background is the style's";
    }
}

// Whether painting the chart writes `text`: a QPicture keeps each text it
// is given, as UTF-16 in big-endian order.
bool writes(const EveningResult& evening, const QString& text)
{
    QPicture picture;
    QPainter painter(&picture);
    paintEveningChart(painter, QRectF(0, 0, 480, 180), evening, 4, probeStyle(), QStringLiteral(","));
    painter.end();
    QByteArray utf16;
    for (const QChar c : text)
        utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    return QByteArray(picture.data(), picture.size()).contains(utf16);
}

// The mark at the end of the evening names how it ends: a battery still
// lighting the scene dimly when it is empty is "scarica", one whose light
// is gone, or a power bank that switches off at full light, "spenta".
TEST(EveningChart, TheEndIsNamedAsItIs)
{
    const struct {
        const char* name;
        double lastLight;
        const char* end;
    } rows[] = {
        {"dim at the end", 0.3, "scarica"},
        {"just lit", 0.05, "scarica"},
        {"out", 0.0, "spenta"},
        {"still at full light", 1.0, "spenta"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EveningResult e = fadingEvening();
        e.points.back().light = row.lastLight;
        EXPECT_TRUE(writes(e, QString::fromUtf8(row.end)));
        EXPECT_FALSE(writes(e, QString::fromUtf8(row.end == std::string("scarica") ? "spenta" : "scarica")));
    }
}

// An adapter has no evening to draw, and a result that cannot be drawn
// draws nothing either: only the background.
TEST(EveningChart, NothingIsDrawnWithoutAnEvening)
{
    EveningResult adapter = fadingEvening();
    adapter.present = false;
    EveningResult noPoints;
    noPoints.present = true;
    EveningResult notFinite = fadingEvening();
    for (EveningPoint& p : notFinite.points)
        p.hours = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        EveningResult evening;
    } cases[] = {{"an adapter", adapter}, {"no points", noPoints}, {"hours that are not numbers", notFinite}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = drawn(c.evening, 1);
        int other = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                other += image.pixel(x, y) != white;
        EXPECT_EQ(other, 0);
    }
    EveningChart chart;
    chart.showEvening(adapter, 4, QStringLiteral(","));
    EXPECT_TRUE(chart.accessibleDescription().startsWith(QStringLiteral("Nessuna stima")));
    chart.showEvening(fadingEvening(), 4, QStringLiteral(","));
    EXPECT_EQ(chart.accessibleDescription(),
              QStringLiteral("Metà luce dopo circa 20 ore, spenta dopo circa 40 ore: 5 sere da 4 ore. È una stima."));
}

// In the window the chart is the palette's text on its base, the light's
// area in its highlight, in a light theme and a dark one; the half-light
// level stands out from the base even where the theme's mid colour is
// darker than a dark base.
TEST(EveningChart, TakesThePalettesTextOnItsBase)
{
    const struct {
        const char* name;
        QColor base;
        QColor text;
        QColor highlight;
        QColor mid;
    } cases[] = {
        {"chiaro", Qt::white, Qt::black, QColor(48, 140, 198), QColor(160, 160, 160)},
        {"scuro", QColor(30, 30, 32), QColor(230, 230, 230), QColor(42, 130, 218), QColor(20, 20, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EveningChart chart;
        QPalette palette;
        palette.setColor(QPalette::Base, c.base);
        palette.setColor(QPalette::Text, c.text);
        palette.setColor(QPalette::Highlight, c.highlight);
        palette.setColor(QPalette::Mid, c.mid);
        chart.setPalette(palette);
        EXPECT_GE(colours::contrast(eveningChartStyle(chart).line, c.base), 2.0) << "the half-light level";
        chart.resize(480, 160);
        chart.showEvening(fadingEvening(), 4, QStringLiteral(","));
        const QImage image = chart.grab().toImage();
        int text = 0, area = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                text += image.pixel(x, y) == c.text.rgb();
                area += image.pixel(x, y) == c.highlight.rgb();
            }
        EXPECT_EQ(image.pixel(1, 1), c.base.rgb());
        EXPECT_GT(text, 200) << "the axes, the curve and the marks";
        EXPECT_GT(area, 5000) << "the light's area";
    }
}

}  // namespace
