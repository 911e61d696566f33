#include "ui/planner/schematic.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "core/planner/plan_result.h"
#include "ui/planner/bandstrip.h"
#include "ui/shared/utf8.h"

namespace {

// Lengths in units (a text line's height).
constexpr double margin = 0.5;
constexpr double headerHeight = 1.4;    // the rails' "+ 12 V" and "−"
constexpr double labelHeight = 1.05;    // a string's "Stringa 1: 120 Ohm, 3 LED"
constexpr double symbolHeight = 1.7;    // the resistor and the LEDs, the wire through the middle
constexpr double rowGap = 0.35;
constexpr double leftOutHeight = 1.5;
constexpr double legendHeight = 1.5;
constexpr double railToResistor = 0.9;
constexpr double resistorToLeds = 0.7;
constexpr double ledCell = 2.0;
constexpr double ellipsisCell = 1.4;
constexpr double ledsToRail = 0.9;
constexpr double railOverhang = 0.35;   // the rails reach past the outer strings
// The resistor: bands of bandWidth, 8 px at 100 % with the 16 px line the
// widget takes at least.
constexpr double bandWidth = 0.5;
constexpr double resistorLength = bandWidth * resistorLengthInBands;
constexpr double resistorHeight = 0.95;
constexpr double triangle = 0.8;        // an LED's triangle, as wide as high

double lineWidth(const SchematicStyle& s) { return std::max(1.0, std::round(s.unit / 12)); }

// Where a line of this whole width covers whole pixels: an odd width on a
// pixel's middle, an even one on a pixel's edge. Being whole logical pixels,
// it is sharp at 2x as well.
double onPixel(double v, double width)
{
    return static_cast<long long>(std::lround(width)) % 2 ? std::floor(v) + 0.5 : std::round(v);
}

QFont scaled(const QFont& font, double factor, bool bold = false)
{
    QFont f = font;
    if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * factor))));
    else
        f.setPointSizeF(f.pointSizeF() * factor);
    f.setBold(bold);
    return f;
}

double rowHeight(const WiringRow& row) { return row.leftOut() ? leftOutHeight : labelHeight + symbolHeight + rowGap; }

// The length a string's row takes from rail to rail, in units.
double rowLength(const WiringRow& row)
{
    const int cells = row.ledsFirst + row.ledsLast;
    return railToResistor + resistorLength + resistorToLeds + cells * ledCell + (row.ledsLast ? ellipsisCell : 0) +
           ledsToRail;
}

struct Layout {
    double u;
    double left;   // the + rail
    double right;  // the − rail
    double width;
    double height;
};

Layout layOut(const Wiring& w, const SchematicStyle& s, const QFontMetricsF& fm, const QFontMetricsF& bold)
{
    const double u = s.unit;
    Layout l{u, 0, 0, 0, 0};
    if (!w.drawn()) {
        l.width = fm.horizontalAdvance(qtext(w.hint)) + 2 * margin * u;
        l.height = fm.height() + 2 * margin * u;
        return l;
    }
    l.left = margin * u + bold.horizontalAdvance(qtext(w.plusLabel)) / 2 + 0.1 * u;
    double span = 0;
    double height = (margin + headerHeight) * u;
    for (const WiringRow& row : w.rows) {
        const double text = fm.horizontalAdvance(qtext(row.label));
        span = std::max(span, row.leftOut() ? text + 2 * u : std::max(rowLength(row) * u, text + railToResistor * u));
        height += rowHeight(row) * u;
    }
    const double header = bold.horizontalAdvance(qtext(w.plusLabel)) + fm.horizontalAdvance(qtext(w.supplyText)) +
                          bold.horizontalAdvance(qtext(w.minusLabel)) + 1.5 * u;
    span = std::max(span, header);
    l.right = l.left + span;
    const double legend = fm.horizontalAdvance(qtext(w.anodeLegend));
    l.width = std::max(l.right + bold.horizontalAdvance(qtext(w.minusLabel)) / 2 + 0.1 * u, legend) + margin * u;
    // A page that gives the legend once draws its schematics without it.
    l.height = height + (railOverhang + (w.anodeLegend.empty() ? 0 : legendHeight) + margin) * u;
    return l;
}

class Ink {
public:
    Ink(QPainter& p, const SchematicStyle& s, double u) : p_(p), s_(s), u_(u), width_(lineWidth(s)) {}

    void wire(QPointF a, QPointF b, double widthFactor = 1) const
    {
        p_.setPen(QPen(s_.line, width_ * widthFactor, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p_.drawLine(a, b);
    }

    void dot(QPointF at, double radius) const
    {
        p_.setPen(Qt::NoPen);
        p_.setBrush(s_.line);
        p_.drawEllipse(at, radius, radius);
    }

    void text(const QRectF& r, int flags, const QString& t, const QFont& f) const
    {
        p_.setFont(f);
        p_.setPen(s_.text);
        p_.drawText(r, flags, t);
    }

    // The resistor from x on the wire at y, drawn as the table's strips are.
    void resistor(double x, double y, const BandDrawing& bands) const
    {
        const QRectF body(x, y - resistorHeight * u_ / 2, resistorLength * u_, resistorHeight * u_);
        paintResistor(p_, body, bands, s_.line, width_);
    }

    // An LED in the cell from x on the wire at y: a triangle pointing the way
    // the current goes, the bar of the cathode, two arrows of light, and a
    // "+" at the anode.
    void led(double x, double y) const
    {
        const double t = triangle * u_;
        const double left = x + (ledCell * u_ - t) / 2;
        const double right = left + t;
        wire({x, y}, {left, y});
        wire({right, y}, {x + ledCell * u_, y});
        QPolygonF shape{QPointF(left, y - t / 2), QPointF(right, y), QPointF(left, y + t / 2)};
        p_.setPen(QPen(s_.line, width_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p_.setBrush(s_.background);
        p_.drawPolygon(shape);
        wire({right, y - t / 2}, {right, y + t / 2});

        for (double shift : {0.0, 0.32}) {
            const QPointF from(left + (0.3 + shift) * t, y - 0.55 * t);
            const QPointF to = from + QPointF(0.42 * t, -0.42 * t);
            wire(from, to);
            const double head = 0.22 * t;
            QPolygonF arrow{to, to + QPointF(-head, head * 0.2), to + QPointF(-head * 0.2, head)};
            p_.setPen(Qt::NoPen);
            p_.setBrush(s_.line);
            p_.drawPolygon(arrow);
        }
        // Two strokes, not a glyph: a page of many strings draws hundreds
        // of them, and a shaped "+" costs as much as the rest of the LED.
        const QPointF plus(x - 0.1 * u_ + (left - x + 0.1 * u_) / 2, y + 0.45 * u_);
        const double arm = 0.15 * u_;
        p_.setPen(QPen(s_.text, width_ * 0.9, Qt::SolidLine, Qt::FlatCap));
        p_.drawLine(plus - QPointF(arm, 0), plus + QPointF(arm, 0));
        p_.drawLine(plus - QPointF(0, arm), plus + QPointF(0, arm));
    }

    // Three dots where LEDs are left out.
    void ellipsis(double x, double y) const
    {
        for (int i = 1; i <= 3; ++i)
            dot({x + i * ellipsisCell * u_ / 4, y}, std::max(1.0, width_ * 1.2));
    }

private:
    QPainter& p_;
    const SchematicStyle& s_;
    double u_;
    double width_;
};

double stringRow(const Ink& ink, const WiringRow& row, const Layout& l, double top, const SchematicStyle& s)
{
    const double u = l.u;
    ink.text(QRectF(l.left + 0.4 * u, top, l.right - l.left, labelHeight * u), Qt::AlignLeft | Qt::AlignBottom,
             qtext(row.label), s.font);
    const double y = onPixel(top + (labelHeight + symbolHeight / 2) * u, lineWidth(s));
    double x = l.left + railToResistor * u;
    ink.wire({l.left, y}, {x, y});
    ink.resistor(x, y, row.bands);
    x += resistorLength * u;
    ink.wire({x, y}, {x + resistorToLeds * u, y});
    x += resistorToLeds * u;
    for (int i = 0; i < row.ledsFirst; ++i, x += ledCell * u)
        ink.led(x, y);
    if (row.ledsLast) {
        ink.ellipsis(x, y);
        x += ellipsisCell * u;
        for (int i = 0; i < row.ledsLast; ++i, x += ledCell * u)
            ink.led(x, y);
    }
    ink.wire({x, y}, {l.right, y});
    const double junction = lineWidth(s) * 2.6;
    ink.dot({l.left, y}, junction);
    ink.dot({l.right, y}, junction);
    return y;
}

// A device that keeps what is painted on it: each stroke or fill with its
// pen and brush, gathered by pen and brush in the order they first appear,
// and each text where it was drawn. A schematic's shapes of one style never
// overlap those of another drawn later, so gathering keeps the picture.
class Recorder : public QPaintDevice {
public:
    Recorder(const QPaintDevice* like, QSizeF size) : like_(like), size_(size.toSize()) {}
    QPaintEngine* paintEngine() const override { return &engine_; }

    struct Text {
        QPointF baseline;
        QString text;
        QFont font;
        QColor colour;
    };
    std::vector<PreparedSchematic::Shape>& shapes() { return engine_.shapes; }
    std::vector<Text>& texts() { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return std::max(1, size_.width());
        case PdmHeight: return std::max(1, size_.height());
        case PdmWidthMM: return std::max(1, static_cast<int>(std::lround(size_.width() * 25.4 / like_->logicalDpiX())));
        case PdmHeightMM: return std::max(1, static_cast<int>(std::lround(size_.height() * 25.4 / like_->logicalDpiY())));
        case PdmDpiX: return like_->logicalDpiX();
        case PdmDpiY: return like_->logicalDpiY();
        case PdmPhysicalDpiX: return like_->physicalDpiX();
        case PdmPhysicalDpiY: return like_->physicalDpiY();
        case PdmDevicePixelRatio: return static_cast<int>(like_->devicePixelRatio());
        case PdmDevicePixelRatioScaled: return static_cast<int>(like_->devicePixelRatioF() * devicePixelRatioFScale());
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        }
        return 0;
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(AllFeatures) {}
        std::vector<PreparedSchematic::Shape> shapes;
        std::vector<Text> texts;
        QPen pen;
        QBrush brush;
        QTransform transform;

        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& s) override
        {
            if (s.state() & DirtyPen)
                pen = s.pen();
            if (s.state() & DirtyBrush)
                brush = s.brush();
            if (s.state() & DirtyTransform)
                transform = s.transform();
        }
        void add(const QPainterPath& path, const QBrush& fill)
        {
            const QPen stroke = pen;
            if (stroke.style() == Qt::NoPen && fill.style() == Qt::NoBrush)
                return;
            const auto same = std::find_if(shapes.begin(), shapes.end(), [&](const PreparedSchematic::Shape& s) {
                return s.pen == stroke && s.brush == fill;
            });
            if (same == shapes.end()) {
                QPainterPath mapped = transform.map(path);
                mapped.setFillRule(Qt::WindingFill);
                shapes.push_back({stroke, fill, mapped});
            } else {
                same->path.addPath(transform.map(path));
            }
        }
        void drawPath(const QPainterPath& path) override { add(path, brush); }
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
        {
            if (count < 2)
                return;
            QPainterPath path(points[0]);
            for (int i = 1; i < count; ++i)
                path.lineTo(points[i]);
            if (mode != PolylineMode)
                path.closeSubpath();
            add(path, mode == PolylineMode ? QBrush() : brush);
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            texts.push_back({transform.map(at), item.text(), item.font(), pen.color()});
        }
        Type type() const override { return User; }
    };
    const QPaintDevice* like_;
    QSize size_;
    mutable Engine engine_;
};

}  // namespace

// A text laid out once, drawn from its baseline's start.
struct PreparedSchematic::Label {
    Label(const Recorder::Text& t, const QPaintDevice* device) : layout(t.text, t.font, device), colour(t.colour)
    {
        layout.setCacheEnabled(true);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        topLeft = t.baseline - QPointF(0, line.isValid() ? line.ascent() : 0);
    }
    QTextLayout layout;
    QColor colour;
    QPointF topLeft;
};

PreparedSchematic::PreparedSchematic(const Wiring& wiring, const SchematicStyle& style, const QPaintDevice* device)
    : size_(schematicSize(wiring, style, device))
{
    Recorder recorder(device, size_);
    {
        QPainter painter(&recorder);
        paintSchematic(painter, QRectF(QPointF(), size_), wiring, style);
    }
    shapes_ = std::move(recorder.shapes());
    for (const Recorder::Text& t : recorder.texts())
        labels_.push_back(std::make_shared<const Label>(t, device));
}

void PreparedSchematic::paint(QPainter& painter, QPointF topLeft) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(topLeft);
    for (const Shape& s : shapes_) {
        painter.setPen(s.pen);
        painter.setBrush(s.brush);
        painter.drawPath(s.path);
    }
    for (const auto& label : labels_) {
        painter.setPen(label->colour);
        label->layout.draw(&painter, label->topLeft);
    }
    painter.restore();
}

SchematicStyle schematicStyle(const QWidget& widget)
{
    SchematicStyle s;
    s.font = widget.font();
    s.unit = std::max(16.0, std::ceil(QFontMetricsF(s.font).height()));
    s.line = widget.palette().color(QPalette::Text);
    s.text = s.line;
    s.background = widget.palette().color(QPalette::Base);
    return s;
}

// Strings are numbered kind after kind, as the rows are.
void addDrawerToRows(Wiring& wiring, const GroupResult& g, std::span<const DrawerChoice> kinds)
{
    for (WiringRow& row : wiring.rows) {
        if (row.number <= 0)
            continue;
        int last = 0;
        for (std::size_t k = 0; k < g.kinds.size() && k < kinds.size(); ++k) {
            last += g.kinds[k].count;
            if (row.number <= last) {
                if (kinds[k].pick)
                    row.label += "; " + kinds[k].pick->text;
                break;
            }
        }
    }
}

QString schematicKey(const Wiring& wiring)
{
    // Fields apart by a character none of their texts holds.
    const QChar apart(0x1f);
    QString key = qtext(wiring.hint) + apart + qtext(wiring.plusLabel) + apart + qtext(wiring.minusLabel) + apart +
                  qtext(wiring.supplyText) + apart + qtext(wiring.anodeLegend);
    for (const WiringRow& row : wiring.rows) {
        key += apart + qtext(row.label) + apart + QString::number(row.ledsFirst) + QLatin1Char('/') +
               QString::number(row.ledsLast);
        for (const auto& picture : row.bands.pictures)
            key += QLatin1Char(' ') + (picture ? QString::number(*picture) : QStringLiteral("-"));
    }
    return key;
}

QSizeF schematicSize(const Wiring& wiring, const SchematicStyle& style, const QPaintDevice* device)
{
    const QFont bold = scaled(style.font, 1.3, true);
    const QFontMetricsF fm = device ? QFontMetricsF(style.font, device) : QFontMetricsF(style.font);
    const QFontMetricsF fb = device ? QFontMetricsF(bold, device) : QFontMetricsF(bold);
    const Layout l = layOut(wiring, style, fm, fb);
    return {std::ceil(l.width), std::ceil(l.height)};
}

void paintSchematic(QPainter& painter, const QRectF& rect, const Wiring& wiring, const SchematicStyle& style)
{
    const QFont bold = scaled(style.font, 1.3, true);
    const QPaintDevice* device = painter.device();
    const Layout l = layOut(wiring, style, QFontMetricsF(style.font, device), QFontMetricsF(bold, device));
    const double u = l.u;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(std::round(rect.left()), std::round(rect.top()));
    const Ink ink(painter, style, u);
    if (!wiring.drawn()) {
        ink.text(QRectF(margin * u, margin * u, std::max(u, rect.width() - 2 * margin * u), rect.height()),
                 Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, qtext(wiring.hint), style.font);
        painter.restore();
        return;
    }

    Layout at = l;
    at.left = onPixel(l.left, 2 * lineWidth(style));
    at.right = onPixel(l.right, 2 * lineWidth(style));
    const double headerTop = margin * u;
    const QFontMetricsF fb(bold, device);
    const double plusWidth = fb.horizontalAdvance(qtext(wiring.plusLabel));
    ink.text(QRectF(at.left - plusWidth / 2, headerTop, plusWidth, headerHeight * u), Qt::AlignLeft | Qt::AlignVCenter,
             qtext(wiring.plusLabel), bold);
    ink.text(QRectF(at.left + plusWidth / 2 + 0.3 * u, headerTop, at.right - at.left, headerHeight * u),
             Qt::AlignLeft | Qt::AlignVCenter, qtext(wiring.supplyText), style.font);
    const double minusWidth = fb.horizontalAdvance(qtext(wiring.minusLabel));
    ink.text(QRectF(at.right - minusWidth / 2, headerTop, minusWidth, headerHeight * u),
             Qt::AlignLeft | Qt::AlignVCenter, qtext(wiring.minusLabel), bold);

    double top = headerTop + headerHeight * u;
    const double railTop = top;
    double lastWire = top;
    double bottom = top;
    for (const WiringRow& row : wiring.rows) {
        if (row.leftOut()) {
            ink.text(QRectF(at.left, top, at.right - at.left, leftOutHeight * u), Qt::AlignCenter, qtext(row.label),
                     style.font);
            bottom = top + leftOutHeight * u;
        } else {
            lastWire = stringRow(ink, row, at, top, style);
            bottom = lastWire;
        }
        top += rowHeight(row) * u;
    }
    // The rails reach a little past the last string; past a last row of
    // strings left out they go on dashed, as those strings do.
    const double railEnd = lastWire + railOverhang * u;
    for (double x : {at.left, at.right}) {
        ink.wire({x, railTop}, {x, railEnd}, 2);
        if (bottom > railEnd) {
            painter.setPen(QPen(style.line, lineWidth(style) * 2, Qt::DashLine, Qt::FlatCap));
            painter.drawLine(QPointF(x, railEnd), QPointF(x, bottom));
        }
    }
    const double legendTop = std::max(bottom, railEnd) + 0.2 * u;
    ink.text(QRectF(margin * u, legendTop, l.width, legendHeight * u), Qt::AlignLeft | Qt::AlignVCenter,
             qtext(wiring.anodeLegend), style.font);
    painter.restore();
}

SchematicView::SchematicView(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Schema di collegamento"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setWiring(noGroupWiring());
}

void SchematicView::showGroup(const Group& group, const GroupResult& result, QStringView decimalSeparator,
                              std::span<const DrawerChoice> drawer)
{
    Wiring wiring = groupWiring(group, result, decimalSeparator.toString().toStdString());
    addDrawerToRows(wiring, result, drawer);
    setWiring(std::move(wiring));
}

void SchematicView::clear() { setWiring(noGroupWiring()); }

void SchematicView::setWiring(Wiring wiring)
{
    wiring_ = std::move(wiring);
    setAccessibleDescription(qtext(wiring_.description));
    updateGeometry();
    update();
}

QSize SchematicView::sizeHint() const { return schematicSize(wiring_, schematicStyle(*this)).toSize(); }

QSize SchematicView::minimumSizeHint() const
{
    // Without a drawing the hint wraps; a drawing is not squeezed.
    if (!wiring_.drawn())
        return {0, sizeHint().height()};
    return sizeHint();
}

bool SchematicView::hasHeightForWidth() const { return !wiring_.drawn(); }

int SchematicView::heightForWidth(int width) const
{
    if (wiring_.drawn())
        return sizeHint().height();
    const SchematicStyle style = schematicStyle(*this);
    const double inner = std::max(style.unit, width - 2 * margin * style.unit);
    const QRectF text = QFontMetricsF(style.font).boundingRect(QRectF(0, 0, inner, 1e6), Qt::TextWordWrap,
                                                               qtext(wiring_.hint));
    return static_cast<int>(std::ceil(text.height() + 2 * margin * style.unit));
}

void SchematicView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSchematic(painter, rect(), wiring_, schematicStyle(*this));
}

void SchematicView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
