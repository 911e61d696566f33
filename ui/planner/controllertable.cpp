#include "ui/planner/controllertable.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>

#include "core/planner/plan_result.h"
#include "ui/shared/utf8.h"

namespace {

const char* const titles[ControllerColumnCount] = {"Uscita", "Gruppo", "Fasi e luminosità", "Corrente", "Limite"};

}  // namespace

QString controllerColumnTitle(int column)
{
    return column >= 0 && column < ControllerColumnCount ? QString::fromUtf8(titles[column]) : QString();
}

QString overLimitMark() { return QStringLiteral("oltre il limite"); }

std::vector<ControllerLine> controllerLines(const Plan& plan, const PlanResult& result)
{
    std::vector<ControllerLine> lines;
    for (const ControllerRow& row : result.controller) {
        if (row.group < 0 || std::size_t(row.group) >= plan.groups.size())
            continue;
        const QString name = qtext(plan.groups[std::size_t(row.group)].name).trimmed();
        lines.push_back({row.output.empty() ? QStringLiteral("—") : qtext(row.output),
                         name.isEmpty() ? QStringLiteral("Gruppo %1").arg(row.group + 1) : name,
                         qtext(row.phasesText), qtext(row.currentText), qtext(row.limitText), row.overLimit});
    }
    return lines;
}

ControllerView::ControllerView(QWidget* parent) : QTableWidget(0, ControllerColumnCount, parent)
{
    setObjectName("grdControllore");
    QStringList headers;
    for (int c = 0; c < ControllerColumnCount; ++c)
        headers << controllerColumnTitle(c);
    setHorizontalHeaderLabels(headers);
    setAccessibleName(QStringLiteral("Tabella del controllore"));
    setAccessibleDescription(QStringLiteral(
        "Una riga per gruppo: l'uscita, le fasi in cui è acceso con la luminosità, la corrente dell'uscita e il suo limite"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // Fitted once a plan is shown, to its first hundred rows: a section fitted to
    // its contents measured all of a long plan's rows at every cell set.
    for (int c : {Uscita, Gruppo, CorrenteUscita, Limite})
        horizontalHeader()->setSectionResizeMode(c, QHeaderView::Interactive);
    horizontalHeader()->setSectionResizeMode(FasiLuce, QHeaderView::Stretch);
    horizontalHeader()->setResizeContentsPrecision(100);
}

void ControllerView::showPlan(const Plan& plan, const PlanResult& result)
{
    const std::vector<ControllerLine> lines = controllerLines(plan, result);
    setUpdatesEnabled(false);
    setRowCount(int(lines.size()));
    for (std::size_t r = 0; r < lines.size(); ++r) {
        const ControllerLine& l = lines[r];
        QString limit = l.limit;
        if (l.overLimit)
            limit = limit.isEmpty() ? overLimitMark() : QStringLiteral("%1: %2").arg(overLimitMark(), limit);
        const QString texts[ControllerColumnCount] = {l.output, l.group, l.phases, l.current, limit};
        for (int c = 0; c < ControllerColumnCount; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(c == CorrenteUscita ? (Qt::AlignRight | Qt::AlignVCenter)
                                                       : (Qt::AlignLeft | Qt::AlignVCenter));
            if (c == Limite && l.overLimit)
                item->setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
            setItem(int(r), c, item);
        }
    }
    for (int c : {Uscita, Gruppo, CorrenteUscita, Limite})
        resizeColumnToContents(c);
    setUpdatesEnabled(true);
}
