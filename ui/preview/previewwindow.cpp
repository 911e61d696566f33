#include "ui/preview/previewwindow.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/controller/timeline.h"
#include "ui/shared/utf8.h"

namespace {

struct Speed {
    int times;
    const char* text;
};
// ×60 plays the default 8-minute cycle in 8 seconds.
constexpr std::array<Speed, 4> speeds{{{1, "×1"}, {10, "×10"}, {60, "×60"}, {600, "×600"}}};
constexpr int firstSpeed = 2;
constexpr int frameMs = 33;

// The stage is dark whatever the desktop's theme: the lights are seen as
// they are in a scene at night.
const QColor stage(14, 16, 26);
const QColor stageText(200, 202, 214);
const QColor unlit(46, 48, 58);

QColor mixed(const QColor& a, const QColor& b, double share)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

// The screen's values stand for light raised to about 1/2.2: a duty's light
// shows as its square root, so that half the duty looks as bright as half
// the current makes it look.
double shown(int duty) { return std::sqrt(std::clamp(duty, 0, 255) / 255.0); }

std::uint32_t seedOf(int index) { return std::uint32_t(index) * 2654435761U + 1; }

// A light's name under it: on one line, or broken at a space over two, the
// second cut only when even two lines cannot hold it (its tooltip has it whole).
QString nameUnderLight(const QFontMetrics& fm, const QString& name, int width)
{
    if (fm.horizontalAdvance(name) <= width)
        return name;
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString first;
    int used = 0;
    while (used < words.size()) {
        const QString next = first.isEmpty() ? words[used] : first + QLatin1Char(' ') + words[used];
        if (!first.isEmpty() && fm.horizontalAdvance(next) > width)
            break;
        first = next;
        ++used;
    }
    const QString rest = QStringList(words.mid(used)).join(QLatin1Char(' '));
    return fm.elidedText(first, Qt::ElideRight, width) +
           (rest.isEmpty() ? QString() : QLatin1Char('\n') + fm.elidedText(rest, Qt::ElideRight, width));
}

// The room a light's name takes under it, in lines of text.
constexpr double nameLines = 2.3;

}  // namespace

// --- the lights --------------------------------------------------------------

LightsView::LightsView(QWidget* parent) : QWidget(parent)
{
    setObjectName("graLuci");
    setAccessibleName(QStringLiteral("Le luci della scena"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void LightsView::showLights(const TimelineDrawing* drawing, std::uint32_t cycleMs, std::uint64_t wallMs,
                            const QString& decimalSeparator)
{
    separator_ = decimalSeparator;
    drawing_ = drawing;
    cycleMs_ = cycleMs;
    wallMs_ = wallMs;
    update();
}

LightsView::Grid LightsView::grid() const
{
    Grid g;
    const int n = lights();
    if (n == 0)
        return g;
    const double line = fontMetrics().height();
    const double margin = std::round(line / 2);
    const double w = std::max(1.0, width() - 2 * margin), h = std::max(1.0, height() - 2 * margin);
    for (int columns = 1; columns <= n; ++columns) {
        const int rows = (n + columns - 1) / columns;
        const double cell = std::min(w / columns, h / rows);
        if (cell > g.cell) {
            g.cell = cell;
            g.columns = columns;
        }
    }
    g.cell = std::floor(std::min(g.cell, line * 8));
    g.named = g.cell >= line * (nameLines + 2);
    const int rows = (n + g.columns - 1) / g.columns;
    g.origin = {(width() - g.cell * g.columns) / 2, (height() - g.cell * rows) / 2};
    return g;
}

QPointF LightsView::centreOf(int index) const
{
    const Grid g = grid();
    const double line = fontMetrics().height();
    const double lightRoom = g.named ? g.cell - line * nameLines : g.cell;
    return {g.origin.x() + (index % g.columns + 0.5) * g.cell, g.origin.y() + (index / g.columns) * g.cell + lightRoom / 2};
}

int LightsView::lightAt(QPoint point) const
{
    const Grid g = grid();
    if (g.cell <= 0)
        return -1;
    const int column = int((point.x() - g.origin.x()) / g.cell), row = int((point.y() - g.origin.y()) / g.cell);
    const int index = row * g.columns + column;
    if (point.x() < g.origin.x() || point.y() < g.origin.y() || column >= g.columns ||
        index >= lights())
        return -1;
    return index;
}

int LightsView::lights() const
{
    return drawing_ ? int(drawing_->timeline.rows.size() + drawing_->timeline.alwaysLit.size()) : 0;
}

QSize LightsView::sizeHint() const { return {fontMetrics().height() * 40, fontMetrics().height() * 18}; }
QSize LightsView::minimumSizeHint() const { return {fontMetrics().height() * 12, fontMetrics().height() * 6}; }

void LightsView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), stage);
    if (!drawing_)
        return;
    const Grid g = grid();
    const auto& rows = drawing_->timeline.rows;
    const controller::Program& program = drawing_->timeline.program;
    const double line = fontMetrics().height();
    const double lightRoom = g.named ? g.cell - line * nameLines : g.cell;
    const double radius = std::max(1.0, std::min(lightRoom, g.cell) * 0.42);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    const auto& always = drawing_->timeline.alwaysLit;
    for (int i = 0; i < lights(); ++i) {
        const QPointF c = centreOf(i);
        const bool row = i < int(rows.size());
        const std::size_t k = row ? std::size_t(i) : std::size_t(i) - rows.size();
        const auto& colours = row ? drawing_->colours : drawing_->alwaysColours;
        const QColor colour = k < colours.size() ? colours[k] : QColor(Qt::gray);
        const double b =
            row ? shown(controller::lightAt(program, rows[k].channel, cycleMs_, wallMs_, seedOf(i))) : 1.0;
        const QColor bulb = mixed(unlit, colour, b);
        if (b > 0) {
            p.setOpacity(b);
            p.drawPixmap(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), glowOf(colour, radius),
                         QRectF());
            p.setOpacity(1);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(bulb);
        p.drawEllipse(c, radius * 0.45, radius * 0.45);
        if (g.named) {
            p.setPen(stageText);
            const QRectF label(c.x() - g.cell / 2 + 2, g.origin.y() + (i / g.columns) * g.cell + lightRoom, g.cell - 4,
                               line * nameLines);
            p.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
                       nameUnderLight(fontMetrics(), qtext(row ? rows[k].name : always[k].name), int(label.width())));
        }
    }
}

// A light's halo at full brightness, drawn once per colour and size: a
// gradient for each of 500 lights would take most of a frame.
const QPixmap& LightsView::glowOf(const QColor& colour, double radius) const
{
    const qreal ratio = devicePixelRatioF();
    const int side = std::max(2, int(std::ceil(2 * radius * ratio)));
    if (glowSide_ != side) {
        glows_.clear();
        glowSide_ = side;
    }
    QPixmap& glow = glows_[colour.rgb()];
    if (glow.isNull()) {
        glow = QPixmap(side, side);
        glow.fill(Qt::transparent);
        QPainter p(&glow);
        p.setRenderHint(QPainter::Antialiasing);
        QRadialGradient gradient(QPointF(side / 2.0, side / 2.0), side / 2.0);
        QColor inner = colour;
        inner.setAlphaF(0.75F);
        QColor outer = colour;
        outer.setAlpha(0);
        gradient.setColorAt(0.45, inner);
        gradient.setColorAt(1, outer);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawEllipse(QRectF(0, 0, side, side));
    }
    return glow;
}

bool LightsView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && drawing_) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int i = lightAt(help->pos());
        if (i < 0) {
            QToolTip::hideText();
            return true;
        }
        const auto& rows = drawing_->timeline.rows;
        if (std::size_t(i) >= rows.size()) {
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("%1: sempre acceso, senza un'uscita della scheda")
                                   .arg(qtext(drawing_->timeline.alwaysLit[std::size_t(i) - rows.size()].name)),
                               this);
            return true;
        }
        const controller::TimelineRow& r = rows[std::size_t(i)];
        const int duty = controller::dutyAt(drawing_->timeline.program, r.channel, cycleMs_);
        QToolTip::showText(help->globalPos(),
                           QStringLiteral("%1 (%2): %3")
                               .arg(qtext(r.name), rowDetail(r),
                                    qtext(controller::levelText(r.channel, duty, separator_.toStdString()))),
                           this);
        return true;
    }
    return QWidget::event(event);
}

// --- the time slider and the phases above it ------------------------------------

TimeSlider::TimeSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

double TimeSlider::xOf(int value) const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    const int span = groove.width() - handle.width();
    return groove.x() + handle.width() / 2.0 + QStyle::sliderPositionFromValue(minimum(), maximum(), value, span);
}

PhaseStrip::PhaseStrip(const TimeSlider* slider, QWidget* parent) : QWidget(parent), slider_(slider)
{
    setObjectName("graFasi");
    setAccessibleName(QStringLiteral("Le fasi lungo il ciclo"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PhaseStrip::showTimeline(const controller::Timeline* timeline)
{
    timeline_ = timeline;
    setAccessibleDescription(timeline ? timelineDescription(*timeline) : QString());
    update();
}

QSize PhaseStrip::sizeHint() const { return {fontMetrics().height() * 30, int(std::ceil(fontMetrics().height() * 2.6))}; }
QSize PhaseStrip::minimumSizeHint() const { return sizeHint(); }

void PhaseStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const TimelineStyle style = timelineStyle(*this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    if (!timeline_ || timeline_->phases.empty())
        return;
    const double shift = slider_->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    const double left = slider_->xOf(slider_->minimum()) + shift;
    const double right = slider_->xOf(slider_->maximum()) + shift;
    const QRectF plot(left, 0, std::max(1.0, right - left), height());
    p.fillRect(plot, style.background);
    paintPhaseAxis(p, plot, *timeline_, style);
}

// --- the window ----------------------------------------------------------------

PreviewWindow::PreviewWindow(PlanDocument* document, QWidget* parent)
    : QWidget(parent, Qt::Window), document_(document)
{
    setObjectName("wndAnteprima");
    setWindowTitle(QStringLiteral("Anteprima del ciclo"));
    auto* column = new QVBoxLayout(this);
    graLuci = new LightsView(this);
    lblNessuno = new QLabel(QStringLiteral("Nessun gruppo segue il ciclo né ha un'uscita della scheda: "
                                           "l'anteprima mostra i gruppi accesi solo in alcune fasi."),
                            this);
    lblNessuno->setObjectName("lblNessuno");
    lblNessuno->setWordWrap(true);
    lblNessuno->setAlignment(Qt::AlignCenter);
    sldTempo = new TimeSlider(this);
    sldTempo->setObjectName("sldTempo");
    sldTempo->setAccessibleName(QStringLiteral("Momento del ciclo"));
    graFasi = new PhaseStrip(sldTempo, this);
    btnAvvia = new QPushButton(this);
    btnAvvia->setObjectName("btnAvvia");
    cmbVelocita = new QComboBox(this);
    cmbVelocita->setObjectName("cmbVelocita");
    for (const Speed& s : speeds)
        cmbVelocita->addItem(QString::fromUtf8(s.text), s.times);
    cmbVelocita->setCurrentIndex(firstSpeed);
    auto* lblVelocita = new QLabel(QStringLiteral("&Velocità"), this);
    lblVelocita->setBuddy(cmbVelocita);
    cmbVelocita->setAccessibleName(QStringLiteral("Velocità"));
    lblTempo = new QLabel(this);
    lblTempo->setObjectName("lblTempo");
    lblFase = new QLabel(this);
    lblFase->setObjectName("lblFase");
    QFont bold = lblFase->font();
    bold.setBold(true);
    lblFase->setFont(bold);
    lblFase->setTextInteractionFlags(Qt::TextSelectableByMouse);

    column->addWidget(graLuci, 1);
    column->addWidget(lblNessuno, 1);
    column->addWidget(graFasi);
    column->addWidget(sldTempo);
    auto* row = new QHBoxLayout;
    row->addWidget(btnAvvia);
    row->addSpacing(fontMetrics().averageCharWidth() * 2);
    row->addWidget(lblTempo);
    row->addSpacing(fontMetrics().averageCharWidth() * 2);
    row->addWidget(lblFase, 1);
    row->addWidget(lblVelocita);
    row->addWidget(cmbVelocita);
    column->addLayout(row);

    timer_.setInterval(frameMs);
    connect(&timer_, &QTimer::timeout, this, &PreviewWindow::tick);
    connect(btnAvvia, &QPushButton::clicked, this, [this] { setPlaying(!playing_); });
    connect(sldTempo, &QSlider::valueChanged, this, [this](int value) {
        moment_ = value;
        showMoment();
    });
    connect(cmbVelocita, &QComboBox::currentIndexChanged, this, [this] { lastTick_ = wall_.elapsed(); });
    connect(document_, &PlanDocument::changed, this, [this] {
        stale_ = true;
        if (isVisible())
            refresh();
    });
    wall_.start();
    setPlaying(true);
    refresh();
}

QSize PreviewWindow::sizeHint() const { return {fontMetrics().height() * 48, fontMetrics().height() * 30}; }

int PreviewWindow::speed() const { return cmbVelocita->currentData().toInt(); }

void PreviewWindow::setMoment(std::uint32_t ms)
{
    moment_ = drawing_.timeline.program.cycleMs ? ms % drawing_.timeline.program.cycleMs : 0;
    showMoment();
}

void PreviewWindow::setPlaying(bool playing)
{
    playing_ = playing;
    btnAvvia->setText(playing_ ? QStringLiteral("&Pausa") : QStringLiteral("&Avvia"));
    btnAvvia->setAccessibleDescription(playing_ ? QStringLiteral("Ferma il ciclo dove è")
                                                : QStringLiteral("Fa scorrere il ciclo"));
    lastTick_ = wall_.elapsed();
    updateTimer();
    if (!playing_)
        showMoment();
}

void PreviewWindow::refresh()
{
    const Plan& plan = document_->plan();
    drawing_ = timelineDrawing(controller::timelineOf(plan, document_->result(), document_->decimalSeparator().toStdString()),
                               plan);
    stale_ = false;
    const std::uint32_t cycle = drawing_.timeline.program.cycleMs;
    {
        const QSignalBlocker quiet(sldTempo);
        sldTempo->setRange(0, int(std::max<std::uint32_t>(1, cycle) - 1));
        sldTempo->setSingleStep(1000);
        sldTempo->setPageStep(int(std::max<std::uint32_t>(1000, cycle / 20)));
    }
    if (cycle > 0)
        moment_ = std::fmod(moment_, double(cycle));
    // Room for the longest moment, so that the phase's name beside it keeps
    // its place while the seconds go by.
    QString widest = QStringLiteral("%1 di %1").arg(qtext(drawing_.timeline.cycleText));
    for (QChar& c : widest)
        if (c.isDigit())
            c = QLatin1Char('0');
    lblTempo->setMinimumWidth(lblTempo->fontMetrics().horizontalAdvance(widest) + 2);
    const bool any = !drawing_.timeline.rows.empty();
    graLuci->setVisible(any);
    lblNessuno->setVisible(!any);
    graFasi->showTimeline(&drawing_.timeline);
    showMoment();
    updateTimer();
}

void PreviewWindow::tick()
{
    const qint64 now = wall_.elapsed();
    const double cycle = drawing_.timeline.program.cycleMs;
    // Held by the user, the handle keeps its moment; the fires still flicker.
    if (!sldTempo->isSliderDown() && cycle > 0)
        moment_ = std::fmod(moment_ + double(now - lastTick_) * speed(), cycle);
    lastTick_ = now;
    showMoment();
}

void PreviewWindow::showMoment()
{
    const std::uint32_t at = std::uint32_t(moment_);
    if (!sldTempo->isSliderDown() && sldTempo->value() != int(at)) {
        const QSignalBlocker quiet(sldTempo);
        sldTempo->setValue(int(at));
    }
    const QString time =
        QStringLiteral("%1 di %2").arg(qtext(controller::clockText(at)), qtext(drawing_.timeline.cycleText));
    if (lblTempo->text() != time)
        lblTempo->setText(time);
    const QString phase = qtext(controller::phaseNow(drawing_.timeline.program, at).text);
    if (lblFase->text() != phase) {
        lblFase->setText(phase);
        lblFase->setAccessibleName(QStringLiteral("Fase: ") + phase);
    }
    sldTempo->setAccessibleDescription(time + QStringLiteral(", ") + phase);
    graLuci->showLights(&drawing_, at, std::uint64_t(wall_.elapsed()), document_->decimalSeparator());
    // Said when the cycle stands still: at thirty frames a second a reader
    // could not follow it.
    if (!playing_)
        graLuci->setAccessibleDescription(
            qtext(controller::litText(drawing_.timeline, at, document_->decimalSeparator().toStdString())));
}

void PreviewWindow::updateTimer()
{
    const bool run = isVisible() && !isMinimized() && playing_ && drawing_.timeline.program.cycleMs > 0 && !drawing_.timeline.rows.empty();
    if (run && !timer_.isActive()) {
        lastTick_ = wall_.elapsed();
        timer_.start();
    } else if (!run) {
        timer_.stop();
    }
}

void PreviewWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (stale_)
        refresh();
    updateTimer();
}

void PreviewWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimised, a window stays "visible" to Qt: no frames for nobody.
    timer_.stop();
}
