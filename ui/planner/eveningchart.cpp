#include "ui/planner/eveningchart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/shared/figures.h"
#include "core/planner/plan_result.h"
#include "core/shared/numtext.h"
#include "ui/shared/colours.h"
#include "ui/shared/utf8.h"

namespace {

// The points that can be drawn: finite, in time order, light within 0..1.
std::vector<EveningPoint> drawable(const EveningResult& evening)
{
    std::vector<EveningPoint> points;
    if (!evening.present)
        return points;
    for (EveningPoint p : evening.points) {
        if (!std::isfinite(p.hours) || !std::isfinite(p.light) || p.hours < 0)
            continue;
        if (!points.empty() && p.hours < points.back().hours)
            continue;
        p.light = std::clamp(p.light, 0.0, 1.0);
        points.push_back(p);
    }
    if (points.size() < 2 || !(points.back().hours > 0))
        points.clear();
    return points;
}

std::optional<double> finiteHours(const std::optional<double>& hours)
{
    return hours && std::isfinite(*hours) && *hours >= 0 ? hours : std::nullopt;
}

// 1, 2 or 5 times a power of ten: the smallest that cuts `span` into at
// most `most` steps.
double niceStep(double span, int most)
{
    const double rough = span / std::max(1, most);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough)
            return m * power;
    return 10 * power;
}

QString hoursLabel(double hours, const QString& separator)
{
    return qtext(figures::hours(hours, separator.toStdString())) + QStringLiteral("\u00a0h");
}

// Where the plot's lengths fall in the rectangle.
struct Frame {
    double left = 0, right = 0, top = 0, bottom = 0, hours = 1;
    double x(double h) const { return left + (right - left) * h / hours; }
    double y(double light) const { return bottom - (bottom - top) * std::clamp(light, 0.0, 1.0); }
};

// A mark's label beside its line: on the side asked for where it fits
// there, else on the other.
QRectF labelBeside(const QFontMetricsF& fm, const QString& text, double x, double gap, const QRectF& row, bool right)
{
    const double width = fm.horizontalAdvance(text);
    const QRectF after(x + gap, row.top(), width, row.height());
    const QRectF before(x - gap - width, row.top(), width, row.height());
    if (right)
        return after.right() <= row.right() ? after : before;
    return before.left() >= row.left() ? before : after;
}

}  // namespace

EveningChartStyle eveningChartStyle(const QWidget& widget)
{
    const QPalette& p = widget.palette();
    EveningChartStyle s;
    s.font = widget.font();
    s.background = p.color(QPalette::Base);
    s.text = p.color(QPalette::Text);
    s.fill = p.color(QPalette::Highlight);
    // The half-light level crosses the light's area and the empty base
    // beside it: lighter than a dark theme's base, darker than a light one's.
    s.line = colours::readableOn(p.color(QPalette::Mid), s.background, 2.0);
    return s;
}

void paintEveningChart(QPainter& painter, const QRectF& rect, const EveningResult& evening, double eveningHours,
                       const EveningChartStyle& style, const QString& decimalSeparator)
{
    painter.save();
    painter.fillRect(rect, style.background);
    const std::vector<EveningPoint> points = drawable(evening);
    if (points.empty()) {
        painter.restore();
        return;
    }
    const auto half = finiteHours(evening.halfLightHours);
    const auto out = finiteHours(evening.outHours);
    double last = points.back().hours;
    for (const auto& mark : {half, out})
        if (mark)
            last = std::max(last, *mark);

    const QFontMetricsF fm(style.font, painter.device());
    const double line = fm.height();
    const double pad = std::max(2.0, std::round(line / 5));
    const double ruleWidth = std::max(1.0, std::round(line / 14));
    const double tick = std::max(3.0, std::round(line / 3));
    Frame f;
    f.left = std::round(rect.left() + pad * 2 + fm.horizontalAdvance(QStringLiteral("100\u00a0%")));
    f.top = std::round(rect.top() + pad + line);
    f.bottom = std::round(rect.bottom() - pad - line - tick);
    const QString widest = hoursLabel(std::ceil(last), decimalSeparator);
    f.right = std::round(rect.right() - pad - fm.horizontalAdvance(widest) / 2);
    if (f.right - f.left < line * 2 || f.bottom - f.top < line) {
        painter.restore();
        return;
    }
    const int fit = int((f.right - f.left) / (fm.horizontalAdvance(widest) + line * 1.5));
    const double step = niceStep(last, std::max(1, fit));
    f.hours = std::max(step, std::ceil(last / step - 1e-9) * step);

    painter.setFont(style.font);
    // The light's area, then the curve on its edge.
    QPolygonF curve;
    for (const EveningPoint& p : points)
        curve << QPointF(f.x(p.hours), f.y(p.light));
    QPolygonF area = curve;
    area << QPointF(curve.back().x(), f.bottom) << QPointF(curve.front().x(), f.bottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.fill);
    painter.drawPolygon(area);
    painter.fillRect(QRectF(f.left, std::round(f.y(0.5)), f.right - f.left, ruleWidth), style.line);
    QPen pen(style.text, std::max(1.5, std::round(line / 8)));
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(curve);

    // The axes in whole pixels, the light's levels at the left, the hours below.
    painter.fillRect(QRectF(f.left - ruleWidth, f.top, ruleWidth, f.bottom - f.top + ruleWidth), style.text);
    painter.fillRect(QRectF(f.left - ruleWidth, f.bottom, f.right - f.left + ruleWidth, ruleWidth), style.text);
    painter.setPen(style.text);
    for (const double level : {1.0, 0.5, 0.0}) {
        const QString text = QStringLiteral("%1\u00a0%").arg(std::lround(level * 100));
        painter.drawText(QRectF(rect.left(), f.y(level) - line / 2, f.left - rect.left() - pad, line),
                         Qt::AlignRight | Qt::AlignVCenter, text);
    }
    for (int k = 0; k * step <= f.hours + step * 1e-6; ++k) {
        const double x = std::round(f.x(k * step));
        painter.fillRect(QRectF(x, f.bottom, ruleWidth, tick), style.text);
        const QString text = hoursLabel(k * step, decimalSeparator);
        const double width = fm.horizontalAdvance(text);
        painter.drawText(QRectF(x - width / 2, f.bottom + tick, width, line), Qt::AlignCenter, text);
    }
    // An evening's end is a short tick up from the axis, where they stand apart.
    if (eveningHours > 0 && std::isfinite(eveningHours) && f.x(eveningHours) - f.left >= 4)
        for (double h = eveningHours; h < f.hours; h += eveningHours)
            painter.fillRect(QRectF(std::round(f.x(h)), f.bottom - tick, ruleWidth, tick), style.text);

    // The half-light and out hours: an upright dashed line each, named above.
    QPen dashed(style.text, ruleWidth, Qt::DashLine);
    const QRectF labels(rect.left() + pad, rect.top() + pad, rect.width() - 2 * pad, line);
    QRectF taken;
    struct Mark {
        std::optional<double> hours;
        QString name;
        bool right;  // its label's side
    };
    // Marks closer than a line of text are one, named once: two dashed
    // lines side by side would leave room for one name only.
    const bool together = half && out && std::abs(f.x(*half) - f.x(*out)) < line;
    // A power bank keeps full light until it switches off: its half-light
    // hour is the hour it goes out, and the mark is only that.
    double before = 1;
    for (const EveningPoint& p : points)
        if (half && p.hours < *half)
            before = p.light;
    const bool halved = before < 0.6;
    // A battery that reaches its end still lighting the scene dimly is
    // empty, not out; a power bank at full light switches itself off.
    const double lastLight = points.empty() ? 0 : points.back().light;
    const QString end = lastLight >= 0.05 && lastLight < 0.95 ? QStringLiteral("scarica") : QStringLiteral("spenta");
    const QString outName = together && halved ? QStringLiteral("metà luce e ") + end : end;
    const Mark marks[] = {{out, outName, true},
                          {together ? std::nullopt : half, QStringLiteral("metà luce"), false}};
    for (const Mark& m : marks) {
        if (!m.hours)
            continue;
        const double x = std::round(f.x(*m.hours));
        painter.setPen(dashed);
        painter.drawLine(QPointF(x, f.top), QPointF(x, f.bottom));
        const QRectF at = labelBeside(fm, m.name, x, pad, labels, m.right);
        if (taken.isValid() && at.intersects(taken.adjusted(-pad, 0, pad, 0)))
            continue;
        painter.setPen(style.text);
        painter.drawText(at, Qt::AlignLeft | Qt::AlignVCenter, m.name);
        taken = at;
    }
    painter.restore();
}

QString eveningChartDescription(const EveningResult& evening)
{
    if (!evening.present)
        return QStringLiteral("Nessuna stima della sera: l'alimentazione non è una batteria.");
    QStringList parts;
    for (const std::string& s : {evening.text, evening.note})
        if (!s.empty())
            parts << qtext(s);
    return parts.join(QLatin1Char(' '));
}

EveningChart::EveningChart(QWidget* parent) : QWidget(parent)
{
    setObjectName("graSera");
    setAccessibleName(QStringLiteral("Grafico della sera a batteria"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    showEvening(evening_, 0, QStringLiteral(","));
}

void EveningChart::showEvening(const EveningResult& evening, double eveningHours, const QString& decimalSeparator)
{
    evening_ = evening;
    eveningHours_ = eveningHours;
    separator_ = decimalSeparator;
    const QString description = eveningChartDescription(evening_);
    if (accessibleDescription() != description)
        setAccessibleDescription(description);
    setToolTip(description);
    update();
}

// As high as the cycle's picture beside it, and wide enough for a few
// hours' labels and the evenings' ticks apart.
QSize EveningChart::sizeHint() const { return {fontMetrics().averageCharWidth() * 60, fontMetrics().height() * 7}; }

QSize EveningChart::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 42, fontMetrics().height() * 7};
}

void EveningChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintEveningChart(painter, QRectF(rect()), evening_, eveningHours_, eveningChartStyle(*this), separator_);
}
