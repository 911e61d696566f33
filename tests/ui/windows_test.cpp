/*
 * Checks the windows opened from the calculator's menu actions: each command opens one parentless
 * window, a repeat returns to that same window, and closing it deletes it so that the next opening
 * starts afresh. The tests trigger an action by name, look the window up with openWindow(), and
 * hold it in a QPointer, which turns null on deletion. The last test builds the help window
 * directly and checks its texts, layout and legibility.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "testsupport/toplevel.h"
#include "ui/shared/colours.h"
#include "ui/calculator/form1.h"
#include "ui/table/form2.h"
#include "ui/help/form3.h"

namespace {

// The one visible window of that name; a second one would be a fault.
QWidget* openWindow(const char* name)
{
    QWidget* found = nullptr;
    int count = 0;
    // The loop runs on after a match so that duplicates are counted; a second window fails the
    // check below, but the caller still gets a pointer. With no match the result is null, which
    // callers use to assert that a window is closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) {
            found = w;
            ++count;
        }
    EXPECT_LE(count, 1) << "windows named " << name;
    return found;
}

// Callers look for the window right after this, without a turn of the event loop, so the action
// has to open it before trigger() returns.
void trigger(Form1& f, const char* command) { f.findChild<QAction*>(command)->trigger(); }

TEST(Windows, TabelleOpensOneTableWindowAndKeepsItWhileOpen)
{
    Form1 f;
    f.show();
    ASSERT_EQ(openWindow("Form2"), nullptr);
    trigger(f, "cmdTabelle");
    QPointer<QWidget> table = openWindow("Form2");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->parentWidget(), nullptr) << "a top-level window of its own";

    // Leaves two traces in the window, an edited label and a drawn value, so that the checks below
    // can tell the kept window from a new one.
    auto* first = table->findChild<QLineEdit*>("txt1(0)");
    first->setText(" 4.7k");
    QTest::mouseClick(first, Qt::LeftButton);
    ASSERT_EQ(table->findChild<QLineEdit*>("Text4")->text(), " 4.7k Ohm");

    // Qt still counts a minimized window as visible, so openWindow() goes on finding it.
    table->setWindowState(Qt::WindowMinimized);
    trigger(f, "cmdTabelle");
    EXPECT_EQ(openWindow("Form2"), table.data()) << "opening again only raises it";
    EXPECT_FALSE(table->windowState() & Qt::WindowMinimized) << "and brings it back from the task bar";
    EXPECT_EQ(first->text(), " 4.7k") << "the edit survives";
    EXPECT_EQ(table->findChild<QLineEdit*>("Text4")->text(), " 4.7k Ohm");

    // A table that is never shown supplies the picture of an undrawn slot. It is destroyed when
    // the lambda returns, while the copied image lives on.
    const QImage plainSlot = [] {
        Form2 fresh;
        return fresh.findChild<QLabel*>("imgRes(1)")->pixmap().toImage();
    }();
    closeAndDiscard(table);
    EXPECT_FALSE(table) << "closing discards the window";

    trigger(f, "cmdTabelle");
    QWidget* again = openWindow("Form2");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->findChild<QLineEdit*>("txt1(0)")->text(), " 1") << "labels written anew";
    for (const char* box : {"Text1", "Text2", "Text3", "Text4"})
        EXPECT_TRUE(again->findChild<QLineEdit*>(box)->text().isEmpty()) << box;
    for (const char* slot : {"imgRes(1)", "imgRes(2)", "imgRes(3)"}) {
        auto* image = again->findChild<QLabel*>(slot);
        EXPECT_EQ(image->pixmap().toImage(), plainSlot) << slot << " shows plain body";
        // The asset tool draws the plain body 17 wide and a band 21 wide, so a slot still sized
        // for a band would fail here.
        EXPECT_EQ(image->width(), 17) << slot;
    }
    closeAndDiscard(again);
}

TEST(Windows, HelpOpensTheHelpWindow)
{
    Form1 f;
    f.show();
    trigger(f, "cmdHelp");
    QPointer<QWidget> help = openWindow("Form3");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->parentWidget(), nullptr);
    trigger(f, "cmdHelp");
    EXPECT_EQ(openWindow("Form3"), help.data());
    EXPECT_EQ(openWindow("Form2"), nullptr) << "help does not open the table";

    closeAndDiscard(help);
    EXPECT_FALSE(help);
    // With the first window deleted, the command has to build another rather than raise the old
    // one.
    trigger(f, "cmdHelp");
    ASSERT_TRUE(openWindow("Form3"));
    closeAndDiscard(openWindow("Form3"));
}

TEST(Windows, TheHelpWindowsTexts)
{
    // On the heap, because closeAndDiscard() at the end runs the deferred delete that closing may
    // post, and a stack object must not be deleted that way.
    auto* help = new Form3;
    help->show();
    EXPECT_EQ(help->windowTitle(), "Help");
    EXPECT_EQ(help->size(), QSize(664, 291));

    auto* label1 = help->findChild<QLabel*>("Label1");
    auto* label5 = help->findChild<QLabel*>("Label5");
    EXPECT_EQ(label1->text(), QString::fromUtf8("Inserire i valori di TENSIONE di ALIMENTAZIONE, CORRENTE LED, "
                                                "TENSIONE LED, n° LED"));
    EXPECT_EQ(label5->text(), "per calcolare la resistenza da mettere in serie.");
    EXPECT_EQ(label1->pos(), QPoint(24, 88));
    EXPECT_EQ(label5->pos(), QPoint(24, 128));

    auto* credit = help->findChild<QLabel*>("Label4");
    EXPECT_FALSE(credit->text().isEmpty());
    EXPECT_TRUE(credit->alignment() & Qt::AlignRight);
    // QRect::right() is the last column inside the rectangle, so 640 leaves columns 641 to 663
    // free in a window 664 wide.
    EXPECT_EQ(credit->geometry().right(), 640) << "right-aligned at the design's right edge";

    const QColor paper = help->palette().color(QPalette::Window);
    for (const char* name : {"Label1", "Label5", "Label4", "Label2", "Label3"}) {
        auto* label = help->findChild<QLabel*>(name);
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << name << " fits";
        EXPECT_LE(label->geometry().right(), help->width() - 1) << name;
    }
    for (const char* name : {"Label2", "Label3"}) {
        auto* address = help->findChild<QLabel*>(name);
        // Plain text keeps the label from reading its content as markup, so no link can arise in
        // it.
        EXPECT_EQ(address->textFormat(), Qt::PlainText) << name;
        EXPECT_FALSE(address->openExternalLinks()) << name;
        EXPECT_TRUE(address->font().bold() && address->font().italic()) << name;
        const QColor ink = address->palette().color(QPalette::WindowText);
        EXPECT_GE(colours::contrast(ink, paper), colours::normalText) << name;
    }
    closeAndDiscard(help);
}

}  // namespace
