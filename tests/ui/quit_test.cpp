#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "ui/form1.h"

namespace {

constexpr int watchdogExit = 99;

// These run the real event loop: closing windows must end exec() exactly when
// the last window of the program goes, and not before.
TEST(Quit, ClosingForm1KeepsTheProgramWhileAnotherWindowIsOpen)
{
    Form1 form1;
    QWidget other;
    other.setWindowTitle("other");
    form1.show();
    other.show();

    bool runningAfterForm1Closed = false;
    QTimer::singleShot(50, &form1, &QWidget::close);
    QTimer::singleShot(200, &other, [&] {
        runningAfterForm1Closed = true;
        other.close();
    });
    QTimer::singleShot(5000, [] { QApplication::exit(watchdogExit); });

    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(runningAfterForm1Closed);
}

TEST(Quit, ClosingTheOtherWindowKeepsTheProgramWhileForm1IsOpen)
{
    Form1 form1;
    QWidget other;
    form1.show();
    other.show();

    bool runningAfterOtherClosed = false;
    QTimer::singleShot(50, &other, &QWidget::close);
    QTimer::singleShot(200, &form1, [&] {
        runningAfterOtherClosed = true;
        form1.close();
    });
    QTimer::singleShot(5000, [] { QApplication::exit(watchdogExit); });

    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(runningAfterOtherClosed) << "a tool window must still count as an open window";
}

TEST(Quit, ClosingForm1AloneEndsTheProgram)
{
    Form1 form1;
    form1.show();
    QTimer::singleShot(50, &form1, &QWidget::close);
    QTimer::singleShot(5000, [] { QApplication::exit(watchdogExit); });
    EXPECT_EQ(QApplication::exec(), 0);
}

}  // namespace
