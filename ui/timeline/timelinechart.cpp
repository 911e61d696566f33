/*
 * Paints one lighting cycle as a table: a row per group with its name on the left and its duty
 * curve against time on the right, under an optional axis of phases. timelineDrawing first turns a
 * timeline and its plan into traces and colours that match the rows by index, and timelineStyle
 * takes font and colours from a widget. paintTimeline then derives sizes from the font, draws the
 * axis and hands the requested rows to paintRow. Axis and rows map milliseconds to x over the same
 * plot edges and cycle, which keeps phases and curves aligned. The last functions put the same
 * timeline into words.
 */
#include "ui/timeline/timelinechart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "core/controller/board.h"
#include "ui/planner/cyclechart.h"
#include "ui/shared/colours.h"
#include "ui/shared/laidtext.h"
#include "ui/shared/utf8.h"

namespace {

// A share of 0 gives a and 1 gives b, channel by channel; the alpha of both is dropped, so the
// result is opaque.
QColor mixed(const QColor& a, const QColor& b, double share)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

QFont bolder(const QFont& font)
{
    QFont f = font;
    f.setBold(true);
    return f;
}

// A fifth of the line height in whole units, but at least 2: a line of 16 gives 3, a line of 8
// gives 2.
double padOf(double line) { return std::max(2.0, std::round(line / 5)); }

// Where a moment of the cycle falls across the plot.
struct Across {
    QRectF plot;
    double cycle;
    // With the plot at 200, 600 wide, and a cycle of 3000 ms, 1500 ms falls at 500. The cycle must
    // not be zero; the code that builds an Across raises it to at least 1.
    double x(double ms) const { return plot.left() + plot.width() * ms / cycle; }
};

// The index must be a valid row, but colours and traces may be shorter than the rows: a missing
// colour becomes grey and a missing trace leaves the row without a curve.
void paintRow(QPainter& p, const QRectF& row, const Across& across, const TimelineDrawing& d, std::size_t index,
              const TimelineStyle& style, const TimelineMetrics& m)
{
    const controller::TimelineRow& r = d.timeline.rows[index];
    const QFontMetricsF fm(style.font, p.device());
    const double line = fm.height();
    const double pad = padOf(line);
    const QColor colour = index < d.colours.size() ? d.colours[index] : QColor(128, 128, 128);

    // The name's column: the LEDs' colour, the name, the pins and the effect.
    const double swatch = std::round(line * 0.7);
    const QRectF mark(row.left() + pad, row.top() + pad + (line - swatch) / 2, swatch, swatch);
    p.fillRect(mark, style.line);
    // The inset fill leaves a rim of the line colour showing, so a swatch close to the background
    // still has an outline.
    p.fillRect(mark.adjusted(style.rule, style.rule, -style.rule, -style.rule), colour);
    const double textLeft = mark.right() + pad;
    const double textWidth = std::max(0.0, row.left() + m.label - pad - textLeft);
    p.setPen(style.text);
    drawElidedLine(p, QRectF(textLeft, row.top() + pad, textWidth, line), qtext(r.name), style.font);
    p.setPen(style.quiet);
    drawElidedLine(p, QRectF(textLeft, row.top() + pad + line, textWidth, line), rowDetail(r), style.font);

    // The phases behind the trace, the scene's fades lighter.
    const QRectF plot(across.plot.left(), row.top() + pad, across.plot.width(), row.height() - 2 * pad);
    const auto& phases = d.timeline.phases;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const double x0 = across.x(phases[i].startMs), x1 = across.x(phases[i].startMs + phases[i].lengthMs);
        // Every second phase is tinted, beginning with the second, so neighbours differ. The
        // fade's translucent fill goes on after the tint, which still shows through it.
        if (i % 2 == 1)
            p.fillRect(QRectF(x0, plot.top(), x1 - x0, plot.height()), style.phaseFill);
        if (phases.size() > 1 && phases[i].transitionMs > 0)
            p.fillRect(QRectF(x0, plot.top(), across.x(phases[i].startMs + phases[i].transitionMs) - x0, plot.height()),
                       style.fadeFill);
        if (i > 0)
            p.fillRect(QRectF(std::round(x0), plot.top(), style.rule, plot.height()), style.line);
    }
    p.fillRect(QRectF(plot.left(), std::round(plot.bottom()), plot.width(), style.rule), style.line);

    // Leaving here, after the baseline, keeps the name and phases of a row without a trace. Past
    // this point the trace has at least one point, which front() and back() below rely on.
    if (index >= d.traces.size() || d.traces[index].empty())
        return;
    const auto& trace = d.traces[index];
    // Duty 0 lies on the baseline and 255 at the top, with other values clamped to that range. In
    // a plot 50 high, duty 51 is drawn 10 above the bottom.
    const auto y = [&](int duty) { return plot.bottom() - plot.height() * std::clamp(duty, 0, 255) / 255.0; };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Intersecting keeps the clip set by paintTimeline. Replacing it would let a row scrolled
    // partly out of view paint its curve over the axis.
    p.setClipRect(plot, Qt::IntersectClip);
    const QColor ink = colours::readableOn(colour, style.background, colours::largeText);
    QPolygonF curve;
    curve.reserve(qsizetype(trace.size() + 2));
    for (const auto& t : trace)
        curve << QPointF(across.x(t.ms), y(t.duty));
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(colour, 130));
    // An effect's row fills the range it keeps the light in, its edges
    // thin; any other fills the light up to its line. (A dotted edge would
    // cost a frame's time at a dozen rows: each dot is a shape of its own.)
    if (std::any_of(trace.begin(), trace.end(), [](const controller::TracePoint& t) { return t.high > t.low; })) {
        QPolygonF high, low;
        for (const auto& t : trace) {
            high << QPointF(across.x(t.ms), y(t.high));
            low << QPointF(across.x(t.ms), y(t.low));
        }
        // The outline runs along the high edge from left to right and back along the low edge.
        // Adding the low points in forward order would make the polygon cross itself.
        QPolygonF band = high;
        for (auto point = low.rbegin(); point != low.rend(); ++point)
            band << *point;
        p.drawPolygon(band);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(withAlpha(ink, 150), style.lineWidth * 0.6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPolyline(high);
        p.drawPolyline(low);
    } else {
        QPolygonF area = curve;
        // The corners go bottom right first, then bottom left, so the outline closes down to the
        // baseline without crossing.
        area << QPointF(across.x(trace.back().ms), plot.bottom()) << QPointF(across.x(trace.front().ms), plot.bottom());
        p.drawPolygon(area);
    }
    p.setBrush(Qt::NoBrush);
    // The duty curve comes last in both cases, so neither the fill nor the thinner range edges
    // cover it.
    p.setPen(QPen(ink, style.lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPolyline(curve);
    p.restore();
}

}  // namespace

TimelineStyle timelineStyle(const QWidget& widget)
{
    const QPalette& pal = widget.palette();
    TimelineStyle s;
    s.font = widget.font();
    s.background = pal.color(QPalette::Base);
    s.text = pal.color(QPalette::Text);
    // Moving the text colour 35% towards the background costs contrast, so the result is passed
    // through readableOn against that same background.
    s.quiet = colours::readableOn(mixed(s.text, s.background, 0.35), s.background, colours::normalText);
    s.line = colours::lineOn(pal.color(QPalette::Mid), s.background);
    // Mixing from background towards text works for light and dark palettes alike: black on white
    // gives a faint grey, white on black a slightly lifted black.
    s.phaseFill = mixed(s.background, s.text, 0.06);
    s.fadeFill = withAlpha(pal.color(QPalette::Highlight), 40);
    s.lineWidth = 1.5;
    return s;
}

// The traces are worked out here once, so painting only has to read them. Traces and colours get
// one entry per row, in row order, because paintRow looks them up by the row's index.
TimelineDrawing timelineDrawing(controller::Timeline timeline, const Plan& plan)
{
    TimelineDrawing d;
    d.traces.reserve(timeline.rows.size());
    for (const controller::TimelineRow& r : timeline.rows) {
        d.traces.push_back(controller::traceOf(timeline.program, r.channel));
        // The sign is tested before the cast, since a negative group would turn into a huge index.
        // Rows with no matching plan group are grey.
        const bool known = r.planGroup >= 0 && std::size_t(r.planGroup) < plan.groups.size();
        d.colours.push_back(known ? markColour(plan.groups[std::size_t(r.planGroup)]) : QColor(128, 128, 128));
    }
    for (const auto& lit : timeline.alwaysLit)
        d.alwaysColours.push_back(std::size_t(lit.planGroup) < plan.groups.size()
                                      ? markColour(plan.groups[std::size_t(lit.planGroup)])
                                      : QColor(128, 128, 128));
    // The move has to come last, as the loops above still read the rows, the program and the lit
    // groups.
    d.timeline = std::move(timeline);
    return d;
}

// A line of 16 has a pad of 3, which makes the axis 38 high and each row 41.
TimelineMetrics timelineMetrics(const TimelineStyle& style, const QPaintDevice* device, double width)
{
    const QFontMetricsF fm(style.font, device);
    const double line = fm.height();
    const double pad = padOf(line);
    TimelineMetrics m;
    m.axis = 2 * line + 2 * pad;
    m.row = std::round(2 * line + 3 * pad);
    // Room for about 24 average characters, held between 18% and 32% of the width. At a width of
    // 1000, characters of 7 ask for 168 and get 180, while characters of 15 ask for 360 and get
    // 320.
    m.label = std::round(std::clamp(fm.averageCharWidth() * 24, width * 0.18, width * 0.32));
    return m;
}

// What the name column and a right-hand pad leave of the width, and at least 1 on a very narrow
// rectangle. The height is that of the whole rectangle, axis included.
QRectF timelinePlot(const TimelineStyle& style, const QPaintDevice* device, const QRectF& rect)
{
    const TimelineMetrics m = timelineMetrics(style, device, rect.width());
    const double pad = padOf(QFontMetricsF(style.font, device).height());
    return {rect.left() + m.label, rect.top(), std::max(1.0, rect.width() - m.label - pad), rect.height()};
}

// The plot given here is the axis strip. Its left edge and width must equal those used for the
// rows, or the phase marks will not meet the curves below.
void paintPhaseAxis(QPainter& p, const QRectF& plot, const controller::Timeline& timeline, const TimelineStyle& style)
{
    const QFont bold = bolder(style.font);
    const QFontMetricsF fm(style.font, p.device());
    const QFontMetricsF fb(bold, p.device());
    const double line = fm.height();
    const double pad = padOf(line);
    const Across across{plot, double(std::max<std::uint32_t>(1, timeline.program.cycleMs))};
    const auto& phases = timeline.phases;
    const double top = plot.top() + (plot.height() - 2 * line) / 2;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const double x0 = across.x(phases[i].startMs), x1 = across.x(phases[i].startMs + phases[i].lengthMs);
        if (i % 2 == 1)
            p.fillRect(QRectF(x0, plot.top(), x1 - x0, plot.height()), style.phaseFill);
        if (i > 0)
            p.fillRect(QRectF(std::round(x0), plot.top(), style.rule, plot.height()), style.line);
        const double inner = std::max(0.0, x1 - x0 - 2 * pad);
        p.setPen(style.text);
        p.setFont(bold);
        p.drawText(QRectF(x0 + pad, top, inner, line), Qt::AlignLeft | Qt::AlignVCenter,
                   fb.elidedText(qtext(phases[i].name), Qt::ElideRight, inner));
        p.setPen(style.quiet);
        p.setFont(style.font);
        const QString start = qtext(phases[i].startText);
        // The cycle's end on the right, where the last phase leaves it room.
        const bool last = i + 1 == phases.size();
        const QString end = qtext(timeline.cycleText);
        // Start and end share one line, so both must fit with three pads: texts of 30 and 40 with
        // a pad of 3 need 79.
        const bool endFits = last && fm.horizontalAdvance(start) + fm.horizontalAdvance(end) + 3 * pad <= inner;
        // Unlike the name, which is elided, the start time is drawn whole or left out.
        if (fm.horizontalAdvance(start) <= inner)
            p.drawText(QRectF(x0 + pad, top + line, inner, line), Qt::AlignLeft | Qt::AlignVCenter, start);
        if (endFits)
            p.drawText(QRectF(x0 + pad, top + line, inner, line), Qt::AlignRight | Qt::AlignVCenter, end);
    }
}

// The slice selects the part to draw: with or without the axis, from which row, how many rows, and
// how far they are shifted up.
void paintTimeline(QPainter& p, const QRectF& rect, const TimelineDrawing& d, const TimelineStyle& style,
                   const TimelineSlice& slice)
{
    p.save();
    p.fillRect(rect, style.background);
    const TimelineMetrics m = timelineMetrics(style, p.device(), rect.width());
    const QFontMetricsF fm(style.font, p.device());
    const double pad = padOf(fm.height());
    const Across across{timelinePlot(style, p.device(), rect),
                        double(std::max<std::uint32_t>(1, d.timeline.program.cycleMs))};
    double top = rect.top();
    if (slice.axis) {
        const QRectF axis(across.plot.left(), top, across.plot.width(), m.axis);
        paintPhaseAxis(p, axis, d.timeline, style);
        const double line = fm.height();
        const double textTop = top + (m.axis - 2 * line) / 2;
        const double width = m.label - 2 * pad;
        p.setPen(style.text);
        p.setFont(bolder(style.font));
        p.drawText(QRectF(rect.left() + pad, textTop, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Gruppo"));
        p.setPen(style.quiet);
        p.setFont(style.font);
        p.drawText(QRectF(rect.left() + pad, textTop + line, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(QStringLiteral("ciclo di %1").arg(qtext(d.timeline.cycleText)), Qt::ElideRight, width));
        top += m.axis;
        p.fillRect(QRectF(rect.left(), std::round(top - style.rule), rect.width(), style.rule), style.line);
    }
    // From here on painting is confined to the area below the axis, so a first row shifted up by
    // the offset is cut off there instead of covering it.
    p.setClipRect(QRectF(rect.left(), top, rect.width(), rect.bottom() - top), Qt::IntersectClip);
    double y = top - slice.offset;
    const int rows = int(d.timeline.rows.size());
    // The loop also ends at the first row starting below the rectangle, so a count larger than
    // what fits costs nothing. The end is reckoned from the slice's own first: -1 with a count of
    // 3 draws rows 0 and 1.
    for (int i = std::max(0, slice.first); i < rows && i < slice.first + slice.count && y < rect.bottom(); ++i) {
        paintRow(p, QRectF(rect.left(), y, rect.width(), m.row), across, d, std::size_t(i), style, m);
        y += m.row;
    }
    p.restore();
}

QString timelineDescription(const controller::Timeline& timeline)
{
    QStringList phases;
    for (const controller::PhaseMark& ph : timeline.phases)
        phases << QStringLiteral("%1 da %2").arg(qtext(ph.name), qtext(ph.startText));
    const qsizetype n = qsizetype(timeline.rows.size());
    // Passing the texts to a single arg call fills the places in one pass, so a percent sign and
    // digit inside a phase name is not taken for a place to fill.
    return QStringLiteral("Un ciclo di %1: %2. %3.")
        .arg(qtext(timeline.cycleText), phases.join(QStringLiteral(", ")),
             n == 1 ? QStringLiteral("Un gruppo") : QStringLiteral("%1 gruppi").arg(n));
}

// Outputs "A" with effect "B" read "A · B"; without an effect the separator is left out too.
QString rowDetail(const controller::TimelineRow& row)
{
    QString detail = row.outputs.empty() ? QStringLiteral("senza uscita") : qtext(row.outputs);
    if (!row.effect.empty())
        detail += QStringLiteral(" · ") + qtext(row.effect);
    return detail;
}

QString alwaysLitText(const controller::Timeline& timeline)
{
    QStringList names;
    for (const auto& lit : timeline.alwaysLit)
        names << qtext(lit.name);
    // With no such group the text is empty, not a sentence with an empty list.
    if (names.isEmpty())
        return {};
    return (names.size() == 1 ? QStringLiteral("Sempre acceso, senza un'uscita della scheda: %1.")
                              : QStringLiteral("Sempre accesi, senza un'uscita della scheda: %1."))
        .arg(names.join(QStringLiteral(", ")));
}
