// The cycle shown in the planner: the timeline's dock and its rows on the
// page, and the preview's lights, read back from their pictures; the
// preview's slider and what it names.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include "core/controller/timeline.h"
#include "tests/core/plan_scene.h"
#include "testsupport/darktheme.h"
#include "testsupport/toplevel.h"
#include "ui/planner/cyclechart.h"
#include "ui/shared/colours.h"
#include "ui/planner/form4.h"
#include "ui/preview/previewwindow.h"
#include "ui/timeline/timelinepage.h"
#include "ui/timeline/timelinepanel.h"

namespace {

// The example scene on a board with the orange fire flickering; the red one
// keeps no effect, for its colour to be read.
Plan sceneWithFire()
{
    Plan plan = sceneOnABoard();
    plan.groups[3].effect = controller::Effect::Fire;
    return plan;
}

constexpr int redRow = 2;  // "Fuoco, rosso"

std::uint32_t middleOf(const controller::Timeline& t, std::size_t phase)
{
    return t.phases[phase].startMs + t.phases[phase].lengthMs / 2;
}

bool reddish(QColor c) { return c.red() > c.green() + 60 && c.red() > c.blue() + 60; }

TEST(CycleShown, TheDockDrawsEachGroupLitWhereItsPhasesLightIt)
{
    auto* form = new Form4;
    form->document()->reset(sceneWithFire());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    auto* dock = form->findChild<QDockWidget*>("dckLineaTempo");
    ASSERT_TRUE(dock);
    const QMenu* window = form->menuBar()->findChildren<QMenu*>().at(2);
    EXPECT_TRUE(window->actions().contains(dock->toggleViewAction())) << "Finestra brings it back";
    auto* panel = form->findChild<TimelinePanel*>("graLineaTempo");
    ASSERT_TRUE(panel);

    // Behind another tab it waits; in sight it shows the plan as it is.
    form->findChild<QDockWidget*>("dckControllore")->raise();
    QTest::qWait(20);
    Plan edited = form->plan();
    edited.groups[redRow].name = "Brace";
    form->document()->reset(edited);
    EXPECT_TRUE(panel->isStale());
    dock->raise();
    QTest::qWait(20);
    EXPECT_FALSE(panel->isStale());
    ASSERT_EQ(panel->drawing().timeline.rows.size(), edited.groups.size());
    EXPECT_EQ(panel->drawing().timeline.rows[redRow].name, "Brace");

    const controller::Timeline& t = panel->drawing().timeline;
    const QImage picture = panel->viewport()->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    // Low in the row, under the line: the area the light fills.
    const auto probe = [&](std::size_t phase) {
        QPointF at = panel->placeOf(redRow, middleOf(t, phase));
        at.ry() += panel->fontMetrics().height() * 0.6;
        return picture.pixelColor((at * ratio).toPoint());
    };
    EXPECT_TRUE(reddish(probe(2))) << "lit at sunset: " << probe(2).name().toStdString();
    EXPECT_TRUE(reddish(probe(3))) << "at 40 % at night, still over the bottom of the row";
    EXPECT_FALSE(reddish(probe(0))) << "off at dawn: " << probe(0).name().toStdString();
    closeAndDiscard(form);
}

// A white star on a white base, a blue angel on a dark one: each row's line
// stands out from what it is drawn on, in a light theme and a dark one.
TEST(CycleShown, EveryRowsLineStandsOutInLightAndDarkThemes)
{
    auto* form = new Form4;
    form->document()->reset(sceneWithFire());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    auto* dock = form->findChild<QDockWidget*>("dckLineaTempo");
    auto* panel = form->findChild<TimelinePanel*>("graLineaTempo");
    dock->raise();
    QTest::qWait(20);
    for (const QPalette& theme : {form->palette(), darkPalette()}) {
        panel->setPalette(theme);
        const QColor base = theme.color(QPalette::Base);
        SCOPED_TRACE(base.name().toStdString());
        const QImage picture = panel->viewport()->grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        const controller::Timeline& t = panel->drawing().timeline;
        const double rowHeight = panel->placeOf(1, 0).y() - panel->placeOf(0, 0).y();
        for (int row = 0; row < int(t.rows.size()); ++row) {
            const QPointF middle = panel->placeOf(row, middleOf(t, 2));
            if (middle.y() + rowHeight / 2 > panel->viewport()->height())
                break;
            SCOPED_TRACE(t.rows[std::size_t(row)].name);
            // Full at sunset: the line runs along the row's top, away from
            // the rules.
            double best = 1;
            for (double y = middle.y() - rowHeight / 2; y < middle.y(); y += 1 / ratio)
                best = std::max(best, colours::contrast(picture.pixelColor((QPointF(middle.x(), y) * ratio).toPoint()), base));
            EXPECT_GE(best, 2.0);
        }
    }
    closeAndDiscard(form);
}

TEST(CycleShown, ThePreviewPlaysTheCycleAndItsSliderMovesTheTime)
{
    auto* form = new Form4;
    form->document()->reset(sceneWithFire());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QAction* open = form->findChild<QAction*>("actAnteprima");
    ASSERT_TRUE(open);
    open->trigger();
    auto* preview = form->findChild<PreviewWindow*>("wndAnteprima");
    ASSERT_TRUE(preview);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    EXPECT_TRUE(preview->isTicking()) << "it plays when it opens";
    const std::uint32_t start = preview->moment();
    QTest::qWait(120);
    EXPECT_NE(preview->moment(), start) << "faster than life";

    preview->setPlaying(false);
    EXPECT_FALSE(preview->isTicking());
    const controller::Timeline& t = preview->drawing().timeline;
    auto* slider = preview->findChild<QSlider*>("sldTempo");
    auto* phase = preview->findChild<QLabel*>("lblFase");
    auto* time = preview->findChild<QLabel*>("lblTempo");
    auto* lights = preview->findChild<LightsView*>("graLuci");
    ASSERT_TRUE(slider && phase && time && lights);
    const QColor red = markColour(form->plan().groups[redRow]);
    struct Row {
        const char* name;
        std::size_t phase;
        const char* phaseText;
        bool lit;
    };
    const Row rows[] = {
        {"dawn", 0, "alba", false},
        {"sunset", 2, "tramonto", true},
        {"night", 3, "notte", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::uint32_t ms = middleOf(t, r.phase);
        slider->setValue(int(ms));
        EXPECT_EQ(preview->moment(), ms);
        EXPECT_EQ(phase->text(), QString::fromUtf8(r.phaseText));
        EXPECT_TRUE(time->text().startsWith(QString::fromStdString(controller::clockText(ms)) + QStringLiteral(" di ")))
            << time->text().toStdString();
        const QImage picture = lights->grab().toImage();
        const QColor c = picture.pixelColor((lights->centreOf(redRow) * picture.devicePixelRatio()).toPoint());
        if (r.lit) {
            EXPECT_TRUE(reddish(c)) << c.name().toStdString();
            if (r.phase == 2) {
                EXPECT_NEAR(c.red(), red.red(), 4) << "full brightness is the LEDs' own colour";
                EXPECT_NEAR(c.green(), red.green(), 4);
                EXPECT_TRUE(lights->accessibleDescription().contains(QStringLiteral("Fuoco, rosso 100")))
                    << lights->accessibleDescription().toStdString();
            }
        } else {
            EXPECT_FALSE(reddish(c)) << c.name().toStdString();
        }
    }
    // Dragged by its handle, the slider takes the time with it.
    auto* timeSlider = static_cast<TimeSlider*>(slider);
    const int y = slider->height() / 2;
    const std::uint32_t night = middleOf(t, 3);
    slider->setValue(int(middleOf(t, 0)));
    ASSERT_EQ(phase->text(), QStringLiteral("alba"));
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(int(timeSlider->xOf(slider->value())), y));
    QTest::mouseMove(slider, QPoint(int(timeSlider->xOf(int(night))), y));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(int(timeSlider->xOf(int(night))), y));
    EXPECT_NEAR(double(preview->moment()), double(night), t.program.cycleMs / 100.0);
    EXPECT_EQ(phase->text(), QStringLiteral("notte"));

    // The keys move the time too, a page at a time.
    const std::uint32_t before = preview->moment();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_GT(preview->moment(), before);

    preview->setPlaying(true);
    EXPECT_TRUE(preview->isTicking());
    preview->hide();
    EXPECT_FALSE(preview->isTicking()) << "no frames while it is closed";
    closeAndDiscard(form);
}

TEST(CycleShown, ThePageHasARowPerGroupUnderItsAxis)
{
    QImage device(10, 10, QImage::Format_RGB32);
    const Plan plan = sceneWithFire();
    const auto paper = timelineOnPaper(plan, computePlan(plan, ","), ",", QFont(), &device, 10);
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->rows.size(), plan.groups.size());
    EXPECT_GT(paper->axis.height, 0);
    const Plan lit = exampleScene("12");
    EXPECT_FALSE(timelineOnPaper(lit, computePlan(lit, ","), ",", QFont(), &device, 10))
        << "groups lit always, on no output: no timeline";
}

}  // namespace
