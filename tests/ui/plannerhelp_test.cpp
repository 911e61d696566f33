#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

#include "ui/planner/plannerhelp.h"
#include "ui/planner/plandocument.h"
#include "ui/planner/planmodel.h"

namespace {

class PlannerHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        planner.resize(900, 500);
        planner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&planner));
        help = PlannerHelp::showFor(&planner);
        ASSERT_TRUE(help);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    }
    QTextBrowser* browser() { return help->findChild<QTextBrowser*>("txtAiuto"); }

    QWidget planner;
    QPointer<PlannerHelp> help;
};

TEST_F(PlannerHelpTest, OpensOnceBesideThePlannerWithoutBlockingIt)
{
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_EQ(help->parentWidget(), &planner) << "it closes with the planner";
    EXPECT_EQ(help->windowModality(), Qt::NonModal) << "the plan can be written while it is open";
    EXPECT_FALSE(QApplication::activeModalWidget());

    help->showMinimized();
    EXPECT_EQ(PlannerHelp::showFor(&planner), help.data()) << "opening again raises the same window";
    EXPECT_FALSE(help->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(planner.findChildren<PlannerHelp*>().size(), 1);

    QTest::keyClick(browser(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return help.isNull(); })) << "Esc closes it, and closed it is gone";
    QPointer<PlannerHelp> again = PlannerHelp::showFor(&planner);
    EXPECT_TRUE(again && again->isVisible()) << "and it opens anew";
}

// The help is read from the model's own headers, so a column added to the
// planner without a word in the help fails here.
TEST_F(PlannerHelpTest, NamesEveryColumnOfThePlanner)
{
    const QString text = browser()->toPlainText();
    PlanDocument document(QStringLiteral(","));
    const PlanModel model(&document);
    ASSERT_GT(model.columnCount(), 0);
    for (int c = 0; c < model.columnCount(); ++c) {
        const QString name = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(name.isEmpty());
        EXPECT_TRUE(text.contains(name));
    }
    for (const char* topic : {"sicuro", "verde", "anodo", "parallelo", "non si accende", "4,5", "4.5",
                              "Aggiungi gruppo", "File"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << topic;
}

// As the planner does, on a desktop in any language (the tests' is C).
TEST_F(PlannerHelpTest, WritesItsNumbersWithTheComma)
{
    EXPECT_TRUE(browser()->toPlainText().contains(QStringLiteral("bianco 3,2 V")));
}

TEST_F(PlannerHelpTest, IsNamedForScreenReaders)
{
    for (QObject* o : {static_cast<QObject*>(help.data()), static_cast<QObject*>(browser())}) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(o);
        ASSERT_TRUE(face);
        EXPECT_FALSE(face->text(QAccessible::Name).isEmpty()) << o->objectName().toStdString();
    }
    EXPECT_FALSE(browser()->accessibleDescription().isEmpty());
}

// The tests' screen is 1366x768: the window and its frame fit it, and the
// text wraps to the window rather than running off to the right.
TEST_F(PlannerHelpTest, FitsTheSmallScreen)
{
    const QRect screen = help->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(help->frameGeometry())) << "on a screen of " << screen.width() << "x"
                                                        << screen.height();
    EXPECT_GE(help->width(), 400) << "wide enough to read";
    EXPECT_EQ(browser()->horizontalScrollBar()->maximum(), 0);
}

}  // namespace
