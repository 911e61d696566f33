#include "ui/planner/cyclechart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "core/planner/plan_result.h"
#include "ui/shared/colours.h"
#include "ui/shared/utf8.h"

namespace {

struct Segment {
    QString name;
    QString share;         // as typed, with " %"
    QString length;        // its time in the cycle, "" while the core has none
    double weight = 0;     // of the width
    double current = 0;    // amperes
    QString currentText;
    std::vector<int> groupsOn;
};

// The core's phases, or the plan's with no current while it has none.
std::vector<Segment> segmentsOf(const Plan& plan, const CycleResult& cycle)
{
    std::vector<Segment> segments;
    const bool computed = cycle.phases.size() == plan.phases.size();
    for (std::size_t i = 0; i < plan.phases.size(); ++i) {
        Segment s;
        s.name = qtext(plan.phases[i].name);
        s.share = qtext(plan.phases[i].sharePercent) + QStringLiteral("\u00a0%");
        if (computed) {
            const PhaseLoad& load = cycle.phases[i];
            s.weight = load.share;
            s.current = load.current;
            s.currentText = qtext(load.currentText);
            s.groupsOn = load.groupsOn;
            s.length = qtext(load.lengthText);
        } else {
            s.weight = readPlanNumber(plan.phases[i].sharePercent);
        }
        if (!(s.weight > 0) || !std::isfinite(s.weight))
            s.weight = 0;
        if (!std::isfinite(s.current) || s.current < 0)
            s.current = 0;
        segments.push_back(std::move(s));
    }
    // Shares that are all zero or blank still show every phase, alike.
    const bool none = std::all_of(segments.begin(), segments.end(), [](const Segment& s) { return s.weight <= 0; });
    for (Segment& s : segments)
        if (none)
            s.weight = 1;
    return segments;
}

// A lit group's mark: the colour of its LEDs as they look, grey for a load
// that gives no light.
QColor markColour(const Group& group)
{
    if (!groupKindInfo(group.kind).lit)
        return QColor(128, 128, 128);
    switch (group.colour) {
    case LedColour::Rosso: return QColor(220, 30, 30);
    case LedColour::Arancione: return QColor(245, 130, 20);
    case LedColour::Giallo: return QColor(240, 210, 0);
    case LedColour::Verde: return QColor(30, 170, 60);
    case LedColour::Blu: return QColor(40, 90, 230);
    case LedColour::Bianco: return QColor(250, 250, 250);
    case LedColour::BiancoCaldo: return QColor(255, 222, 160);
    case LedColour::UV: return QColor(140, 60, 220);
    case LedColour::Altro: return QColor(128, 128, 128);
    }
    return QColor(128, 128, 128);
}

QFont bolder(const QFont& font)
{
    QFont f = font;
    f.setBold(true);
    return f;
}

}  // namespace

CycleChartStyle cycleChartStyle(const QWidget& widget)
{
    const QPalette& p = widget.palette();
    CycleChartStyle s;
    s.font = widget.font();
    s.background = p.color(QPalette::Base);
    s.text = p.color(QPalette::Text);
    s.bar = p.color(QPalette::Highlight);
    // The worst phase in the text's own colour mixed into the highlight:
    // apart from the others in light and dark themes alike.
    const QColor a = s.bar;
    const QColor b = s.text;
    s.worstBar = QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
    s.line = colours::lineOn(p.color(QPalette::Mid), s.background);
    return s;
}

void paintCycleChart(QPainter& painter, const QRectF& rect, const Plan& plan, const CycleResult& cycle,
                     const CycleChartStyle& style)
{
    painter.save();
    painter.fillRect(rect, style.background);
    const std::vector<Segment> segments = segmentsOf(plan, cycle);
    const QFont bold = bolder(style.font);
    const QFontMetricsF fm(style.font, painter.device());
    const QFontMetricsF fb(bold, painter.device());
    const double line = fm.height();
    const double pad = std::max(2.0, std::round(line / 5));
    const double ruleWidth = std::max(1.0, std::round(line / 14));
    const double markSize = std::max(4.0, std::round(line * 0.55));
    if (segments.empty()) {
        painter.setPen(style.text);
        painter.setFont(style.font);
        painter.drawText(rect, Qt::AlignCenter, QStringLiteral("Nessuna fase nel ciclo"));
        painter.restore();
        return;
    }
    double total = 0;
    double most = 0;
    for (const Segment& s : segments) {
        total += s.weight;
        most = std::max(most, s.current);
    }
    // Above: the name and share; the bars; below: the marks of lit groups.
    const double top = rect.top() + pad + line * 2;
    const double bottom = rect.bottom() - pad - markSize - pad;
    const double barRoom = std::max(0.0, bottom - top - line);
    double x = rect.left();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        const double right = i + 1 == segments.size() ? rect.right() : x + rect.width() * s.weight / total;
        const double left = std::round(x);
        const double width = std::round(right) - left;
        const double inner = std::max(0.0, width - 2 * pad);
        painter.setPen(style.text);
        painter.setFont(bold);
        painter.drawText(QRectF(left + pad, rect.top() + pad, inner, line), Qt::AlignLeft | Qt::AlignTop,
                         fb.elidedText(s.name, Qt::ElideRight, inner));
        painter.setFont(style.font);
        // Its time beside its share where both fit, never cut.
        const QString withLength = s.share + QStringLiteral(" · ") + s.length;
        const QString share = !s.length.isEmpty() && fm.horizontalAdvance(withLength) <= inner ? withLength : s.share;
        painter.drawText(QRectF(left + pad, rect.top() + pad + line, inner, line), Qt::AlignLeft | Qt::AlignTop,
                         fm.elidedText(share, Qt::ElideRight, inner));
        // Whole pixels, so the bars' edges are sharp and can be measured.
        const double height = most > 0 ? std::round(barRoom * s.current / most) : 0;
        const QRectF bar(left + pad, bottom - height, std::max(1.0, inner), height);
        if (height > 0)
            painter.fillRect(bar, int(i) == cycle.worst ? style.worstBar : style.bar);
        if (!s.currentText.isEmpty()) {
            painter.setPen(style.text);
            painter.drawText(QRectF(left + pad, bottom - height - line, inner, line),
                             Qt::AlignHCenter | Qt::AlignBottom, fm.elidedText(s.currentText, Qt::ElideRight, inner));
        }
        // One mark per lit group, as many as fit; the rest are counted.
        const double step = markSize + std::max(1.0, std::round(pad / 2));
        const int fit = std::max(0, int((inner + step - markSize) / step));
        const int count = int(s.groupsOn.size());
        const int drawn = count > fit ? std::max(0, fit - 2) : count;
        double mx = left + pad;
        const double my = bottom + pad;
        for (int k = 0; k < drawn; ++k) {
            const int g = s.groupsOn[std::size_t(k)];
            const QColor c = g >= 0 && std::size_t(g) < plan.groups.size() ? markColour(plan.groups[std::size_t(g)])
                                                                          : QColor(128, 128, 128);
            painter.fillRect(QRectF(mx, my, markSize, markSize), style.line);
            painter.fillRect(QRectF(mx + 1, my + 1, markSize - 2, markSize - 2), c);
            mx += step;
        }
        if (drawn < count) {
            painter.setPen(style.text);
            painter.setFont(style.font);
            painter.drawText(QRectF(mx, my - (line - markSize) / 2, left + width - mx, line),
                             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("+%1").arg(count - drawn));
        }
        if (i > 0)
            painter.fillRect(QRectF(left, rect.top(), ruleWidth, rect.height()), style.line);
        x = right;
    }
    painter.fillRect(QRectF(rect.left(), bottom, rect.width(), ruleWidth), style.line);
    painter.restore();
}

QString cycleChartDescription(const Plan& plan, const CycleResult& cycle)
{
    const std::vector<Segment> segments = segmentsOf(plan, cycle);
    if (segments.empty())
        return QStringLiteral("Nessuna fase nel ciclo.");
    QStringList parts;
    const QString length = cycle.lengthText.empty() ? QString() : QStringLiteral(" in ") + qtext(cycle.lengthText);
    parts << (segments.size() == 1 ? QStringLiteral("Ciclo di una fase%1.").arg(length)
                                   : QStringLiteral("Ciclo di %1 fasi%2.").arg(segments.size()).arg(length));
    const bool computed = cycle.phases.size() == plan.phases.size();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        QString text = QStringLiteral("%1, %2").arg(s.name, s.share);
        if (!s.length.isEmpty())
            text += QStringLiteral(" (%1)").arg(s.length);
        if (computed) {
            const PhaseLoad& load = cycle.phases[i];
            text += QStringLiteral(": %1, %2; accesi: %3")
                        .arg(qtext(load.currentText), qtext(load.powerText), qtext(load.groupsText));
        }
        parts << text + QLatin1Char('.');
    }
    if (!cycle.worstText.empty())
        parts << qtext(cycle.worstText);
    return parts.join(QLatin1Char(' '));
}

CycleChart::CycleChart(QWidget* parent) : QWidget(parent)
{
    setObjectName("graCiclo");
    setAccessibleName(QStringLiteral("Grafico del ciclo"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    showCycle(plan_, cycle_);
}

void CycleChart::showCycle(const Plan& plan, const CycleResult& cycle)
{
    plan_.phases = plan.phases;
    plan_.groups = plan.groups;
    cycle_ = cycle;
    const QString description = cycleChartDescription(plan_, cycle_);
    if (accessibleDescription() != description)
        setAccessibleDescription(description);
    setToolTip(description);
    update();
}

// Two lines of text, the bars, the marks; as high as the totals' boxes and
// a few of their sentences, so that a sentence that comes or goes does not
// move the table above.
QSize CycleChart::sizeHint() const { return {fontMetrics().averageCharWidth() * 60, fontMetrics().height() * 7}; }

QSize CycleChart::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 30, fontMetrics().height() * 7};
}

void CycleChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintCycleChart(painter, QRectF(rect()), plan_, cycle_, cycleChartStyle(*this));
}
