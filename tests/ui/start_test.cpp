#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

#include "core/planner/plan_file.h"
#include "core/planner/plan_result.h"
#include "tests/core/plan_scene.h"
#include "testsupport/toplevel.h"
#include "ui/planner/form4.h"
#include "ui/planner/planfile.h"
#include "ui/planner/planmodel.h"
#include "ui/planner/recentplans.h"

// What a first evening with the planner meets: the example scene, the hint
// of the empty window, the recent plans and where the file dialogs open.
// The tests' main keeps the program's settings in a folder of the run's own.

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The planner with its dialogs answered by the test, and the recent plans
// of earlier tests of the same run forgotten.
class Start : public testing::Test {
protected:
    Start() : form(new Form4)
    {
        clearRecentPlans(*programSettings());
        form->setDialogs({
            .openPath = [](QWidget*) { return QString(); },
            .savePath =
                [this](QWidget*, const QString&, bool) {
                    ++saveDialogs;
                    return savePath;
                },
            .askToSave =
                [this](QWidget*, const QString&) {
                    ++questions;
                    return answer;
                },
            .warn = [this](QWidget*, const QString& message) { warnings << message; },
        });
    }
    ~Start() override
    {
        if (form) {
            answer = QMessageBox::Discard;
            closeAndDiscard(form);
        }
    }

    QString scene(const char* name, const Plan& plan = exampleScene("12")) const
    {
        const QString file = dir.filePath(QString::fromUtf8(name));
        EXPECT_EQ(writePlanFile(file, plan), QString());
        return file;
    }
    QAction* action(const QString& name) const { return form->findChild<QAction*>(name); }
    QMenu* fileMenu() const { return menuBar()->actions().first()->menu(); }
    QMenuBar* menuBar() const { return form->findChild<QMenuBar*>(); }
    // The recent entries as the File menu shows them once opened.
    QStringList recentEntries() const
    {
        emit fileMenu()->aboutToShow();
        QStringList texts;
        for (int i = 1; i <= maxRecentPlans; ++i)
            if (QAction* a = action(QStringLiteral("actRecente%1").arg(i)); a->isVisible())
                texts << a->text();
        return texts;
    }

    QTemporaryDir dir;
    QPointer<Form4> form;
    QString savePath;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    int questions = 0;
    int saveDialogs = 0;
    QStringList warnings;
};

TEST_F(Start, TheEmptyPlannerSaysInOneLineHowToBegin)
{
    const QString hint = form->findChild<QLabel*>("lblDettaglio")->text();
    EXPECT_EQ(hint, "Per cominciare: «Aggiungi gruppo» (Alt+I), oppure File › Apri l'esempio.");
    const QStringList fileCommands = [&] {
        QStringList names;
        for (const QAction* a : fileMenu()->actions())
            names << a->objectName();
        return names;
    }();
    EXPECT_TRUE(fileCommands.contains("actEsempio")) << "the hint names a command the File menu has";
    EXPECT_EQ(action("actEsempio")->text(), "Apri l'&esempio");
}

// Every group of the shipped scene can be lit, on the 12 V 1 A adapter it
// names; it opens with no file of its own and unchanged, so that Salva asks
// where and the installed copy is never written over.
TEST_F(Start, TheExampleOpensUntitledUnmodifiedAndFullyLit)
{
    QFile builtIn(":/examples/esempio.presepio");
    ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
    const QByteArray bytes = builtIn.readAll();
    const PlanParse shipped = parsePlan(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    ASSERT_TRUE(shipped.plan) << shipped.error;
    EXPECT_TRUE(shipped.notices.empty());

    action("actEsempio")->trigger();
    EXPECT_EQ(form->plan(), *shipped.plan);
    EXPECT_EQ(form->filePath(), QString());
    EXPECT_FALSE(form->isModified());
    EXPECT_EQ(form->windowTitle(), "Progetto del presepio[*]");
    EXPECT_EQ(questions, 0) << "nothing to lose in an empty planner";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();

    const PlanResult& r = form->result();
    EXPECT_EQ(form->plan().supply.kind, SupplyKind::Adapter);
    EXPECT_EQ(form->plan().supply.voltage, "12");
    EXPECT_EQ(form->plan().supply.ratingMa, "1000");
    ASSERT_EQ(r.groups.size(), form->plan().groups.size());
    for (std::size_t row = 0; row < r.groups.size(); ++row) {
        SCOPED_TRACE(form->plan().groups[row].name);
        EXPECT_TRUE(r.groups[row].possible()) << r.groups[row].reason;
    }
    EXPECT_EQ(r.totals.impossible, 0);
    EXPECT_GT(r.totals.current, 0.0);
    EXPECT_LE(r.totals.current, 1.0) << "within the adapter's ampere";
    EXPECT_TRUE(r.verdict.ok) << r.verdict.text;
    EXPECT_EQ(form->selectedGroup(), 0) << "the first group's details show instead of the hint";

    action("actSalva")->trigger();
    EXPECT_EQ(saveDialogs, 1) << "Salva asks where";
    EXPECT_EQ(form->filePath(), QString()) << "cancelled: still untitled";
}

TEST_F(Start, TheExampleAsksFirstOverUnsavedChanges)
{
    struct Case {
        const char* name;
        QMessageBox::StandardButton answer;
        bool opened;
    };
    const Case cases[] = {
        {"Annulla", QMessageBox::Cancel, false},
        {"Non salvare", QMessageBox::Discard, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(form->openFile(scene("mio.presepio")));
        form->document()->editText(PlanField::GroupName, 0, "Stella nuova");
        const Plan edited = form->plan();
        questions = 0;
        answer = c.answer;
        action("actEsempio")->trigger();
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(form->plan() != edited, c.opened);
        EXPECT_EQ(form->filePath().isEmpty(), c.opened);
        EXPECT_EQ(form->isModified(), !c.opened);
    }
}

// The list as the settings keep it, whatever was done to it.
TEST(RecentPlans, MostRecentFirstEachFileOnceAtMostEight)
{
    QTemporaryDir dir;
    const auto at = [&](const QString& name) { return QDir(dir.path()).filePath(name); };
    struct Case {
        const char* name;
        std::function<void(QSettings&)> act;
        QStringList expected;  // file names, most recent first
    };
    const Case cases[] = {
        {"most recent first",
         [&](QSettings& s) {
             for (const char* n : {"a", "b", "c"})
                 rememberPlan(s, at(n));
         },
         {"c", "b", "a"}},
        {"opened again goes to the top, once",
         [&](QSettings& s) {
             for (const char* n : {"a", "b", "c", "a"})
                 rememberPlan(s, at(n));
         },
         {"a", "c", "b"}},
        {"the same file written another way",
         [&](QSettings& s) {
             rememberPlan(s, at("a"));
             rememberPlan(s, dir.path() + "/./sub/../a");
         },
         {"a"}},
        {"the oldest falls off past eight",
         [&](QSettings& s) {
             for (int i = 1; i <= 10; ++i)
                 rememberPlan(s, at(QString::number(i)));
         },
         {"10", "9", "8", "7", "6", "5", "4", "3"}},
        {"one forgotten",
         [&](QSettings& s) {
             for (const char* n : {"a", "b", "c"})
                 rememberPlan(s, at(n));
             forgetPlan(s, at("b"));
         },
         {"c", "a"}},
        {"cleared",
         [&](QSettings& s) {
             rememberPlan(s, at("a"));
             clearRecentPlans(s);
         },
         {}},
        {"a settings file edited by hand: blanks, repeats and too many",
         [&](QSettings& s) {
             QStringList stored = {"", at("x"), at("x")};
             for (int i = 1; i <= 9; ++i)
                 stored << at(QString::number(i));
             s.setValue("planner/recentPlans", stored);
         },
         {"x", "1", "2", "3", "4", "5", "6", "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings settings(dir.filePath(QStringLiteral("%1.conf").arg(&c - cases)), QSettings::IniFormat);
        c.act(settings);
        QStringList expected;
        for (const QString& n : c.expected)
            expected << at(n);
        EXPECT_EQ(recentPlans(settings), expected);
    }
}

TEST_F(Start, OpenedAndSavedPlansTopTheFileMenu)
{
    EXPECT_EQ(recentEntries(), QStringList());
    EXPECT_FALSE(action("actSvuotaRecenti")->isVisible()) << "nothing to clear";

    const QString first = scene("prima.presepio");
    const QString odd = scene("luci & ombre.presepio");
    ASSERT_TRUE(form->openFile(first));
    ASSERT_TRUE(form->openFile(odd));
    EXPECT_EQ(recentEntries(), QStringList({"&1 luci && ombre.presepio", "&2 prima.presepio"}));
    EXPECT_EQ(action("actRecente1")->statusTip(), QDir::toNativeSeparators(odd)) << "the full path";
    EXPECT_TRUE(action("actSvuotaRecenti")->isVisible());

    savePath = dir.filePath("copia");
    action("actSalvaConNome")->trigger();
    EXPECT_EQ(recentEntries(),
              QStringList({"&1 copia.presepio", "&2 luci && ombre.presepio", "&3 prima.presepio"}));

    action("actRecente3")->trigger();
    EXPECT_EQ(form->filePath(), first) << "a recent entry opens its plan";
    EXPECT_EQ(recentEntries().first(), "&1 prima.presepio");

    action("actEsempio")->trigger();
    EXPECT_EQ(recentEntries().size(), 3) << "the example has no file to remember";

    action("actSvuotaRecenti")->trigger();
    EXPECT_EQ(recentEntries(), QStringList());
    EXPECT_EQ(recentPlans(*programSettings()), QStringList()) << "cleared for the next run too";
}

// A file deleted since is dropped when chosen, with a word; the plan on
// screen, even an unsaved one, stays and nothing is asked.
TEST_F(Start, ARecentPlanNoLongerThereLeavesTheList)
{
    const QString kept = scene("resta.presepio");
    const QString gone = scene("sparito.presepio");
    ASSERT_TRUE(form->openFile(gone));
    ASSERT_TRUE(form->openFile(kept));
    form->document()->editText(PlanField::GroupName, 0, "Stella nuova");
    const Plan onScreen = form->plan();
    ASSERT_TRUE(QFile::remove(gone));
    EXPECT_EQ(recentEntries(), QStringList({"&1 resta.presepio", "&2 sparito.presepio"}));

    action("actRecente2")->trigger();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QDir::toNativeSeparators(gone))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains("non c'è più")) << warnings[0].toStdString();
    EXPECT_EQ(recentEntries(), QStringList({"&1 resta.presepio"}));
    EXPECT_EQ(form->plan(), onScreen);
    EXPECT_EQ(form->filePath(), kept);
    EXPECT_EQ(questions, 0);
}

// Where the default dialogs open: the plan's folder, else the last one
// used while it is there, else Documents, else home.
TEST(DialogFolder, PlansFolderThenLastUsedThenDocumentsThenHome)
{
    QTemporaryDir dir;
    const QString documents = QDir(dir.path()).filePath("Documenti");
    const QString last = QDir(dir.path()).filePath("scene");
    const QString plans = QDir(dir.path()).filePath("progetti");
    for (const QString& d : {documents, last, plans})
        ASSERT_TRUE(QDir().mkpath(d));
    struct Case {
        const char* name;
        QString planPath;
        QString lastFile;       // a file opened or saved before; empty: none
        bool lastStillThere;
        QString documents;
        QString expected;
    };
    const Case cases[] = {
        {"first run", {}, {}, true, documents, documents},
        {"no Documents folder", {}, {}, true, QDir(dir.path()).filePath("manca"), QDir::homePath()},
        {"Documents unknown", {}, {}, true, QString(), QDir::homePath()},
        {"then the last folder used", {}, last + "/stalla.presepio", true, documents, last},
        {"the last folder since removed", {}, last + "/stalla.presepio", false, documents, documents},
        {"the plan's own folder wins", plans + "/mio.presepio", last + "/stalla.presepio", true, documents, plans},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings settings(dir.filePath(QStringLiteral("%1.conf").arg(&c - cases)), QSettings::IniFormat);
        if (!c.lastFile.isEmpty())
            rememberFolder(settings, c.lastFile);
        if (!c.lastStillThere) {
            ASSERT_TRUE(QDir(last).removeRecursively());
        }
        EXPECT_EQ(dialogFolder(settings, c.planPath, c.documents), c.expected);
        ASSERT_TRUE(QDir().mkpath(last));
    }
}

// The window remembers the folder of each plan and PDF it opens or saves,
// so that the next dialog opens there.
TEST_F(Start, TheLastFolderUsedIsRemembered)
{
    QDir(dir.path()).mkpath("aperti");
    QDir(dir.path()).mkpath("pdf");
    ASSERT_TRUE(form->openFile(scene("aperti/scena.presepio")));
    EXPECT_EQ(dialogFolder(*programSettings(), {}, documentsFolder()), dir.filePath("aperti"));

    savePath = dir.filePath("pdf/scena.pdf");
    action("actSalvaPdf")->trigger();
    ASSERT_TRUE(QFile::exists(savePath));
    EXPECT_EQ(dialogFolder(*programSettings(), {}, documentsFolder()), dir.filePath("pdf"));
    EXPECT_EQ(recentPlans(*programSettings()).first(), dir.filePath("aperti/scena.presepio"))
        << "a PDF is not a plan to open again";
}

}  // namespace
