// What the program does at start-up besides the calculator: Qt's own texts
// in Italian, and the plans given on the command line, each in a planner.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/plans.h"
#include "ui/calculator/form1.h"
#include "ui/planner/form4.h"
#include "ui/planner/planfile.h"
#include "ui/shared/application.h"

namespace {

QStringList actionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* a : menu.actions())
        if (!a->isSeparator())
            texts.append(a->text().section(QLatin1Char('\t'), 0, 0));  // without the shortcut
    return texts;
}

// The translation is the system's (qt6-translations-l10n); what is checked is
// that the program loads it, through what a user sees: a text box's context
// menu and the buttons and labels of Qt's own file dialog.
TEST(QtInItalian, TheContextMenuAndTheFileDialogSpeakItalian)
{
    ASSERT_TRUE(translateQtIntoItalian()) << "qtbase_it.qm not found in Qt's translations folder";
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Copia"));

    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QStringList texts = actionTexts(*menu);
    for (const char* expected : {"Ann&ulla", "&Rifai", "&Taglia", "&Copia", "&Incolla", "Elimina", "Seleziona tutto"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << " not in " << texts.join(", ").toStdString();

    QFileDialog dialog(nullptr, QStringLiteral("Apri un progetto"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->button(QDialogButtonBox::Open)->text(), QStringLiteral("&Apri"));
    EXPECT_EQ(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annulla"));
    const auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(lookIn, nullptr);
    EXPECT_EQ(lookIn->text(), QStringLiteral("Cerca in:"));
}

TEST(PlansOnTheCommandLine, EachOpensInItsOwnPlannerAndARefusedOneSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Plan first;
    first.supply.voltage = "9";
    Plan second;
    second.supply.voltage = "5";
    const QString a = dir.filePath(QStringLiteral("stalla.presepio"));
    const QString b = dir.filePath(QStringLiteral("grotta.presepio"));
    const QString missing = dir.filePath(QStringLiteral("manca.presepio"));
    ASSERT_EQ(writePlanFile(a, first), QString());
    ASSERT_EQ(writePlanFile(b, second), QString());

    // The refusal is the planner's own message box; it is read and closed.
    QStringList told;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told.append(box->text());
            box->close();
        }
    });
    answer.start(10);

    Form1 calculator;
    calculator.show();
    const auto others = openPlans(calculator, {a, b, missing});
    answer.stop();

    ASSERT_EQ(others.size(), 2u);
    ASSERT_TRUE(others[0] && others[1]);
    Form4* own = calculator.openPlanner();
    EXPECT_EQ(own->filePath(), a) << "the first plan is the calculator's planner";
    EXPECT_EQ(own->plan().supply.voltage, "9");
    EXPECT_EQ(others[0]->filePath(), b);
    EXPECT_EQ(others[0]->plan().supply.voltage, "5");
    EXPECT_TRUE(others[1]->filePath().isEmpty()) << "the refused file leaves its planner empty";
    EXPECT_TRUE(others[0]->isVisible() && others[1]->isVisible());
    EXPECT_NE(others[0]->pos(), others[1]->pos()) << "no planner hides another";
    EXPECT_EQ(told, QStringList{readPlanFile(missing).error}) << "the planner's own words for the missing file";

    for (const auto& w : others)
        delete w.data();
}

}  // namespace
