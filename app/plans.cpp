#include "app/plans.h"

#include <QFileInfo>
#include <QPoint>

#include "ui/calculator/form1.h"
#include "ui/planner/form4.h"
#include "ui/planner/plandocument.h"
#include "ui/planner/planfile.h"
#include "ui/planner/planpage.h"
#include "ui/planner/sketchfile.h"
#include "ui/shared/utf8.h"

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
    PlanDocument document(italianComma());
    document.reset(*read.plan, plan, read.stamp);
    return {savePlanPdf(pdf, document.plan(), document.result(), document.shoppingList(), document.decimalSeparator(),
                        pageLabel(document.filePath()), document.drawerChoices()),
            read.notices};
}

SketchWritten writePlanSketch(const QString& folder, const QString& plan)
{
    PlanFileRead read = readPlanFile(plan);
    if (!read.plan)
        return {read.error, {}, {}};
    PlanDocument document(italianComma());
    document.reset(*read.plan, plan, read.stamp);
    const SketchSaved saved = saveSketch(folder, document.plan(), document.result(), document.decimalSeparator(),
                                         QFileInfo(plan).completeBaseName());
    return {saved.error, read.notices, saved.path};
}
