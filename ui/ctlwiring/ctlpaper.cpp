/*
 * Turns a plan's controller wiring and its first power-up instructions into a list of pieces, each
 * a height in device pixels plus a function that paints it later into a given rectangle. Every
 * measure comes from a Paper built for the target device, so text is laid out at the size it will
 * be drawn. controllerPaper works out the program and the wiring drawing first, then adds the
 * title, the drawing cut into bands, its problems and notes, and last the power-up sections with
 * their tables. Flags on the pieces mark page starts, headers, rows and what must stay with its
 * successor. The paint functions outlive the call, so they hold copies or shared ownership of what
 * they draw.
 */
#include "ui/ctlwiring/ctlpaper.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/controller/firstpower.h"
#include "core/controller/program.h"
#include "ui/ctlwiring/ctlwiring.h"
#include "ui/shared/laidtext.h"
#include "ui/shared/utf8.h"

namespace {

// The printed plan's fonts and inks, in millimetres of the device.
class Paper {
public:
    // `width` is already in device pixels; only the design measures are in millimetres. At 600 dpi
    // a millimetre is 600 / 25.4 = 23.62 pixels, so a 4 mm indent becomes 94.5.
    Paper(const QPaintDevice* device, double width)
        : device_(device), setter_(device), width_(width), pxPerMm_(device->logicalDpiY() / 25.4)
    {
    }
    double mm(double millimetres) const { return millimetres * pxPerMm_; }
    double width() const { return width_; }
    const QPaintDevice* device() const { return device_; }
    const TextSetter& setter() const { return setter_; }
    QFont font(double emMm, bool bold = false) const
    {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setStyleHint(QFont::SansSerif);
        // Pixels, not points, tie the size to this device's scale: 3.4 mm at 600 dpi gives 80.
        // QFont takes only sizes above zero, hence the floor of 1 on a coarse device.
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(mm(emMm)))));
        f.setBold(bold);
        return f;
    }
    QFont heading() const { return font(4.4, true); }
    QFont subheading() const { return font(3.6, true); }
    QFont body() const { return font(3.4); }
    QFont small() const { return font(2.8); }
    QFont drawing() const { return font(2.6); }

private:
    const QPaintDevice* device_;
    TextSetter setter_;
    double width_;
    double pxPerMm_;
};

const QColor ink(0, 0, 0);
const QColor quiet(85, 85, 85);
const QColor warning(160, 0, 0);

// A text wrapped at `width` from `indent`, laid out once and drawn from that.
PaperPiece paragraph(const Paper& paper, const QString& text, const QFont& font, double belowMm, double indent = 0,
                     const QString& bullet = {}, QColor colour = ink)
{
    // The floor keeps the wrapping width positive when the indent is as wide as the page.
    const LaidText laid = paper.setter().lay(text, font, std::max(1.0, paper.width() - indent));
    // The space below is part of the height but is not painted. Paper is not captured, as it is
    // gone by the time this runs.
    return {laid.height() + paper.mm(belowMm), [laid, indent, bullet, font, colour](QPainter& p, const QRectF& r) {
                p.setPen(colour);
                // The bullet is drawn in the strip that the indent leaves free, so it needs an
                // indent above zero to have room.
                if (!bullet.isEmpty()) {
                    p.setFont(font);
                    p.drawText(QRectF(r.left(), r.top(), indent, r.height()), Qt::AlignLeft | Qt::AlignTop, bullet);
                }
                laid.draw(p, QPointF(r.left() + indent, r.top()));
            }};
}

// A row of a table as the printed plan draws its own: the cells wrapped in
// their columns, a rule below, a pale fill behind the header.
PaperPiece tableRow(const Paper& paper, const std::vector<controller::PowerUpColumn>& columns,
                    const std::vector<std::string>& texts, bool header)
{
    const double pad = paper.mm(0.5);
    const double side = paper.mm(1);  // a figure on the right and a text on the left apart
    const QFont font = header ? paper.font(2.6, true) : paper.font(3.0);
    struct Placed {
        LaidText cell;
        double left;
    };
    std::vector<Placed> placed;
    // Starting from one line's height keeps a row of empty cells as tall as a row of text.
    double left = 0, height = paper.setter().lineHeight(font);
    for (std::size_t i = 0; i < texts.size() && i < columns.size(); ++i) {
        // A share is a fraction of the page width: 0.25 of 180 mm is a 45 mm column, whose text
        // wraps at 43 mm after 1 mm is taken off each side.
        const double width = columns[i].share * paper.width();
        const Qt::Alignment alignment = columns[i].figure ? Qt::AlignRight : Qt::AlignLeft;
        placed.push_back({paper.setter().lay(qtext(texts[i]), font, width - 2 * side, alignment), left + side});
        height = std::max(height, placed.back().cell.height());
        left += width;
    }
    const double rowHeight = height + 2 * pad;
    // At least one whole pixel, so that a thin rule does not vanish at low resolution: 0.15 mm is
    // 0.57 pixels at 96 dpi and becomes 1, but 4 at 600 dpi.
    const double rule = std::max(1.0, std::round(paper.mm(header ? 0.3 : 0.15)));
    PaperPiece piece{rowHeight, [placed = std::move(placed), rowHeight, rule, header](QPainter& p, const QRectF& r) {
                         if (header)
                             p.fillRect(QRectF(r.left(), r.top(), r.width(), rowHeight), QColor(232, 232, 232));
                         p.setPen(ink);
                         for (const Placed& c : placed)
                             c.cell.draw(p, QPointF(r.left() + c.left, r.top() + rowHeight / 2 - c.cell.height() / 2));
                         // The rule lies inside the row's own height, over the fill, and starts on
                         // a whole pixel.
                         p.fillRect(QRectF(r.left(), std::round(r.top() + rowHeight - rule), r.width(), rule),
                                    header ? ink : QColor(150, 150, 150));
                     }};
    piece.header = header;
    piece.keepWithNext = header;
    piece.row = !header;
    return piece;
}

// As the printed plan's headings: a little room above, kept with what follows.
PaperPiece heading(const Paper& paper, const QString& text, const QFont& font, double aboveMm)
{
    PaperPiece piece = paragraph(paper, text, font, 1.2);
    const double above = paper.mm(aboveMm);
    piece.height += above;
    // The capture copies the old paint function before the assignment replaces it. The rectangle's
    // top moves down by the same amount the height grew, so the text keeps its space below.
    piece.paint = [inner = piece.paint, above](QPainter& p, const QRectF& r) {
        inner(p, r.adjusted(0, above, 0, 0));
    };
    piece.keepWithNext = true;
    return piece;
}

}  // namespace

std::vector<PaperPiece> controllerPaper(const QPaintDevice* device, double width, const Plan& plan,
                                        const PlanResult& result, QStringView decimalSeparator)
{
    const Paper paper(device, width);
    // The same style measures the drawing here and paints it in the bands; the two must agree or
    // texts would not fit their places.
    const CtlWiringStyle style = ctlWiringPaperStyle(paper.drawing(), std::max(1.0, paper.mm(0.25)));
    const std::string sep = decimalSeparator.toString().toStdString();
    const controller::ControllerInput input = controller::controllerInput(plan, result);
    const controller::Program program = controller::buildProgram(input, sep);
    // Shared, because every band's paint function needs the whole drawing after this function has
    // returned.
    const auto hookup = std::make_shared<const controller::Hookup>(
        ctlWiringOf(plan, result, input, program, style, device, decimalSeparator));
    // Without a drawing the power-up pages are left out too.
    if (hookup->empty())
        return {};
    std::vector<PaperPiece> pieces;
    // The heading atop each page the drawing goes on to.
    PaperPiece title = heading(paper, QStringLiteral("Collegamenti del controllore"), paper.heading(), 2);
    title.newPage = true;
    title.header = true;
    pieces.push_back(std::move(title));

    // The drawing in bands between its rows, smaller when it is wider than
    // the page: the top with the first row, the legend with the last.
    const double scale = std::min(1.0, width / hookup->width);
    // Neighbouring edges bound a band: cuts at 300 and 500 in a drawing 700 high give 0–300,
    // 300–500 and 500–700.
    std::vector<double> edges = {0};
    for (const double cut : hookup->cuts)
        edges.push_back(cut);
    edges.push_back(hookup->height);
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const double from = edges[i], to = edges[i + 1];
        // The height is scaled to the page, while `from` and `to` stay in the drawing's own units:
        // at scale 0.8 the band 0–300 takes 240 pixels.
        PaperPiece band{(to - from) * scale, [hookup, style, scale, from, to](QPainter& p, const QRectF& r) {
                            paintCtlWiring(p, *hookup, style, r.topLeft(), scale, from, to);
                        }};
        // True for the first band and the last but one: of four bands, 0 is tied to 1 and 2 to 3,
        // leaving a break possible between 1 and 2. Three bands all hold together.
        band.keepWithNext = i == 0 || i + 2 == edges.size() - 1;
        band.row = true;
        pieces.push_back(std::move(band));
    }
    pieces.push_back({paper.mm(2), [](QPainter&, const QRectF&) {}});
    const double indent = paper.mm(4);
    for (const std::string& problem : hookup->problems)
        pieces.push_back(paragraph(paper, qtext(problem), paper.small(), 0.8, indent, QStringLiteral("•"), warning));
    for (const std::string& note : hookup->notes)
        pieces.push_back(paragraph(paper, qtext(note), paper.small(), 0.8, indent, QStringLiteral("•"), quiet));

    PaperPiece first = heading(paper, QStringLiteral("Prima accensione"), paper.heading(), 2);
    first.newPage = true;
    pieces.push_back(std::move(first));
    for (const controller::PowerUpSection& section : controller::firstPowerUp(plan, result, input, program, sep)) {
        pieces.push_back(heading(paper, qtext(section.title), paper.subheading(), 2.5));
        for (const std::string& line : section.lines)
            pieces.push_back(paragraph(paper, qtext(line), paper.body(), 1.2, indent, QStringLiteral("•")));
        // A section without rows gets neither a header nor the gap after a table.
        if (section.table.rows.empty())
            continue;
        std::vector<std::string> titles;
        for (const controller::PowerUpColumn& c : section.table.columns)
            titles.push_back(c.title);
        // The titles go through the same columns as the rows, so both line up.
        pieces.push_back(tableRow(paper, section.table.columns, titles, true));
        for (const std::vector<std::string>& row : section.table.rows)
            pieces.push_back(tableRow(paper, section.table.columns, row, false));
        pieces.push_back({paper.mm(1.5), [](QPainter&, const QRectF&) {}});
    }
    return pieces;
}
