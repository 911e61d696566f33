// Runs on a screen of 960x540 logical pixels (1920x1080 at QT_SCALE_FACTOR=2)
// whose windows have frames: the table window is too tall for it, the
// calculator and the help fit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include "core/shared/module1.h"
#include "testsupport/tablecells.h"
#include "ui/calculator/form1.h"
#include "ui/help/form3.h"
#include "ui/shared/captionframe.h"
#include "ui/shared/geometry.h"
#include "ui/table/form2.h"

namespace {

TEST(PlaceFrame, KeepsTheFrameInsideTheArea)
{
    const QRect area(0, 24, 1366, 744);  // a panel above
    // The area ends at x = 1366 and y = 24 + 744 = 768. A 600x400 frame can therefore start no
    // further right than 766 and no lower than 368, the figures that recur below. A side longer
    // than the area is cut to it and starts at its near edge.
    const struct {
        const char* name;
        QRect frame, placed;
    } cases[] = {
        {"fits: stays", {100, 100, 600, 400}, {100, 100, 600, 400}},
        {"title bar above: comes down", {100, -40, 600, 400}, {100, 24, 600, 400}},
        {"off the left", {-30, 100, 600, 400}, {0, 100, 600, 400}},
        {"off the right", {900, 100, 600, 400}, {766, 100, 600, 400}},
        {"off the bottom", {100, 500, 600, 400}, {100, 368, 600, 400}},
        {"off a corner", {1000, 600, 600, 400}, {766, 368, 600, 400}},
        {"exactly the area", {0, 24, 1366, 744}, {0, 24, 1366, 744}},
        {"taller: top at the top, cut", {200, -100, 600, 900}, {200, 24, 600, 744}},
        {"wider: left at the left, cut", {-100, 100, 1500, 300}, {0, 100, 1366, 300}},
        {"larger both ways: the area", {-50, -50, 2000, 1000}, {0, 24, 1366, 744}},
        {"taller and off the right", {1000, 0, 600, 900}, {766, 24, 600, 744}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placeFrame(c.frame, area), c.placed);
    }
}

TEST(PlaceFrame, OnASecondScreen)
{
    // The area does not start at zero, so positions must be taken from its own edges: it ends at
    // 1920 + 1280 = 3200, which puts a frame 600 wide at 2600.
    const QRect right(1920, 0, 1280, 1024);
    EXPECT_EQ(placeFrame({100, 100, 600, 400}, right), QRect(1920, 100, 600, 400)) << "brought onto it";
    EXPECT_EQ(placeFrame({3000, -20, 600, 1100}, right), QRect(2600, 0, 600, 1024));
}

QRect available() { return QApplication::primaryScreen()->availableGeometry(); }

void expectFrameOnScreen(const QWidget* window)
{
    // The window system may add the frame and move the window after it is first exposed, so the
    // condition is polled rather than tested once.
    QTRY_VERIFY2(available().contains(window->frameGeometry()), "the frame, title bar included, on the screen");
    // The frame must start above the contents, which shows that a title bar exists. On a screen
    // without frames the containment check would say nothing about one.
    EXPECT_LT(window->frameGeometry().top(), window->geometry().top()) << "the screen has frames";
}

// The chain Tab walks, by the names of the widgets that take the focus.
QStringList tabChain(QWidget* window)
{
    // The focus chain is a ring, so the walk ends when it comes back to the window. The limit of
    // 500 names stops it should the ring not lead back there. Visibility is not looked at, which
    // lets the chain of a window that was never shown be read too.
    QStringList names;
    QWidget* w = window;
    do {
        w = w->nextInFocusChain();
        if (w->focusPolicy() & Qt::TabFocus && !w->objectName().isEmpty())
            names << w->objectName();
    } while (w != window && names.size() < 500);
    return names;
}

class SmallScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Module1::startupFill(); }
    void SetUp() override
    {
        // The figures in these tests hold on this screen alone: 1080 pixels at a factor of 2 are
        // 540 logical ones. A mismatch is fatal here, so the test body does not run with
        // misleading results.
        ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
        ASSERT_EQ(available().height(), 540) << "run on the 1920x1080 screen of screen-1920x1080.json";
    }
};

TEST_F(SmallScreen, TheTableWindowScrollsUnderItsTitleBar)
{
    // The reference order comes from a table window that is never shown, and so is never fitted to
    // the screen. It is destroyed when the lambda returns, before the window under test is made.
    const QStringList unscrolledChain = [] {
        Form2 hidden;
        return tabChain(&hidden);
    }();
    Form2 table;
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    expectFrameOnScreen(&table);
    EXPECT_EQ(table.frameGeometry().top(), available().top()) << "as high as it can go";

    auto* area = table.findChild<QScrollArea*>("scrollArea");
    ASSERT_TRUE(area) << "the designed window cannot fit, so it scrolls";
    // The scrolled widget, and not the window, has to keep the designed size: shrinking it would
    // squeeze the controls instead of scrolling them.
    EXPECT_EQ(area->widget()->size(), Form2::clientSize) << "its controls keep the designed size";
    EXPECT_EQ(area->geometry(), table.rect());
    EXPECT_EQ(table.findChild<CaptionFrame*>("Frame1")->geometry(), QRect(8, 8, 817, 385));
    EXPECT_EQ(table.findChild<CaptionFrame*>("Frame2")->geometry(), QRect(8, 408, 817, 249));
    EXPECT_GE(table.width(), Form2::clientSize.width()) << "wide enough: only the height scrolls";
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_EQ(tabChain(&table), unscrolledChain) << "Tab goes through the controls as before";

    // The drawing at the bottom is reached by scrolling and still answers.
    ASSERT_TRUE(clickCell(&table, 13));
    // Cell 13 is the second value of the second row, 1.2 x 10, hence 12 Ohm.
    auto* value = table.findChild<QLineEdit*>("Text4");
    EXPECT_EQ(value->text(), " 12 Ohm");
    area->ensureWidgetVisible(value);
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
}

TEST_F(SmallScreen, WindowsThatFitStayAsDesigned)
{
    Form1 calculator;
    Form3 help;
    // The calculator's designed size belongs to its central widget, while the help window is
    // measured as a whole against its own minimum.
    const struct {
        QWidget* window;
        const QWidget* designed;  // the part of fixed size
        QSize size;
    } cases[] = {
        {&calculator, calculator.centralWidget(), Form1::clientSize},
        {&help, &help, help.minimumSize()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        c.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.window));
        expectFrameOnScreen(c.window);
        EXPECT_FALSE(c.window->findChild<QScrollArea*>("scrollArea"));
        EXPECT_EQ(c.designed->size(), c.size);
    }
}

TEST_F(SmallScreen, AResizableWindowIsShrunk)
{
    QWidget window;
    // Larger than the 960x540 screen in both directions, and not fixed, so both sides can give
    // way.
    window.resize(1200, 800);
    centreWhenFirstShown(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    expectFrameOnScreen(&window);
    EXPECT_EQ(window.frameGeometry().size(), available().size()) << "as large as the screen allows";
    EXPECT_FALSE(window.findChild<QScrollArea*>());
}

TEST_F(SmallScreen, AFixedWindowWithALayoutShrinksToWhatTheLayoutNeeds)
{
    QWidget window;
    auto* grid = new QGridLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Chiudi"), &window);
    // This minimum gives the layout a lower bound that is well within the screen, so the window
    // can shrink without cutting the button.
    button->setMinimumSize(300, 200);
    grid->addWidget(button);
    // The width of 1200 exceeds the screen's 960, while a height of 300 fits even with a frame.
    // The two directions must be treated apart: one shrinks and the other stays.
    window.setFixedSize(1200, 300);
    centreWhenFirstShown(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    expectFrameOnScreen(&window);
    EXPECT_EQ(window.frameGeometry().width(), available().width());
    EXPECT_EQ(window.height(), 300) << "the height fitted and stays";
    EXPECT_FALSE(window.findChild<QScrollArea*>()) << "a layout shrinks; it needs no scrolling";
}

}  // namespace
