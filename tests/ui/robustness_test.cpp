#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <random>

#include "core/core.h"
#include "core/planner/plan_file.h"
#include "core/planner/plan_result.h"
#include "testsupport/tablecells.h"
#include "testsupport/toplevel.h"
#include "ui/calculator/form1.h"
#include "ui/planner/form4.h"
#include "ui/planner/planmodel.h"
#include "ui/table/form2.h"
#include "ui/shared/utf8.h"

namespace {

// Texts a user can type or paste that have caught number readers before.
QStringList nastyTexts()
{
    QStringList texts = {
        "", ".", "-0", "1e999", "-1e999", "1e-999", "&H10", "&O17", "0x10", "12", "3.2", "0.320", "0,02", "3,2",
        " 1 2 . 5 ", "+-3", "1..2", "1e", "1e+", "E5", "NaN", "Inf", "-Inf", "\t\n", " 4.7k", " 8.2M", "12kM",
        QString::fromUtf8("\xE9\x9B\xBB\xE9\x98\xBB"),                      // Chinese "resistor"
        QString::fromUtf8("\xD1\x80\xD0\xB5\xD0\xB7\xD0\xB8\xD1\x81\xD1\x82\xD0\xBE\xD1\x80"),  // Cyrillic
        QString::fromUtf8("\xD9\xA3\xD9\xAB\xD9\xA2"),                      // Arabic-Indic 3.2
        QString::fromUtf8("\xD9\x85\xD9\x82\xD8\xA7\xD9\x88\xD9\x85\xD8\xA9"),  // right-to-left
        QString::fromUtf8("\xF0\x9F\x92\xA1 12"),                           // an emoji, then a number
        QString::fromUtf8("1\xE2\x80\x8B" "2"),                              // zero-width space
        QString::fromUtf8("e\xCC\x81"),                                      // combining accent
        QString(QChar(0xFFFF)), QString(QChar(0xD800)) + "5",               // non-character, lone surrogate
        QString::fromLatin1("\x01\x02\x1b[31m\x7f", 9), QString(QChar(0)) + "12",
        QString(400, QChar('9')), QString("0.") + QString(300, QChar('0')) + "1",
    };
    QString huge;  // 100 000 characters, mostly digits
    std::mt19937 digits(7);
    for (int i = 0; i < 100000; ++i)
        huge += QChar(i == 50000 ? '.' : '0' + static_cast<int>(digits() % 10));
    texts << huge << QString(100000, QChar('x'));
    return texts;
}

// A short random text from characters that mean something to the readers.
QString randomText(std::mt19937& random)
{
    static const QString alphabet = QString::fromUtf8("0123456789.,eEdD+- \t&HOkKmM\xC2\xB5\xCE\xA9xé漢");
    QString text;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i)
        text += alphabet[static_cast<int>(random() % alphabet.size())];
    return text;
}

// A key event for each character, carrying its text as a keyboard layout or
// an input method delivers it; QTest's key clicks know only ASCII.
void typeText(QWidget* widget, const QString& text)
{
    for (const uint codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

class Robustness : public ::testing::Test {
protected:
    void SetUp() override
    {
        form1 = std::make_unique<Form1>();
        form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    }
    void TearDown() override
    {
        form1.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QLineEdit* box(const char* name) { return form1->findChild<QLineEdit*>(name); }
    void trigger(const char* command) { form1->findChild<QAction*>(command)->trigger(); }

    std::unique_ptr<Form1> form1;
};

constexpr std::array<const char*, 4> inputs = {"txt_VALIM", "txt_VLED", "txt_ALED", "txt_NLED"};
constexpr std::array<const char*, 3> results = {"txt_RES_reale", "txt_RES", "txt_Watt"};
constexpr std::array<const char*, 4> drawingBoxes = {"Text1", "Text2", "Text3", "Text4"};

int environmentOr(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// The random choices of a run, from LUCI_ROBUSTNESS_SEED: which action, and
// what text, random or one of the nasty ones.
class Chance {
public:
    Chance() : seed_(static_cast<unsigned>(environmentOr("LUCI_ROBUSTNESS_SEED", 20261223))), random_(seed_) {}

    testing::Message trace() const { return testing::Message() << "LUCI_ROBUSTNESS_SEED=" << seed_; }
    int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    QString shortText() { return randomText(random_); }
    QString someText() { return pick(3) == 0 ? shortText() : nasty_[pick(int(nasty_.size()))]; }

private:
    unsigned seed_;
    std::mt19937 random_;
    QStringList nasty_ = nastyTexts();
};

// Thousands of random actions, as a restless user would make them. After
// each one the result boxes hold what they held or what the core computes
// for the inputs as they now stand, and so do the table window's four boxes
// for the cell last clicked. LUCI_ROBUSTNESS_SEED and LUCI_ROBUSTNESS_ACTIONS
// run another sequence or a longer one.
TEST_F(Robustness, RandomActionsKeepEveryBoxTrue)
{
    const int actions = environmentOr("LUCI_ROBUSTNESS_ACTIONS", 3000);
    Chance chance;
    SCOPED_TRACE(chance.trace());
    const std::string separator = QLocale().decimalPoint().toStdString();
    const auto pick = [&](int n) { return chance.pick(n); };
    const auto someText = [&] { return chance.someText(); };

    for (int step = 0; step < actions; ++step) {
        SCOPED_TRACE(testing::Message() << "action " << step);
        bool calculated = false;
        std::optional<int> clickedCell;
        QWidget* table = visibleWindow("Form2");
        QStringList drawingBefore;
        if (table)
            for (const char* name : drawingBoxes)
                drawingBefore << table->findChild<QLineEdit*>(name)->text();

        switch (pick(10)) {
        case 0:
        case 1: {  // typing, short texts only: a key event per character
            QLineEdit* input = box(inputs[pick(4)]);
            input->clear();
            typeText(input, chance.shortText());
            break;
        }
        case 2: {  // pasting over the whole box
            QLineEdit* input = box(inputs[pick(4)]);
            QApplication::clipboard()->setText(someText());
            input->selectAll();
            input->paste();
            break;
        }
        case 3:
            box(inputs[pick(4)])->setText(someText());
            break;
        case 4:
            QTest::mouseClick(form1->findChild<QPushButton*>("cmdCalcola"), Qt::LeftButton);
            calculated = true;
            break;
        case 5:
            QTest::keyClick(box(inputs[pick(4)]), Qt::Key_Return);
            calculated = true;
            break;
        case 6:
        case 7:
            if (table) {
                const int cell = pick(Form2::cellCount);
                if (cell == 0 && pick(2) == 0)
                    table->findChild<QLineEdit*>("txt1(0)")->setText(someText());
                ASSERT_TRUE(clickCell(table, cell));
                clickedCell = cell;
            } else {
                trigger("cmdTabelle");
            }
            break;
        case 8:
            if (table)
                closeAndDiscard(table);
            else
                trigger("cmdTabelle");
            break;
        case 9:
            if (QWidget* help = visibleWindow("Form3"); help && pick(2) == 0)
                closeAndDiscard(help);
            else
                trigger("cmdHelp");
            break;
        }
        QCoreApplication::processEvents();

        const SeriesInput now{box(inputs[0])->text().toStdString(), box(inputs[1])->text().toStdString(),
                              box(inputs[2])->text().toStdString(), box(inputs[3])->text().toStdString()};
        // The results are those of the inputs as they stand, or empty; never
        // a number that the inputs do not give.
        const auto expected = computeSeries(now, separator);
        const bool empty = std::all_of(results.begin(), results.end(),
                                       [&](const char* name) { return box(name)->text().isEmpty(); });
        if (calculated) {
            ASSERT_EQ(empty, !expected) << "CALCOLA shows a result exactly when there is one";
        }
        if (!empty) {
            ASSERT_TRUE(expected);
            ASSERT_EQ(box("txt_RES_reale")->text().toStdString(), expected->exactText);
            ASSERT_EQ(box("txt_RES")->text().toStdString(), expected->standardText);
            ASSERT_EQ(box("txt_Watt")->text().toStdString(), expected->ratingText);
        } else {
            ASSERT_NE(box("txt_RES")->palette().color(QPalette::Base), QColor(128, 255, 128)) << "no green without a value";
        }

        QWidget* tableNow = visibleWindow("Form2");
        if (!tableNow || tableNow != table)
            continue;  // closed, or new with empty boxes
        QStringList drawingNow;
        for (const char* name : drawingBoxes)
            drawingNow << tableNow->findChild<QLineEdit*>(name)->text();
        if (!clickedCell) {
            ASSERT_EQ(drawingNow, drawingBefore);
            continue;
        }
        const QString label = cellText(tableNow, *clickedCell);
        const BandDrawing drawing = drawBands(decomposeLabel(label.toStdString()), separator);
        ASSERT_EQ(drawingNow, (QStringList{QString::fromStdString(drawing.cifra1Text),
                                           QString::fromStdString(drawing.cifra2Text),
                                           QString::fromStdString(drawing.zeriText), label + " Ohm"}));
    }
}

// Every opening makes a new table window and every closing deletes it, so
// after many of both exactly the widgets of before are alive.
TEST_F(Robustness, OpeningAndClosingTheTableLeavesNothingBehind)
{
    const auto widgetsBefore = QApplication::allWidgets().size();
    for (int cycle = 0; cycle < 500; ++cycle) {
        trigger("cmdTabelle");
        QWidget* table = visibleWindow("Form2");
        ASSERT_NE(table, nullptr) << "cycle " << cycle;
        ASSERT_TRUE(clickCell(table, cycle % Form2::cellCount));
        closeAndDiscard(table);
    }
    EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
    EXPECT_EQ(visibleWindow("Form2"), nullptr);
}

// Random edits of the planner, cells and supply alike, with random texts,
// adds, removes, moves, proposals, undo and redo. After each one the plan
// is held to the file's limits, the totals are computePlan's for the plan
// as it stands, and undoing everything gives back the plan it started from.
TEST_F(Robustness, RandomPlannerEditsKeepTheTotalsTrueAndUndoAll)
{
    const int actions = environmentOr("LUCI_ROBUSTNESS_ACTIONS", 3000) / 10;
    Chance chance;
    SCOPED_TRACE(chance.trace());
    const std::string separator{figures::italianComma};
    const auto pick = [&](int n) { return chance.pick(n); };
    const auto someText = [&] { return chance.someText(); };

    trigger("cmdProgetto");
    QPointer<Form4> planner = qobject_cast<Form4*>(visibleWindow("Form4"));
    ASSERT_TRUE(planner);
    ASSERT_TRUE(QTest::qWaitForWindowActive(planner)) << "its shortcuts work in the active window";
    auto* table = planner->findChild<QTableView*>("grdGruppi");
    QAbstractItemModel* model = table->model();
    const auto click = [&](const char* name) { planner->findChild<QPushButton*>(name)->click(); };
    const Plan start = planner->plan();
    const char* const supplyBoxes[] = {"txtTensione", "txtCorrenteNominale", "txtCapacita", "txtOre", "txtCaduta"};
    const char* const supplyLists[] = {"cmbTipo", "cmbModello", "cmbPile"};
    const char* const commands[] = {"cmdAggiungi", "cmdRimuovi", "cmdSu", "cmdGiu", "cmdProponi"};

    int steps = 0;
    for (int step = 0; step < actions; ++step) {
        SCOPED_TRACE(testing::Message() << "action " << step);
        const int rows = model->rowCount();
        switch (pick(9)) {
        case 0:
        case 1:
            if (rows > 0) {
                const QModelIndex cell = model->index(pick(rows), pick(PlanModel::LedPerStringa + 1));
                model->setData(cell, cell.column() == PlanModel::Colore ? QString::fromUtf8("blu") : someText());
                break;
            }
            [[fallthrough]];
        case 2:
            click(commands[0]);
            break;
        case 3:
            if (rows > 0)
                table->setCurrentIndex(model->index(pick(rows), 0));
            click(commands[pick(std::size(commands))]);
            break;
        case 4: {
            auto* box = planner->findChild<QLineEdit*>(supplyBoxes[pick(std::size(supplyBoxes))]);
            if (box->isVisible()) {
                box->selectAll();
                typeText(box, someText().left(200));
            }
            break;
        }
        case 5: {
            auto* kind = planner->findChild<QComboBox*>(supplyLists[pick(std::size(supplyLists))]);
            const int index = pick(kind->count());
            kind->setCurrentIndex(index);
            emit kind->activated(index);
            break;
        }
        case 6: QTest::keyClick(planner, Qt::Key_Z, Qt::ControlModifier); break;
        case 7: QTest::keyClick(planner, Qt::Key_Y, Qt::ControlModifier); break;
        case 8: {
            // The chosen group's wire, its length or its section.
            QLineEdit* box = pick(2) ? planner->findChild<QLineEdit*>("txtFilo")
                                     : planner->findChild<QComboBox*>("cmbSezione")->lineEdit();
            if (box->isEnabled()) {
                box->setText(someText().left(200));
                emit box->editingFinished();
            }
            break;
        }
        }
        ++steps;

        const Plan& plan = planner->plan();
        ASSERT_LE(plan.groups.size(), maxGroups);
        for (const Group& g : plan.groups) {
            ASSERT_LE(g.name.size(), maxNameBytes);
            for (const std::string* text :
                 {&g.forwardVoltage, &g.currentMa, &g.count, &g.perString, &g.wireLengthM, &g.wireSection})
                ASSERT_LE(text->size(), maxTextBytes);
        }
        ASSERT_LE(plan.supply.voltage.size(), maxTextBytes);
        ASSERT_LE(plan.wireDropPercent.size(), maxTextBytes);
        ASSERT_EQ(model->rowCount(), int(plan.groups.size()));
        const PlanResult expected = computePlan(plan, separator);
        ASSERT_EQ(planner->findChild<QLineEdit*>("txtCorrenteTotale")->text().toStdString(),
                  expected.totals.currentText);
        ASSERT_EQ(planner->findChild<QLineEdit*>("txtPotenzaTotale")->text().toStdString(), expected.totals.powerText);
    }
    // Every step at most one undo entry: as many Ctrl+Z as steps reach the
    // start. A line edit with the focus would take them as its own.
    table->setFocus();
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(planner, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(planner->plan(), start);
    EXPECT_FALSE(planner->isModified());
    closeAndDiscard(planner);
    EXPECT_TRUE(planner.isNull()) << "nothing to save, so no question";
}

// Opening and closing the planner, with a group and its shopping list opened
// in between, leaves no widget behind.
TEST_F(Robustness, OpeningAndClosingThePlannerLeavesNothingBehind)
{
    const auto widgetsBefore = QApplication::allWidgets().size();
    for (int cycle = 0; cycle < 100; ++cycle) {
        trigger("cmdProgetto");
        auto* planner = qobject_cast<Form4*>(visibleWindow("Form4"));
        ASSERT_NE(planner, nullptr) << "cycle " << cycle;
        planner->findChild<QPushButton*>("cmdAggiungi")->click();
        planner->findChild<QPushButton*>("cmdLista")->click();
        planner->setDialogs({.openPath = [](QWidget*) { return QString(); },
                             .savePath = [](QWidget*, const QString&, bool) { return QString(); },
                             .askToSave = [](QWidget*, const QString&) { return QMessageBox::Discard; },
                             .warn = [](QWidget*, const QString&) {}});
        closeAndDiscard(planner);
    }
    EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
    EXPECT_EQ(visibleWindow("Form4"), nullptr);
    EXPECT_EQ(visibleWindow("ShoppingListWindow"), nullptr);
}

}  // namespace
