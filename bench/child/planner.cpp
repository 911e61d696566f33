#include "bench/child/planner.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QStyleHints>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "bench/child/probe.h"
#include "core/planner/plan.h"
#include "core/planner/plan_file.h"
#include "testsupport/toplevel.h"
#include "ui/calculator/form1.h"
#include "ui/planner/form4.h"
#include "ui/planner/planfile.h"
#include "ui/planner/planmodel.h"

namespace {

using Clock = std::chrono::steady_clock;

// A scene as a user with many lights would type it: every colour, currents
// from 5 to 30 mA and a few above, counts from 1 to 40, some strings and
// forward voltages typed, and a few groups that cannot be lit on 12 V.
Plan variedPlan(int groups)
{
    static const std::array<const char*, 8> places = {
        "stella cometa", "capanna", "pastori", "case del borgo", "ruscello", "fuochi", "osteria", "mulino",
    };
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "12", "2000", ""};
    const auto colours = ledColours();
    for (int i = 0; i < groups; ++i) {
        Group g;
        g.name = "Gruppo " + std::to_string(i + 1) + " " + places[std::size_t(i) % places.size()];
        const LedColourInfo& colour = colours[std::size_t(i) % colours.size()];
        g.colour = colour.colour;
        if (colour.typicalVf.empty())
            g.forwardVoltage = "2.8";
        else if (i % 11 == 3)
            g.forwardVoltage = std::string(colour.typicalVf);
        g.currentMa = std::to_string(i % 50 == 13 ? 35 : 5 + (i * 7) % 26);
        g.count = std::to_string(1 + (i * 13) % 40);
        if (i % 5 == 0)
            g.perString = "2";
        else if (i % 37 == 5)
            g.perString = "9";  // 9 LEDs in series do not light on 12 V
        plan.groups.push_back(g);
    }
    return plan;
}

// Lets every paint and layout the preparation caused happen, so that the
// paint a figure waits for is the one its event causes.
void settle()
{
    QElapsedTimer clock;
    clock.start();
    while (!clock.hasExpired(10))
        QCoreApplication::processEvents();
    syncWithDisplay();
    QCoreApplication::processEvents();
}

struct Planner {
    Form4* window = nullptr;
    QTableView* table = nullptr;
    QLineEdit* voltage = nullptr;
    QString path;
    QString pdfPath;
    bool warned = false;
};

void answerDialogs(Planner& p)
{
    Form4::Dialogs dialogs;
    dialogs.openPath = [&p](QWidget*) { return p.path; };
    dialogs.savePath = [&p](QWidget*, const QString&, bool) { return p.pdfPath; };
    dialogs.askToSave = [](QWidget*, const QString&) { return QMessageBox::Discard; };
    dialogs.warn = [&p](QWidget*, const QString& message) {
        p.warned = true;
        std::fprintf(stderr, "probe: the planner warned: %s\n", qPrintable(message));
    };
    dialogs.askOverwrite = [](QWidget*, const QString&) { return Form4::OverwriteChoice::Overwrite; };
    p.window->setDialogs(std::move(dialogs));
}

int openings(Planner& p, int times)
{
    for (int i = 0; i < times; ++i) {
        p.window->document()->reset(Plan{});
        settle();
        bool opened = false;
        const double ms = untilRepainted(p.window, [&] { opened = p.window->openFile(p.path); });
        if (!opened || ms < 0)
            return failed("the plan file was not opened and painted");
        say("open_ms", ms);
    }
    return 0;
}

std::string countOf(const Planner& p) { return p.window->plan().groups.front().count; }

// Each edit types a count one more than the one before; its undo brings it back.
int editsAndUndos(Planner& p, int times)
{
    QAbstractItemModel* model = p.table->model();
    const QModelIndex cell = model->index(0, PlanModel::NumeroLed);
    for (int i = 0; i < times; ++i) {
        const std::string before = countOf(p);
        const QString typed = QString::number(std::stoi(before) + 1);
        p.table->setFocus();
        p.table->setCurrentIndex(cell);
        p.table->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(p.table->indexWidget(cell));
        if (!editor)
            return failed("the cell opened no line editor");
        editor->setText(typed);
        if (!waitActive(*p.window))
            return failed("the planner did not become active");
        settle();
        const double edit = untilRepainted(
            p.window, [&] { pressKey(*p.window, Qt::Key_Return); }, [&] { return countOf(p) == typed.toStdString(); });
        if (edit < 0 || countOf(p) != typed.toStdString())
            return failed("Return in the cell's editor did not edit the plan");
        settle();
        const double undo =
            untilRepainted(p.window, [&] { pressKey(*p.window, Qt::Key_Z, Qt::ControlModifier); });
        if (undo < 0 || countOf(p) != before)
            return failed("Ctrl+Z did not undo the edit");
        say("edit_ms", edit);
        say("undo_ms", undo);
    }
    return 0;
}

int keystrokes(Planner& p, int times)
{
    for (int i = 0; i < times; ++i) {
        const bool up = i % 2 == 0;
        const std::string expected = up ? "13" : "12";
        p.voltage->setFocus();
        p.voltage->setSelection(1, 1);
        if (!waitActive(*p.window))
            return failed("the planner did not become active");
        settle();
        const double ms = untilRepainted(p.window, [&] { pressKey(*p.window, up ? Qt::Key_3 : Qt::Key_2); });
        if (ms < 0 || p.window->plan().supply.voltage != expected)
            return failed("the key did not reach the supply's voltage");
        say("key_ms", ms);
    }
    return 0;
}

int pdfs(Planner& p, int times)
{
    QAction* save = p.window->findChild<QAction*>("actSalvaPdf");
    if (!save)
        return failed("the planner has no Salva PDF");
    for (int i = 0; i < times; ++i) {
        settle();
        const auto begun = Clock::now();
        save->trigger();
        const double ms = millisecondsSince(begun);
        if (p.warned || !QFileInfo::exists(p.pdfPath))
            return failed("the PDF was not written");
        say("pdf_ms", ms);
        say("pdf_bytes", double(QFileInfo(p.pdfPath).size()));
    }
    return 0;
}

}  // namespace

int runPlannerProbe(Form1& calculator, int groups, int times)
{
    if (groups < 1 || groups > int(maxGroups) || times < 1)
        return 2;
    // A blinking cursor would paint on its own while a figure waits.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    QTemporaryDir folder;
    Planner p;
    p.path = folder.filePath(QStringLiteral("scena.presepio"));
    p.pdfPath = folder.filePath(QStringLiteral("scena.pdf"));
    if (!folder.isValid() || !writePlanFile(p.path, variedPlan(groups)).isEmpty())
        return failed("the plan file could not be written");
    if (!showPainted(calculator) || !triggerPainted(calculator, "cmdProgetto", "Form4"))
        return failed("the windows were not painted");
    p.window = qobject_cast<Form4*>(visibleWindow("Form4"));
    p.table = p.window ? p.window->findChild<QTableView*>("grdGruppi") : nullptr;
    p.voltage = p.window ? p.window->findChild<QLineEdit*>("txtTensione") : nullptr;
    if (!p.table || !p.voltage)
        return failed("the planner has no table or no voltage box");
    answerDialogs(p);
    int status = openings(p, times);
    if (status == 0)
        status = editsAndUndos(p, times);
    if (status == 0)
        status = keystrokes(p, times);
    if (status == 0)
        status = pdfs(p, std::min(times, 3));
    std::fflush(stdout);
    return status;
}
