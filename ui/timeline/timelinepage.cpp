#include "ui/timeline/timelinepage.h"

#include <QPainter>
#include <memory>

#include "ui/timeline/timelinechart.h"

namespace {

TimelineStyle paperStyle(const QFont& font, double pxPerMm)
{
    TimelineStyle s;
    s.font = font;
    s.text = QColor(0, 0, 0);
    s.quiet = QColor(85, 85, 85);
    s.background = Qt::white;
    s.line = QColor(150, 150, 150);
    s.phaseFill = QColor(243, 243, 243);
    s.fadeFill = QColor(40, 90, 200, 36);
    s.lineWidth = pxPerMm * 0.35;
    s.rule = std::max(1.0, pxPerMm * 0.15);
    return s;
}

}  // namespace

std::optional<TimelineOnPaper> timelineOnPaper(const Plan& plan, const PlanResult& result, std::string_view sep,
                                               const QFont& font, const QPaintDevice* device, double pxPerMm)
{
    auto drawing = std::make_shared<const TimelineDrawing>(
        timelineDrawing(controller::timelineOf(plan, result, sep), plan));
    if (drawing->timeline.rows.empty())
        return std::nullopt;
    const TimelineStyle style = paperStyle(font, pxPerMm);
    const TimelineMetrics m = timelineMetrics(style, device, 0);
    TimelineOnPaper paper;
    paper.note = QStringLiteral(
        "Ogni riga è la luce di un gruppo lungo un ciclo, da spenta (in basso) a piena (in alto): le rampe sono "
        "le dissolvenze, le zone velate all'inizio di ogni fase quelle della scena, i gradini le accensioni e gli "
        "spegnimenti; per un fuoco o per le stelle la fascia tra le due righe sottili è dove la luce tremola "
        "o brilla.");
    if (const QString always = alwaysLitText(drawing->timeline); !always.isEmpty())
        paper.note += QLatin1Char(' ') + always;
    paper.axis = {m.axis, [drawing, style](QPainter& p, const QRectF& r) {
                      paintTimeline(p, r, *drawing, style, {true, 0, 0, 0});
                  }};
    for (int i = 0; i < int(drawing->timeline.rows.size()); ++i)
        paper.rows.push_back({m.row, [drawing, style, i](QPainter& p, const QRectF& r) {
                                  paintTimeline(p, r, *drawing, style, {false, i, 1, 0});
                              }});
    return paper;
}
