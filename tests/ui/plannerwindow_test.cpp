#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <map>

#include "testsupport/toplevel.h"
#include "tests/core/plan_scene.h"
#include "tests/ui/plannerfit.h"
#include "ui/planner/controllerpanel.h"
#include "ui/planner/form4.h"
#include "ui/planner/groupdelegate.h"
#include "ui/planner/phasesdialog.h"
#include "ui/planner/planmodel.h"
#include "ui/planner/recentplans.h"

namespace {

// A planner on screen with a plan, its questions answered "Non salvare".
class Window : public testing::Test {
public:
    void open(const Plan& plan)
    {
        programSettings()->remove("planner/arrangement");
        form = new Form4;
        form->setDialogs({
            .openPath = [](QWidget*) { return QString(); },
            .savePath = [](QWidget*, const QString&, bool) { return QString(); },
            .askToSave = [](QWidget*, const QString&) { return QMessageBox::Discard; },
            .warn = [](QWidget*, const QString&) {},
        });
        form->document()->reset(plan);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        settle();
    }
    void TearDown() override
    {
        if (form)
            closeAndDiscard(form);
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    }
    template <class W = QWidget>
    W* find(const char* name) const
    {
        auto* w = form->findChild<W*>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }
    QTableView* table() const { return find<QTableView>("grdGruppi"); }
    void choose(int row, int column = PlanModel::Nome) const
    {
        table()->setCurrentIndex(table()->model()->index(row, column));
        settle();
    }
    // Where each named widget sits in the window, and its size.
    std::map<std::string, QRect> places(std::initializer_list<const char*> names) const
    {
        std::map<std::string, QRect> at;
        for (const char* name : names)
            if (QWidget* w = find(name))
                at[name] = QRect(w->mapTo(form.data(), QPoint()), w->size());
        return at;
    }

    QPointer<Form4> form;
};

// The example's lights on 12 V, the second group lit "sempre", a strip
// first and a flickering LED third.
Plan mixedScene()
{
    Plan plan = workedScene(SupplyKind::Adapter);
    plan.groups[1].always = true;
    return plan;
}

// A box that shows, hides or fills moves nothing the pointer may be
// heading for: the table, the group's form and the totals keep their places.
TEST_F(Window, NothingMovesUnderThePointer)
{
    struct Case {
        const char* name;
        std::function<void(Window&)> before;
        std::function<void(Window&)> change;
    };
    const Case cases[] = {
        {"unticking Sempre acceso", [](Window& w) { w.choose(1); },
         [](Window& w) { w.find<QCheckBox>("chkSempre")->click(); }},
        {"a notice under the supply", [](Window& w) { w.choose(1); },
         [](Window& w) { QTest::keyClicks(w.find<QLineEdit>("txtCorrenteNominale"), "1.000"); }},
        {"a strip's form after a LED's", [](Window& w) { w.choose(1); }, [](Window& w) { w.choose(0); }},
        {"a flickering LED's form after a LED's", [](Window& w) { w.choose(1); }, [](Window& w) { w.choose(2); }},
        {"a group's whole circuit after another's", [](Window& w) { w.choose(3); }, [](Window& w) { w.choose(1); }},
        {"a battery's boxes after an adapter's", [](Window& w) { w.choose(1); },
         [](Window& w) {
             auto* kind = w.find<QComboBox>("cmbTipo");
             kind->setCurrentIndex(1);
             emit kind->activated(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(mixedScene());
        c.before(*this);
        const auto names = {"grdGruppi", "chkSempre", "chkFase1", "txtLuce4", "txtUscita", "cmbLimite", "txtFilo",
                            "cmbSezione", "scrDettaglio", "scrSchema", "txtCorrenteTotale", "cmbModello", "txtTensione"};
        const auto before = places(names);
        c.change(*this);
        settle();
        const auto after = places(names);
        for (const auto& [name, at] : before) {
            const QRect now = after.at(name);
            EXPECT_EQ(now, at) << name << " moved from " << at.x() << "," << at.y() << " " << at.width() << "x"
                               << at.height() << " to " << now.x() << "," << now.y() << " " << now.width() << "x"
                               << now.height();
        }
        closeAndDiscard(form);
    }
}

// The panels around the table are docks with names of their own: Finestra
// closes and shows each, and the arrangement the user left comes back in
// the next window.
TEST_F(Window, ThePanelsAreDocksKeptInTheSettingsAndReachedFromFinestra)
{
    open(exampleScene("12"));
    QMenu* finestra = nullptr;
    for (QAction* a : form->menuBar()->actions())
        if (a->menu() && a->text().remove('&') == "Finestra")
            finestra = a->menu();
    ASSERT_TRUE(finestra);
    const char* const docks[] = {"dckGruppo", "dckTotali", "dckFigure", "dckControllore"};
    for (const char* name : docks) {
        SCOPED_TRACE(name);
        auto* dock = find<QDockWidget>(name);
        ASSERT_TRUE(dock);
        EXPECT_TRUE(finestra->actions().contains(dock->toggleViewAction()));
        EXPECT_FALSE(dock->isHidden()) << "open at first";
    }
    auto* totals = find<QDockWidget>("dckTotali");
    totals->toggleViewAction()->trigger();
    EXPECT_TRUE(totals->isHidden());
    closeAndDiscard(form);

    form = new Form4;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_TRUE(find<QDockWidget>("dckTotali")->isHidden()) << "closed as the user left it";
    find<QDockWidget>("dckTotali")->toggleViewAction()->trigger();
    EXPECT_FALSE(find<QDockWidget>("dckTotali")->isHidden());
    auto* controller = find<QDockWidget>("dckControllore");
    controller->toggleViewAction()->trigger();
    controller->toggleViewAction()->trigger();
    settle();
    EXPECT_TRUE(controller->widget()->isVisible()) << "shown again, in front of the panel it shares a place with";
    programSettings()->remove("planner/arrangement");
}

// The controller's table is made when it is first shown, and behind another
// panel it waits to be shown again to catch up.
TEST_F(Window, AHiddenControllerTableCatchesUpWhenShown)
{
    open(workedScene(SupplyKind::Adapter));
    EXPECT_FALSE(form->findChild<ControllerPanel*>("pnlControllore")) << "behind the selected group at first, not made";
    find<QDockWidget>("dckControllore")->raise();
    settle();
    auto* controller = find<ControllerPanel>("pnlControllore");
    ASSERT_TRUE(controller);
    EXPECT_FALSE(controller->visibleRegion().isEmpty());
    find<QDockWidget>("dckGruppo")->raise();
    settle();
    ASSERT_TRUE(controller->visibleRegion().isEmpty()) << "behind the selected group again";
    form->document()->editText(PlanField::GroupName, 1, "Finestre del borgo");
    EXPECT_TRUE(controller->isStale());
    find<QDockWidget>("dckControllore")->raise();
    settle();
    ASSERT_FALSE(controller->visibleRegion().isEmpty());
    EXPECT_FALSE(controller->isStale());
    bool named = false;
    for (int row = 0; row < controller->table()->rowCount(); ++row)
        named = named || controller->table()->item(row, Gruppo)->text() == "Finestre del borgo";
    EXPECT_TRUE(named);
}

// Rows come and go one by one: the cell the user is in stays with its group.
TEST_F(Window, TheCurrentCellStaysWithItsGroupWhenRowsComeGoAndMove)
{
    struct Case {
        const char* name;
        std::function<void(PlanDocument&)> change;
        int row;  // where the group of row 3 is afterwards
    };
    const Case cases[] = {
        {"a group added above", [](PlanDocument& d) { d.addGroup(0, Group{}); }, 4},
        {"a group removed above", [](PlanDocument& d) { d.removeGroup(1); }, 2},
        {"a group added below", [](PlanDocument& d) { d.addGroup(5, Group{}); }, 3},
        {"a group above moved below", [](PlanDocument& d) { d.moveGroup(0, 4); }, 2},
        {"an undo of a removal", [](PlanDocument& d) { d.removeGroup(0); d.undoStack()->undo(); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(exampleScene("12"));
        choose(3, PlanModel::Corrente);
        const std::string name = form->plan().groups[3].name;
        c.change(*form->document());
        EXPECT_EQ(table()->currentIndex().row(), c.row);
        EXPECT_EQ(table()->currentIndex().column(), PlanModel::Corrente);
        EXPECT_EQ(form->plan().groups[std::size_t(table()->currentIndex().row())].name, name);
        EXPECT_TRUE(find<QLabel>("lblDettaglio")->text().contains(QString::fromStdString(name)))
            << "the details follow";
        closeAndDiscard(form);
    }
}

// Clicking the cell already current and typing at once: every key goes in.
TEST_F(Window, AClickOnTheCurrentCellTakesEveryKeyTyped)
{
    open(exampleScene("12"));
    find<QPushButton>("cmdAggiungi")->click();
    settle();
    const int row = table()->currentIndex().row();
    ASSERT_EQ(table()->currentIndex().column(), PlanModel::Nome);
    const QRect cell = table()->visualRect(table()->currentIndex());
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(table()->indexWidget(table()->currentIndex())) << "editing at once";
    QTest::keyClicks(QApplication::focusWidget(), "Stella cometa");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits on its next turn
    EXPECT_EQ(form->plan().groups[std::size_t(row)].name, "Stella cometa");
}

// Alt+O, Home and seven Down keys on the closed list: one step, taken when
// the list is left, and one Annulla goes back to the plan before it.
TEST_F(Window, AModelChosenWithTheKeysIsOneStep)
{
    open(exampleScene("12"));
    const Plan before = form->plan();
    auto* model = find<QComboBox>("cmbModello");
    QTest::keyClick(form.data(), Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), model) << "Alt+O reaches Modello";
    QTest::keyClick(model, Qt::Key_Home);
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(model, Qt::Key_Down);
    EXPECT_EQ(form->plan(), before) << "nothing taken while the list is browsed";
    const int chosen = model->currentIndex();
    find<QLineEdit>("txtTensione")->setFocus();
    settle();
    ASSERT_EQ(form->document()->undoStack()->count(), 1);
    EXPECT_EQ(form->plan().supply.voltage, std::string(presetSupply(supplyPresets()[std::size_t(chosen)]).voltage));
    EXPECT_EQ(model->currentIndex(), chosen);
    form->document()->undoStack()->undo();
    EXPECT_EQ(form->plan(), before);
}

// Every Alt letter of the window is one thing's: a menu, a command or a box.
TEST_F(Window, EveryAltLetterIsOneThings)
{
    open(workedScene(SupplyKind::Battery));
    std::map<QKeySequence, QStringList> owners;
    for (QAction* a : form->menuBar()->actions())
        owners[QKeySequence::mnemonic(a->text())] << a->text();
    for (QAction* a : form->actions())
        for (const QKeySequence& k : a->shortcuts())
            if (k[0].keyboardModifiers() == Qt::AltModifier)
                owners[k] << a->text();
    for (QLabel* l : form->findChildren<QLabel*>())
        if (l->buddy() && l->isVisibleTo(form))
            owners[QKeySequence::mnemonic(l->text())] << l->text();
    for (const auto& [key, who] : owners) {
        if (key.isEmpty())
            continue;
        SCOPED_TRACE(key.toString().toStdString());
        EXPECT_EQ(who.size(), 1) << who.join(", ").toStdString();
    }
    for (const char* menu : {"&File", "&Modifica", "Fi&nestra", "&Aiuto"})
        EXPECT_TRUE(owners.count(QKeySequence::mnemonic(menu))) << menu;
}

// Duplica gruppo copies the chosen group below it, as one step; a part
// preset fills its figures the planner's way, with the Italian comma.
TEST_F(Window, DuplicaAndThePartPresetsAddGroupsInOneStep)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    Plan plan = workedScene(SupplyKind::Adapter);
    open(plan);
    QLocale::setDefault(before);
    ASSERT_EQ(form->document()->decimalSeparator(), ",");
    choose(2);
    QTest::keyClick(table(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(form->plan().groups.size(), plan.groups.size() + 1);
    Group copy = plan.groups[2];
    copy.name += " (2)";
    EXPECT_EQ(form->plan().groups[3], copy);
    EXPECT_EQ(table()->currentIndex().row(), 3) << "the copy is chosen";
    EXPECT_EQ(form->findChild<QAction*>("actAnnulla")->text(), "Annulla Duplica gruppo");
    form->document()->undoStack()->undo();
    EXPECT_EQ(form->plan(), plan);

    auto* parts = form->findChild<QMenu*>("mnuParti");
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->actions().size(), qsizetype(partPresets().size()));
    for (std::size_t i = 0; i < partPresets().size(); ++i) {
        const PartPreset& preset = partPresets()[i];
        SCOPED_TRACE(std::string(preset.name));
        choose(0);
        parts->actions()[qsizetype(i)]->trigger();
        const Group& added = form->plan().groups[1];
        EXPECT_EQ(added.kind, preset.kind);
        EXPECT_EQ(readPlanNumber(added.ratedVoltage), readPlanNumber(preset.ratedVoltage));
        EXPECT_EQ(added.ratedVoltage.find('.'), std::string::npos) << "written with the comma: " << added.ratedVoltage;
        EXPECT_EQ(form->findChild<QAction*>("actAnnulla")->text(), "Annulla Aggiungi parte");
        form->document()->undoStack()->undo();
        EXPECT_EQ(form->plan(), plan);
    }
}

// What the status bar said of the last plan goes with it.
TEST_F(Window, TheStatusBarSpeaksOfThePlanOnScreen)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("primo.presepio");
    const QString second = dir.filePath("secondo.presepio");
    ASSERT_EQ(writePlanFile(first, exampleScene("12")), QString());
    ASSERT_EQ(writePlanFile(second, exampleScene("24")), QString());
    open(Plan{});
    ASSERT_TRUE(form->openFile(first));
    form->findChild<QAction*>("actSalva")->trigger();
    ASSERT_TRUE(find<QLabel>("lblEsito")->text().startsWith("Progetto salvato"));
    ASSERT_TRUE(form->openFile(second));
    EXPECT_FALSE(find<QLabel>("lblEsito")->text().contains("salvato")) << find<QLabel>("lblEsito")->text().toStdString();
}

}  // namespace

namespace {

// A group made a flickering LED starts from its usual 5,5 V, in the same
// step; its box's step is named as its label; a supply preset is written
// with the comma the planner reads.
TEST(PlannerDocument, AFlickeringLedStartsFromItsUsualVoltageAndItsStepIsNamedAsItsBox)
{
    PlanDocument document(QStringLiteral(","));
    document.reset(exampleScene("12"));
    document.editText(PlanField::GroupKindName, 0, QStringLiteral("LED tremolante o lampeggiante"));
    EXPECT_EQ(document.plan().groups[0].kind, GroupKind::Flicker);
    EXPECT_EQ(document.plan().groups[0].ratedVoltage, "5,5");
    EXPECT_EQ(document.undoStack()->count(), 1) << "one step";
    document.editText(PlanField::GroupRatedVoltage, 0, QStringLiteral("5"));
    EXPECT_EQ(document.undoStack()->undoText(), "Tensione massima");
    document.undoStack()->undo();
    document.undoStack()->undo();
    EXPECT_EQ(document.plan(), exampleScene("12"));
    EXPECT_EQ(writtenWith("4.5", QStringLiteral(",")), "4,5");
    EXPECT_EQ(writtenWith("4.5", QStringLiteral(".")), "4.5");
}

}  // namespace

namespace {

// The resistor to buy, its bands and its class are never cut, also for a
// row added and edited after the plan was opened: their columns widen.
TEST_F(Window, TheResistorsColumnsShowEveryValueWhole)
{
    open(exampleScene("12"));
    find<QPushButton>("cmdAggiungi")->click();
    const int row = table()->currentIndex().row();
    QAbstractItemModel* model = table()->model();
    // Two strings of different length, the second safe-valued: the widest texts.
    model->setData(model->index(row, PlanModel::NumeroLed), "7");
    model->setData(model->index(row, PlanModel::LedPerStringa), "3");
    model->setData(model->index(row, PlanModel::Corrente), "17");
    settle();
    for (int column : {int(PlanModel::DaUsare), int(PlanModel::Bande), int(PlanModel::Classe), int(PlanModel::Colore)})
        for (int r = 0; r < model->rowCount(); ++r) {
            SCOPED_TRACE(PlanModel::columnTitle(column).toStdString() + ", row " + std::to_string(r));
            const QModelIndex cell = model->index(r, column);
            EXPECT_GE(table()->columnWidth(column), GroupDelegate::wholeWidth(cell, *table()))
                << cell.data().toString().toStdString();
        }
    EXPECT_EQ(form->result().groups[std::size_t(row)].kinds.size(), 2u) << "two resistors in the row";
}

// Each computed column edits nothing, and says so rather than naming a field.
TEST(PlannerColumns, OnlyTheInputColumnsEditAField)
{
    PlanDocument document(QStringLiteral(","));
    document.reset(exampleScene("12"));
    PlanModel model(&document);
    for (int column = 0; column < PlanModel::ColumnCount; ++column) {
        SCOPED_TRACE(PlanModel::columnTitle(column).toStdString());
        const bool input = PlanModel::isInput(column);
        EXPECT_EQ(bool(model.flags(model.index(0, column)) & Qt::ItemIsEditable), input);
        if (!input) {
            EXPECT_FALSE(model.setData(model.index(0, column), "12", Qt::EditRole));
            EXPECT_EQ(document.plan(), exampleScene("12"));
        }
        EXPECT_FALSE(PlanModel::columnTitle(column).isEmpty());
    }
    // A name, a colour or an evening's range too long for its cell is whole in its tooltip.
    for (int column : {int(PlanModel::Nome), int(PlanModel::Colore), int(PlanModel::AllaSera)}) {
        SCOPED_TRACE(PlanModel::columnTitle(column).toStdString());
        const QModelIndex cell = model.index(1, column);
        ASSERT_FALSE(cell.data().toString().isEmpty());
        EXPECT_TRUE(cell.data(Qt::ToolTipRole).toString().contains(cell.data().toString()));
    }
}

}  // namespace

namespace {

// The phases are rows of a model: the chosen phase stays chosen when
// another comes, goes or moves, an undo included.
TEST(PlannerPhases, TheChosenPhaseStaysWithItsPhase)
{
    PlanDocument document(QStringLiteral(","));
    document.reset(workedScene(SupplyKind::Adapter));
    PhasesDialog dialog(&document);
    dialog.choose(2);
    const std::string name = document.plan().phases[2].name;
    document.addPhase(0, {"aurora", "0"});
    EXPECT_EQ(dialog.currentPhase(), 3);
    document.movePhase(0, 4);
    EXPECT_EQ(dialog.currentPhase(), 2);
    document.undoStack()->undo();
    document.undoStack()->undo();
    EXPECT_EQ(dialog.currentPhase(), 2);
    EXPECT_EQ(document.plan().phases[std::size_t(dialog.currentPhase())].name, name);
}

}  // namespace

namespace {

// A closed panel skips the plan's changes and catches up when it is back.
TEST_F(Window, AClosedPanelCatchesUpWhenShownAgain)
{
    open(exampleScene("12"));
    auto* totals = find<QDockWidget>("dckTotali");
    auto* current = find<QLineEdit>("txtCorrenteTotale");
    const QString before = current->text();
    totals->toggleViewAction()->trigger();
    settle();
    ASSERT_TRUE(totals->isHidden());
    form->document()->editText(PlanField::GroupCount, 0, "9");
    EXPECT_EQ(current->text(), before) << "not worked on while closed";
    totals->toggleViewAction()->trigger();
    settle();
    EXPECT_EQ(current->text().toStdString(), form->result().totals.currentText);
    EXPECT_NE(current->text(), before);
    programSettings()->remove("planner/arrangement");
}

}  // namespace
