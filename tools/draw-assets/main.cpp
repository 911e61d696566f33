// Draws the program's pictures and writes them as PNG files into the folder
// given on the command line. Everything is drawn with QPainter from the
// numbers below, so a picture can be changed here and drawn again.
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
#include <vector>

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

// Supply terminal, series resistor, LED and ground on one vertical line: the
// circuit the calculator window works out.
QImage schematic()
{
    QImage img(103, 269, QImage::Format_RGB888);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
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
QImage decoration()
{
    QImage img(93, 71, QImage::Format_RGB888);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, 71);
    sky.setColorAt(0, QColor(8, 18, 52));
    sky.setColorAt(1, QColor(32, 58, 110));
    p.fillRect(img.rect(), sky);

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
// through the middle, and a shadow towards the underside.
QColor shaded(const QColor& base, int row)
{
    const double t = (row + 0.5 - bodyTop) / (2 * bodyHalf);
    const double highlight = 0.28 * std::exp(-std::pow((t - 0.2) / 0.11, 2));
    const double rim = 0.12 * clamp01(1 - t / 0.05);
    const double shadow = 0.32 * std::pow(clamp01((t - 0.7) / 0.3), 1.5);
    return mix(mix(base, Qt::white, highlight), Qt::black, rim + shadow);
}

QImage blankPicture(int width)
{
    QImage img(width, pictureHeight, QImage::Format_RGB888);
    img.fill(Qt::white);
    return img;
}

void paintBody(QImage& img, int fromColumn, int toColumn)
{
    for (int y = bodyTop; y <= bodyBottom; ++y)
        for (int x = fromColumn; x < toColumn; ++x)
            img.setPixelColor(x, y, shaded(bodyColour, y));
}

QImage bodySegment()
{
    QImage img = blankPicture(17);
    paintBody(img, 0, img.width());
    return img;
}

// A band wrapped round the body: its middle row lies furthest left and its
// ends bend to the right, as the near side of a ring on a cylinder would.
QImage bandPicture(const QColor& colour)
{
    QImage img = blankPicture(21);
    paintBody(img, 0, img.width());
    const double width = 9, left = 6, bend = 3.5;
    for (int y = bodyTop; y <= bodyBottom; ++y) {
        const double u = (y + 0.5 - bodyMiddle) / bodyHalf;
        const double from = left + bend * u * u;
        const QColor band = shaded(colour, y);
        for (int x = 0; x < img.width(); ++x) {
            const double cover = clamp01(std::min(x + 1.0, from + width) - std::max(double(x), from));
            if (cover > 0)
                img.setPixelColor(x, y, mix(shaded(bodyColour, y), band, cover));
        }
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
QImage resistorEnd(int width)
{
    QImage img = blankPicture(width);
    const double capRadius = 15;                 // horizontal radius of the rounded end
    const double capCentre = width - 50.0;       // where the rounding stops
    const double bendX = std::max(18.0, capCentre - capRadius - 70);

    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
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

    for (int y = bodyTop; y <= bodyBottom; ++y) {
        const double v = (y + 0.5 - bodyMiddle) / bodyHalf;
        const double edge = capCentre - capRadius * std::sqrt(std::max(0.0, 1 - v * v));
        for (int x = 0; x < width; ++x) {
            const double cover = clamp01(x + 1.0 - edge);
            if (cover <= 0)
                continue;
            // The rounded end turns away from the light: darker towards its tip.
            const double intoCap = clamp01((capCentre - (x + 0.5)) / capRadius);
            const QColor body = mix(shaded(bodyColour, y), Qt::black, 0.35 * intoCap * intoCap);
            img.setPixelColor(x, y, mix(img.pixelColor(x, y), body, cover));
        }
    }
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

    const std::pair<const char*, std::function<QImage()>> pictures[] = {
        {"schematic.png", schematic},
        {"decoration.png", decoration},
        {"body.png", bodySegment},
        {"fourth-band.png", [] { return bandPicture(bandColours[0]); }},
        {"left-end.png", [] { return resistorEnd(127); }},
        {"right-end.png", [] { return resistorEnd(138).mirrored(true, false); }},
    };
    std::vector<std::pair<QString, QImage>> drawn;
    for (const auto& [name, draw] : pictures)
        drawn.emplace_back(QString::fromLatin1(name), draw());
    for (int number = 1; number <= int(std::size(bandColours)); ++number)
        drawn.emplace_back(QStringLiteral("band%1.png").arg(number, 2, 10, QChar('0')),
                           bandPicture(bandColours[number - 1]));

    for (const auto& [name, image] : drawn) {
        const QString path = out.filePath(name);
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "draw-assets: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
