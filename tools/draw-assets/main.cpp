// Draws the program's pictures and writes them as PNG files into the folder
// given on the command line. Everything is drawn from the numbers below, so a
// picture can be changed here and drawn again. Each window picture is drawn
// twice, at its own size and as name@2x.png at twice the pixels for screens
// of double density; both come from the same logical drawing, so they match
// in every detail but sharpness. The application icons are drawn at the
// sizes the desktop's icon theme asks for.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "assets.h"

namespace {

const QColor wireRed(200, 30, 30);
const QColor symbolBlue(20, 50, 190);
const QColor inkDark(20, 20, 60);

QFont labelFont(int pixelSize)
{
    QFont f;
    f.setFamilies({"Liberation Sans", "DejaVu Sans"});
    f.setPixelSize(pixelSize);
    f.setBold(true);
    return f;
}

void arrow(QPainter& p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    QPolygonF head{to, to - d * 5 + n * 2.5, to - d * 5 - n * 2.5};
    p.save();
    p.setBrush(p.pen().color());
    p.drawPolygon(head);
    p.restore();
}

// A picture of the given logical size at `scale` pixels per logical pixel,
// with a painter that draws in logical pixels.
QImage scaledCanvas(int width, int height, int scale)
{
    QImage img(width * scale, height * scale, QImage::Format_RGB888);
    img.fill(Qt::white);
    return img;
}

void beginLogical(QPainter& p, int scale)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
}

// Supply terminal, series resistor, LED and ground on one vertical line: the
// circuit the calculator window works out.
QImage schematic(int scale)
{
    QImage img = scaledCanvas(103, 269, scale);
    QPainter p(&img);
    beginLogical(p, scale);
    const double x = 38;

    p.setFont(labelFont(12));
    p.setPen(inkDark);
    p.drawText(QRectF(0, 2, 76, 14), Qt::AlignCenter, "+V");

    p.setPen(QPen(inkDark, 1.6));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(x, 23), 4, 4);

    QPen wire(wireRed, 2);
    p.setPen(wire);
    p.drawLine(QPointF(x, 27), QPointF(x, 60));

    // Zig-zag resistor: six half-waves between y = 60 and y = 120.
    QPainterPath zig(QPointF(x, 60));
    const double top = 60, bottom = 120, amp = 9;
    const int halfWaves = 6;
    const double step = (bottom - top) / (halfWaves * 2);
    for (int i = 0; i < halfWaves; ++i) {
        zig.lineTo(x + (i % 2 ? -amp : amp), top + step * (2 * i + 1));
        zig.lineTo(x, top + step * (2 * i + 2));
    }
    p.setPen(QPen(symbolBlue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(zig);
    p.setPen(inkDark);
    p.setFont(labelFont(13));
    p.drawText(QRectF(x + 14, 82, 30, 16), Qt::AlignLeft | Qt::AlignVCenter, "R");

    p.setPen(wire);
    p.drawLine(QPointF(x, 120), QPointF(x, 150));

    // LED: a downward triangle on a bar, with two arrows of emitted light.
    const double triTop = 150, triBottom = 172, half = 12;
    p.setPen(QPen(symbolBlue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(120, 150, 235));
    p.drawPolygon(QPolygonF{QPointF(x - half, triTop), QPointF(x + half, triTop), QPointF(x, triBottom)});
    p.drawLine(QPointF(x - half, triBottom), QPointF(x + half, triBottom));
    p.setPen(QPen(symbolBlue, 1.6));
    arrow(p, QPointF(x + 12, 160), QPointF(x + 24, 149));
    arrow(p, QPointF(x + 15, 168), QPointF(x + 27, 157));
    p.setPen(inkDark);
    p.setFont(labelFont(11));
    p.drawText(QRectF(x + 22, 162, 40, 16), Qt::AlignLeft | Qt::AlignVCenter, "LED");

    p.setPen(wire);
    p.drawLine(QPointF(x, triBottom), QPointF(x, 238));

    // Ground: a bar with three slanted strokes below it.
    p.setPen(QPen(inkDark, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x - 14, 238), QPointF(x + 14, 238));
    for (int i = -1; i <= 1; ++i)
        p.drawLine(QPointF(x + i * 12 + 2, 239), QPointF(x + i * 12 - 6, 250));
    return img;
}

// The comet star over a stable at night: the window's small decoration.
QImage decoration(int scale)
{
    QImage img = scaledCanvas(93, 71, scale);
    QPainter p(&img);
    beginLogical(p, scale);

    QLinearGradient sky(0, 0, 0, 71);
    sky.setColorAt(0, QColor(8, 18, 52));
    sky.setColorAt(1, QColor(32, 58, 110));
    p.fillRect(QRect(0, 0, 93, 71), sky);

    QRandomGenerator rng(1223);  // fixed seed: the same sky on every run
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 18; ++i) {
        p.setBrush(QColor(255, 255, 255, 110 + rng.bounded(120)));
        p.drawEllipse(QPointF(rng.bounded(93), rng.bounded(44)), 0.6, 0.6);
    }

    const QPointF head(66, 17);
    QPainterPath tail;
    tail.moveTo(head + QPointF(-2, -4));
    tail.quadTo(QPointF(36, 10), QPointF(4, 40));
    tail.quadTo(QPointF(40, 20), head + QPointF(2, 4));
    tail.closeSubpath();
    QLinearGradient glow(head, QPointF(4, 40));
    glow.setColorAt(0, QColor(255, 226, 120, 230));
    glow.setColorAt(1, QColor(255, 226, 120, 0));
    p.setBrush(glow);
    p.drawPath(tail);

    QPolygonF star;
    for (int i = 0; i < 16; ++i) {
        const double r = i % 2 ? 2.6 : (i % 4 ? 6.5 : 10.5);
        const double a = i * M_PI / 8 - M_PI / 2;
        star << head + QPointF(r * std::cos(a), r * std::sin(a));
    }
    p.setBrush(QColor(255, 214, 80));
    p.setPen(QPen(QColor(255, 244, 190), 0.8));
    p.drawPolygon(star);

    // Hills and the stable's roof, in silhouette.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(14, 24, 40));
    QPainterPath hills(QPointF(0, 71));
    hills.lineTo(0, 60);
    hills.quadTo(QPointF(24, 50), QPointF(48, 60));
    hills.quadTo(QPointF(72, 52), QPointF(93, 58));
    hills.lineTo(93, 71);
    p.drawPath(hills);
    p.drawPolygon(QPolygonF{QPointF(52, 71), QPointF(52, 56), QPointF(64, 47), QPointF(76, 56), QPointF(76, 71)});
    p.setBrush(QColor(255, 190, 90));
    p.drawRect(QRectF(60, 61, 8, 10));
    return img;
}

// The resistor drawing is built from side-by-side pictures, so every one of
// them paints the body with the same colour in each row; that is what makes
// the seams between them vanish. Everything below is per pixel for that
// reason: QPainter's antialiasing would blend the seam columns differently
// in each picture.
constexpr int pictureHeight = 182;
constexpr int bodyTop = 52;      // first body row
constexpr int bodyBottom = 118;  // last body row
constexpr double bodyMiddle = (bodyTop + bodyBottom + 1) / 2.0;
constexpr double bodyHalf = (bodyBottom + 1 - bodyTop) / 2.0;
const QColor bodyColour(168, 119, 82);

double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Light from above: a highlight a fifth of the way down, the full colour
// through the middle, and a shadow towards the underside. `y` is a logical
// row coordinate, the centre of the pixel row being shaded.
QColor shaded(const QColor& base, double y)
{
    const double t = (y - bodyTop) / (2 * bodyHalf);
    const double highlight = 0.28 * std::exp(-std::pow((t - 0.2) / 0.11, 2));
    const double rim = 0.12 * clamp01(1 - t / 0.05);
    const double shadow = 0.32 * std::pow(clamp01((t - 0.7) / 0.3), 1.5);
    return mix(mix(base, Qt::white, highlight), Qt::black, rim + shadow);
}

// The pixel rows of the body strip at a scale, and the logical centre of each.
struct BodyRows {
    int scale;
    int first() const { return bodyTop * scale; }
    int last() const { return (bodyBottom + 1) * scale - 1; }
    double centre(int row) const { return (row + 0.5) / scale; }
};

// How much of pixel column x, at a scale, lies between the logical
// coordinates from and to.
double coverage(int x, int scale, double from, double to)
{
    return clamp01((std::min((x + 1.0) / scale, to) - std::max(double(x) / scale, from)) * scale);
}

void paintBody(QImage& img, int scale)
{
    const BodyRows rows{scale};
    for (int y = rows.first(); y <= rows.last(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixelColor(x, y, shaded(bodyColour, rows.centre(y)));
}

QImage bodySegment(int scale)
{
    QImage img = scaledCanvas(17, pictureHeight, scale);
    paintBody(img, scale);
    return img;
}

// A band wrapped round the body: its middle row lies furthest left and its
// ends bend to the right, as the near side of a ring on a cylinder would.
QImage bandPicture(const QColor& colour, int scale)
{
    QImage img = scaledCanvas(21, pictureHeight, scale);
    paintBody(img, scale);
    const double width = 9, left = 6, bend = 3.5;
    const BodyRows rows{scale};
    for (int y = rows.first(); y <= rows.last(); ++y) {
        const double u = (rows.centre(y) - bodyMiddle) / bodyHalf;
        const double from = left + bend * u * u;
        const QColor band = shaded(colour, rows.centre(y));
        for (int x = 0; x < img.width(); ++x)
            if (const double cover = coverage(x, scale, from, from + width); cover > 0)
                img.setPixelColor(x, y, mix(shaded(bodyColour, rows.centre(y)), band, cover));
    }
    return img;
}

// The numbering the window's image list hands out: the colour code's own
// order, with gold first for the one-tenth multiplier.
const QColor bandColours[] = {
    {179, 159, 88},   // 1 gold
    {13, 13, 13},     // 2 black
    {104, 57, 23},    // 3 brown
    {215, 36, 36},    // 4 red
    {254, 136, 10},   // 5 orange
    {217, 210, 54},   // 6 yellow
    {24, 159, 49},    // 7 green
    {36, 73, 118},    // 8 blue
    {156, 60, 183},   // 9 violet
    {126, 117, 104},  // 10 grey
    {252, 238, 227},  // 11 white
};

// The left end: a grey lead that leaves the rounded end of the body at mid
// height and bends down out of the picture. The right end is its mirror.
QImage resistorEnd(int width, int scale)
{
    QImage img = scaledCanvas(width, pictureHeight, scale);
    const double capRadius = 15;                 // horizontal radius of the rounded end
    const double capCentre = width - 50.0;       // where the rounding stops
    const double bendX = std::max(18.0, capCentre - capRadius - 70);

    {
        QPainter p(&img);
        beginLogical(p, scale);
        QPainterPath lead(QPointF(capCentre, bodyMiddle));
        const double turn = 18;
        lead.lineTo(bendX + turn, bodyMiddle);
        lead.quadTo(QPointF(bendX, bodyMiddle), QPointF(bendX, bodyMiddle + turn));
        lead.lineTo(bendX, pictureHeight + 4);
        p.setPen(QPen(QColor(118, 120, 126), 5, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.drawPath(lead);
        p.setPen(QPen(QColor(214, 216, 222), 1.4, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.translate(-0.9, -0.9);
        p.drawPath(lead);
    }

    const BodyRows rows{scale};
    for (int y = rows.first(); y <= rows.last(); ++y) {
        const double v = (rows.centre(y) - bodyMiddle) / bodyHalf;
        const double edge = capCentre - capRadius * std::sqrt(std::max(0.0, 1 - v * v));
        for (int x = 0; x < img.width(); ++x) {
            const double cover = coverage(x, scale, edge, width);
            if (cover <= 0)
                continue;
            // The rounded end turns away from the light: darker towards its tip.
            const double intoCap = clamp01((capCentre - (x + 0.5) / scale) / capRadius);
            const QColor body = mix(shaded(bodyColour, rows.centre(y)), Qt::black, 0.35 * intoCap * intoCap);
            img.setPixelColor(x, y, mix(img.pixelColor(x, y), body, cover));
        }
    }
    return img;
}

// The application icon: a lit red LED with a resistor soldered to one of
// its legs, the circuit the calculator works out. Drawn on a 64-unit square
// and scaled, on a transparent background as icon themes expect.
QImage appIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    QRadialGradient halo(QPointF(44, 18), 20);
    halo.setColorAt(0, QColor(255, 220, 120, 200));
    halo.setColorAt(1, QColor(255, 220, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(QPointF(44, 18), 20, 20);

    const QPen lead(QColor(110, 112, 120), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(lead);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(49, 36), QPointF(49, 60));
    QPainterPath leftLeg(QPointF(39, 36));
    leftLeg.lineTo(39, 48);
    leftLeg.lineTo(3, 48);
    p.drawPath(leftLeg);

    // The resistor, with the bands of 470 ohm.
    const QRectF body(6, 40, 28, 16);
    p.setPen(QPen(QColor(120, 84, 56), 1));
    p.setBrush(bodyColour);
    p.drawRoundedRect(body, 6, 6);
    p.setPen(Qt::NoPen);
    const QColor bands[] = {bandColours[5], bandColours[8], bandColours[2]};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(bands[i]);
        p.drawRect(QRectF(12 + 6 * i, 40.5, 4, 15));
    }

    // The LED: a red dome on a flange.
    QPainterPath dome(QPointF(34, 34));
    dome.lineTo(34, 18);
    dome.arcTo(QRectF(34, 8, 20, 20), 180, -180);
    dome.lineTo(54, 34);
    dome.closeSubpath();
    QLinearGradient shine(QPointF(34, 0), QPointF(54, 0));
    shine.setColorAt(0, QColor(255, 110, 100));
    shine.setColorAt(0.35, QColor(240, 40, 36));
    shine.setColorAt(1, QColor(150, 10, 14));
    p.setPen(QPen(QColor(120, 10, 12), 1));
    p.setBrush(shine);
    p.drawPath(dome);
    p.setBrush(QColor(190, 24, 26));
    p.drawRect(QRectF(32, 34, 24, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QRectF(37, 13, 4, 10));
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-assets <folder>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));

    using Drawing = std::function<QImage(int scale)>;
    std::map<std::string, Drawing> drawings = {
        {assets::schematic.name, schematic},
        {assets::decoration.name, decoration},
        {assets::body.name, bodySegment},
        {assets::fourth_band.name, [](int scale) { return bandPicture(bandColours[0], scale); }},
        {assets::left_end.name, [](int scale) { return resistorEnd(127, scale); }},
        {assets::right_end.name, [](int scale) { return resistorEnd(138, scale).mirrored(true, false); }},
    };
    static_assert(std::size(assets::bands) == std::size(bandColours));
    for (std::size_t i = 0; i < std::size(assets::bands); ++i)
        drawings[assets::bands[i].name] = [i](int scale) { return bandPicture(bandColours[i], scale); };

    std::vector<std::pair<QString, QImage>> drawn;
    for (const auto& picture : assets::pictures) {
        const auto drawing = drawings.find(picture.name);
        if (drawing == drawings.end()) {
            std::fprintf(stderr, "draw-assets: nothing draws %s\n", picture.name);
            return 1;
        }
        const QString name = QString::fromUtf8(picture.name);
        drawn.emplace_back(name + ".png", drawing->second(1));
        drawn.emplace_back(name + "@2x.png", drawing->second(2));
    }
    for (const int size : assets::iconSizes)
        drawn.emplace_back(QStringLiteral("icon-%1.png").arg(size), appIcon(size));

    for (const auto& [name, image] : drawn) {
        const QString path = out.filePath(name);
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "draw-assets: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
