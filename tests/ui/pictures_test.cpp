#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <vector>

#include "ui/calculator/form1.h"
#include "ui/shared/pictures.h"

namespace {

bool near(QColor a, QColor b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Counts pixels in a band of rows whose colour is close to `colour`.
int countNear(const QImage& img, int fromRow, int toRow, QColor colour)
{
    int n = 0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < img.width(); ++x)
            n += near(img.pixelColor(x, y), colour, 60);
    return n;
}

TEST(Pictures, SchematicShowsSupplyResistorLedAndGround)
{
    const QImage img(":/assets/schematic.png");
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(103, 269));
    EXPECT_FALSE(img.hasAlphaChannel()) << "24-bit colour";
    for (const QPoint corner : {QPoint(0, 0), QPoint(102, 0), QPoint(0, 268), QPoint(102, 268)})
        EXPECT_EQ(img.pixelColor(corner), QColor(Qt::white));

    const QColor red(200, 30, 30), blue(20, 50, 190), ink(20, 20, 60);
    EXPECT_GT(countNear(img, 28, 58, red), 20) << "wire below the terminal";
    EXPECT_GT(countNear(img, 60, 120, blue), 80) << "zig-zag resistor";
    EXPECT_GT(countNear(img, 122, 148, red), 20) << "wire between resistor and LED";
    EXPECT_GT(countNear(img, 150, 175, blue), 60) << "LED symbol";
    EXPECT_GT(countNear(img, 176, 236, red), 40) << "wire down to ground";
    EXPECT_GT(countNear(img, 236, 252, ink), 20) << "ground mark";
    EXPECT_EQ(countNear(img, 255, 269, ink) + countNear(img, 255, 269, blue), 0) << "nothing below ground";
}

TEST(Pictures, TheWindowShowsThemAtTheirOwnSize)
{
    Form1 f;
    auto* schematic = f.findChild<QLabel*>("Picture2");
    auto* decoration = f.findChild<QLabel*>("Picture1");
    const QImage drawn = schematic->grab().toImage();
    const QImage source(":/assets/schematic.png");
    // Inside the 2-pixel sunken border the picture is shown 1:1.
    for (const QPoint p : {QPoint(38, 40), QPoint(38, 160), QPoint(10, 10), QPoint(50, 90)})
        EXPECT_EQ(drawn.pixelColor(p + QPoint(2, 2)), source.pixelColor(p)) << p.x() << "," << p.y();
    EXPECT_EQ(decoration->pixmap().size(), QSize(93, 71));
    EXPECT_EQ(decoration->size(), QSize(93, 71));
}

// The resistor drawing's pictures: every one carries the body strip in rows
// 52 to 118 on white, so that they join into one resistor side by side.
TEST(Pictures, TheResistorPictures)
{
    struct Case {
        QString path;
        QSize size;
        int bodyColumn;  // a column where the body is plain
    };
    std::vector<Case> cases = {
        {":/assets/body.png", {17, 182}, 8},
        {":/assets/fourth-band.png", {21, 182}, 2},
        {":/assets/left-end.png", {127, 182}, 120},
        {":/assets/right-end.png", {138, 182}, 5},
    };
    for (int n = 1; n <= 11; ++n)
        cases.push_back({QStringLiteral(":/assets/band%1.png").arg(n, 2, 10, QChar('0')), {21, 182}, 2});

    const QColor body(168, 119, 82);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QImage img(c.path);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), c.size);
        const int x = c.bodyColumn;
        EXPECT_EQ(img.pixelColor(x, 51), QColor(Qt::white));
        EXPECT_EQ(img.pixelColor(x, 119), QColor(Qt::white));
        EXPECT_NE(img.pixelColor(x, 52), QColor(Qt::white));
        EXPECT_NE(img.pixelColor(x, 118), QColor(Qt::white));
        EXPECT_TRUE(near(img.pixelColor(x, 85), body, 8)) << "the plain body colour through the middle";
        EXPECT_GT(img.pixelColor(x, 60).lightness(), img.pixelColor(x, 85).lightness()) << "lighter near its top";
        EXPECT_LT(img.pixelColor(x, 114).lightness(), img.pixelColor(x, 85).lightness()) << "darker below";
    }
}

// Where a band's leftmost pixel in a row lies.
int bandStart(const QImage& img, int row)
{
    const QColor body = img.pixelColor(1, row);
    for (int x = 0; x < img.width(); ++x)
        if (!near(img.pixelColor(x, row), body, 25))
            return x;
    return -1;
}

TEST(Pictures, BandsAreArcsOfTheirColour)
{
    const QColor colours[] = {{179, 159, 88}, {13, 13, 13},  {104, 57, 23},  {215, 36, 36},
                              {254, 136, 10}, {217, 210, 54}, {24, 159, 49},  {36, 73, 118},
                              {156, 60, 183}, {126, 117, 104}, {252, 238, 227}};
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE(n);
        const QImage img(QStringLiteral(":/assets/band%1.png").arg(n, 2, 10, QChar('0')));
        EXPECT_TRUE(near(img.pixelColor(10, 85), colours[n - 1], 6));
        int width = 0;
        for (int x = 0; x < img.width(); ++x)
            width += near(img.pixelColor(x, 85), colours[n - 1], 12);
        EXPECT_GE(width, 8);
        EXPECT_LE(width, 10);
        const int middle = bandStart(img, 85);
        EXPECT_GT(bandStart(img, 55), middle) << "the top end lies further right";
        EXPECT_GT(bandStart(img, 115), middle) << "the bottom end lies further right";
    }
    EXPECT_EQ(QImage(":/assets/fourth-band.png"), QImage(":/assets/band01.png")) << "the fixed band is the gold one";
}

TEST(Pictures, EachEndHasALeadThatBendsDown)
{
    const QColor lead(118, 120, 126);
    struct Case {
        const char* path;
        int outside;  // a column beyond the body's rounded end, on the lead's way out
    };
    for (const Case c : {Case{":/assets/left-end.png", 50}, Case{":/assets/right-end.png", 88}}) {
        SCOPED_TRACE(c.path);
        const QImage img(c.path);
        EXPECT_TRUE(near(img.pixelColor(c.outside, 86), lead, 60)) << "the lead leaves at mid-height";
        int below = 0;
        for (int x = 0; x < img.width(); ++x)
            below += near(img.pixelColor(x, 170), lead, 60);
        EXPECT_GE(below, 2) << "and runs down to the bottom";
        EXPECT_EQ(img.pixelColor(c.outside, 40), QColor(Qt::white));
    }
}

// Each window picture has a twin of twice the pixels for double-density
// screens. It must be the same drawing: shrunk back, it matches the 1x file
// (bar the odd edge pixel that antialiasing places differently).
TEST(Pictures, EveryPictureHasASharpTwin)
{
    std::vector<QString> names = {"schematic", "decoration", "body", "fourth-band", "left-end", "right-end"};
    for (int n = 1; n <= 11; ++n)
        names.push_back(QStringLiteral("band%1").arg(n, 2, 10, QChar('0')));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QImage single(":/assets/" + name + ".png");
        const QImage twin(":/assets/" + name + "@2x.png");
        ASSERT_FALSE(twin.isNull());
        EXPECT_EQ(twin.size(), single.size() * 2);
        EXPECT_EQ(twin.hasAlphaChannel(), single.hasAlphaChannel());
        const QImage shrunk = twin.scaled(single.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int differing = 0;
        for (int y = 0; y < single.height(); ++y)
            for (int x = 0; x < single.width(); ++x)
                differing += !near(shrunk.pixelColor(x, y), single.pixelColor(x, y), 32);
        EXPECT_LT(differing, single.width() * single.height() / 50) << "the same drawing";
    }
}

// What a picture box gets for each screen density: the drawn files where
// they fit, and otherwise the next denser one brought to the exact pixels,
// never a stretched 1x.
TEST(Pictures, EachDensityGetsItsPixels)
{
    const Picture band(":/assets/band06.png");
    EXPECT_EQ(band.size(), QSize(21, 182));
    const QImage single(":/assets/band06.png"), twin(":/assets/band06@2x.png");
    const struct {
        double ratio;
        QSize pixels;
    } cases[] = {{1.0, {21, 182}}, {1.25, {26, 228}}, {1.5, {32, 273}}, {2.0, {42, 364}}, {3.0, {63, 546}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        const QPixmap p = band.pixmap(c.ratio);
        EXPECT_EQ(p.size(), c.pixels);
        EXPECT_DOUBLE_EQ(p.devicePixelRatio(), c.ratio);
    }
    EXPECT_EQ(band.pixmap(1).toImage().convertToFormat(single.format()), single);
    EXPECT_EQ(band.pixmap(2).toImage().convertToFormat(twin.format()), twin);

    // At 1.5 the band's edge stays crisp: fewer blended columns across the
    // middle row than the 1x picture stretched to the same width would have.
    const auto blended = [](const QImage& img) {
        const int row = img.height() / 2;
        int n = 0;
        for (int x = 1; x < img.width(); ++x) {
            const QColor a = img.pixelColor(x - 1, row), b = img.pixelColor(x, row);
            n += std::abs(a.red() - b.red()) + std::abs(a.blue() - b.blue()) > 30;
        }
        return n;
    };
    const QImage stretched = single.scaled(32, 273, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LE(blended(band.pixmap(1.5).toImage()), blended(stretched));
    EXPECT_TRUE(Picture().pixmap(2).isNull());
}

// The program's icon at each size a desktop looks up: square, on a
// transparent ground, with the red LED and the resistor's body in it.
TEST(Pictures, TheIconAtEverySize)
{
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon(QStringLiteral(":/assets/icon-%1.png").arg(size));
        ASSERT_EQ(icon.size(), QSize(size, size));
        ASSERT_TRUE(icon.hasAlphaChannel());
        EXPECT_EQ(qAlpha(icon.pixel(0, size - 1)), 0) << "transparent corner";
        const auto at = [&](double x, double y) { return icon.pixelColor(int(x * size / 64), int(y * size / 64)); };
        EXPECT_TRUE(near(at(44, 28), QColor(230, 40, 36), 60)) << "the LED's dome";
        EXPECT_TRUE(near(at(8, 48), QColor(168, 119, 82), 40)) << "the resistor's body";
    }
    const QIcon windows = applicationIcon();
    EXPECT_EQ(windows.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}))
        << "the windows hand X only the sizes a title bar or task switcher draws";
    EXPECT_EQ(windows.pixmap(QSize(48, 48), 2).size(), QSize(96, 96)) << "drawn for a dense screen too";
}

}  // namespace
