#include <gtest/gtest.h>

#include <QPalette>
#include <optional>

#include "ui/shared/colours.h"

namespace {

TEST(Colours, ResolvesRgbAndSystemColours)
{
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::Highlight, QColor(4, 5, 6));
    palette.setColor(QPalette::Shadow, QColor(7, 8, 9));
    struct Case {
        std::uint32_t code;
        QColor expected;
    };
    const Case cases[] = {
        {0x80FF80, QColor(128, 255, 128)},
        {0x0000FF, QColor(255, 0, 0)},  // the low byte is red
        {0xFF0000, QColor(0, 0, 255)},
        {0x80000013, QColor(1, 2, 3)},
        {0x8000000D, QColor(4, 5, 6)},
        {0x80000015, QColor(7, 8, 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(colours::resolve(c.code, palette), c.expected);
    }
}

TEST(Colours, ReadableOnKeepsAGoodColourAndMendsAPoorOne)
{
    EXPECT_NEAR(colours::contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_EQ(colours::readableOn(Qt::black, Qt::white, 4.5), QColor(Qt::black));
    for (const QColor background : {QColor(Qt::white), QColor(30, 30, 30), QColor(128, 255, 128)}) {
        const QColor mended = colours::readableOn(QColor(120, 160, 200), background, 4.5);
        EXPECT_GE(colours::contrast(mended, background), 4.5) << background.name().toStdString();
    }
}

// A value the program fills in is greyed as the theme's placeholder is
// drawn, and stays readable where a dark theme leaves that placeholder at
// its half-transparent black.
TEST(Colours, GreyedTextStaysReadableOnEveryBase)
{
    struct Row {
        const char* name;
        QColor base, placeholder;
        std::optional<QColor> exactly;
    };
    const Row rows[] = {
        {"light, Qt's own placeholder", Qt::white, QColor(0, 0, 0, 128), QColor(127, 127, 127)},
        {"dark, a placeholder of its own", QColor(28, 28, 30), QColor(150, 150, 150), QColor(150, 150, 150)},
        {"dark, Qt's placeholder left as it is", QColor(28, 28, 30), QColor(0, 0, 0, 128), std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QPalette palette;
        palette.setColor(QPalette::Base, r.base);
        palette.setColor(QPalette::PlaceholderText, r.placeholder);
        const QColor greyed = colours::greyedOn(palette);
        EXPECT_GE(colours::contrast(greyed, r.base), colours::largeText);
        if (r.exactly) {
            EXPECT_EQ(greyed, *r.exactly);
        }
    }
}

}  // namespace
