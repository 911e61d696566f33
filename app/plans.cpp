#include "app/plans.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPoint>
#include <QSaveFile>

#include "core/controller/program.h"
#include "core/controller/sketch.h"

#include "ui/calculator/form1.h"
#include "ui/planner/form4.h"
#include "ui/planner/plandocument.h"
#include "ui/planner/planfile.h"
#include "ui/planner/planpage.h"

std::vector<QPointer<Form4>> openPlans(Form1& calculator, const QStringList& plans)
{
    std::vector<QPointer<Form4>> others;
    // About the height of a title bar, as desktops cascade windows.
    constexpr int step = 32;
    for (qsizetype i = 0; i < plans.size(); ++i) {
        Form4* window = nullptr;
        if (i == 0) {
            window = calculator.openPlanner();
        } else {
            window = new Form4;
            window->show();
            window->move(window->pos() + QPoint(step, step) * static_cast<int>(i));
            others.emplace_back(window);
        }
        window->openFile(plans.at(i));
    }
    return others;
}

PdfWritten writePlanPdf(const QString& pdf, const QString& plan)
{
    PlanFileRead read = readPlanFile(plan);
    if (!read.plan)
        return {read.error, {}};
    PlanDocument document(QLocale().decimalPoint());
    document.reset(*read.plan, plan, read.stamp);
    return {savePlanPdf(pdf, document.plan(), document.result(), document.shoppingList(), document.decimalSeparator(),
                        pageLabel(document.filePath())),
            read.notices};
}

SketchWritten writePlanSketch(const QString& folder, const QString& plan)
{
    PlanFileRead read = readPlanFile(plan);
    if (!read.plan)
        return {read.error, {}, {}};
    PlanDocument document(QLocale().decimalPoint());
    document.reset(*read.plan, plan, read.stamp);
    const std::string sep = document.decimalSeparator().toStdString();
    const controller::ControllerInput input = controller::controllerInput(document.plan(), document.result());
    const controller::Program program = controller::buildProgram(input, sep);
    const std::string name = QFileInfo(plan).completeBaseName().toStdString();
    const controller::Sketch sketch = controller::exportSketch(input, program, name);
    if (!sketch.error.empty())
        return {QStringLiteral("Lo sketch non si può scrivere: %1")
                    .arg(QString::fromStdString(sketch.error).replace(QLatin1Char('\n'), QLatin1Char(' '))),
                read.notices, {}};
    const QString dir = QDir(folder).filePath(QString::fromStdString(sketch.folder));
    const QString path = QDir(dir).filePath(QString::fromStdString(sketch.fileName));
    QSaveFile file(path);
    if (!QDir().mkpath(dir) || !file.open(QIODevice::WriteOnly) ||
        file.write(sketch.text.data(), static_cast<qint64>(sketch.text.size())) !=
            static_cast<qint64>(sketch.text.size()) ||
        !file.commit())
        return {QStringLiteral("Lo sketch non si può scrivere in «%1»: %2")
                    .arg(QDir::toNativeSeparators(path), file.errorString().isEmpty() ? QStringLiteral("la cartella non si crea")
                                                                                      : file.errorString()),
                read.notices, {}};
    return {{}, read.notices, path};
}
