// luci-presepio --sketch FOLDER PLAN: the plan's Arduino sketch without a
// window or a display, or the planner's own message.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/app/headless.h"
#include "core/controller/program.h"
#include "core/controller/sketch.h"
#include "core/shared/figures.h"
#include "tests/core/plan_scene.h"
#include "ui/planner/planfile.h"

namespace {

// The example scene on a board, with a fire.
Plan sceneWithFire()
{
    Plan plan = sceneOnABoard();
    plan.groups[2].effect = controller::Effect::Fire;
    return plan;
}

TEST(SketchFromTheCommandLine, WritesTheFolderTheIdeOpens)
{
    const QTemporaryDir dir;
    const QString plan = dir.filePath(QStringLiteral("Presepio di casa.presepio"));
    const Plan scene = sceneWithFire();
    ASSERT_EQ(writePlanFile(plan, scene), QString());
    const QString out = dir.filePath(QStringLiteral("Arduino"));
    const Ran run = luci({QStringLiteral("--sketch"), out, plan});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(programLines(run.err), QStringList());

    QFile file(QDir(out).filePath(QStringLiteral("Presepio_di_casa/Presepio_di_casa.ino")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string sep{figures::italianComma};
    const PlanResult result = computePlan(scene, sep);
    const controller::ControllerInput in = controller::controllerInput(scene, result);
    const controller::Sketch sketch =
        controller::exportSketch(in, controller::buildProgram(in, sep), "Presepio di casa");
    EXPECT_EQ(file.readAll().toStdString(), sketch.text) << "what the window's export writes";
}

// A controller with a fault, or a folder that cannot be made: status 1, the
// planner's message in one line, and no sketch.
TEST(SketchFromTheCommandLine, RefusesWithThePlannersMessage)
{
    const QTemporaryDir dir;
    Plan wrongPin = sceneOnABoard();
    wrongPin.groups[1].output = "D4";
    const QString bad = dir.filePath(QStringLiteral("sbagliato.presepio"));
    ASSERT_EQ(writePlanFile(bad, wrongPin), QString());
    const QString good = dir.filePath(QStringLiteral("buono.presepio"));
    ASSERT_EQ(writePlanFile(good, sceneOnABoard()), QString());
    const QString aFile = dir.filePath(QStringLiteral("un-file"));
    {
        QFile file(aFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* name;
        QString folder;
        QString plan;
        QString message;
    } cases[] = {
        {"a dimmed group on an on/off pin", dir.path(), bad, QStringLiteral("va su un pin PWM")},
        {"a plan that is not there", dir.path(), dir.filePath(QStringLiteral("manca.presepio")),
         readPlanFile(dir.filePath(QStringLiteral("manca.presepio"))).error},
        {"a folder inside a file", aFile, good, QStringLiteral("Lo sketch non si può scrivere in")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ran run = luci({QStringLiteral("--sketch"), c.folder, c.plan});
        EXPECT_EQ(run.status, 1);
        const QStringList lines = programLines(run.err);
        ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
        EXPECT_TRUE(lines.front().contains(c.message)) << lines.front().toStdString();
    }
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("sbagliato"))).exists());
}

}  // namespace
