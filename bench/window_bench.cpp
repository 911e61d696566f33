#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTest>
#include <chrono>
#include <memory>

#include "bench/benchmarks.h"
#include "bench/frames.h"
#include "bench/windows.h"
#include "ui/form1.h"
#include "ui/form2.h"

namespace {

using Clock = std::chrono::steady_clock;

QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

void closeAndDelete(QWidget* window)
{
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The calculator stays open for the whole run, as it is while the user
// works; it must go before the QApplication does.
std::unique_ptr<Form1> form1;

Form1& calculator()
{
    if (!form1) {
        form1 = std::make_unique<Form1>();
        PaintWatch watch(form1.get());
        form1->show();
        watch.wait();
    }
    return *form1;
}

bool timed(double& milliseconds, Clock::time_point start, bool painted)
{
    milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return painted;
}

// Each sample opens an empty window of the table's size and then the table
// from the menu, as the user does, and closes both again.
void openTable(benchmark::State& state)
{
    auto* command = calculator().findChild<QAction*>("cmdTabelle");
    for (auto _ : state) {
        double empty = 0, table = 0;
        bool painted = false;
        {
            auto start = Clock::now();
            const auto window = emptyWindow(Form2::clientSize);
            PaintWatch watch(window.get());
            window->show();
            painted = timed(empty, start, watch.wait());
        }
        PaintWatch watch(QStringLiteral("Form2"));
        const auto start = Clock::now();
        command->trigger();
        painted = timed(table, start, watch.wait()) && painted;
        if (QWidget* form2 = topLevel(QStringLiteral("Form2")))
            closeAndDelete(form2);
        if (!painted) {
            state.SkipWithError("no frame was painted");
            return;
        }
        state.SetIterationTime(table / 1e3);
        state.counters["Form2_ms"] = table;
        state.counters["emptyWindow_ms"] = empty;
    }
}

// The table window for the click benchmarks, kept open between them; the
// calculator deletes it.
QPointer<QWidget> form2;

QWidget* table()
{
    if (!form2) {
        PaintWatch watch(QStringLiteral("Form2"));
        calculator().findChild<QAction*>("cmdTabelle")->trigger();
        watch.wait();
        form2 = topLevel(QStringLiteral("Form2"));
    }
    return form2;
}

// Each sample clicks the next cell, then repaints the same drawing with
// nothing changed: Qt's own share of a click.
void clickCell(benchmark::State& state)
{
    QWidget* const drawing = table()->findChild<QWidget*>("Frame2");
    int cell = 1;  // every click draws other bands than the one before
    for (auto _ : state) {
        QWidget* box = table()->findChild<QWidget*>(QStringLiteral("txt1(%1)").arg(cell));
        cell = cell % (Form2::cellCount - 1) + 1;
        double click = 0, repaint = 0;
        PaintWatch clicked(drawing);
        auto start = Clock::now();
        QTest::mouseClick(box, Qt::LeftButton);
        bool painted = timed(click, start, clicked.wait());
        PaintWatch repainted(drawing);
        start = Clock::now();
        drawing->update();
        painted = timed(repaint, start, repainted.wait()) && painted;
        if (!painted) {
            state.SkipWithError("no frame was painted");
            return;
        }
        state.SetIterationTime(click / 1e3);
        state.counters["click_ms"] = click;
        state.counters["repaintOnly_ms"] = repaint;
    }
}

}  // namespace

void registerWindowBenchmarks(int repetitions)
{
    perSample(benchmark::RegisterBenchmark("openTable", openTable), repetitions);
    perSample(benchmark::RegisterBenchmark("clickCell", clickCell), repetitions * 4);
}

void closeBenchmarkWindows()
{
    form1.reset();
}
