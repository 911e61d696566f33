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
    // A lead battery: its evening, its hours per evening, its range.
    plan.supply = {SupplyKind::Battery, "12", "", "7000", Chemistry::Lead};
    const auto colours = ledColours();
    const auto parts = partPresets();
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
        // Every seventh a ready-made part, every third following the cycle,
        // every fourth behind a wire.
        if (i % 7 == 6) {
            const std::string name = g.name;
            g = presetGroup(parts[std::size_t(i / 7) % parts.size()]);
            g.name = name;
        }
        if (i % 3 == 1) {
            g.always = false;
            g.phases = {{false, "100"}, {true, "100"}, {true, "60"}, {i % 2 == 0, "30"}};
        }
        if (i % 4 == 2) {
            g.wireLengthM = std::to_string(1 + i % 5);
            g.wireSection = "0.25";
        }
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
    QLineEdit* hours = nullptr;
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
    QAction* apri = p.window->findChild<QAction*>("actApri");
    if (!apri)
        return failed("the planner has no Apri");
    for (int i = 0; i < times; ++i) {
        p.window->document()->reset(Plan{});
        settle();
        bool opened = false;
        const double ms = untilRepainted(p.window, [&] { opened = p.window->openFile(p.path); });
        if (!opened || ms < 0)
            return failed("the plan file was not opened and painted");
        say("open_ms", ms);
        // The same through Apri, its dialog answered with the file.
        p.window->document()->reset(Plan{});
        settle();
        const double dialog = untilRepainted(p.window, [&] { apri->trigger(); },
                                             [&] { return !p.window->plan().groups.empty(); });
        if (dialog < 0 || p.window->plan().groups.empty())
            return failed("Apri did not open the plan");
        say("dialog_ms", dialog);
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

// One key replacing the last digit of a box, two values in turn.
int keystrokes(Planner& p, QLineEdit* box, const char* figure, std::pair<char, char> digits,
               const std::function<std::string()>& value, int times)
{
    for (int i = 0; i < times; ++i) {
        const char digit = i % 2 == 0 ? digits.first : digits.second;
        const std::string expected = box->text().left(box->text().size() - 1).toStdString() + digit;
        box->setFocus();
        box->setSelection(int(box->text().size()) - 1, 1);
        if (!waitActive(*p.window))
            return failed("the planner did not become active");
        settle();
        const double ms = untilRepainted(p.window, [&] { pressKey(*p.window, Qt::Key(Qt::Key_0 + (digit - '0'))); });
        if (ms < 0 || value() != expected)
            return failed("the key did not reach its box");
        say(figure, ms);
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
    p.hours = p.window ? p.window->findChild<QLineEdit*>("txtOre") : nullptr;
    if (!p.table || !p.voltage || !p.hours)
        return failed("the planner has no table, voltage or hours box");
    answerDialogs(p);
    int status = openings(p, times);
    if (status == 0)
        status = editsAndUndos(p, times);
    if (status == 0)
        status = keystrokes(p, p.voltage, "key_ms", {'3', '2'},
                            [&] { return p.window->plan().supply.voltage; }, times);
    if (status == 0)
        status = keystrokes(p, p.hours, "hours_ms", {'5', '4'}, [&] { return p.window->plan().eveningHours; },
                            times);
    if (status == 0)
        status = pdfs(p, std::min(times, 3));
    std::fflush(stdout);
    return status;
}

int writePlannedFile(int groups, const char* path)
{
    if (groups < 1 || groups > int(maxGroups))
        return 2;
    return writePlanFile(QString::fromLocal8Bit(path), variedPlan(groups)).isEmpty() ? 0
                                                                                      : failed("the plan was not written");
}

// As the program starts with a plan on its command line: the calculator,
// then its planner with the file (app/plans.cpp).
int runPlannerStart(Form1& calculator, const char* path)
{
    if (!showPainted(calculator))
        return failed("the calculator was not painted");
    Form4* planner = calculator.openPlanner();
    if (!planner || !planner->openFile(QString::fromLocal8Bit(path)) || !showPainted(*planner))
        return failed("the planner was not painted with its plan");
    say("painted_ns", static_cast<double>(Clock::now().time_since_epoch() / std::chrono::nanoseconds(1)));
    std::fflush(stdout);
    return 0;
}
