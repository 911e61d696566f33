#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include "core/planner/plan_file.h"
#include "core/planner/plan_result.h"
#include "tests/core/plan_scene.h"
#include "tests/ui/plannerfit.h"
#include "testsupport/toplevel.h"
#include "ui/calculator/form1.h"
#include "ui/planner/form4.h"
#include "ui/planner/plandocument.h"
#include "ui/planner/plancommands.h"
#include "ui/planner/planfile.h"
#include "ui/planner/planmodel.h"
#include "ui/shared/colours.h"

// Readable failures: a plan as its file, a text as its characters.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const Plan& plan, std::ostream* os) { *os << serializePlan(plan); }

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The planner with its dialogs answered by the test: the question about
// unsaved changes gets `answer`, a save dialog `savePath`, and every
// warning is kept.
class Planner {
public:
    Planner() : form(new Form4)
    {
        form->setDialogs({
            .openPath = [this](QWidget*) { return openPath; },
            .savePath = [this](QWidget*, const QString&, bool) { return savePath; },
            .askToSave =
                [this](QWidget*, const QString&) {
                    ++questions;
                    return answer;
                },
            .warn = [this](QWidget*, const QString& message) { warnings << message; },
        });
    }
    ~Planner()
    {
        if (form) {
            answer = QMessageBox::Discard;
            closeAndDiscard(form);
        }
    }

    QTableView* table() const { return form->findChild<QTableView*>("grdGruppi"); }
    QAbstractItemModel* model() const { return table()->model(); }
    QString cell(int row, int column) const { return model()->index(row, column).data().toString(); }
    QString box(const char* name) const { return form->findChild<QLineEdit*>(name)->text(); }
    void click(const char* name) const
    {
        auto* button = form->findChild<QPushButton*>(name);
        ASSERT_TRUE(button) << name;
        button->click();
    }
    QAction* action(const char* name) const { return form->findChild<QAction*>(name); }
    void trigger(const char* name) const
    {
        QAction* a = action(name);
        ASSERT_TRUE(a) << name;
        a->trigger();
    }
    void choose(int row) const { table()->setCurrentIndex(model()->index(row, 0)); }
    void set(int row, int column, const QString& value) const
    {
        model()->setData(model()->index(row, column), value, Qt::EditRole);
    }
    void press(QKeySequence keys) const
    {
        QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : form.data(), keys);
    }

    QPointer<Form4> form;
    QString openPath;
    QString savePath;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    int questions = 0;
    QStringList warnings;
};

class Form4Test : public testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QString sceneFile(const Plan& plan = exampleScene("12"), const char* name = "scena.presepio") const
    {
        const QString file = path(name);
        EXPECT_EQ(writePlanFile(file, plan), QString());
        return file;
    }
    static void put(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// The boxes show computePlan's own totals, not figures worked out again here.
void expectTotalsOf(const Planner& p, const Plan& plan)
{
    const PlanResult expected = computePlan(plan, ",");
    EXPECT_EQ(p.form->plan(), plan);
    EXPECT_EQ(p.box("txtCorrenteTotale"), qs(expected.totals.currentText));
    EXPECT_EQ(p.box("txtPotenzaTotale"), qs(expected.totals.powerText));
    EXPECT_EQ(p.box("txtPotenzaLed"), qs(expected.totals.ledPowerText));
    EXPECT_EQ(p.box("txtRendimento"), qs(expected.totals.efficiencyText));
    EXPECT_EQ(p.form->findChild<QLabel*>("lblVerdetto")->text().left(int(qs(expected.verdict.text).size())),
              qs(expected.verdict.text));
}

TEST_F(Form4Test, OpensFromTheMenuAndAltPAndComesForwardWhenOpen)
{
    struct Case {
        const char* name;
        std::function<void(Form1&)> open;
    };
    const Case cases[] = {
        {"menu command", [](Form1& f) { f.findChild<QAction*>("cmdProgetto")->trigger(); }},
        {"Alt+P",
         [](Form1& f) {
             f.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form1 f;
        f.show();
        c.open(f);
        QPointer<QWidget> planner = visibleWindow("Form4");
        ASSERT_TRUE(planner);
        EXPECT_EQ(planner->parentWidget(), nullptr) << "a top-level window of its own";
        EXPECT_EQ(planner->windowType(), Qt::Window) << "with a task-bar entry";
        EXPECT_EQ(planner->windowTitle(), "Progetto del presepio[*]");
        EXPECT_EQ(f.findChild<QLineEdit*>("txt_VALIM")->text(), "12") << "the key typed nothing";

        planner->setWindowState(Qt::WindowMinimized);
        f.findChild<QAction*>("cmdProgetto")->trigger();
        EXPECT_EQ(visibleWindow("Form4"), planner.data()) << "opening again only brings it forward";
        EXPECT_FALSE(planner->windowState() & Qt::WindowMinimized);
        closeAndDiscard(planner);
    }
}

TEST_F(Form4Test, EditingTheSceneRecomputesRowsAndTotals)
{
    struct Case {
        const char* name;
        std::function<void(Planner&)> act;
        std::function<void(Plan&)> expected;
    };
    const Case cases[] = {
        {"as opened", [](Planner&) {}, [](Plan&) {}},
        {"more house windows", [](Planner& p) { p.set(4, PlanModel::NumeroLed, "14"); },
         [](Plan& plan) { plan.groups[4].count = "14"; }},
        {"a typed forward voltage", [](Planner& p) { p.set(0, PlanModel::TensioneLed, "3.0"); },
         [](Plan& plan) { plan.groups[0].forwardVoltage = "3.0"; }},
        {"another colour", [](Planner& p) { p.set(2, PlanModel::Colore, "verde"); },
         [](Plan& plan) { plan.groups[2].colour = LedColour::Verde; }},
        {"wired one per string", [](Planner& p) { p.set(1, PlanModel::LedPerStringa, "1"); },
         [](Plan& plan) { plan.groups[1].perString = "1"; }},
        {"a battery",
         [](Planner& p) {
             auto* kind = p.form->findChild<QComboBox*>("cmbTipo");
             const int battery = kind->findText(qs(supplyKindInfo(SupplyKind::Battery).name));
             kind->setCurrentIndex(battery);
             emit kind->activated(battery);
         },
         [](Plan& plan) { plan.supply.kind = SupplyKind::Battery; }},
        {"a preset", [](Planner& p) {
             auto* model = p.form->findChild<QComboBox*>("cmbModello");
             model->setCurrentIndex(0);
             emit model->activated(0);
         },
         [](Plan& plan) {
             plan.supply = presetSupply(supplyPresets()[0]);
             plan.supply.voltage = writtenWith(plan.supply.voltage, QStringLiteral(","));
         }},
        {"a typed supply", [](Planner& p) {
             auto* supply = p.form->findChild<QLineEdit*>("txtTensione");
             supply->setFocus();
             supply->selectAll();
             QTest::keyClicks(supply, "9");
         },
         [](Plan& plan) { plan.supply.voltage = "9"; }},
        {"a rating typed in the adapter's box", [](Planner& p) {
             QTest::keyClicks(p.form->findChild<QLineEdit*>("txtCorrenteNominale"), "150");
         },
         [](Plan& plan) { plan.supply.ratingMa = "150"; }},
        {"typed in a cell with F2", [](Planner& p) {
             p.table()->setFocus();
             p.table()->setCurrentIndex(p.model()->index(0, PlanModel::Corrente));
             QTest::keyClick(p.table(), Qt::Key_F2);
             QWidget* editor = QApplication::focusWidget();
             ASSERT_NE(editor, p.table());
             QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(editor, "15");
             QTest::keyClick(editor, Qt::Key_Return);
             QApplication::processEvents();  // the view commits on its next turn
         },
         [](Plan& plan) { plan.groups[0].currentMa = "15"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Planner p;
        p.form->show();
        p.form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(p.form));
        ASSERT_TRUE(p.form->openFile(sceneFile()));
        c.act(p);
        Plan expected = exampleScene("12");
        c.expected(expected);
        expectTotalsOf(p, expected);
        const PlanResult result = computePlan(expected, ",");
        for (int row = 0; row < int(expected.groups.size()); ++row) {
            const GroupResult& g = result.groups[std::size_t(row)];
            EXPECT_EQ(p.cell(row, PlanModel::Stringhe), qs(g.wiringText)) << "row " << row;
            // The class to buy, marked when it is the next class because the nominal one heats.
            const StringResult& first = g.kinds.front();
            EXPECT_EQ(p.cell(row, PlanModel::Classe).split(" / ").front(),
                      qs(first.chosenRating) + (first.hot ? " (scalda)" : ""));
            EXPECT_EQ(p.model()->index(row, PlanModel::Bande).data(Qt::AccessibleTextRole).toString().split(" / ").front(),
                      qs(g.kinds.front().bandsText));
        }
        EXPECT_EQ(p.form->isModified(), std::string_view(c.name) != "as opened");
    }
}

// Each step is undone back to the exact plan before it, then redone.
TEST_F(Form4Test, AddRemoveMoveAndEditsUndoAndRedoToTheExactPlan)
{
    Planner p;
    p.form->show();
    p.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.form));
    ASSERT_TRUE(p.form->openFile(sceneFile()));

    const std::pair<const char*, std::function<void()>> steps[] = {
        {"add below the first", [&] { p.choose(0); p.click("cmdAggiungi"); }},
        {"name it", [&] { p.set(1, PlanModel::Nome, "Pastori"); }},
        {"move it down", [&] { p.choose(1); p.click("cmdGiu"); }},
        {"move it up", [&] { p.choose(2); p.click("cmdSu"); }},
        {"and up again, where it stays chosen", [&] { p.click("cmdSu"); }},
        {"propose the wiring of the windows", [&] { p.choose(5); p.click("cmdProponi"); }},
        {"remove the star", [&] { p.choose(1); p.click("cmdRimuovi"); }},
        {"a typed supply", [&] { QTest::keyClicks(p.form->findChild<QLineEdit*>("txtTensione"), "4"); }},
    };
    std::vector<Plan> history{p.form->plan()};
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        EXPECT_NE(p.form->plan(), history.back());
        history.push_back(p.form->plan());
    }
    EXPECT_EQ(history[1].groups.size(), 6u);
    EXPECT_EQ(history[3].groups[2].name, "Pastori");
    EXPECT_EQ(history[5].groups[0].name, "Pastori");
    EXPECT_EQ(history[6].groups[5].perString,
              std::to_string(*proposedPerString(history[5].supply, history[5].groups[5])));
    EXPECT_EQ(history[8].supply.voltage, "124") << "typing in the box is one step";

    p.table()->setFocus();
    for (std::size_t i = history.size() - 1; i > 0; --i) {
        p.press(QKeySequence(Qt::CTRL | Qt::Key_Z));
        EXPECT_EQ(p.form->plan(), history[i - 1]) << "undo to step " << i - 1;
        expectTotalsOf(p, history[i - 1]);
    }
    EXPECT_FALSE(p.form->isModified()) << "back to the file as opened";
    const QKeySequence redo[] = {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    for (std::size_t i = 1; i < history.size(); ++i) {
        p.press(redo[i % 2]);
        EXPECT_EQ(p.form->plan(), history[i]) << "redo to step " << i;
    }
}

TEST_F(Form4Test, AnImpossibleRowSaysWhyAndCountsInNoTotal)
{
    struct Case {
        const char* name;
        int column;
        const char* value;
    };
    const Case cases[] = {
        {"no LED", PlanModel::NumeroLed, "0"},
        {"no current", PlanModel::Corrente, "0"},
        {"a forward voltage above the supply", PlanModel::TensioneLed, "15"},
        {"a count that is not a number", PlanModel::NumeroLed, "tanti"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Planner p;
        ASSERT_TRUE(p.form->openFile(sceneFile()));
        p.set(2, c.column, c.value);
        const PlanResult& result = p.form->result();
        ASSERT_FALSE(result.groups[2].possible());
        EXPECT_EQ(result.totals.impossible, 1);
        EXPECT_EQ(p.cell(2, PlanModel::Stringhe), qs(result.groups[2].reason)) << "the reason in the row";
        EXPECT_EQ(p.table()->columnSpan(2, PlanModel::Stringhe), PlanModel::Avvisi - PlanModel::Stringhe);
        EXPECT_FALSE(p.model()->index(2, PlanModel::Avvisi).data(Qt::DecorationRole).isNull()) << "marked";
        for (int column : {PlanModel::Esatta, PlanModel::DaUsare, PlanModel::CorrenteReale})
            EXPECT_TRUE(p.cell(2, column).isEmpty());
        Plan rest = p.form->plan();
        rest.groups.erase(rest.groups.begin() + 2);
        EXPECT_EQ(p.box("txtCorrenteTotale"), qs(computePlan(rest, ",").totals.currentText))
            << "the totals of the other groups";
        EXPECT_TRUE(p.form->findChild<QLabel*>("lblVerdetto")->text().contains("1 gruppo resta fuori"));
    }
}

// A number the window wrote that is not one; what the user typed is echoed
// in «» and left out.
bool showsNonNumber(QString shown)
{
    shown.remove(QRegularExpression(QStringLiteral("«[^»]*»")));
    return shown.contains(QRegularExpression(QStringLiteral("\\b(inf|infinity|nan)\\b"),
                                             QRegularExpression::CaseInsensitiveOption));
}

// Absurd values in every editable cell: nothing anywhere reads Inf or NaN.
TEST_F(Form4Test, NoCellOrTotalShowsInfinityOrNaN)
{
    Planner p;
    ASSERT_TRUE(p.form->openFile(sceneFile()));
    const char* const absurd[] = {"1e308", "-1e308", "1e-320", "nan", "inf", "-0", "0x10", "9999999999"};
    for (const char* value : absurd)
        for (int column = PlanModel::TensioneLed; PlanModel::isInput(column); ++column) {
            SCOPED_TRACE(std::string(value) + " in column " + std::to_string(column));
            p.set(0, column, value);
            for (int row = 0; row < p.model()->rowCount(); ++row)
                for (int c = 0; c < PlanModel::ColumnCount; ++c)
                    for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole)}) {
                        if (PlanModel::isInput(c))
                            continue;
                        const QString shown = p.model()->index(row, c).data(role).toString();
                        EXPECT_FALSE(showsNonNumber(shown)) << shown.toStdString();
                    }
            for (const char* total : {"txtCorrenteTotale", "txtPotenzaTotale", "txtPotenzaLed", "txtRendimento"})
                EXPECT_FALSE(showsNonNumber(p.box(total))) << p.box(total).toStdString();
            EXPECT_FALSE(showsNonNumber(p.form->findChild<QLabel*>("lblVerdetto")->text()));
        }
}

TEST_F(Form4Test, ARefusedFileIsToldAndThePlanOnScreenKept)
{
    struct Case {
        const char* name;
        QByteArray contents;
    };
    const Case cases[] = {
        {"not JSON", "non è un progetto"},
        {"cut short", serializePlan(exampleScene("12")).substr(0, 60).c_str()},
        {"another format", R"({"format":"altro","version":1})"},
        {"a newer version", R"({"format":"luci-presepio","version":99})"},
        {"a negative count",
         R"({"format":"luci-presepio","version":1,"supply":{"kind":"adapter","voltage":"12","ratingMa":"",)"
         R"("capacityMah":""},"eveningHours":"4","groups":[{"name":"x","colour":"rosso","forwardVoltage":"",)"
         R"("currentMa":"20","count":-3,"perString":""}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Planner p;
        const QString good = sceneFile();
        ASSERT_TRUE(p.form->openFile(good));
        p.set(0, PlanModel::Nome, "Stella cambiata");
        const Plan onScreen = p.form->plan();
        const QString bad = path("rotto.presepio");
        put(bad, c.contents);

        EXPECT_FALSE(p.form->openFile(bad));
        ASSERT_EQ(p.warnings.size(), 1);
        EXPECT_EQ(p.warnings.front(), readPlanFile(bad).error);
        EXPECT_FALSE(p.warnings.front().isEmpty());
        EXPECT_EQ(p.form->plan(), onScreen);
        EXPECT_EQ(p.form->filePath(), QFileInfo(good).absoluteFilePath());
        EXPECT_TRUE(p.form->isModified()) << "the unsaved edit is still there to save";
        expectTotalsOf(p, onScreen);
    }
}

TEST_F(Form4Test, UnsavedChangesAreAskedAboutBeforeTheyAreLost)
{
    struct Case {
        const char* name;
        const char* command;  // the action that would lose the changes; nullptr: closing the window
        QMessageBox::StandardButton answer;
        bool goesOn;  // the window closes, or the plan is replaced
        bool saved;
    };
    const Case cases[] = {
        {"close, Annulla", nullptr, QMessageBox::Cancel, false, false},
        {"close, Non salvare", nullptr, QMessageBox::Discard, true, false},
        {"close, Salva", nullptr, QMessageBox::Save, true, true},
        {"Nuovo, Annulla", "actNuovo", QMessageBox::Cancel, false, false},
        {"Nuovo, Non salvare", "actNuovo", QMessageBox::Discard, true, false},
        {"Apri, Salva", "actApri", QMessageBox::Save, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Planner p;
        const QString file = sceneFile();
        ASSERT_TRUE(p.form->openFile(file));
        p.form->show();
        p.set(0, PlanModel::Nome, "Stella nuova");
        EXPECT_EQ(p.form->windowTitle(), "scena.presepio[*] — Progetto del presepio");
        EXPECT_TRUE(p.form->isWindowModified()) << "the caption shows the star";
        const Plan edited = p.form->plan();
        p.answer = c.answer;
        p.openPath = sceneFile(exampleScene("24"), "altra.presepio");

        if (c.command)
            p.trigger(c.command);
        else
            closeAndDiscard(p.form);
        EXPECT_EQ(p.questions, 1);
        if (!c.command) {
            EXPECT_EQ(p.form.isNull(), c.goesOn);
        } else {
            EXPECT_EQ(p.form->plan() == edited, !c.goesOn);
        }
        if (c.saved) {
            const PlanFileRead read = readPlanFile(file);
            ASSERT_TRUE(read.plan);
            EXPECT_EQ(*read.plan, edited) << "the edit was saved";
        }
        if (!c.goesOn) {
            EXPECT_TRUE(p.form->isModified());
        }
    }
}

TEST_F(Form4Test, SavedPlansOpenAgainWithCellsHeldToTheFileLimits)
{
    Planner p;
    ASSERT_TRUE(p.form->openFile(sceneFile()));
    p.set(0, PlanModel::Nome, QString(300, QChar(0x00E8)));  // è, two bytes each
    p.set(1, PlanModel::Corrente, QString(100, QLatin1Char('2')));
    QTest::keyClicks(p.form->findChild<QLineEdit*>("txtTensione"), QString(100, QLatin1Char('1')));
    EXPECT_LE(p.form->plan().groups[0].name.size(), maxNameBytes);
    EXPECT_LE(p.form->plan().groups[1].currentMa.size(), maxTextBytes);
    EXPECT_LE(p.form->plan().supply.voltage.size(), maxTextBytes);

    p.savePath = path("lunga");
    p.trigger("actSalvaConNome");
    ASSERT_TRUE(p.warnings.isEmpty()) << p.warnings.join('\n').toStdString();
    EXPECT_EQ(p.form->filePath(), path("lunga.presepio")) << "the extension added";
    EXPECT_FALSE(p.form->isModified());
    EXPECT_EQ(p.form->windowTitle(), "lunga.presepio[*] — Progetto del presepio");
    const PlanFileRead read = readPlanFile(path("lunga.presepio"));
    ASSERT_TRUE(read.plan) << read.error.toStdString();
    EXPECT_EQ(*read.plan, p.form->plan());
    EXPECT_TRUE(read.notices.isEmpty());
}

TEST_F(Form4Test, EveryCellTotalAndCommandHasAnItalianName)
{
    Planner p;
    ASSERT_TRUE(p.form->openFile(sceneFile()));
    for (int row = 0; row < p.model()->rowCount(); ++row)
        for (int column = 0; column < PlanModel::ColumnCount; ++column) {
            const QString name = p.model()->index(row, column).data(Qt::AccessibleTextRole).toString();
            EXPECT_FALSE(name.isEmpty()) << row << "," << column;
            EXPECT_FALSE(name.endsWith(": ")) << name.toStdString();
        }
    EXPECT_EQ(p.model()->index(0, PlanModel::Nome).data(Qt::AccessibleTextRole), "Nome: Stella cometa");
    for (QWidget* w : p.form->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPushButton*>(w) && !qobject_cast<QComboBox*>(w) &&
            !qobject_cast<QTableView*>(w))
            continue;
        if (w->parentWidget() && qobject_cast<QComboBox*>(w->parentWidget()))
            continue;  // the editable part of a combo box
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    }
}

// A picture probe: the bands cell of a matched row is drawn with the
// resistor's body, not left as the table's background.
TEST_F(Form4Test, TheBandsAreDrawnInTheirCell)
{
    Planner p;
    ASSERT_TRUE(p.form->openFile(sceneFile()));
    p.form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.form));
    const QModelIndex bands = p.model()->index(1, PlanModel::Bande);
    p.table()->scrollTo(bands);
    const QRect cell = p.table()->visualRect(bands);
    ASSERT_TRUE(p.table()->viewport()->rect().contains(cell));
    const QImage shot = p.table()->viewport()->grab(cell).toImage();
    const QColor base = p.table()->palette().color(QPalette::Base);
    int drawn = 0;
    for (int x = 0; x < shot.width(); ++x)
        if (shot.pixelColor(x, shot.height() / 2) != base)
            ++drawn;
    EXPECT_GT(drawn, shot.width() / 4) << "of " << shot.width() << " pixels across the cell";
}

TEST_F(Form4Test, ThePlanGivenToTheCalculatorOpensThePlanner)
{
    struct Case {
        const char* name;
        bool good;
    };
    for (const Case c : {Case{"a plan file", true}, Case{"a damaged file", false}}) {
        SCOPED_TRACE(c.name);
        Form1 f;
        f.show();
        const QString file = c.good ? sceneFile() : path("rotto.presepio");
        if (!c.good)
            put(file, "{");
        QString told;
        // The refusal is a message box of its own, answered here.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told = box->text();
                box->accept();
            }
        });
        f.openPlan(file);
        auto* planner = qobject_cast<Form4*>(visibleWindow("Form4"));
        ASSERT_TRUE(planner);
        EXPECT_EQ(planner->plan(), c.good ? exampleScene("12") : Plan{});
        EXPECT_EQ(told, c.good ? QString() : readPlanFile(file).error);
        closeAndDiscard(planner);
    }
}

TEST_F(Form4Test, TabGoesThroughTheWindowInReadingOrder)
{
    struct Case {
        SupplyKind kind;
        std::vector<const char*> supply;
    };
    const Case cases[] = {
        {SupplyKind::Adapter, {"cmbTipo", "cmbModello", "txtTensione", "txtCorrenteNominale", "btnAggiungiLinea", "txtCaduta"}},
        {SupplyKind::Battery,
         {"cmbTipo", "cmbModello", "txtTensione", "txtCapacita", "txtOre", "cmbPile", "btnAggiungiLinea", "txtCaduta"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind == SupplyKind::Battery ? "battery" : "adapter");
        Plan plan = exampleScene("12");
        plan.supply.kind = c.kind;
        Planner p;
        ASSERT_TRUE(p.form->openFile(sceneFile(plan)));
        p.form->show();
        p.form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(p.form));
        // The file commands are in the menu and the tool bar, reached by their keys.
        std::vector<const char*> order = c.supply;
        // Su is off with the first row chosen, and skipped; so are the phases of a group lit "sempre",
        // what feeds a group without lines, and the controller's table behind the selected group.
        for (const char* name : {"cmdAggiungi", "cmdParte", "cmdDuplica", "cmdRimuovi", "cmdGiu", "cmdProponi",
                                 "cmdLista", "grdGruppi", "chkSempre", "txtUscita", "cmbLimite", "txtFilo", "cmbSezione",
                                 "txtCorrenteTotale",
                                 "txtPotenzaTotale", "txtPotenzaLed", "txtRendimento"})
            order.push_back(name);
        p.form->findChild<QWidget*>(order.front())->setFocus(Qt::TabFocusReason);
        for (std::size_t i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget()->objectName(), order[i]) << "after " << i << " Tab";
        }
    }
}

TEST_F(Form4Test, SalvaPdfWritesThePlansPage)
{
    Planner p;
    ASSERT_TRUE(p.form->openFile(sceneFile()));
    p.savePath = path("scena");
    p.trigger("actSalvaPdf");
    EXPECT_TRUE(p.warnings.isEmpty()) << p.warnings.join('\n').toStdString();
    QFile pdf(path("scena.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << "the extension added";
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
    EXPECT_FALSE(p.form->isModified()) << "a PDF is not the plan's file";
}

// A cell typed in but not confirmed with Enter: every command that saves,
// prints or leaves the plan takes the typed value first.
TEST_F(Form4Test, ACellBeingEditedIsCommittedBeforeTheCommandsThatNeedIt)
{
    struct Case {
        const char* name;
        std::function<void(Planner&)> command;
        int questions;      // asked about unsaved changes
        bool savedToFile;   // the typed value is in the plan's file afterwards
    };
    const Case cases[] = {
        {"Ctrl+S", [](Planner& p) { p.press(QKeySequence::Save); }, 0, true},
        {"Salva con nome", [](Planner& p) { p.trigger("actSalvaConNome"); }, 0, true},
        {"close, Salva", [](Planner& p) { p.answer = QMessageBox::Save; closeAndDiscard(p.form); }, 1, true},
        {"close, Annulla", [](Planner& p) { closeAndDiscard(p.form); }, 1, false},
        {"Nuovo, Annulla", [](Planner& p) { p.trigger("actNuovo"); }, 1, false},
        {"Apri, Annulla", [](Planner& p) { p.trigger("actApri"); }, 1, false},
        {"Salva PDF", [](Planner& p) { p.trigger("actSalvaPdf"); }, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Planner p;
        const QString file = sceneFile();
        ASSERT_TRUE(p.form->openFile(file));
        p.savePath = c.savedToFile ? file : path("scena.pdf");
        p.form->show();
        p.form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(p.form));
        p.table()->setFocus();
        p.table()->setCurrentIndex(p.model()->index(0, PlanModel::Corrente));
        QTest::keyClick(p.table(), Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, p.table());
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, "15");
        ASSERT_EQ(p.form->plan().groups[0].currentMa, "20") << "not confirmed yet";

        c.command(p);
        EXPECT_EQ(p.questions, c.questions);
        EXPECT_TRUE(p.warnings.isEmpty()) << p.warnings.join('\n').toStdString();
        const PlanFileRead read = readPlanFile(file);
        ASSERT_TRUE(read.plan);
        EXPECT_EQ(read.plan->groups[0].currentMa, c.savedToFile ? "15" : "20");
        if (p.form) {
            EXPECT_EQ(p.form->plan().groups[0].currentMa, "15") << "what the cell shows is the plan";
            EXPECT_EQ(p.cell(0, PlanModel::Corrente), "15");
            EXPECT_EQ(p.form->isModified(), !c.savedToFile);
            EXPECT_EQ(p.form->isWindowModified(), !c.savedToFile) << "the caption's star";
        }
    }
}

// A wire's length or section typed beside the table but not confirmed is
// taken before the plan is saved, as a cell's is.
TEST_F(Form4Test, AWireTypedButNotConfirmedIsTakenBeforeSaving)
{
    const struct {
        const char* name;
        std::function<QWidget*(Planner&)> box;
        std::function<std::string(const Plan&)> field;
    } cases[] = {
        {"the length", [](Planner& p) { return p.form->findChild<QLineEdit*>("txtFilo"); },
         [](const Plan& plan) { return plan.groups[0].wireLengthM; }},
        {"the section", [](Planner& p) { return p.form->findChild<QComboBox*>("cmbSezione"); },
         [](const Plan& plan) { return plan.groups[0].wireSection; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Planner p;
        const QString file = sceneFile();
        ASSERT_TRUE(p.form->openFile(file));
        p.form->show();
        p.form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(p.form));
        QWidget* box = c.box(p);
        box->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), "2");
        ASSERT_EQ(c.field(p.form->plan()), "") << "not confirmed yet";
        p.press(QKeySequence::Save);
        EXPECT_EQ(c.field(p.form->plan()), "2");
        EXPECT_FALSE(p.form->isModified()) << "and saved with it";
    }
}

// The mark says whether the plan differs from its file, however the plan
// got back to it.
TEST_F(Form4Test, TheModifiedMarkFollowsThePlanThroughUndoAndRedo)
{
    struct Case {
        const char* name;
        std::function<void(Planner&)> steps;
        bool modified;
    };
    const auto typeInVoltage = [](Planner& p, const char* keys) {
        auto* box = p.form->findChild<QLineEdit*>("txtTensione");
        box->setFocus();
        QTest::keyClicks(box, keys);
    };
    const Case cases[] = {
        {"an edit", [](Planner& p) { p.set(0, PlanModel::Nome, "Stella"); }, true},
        {"an edit undone", [](Planner& p) { p.set(0, PlanModel::Nome, "Stella"); p.trigger("actAnnulla"); }, false},
        {"undone and redone",
         [](Planner& p) {
             p.set(0, PlanModel::Nome, "Stella");
             p.trigger("actAnnulla");
             p.trigger("actRipeti");
         },
         true},
        {"saved, edited, undone to the saved plan",
         [](Planner& p) {
             p.set(0, PlanModel::Nome, "Stella");
             p.trigger("actSalva");
             p.set(1, PlanModel::NumeroLed, "4");
             p.trigger("actAnnulla");
         },
         false},
        {"saved, then undone past it",
         [](Planner& p) {
             p.set(0, PlanModel::Nome, "Stella");
             p.trigger("actSalva");
             p.trigger("actAnnulla");
         },
         true},
        {"undone past the save and redone to it",
         [](Planner& p) {
             p.set(0, PlanModel::Nome, "Stella");
             p.trigger("actSalva");
             p.trigger("actAnnulla");
             p.trigger("actRipeti");
         },
         false},
        {"typed in the supply box, Ctrl+Z in the box",
         [&](Planner& p) {
             typeInVoltage(p, "4");
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
         },
         false},
        {"Ctrl+Z then Ctrl+Y in the box",
         [&](Planner& p) {
             typeInVoltage(p, "4");
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
         },
         true},
        {"typed and rubbed out again",
         [&](Planner& p) {
             typeInVoltage(p, "45");
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Planner p;
        const QString file = sceneFile();
        ASSERT_TRUE(p.form->openFile(file));
        p.form->show();
        p.form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(p.form));
        c.steps(p);
        const PlanFileRead read = readPlanFile(file);
        ASSERT_TRUE(read.plan);
        EXPECT_EQ(p.form->plan() != *read.plan, c.modified) << "the plan against its file";
        EXPECT_EQ(p.form->isModified(), c.modified);
        EXPECT_EQ(p.form->isWindowModified(), c.modified);
        EXPECT_EQ(p.box("txtTensione"), qs(p.form->plan().supply.voltage)) << "the box shows the plan";
        closeAndDiscard(p.form);
        EXPECT_EQ(p.questions, c.modified ? 1 : 0) << "closing asks only about a plan that differs";
    }
}

// On the 1366x768 screen the tests run on.
TEST_F(Form4Test, FitsTheSmallScreenWithEveryGroupsInputsResultsAndFirstNotice)
{
    expectThePlannerFitsItsScreen();
}

TEST_F(Form4Test, TheTableKeepsTenRowsOfElevenGroupsOnTheSmallScreen)
{
    expectTheTableKeepsTheWindow(10);
}

// Tipo lists the core's kinds in their order and Pile its chemistries: an
// entry chosen gives the plan its kind in one step, a plan of a kind shows
// that entry, and each kind shows its own cells: the rating when it has
// one, the capacity and the evening when it has a capacity, the cells for a
// battery.
TEST_F(Form4Test, TipoAndPileMapEachEntryToItsKindBothWays)
{
    Planner p;
    ASSERT_TRUE(p.form->openFile(sceneFile()));
    auto* tipo = p.form->findChild<QComboBox*>("cmbTipo");
    auto* pile = p.form->findChild<QComboBox*>("cmbPile");
    QUndoStack* undo = p.form->document()->undoStack();
    const auto shown = [&](const char* name) { return p.form->findChild<QWidget*>(name)->isVisibleTo(p.form); };
    const auto choose = [&](QComboBox* box, int index) {
        const int before = undo->count();
        box->setCurrentIndex(index);
        emit box->activated(index);
        EXPECT_EQ(undo->count(), before + 1) << "one step";
    };

    const auto kinds = supplyKinds();
    ASSERT_EQ(tipo->count(), int(kinds.size()));
    // From the last, so that each entry chosen changes the kind.
    for (int i = int(kinds.size()) - 1; i >= 0; --i) {
        const SupplyKindInfo& k = kinds[std::size_t(i)];
        SCOPED_TRACE(std::string(k.name));
        EXPECT_EQ(tipo->itemText(i), qs(k.name));
        choose(tipo, i);
        EXPECT_EQ(p.form->plan().supply.kind, k.kind);
        EXPECT_EQ(shown("txtCorrenteNominale"), k.rated);
        EXPECT_EQ(shown("txtCapacita"), k.capacity);
        EXPECT_EQ(shown("txtOre"), k.capacity);
        EXPECT_EQ(shown("cmbPile"), k.kind == SupplyKind::Battery);
    }
    const auto all = chemistries();
    ASSERT_EQ(pile->count(), int(all.size()));
    for (int i = int(all.size()) - 1; i >= 0; --i) {
        SCOPED_TRACE(std::string(all[std::size_t(i)].name));
        EXPECT_EQ(pile->itemText(i), qs(all[std::size_t(i)].name));
        choose(pile, i);
        EXPECT_EQ(p.form->plan().supply.chemistry, all[std::size_t(i)].chemistry);
    }

    for (std::size_t i = 0; i < kinds.size(); ++i)
        for (std::size_t c = 0; c < all.size(); ++c) {
            SCOPED_TRACE(std::string(kinds[i].name) + ", " + std::string(all[c].name));
            Plan plan = exampleScene("12");
            plan.supply.kind = kinds[i].kind;
            plan.supply.chemistry = all[c].chemistry;
            p.form->document()->reset(plan);
            EXPECT_EQ(tipo->currentIndex(), int(i));
            EXPECT_EQ(pile->currentIndex(), int(c));
        }
}

// Each new field of the window is one step of the history: undone back to
// the plan before it, and redone. A typed box is one step however many keys.
TEST_F(Form4Test, EachFieldOfTheRealEveningIsOneStepThatUndoesExactly)
{
    const auto choose = [](QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    };
    const auto index = [](auto list, auto wanted) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].kind == wanted)
                return int(i);
        return -1;
    };
    struct Case {
        const char* name;
        std::function<void(Planner&)> act;
        std::function<void(Plan&)> expected;
    };
    const Case cases[] = {
        {"a power bank",
         [&](Planner& p) { choose(p.form->findChild<QComboBox*>("cmbTipo"), index(supplyKinds(), SupplyKind::PowerBank)); },
         [](Plan& plan) { plan.supply.kind = SupplyKind::PowerBank; }},
        {"NiMH cells",
         [&](Planner& p) {
             const auto all = chemistries();
             for (std::size_t i = 0; i < all.size(); ++i)
                 if (all[i].chemistry == Chemistry::NiMH)
                     choose(p.form->findChild<QComboBox*>("cmbPile"), int(i));
         },
         [](Plan& plan) { plan.supply.chemistry = Chemistry::NiMH; }},
        {"the drop margin typed",
         [](Planner& p) {
             auto* box = p.form->findChild<QLineEdit*>("txtCaduta");
             box->setFocus();
             box->selectAll();
             QTest::keyClicks(box, "2,5");
         },
         [](Plan& plan) { plan.wireDropPercent = "2,5"; }},
        {"a wire's length",
         [](Planner& p) {
             auto* box = p.form->findChild<QLineEdit*>("txtFilo");
             box->setText("3");
             emit box->editingFinished();
         },
         [](Plan& plan) { plan.groups[0].wireLengthM = "3"; }},
        {"a section typed",
         [](Planner& p) {
             QLineEdit* box = p.form->findChild<QComboBox*>("cmbSezione")->lineEdit();
             box->setText("AWG 26");
             emit box->editingFinished();
         },
         [](Plan& plan) { plan.groups[0].wireSection = "AWG 26"; }},
        {"a section from the list",
         [&](Planner& p) { choose(p.form->findChild<QComboBox*>("cmbSezione"), 4); },
         [](Plan& plan) { plan.groups[0].wireSection = std::string(wirePresets()[4].text); }},
    };
    Plan start = exampleScene("4.5");
    start.supply = presetSupply(supplyPresets()[0]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Planner p;
        ASSERT_TRUE(p.form->openFile(sceneFile(start)));
        p.form->show();
        p.form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(p.form));
        ASSERT_EQ(p.form->selectedGroup(), 0);
        c.act(p);
        Plan expected = start;
        c.expected(expected);
        EXPECT_EQ(p.form->plan(), expected);
        QUndoStack* undo = p.form->document()->undoStack();
        ASSERT_EQ(undo->count(), 1);
        undo->undo();
        EXPECT_EQ(p.form->plan(), start);
        EXPECT_FALSE(p.form->isModified());
        undo->redo();
        EXPECT_EQ(p.form->plan(), expected);
    }
}

// A white LED at 2 mA is all but dark on spent AA cells (0.12 mA at 3 V
// along its curve): its "Alla sera" cell is painted amber and its tooltip
// says why; a red one beside it is not marked.
TEST_F(Form4Test, AMarkedRangeColoursItsCellAndSaysWhy)
{
    Plan plan = exampleScene("4.5");
    plan.supply = presetSupply(supplyPresets()[0]);
    plan.groups = {{"Stella", LedColour::Bianco, "", "2", "1", ""}, {"Fuoco", LedColour::Rosso, "", "20", "1", ""}};
    Planner p;
    ASSERT_TRUE(p.form->openFile(sceneFile(plan)));
    p.form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.form));
    const PlanResult& r = p.form->result();
    ASSERT_TRUE(r.groups[0].darkLow) << "under 1 mA on 3 V of spent cells";
    ASSERT_FALSE(r.groups[1].overMax || r.groups[1].darkLow || r.groups[1].hot);
    const QRgb amber = colours::resolve(colours::lightAmber, QPalette()).rgb();
    for (const auto& [row, marked] : {std::pair{0, true}, std::pair{1, false}}) {
        SCOPED_TRACE(row);
        const QModelIndex cell = p.model()->index(row, PlanModel::AllaSera);
        EXPECT_EQ(cell.data().toString(), qs(r.groups[std::size_t(row)].rangeText));
        EXPECT_FALSE(cell.data().toString().isEmpty());
        EXPECT_EQ(cell.data(Qt::ToolTipRole).toString().contains("buio"), marked);
        p.table()->scrollTo(cell);
        const QRect rect = p.table()->visualRect(cell);
        ASSERT_TRUE(p.table()->viewport()->rect().contains(rect));
        const QImage shot = p.table()->viewport()->grab(rect).toImage();
        int painted = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                painted += shot.pixel(x, y) == amber;
        EXPECT_EQ(painted > shot.width() * shot.height() / 2, marked) << painted << " amber pixels";
    }
    // What happens on spent cells is said whole: in the marked cell's
    // tooltip, among the group's notices, and in the details.
    const GroupResult& dark = r.groups[0];
    ASSERT_FALSE(dark.rangeNotices.empty());
    ASSERT_TRUE(dark.notices.empty()) << "so the notices' cell has only the range to tell";
    p.choose(0);
    const QString detail = p.form->findChild<QLabel*>("lblDettaglio")->text();
    const QModelIndex notices = p.model()->index(0, PlanModel::Avvisi);
    EXPECT_EQ(notices.data().toString(), qs(dark.rangeNotices.front()));
    EXPECT_FALSE(notices.data(Qt::DecorationRole).isNull()) << "the warning's icon";
    for (const std::string& n : dark.rangeNotices) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(p.model()->index(0, PlanModel::AllaSera).data(Qt::ToolTipRole).toString().contains(qs(n)));
        EXPECT_TRUE(notices.data(Qt::ToolTipRole).toString().contains(qs(n)));
        EXPECT_TRUE(detail.contains(qs(n))) << detail.toStdString();
    }
    EXPECT_FALSE(detail.contains("Nessun avviso"));
}

// On an unregulated adapter a resistor raised for the light-load voltage is
// not the E12 match of the exact value: its cell is not green, and its
// tooltip has the whole choice, which a narrow cell shows only the end of.
TEST_F(Form4Test, AResistorRaisedForTheHighEndIsNotShownAsTheMatch)
{
    Plan plan = exampleScene("12");
    plan.supply.kind = SupplyKind::UnregulatedAdapter;
    plan.supply.noLoadVoltage = "14.04";  // as measured with nothing connected
    // Typed: the proposal alone would take a LED off the string.
    plan.groups[0].perString = "3";
    Planner p;
    ASSERT_TRUE(p.form->openFile(sceneFile(plan)));
    const PlanResult& r = p.form->result();
    const QRgb green = colours::resolve(colours::lightGreen, QPalette()).rgb();
    const auto isGreen = [&](int row) {
        const QVariant fill = p.model()->index(row, PlanModel::DaUsare).data(Qt::BackgroundRole);
        return fill.canConvert<QColor>() && fill.value<QColor>().rgb() == green;
    };
    int raised = 0;
    for (int row = 0; row < p.model()->rowCount(); ++row) {
        const GroupResult& g = r.groups[std::size_t(row)];
        SCOPED_TRACE(row);
        const bool any = std::any_of(g.kinds.begin(), g.kinds.end(), [](const StringResult& s) { return s.raisedForHigh; });
        raised += any;
        if (any) {
            EXPECT_FALSE(isGreen(row));
            EXPECT_TRUE(p.model()->index(row, PlanModel::DaUsare).data(Qt::ToolTipRole).toString().contains(qs(g.choiceText)));
        }
    }
    EXPECT_GT(raised, 0) << "the star's three white LEDs take 37 mA at 14 V on 120 Ohm";
    EXPECT_TRUE(isGreen(2)) << "the red fire's 390 Ohm is the match, and stays green";
}

// What the core says of the real evening reaches the window: the supply's
// range, the main fuse after the verdict, a power bank's warning, the
// evening's picture for a battery or a power bank only, and in the details
// the group's range and fuse.
TEST_F(Form4Test, TheWindowShowsTheRangesTheFusesAndTheEvening)
{
    Plan battery = exampleScene("4.5");
    battery.supply = presetSupply(supplyPresets()[0]);
    Plan bank = exampleScene("5");
    bank.supply = {SupplyKind::PowerBank, "5", "", "10000"};
    bank.groups.resize(1);
    bank.groups[0].count = "1";
    const struct {
        const char* name;
        Plan plan;
        bool evening;
        bool warned;
    } cases[] = {
        {"an adapter", exampleScene("12"), false, false},
        {"three AA cells", battery, true, false},
        {"a power bank lighting one LED", bank, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Planner p;
        ASSERT_TRUE(p.form->openFile(sceneFile(c.plan)));
        const PlanResult& r = p.form->result();
        const auto label = [&](const char* name) { return p.form->findChild<QLabel*>(name); };
        EXPECT_TRUE(label("lblIntervallo")->text().contains(qs(r.range.text)));
        EXPECT_FALSE(r.range.text.empty());
        EXPECT_TRUE(label("lblVerdetto")->text().contains(qs(r.mainFuse.text)));
        EXPECT_FALSE(r.mainFuse.text.empty());
        EXPECT_EQ(label("lblSpegnimento")->isVisibleTo(p.form), c.warned);
        EXPECT_EQ(label("lblSpegnimento")->text(), qs(r.verdict.warning));
        EXPECT_EQ(r.evening.present, c.evening);
        EXPECT_EQ(p.form->findChild<QWidget*>("graSera")->isVisibleTo(p.form), c.evening);
        const QString detail = label("lblDettaglio")->text();
        EXPECT_TRUE(detail.contains(qs(r.groups[0].rangeText))) << detail.toStdString();
        EXPECT_TRUE(detail.contains(qs(r.groups[0].fuse.text))) << detail.toStdString();
    }
}

// A plan of every kind, with a battery's cells, a group's wire and the drop
// margin, saved from the window and opened again: the same plan, shown in
// the same boxes.
TEST_F(Form4Test, TheRealEveningsFieldsOpenAgainAsSaved)
{
    const auto kinds = supplyKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(std::string(kinds[i].name));
        Plan plan = exampleScene("12");
        plan.supply.kind = kinds[i].kind;
        plan.supply.capacityMah = kinds[i].capacity ? "2000" : "";
        if (kinds[i].kind == SupplyKind::Battery)
            plan.supply.chemistry = Chemistry::NiMH;
        plan.wireDropPercent = "5";
        plan.groups[0].wireLengthM = "3";
        plan.groups[0].wireSection = "0,14 mm²";
        Planner saver;
        saver.form->document()->reset(plan);
        saver.savePath = path("sera");
        saver.trigger("actSalvaConNome");
        ASSERT_TRUE(saver.warnings.isEmpty()) << saver.warnings.join('\n').toStdString();

        Planner p;
        ASSERT_TRUE(p.form->openFile(path("sera.presepio")));
        EXPECT_EQ(p.form->plan(), plan);
        EXPECT_EQ(p.form->findChild<QComboBox*>("cmbTipo")->currentIndex(), int(i));
        EXPECT_EQ(p.box("txtCaduta"), "5");
        EXPECT_EQ(p.box("txtFilo"), "3");
        EXPECT_EQ(p.form->findChild<QComboBox*>("cmbSezione")->currentText(), "0,14 mm²");
        if (kinds[i].kind == SupplyKind::Battery) {
            EXPECT_EQ(p.form->findChild<QComboBox*>("cmbPile")->currentText(),
                      qs(chemistryInfo(Chemistry::NiMH).name));
        }
    }
}

// A step keeps the field it changed, not the plan: at the file's limit of
// groups an edit holds two short texts.
TEST_F(Form4Test, AnUndoStepKeepsOnlyWhatChanged)
{
    Plan full = exampleScene("12");
    full.groups.resize(maxGroups, full.groups.front());
    Planner p;
    ASSERT_TRUE(p.form->openFile(sceneFile(full)));
    QUndoStack* undo = p.form->document()->undoStack();

    p.set(7, PlanModel::Corrente, "15");
    ASSERT_EQ(undo->count(), 1);
    const auto* text = dynamic_cast<const TextCommand*>(undo->command(0));
    ASSERT_TRUE(text) << "a text step, not a copy of the plan";
    EXPECT_EQ(text->field(), PlanField::GroupCurrent);
    EXPECT_EQ(text->row(), 7);
    EXPECT_EQ(text->before(), "20");
    EXPECT_EQ(text->after(), "15");
    EXPECT_EQ(text->text(), "Corrente del gruppo");

    p.choose(3);
    p.click("cmdRimuovi");
    const auto* removed = dynamic_cast<const GroupCommand*>(undo->command(1));
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->group(), full.groups[3]) << "the one group it takes away";

    p.trigger("actAnnulla");
    p.trigger("actAnnulla");
    EXPECT_EQ(p.form->plan(), full) << "undone exactly";
    EXPECT_FALSE(p.form->isModified());
}

TEST_F(Form4Test, AnnullaAndRipetiNameTheStep)
{
    Planner p;
    ASSERT_TRUE(p.form->openFile(sceneFile()));
    QAction* annulla = p.action("actAnnulla");
    QAction* ripeti = p.action("actRipeti");
    ASSERT_TRUE(annulla && ripeti);
    EXPECT_FALSE(annulla->isEnabled()) << "nothing to undo in a file just opened";
    EXPECT_EQ(annulla->shortcut(), QKeySequence(QKeySequence::Undo));

    struct Step {
        const char* name;
        std::function<void()> act;
        const char* annulla;
        const char* ripeti;
    };
    const Step steps[] = {
        {"add", [&] { p.choose(0); p.click("cmdAggiungi"); }, "Annulla Aggiungi gruppo", "Ripeti"},
        {"move", [&] { p.click("cmdGiu"); }, "Annulla Sposta gruppo", "Ripeti"},
        {"a supply preset",
         [&] {
             auto* model = p.form->findChild<QComboBox*>("cmbModello");
             model->setCurrentIndex(0);
             emit model->activated(0);
         },
         "Annulla Modello di alimentazione", "Ripeti"},
        {"undo", [&] { annulla->trigger(); }, "Annulla Sposta gruppo", "Ripeti Modello di alimentazione"},
        {"undo again", [&] { annulla->trigger(); }, "Annulla Aggiungi gruppo", "Ripeti Sposta gruppo"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(annulla->text(), s.annulla);
        EXPECT_EQ(ripeti->text(), s.ripeti);
    }
    for (QMenu* menu : p.form->menuBar()->findChildren<QMenu*>())
        if (menu->title() == "Modifica") {
            EXPECT_TRUE(menu->actions().contains(annulla)) << "in the Modifica menu";
        }
}

// The Alt keys the commands had as buttons run them at once: no wait for
// a button's press animation. Nuovo and Apri gave theirs to the menus and
// run from their Ctrl keys.
TEST_F(Form4Test, EveryAltKeyRunsItsCommandAtOnce)
{
    struct Case {
        Qt::Key key;
        const char* name;
        std::function<bool(const Planner&, const Plan& before)> done;
        Qt::KeyboardModifiers modifiers = Qt::AltModifier;
    };
    const Case cases[] = {
        {Qt::Key_I, "Aggiungi gruppo", [](const Planner& p, const Plan& b) { return p.form->plan().groups.size() == b.groups.size() + 1; }},
        {Qt::Key_R, "Rimuovi", [](const Planner& p, const Plan& b) { return p.form->plan().groups.size() + 1 == b.groups.size(); }},
        {Qt::Key_G, "Giù", [](const Planner& p, const Plan& b) { return p.form->plan().groups[2] == b.groups[1]; }},
        {Qt::Key_U, "Su", [](const Planner& p, const Plan& b) { return p.form->plan().groups[0] == b.groups[1]; }},
        {Qt::Key_P, "Proponi collegamento", [](const Planner& p, const Plan&) { return !p.form->plan().groups[1].perString.empty(); }},
        {Qt::Key_L, "Lista della spesa", [](const Planner&, const Plan&) { return visibleWindow("ShoppingListWindow") != nullptr; }},
        {Qt::Key_S, "Salva", [](const Planner& p, const Plan&) { return p.questions == 0 && !p.form->isModified(); }},
        {Qt::Key_C, "Salva con nome", [](const Planner& p, const Plan&) { return p.form->filePath().endsWith("altro.presepio"); }},
        {Qt::Key_D, "Salva PDF", [](const Planner& p, const Plan&) { return QFile::exists(QFileInfo(p.form->filePath()).dir().filePath("altro.pdf")); }},
        {Qt::Key_N, "Nuovo", [](const Planner& p, const Plan&) { return p.form->plan().groups.empty(); },
         Qt::ControlModifier},
        {Qt::Key_O, "Apri", [](const Planner& p, const Plan&) { return p.form->plan() == exampleScene("24"); },
         Qt::ControlModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Planner p;
        ASSERT_TRUE(p.form->openFile(sceneFile()));
        p.form->show();
        p.form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(p.form));
        p.set(1, PlanModel::Nome, "Capanna grande");  // something to save
        p.answer = QMessageBox::Discard;
        p.savePath = c.key == Qt::Key_D ? path("altro") : path("altro.presepio");
        p.openPath = sceneFile(exampleScene("24"), "aperto.presepio");
        p.table()->setFocus();
        p.choose(1);
        const Plan before = p.form->plan();
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_TRUE(c.done(p, before)) << "done before the next turn of the event loop";
        if (QWidget* list = visibleWindow("ShoppingListWindow"))
            closeAndDiscard(list);
    }
}

TEST_F(Form4Test, TheVerdictAndEveryNoticeReadAsTheirText)
{
    Plan plan = exampleScene("12");
    plan.supply.kind = SupplyKind::Battery;
    plan.supply.capacityMah = "2000";
    plan.groups[2].count = "tanti";   // a row that cannot be lit
    plan.groups[3].currentMa = "0.02";  // a notice, whichever way the core words it
    Planner p;
    ASSERT_TRUE(p.form->openFile(sceneFile(plan)));
    for (const char* name : {"lblVerdetto", "lblNota", "lblAvvisoAlimentazione"}) {
        SCOPED_TRACE(name);
        auto* label = p.form->findChild<QLabel*>(name);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->accessibleName(), label->text());
        EXPECT_FALSE(label->accessibleDescription().isEmpty()) << "what it is about";
    }
    EXPECT_FALSE(p.form->findChild<QLabel*>("lblNota")->text().isEmpty()) << "a battery's estimate has its note";

    auto* detail = p.form->findChild<QLabel*>("lblDettaglio");
    ASSERT_TRUE(detail);
    p.choose(0);
    for (int column : {PlanModel::DaUsare, PlanModel::Classe, PlanModel::Esatta, PlanModel::CorrenteReale,
                       PlanModel::PotenzaReale}) {
        EXPECT_TRUE(detail->text().contains(p.cell(0, column)))
            << "the details have what the table leaves out: " << column;
    }
    for (int row : {2, 3}) {
        SCOPED_TRACE(row);
        p.choose(row);
        const GroupResult& g = p.form->result().groups[std::size_t(row)];
        EXPECT_EQ(p.form->selectedGroup(), row);
        EXPECT_EQ(detail->accessibleName(), detail->text());
        EXPECT_TRUE(detail->text().contains(qs(plan.groups[std::size_t(row)].name)));
        if (!g.possible()) {
            EXPECT_TRUE(detail->text().contains(qs(g.reason))) << "the reason whole";
        }
        for (const std::string& notice : g.notices)
            EXPECT_TRUE(detail->text().contains(qs(notice))) << "every notice whole: " << notice;
    }
}

// Columns fitted when a plan opens keep their widths while it is edited,
// so that a cell does not move away from the pointer.
TEST_F(Form4Test, ColumnsKeepTheirWidthsWhileThePlanIsEdited)
{
    Planner p;
    ASSERT_TRUE(p.form->openFile(sceneFile()));
    p.form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.form));
    const auto widths = [&] {
        std::vector<int> all;
        for (int column = 0; column < PlanModel::ColumnCount; ++column)
            all.push_back(p.table()->columnWidth(column));
        return all;
    };
    const std::vector<int> opened = widths();
    p.set(0, PlanModel::Nome, "La stella cometa sopra la capanna, con la coda lunga");
    p.set(1, PlanModel::NumeroLed, "1000");
    p.set(2, PlanModel::Corrente, "abc");
    p.choose(0);
    p.click("cmdAggiungi");
    p.trigger("actAnnulla");
    // The sixth row may bring a scroll bar that the table takes away later,
    // when it lays itself out again.
    QApplication::processEvents();
    EXPECT_EQ(widths(), opened);

    Plan longer = exampleScene("12");
    longer.groups[0].name = "La stella cometa sopra la capanna";
    ASSERT_TRUE(p.form->openFile(sceneFile(longer, "lunga.presepio")));
    EXPECT_GT(p.table()->columnWidth(PlanModel::Nome), opened[PlanModel::Nome]) << "fitted again for a new file";
}

TEST_F(Form4Test, SalvaPdfSaysWhereThePdfWent)
{
    Planner p;
    ASSERT_TRUE(p.form->openFile(sceneFile()));
    p.savePath = path("scena");
    p.trigger("actSalvaPdf");
    const QString said = p.form->findChild<QLabel*>("lblEsito")->text();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(path("scena.pdf")))) << said.toStdString();
}

// The calculator has no task-bar entry: the planner brings it forward.
TEST_F(Form4Test, CalcolatriceBringsTheCalculatorForward)
{
    Form1 f;
    f.show();
    f.findChild<QAction*>("cmdProgetto")->trigger();
    auto* planner = qobject_cast<Form4*>(visibleWindow("Form4"));
    ASSERT_TRUE(planner);
    ASSERT_TRUE(QTest::qWaitForWindowActive(planner));
    EXPECT_EQ(f.windowFlags() & Qt::WindowType_Mask, Qt::Tool) << "still out of the task bar";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    closeAndDiscard(planner);
}

TEST_F(Form4Test, NoGroupIsAddedPastTheFilesLimit)
{
    Plan full = exampleScene("12");
    full.groups.resize(maxGroups, full.groups.front());
    Planner p;
    ASSERT_TRUE(p.form->openFile(sceneFile(full)));
    auto* add = p.form->findChild<QPushButton*>("cmdAggiungi");
    EXPECT_FALSE(add->isEnabled());
    p.choose(0);
    p.click("cmdRimuovi");
    EXPECT_TRUE(add->isEnabled());
    add->click();
    EXPECT_EQ(p.form->plan().groups.size(), maxGroups);
    EXPECT_FALSE(add->isEnabled());
}

}  // namespace

// In the drawing's place, a ready-made part says where it goes and, when
// each piece has a resistor of its own, that it has one.
TEST_F(Form4Test, APartSaysWhereItGoesAndItsOwnResistor)
{
    Plan plan = exampleScene("12");
    plan.groups.push_back(part("Fuochi", GroupKind::Flicker, "5,5", "20", "3"));
    plan.groups.push_back(part("Case", GroupKind::PreWired, "12", "10", "4"));
    Planner p;
    ASSERT_TRUE(p.form->openFile(sceneFile(plan)));
    auto* label = p.form->findChild<QLabel*>("lblSenzaSchema");
    ASSERT_TRUE(label);
    struct Case {
        const char* name;
        int row;
        const char* says;
    };
    for (const Case& c : {Case{"a flickering LED on 12 V", 5, "attraverso la sua resistenza"},
                          Case{"a pre-wired LED on its own voltage", 6, "senza resistenza da aggiungere"}}) {
        SCOPED_TRACE(c.name);
        p.choose(c.row);
        EXPECT_TRUE(label->isVisibleTo(p.form));
        EXPECT_TRUE(label->text().contains(QString::fromUtf8(c.says))) << label->text().toStdString();
    }
}
