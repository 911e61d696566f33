#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "ui/calculator/form1.h"

namespace {

constexpr int watchdogExit = 99;

struct Outcome {
    int exitCode;
    bool secondOpenInBetween;  // the program was still running once `first` had gone
};

// Closes `first`, then `second` a moment later, in the real event loop.
Outcome closeOneThenTheOther(QWidget* first, QWidget* second)
{
    bool secondOpen = false;
    QTimer::singleShot(50, first, &QWidget::close);
    QTimer::singleShot(200, second, [&] {
        secondOpen = second->isVisible();
        second->close();
    });
    QObject scope;  // the watchdog dies with its case
    QTimer::singleShot(5000, &scope, [] { QApplication::exit(watchdogExit); });
    return {QApplication::exec(), secondOpen};
}

// These run the real event loop: closing windows must end exec() exactly when
// the last window of the program goes, and not before. Form1 is a tool
// window, which Qt leaves out of "last window closed" unless told otherwise.
TEST(Quit, TheProgramEndsWithItsLastWindow)
{
    struct Case {
        const char* name;
        bool form1First;
    };
    for (const Case c : {Case{"Form1 closed first", true}, Case{"other window closed first", false}}) {
        SCOPED_TRACE(c.name);
        Form1 form1;
        QWidget other;
        form1.show();
        other.show();
        QWidget* first = c.form1First ? static_cast<QWidget*>(&form1) : &other;
        QWidget* second = c.form1First ? &other : static_cast<QWidget*>(&form1);

        const Outcome outcome = closeOneThenTheOther(first, second);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_TRUE(outcome.secondOpenInBetween);
    }
}

TEST(Quit, TheTableWindowOutlivesTheCalculator)
{
    Form1 form1;
    form1.show();
    form1.findChild<QAction*>("cmdTabelle")->trigger();
    QPointer<QWidget> table;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "Form2")
            table = w;
    ASSERT_TRUE(table);

    const Outcome outcome = closeOneThenTheOther(&form1, table);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.secondOpenInBetween);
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
