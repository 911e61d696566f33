#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include "ui/form1.h"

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

}  // namespace
