/*
 * Drives the windows with simulated key presses and checks where the focus lands and what the text
 * boxes then hold. A window is first shown and made active, because key presses are sent to the
 * application's focused widget and there is none without an active window. The grid tests share a
 * fixture that supplies a shown table window and small accessors for its cells and boxes, while
 * the calculator tests build their own windows.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/shared/module1.h"
#include "testsupport/tablecells.h"
#include "testsupport/toplevel.h"
#include "ui/calculator/form1.h"
#include "ui/table/form2.h"

namespace {

// Keys go to the focused widget of the active window, as they would from a
// real keyboard.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    // A fatal assertion leaves this helper but not the calling test, whose own expectations still
    // run afterwards.
    ASSERT_TRUE(target) << "nothing has the focus";
    QTest::keyClick(target, key, modifiers);
}

QString focusName()
{
    const QWidget* w = QApplication::focusWidget();
    // With no focus the name is empty, so a comparison fails with a readable message instead of
    // following a null pointer.
    return w ? w->objectName() : QString();
}

// Activation is answered by the window system some time after the request, so the helper waits for
// it. Without the wait the first key could find nothing focused.
template <class Window>
void showActive(Window& w)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

TEST(Keyboard, EnterInAnyInputRunsCalcola)
{
    for (const char* input : {"txt_VALIM", "txt_VLED", "txt_ALED", "txt_NLED"}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::string(input) + (key == Qt::Key_Enter ? " keypad Enter" : " Return"));
            // A new window for each box and key keeps a result computed by an earlier press from
            // passing for this one.
            Form1 f;
            showActive(f);
            auto* box = f.findChild<QLineEdit*>(input);
            box->setFocus();
            press(key);
            EXPECT_EQ(f.findChild<QLineEdit*>("txt_RES")->text(), "27 Ohm");
            EXPECT_EQ(focusName(), input) << "the focus stays where the user typed";
        }
    }
}

TEST(Keyboard, TabFollowsTheEyeThenReachesTheResults)
{
    Form1 f;
    showActive(f);
    // The first name is repeated at the end, so the eighth Tab must wrap round to the box where
    // the walk began.
    const char* order[] = {"txt_VALIM", "txt_VLED", "txt_ALED", "txt_NLED", "cmdCalcola",
                           "txt_RES_reale", "txt_RES", "txt_Watt", "txt_VALIM"};
    EXPECT_EQ(focusName(), order[0]) << "the window opens ready for the supply voltage";
    for (std::size_t i = 1; i < std::size(order); ++i) {
        press(Qt::Key_Tab);
        EXPECT_EQ(focusName(), order[i]) << "after " << i << " Tab";
    }
    press(Qt::Key_Backtab);
    EXPECT_EQ(focusName(), "txt_Watt");
}

TEST(Keyboard, AltMnemonicsOpenTheWindows)
{
    Module1::startupFill();
    for (const auto& [key, window] :
         {std::pair{Qt::Key_T, "Form2"}, std::pair{Qt::Key_P, "Form4"}, std::pair{Qt::Key_H, "Form3"}}) {
        SCOPED_TRACE(window);
        Form1 f;
        showActive(f);
        press(key, Qt::AltModifier);
        QWidget* opened = visibleWindow(window);
        ASSERT_TRUE(opened);
        EXPECT_EQ(f.findChild<QLineEdit*>("txt_VALIM")->text(), "12") << "the key typed nothing";
    }
}

// The static fill runs once, before the first fixture object and its form member are built. SetUp
// then shows the form, and if activation fails the fatal failure keeps the test body from running.
class GridKeys : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Module1::startupFill(); }
    void SetUp() override { showActive(form); }

    QLineEdit* typed() { return form.findChild<QLineEdit*>("txt1(0)"); }
    void focus(int n) { focusCell(&form, n); }
    int focused() { return focusedCell(&form); }
    QString text4() { return form.findChild<QLineEdit*>("Text4")->text(); }

    Form2 form;
};

TEST_F(GridKeys, EnterAndSpaceAnswerAsAClick)
{
    struct Case {
        int cell;
        Qt::Key key;
        const char* drawn;
    };
    // Cells count twelve to a row and each row is ten times the one above: 44 = 3 x 12 + 8 is the
    // ninth value of the fourth row, 4.7k. Cell 0 has to come last, since the typed Space below is
    // checked against the " 1 Ohm" it leaves behind.
    for (const Case c : {Case{44, Qt::Key_Return, " 4.7k Ohm"}, Case{40, Qt::Key_Space, " 2.2k Ohm"},
                         Case{83, Qt::Key_Enter, " 8.2M Ohm"}, Case{0, Qt::Key_Return, " 1 Ohm"}}) {
        SCOPED_TRACE(c.cell);
        focus(c.cell);
        press(c.key);
        EXPECT_EQ(text4(), c.drawn);
        EXPECT_EQ(focused(), c.cell);
    }

    // The one cell that takes typing keeps Space for typing.
    typed()->setFocus();
    typed()->setText("47");
    // The cursor stands between the two digits, so a Space that is really typed gives "4 7".
    typed()->setCursorPosition(1);
    press(Qt::Key_Space);
    EXPECT_EQ(typed()->text(), "4 7");
    EXPECT_EQ(text4(), " 1 Ohm") << "no drawing for a typed Space";
}

TEST_F(GridKeys, ArrowsMoveThroughTheGrid)
{
    struct Step {
        int from;
        Qt::Key key;
        int to;
    };
    // Up and Down move by twelve, as in 13 to 25. A move that would leave the grid stays put: 75 +
    // 12 = 87 is beyond the last cell, 83, and 5 - 12 is below 0.
    const Step steps[] = {
        {13, Qt::Key_Right, 14}, {14, Qt::Key_Left, 13},   {13, Qt::Key_Down, 25}, {25, Qt::Key_Up, 13},
        {11, Qt::Key_Right, 12}, {12, Qt::Key_Left, 11},   // on into the next row and back
        {83, Qt::Key_Right, 83}, {83, Qt::Key_Down, 83},   {75, Qt::Key_Down, 75}, {5, Qt::Key_Up, 5},
        {1, Qt::Key_Left, 0},    {0, Qt::Key_Down, 12},
    };
    for (const Step s : steps) {
        SCOPED_TRACE(std::to_string(s.from) + " -> " + std::to_string(s.to));
        focus(s.from);
        press(s.key);
        EXPECT_EQ(focused(), s.to);
    }
    EXPECT_EQ(text4(), "") << "moving draws nothing";
}

// Tab goes through the cells in reading order, each with its label
// selected, and on out of the grid; Shift+Tab comes back to the last cell.
TEST_F(GridKeys, TabWalksTheCellsInOrder)
{
    struct Step {
        const char* name;
        int from;
        Qt::KeyboardModifiers modifiers;
        int to;  // -1: out of the grid
    };
    // The step that leaves the grid must stay last, because the checks after the loop start from
    // the focus it leaves.
    const Step steps[] = {
        {"into the drawn cells", 0, Qt::NoModifier, 1},
        {"on along the row", 1, Qt::NoModifier, 2},
        {"on into the next row", 11, Qt::NoModifier, 12},
        {"back to the typing cell", 1, Qt::ShiftModifier, 0},
        {"out past the last", 83, Qt::NoModifier, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        focus(s.from);
        press(Qt::Key_Tab, s.modifiers);
        EXPECT_EQ(focused(), s.to);
        // This leaves out -1, which is no cell, and cell 0, which is a line edit and has no label
        // to select.
        if (s.to > 0) {
            ASSERT_TRUE(tableCell(&form, s.to)->textInterface());
            EXPECT_EQ(tableCell(&form, s.to)->textInterface()->selectionCount(), 1) << "its label selected";
        }
    }
    EXPECT_EQ(focusName(), "Text1") << "the drawing's boxes come after the grid";
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), 83);
}

TEST_F(GridKeys, InTheTypingCellLeftAndRightFirstMoveTheCursor)
{
    typed()->setFocus();
    typed()->setCursorPosition(0);
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), 0);
    EXPECT_EQ(typed()->cursorPosition(), 1);
    // The text \" 1\" has two characters: this press takes the cursor from 1 to its end at 2, and
    // the next one, with nowhere left to go, moves the focus to cell 1.
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), 1) << "past the end of \" 1\"";

    typed()->setFocus();
    typed()->setCursorPosition(1);
    press(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(typed()->selectedText(), " ") << "Shift keeps selecting";
    EXPECT_EQ(focused(), 0);
}

}  // namespace
