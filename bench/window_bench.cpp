#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTest>
#include <chrono>
#include <memory>
#include <optional>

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

// Milliseconds from start until the watched frame has been painted; empty
// if none came.
std::optional<double> untilPainted(PaintWatch& watch, Clock::time_point start)
{
    if (!watch.wait())
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One sample of a pair: the program's time is the sample's, and both times
// are kept as counters for the summary.
bool record(benchmark::State& state, std::optional<double> measured, const char* measuredName,
            std::optional<double> reference, const char* referenceName)
{
    if (!measured || !reference) {
        state.SkipWithError("no frame was painted");
        return false;
    }
    state.SetIterationTime(*measured / 1e3);
    state.counters[measuredName] = *measured;
    state.counters[referenceName] = *reference;
    return true;
}

// Each sample opens an empty window of the table's size and then the table
// from the menu, as the user does, and closes both again.
void openTable(benchmark::State& state)
{
    auto* command = calculator().findChild<QAction*>("cmdTabelle");
    for (auto _ : state) {
        std::optional<double> empty;
        {
            const auto start = Clock::now();
            const auto window = emptyWindow(Form2::clientSize);
            PaintWatch watch(window.get());
            window->show();
            empty = untilPainted(watch, start);
        }
        PaintWatch watch(QStringLiteral("Form2"));
        const auto start = Clock::now();
        command->trigger();
        const auto table = untilPainted(watch, start);
        if (QWidget* form2 = topLevel(QStringLiteral("Form2")))
            closeAndDelete(form2);
        if (!record(state, table, "Form2_ms", empty, "emptyWindow_ms"))
            return;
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
        PaintWatch clicked(drawing);
        const auto clickStart = Clock::now();
        QTest::mouseClick(box, Qt::LeftButton);
        const auto click = untilPainted(clicked, clickStart);
        PaintWatch repainted(drawing);
        const auto repaintStart = Clock::now();
        drawing->update();
        const auto repaint = untilPainted(repainted, repaintStart);
        if (!record(state, click, "click_ms", repaint, "repaintOnly_ms"))
            return;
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
