#include "ui/ctlwiring/ctlwiring.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "core/controller/program.h"
#include "core/shared/enumtable.h"
#include "ui/shared/colours.h"
#include "ui/shared/utf8.h"

using controller::HookupBox;
using controller::HookupPart;
using controller::Net;

namespace {

// Each net's colour on white paper, and how much wider than a signal it is
// drawn: the ground and the supply's + carry the scene's current.
struct NetLook {
    Net net;
    QRgb onWhite;
    double width;
};
constexpr std::array<NetLook, 5> netLooks{{
    {Net::Signal, qRgb(0, 90, 200), 1.0},
    {Net::Ground, qRgb(0, 0, 0), 1.8},
    {Net::SupplyPlus, qRgb(200, 0, 0), 1.8},
    {Net::BoardFive, qRgb(215, 110, 0), 1.3},
    {Net::Load, qRgb(130, 40, 170), 1.3},
}};
static_assert(enumtable::completeTable(netLooks, &NetLook::net));

std::size_t at(Net net) { return static_cast<std::size_t>(net); }

QRectF rectOf(const controller::HookupRect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

CtlWiringStyle ctlWiringStyle(const QWidget& widget)
{
    CtlWiringStyle s;
    s.font = widget.font();
    s.ink = widget.palette().color(QPalette::Text);
    s.background = widget.palette().color(QPalette::Base);
    for (const NetLook& n : netLooks)
        s.nets[at(n.net)] = n.net == Net::Ground
                                ? s.ink
                                : colours::readableOn(QColor(n.onWhite), s.background, colours::largeText);
    s.line = std::max(1.0, std::round(QFontMetricsF(s.font).height() / 12));
    return s;
}

CtlWiringStyle ctlWiringPaperStyle(const QFont& font, double line)
{
    CtlWiringStyle s;
    s.font = font;
    s.ink = Qt::black;
    s.background = Qt::white;
    for (const NetLook& n : netLooks)
        s.nets[at(n.net)] = QColor(n.onWhite);
    s.line = line;
    return s;
}

controller::Hookup ctlWiringOf(const Plan& plan, const PlanResult& result, const CtlWiringStyle& style,
                               const QPaintDevice* device, QStringView decimalSeparator)
{
    const controller::ControllerInput input = controller::controllerInput(plan, result);
    return ctlWiringOf(plan, result, input,
                       controller::buildProgram(input, decimalSeparator.toString().toStdString()), style, device,
                       decimalSeparator);
}

controller::Hookup ctlWiringOf(const Plan& plan, const PlanResult& result, const controller::ControllerInput& input,
                               const controller::Program& program, const CtlWiringStyle& style,
                               const QPaintDevice* device, QStringView decimalSeparator)
{
    const std::string sep = decimalSeparator.toString().toStdString();
    // Measured on the device it is drawn on, a little wide: a label never
    // reaches its box's edge.
    QFont bold = style.font;
    bold.setBold(true);
    const auto measured = [device](const QFont& font) {
        return device ? QFontMetricsF(font, const_cast<QPaintDevice*>(device)) : QFontMetricsF(font);
    };
    const QFontMetricsF fm = measured(style.font), bm = measured(bold);
    const controller::HookupMetrics metrics{
        [fm](std::string_view text) { return std::ceil(fm.horizontalAdvance(qtext(text)) * 1.02); },
        [bm](std::string_view text) { return std::ceil(bm.horizontalAdvance(qtext(text)) * 1.02); },
        std::ceil(fm.height())};
    return controller::hookup(plan, result, input, program, metrics, sep);
}

void paintCtlWiring(QPainter& p, const controller::Hookup& h, const CtlWiringStyle& style, QPointF topLeft,
                    double scale, double fromY, double toY)
{
    if (h.empty())
        return;
    toY = std::min(toY, h.height);
    const double L = h.line;
    const double pad = L * 0.4;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(topLeft);
    p.scale(scale, scale);
    p.translate(0, -fromY);
    p.setClipRect(QRectF(-L, fromY, h.width + 2 * L, toY - fromY), Qt::IntersectClip);
    p.setFont(style.font);
    // Only what reaches the band: a page of a long drawing holds its own
    // rows, not every row clipped away.
    const auto within = [&](double top, double bottom) { return bottom >= fromY - L && top <= toY + L; };

    const auto pen = [&](Net net) {
        QPen pen(style.nets[at(net)], style.line * enumtable::row(netLooks, net).width);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        return pen;
    };
    for (const controller::HookupWire& w : h.wires) {
        const auto [low, high] = std::minmax_element(
            w.points.begin(), w.points.end(),
            [](const controller::HookupPoint& a, const controller::HookupPoint& b) { return a.y < b.y; });
        if (!within(low->y, high->y))
            continue;
        QPainterPath path;
        path.moveTo(w.points.front().x, w.points.front().y);
        for (std::size_t i = 1; i < w.points.size(); ++i)
            path.lineTo(w.points[i].x, w.points[i].y);
        p.strokePath(path, pen(w.net));
    }

    // The boxes over the wires' ends, their titles atop.
    for (const HookupBox& b : h.boxes) {
        if (!within(b.rect.y, b.rect.bottom()))
            continue;
        const QRectF r = rectOf(b.rect);
        QPen border(style.ink, style.line * (b.part == HookupPart::Board ? 1.6 : 1));
        if (b.part == HookupPart::TestPin)
            border.setStyle(Qt::DashLine);
        p.setPen(border);
        p.setBrush(style.background);
        if (b.part == HookupPart::Group || b.part == HookupPart::Board)
            p.drawRoundedRect(r, L * 0.3, L * 0.3);
        else
            p.drawRect(r);
        p.setBrush(Qt::NoBrush);
        for (std::size_t i = 0; i < b.lines.size(); ++i) {
            if (!within(b.rect.y + static_cast<double>(i) * L, b.rect.y + static_cast<double>(i + 2) * L))
                continue;
            QFont font = style.font;
            font.setBold(i == 0 && controller::titled(b.part));
            p.setFont(font);
            double top = b.rect.y + (b.part == HookupPart::Group || b.part == HookupPart::Supply ||
                                             b.part == HookupPart::Usb || b.part == HookupPart::TestPin
                                         ? 0.25 * L
                                         : 0.1 * L) +
                         static_cast<double>(i) * L;
            if (b.part == HookupPart::Resistor && i == 1)
                top = b.rect.y + 1.0 * L;
            p.drawText(QRectF(b.rect.x, top, b.rect.width, L), Qt::AlignHCenter | Qt::AlignVCenter, qtext(b.lines[i]));
        }
        p.setFont(style.font);
    }

    // Each terminal a dot on its box's edge, its name inside beside it.
    p.setPen(style.ink);
    for (const controller::HookupTerminal& t : h.terminals) {
        if (!within(t.at.y, t.at.y))
            continue;
        const HookupBox& b = h.boxes[static_cast<std::size_t>(t.box)];
        p.setBrush(style.nets[at(t.net)]);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(t.at.x, t.at.y), L * 0.14, L * 0.14);
        p.setBrush(Qt::NoBrush);
        p.setPen(style.ink);
        if (t.label.empty())
            continue;
        const QString label = qtext(t.label);
        if (std::abs(t.at.y - b.rect.bottom()) < 1e-6)
            p.drawText(QRectF(t.at.x - L * 2, t.at.y - 1.1 * L, L * 4, L), Qt::AlignHCenter | Qt::AlignVCenter, label);
        else if (t.labelLeft)
            p.drawText(QRectF(b.rect.x, t.at.y - L / 2, t.at.x - b.rect.x - pad * 0.6, L),
                       Qt::AlignRight | Qt::AlignVCenter, label);
        else
            p.drawText(QRectF(t.at.x + pad * 0.6, t.at.y - L / 2, b.rect.right() - t.at.x, L),
                       Qt::AlignLeft | Qt::AlignVCenter, label);
    }

    p.setPen(Qt::NoPen);
    p.setBrush(style.ink);
    for (const controller::HookupPoint& j : h.joints)
        if (within(j.y, j.y))
            p.drawEllipse(QPointF(j.x, j.y), L * 0.2, L * 0.2);
    p.setBrush(Qt::NoBrush);

    p.setPen(style.ink);
    for (const controller::HookupLabel& l : h.labels)
        if (within(l.rect.y, l.rect.bottom()))
            p.drawText(rectOf(l.rect), Qt::AlignLeft | Qt::AlignVCenter, qtext(l.text));
    for (const controller::HookupLegend& l : h.legend) {
        if (!within(l.label.rect.y, l.label.rect.bottom()))
            continue;
        p.setPen(pen(l.net));
        p.drawLine(QPointF(l.from.x, l.from.y), QPointF(l.to.x, l.to.y));
        p.setPen(style.ink);
        p.drawText(rectOf(l.label.rect), Qt::AlignLeft | Qt::AlignVCenter, qtext(l.label.text));
    }
    p.restore();
}
