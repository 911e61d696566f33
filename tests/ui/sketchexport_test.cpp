// File › Esporta sketch Arduino…: the sketch's folder beside the plan, or
// the planner's reason in a warning and nothing written.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QUndoStack>

#include "tests/core/plan_scene.h"
#include "testsupport/toplevel.h"
#include "ui/planner/form4.h"
#include "ui/planner/plandocument.h"
#include "ui/planner/planfile.h"

namespace {

TEST(SketchExport, WritesTheFolderOrSaysWhyNot)
{
    const QTemporaryDir dir;
    struct Row {
        const char* name;
        const char* firstPin;
        const char* written;  // the sketch's path under the folder; "" when refused
        const char* warning;
    };
    const Row rows[] = {
        {"a plan the board can run", "D3", "Natale/Natale.ino", ""},
        {"a dimmed group on an on/off pin", "D4", "", "va su un pin PWM"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QString plan = dir.filePath(QStringLiteral("Natale.presepio"));
        ASSERT_EQ(writePlanFile(plan, sceneOnABoard(r.firstPin)), QString());
        auto* form = new Form4;
        QStringList warnings;
        QString asked;
        const QString out = dir.filePath(QString::fromUtf8(r.name));
        form->setDialogs({
            .openPath = [](QWidget*) { return QString(); },
            .savePath = [](QWidget*, const QString&, bool) { return QString(); },
            .askToSave = [](QWidget*, const QString&) { return QMessageBox::Discard; },
            .warn = [&](QWidget*, const QString& message) { warnings << message; },
            .sketchFolder =
                [&](QWidget*, const QString& start) {
                    asked = start;
                    return out;
                },
        });
        ASSERT_TRUE(form->openFile(plan));
        QAction* exportAction = form->findChild<QAction*>("actEsportaSketch");
        ASSERT_TRUE(exportAction);
        const QMenu* file = form->menuBar()->findChildren<QMenu*>().front();
        EXPECT_TRUE(file->actions().contains(exportAction)) << "in the File menu";
        exportAction->trigger();
        EXPECT_EQ(asked, dir.path()) << "it starts beside the plan";
        const QString sketch = QDir(out).filePath(QString::fromUtf8(r.written));
        if (*r.written) {
            EXPECT_EQ(warnings, QStringList());
            EXPECT_TRUE(QFile::exists(sketch));
            EXPECT_TRUE(form->findChild<QLabel*>("lblEsito")->text().contains(QStringLiteral("Sketch scritto in")));
        } else {
            ASSERT_EQ(warnings.size(), 1);
            EXPECT_TRUE(warnings.front().contains(QString::fromUtf8(r.warning))) << warnings.front().toStdString();
            EXPECT_FALSE(QDir(out).exists()) << "nothing is written";
        }
        closeAndDiscard(form);
    }
}

// Proponi uscite gives every group of the cycle its pin and driver in one
// step of the history; the sketch can then be written. Seven dimmed groups
// that light differently are too many for an Uno: nothing changes, and the
// warning names the board that would do.
TEST(SketchExport, ProposedOutputsInOneStep)
{
    const QTemporaryDir dir;
    Plan plan = sceneOnABoard("D3");
    for (Group& g : plan.groups) {
        g.output.clear();
        g.outputLimit = OutputLimit::None;
    }
    auto* form = new Form4;
    QStringList warnings;
    form->setDialogs({
        .openPath = [](QWidget*) { return QString(); },
        .savePath = [](QWidget*, const QString&, bool) { return QString(); },
        .askToSave = [](QWidget*, const QString&) { return QMessageBox::Discard; },
        .warn = [&](QWidget*, const QString& message) { warnings << message; },
        .sketchFolder = [&](QWidget*, const QString&) { return dir.path(); },
    });
    form->document()->reset(plan);
    QAction* propose = form->findChild<QAction*>("actProponiUscite");
    ASSERT_TRUE(propose);
    const int steps = form->document()->undoStack()->count();
    propose->trigger();
    EXPECT_EQ(form->document()->undoStack()->count(), steps + 1);
    for (const Group& g : form->plan().groups) {
        EXPECT_FALSE(g.output.empty()) << g.name;
        EXPECT_EQ(g.outputLimit, OutputLimit::MosfetModule) << g.name;
    }
    propose->trigger();
    EXPECT_EQ(form->document()->undoStack()->count(), steps + 1) << "proposed again: nothing changes, no step";
    form->findChild<QAction*>("actEsportaSketch")->trigger();
    EXPECT_EQ(warnings, QStringList());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("presepio/presepio.ino"))));

    Plan seven = plan;
    for (int i = 0; i < 2; ++i)
        seven.groups.push_back(seven.groups[0]);
    for (std::size_t i = 0; i < seven.groups.size(); ++i)
        seven.groups[i].phases[3].brightnessPercent = std::to_string(10 + 10 * i);
    form->document()->reset(seven);
    propose->trigger();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("Arduino Mega 2560"))) << warnings.front().toStdString();
    EXPECT_TRUE(form->plan().groups[0].output.empty());
    closeAndDiscard(form);
}

}  // namespace
