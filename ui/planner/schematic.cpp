#include "ui/planner/schematic.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/planner/plan_result.h"
#include "core/shared/enumtable.h"
#include "ui/pdf/pdfdocument.h"
#include "ui/planner/bandstrip.h"
#include "ui/shared/utf8.h"

namespace {

// Lengths in units (a text line's height).
constexpr double margin = 0.5;
constexpr double headerHeight = 1.4;    // the rails' "+ 12 V" and "−"
constexpr double circuitHeaderHeight = 0.85;  // under the circuit, closer to it
constexpr double circuitMargin = 0.05;  // above a group's own fuse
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
// The circuit above and below the strings: the + line goes down the + rail's
// x through each part; the − of a source, a capacitor or a regulator goes
// down at leadGap to the right of it, to the return's symbol (⏚). Labels
// start labelGap past the widest symbol.
constexpr double leadGap = 1.6;
constexpr double labelGap = 0.6;
constexpr double partGap = 0.18;        // between two parts' labels
constexpr double boxOverhang = 0.5;     // a box reaches this far either side of its two leads
constexpr double lineLeft = margin + boxOverhang + 0.3;  // the + line's least x with a circuit
// The return's symbol hangs in the margin below the − rail; a legend under
// it starts past it.
constexpr double returnHeight = 0.45;

// Whole and at least 1, which onPixel relies on: a unit of 16 gives 1.33, so 1, and a unit of 24
// gives 2.
double lineWidth(const SchematicStyle& s) { return std::max(1.0, std::round(s.unit / 12)); }

// Where a line of this whole width covers whole pixels: an odd width on a
// pixel's middle, an even one on a pixel's edge. Being whole logical pixels,
// it is sharp at 2x as well.
double onPixel(double v, double width)
{
    // For v = 10.3, a width of 1 gives 10.5 and a width of 2 gives 10.
    return static_cast<long long>(std::lround(width)) % 2 ? std::floor(v) + 0.5 : std::round(v);
}

QFont scaled(const QFont& font, double factor, bool bold = false)
{
    QFont f = font;
    // A font sized in points reports a pixel size of -1, so it is scaled through its point size
    // instead; 13 px by 1.3 rounds to 17 px.
    if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * factor))));
    else
        f.setPointSizeF(f.pointSizeF() * factor);
    f.setBold(bold);
    return f;
}

// A drawn string takes 1.05 + 1.7 + 0.35 = 3.1 units, a left-out row 1.5. layOut adds these up and
// paintSchematic steps down by them, so both must keep using this function.
double rowHeight(const WiringRow& row) { return row.leftOut() ? leftOutHeight : labelHeight + symbolHeight + rowGap; }

// The length a string's row takes from rail to rail, in units.
double rowLength(const WiringRow& row)
{
    // The sum has to follow the steps of x in stringRow, or a long string would run past the right
    // rail. Two LEDs first and one last take 3 * 2.0 + 1.4 = 7.4 units, the dots between them
    // included.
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
    // The circuit's parts before the strings, each its cell's height, and
    // where the strings' header starts.
    std::vector<double> cells;
    double stringsTop = 0;
    double labels = 0;  // the circuit's labels, from the + line
};

// The height of a part's symbol in units (symbols[], after Ink); its cell
// is as tall as its labels when they take more.
double symbolHeightOf(const CircuitElement& e);
// How far right of the + line it reaches, in units.
double symbolWidthOf(const CircuitElement& e);

// The parts drawn down the + line: all of them up to the strings. Without
// strings (what many groups share) the return is one of them, its symbol
// and what it means.
std::size_t chainEnd(const Wiring& w)
{
    const auto it = std::find_if(w.circuit.begin(), w.circuit.end(),
                                 [](const CircuitElement& e) { return e.part == CircuitPart::Strings; });
    return static_cast<std::size_t>(it - w.circuit.begin());
}

// The strings' return, under the − rail.
const CircuitElement* returnOf(const Wiring& w)
{
    const auto from = w.circuit.begin() + static_cast<std::ptrdiff_t>(chainEnd(w));
    const auto it = std::find_if(from, w.circuit.end(), [](const CircuitElement& e) { return e.part == CircuitPart::Return; });
    return it == w.circuit.end() ? nullptr : &*it;
}

// Above the circuit: a supply's symbol wants room over it; a group's own
// fuse, drawn under its title on a page, hardly any.
double circuitTop(const Wiring& w)
{
    return w.circuit.front().part == CircuitPart::BranchFuse ? circuitMargin : margin;
}

double cellHeight(const CircuitElement& e)
{
    const double text = e.detail.empty() ? labelHeight + partGap : 2 * labelHeight + 2 * partGap;
    return std::max(symbolHeightOf(e), text);
}

Layout layOut(const Wiring& w, const SchematicStyle& s, const QFontMetricsF& fm, const QFontMetricsF& bold)
{
    const double u = s.unit;
    Layout l{u, 0, 0, 0, 0, {}, 0, 0};
    if (!w.drawn()) {
        l.width = fm.horizontalAdvance(qtext(w.hint)) + 2 * margin * u;
        l.height = fm.height() + 2 * margin * u;
        return l;
    }
    const bool circuit = !w.circuit.empty();
    l.left = margin * u + bold.horizontalAdvance(qtext(w.plusLabel)) / 2 + 0.1 * u;
    double widest = 0;  // the circuit's labels, from the + line
    double height = (circuit ? circuitTop(w) : margin) * u;
    if (circuit) {
        l.left = std::max(l.left, lineLeft * u);
        for (std::size_t i = 0; i < chainEnd(w); ++i) {
            const CircuitElement& e = w.circuit[i];
            l.cells.push_back(cellHeight(e) * u);
            height += l.cells.back();
            l.labels = std::max(l.labels, (symbolWidthOf(e) + labelGap) * u);
            widest = std::max({widest, fm.horizontalAdvance(qtext(e.label)), fm.horizontalAdvance(qtext(e.detail))});
        }
    }
    l.stringsTop = height;
    if (w.rows.empty()) {
        // What many groups share: the circuit alone.
        l.right = l.left;
        l.width = l.left + l.labels + widest + margin * u;
        l.height = height + margin * u;
        return l;
    }
    height += (circuit ? circuitHeaderHeight : headerHeight) * u;
    double span = 0;
    for (const WiringRow& row : w.rows) {
        const double text = fm.horizontalAdvance(qtext(row.label));
        span = std::max(span, row.leftOut() ? text + 2 * u : std::max(rowLength(row) * u, text + railToResistor * u));
        height += rowHeight(row) * u;
    }
    const double header = bold.horizontalAdvance(qtext(w.plusLabel)) + fm.horizontalAdvance(qtext(w.supplyText)) +
                          bold.horizontalAdvance(qtext(w.minusLabel)) + 1.5 * u;
    span = std::max(span, header);
    l.right = l.left + span;
    const CircuitElement* ret = returnOf(w);
    // The legend says the return's symbol under the LEDs' "+".
    const bool returnLegend = ret && !w.anodeLegend.empty();
    const double legend = std::max(fm.horizontalAdvance(qtext(w.anodeLegend)),
                                   returnLegend ? fm.horizontalAdvance(qtext(ret->label)) + 1.4 * u : 0.0);
    l.width = std::max({l.right + bold.horizontalAdvance(qtext(w.minusLabel)) / 2 + 0.1 * u, legend,
                        circuit ? l.left + l.labels + widest : 0.0}) +
              margin * u;
    // A page that gives the legend once draws its schematics without it.
    l.height = height + (railOverhang + (returnLegend ? returnHeight : 0) +
                         (w.anodeLegend.empty() ? 0 : legendHeight * (returnLegend ? 2 : 1)) + margin) * u;
    return l;
}

class Ink {
public:
    Ink(QPainter& p, const SchematicStyle& s, double u) : p_(p), s_(s), u_(u), width_(lineWidth(s)) {}

    void wire(QPointF a, QPointF b, double widthFactor = 1) const
    {
        // Flat caps end the line exactly at a and b, so a wire does not poke into the symbol it
        // meets.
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
        // The triangle sits in the middle of its cell: with a unit of 16 the cell is 32 wide and
        // the triangle 12.8, so it runs from x + 9.6 to x + 22.4, with a piece of wire on either
        // side.
        const double left = x + (ledCell * u_ - t) / 2;
        const double right = left + t;
        wire({x, y}, {left, y});
        wire({right, y}, {x + ledCell * u_, y});
        QPolygonF shape{QPointF(left, y - t / 2), QPointF(right, y), QPointF(left, y + t / 2)};
        p_.setPen(QPen(s_.line, width_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p_.setBrush(s_.background);
        p_.drawPolygon(shape);
        wire({right, y - t / 2}, {right, y + t / 2});

        // The second arrow starts 0.32 of the triangle further right. The tips end 0.97 * 0.8 =
        // 0.78 units above the wire, within the 0.85 that half of symbolHeight allows, so they
        // stay clear of the label.
        for (double shift : {0.0, 0.32}) {
            const QPointF from(left + (0.3 + shift) * t, y - 0.55 * t);
            const QPointF to = from + QPointF(0.42 * t, -0.42 * t);
            wire(from, to);
            const double head = 0.22 * t;
            QPolygonF arrow{to, to + QPointF(-head, head * 0.2), to + QPointF(-head * 0.2, head)};
            // wire has just set a pen, which would outline the arrowhead and make it larger.
            p_.setPen(Qt::NoPen);
            p_.setBrush(s_.line);
            p_.drawPolygon(arrow);
        }
        // Two strokes, not a glyph: a page of many strings draws hundreds
        // of them, and a shaped "+" costs as much as the rest of the LED.
        const QPointF plus(x - 0.1 * u_ + (left - x + 0.1 * u_) / 2, y + 0.45 * u_);
        // The centre works out at x + 0.25 and y + 0.45 units, so with arms of 0.15 the sign lies
        // below the wire and ends at 0.4, short of the triangle at 0.6.
        const double arm = 0.15 * u_;
        p_.setPen(QPen(s_.text, width_ * 0.9, Qt::SolidLine, Qt::FlatCap));
        p_.drawLine(plus - QPointF(arm, 0), plus + QPointF(arm, 0));
        p_.drawLine(plus - QPointF(0, arm), plus + QPointF(0, arm));
    }

    // Three dots where LEDs are left out.
    void ellipsis(double x, double y) const
    {
        // The dots stand at the quarters of the cell, 0.35, 0.7 and 1.05 of its 1.4 units, and
        // have a radius of at least 1 so that they do not vanish at small sizes.
        for (int i = 1; i <= 3; ++i)
            dot({x + i * ellipsisCell * u_ / 4, y}, std::max(1.0, width_ * 1.2));
    }

    double u() const { return u_; }
    // The + line, as wide as the rails it becomes.
    void rail(QPointF a, QPointF b) const { wire(a, b, 2); }
    // Where a horizontal stroke at y covers whole pixels.
    double px(double y) const { return onPixel(y, width_); }

    // Open strokes of the lines' pen: coils, waves, outlines.
    void stroke(const QPainterPath& path, double widthFactor = 1) const
    {
        p_.setPen(QPen(s_.line, width_ * widthFactor, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p_.setBrush(Qt::NoBrush);
        p_.drawPath(path);
    }

    void outline(const QRectF& r) const
    {
        QPainterPath path;
        path.addRect(r);
        stroke(path);
    }

    void fill(const QPolygonF& shape) const
    {
        p_.setPen(Qt::NoPen);
        p_.setBrush(s_.line);
        p_.drawPolygon(shape);
    }

    // The return's symbol from its lead's end: three bars, each shorter.
    void ground(double x, double top) const
    {
        for (int i = 0; i < 3; ++i) {
            const double y = px(top + i * 0.17 * u_);
            const double half = (0.45 - i * 0.15) * u_;
            wire({x - half, y}, {x + half, y}, i == 0 ? 1.5 : 1);
        }
    }

    // A "+" of two strokes, as an LED's.
    void plus(QPointF at) const
    {
        const double arm = 0.15 * u_;
        p_.setPen(QPen(s_.text, width_ * 0.9, Qt::SolidLine, Qt::FlatCap));
        p_.drawLine(at - QPointF(arm, 0), at + QPointF(arm, 0));
        p_.drawLine(at - QPointF(0, arm), at + QPointF(0, arm));
    }

    // One period of a sine, `width` wide, centred at `at`.
    void sine(QPointF at, double width) const
    {
        const double h = 0.18 * u_;
        QPainterPath path(at - QPointF(width / 2, 0));
        path.cubicTo(at + QPointF(-width / 3, -h * 1.6), at + QPointF(-width / 6, -h * 1.6), at);
        path.cubicTo(at + QPointF(width / 6, h * 1.6), at + QPointF(width / 3, h * 1.6), at + QPointF(width / 2, 0));
        stroke(path);
    }

    // An arrow's head at `tip`, pointing along `direction` (a unit vector).
    void arrowHead(QPointF tip, QPointF direction) const
    {
        const double len = 0.45 * u_;
        const QPointF back = tip - direction * len;
        const QPointF side(-direction.y() * len * 0.45, direction.x() * len * 0.45);
        fill(QPolygonF{tip, back + side, back - side});
    }

private:
    QPainter& p_;
    const SchematicStyle& s_;
    double u_;
    double width_;
};


// One part of the circuit in its cell: the + line at x goes through it
// from top to bottom unless the part starts or ends it.
struct Cell {
    const CircuitElement& e;
    double x;
    double top;
    double bottom;
    double sym;   // the symbol's top, centred in the cell
    bool last;    // nothing follows: a page's shared part ends here
};

double leadX(const Ink& ink, const Cell& c) { return ink.px(c.x + leadGap * ink.u()); }

QRectF boxOf(const Ink& ink, const Cell& c, double from, double to)
{
    const double u = ink.u();
    return QRectF(QPointF(ink.px(c.x - boxOverhang * u), ink.px(c.sym + from * u)),
                  QPointF(ink.px(leadX(ink, c) + boxOverhang * u), ink.px(c.sym + to * u)));
}

// The − lead down from `from` to the return's symbol.
void toGround(const Ink& ink, double x, double from, double groundTop)
{
    ink.wire({x, from}, {x, groundTop});
    ink.ground(x, groundTop);
}

// A box with a diagonal, what goes in drawn above it and what comes out
// below: the sign of a converter.
QRectF converter(const Ink& ink, const Cell& c)
{
    const QRectF box = boxOf(ink, c, 0.3, 1.8);
    ink.outline(box);
    ink.wire(box.bottomLeft(), box.topRight());
    return box;
}

// "=": a line over a dashed one.
void direct(const Ink& ink, QPointF at)
{
    const double u = ink.u();
    const double half = 0.3 * u;
    const double y = ink.px(at.y() - 0.1 * u);
    ink.wire({at.x() - half, y}, {at.x() + half, y});
    const double y2 = ink.px(at.y() + 0.12 * u);
    for (int i = 0; i < 3; ++i) {
        const double x = at.x() - half + i * 0.24 * u;
        ink.wire({x, y2}, {x + 0.12 * u, y2});
    }
}

QPointF inUpperLeft(const QRectF& box) { return {box.left() + box.width() * 0.27, box.top() + box.height() * 0.3}; }
QPointF inLowerRight(const QRectF& box) { return {box.left() + box.width() * 0.73, box.top() + box.height() * 0.7}; }

// A direct source in a box: its + goes on down the line, its − to the return.
void directBox(const Ink& ink, const Cell& c, const QRectF& box)
{
    ink.rail({c.x, box.bottom()}, {c.x, c.bottom});
    toGround(ink, leadX(ink, c), box.bottom(), c.sym + 2.25 * ink.u());
    ink.plus({c.x - 0.3 * ink.u(), box.bottom() + 0.3 * ink.u()});
}

void adapter(const Ink& ink, const Cell& c)
{
    const QRectF box = converter(ink, c);
    ink.sine(inUpperLeft(box), 0.6 * ink.u());
    direct(ink, inLowerRight(box));
    directBox(ink, c, box);
}

void powerBank(const Ink& ink, const Cell& c)
{
    const double u = ink.u();
    const QRectF box = converter(ink, c);
    // Its cell inside: the long plate and the short thick one.
    const QPointF cell = inUpperLeft(box);
    ink.wire(cell + QPointF(-0.1 * u, -0.3 * u), cell + QPointF(-0.1 * u, 0.3 * u));
    ink.wire(cell + QPointF(0.1 * u, -0.15 * u), cell + QPointF(0.1 * u, 0.15 * u), 2.5);
    direct(ink, inLowerRight(box));
    directBox(ink, c, box);
}

void electronicTransformer(const Ink& ink, const Cell& c)
{
    const double u = ink.u();
    const QRectF box = converter(ink, c);
    ink.sine(inUpperLeft(box), 0.6 * u);
    // Faster: two periods in the room of one.
    const QPointF out = inLowerRight(box);
    ink.sine(out - QPointF(0.15 * u, 0), 0.3 * u);
    ink.sine(out + QPointF(0.15 * u, 0), 0.3 * u);
    ink.wire({ink.px(c.x), box.bottom()}, {ink.px(c.x), c.bottom});
    ink.wire({leadX(ink, c), box.bottom()}, {leadX(ink, c), c.bottom});
}

// Two coils on a core; from the mains above, to the bridge below.
void transformer(const Ink& ink, const Cell& c)
{
    const double u = ink.u();
    const double x1 = ink.px(c.x);
    const double x2 = leadX(ink, c);
    const double bump = (x2 - x1) / 4;
    const auto coil = [&](double y, bool up) {
        QPainterPath path({x1, y});
        for (int i = 0; i < 4; ++i)
            path.arcTo(QRectF(x1 + i * bump, y - bump * 0.65, bump, bump * 1.3), 180, up ? -180 : 180);
        ink.stroke(path);
    };
    const double primary = ink.px(c.sym + 0.85 * u);
    const double secondary = ink.px(c.sym + 1.85 * u);
    coil(primary, true);
    coil(secondary, false);
    for (double y : {c.sym + 1.27 * u, c.sym + 1.43 * u})
        ink.wire({x1 - 0.1 * u, ink.px(y)}, {x2 + 0.1 * u, ink.px(y)});
    const double r = 0.12 * u;
    for (double x : {x1, x2}) {
        ink.wire({x, c.sym + 0.15 * u + r}, {x, primary});
        QPainterPath terminal;
        terminal.addEllipse(QPointF(x, c.sym + 0.15 * u), r, r);
        ink.stroke(terminal);
        ink.wire({x, secondary}, {x, c.bottom});
    }
}

// Four diodes in a box, the alternating pair in at the top, + and − out.
void bridge(const Ink& ink, const Cell& c)
{
    const double u = ink.u();
    const double x2 = leadX(ink, c);
    const QRectF box = boxOf(ink, c, 0.4, 1.9);
    ink.wire({ink.px(c.x), c.top}, {ink.px(c.x), box.top()});
    ink.wire({x2, c.top}, {x2, box.top()});
    ink.outline(box);
    // One diode for the four, pointing the way the current leaves by +.
    const QPointF mid = box.center();
    const double t = 0.55 * u;
    const double apex = ink.px(mid.y() + t / 2);
    ink.wire({mid.x(), box.top() + 0.15 * u}, {mid.x(), box.bottom() - 0.15 * u});
    ink.fill(QPolygonF{QPointF(mid.x() - t / 2, mid.y() - t / 2), QPointF(mid.x() + t / 2, mid.y() - t / 2),
                       QPointF(mid.x(), apex)});
    ink.wire({mid.x() - t / 2, apex}, {mid.x() + t / 2, apex});
    directBox(ink, c, box);
}

// From the line to the return; an electrolytic's + plate thin, its other
// one thick.
void capacitor(const Ink& ink, const Cell& c)
{
    const double u = ink.u();
    const double x2 = leadX(ink, c);
    ink.rail({c.x, c.top}, {c.x, c.bottom});
    const double tap = ink.px(c.sym + 0.45 * u);
    ink.dot({c.x, tap}, std::max(1.0, std::round(u / 12)) * 2.6);
    ink.wire({c.x, tap}, {x2, tap});
    const double plate = ink.px(c.sym + 1.0 * u);
    const double other = ink.px(c.sym + 1.3 * u);
    ink.wire({x2, tap}, {x2, plate});
    ink.wire({x2 - 0.45 * u, plate}, {x2 + 0.45 * u, plate}, 1.5);
    ink.wire({x2 - 0.45 * u, other}, {x2 + 0.45 * u, other}, c.e.polarised ? 3 : 1.5);
    if (c.e.polarised)
        ink.plus({x2 - 0.75 * u, plate - 0.05 * u});
    toGround(ink, x2, other, c.sym + 1.9 * u);
}

void fuse(const Ink& ink, const Cell& c)
{
    const double u = ink.u();
    ink.rail({c.x, c.top}, {c.x, c.bottom});
    ink.outline(QRectF(QPointF(ink.px(c.x - 0.25 * u), ink.px(c.sym + 0.1 * u)),
                       QPointF(ink.px(c.x + 0.25 * u), ink.px(c.sym + 0.95 * u))));
}

// In at the top, out at the bottom, its third leg to the return.
void regulator(const Ink& ink, const Cell& c)
{
    const QRectF box = boxOf(ink, c, 0.3, 1.8);
    ink.rail({c.x, c.top}, {c.x, box.top()});
    ink.outline(box);
    ink.rail({c.x, box.bottom()}, {c.x, c.bottom});
    toGround(ink, leadX(ink, c), box.bottom(), c.sym + 2.2 * ink.u());
}

// A long wire: the line waves where it runs.
void wire(const Ink& ink, const Cell& c)
{
    const double u = ink.u();
    const double from = c.sym + 0.3 * u;
    const double to = c.sym + 1.9 * u;
    ink.rail({c.x, c.top}, {c.x, from});
    QPainterPath path({c.x, from});
    const double step = (to - from) / 4;
    for (int i = 0; i < 4; ++i) {
        const double side = (i % 2 ? -1 : 1) * 0.3 * u;
        path.cubicTo(QPointF(c.x + side, from + (i + 0.25) * step), QPointF(c.x + side, from + (i + 0.75) * step),
                     QPointF(c.x, from + (i + 1) * step));
    }
    ink.stroke(path, 2);
    ink.rail({c.x, to}, {c.x, c.bottom});
}

// The line goes on to the groups to the right.
void toGroups(const Ink& ink, const Cell& c)
{
    const double u = ink.u();
    const double y = ink.px(c.sym + 0.7 * u);
    ink.rail({c.x, c.top}, {c.x, c.last ? y : c.bottom});
    ink.dot({c.x, y}, std::max(1.0, std::round(u / 12)) * 2.6);
    const QPointF tip(leadX(ink, c) + 0.6 * u, y);
    ink.wire({c.x, y}, tip - QPointF(0.4 * u, 0));
    ink.arrowHead(tip, {1, 0});
}

// Its cells in a row, + on the left: a long thin plate and a short thick
// one each; more than three drawn as two, dots and the last.
void battery(const Ink& ink, const Cell& c)
{
    const double u = ink.u();
    const double row = ink.px(c.sym + 0.85 * u);
    const int cells = std::max(1, c.e.cells);
    const bool shortened = cells > 3;
    double x = ink.px(c.x + 0.45 * u);
    ink.rail({c.x, row}, {c.x, c.bottom});
    ink.wire({c.x, row}, {x, row});
    ink.plus({x - 0.25 * u, row - 0.55 * u});
    const auto cell = [&] {
        ink.wire({x, row - 0.5 * u}, {x, row + 0.5 * u});
        x = ink.px(x + 0.24 * u);
        ink.wire({x, row - 0.25 * u}, {x, row + 0.25 * u}, 3);
    };
    const auto join = [&](double length) {
        ink.wire({x, row}, {x + length * u, row});
        x = ink.px(x + length * u);
    };
    for (int i = 0; i < (shortened ? 2 : cells); ++i) {
        if (i)
            join(0.22);
        cell();
    }
    if (shortened) {
        join(0.12);
        for (int i = 0; i < 3; ++i)
            ink.dot({x + (0.12 + i * 0.18) * u, row}, std::max(1.0, std::round(u / 12)) * 1.2);
        x += 0.66 * u;
        join(0.12);
        cell();
    }
    const double gx = std::max(leadX(ink, c), ink.px(x + 0.4 * u));
    ink.wire({x, row}, {gx, row});
    toGround(ink, gx, row, c.sym + 1.85 * u);
}

// What the return's symbol means, where many groups share it.
void returnKey(const Ink& ink, const Cell& c) { ink.ground(leadX(ink, c), ink.px(c.sym + 0.3 * ink.u())); }

void none(const Ink&, const Cell&) {}

struct PartSymbol {
    CircuitPart part;
    double height;  // units
    double width;   // units right of the + line: a box, a − lead and its ⏚
    void (*paint)(const Ink&, const Cell&);
};
constexpr std::array<PartSymbol, enumtable::count<CircuitPart>()> symbols{{
    {CircuitPart::Transformer, 2.8, 1.8, transformer},
    {CircuitPart::ElectronicTransformer, 2.0, 2.1, electronicTransformer},
    {CircuitPart::Adapter, 2.9, 2.1, adapter},
    {CircuitPart::Battery, 2.6, 3.15, battery},
    {CircuitPart::PowerBank, 2.9, 2.1, powerBank},
    {CircuitPart::Bridge, 3.0, 2.1, bridge},
    {CircuitPart::SmoothingCapacitor, 2.5, 2.1, capacitor},
    {CircuitPart::MainFuse, 1.05, 0.3, fuse},
    {CircuitPart::ToGroups, 1.4, 2.2, toGroups},
    {CircuitPart::RegulatorInput, 2.5, 2.1, capacitor},
    {CircuitPart::Regulator, 2.8, 2.1, regulator},
    {CircuitPart::RegulatorOutput, 2.5, 2.1, capacitor},
    {CircuitPart::BranchFuse, 1.05, 0.3, fuse},
    {CircuitPart::Wire, 2.2, 0.3, wire},
    {CircuitPart::Strings, 0, 0, none},
    {CircuitPart::Return, 1.0, 2.1, returnKey},
}};
static_assert(enumtable::completeTable(symbols, &PartSymbol::part));

double symbolHeightOf(const CircuitElement& e) { return enumtable::row(symbols, e.part).height; }
double symbolWidthOf(const CircuitElement& e) { return enumtable::row(symbols, e.part).width; }

// Draws one string from rail to rail with its label above, and returns the height of its wire,
// from which paintSchematic decides where the rails end.
double stringRow(const Ink& ink, const WiringRow& row, const Layout& l, double top, const SchematicStyle& s)
{
    const double u = l.u;
    ink.text(QRectF(l.left + 0.4 * u, top, l.right - l.left, labelHeight * u), Qt::AlignLeft | Qt::AlignBottom,
             qtext(row.label), s.font);
    // The wire is 1.05 + 0.85 = 1.9 units below the row's top, then moved to where a line of this
    // width is sharp. The symbols take the same y, so they stay centred on it.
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
    // Rows share one span, so a string shorter than the widest takes up the difference in this
    // last wire.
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
        std::size_t last = 0;  // the shape drawn into last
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
            // Most drawings go on in the pen of the one before.
            const auto matches = [&](const PreparedSchematic::Shape& s) { return s.pen == stroke && s.brush == fill; };
            auto same = last < shapes.size() && matches(shapes[last])
                            ? shapes.begin() + static_cast<std::ptrdiff_t>(last)
                            : std::find_if(shapes.begin(), shapes.end(), matches);
            last = static_cast<std::size_t>(same - shapes.begin());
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
            if (count >= 2)
                add(polygonPath(points, count, mode), mode == PolylineMode ? QBrush() : brush);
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

// A text laid out once, drawn from its baseline's start; in a PDF, which
// spaces a text by its font, drawn as it is (a drawing for a PDF may be made
// on a thread of its own, which must not ask the document).
struct PreparedSchematic::Label {
    Label(const Recorder::Text& t, const QPaintDevice* device)
        : text(t.text), font(t.font), colour(t.colour), baseline(t.baseline)
    {
        if (dynamic_cast<const PdfDocument*>(device))
            return;
        layout = std::make_unique<QTextLayout>(t.text, t.font, device);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        const QTextLine line = layout->createLine();
        layout->endLayout();
        topLeft = t.baseline - QPointF(0, line.isValid() ? line.ascent() : 0);
    }
    void draw(QPainter& painter) const
    {
        if (layout)
            layout->draw(&painter, topLeft);
        else if (!PdfDocument::drawText(painter, baseline, text, font)) {
            painter.setFont(font);
            painter.drawText(baseline, text);
        }
    }
    QString text;
    QFont font;
    QColor colour;
    QPointF baseline;
    std::unique_ptr<QTextLayout> layout;  // none when drawn as it is
    QPointF topLeft;
};

PreparedSchematic::PreparedSchematic(const Wiring& wiring, const SchematicStyle& style, const QPaintDevice* device)
    : PreparedSchematic(wiring, style, device, schematicSize(wiring, style, device))
{
}

PreparedSchematic::PreparedSchematic(const Wiring& wiring, const SchematicStyle& style, const QPaintDevice* device,
                                     QSizeF size)
    : size_(size)
{
    Recorder recorder(device, size_);
    {
        QPainter painter(&recorder);
        paintSchematic(painter, QRectF(QPointF(), size_), wiring, style);
    }
    shapes_ = std::move(recorder.shapes());
    // In a PDF the strokes are written once, here, as a form each group
    // drawn alike places; what a form cannot carry is drawn as it is.
    if (dynamic_cast<const PdfDocument*>(device)) {
        const QSizeF margin(size_.width() + 1, size_.height() + 1);
        form_ = PdfDocument::formOf(shapes_, QRectF(QPointF() - QPointF(margin.width(), margin.height()), 3 * margin));
    }
    for (const Recorder::Text& t : recorder.texts())
        labels_.push_back(std::make_shared<const Label>(t, device));
}

void PreparedSchematic::paint(QPainter& painter, QPointF topLeft) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(topLeft);
    if (!PdfDocument::drawForm(painter, form_))
        for (const Shape& s : shapes_) {
            painter.setPen(s.pen);
            painter.setBrush(s.brush);
            painter.drawPath(s.path);
        }
    for (const auto& label : labels_) {
        painter.setPen(label->colour);
        label->draw(painter);
    }
    painter.restore();
}

SchematicStyle schematicStyle(const QWidget& widget)
{
    SchematicStyle s;
    s.font = widget.font();
    // Rounded up and never below 16, so a small font still leaves the symbols and colour bands
    // large enough to tell apart.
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
    for (const CircuitElement& e : wiring.circuit)
        key += apart + QString::number(static_cast<int>(e.part)) + QLatin1Char('/') + QString::number(e.cells) +
               (e.polarised ? QLatin1Char('+') : QLatin1Char(' ')) + qtext(e.label) + QLatin1Char('/') + qtext(e.detail);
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
    // The same factor and weight as in paintSchematic; if they differed, the rail labels would not
    // fit the size returned here.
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
    const bool circuit = !wiring.circuit.empty();

    // The circuit's parts down the + line, each with its label and the line
    // under it on the right.
    double top = (circuit ? circuitTop(wiring) : margin) * u;
    std::size_t cell = 0;
    for (std::size_t i = 0; i < chainEnd(wiring); ++i) {
        const CircuitElement& e = wiring.circuit[i];
        const double height = l.cells[cell++];
        const bool last = i + 1 == wiring.circuit.size() || wiring.circuit[i + 1].part == CircuitPart::Return;
        const Cell c{e, at.left, top, top + height, top + (height - symbolHeightOf(e) * u) / 2, last};
        enumtable::row(symbols, e.part).paint(ink, c);
        const double lines = e.detail.empty() ? 1 : 2;
        const double textTop = top + (height - lines * labelHeight * u) / 2;
        const QRectF label(at.left + l.labels, textTop, l.width, labelHeight * u);
        ink.text(label, Qt::AlignLeft | Qt::AlignVCenter, qtext(e.label), style.font);
        if (!e.detail.empty())
            ink.text(label.translated(0, labelHeight * u), Qt::AlignLeft | Qt::AlignVCenter, qtext(e.detail), style.font);
        top += height;
    }
    if (wiring.rows.empty()) {
        painter.restore();
        return;
    }

    const double headerTop = l.stringsTop;
    const QFontMetricsF fb(bold, device);
    const double plusWidth = fb.horizontalAdvance(qtext(wiring.plusLabel));
    // Under the circuit the + line goes on through the header: its label
    // stands beside it.
    const double plusLeft = circuit ? at.left + 0.4 * u : at.left - plusWidth / 2;
    const double header = (circuit ? circuitHeaderHeight : headerHeight) * u;
    ink.text(QRectF(plusLeft, headerTop, plusWidth, header), Qt::AlignLeft | Qt::AlignVCenter, qtext(wiring.plusLabel),
             bold);
    ink.text(QRectF(plusLeft + plusWidth + 0.3 * u, headerTop, at.right - at.left, header),
             Qt::AlignLeft | Qt::AlignVCenter, qtext(wiring.supplyText), style.font);
    const double minusWidth = fb.horizontalAdvance(qtext(wiring.minusLabel));
    ink.text(QRectF(at.right - minusWidth / 2, headerTop, minusWidth, header), Qt::AlignLeft | Qt::AlignVCenter,
             qtext(wiring.minusLabel), bold);

    top = headerTop + header;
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
        ink.wire({x, x == at.left && circuit ? headerTop : railTop}, {x, railEnd}, 2);
        if (bottom > railEnd) {
            painter.setPen(QPen(style.line, lineWidth(style) * 2, Qt::DashLine, Qt::FlatCap));
            painter.drawLine(QPointF(x, railEnd), QPointF(x, bottom));
        }
    }
    double end = std::max(bottom, railEnd);
    // Every string's − goes back to the supply's: the − rail to the return,
    // which the legend names.
    const CircuitElement* ret = returnOf(wiring);
    if (ret) {
        const double groundTop = ink.px(end + 0.1 * u);
        ink.wire({at.right, end}, {at.right, groundTop}, 2);
        ink.ground(at.right, groundTop);
        if (!wiring.anodeLegend.empty())
            end += returnHeight * u;
    }
    double legendTop = end + 0.2 * u;
    ink.text(QRectF(margin * u, legendTop, l.width, legendHeight * u), Qt::AlignLeft | Qt::AlignVCenter,
             qtext(wiring.anodeLegend), style.font);
    if (ret && !wiring.anodeLegend.empty()) {
        legendTop += legendHeight * u;
        ink.ground(margin * u + 0.45 * u, ink.px(legendTop + 0.55 * u));
        ink.text(QRectF(margin * u + 1.3 * u, legendTop, l.width, legendHeight * u), Qt::AlignLeft | Qt::AlignVCenter,
                 qtext(ret->label), style.font);
    }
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

void SchematicView::showGroup(const Plan& plan, const PlanResult& result, std::size_t index,
                              QStringView decimalSeparator, std::span<const DrawerChoice> drawer)
{
    Wiring wiring = circuitWiring(plan, result, index, decimalSeparator.toString().toStdString());
    addDrawerToRows(wiring, result.groups[index], drawer);
    setWiring(std::move(wiring));
}

void SchematicView::clear() { setWiring(noGroupWiring()); }

void SchematicView::setWiring(Wiring wiring)
{
    wiring_ = std::move(wiring);
    size_.reset();
    setAccessibleDescription(qtext(wiring_.description));
    updateGeometry();
    update();
}

QSize SchematicView::sizeHint() const
{
    if (!size_)
        size_ = schematicSize(wiring_, schematicStyle(*this)).toSize();
    return *size_;
}

QSize SchematicView::minimumSizeHint() const
{
    // Without a drawing the hint wraps; a drawing is not squeezed.
    if (!wiring_.drawn())
        return {0, sizeHint().height()};
    return sizeHint();
}

// Only a hint wraps, so only then does the height depend on the width.
bool SchematicView::hasHeightForWidth() const { return !wiring_.drawn(); }

int SchematicView::heightForWidth(int width) const
{
    if (wiring_.drawn())
        return sizeHint().height();
    const SchematicStyle style = schematicStyle(*this);
    // The same width paintSchematic wraps the hint to; a different one here could break the lines
    // elsewhere and cut off the last.
    const double inner = std::max(style.unit, width - 2 * margin * style.unit);
    // The height of 1e6 is simply no limit: what comes back is the height the wrapped text needs.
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
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange) {
        size_.reset();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
