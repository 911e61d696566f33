#include "ui/timeline/timelinepanel.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <cmath>

#include "core/controller/timeline.h"
#include "ui/shared/utf8.h"

namespace {

const QString nothingToShow = QStringLiteral(
    "Nessun gruppo segue il ciclo né ha un'uscita della scheda: qui si vede ciascuno accendersi e spegnersi "
    "lungo il ciclo, appena un gruppo è acceso solo in alcune fasi.");

}  // namespace

TimelinePanel::TimelinePanel(PlanDocument* document, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document)
{
    setObjectName("graLineaTempo");
    setAccessibleName(QStringLiteral("Linea del tempo"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    connect(document_, &PlanDocument::changed, this, [this] { freshness_.changed(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

void TimelinePanel::refresh()
{
    const Plan& plan = document_->plan();
    drawing_ = timelineDrawing(controller::timelineOf(plan, document_->result(), document_->decimalSeparator().toStdString()),
                               plan);
    QString description = (drawing_.timeline.rows.empty() ? nothingToShow : timelineDescription(drawing_.timeline)) +
                          QLatin1Char(' ') + alwaysLitText(drawing_.timeline);
    description = description.trimmed();
    if (accessibleDescription() != description)
        setAccessibleDescription(description);
    updateScrollBar();
    viewport()->update();
}

void TimelinePanel::updateScrollBar()
{
    const TimelineMetrics m = timelineMetrics(timelineStyle(*this), viewport(), viewport()->width());
    const int rows = int(drawing_.timeline.rows.size());
    const int room = std::max(0, viewport()->height() - int(m.axis));
    const int note = alwaysLitText(drawing_.timeline).isEmpty() ? 0 : int(std::ceil(fontMetrics().height() * 1.5));
    const int whole = int(std::ceil(rows * m.row)) + note;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, whole - room));
    bar->setSingleStep(int(m.row));
    bar->setPageStep(std::max(int(m.row), room));
}

QPointF TimelinePanel::placeOf(int row, std::uint32_t ms) const
{
    const TimelineStyle style = timelineStyle(*this);
    const TimelineMetrics m = timelineMetrics(style, viewport(), viewport()->width());
    const QRectF plot = timelinePlot(style, viewport(), QRectF(viewport()->rect()));
    const double cycle = std::max<std::uint32_t>(1, drawing_.timeline.program.cycleMs);
    return {plot.left() + plot.width() * ms / cycle, m.axis + m.row * (row + 0.5) - verticalScrollBar()->value()};
}

int TimelinePanel::rowAt(QPoint point) const
{
    const TimelineMetrics m = timelineMetrics(timelineStyle(*this), viewport(), viewport()->width());
    if (point.y() < m.axis)
        return -1;
    const int row = int((point.y() - m.axis + verticalScrollBar()->value()) / m.row);
    return row < int(drawing_.timeline.rows.size()) ? row : -1;
}

QSize TimelinePanel::sizeHint() const { return {fontMetrics().averageCharWidth() * 90, fontMetrics().height() * 12}; }

QSize TimelinePanel::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 40, fontMetrics().height() * 6};
}

void TimelinePanel::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const TimelineStyle style = timelineStyle(*this);
    const QRectF area(viewport()->rect());
    if (drawing_.timeline.rows.empty()) {
        p.fillRect(area, style.background);
        p.setPen(style.quiet);
        p.setFont(style.font);
        const int margin = fontMetrics().height();
        const QString always = alwaysLitText(drawing_.timeline);
        p.drawText(area.adjusted(margin, margin, -margin, -margin), Qt::AlignCenter | Qt::TextWordWrap,
                   always.isEmpty() ? nothingToShow : nothingToShow + QLatin1Char('\n') + always);
        return;
    }
    const TimelineMetrics m = timelineMetrics(style, viewport(), area.width());
    const int scrolled = verticalScrollBar()->value();
    const int first = int(scrolled / m.row);
    const int count = int((area.height() - m.axis) / m.row) + 2;
    paintTimeline(p, area, drawing_, style, {true, first, count, scrolled - first * m.row});
    // Under the last row, where the groups lit always are named.
    const double below = m.axis + drawing_.timeline.rows.size() * m.row - scrolled;
    const QString always = alwaysLitText(drawing_.timeline);
    if (!always.isEmpty() && below < area.height()) {
        const QFontMetricsF fm(style.font, viewport());
        const double pad = std::max(2.0, std::round(fm.height() / 5));
        p.setClipRect(QRectF(0, m.axis, area.width(), area.height() - m.axis));
        p.setPen(style.quiet);
        p.setFont(style.font);
        const QRectF line(pad, below + fm.height() * 0.25, area.width() - 2 * pad, fm.height());
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(always, Qt::ElideRight, line.width()));
    }
}

void TimelinePanel::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

bool TimelinePanel::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        if (row < 0) {
            QToolTip::showText(help->globalPos(), accessibleDescription(), viewport());
            return true;
        }
        const controller::TimelineRow& r = drawing_.timeline.rows[std::size_t(row)];
        QToolTip::showText(help->globalPos(),
                           QStringLiteral("%1 (%2): %3")
                               .arg(qtext(r.name), rowDetail(r),
                                    qtext(controller::restText(drawing_.timeline, r,
                                                               document_->decimalSeparator().toStdString()))),
                           viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TimelinePanel::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        updateScrollBar();
        viewport()->update();
    }
}
