// Runs under QT_SCALE_FACTOR=2, as on a double-density screen: the windows
// keep their layout in logical pixels, Qt paints them with twice the device
// pixels, and every picture must come from its @2x twin, not be stretched.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "core/shared/module1.h"
#include "testsupport/tablecells.h"
#include "tests/ui/plannerfit.h"
#include "ui/calculator/form1.h"
#include "ui/table/form2.h"
#include "ui/help/form3.h"
#include "ui/shared/pictures.h"

namespace {

// The three windows, open side by side.
class HiDpi : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Module1::startupFill(); }
    void SetUp() override
    {
        ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
        for (QWidget* w : std::vector<QWidget*>{&f, &table, &help}) {
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        }
    }

    Form1 f;
    Form2 table;
    Form3 help;
};

// The part of a grab that a picture box's picture covers, in device pixels,
// less any columns on its left that the neighbour's band lies over.
QImage pictureArea(const QImage& shot, const QWidget* window, const PictureBox* box, int hiddenLeft = 0)
{
    const QPoint at = box->mapTo(window, box->contentsRect().topLeft() + QPoint(hiddenLeft, 0)) * 2;
    const QSize size = box->picture().size() - QSize(hiddenLeft, 0);
    return shot.copy(QRect(at, size * 2)).convertToFormat(QImage::Format_RGB888);
}

QImage twin(const char* path, int hiddenLeft = 0)
{
    const QImage file(path);
    return file.copy(file.rect().adjusted(2 * hiddenLeft, 0, 0, 0)).convertToFormat(QImage::Format_RGB888);
}

TEST_F(HiDpi, TheBandSlotsHoldTheSharpPicture)
{
    Form2& form = table;
    int cell = -1;
    for (int n = 0; n < Form2::cellCount; ++n)
        if (cellText(&form, n) == " 4.7k")
            cell = n;
    ASSERT_TRUE(clickCell(&form, cell));

    const struct {
        const char* slot;
        const char* picture;
    } cases[] = {
        {"imgRes(1)", ":/assets/band06@2x.png"},      // yellow, 4
        {"imgRes(2)", ":/assets/band09@2x.png"},      // violet, 7
        {"imgRes(3)", ":/assets/band04@2x.png"},      // red, two zeros
        {"Image4", ":/assets/fourth-band@2x.png"},
    };
    const QImage shot = form.grab().toImage();
    EXPECT_EQ(shot.size(), form.size() * 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        auto* box = form.findChild<PictureBox*>(c.slot);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->size(), QSize(21, 182)) << "logical size as at scale 1";
        EXPECT_EQ(box->pixmap().size(), QSize(42, 364));
        EXPECT_EQ(box->pixmap().devicePixelRatio(), 2.0);
        EXPECT_EQ(pictureArea(shot, &form, box), twin(c.picture)) << "painted pixel for pixel";
    }
}

// Each window, painted whole: every picture lies at twice its logical place,
// pixel for pixel its twin, and the window is twice its size.
TEST_F(HiDpi, EveryPictureIsPaintedFromItsTwin)
{
    const struct {
        QWidget* window;
        const char* box;
        const char* picture;
        int hiddenLeft = 0;
    } cases[] = {
        {&f, "Picture2", ":/assets/schematic@2x.png"},   {&f, "Picture1", ":/assets/decoration@2x.png"},
        {&table, "Image1", ":/assets/left-end@2x.png"},  {&table, "Image3", ":/assets/body@2x.png"},
        {&table, "imgRes(0)", ":/assets/body@2x.png"},   {&table, "Image2", ":/assets/right-end@2x.png", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const QImage shot = c.window->grab().toImage();
        EXPECT_EQ(shot.size(), c.window->size() * 2);
        auto* box = c.window->findChild<PictureBox*>(c.box);
        ASSERT_TRUE(box);
        EXPECT_EQ(pictureArea(shot, c.window, box, c.hiddenLeft), twin(c.picture, c.hiddenLeft));
    }
}

// The logical layout does not change with the scale: a sample of controls
// from each window, at the design's places (the scale-1 tests check all).
TEST_F(HiDpi, EveryControlKeepsItsLogicalPlace)
{
    const struct {
        QWidget* window;
        const char* name;
        QRect rect;  // in the parent's logical pixels
    } cases[] = {
        {&f, "frmCalcolo_R", {8, 8, 537, 337}},  {&f, "txt_VALIM", {288, 48, 73, 33}},
        {&f, "cmdCalcola", {288, 288, 105, 33}}, {&f, "Picture2", {176, 48, 107, 273}},
        {&table, "Frame1", {8, 8, 817, 385}},    {&table, "txt1(0)", {32, 48, 49, 25}},
        {&table, "Frame2", {8, 408, 817, 249}},  {&table, "imgRes(2)", {248, 32, 17, 182}},
        {&table, "Text4", {496, 136, 161, 40}},  {&help, "Label1", {24, 88, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = c.window->findChild<QWidget*>(c.name);
        ASSERT_TRUE(w);
        if (c.rect.isEmpty())
            EXPECT_EQ(w->pos(), c.rect.topLeft());
        else
            EXPECT_EQ(w->geometry(), c.rect);
    }
    EXPECT_EQ(cellGeometry(&table, 83), QRect(744, 296, 49, 25)) << "at 736, 288 in Frame1";
    EXPECT_EQ(f.centralWidget()->size(), QSize(554, 353));
    EXPECT_EQ(table.size(), QSize(834, 666));
    EXPECT_EQ(help.size(), QSize(664, 291));
}

// Nothing clipped: every control lies inside its parent, and every text that
// is shown fits its control, after a calculation and a click.
TEST_F(HiDpi, NothingIsClipped)
{
    QTest::mouseClick(f.findChild<QPushButton*>("cmdCalcola"), Qt::LeftButton);
    ASSERT_TRUE(clickCell(&table, 83));

    for (QWidget* window : std::vector<QWidget*>{&f, &table, &help}) {
        for (auto* w : window->findChildren<QWidget*>()) {
            if (w->isWindow() || !w->isVisible() || qobject_cast<QMenuBar*>(w->parentWidget()))
                continue;
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << "inside its parent";
            QString text;
            if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap())
                text = label->text();
            else if (auto* box = qobject_cast<QLineEdit*>(w))
                text = box->text();
            else if (auto* button = qobject_cast<QPushButton*>(w))
                text = button->text();
            EXPECT_LE(w->fontMetrics().horizontalAdvance(text), w->contentsRect().width()) << text.toStdString();
        }
    }
}

// 2560x1440 at 2x is 1280x720 logical: the planner still fits.
TEST(HiDpiPlanner, FitsTheScreenWithEveryGroupsInputsResultsAndFirstNotice)
{
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
    expectThePlannerFitsItsScreen();
}

TEST(HiDpiPlanner, TheTableKeepsSevenRowsOfElevenGroups)
{
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
    expectTheTableKeepsTheWindow(7);
}

}  // namespace
