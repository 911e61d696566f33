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
#include <cmath>
#include <cstdio>
#include <functional>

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
    };
    for (const auto& [name, draw] : pictures) {
        const QString path = out.filePath(QString::fromLatin1(name));
        if (!draw().save(path, "PNG")) {
            std::fprintf(stderr, "draw-assets: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
