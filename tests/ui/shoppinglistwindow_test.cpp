#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"
#include "tests/core/plan_scene.h"
#include "testsupport/toplevel.h"
#include "core/planner/wiring.h"
#include "ui/planner/shoppinglistwindow.h"

namespace {

// The window writes numbers as the user's language does.
std::string separator() { return QLocale().decimalPoint().toStdString(); }

// The window is made on the heap: it deletes itself when closed. It shows
// the plan of its document.
class ShoppingListTest : public testing::Test {
protected:
    Plan plan = exampleScene("12");
    PlanResult result = computePlan(plan, separator());
    PlanDocument document{QString::fromStdString(separator())};
    QPointer<ShoppingListWindow> window = [this] {
        document.reset(plan);
        return new ShoppingListWindow(&document);
    }();

    void TearDown() override
    {
        if (window)
            closeAndDiscard(window);
    }
    void showActive()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    QTableWidget* table() const { return window->findChild<QTableWidget*>("grdLista"); }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }
    QString status() const { return window->findChild<QLabel*>("lblEsito")->text(); }
};

// Each resistor's bands drawn and in words, as the printed list has them;
// a wire's quantity in metres.
TEST_F(ShoppingListTest, AResistorShowsItsBandsAndAWireItsMetres)
{
    plan.groups[0].wireLengthM = "3";
    plan.groups[0].wireSection = "0.14";
    document.reset(plan);
    const ShoppingList list = document.shoppingList();
    const std::vector<ResistorColours> colours = resistorColours(document.result());
    ASSERT_FALSE(colours.empty());
    bool wire = false;
    for (int r = 0; r < table()->rowCount(); ++r) {
        const ShoppingRow& row = list.rows[static_cast<std::size_t>(r)];
        SCOPED_TRACE(row.item);
        QTableWidgetItem* bands = table()->item(r, 3);
        ASSERT_TRUE(bands);
        if (row.kind == ShoppingKind::Resistor) {
            EXPECT_FALSE(bands->data(Qt::DecorationRole).value<QPixmap>().isNull()) << "drawn";
            const auto found = std::find_if(colours.begin(), colours.end(),
                                            [&](const ResistorColours& c) { return c.item == row.item; });
            ASSERT_NE(found, colours.end());
            EXPECT_EQ(bands->text().toStdString(), found->words);
        } else {
            EXPECT_TRUE(bands->text().isEmpty());
        }
        if (row.kind == ShoppingKind::Wire) {
            wire = true;
            EXPECT_EQ(table()->item(r, 0)->text(), QString::number(row.quantity) + " m");
        }
    }
    EXPECT_TRUE(wire);
}

TEST_F(ShoppingListTest, ShowsEveryRowOfTheList)
{
    const ShoppingList list = shoppingList(plan, result, separator());
    ASSERT_EQ(table()->rowCount(), static_cast<int>(list.rows.size()));
    for (int r = 0; r < table()->rowCount(); ++r) {
        SCOPED_TRACE(r);
        const ShoppingRow& row = list.rows[static_cast<std::size_t>(r)];
        EXPECT_EQ(table()->item(r, 0)->text(), row.quantity > 0 ? QString::number(row.quantity) : QString());
        EXPECT_EQ(table()->item(r, 1)->text().toStdString(), row.item);
        EXPECT_EQ(table()->item(r, 2)->text().toStdString(), row.detail);
    }
}

TEST_F(ShoppingListTest, ANewPlanReplacesTheRows)
{
    Plan one = plan;
    one.groups.resize(1);
    const PlanResult oneResult = computePlan(one, separator());
    document.reset(one);
    const ShoppingList list = shoppingList(one, oneResult, separator());
    EXPECT_EQ(table()->rowCount(), static_cast<int>(list.rows.size()));
    EXPECT_EQ(table()->item(table()->rowCount() - 1, 1)->text(), QStringLiteral("Totale"));

    document.removeGroup(0);
    EXPECT_EQ(table()->rowCount(), static_cast<int>(document.shoppingList().rows.size())) << "an edit too";
    document.undoStack()->undo();
    EXPECT_EQ(table()->rowCount(), static_cast<int>(list.rows.size()));
}

// The document goes first when the planner closes: its list goes with it.
TEST_F(ShoppingListTest, ClosesWhenItsDocumentGoes)
{
    auto* doc = new PlanDocument(QString::fromStdString(separator()));
    doc->reset(plan);
    QPointer<ShoppingListWindow> other = new ShoppingListWindow(doc);
    other->show();
    delete doc;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(other);
}

TEST_F(ShoppingListTest, CopyPutsThePlainTextOnTheClipboard)
{
    QGuiApplication::clipboard()->clear();
    showActive();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    // At once, with no wait for a button's press animation.
    EXPECT_FALSE(status().isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), shoppingList(plan, result, separator()).text);
    EXPECT_FALSE(status().isEmpty());
}

TEST_F(ShoppingListTest, SavePdfWritesTheChosenFile)
{
    const QTemporaryDir dir;
    const struct {
        const char* name;
        QString chosen;
        QString written;  // empty: nothing is written
        const char* says;
    } cases[] = {
        {"a name with .pdf", dir.filePath("lista.pdf"), dir.filePath("lista.pdf"), "«lista.pdf»"},
        {"a name without", dir.filePath("spesa"), dir.filePath("spesa.pdf"), "«spesa.pdf»"},
        {"cancelled", QString(), QString(), ""},
        {"a folder", dir.path() + "/cartella.pdf", QString(), "è una cartella"},
    };
    QDir().mkpath(dir.path() + "/cartella.pdf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString suggested;
        window->setPdfPathChooser([&](QWidget*, const QString& s) {
            suggested = s;
            return c.chosen;
        });
        document.reset(plan);
        button("cmdSalvaPdf")->click();
        EXPECT_TRUE(suggested.endsWith(".pdf")) << suggested.toStdString();
        EXPECT_TRUE(status().contains(QString::fromUtf8(c.says))) << status().toStdString();
        if (!c.written.isEmpty()) {
            QFile pdf(c.written);
            ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
            EXPECT_TRUE(pdf.read(5) == "%PDF-");
        }
    }
}

TEST_F(ShoppingListTest, EveryCommandHasAKeyAndASpokenName)
{
    QList<QChar> keys;
    for (const char* name : {"cmdCopia", "cmdStampa", "cmdSalvaPdf"}) {
        SCOPED_TRACE(name);
        const QPushButton* b = button(name);
        ASSERT_TRUE(b);
        const auto amp = b->text().indexOf('&');
        ASSERT_GE(amp, 0) << b->text().toStdString();
        keys << b->text().at(amp + 1).toLower();
        EXPECT_FALSE(b->accessibleName().isEmpty());
        EXPECT_FALSE(b->accessibleDescription().isEmpty());
    }
    EXPECT_EQ(QSet<QChar>(keys.begin(), keys.end()).size(), keys.size()) << "one key each";
    EXPECT_EQ(table()->accessibleName(), QStringLiteral("Lista della spesa"));
}

TEST_F(ShoppingListTest, TabGoesFromTheListThroughTheCommandsAndEscapeCloses)
{
    showActive();
    EXPECT_EQ(QApplication::focusWidget(), table());
    QStringList order;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, (QStringList{"cmdCopia", "cmdStampa", "cmdSalvaPdf"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
}

}  // namespace
