#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <array>
#include <optional>

#include "core/shared/module1.h"
#include "ui/shared/captionframe.h"
#include "ui/shared/colours.h"
#include "testsupport/tablecells.h"
#include "ui/table/form2.h"

namespace {

// The band colours as the drawing's pictures carry them, by picture number.
const std::array<QColor, 12> bandColour = {
    QColor(),               QColor(179, 159, 88), QColor(13, 13, 13),    QColor(104, 57, 23),
    QColor(215, 36, 36),    QColor(254, 136, 10), QColor(217, 210, 54),  QColor(24, 159, 49),
    QColor(36, 73, 118),    QColor(156, 60, 183), QColor(126, 117, 104), QColor(252, 238, 227),
};
const QColor body(168, 119, 82);

bool near(QColor a, QColor b, int tolerance = 20)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Frame2 coordinates: pictures start 32 px down, the body's middle row is 85
// of the picture, and a band's middle sits 10 px right of its slot's edge.
constexpr int probeRow = 32 + 85;
constexpr int slotLeft[4] = {296, 216, 248, 280};  // imgRes(0) to imgRes(3)
constexpr int fourthBandLeft = 328;

class Form2Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Module1::startupFill(); }
    void SetUp() override
    {
        form = new Form2;
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    void TearDown() override { delete form; }

    // Cell 0 takes typing and is a line edit; every cell is reached as a
    // screen reader and a mouse reach it.
    QLineEdit* typed() { return form->findChild<QLineEdit*>("txt1(0)"); }
    void click(int n) { ASSERT_TRUE(clickCell(form, n)) << "cell " << n; }
    QString text(const char* name) { return form->findChild<QLineEdit*>(name)->text(); }
    QImage drawing() { return form->findChild<CaptionFrame*>("Frame2")->grab().toImage(); }
    QColor slotColour(const QImage& img, int slot) { return img.pixelColor(slotLeft[slot] + 10, probeRow); }

    QPointer<Form2> form;
};

TEST_F(Form2Test, TheGridShowsTheLabels)
{
    struct Case {
        int cell;
        const char* label;
    };
    for (const Case c : {Case{0, " 1"}, Case{11, " 8.2"}, Case{12, " 10"}, Case{28, " 220"}, Case{35, " 820"},
                         Case{36, " 1k"}, Case{40, " 2.2k"}, Case{44, " 4.7k"}, Case{72, " 1M"}, Case{83, " 8.2M"}})
        EXPECT_EQ(cellText(form, c.cell), c.label) << "cell " << c.cell;
    EXPECT_EQ(tableCell(form, 84), nullptr);
}

TEST_F(Form2Test, OnlyTheFirstCellTakesTyping)
{
    for (int n = 0; n < Form2::cellCount; ++n)
        EXPECT_EQ(bool(tableCell(form, n)->state().readOnly), n != 0) << "cell " << n;
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::keyClicks(typed(), "5");
    focusCell(form, 1);
    ASSERT_EQ(focusedCell(form), 1);
    QTest::keyClicks(QApplication::focusWidget(), "5");
    EXPECT_EQ(cellText(form, 0), " 15");
    EXPECT_EQ(cellText(form, 1), " 1.2");
}

TEST_F(Form2Test, TheRulingIsDrawnInTheShadowColour)
{
    const QImage img = form->findChild<CaptionFrame*>("Frame1")->grab().toImage();
    // Compared as 8-bit RGB: a palette colour may carry 16-bit channels that
    // no picture keeps.
    const QRgb line = colours::resolve(colours::darkShadow, form->palette()).rgb();
    const QRgb paper = form->palette().color(QPalette::Window).rgb();
    ASSERT_GT(colours::contrast(QColor(line), QColor(paper)), 1.5) << "the probe must tell a line from the background";

    // Probes on each line, between the cells, and one just beside it.
    for (int k = 0; k <= 12; ++k) {
        const int x = 24 + 64 * k;
        for (const int y : {44, 196, 356}) {
            EXPECT_EQ(img.pixel(x, y), line) << "vertical line " << k << " at y " << y;
            EXPECT_EQ(img.pixel(x + 3, y), paper) << "beside vertical line " << k;
        }
    }
    for (int k = 0; k <= 8; ++k) {
        const int y = 40 + 40 * k;
        for (const int x : {28, 400, 788}) {
            EXPECT_EQ(img.pixel(x, y), line) << "horizontal line " << k << " at x " << x;
            EXPECT_EQ(img.pixel(x, y + 3), paper) << "beside horizontal line " << k;
        }
    }
    EXPECT_EQ(img.pixel(24, 362), paper) << "the ruling stops at y = 5400 twips";
    EXPECT_EQ(img.pixel(796, 196), paper) << "and at x = 11880 twips";
}

TEST_F(Form2Test, AClickDrawsTheBandsAndFillsTheBoxes)
{
    struct Case {
        const char* name;
        int cell;
        const char* typed;  // replaces cell 0's text first, or nullptr
        std::array<std::optional<int>, 3> pictures;  // empty: plain body
        const char* digits[4];                      // Text1 to Text4
    };
    const Case cases[] = {
        {"1", 0, nullptr, {3, 2, 1}, {"1", "0", "-1", " 1 Ohm"}},
        {"10", 12, nullptr, {3, 2, 2}, {"1", "0", "0", " 10 Ohm"}},
        {"4.7k", 44, nullptr, {6, 9, 4}, {"4", "7", "2", " 4.7k Ohm"}},
        {"8.2M", 83, nullptr, {10, 4, 7}, {"8", "2", "5", " 8.2M Ohm"}},
        {"typed 3.3m", 0, " 3.3m", {5, 5, 7}, {"3", "3", "5", " 3.3m Ohm"}},
        {"typed 1.5E15", 0, " 1.5E15", {3, std::nullopt, std::nullopt}, {"1", ".", "14", " 1.5E15 Ohm"}},
        {"typed 99.99999999999999", 0, "99.99999999999999", {3, 2, 3}, {"1", "0", "1", "99.99999999999999 Ohm"}},
        {"typed text", 0, "abc", {2, 2, 2}, {"0", "0", "", "abc Ohm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.typed)
            typed()->setText(c.typed);
        click(c.cell);
        const QImage first = drawing();
        click(c.cell);
        const QImage second = drawing();

        for (int slot = 1; slot <= 3; ++slot) {
            const auto number = c.pictures[static_cast<std::size_t>(slot - 1)];
            const QColor expected = number ? bandColour[static_cast<std::size_t>(*number)] : body;
            EXPECT_TRUE(near(slotColour(first, slot), expected))
                << "slot " << slot << " shows " << slotColour(first, slot).name().toStdString();
        }
        EXPECT_TRUE(near(slotColour(first, 0), body)) << "imgRes(0) stays plain";
        EXPECT_TRUE(near(first.pixelColor(fourthBandLeft + 10, probeRow), bandColour[1])) << "fourth band stays gold";
        EXPECT_EQ(first, second) << "a second click draws the same";

        EXPECT_EQ(text("Text1"), c.digits[0]);
        EXPECT_EQ(text("Text2"), c.digits[1]);
        EXPECT_EQ(text("Text3"), c.digits[2]);
        EXPECT_EQ(text("Text4"), c.digits[3]);
    }
}

// Cell 0 holds as much as a line edit takes, 32767 characters; the value box
// echoes all of it with its unit rather than cutting the unit off.
TEST_F(Form2Test, TheLongestTypedValueIsEchoedWhole)
{
    typed()->setText(" 1" + QString(40000, QChar('0')));
    const QString longest = typed()->text();
    ASSERT_EQ(longest.size(), typed()->maxLength());
    click(0);
    EXPECT_EQ(text("Text4"), longest + " Ohm");
}

// A band reaches 4 px past its 17-px slot; the body must still read as one
// piece there, so the pixels beside a band are body, not white or a seam,
// and the bent ends of the band lie over the next segment, not under it.
TEST_F(Form2Test, TheBodyIsContinuousAcrossSegments)
{
    click(44);
    const QImage img = drawing();
    for (int slot = 1; slot <= 3; ++slot) {
        const QColor arcEnd = img.pixelColor(slotLeft[slot] + 17, 32 + 53);
        EXPECT_FALSE(near(arcEnd, body)) << "slot " << slot << " is cut off by its neighbour";
    }
    for (const int x : {200, 206, 207, 212, 233, 235, 237, 265, 299, 301, 313, 345, 349, 360}) {
        EXPECT_TRUE(near(img.pixelColor(x, probeRow), body)) << "x " << x;
        EXPECT_TRUE(near(img.pixelColor(x, 32 + 50), Qt::white)) << "above the body at x " << x;
    }
}

TEST_F(Form2Test, ItsWindowAndFrames)
{
    EXPECT_EQ(form->windowTitle(), "Visualizzazione grafica del valore di resistenza ");
    EXPECT_EQ(form->size(), QSize(834, 666));
    EXPECT_EQ(form->windowType(), Qt::Window) << "listed in the task bar";
    EXPECT_EQ(form->parentWidget(), nullptr);
    EXPECT_TRUE(form->testAttribute(Qt::WA_DeleteOnClose));
    auto* frame1 = form->findChild<CaptionFrame*>("Frame1");
    auto* frame2 = form->findChild<CaptionFrame*>("Frame2");
    EXPECT_EQ(frame1->geometry(), QRect(8, 8, 817, 385));
    EXPECT_EQ(frame2->geometry(), QRect(8, 408, 817, 249));
    EXPECT_EQ(frame1->caption(), "Tabella riassuntiva dei valori delle resistenze della serie E12");
    EXPECT_EQ(frame2->caption(), "Resistenza disegnata");
    EXPECT_EQ(cellGeometry(form, 0), QRect(40, 56, 49, 25));
    EXPECT_EQ(cellGeometry(form, 83), QRect(744, 296, 49, 25)) << "at 736, 288 in Frame1";
}

}  // namespace
