#include "ui/planner/planpage.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "core/planner/circuit.h"
#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"
#include "core/planner/wiring.h"
#include "core/shared/figures.h"
#include "ui/ctlwiring/ctlpaper.h"
#include "ui/pdf/pdfdocument.h"
#include "ui/planner/controllertable.h"
#include "ui/planner/cyclechart.h"
#include "ui/planner/eveningchart.h"
#include "ui/planner/planfile.h"
#include "ui/planner/schematic.h"
#include "ui/shared/laidtext.h"
#include "ui/shared/utf8.h"
#include "ui/timeline/timelinepage.h"

namespace {


// Ink for paper: black text, grey rules, a pale fill behind the headers.
const QColor ink(0, 0, 0);
// Grey for what may be skipped in reading: notes, legends and the footer.
const QColor quiet(85, 85, 85);
// Dark red is never the sole sign in a table: marked cells are also set bold or italic, which
// survives a black and white print.
const QColor warning(160, 0, 0);
const QColor rule(150, 150, 150);
const QColor headerFill(232, 232, 232);

// Serves as the page's heading, the footer's text and the PDF's title, so the three cannot drift
// apart.
const QString pageTitle = QStringLiteral("Progetto delle luci del presepio");

// The same on paper and in a PDF, whichever printer the dialog picks.
const QMarginsF pageMargins(15, 15, 15, 15);

// Lengths in millimetres of the device, whatever its resolution.
class Sheet {
public:
    Sheet(QPainter& painter, const QRectF& page)
        : device_(painter.device()), setter_(painter.device()), page_(page),
          pxPerMm_(painter.device()->logicalDpiY() / 25.4)
    {
    }
    double mm(double millimetres) const { return millimetres * pxPerMm_; }
    const QRectF& page() const { return page_; }

    QFont font(double emMm, bool bold = false, bool italic = false) const
    {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(mm(emMm)))));
        f.setBold(bold);
        f.setItalic(italic);
        return f;
    }
    QFont body(bool bold = false, bool italic = false) const { return font(3.4, bold, italic); }
    QFont small(bool bold = false) const { return font(2.8, bold); }
    // Table cells, a little smaller than the text, so that some twenty
    // groups and their shopping list fit one page.
    QFont cell(bool bold = false, bool italic = false) const { return font(3.0, bold, italic); }
    QFont cellHeader() const { return font(2.6, true); }
    QFontMetricsF metrics(const QFont& f) const { return QFontMetricsF(f, device_); }
    const QPaintDevice* device() const { return device_; }
    // A text wrapped at `width`, laid out once (see LaidText).
    LaidText lay(const QString& text, const QFont& font, double width, Qt::Alignment alignment = Qt::AlignLeft) const
    {
        return setter_.lay(text, font, width, alignment);
    }

private:
    QPaintDevice* device_;
    TextSetter setter_;
    QRectF page_;
    double pxPerMm_;
};

// One piece of the page's flow, laid out to the page's width.
struct Item {
    double height = 0;
    std::function<void(QPainter&, const QRectF&)> paint;
    bool keepWithNext = false;  // a heading stays on the page of what follows it
    int header = -1;            // a table's row: its header, repeated atop a new page
    bool newPage = false;       // starts a page of its own
};

// Items are in reading order. Headers are kept apart and referred to by index, not by address,
// because both vectors grow while the page is being laid out.
struct Flow {
    std::vector<Item> items;
    std::vector<Item> headers;
};

// Threads for a long plan's drawings and their wirings: the machine's cores
// beside this one's, up to eight.
std::size_t drawingThreads(std::size_t work)
{
    const std::size_t cores = std::max(2u, std::thread::hardware_concurrency()) - 1;
    return std::min({cores, std::size_t(8), work});
}

// A text with the look it is both measured and drawn in; changing the font after measuring would
// invalidate the height.
struct Text {
    QString text;
    QFont font;
    QColor colour = ink;
};

Item paragraph(const Sheet& sheet, const Text& t, double spaceBelowMm = 1)
{
    const LaidText laid = sheet.lay(t.text, t.font, sheet.page().width());
    return {laid.height() + sheet.mm(spaceBelowMm), [laid, colour = t.colour](QPainter& p, const QRectF& r) {
                p.setPen(colour);
                laid.draw(p, r.topLeft());
            }};
}

// aside: a small note on the heading's right, such as the schematics'
// legend, which takes no line of its own there.
Item heading(const Sheet& sheet, const QString& text, const QString& aside = {})
{
    // Close to what follows and not far from what went before, so that a
    // scene of some twenty groups keeps to one page.
    const QFont font = sheet.font(4.4, true);
    const double above = sheet.mm(2);
    const auto fm = sheet.metrics(font);
    const double height = fm.height();
    const double lineGap = sheet.mm(0.6);
    const QFont asideFont = sheet.small();
    const auto asideMetrics = sheet.metrics(asideFont);
    const double asideTop = above + fm.ascent() - asideMetrics.ascent();
    Item item{above + height + lineGap * 2, [=](QPainter& p, const QRectF& r) {
                  p.setFont(font);
                  p.setPen(ink);
                  p.drawText(QRectF(r.left(), r.top() + above, r.width(), height), Qt::AlignLeft | Qt::AlignTop,
                             text);
                  if (aside.isEmpty())
                      return;
                  p.setFont(asideFont);
                  p.setPen(quiet);
                  p.drawText(QRectF(r.left(), r.top() + asideTop, r.width(), asideMetrics.height()),
                             Qt::AlignRight | Qt::AlignTop, aside);
              }};
    item.keepWithNext = true;
    return item;
}

// A rule on whole device pixels, at least one thick: sharp in a preview at
// a screen's resolution as on a printer, never a row of half-covered grey.
QRectF ruleRect(double left, double top, double width, double thickness)
{
    // Only top and thickness are rounded, as these decide the sharpness of a horizontal rule. A
    // 0.15 mm rule is 0.57 pixels at 96 dots per inch and becomes 1; at 600 it is 3.5 and becomes
    // 4.
    return {left, std::round(top), width, std::max(1.0, std::round(thickness))};
}

QString labelText(const PageLabel& label) { return label.name + QStringLiteral(" — ") + italianDate(label.date); }

// The title, and the plan's name and day on its right, or under its rule
// when a long name leaves no room beside it.
Item titleItem(const Sheet& sheet, const PageLabel& label)
{
    const QFont font = sheet.font(6.5, true);
    const auto fm = sheet.metrics(font);
    const double height = fm.height();
    const double lineAt = height + sheet.mm(1.5);
    const double lineWidth = sheet.mm(0.4);
    const QFont labelFont = sheet.body();
    const double width = sheet.page().width();
    const double room = width - fm.horizontalAdvance(pageTitle) - sheet.mm(6);
    const bool beside = sheet.metrics(labelFont).horizontalAdvance(labelText(label)) <= room;
    const LaidText named =
        sheet.lay(labelText(label), labelFont, beside ? room : width, beside ? Qt::AlignRight : Qt::AlignLeft);
    const double below = beside ? 0 : named.height() + sheet.mm(1);
    const double labelTop = beside ? height - named.height() - sheet.metrics(labelFont).descent() + fm.descent()
                                   : lineAt + lineWidth + sheet.mm(1);
    return {lineAt + lineWidth + sheet.mm(1) + below, [=](QPainter& p, const QRectF& r) {
                p.setFont(font);
                p.setPen(ink);
                p.drawText(QRectF(r.left(), r.top(), r.width(), height), Qt::AlignLeft | Qt::AlignTop, pageTitle);
                p.fillRect(ruleRect(r.left(), r.top() + lineAt, r.width(), lineWidth), ink);
                p.setPen(quiet);
                named.draw(p, QPointF(r.left() + (beside ? r.width() - room : 0), r.top() + labelTop));
            }};
}

// The shares of a table are expected to add up to 1. Nothing rescales them: a larger sum would run
// past the right margin, a smaller one would leave the row short of it, so widening one column
// means narrowing another.
struct Column {
    QString title;
    double share;  // of the page's width
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The spans of a row should add up to the number of columns for its cells to fall under the right
// titles.
struct Cell {
    Text text;
    int span = 1;  // columns it covers
};

// A row of a table: cells wrapped in their columns, a rule below, and a pale
// fill when it is the header.
Item tableRow(const Sheet& sheet, const std::vector<Column>& columns, const std::vector<Cell>& cells, bool isHeader)
{
    const double pad = sheet.mm(0.5);
    const double width = sheet.page().width();
    struct Placed {
        LaidText text;
        QColor colour;
        double left;
    };
    std::vector<Placed> placed;
    double height = 0;
    std::size_t column = 0;
    double left = 0;
    for (const Cell& cell : cells) {
        if (column >= columns.size())
            break;
        double cellWidth = 0;
        Qt::Alignment alignment = columns[column].alignment;
        for (int i = 0; i < cell.span && column < columns.size(); ++i, ++column)
            cellWidth += columns[column].share * width;
        if (cell.span > 1)
            alignment = Qt::AlignLeft;
        const double inner = std::max(1.0, cellWidth - 2 * pad);
        LaidText laid = sheet.lay(cell.text.text, cell.text.font, inner, alignment);
        height = std::max(height, laid.height());
        placed.push_back({std::move(laid), cell.text.colour, left + pad});
        left += cellWidth;
    }
    const double rowHeight = height + 2 * pad;
    const double ruleWidth = sheet.mm(isHeader ? 0.3 : 0.15);
    return {rowHeight, [placed = std::move(placed), isHeader, rowHeight, pad, ruleWidth](QPainter& p, const QRectF& r) {
                if (isHeader)
                    p.fillRect(QRectF(r.left(), r.top(), r.width(), rowHeight), headerFill);
                for (const Placed& c : placed) {
                    p.setPen(c.colour);
                    c.text.draw(p, QPointF(r.left() + c.left, r.top() + pad));
                }
                p.fillRect(ruleRect(r.left(), r.top() + rowHeight - ruleWidth, r.width(), ruleWidth),
                           isHeader ? ink : rule);
            }};
}

// Adds a table: its header (kept with the first row, and repeated atop each
// further page the table reaches) and its rows.
void addTable(const Sheet& sheet, Flow& flow, const std::vector<Column>& columns,
              const std::vector<std::vector<Cell>>& rows)
{
    std::vector<Cell> titles;
    for (const Column& c : columns)
        titles.push_back({{c.title, sheet.cellHeader()}});
    Item header = tableRow(sheet, columns, titles, true);
    // Set before the copies below are made, so both carry it. It ties the header to the first row
    // and passes on the tie of the heading above.
    header.keepWithNext = true;
    // Stored twice: this copy is the one repeated on later pages, the one in the items is the
    // table's own top. The latter keeps a header index of -1, so starting a page with it does not
    // print it twice.
    flow.headers.push_back(header);
    flow.items.push_back(header);
    const int index = static_cast<int>(flow.headers.size()) - 1;
    for (const auto& row : rows) {
        Item item = tableRow(sheet, columns, row, false);
        item.header = index;
        flow.items.push_back(std::move(item));
    }
}

std::string utf8(QStringView s) { return s.toString().toStdString(); }

// The number counts from 1: the third group, at index 2, is "Gruppo 3" when its name is empty or
// only blanks. Any other name is returned untrimmed, as typed.
QString groupName(const Group& group, std::size_t index)
{
    const QString name = qtext(group.name);
    return name.trimmed().isEmpty() ? QStringLiteral("Gruppo %1").arg(index + 1) : name;
}

// The supply by its kind's row: its rated current or its capacity.
void addSupply(const Sheet& sheet, Flow& flow, const Plan& plan, const PlanResult& result, const std::string& sep)
{
    flow.items.push_back(heading(sheet, QStringLiteral("Alimentazione")));
    flow.items.push_back(paragraph(sheet, {qtext(supplyLine(plan.supply, sep)), sheet.body(true)}));
    if (!result.supplyReason.empty())
        flow.items.push_back(paragraph(sheet, {qtext(result.supplyReason), sheet.body(), warning}));
    if (!result.range.text.empty())
        flow.items.push_back(paragraph(
            sheet, {QStringLiteral("Alla sera: %1. %2").arg(qtext(result.range.text), qtext(result.range.why)).trimmed(),
                    sheet.body()}));
    if (!result.verdict.text.empty() && result.verdict.text != result.supplyReason)
        flow.items.push_back(
            paragraph(sheet, {qtext(result.verdict.text), sheet.body(), result.verdict.ok ? ink : warning}));
    // Where it goes, as the window says it; the shopping list counts it.
    if (!result.mainFuse.text.empty())
        flow.items.push_back(
            paragraph(sheet, {qtext(result.mainFuse.text), sheet.body(), result.mainFuse.amps ? ink : warning}));
    if (!result.verdict.warning.empty())
        flow.items.push_back(paragraph(sheet, {qtext(result.verdict.warning), sheet.body(true), warning}));
    // The evening's note goes under its picture.
    if (!result.verdict.note.empty() && !(result.evening.present && result.verdict.note == result.evening.note))
        flow.items.push_back(paragraph(sheet, {qtext(result.verdict.note), sheet.small(), quiet}));
    for (const std::string& notice : result.supplyNotices)
        flow.items.push_back(paragraph(sheet, {qtext(notice), sheet.small(), quiet}));
}

QString joined(std::span<const StringResult> kinds, const std::function<QString(const StringResult&)>& part)
{
    QStringList lines;
    for (const auto& k : kinds)
        lines << part(k);
    return lines.join(QLatin1Char('\n'));
}

// Why a row is marked: what each group does at the supply's low or high end
// and what would be safe, a line per group, its name first.
void addRangeNotices(const Sheet& sheet, Flow& flow, const Plan& plan, const PlanResult& result)
{
    // Groups and results are paired by index; the smaller count keeps the index valid in both if
    // the lengths differ.
    const std::size_t n = std::min(plan.groups.size(), result.groups.size());
    bool first = true;
    for (std::size_t i = 0; i < n; ++i) {
        const GroupResult& g = result.groups[i];
        // A group that cannot be lit already gives its reason in its table row, so its notices are
        // not added here.
        if (!g.possible() || g.rangeNotices.empty())
            continue;
        QStringList sentences;
        for (const std::string& notice : g.rangeNotices)
            sentences << qtext(notice);
        // The gap under the table is added once, before the first notice; with no notices there is
        // no stray space.
        if (first)
            flow.items.push_back({sheet.mm(1), [](QPainter&, const QRectF&) {}});
        first = false;
        flow.items.push_back(paragraph(
            sheet, {groupName(plan.groups[i], i) + QStringLiteral(" — ") + sentences.join(QLatin1Char(' ')),
                    sheet.small(), warning},
            0.4));
    }
}

// Each group's wire as the window's details give it: what it drops, the
// section that would keep to the margin, and the fuse that protects it.
void addWires(const Sheet& sheet, Flow& flow, const Plan& plan, const PlanResult& result)
{
    const std::size_t n = std::min(plan.groups.size(), result.groups.size());
    bool first = true;
    for (std::size_t i = 0; i < n; ++i) {
        const GroupResult& g = result.groups[i];
        if (!g.possible() || !g.wire.present || g.wire.text.empty())
            continue;
        QString line = groupName(plan.groups[i], i) + QStringLiteral(" — Filo: ") + qtext(g.wire.text);
        if (!g.wire.proposedText.empty())
            line += QStringLiteral(" Sezione proposta: %1.").arg(qtext(g.wire.proposedText));
        if (!g.fuse.text.empty())
            line += QLatin1Char(' ') + qtext(g.fuse.text);
        const bool marked = g.wire.overMargin || g.wire.overAmpacity || g.fuse.wireTooThin;
        if (first)
            flow.items.push_back({sheet.mm(1), [](QPainter&, const QRectF&) {}});
        first = false;
        flow.items.push_back(paragraph(sheet, {line, sheet.small(), marked ? warning : ink}, 0.4));
    }
}

// The power in the totals' row, beside the current: a line of the page
// kept for the drawings.
QString powerText(const Totals& t)
{
    QString text = QStringLiteral("Potenza: %1, ai LED %2").arg(qtext(t.powerText), qtext(t.ledPowerText));
    if (!t.efficiencyText.empty())
        text += QStringLiteral(" (rendimento %1)").arg(qtext(t.efficiencyText));
    return text;
}

QString ledKind(const Group& group, const GroupResult& g, const std::string& sep)
{
    QString text = qtext(ledColourInfo(group.colour).name);
    if (g.forwardVolts > 0 && std::isfinite(g.forwardVolts))
        text += QStringLiteral(", ") + qtext(figures::volts(g.forwardVolts, sep));
    return text;
}

// A ready-made part by its kind and its label's voltage, and its colour
// when the table has one for it (a strip's segments and length are its
// wiring).
QString partKind(const Group& group, const std::string& sep)
{
    QString text = qtext(groupKindInfo(group.kind).name);
    const double rated = readPlanNumber(group.ratedVoltage);
    if (rated > 0 && std::isfinite(rated))
        text += (groupKindInfo(group.kind).ratedIsHighest ? QStringLiteral(" fino a ") : QStringLiteral(" ")) +
                qtext(figures::volts(rated, sep));
    if (usesFigure(group, GroupFigure::Colour))
        text += QStringLiteral(", ") + qtext(ledColourInfo(group.colour).name);
    return text;
}

// The drawer's choices for group i, none when there is no drawer.
std::span<const DrawerChoice> drawerOf(const PageDrawer& drawer, std::size_t i)
{
    return i < drawer.size() ? std::span<const DrawerChoice>(drawer[i]) : std::span<const DrawerChoice>();
}

// Under the values to buy, as the window's table says it: "dal cassetto:
// 2 × 68 Ohm in serie / 330 Ohm". A line of its own, after each kind's:
// the kinds' lines stay beside their class and their range.
QString drawerNote(std::span<const DrawerChoice> kinds)
{
    const std::string note = drawerCellText(kinds);
    return note.empty() ? QString() : QStringLiteral("\n") + qtext(note);
}

void addGroups(const Sheet& sheet, Flow& flow, const Plan& plan, const PlanResult& result, const std::string& sep,
               const PageDrawer& drawer)
{
    flow.items.push_back(heading(sheet, QStringLiteral("Gruppi di luci")));
    if (plan.groups.empty()) {
        flow.items.push_back(paragraph(sheet, {QStringLiteral("Nessun gruppo."), sheet.body(), quiet}));
        return;
    }
    const std::vector<Column> columns = {
        {QStringLiteral("Gruppo"), 0.15},
        {QStringLiteral("Colore o tipo"), 0.155},
        {QStringLiteral("LED"), 0.05, Qt::AlignHCenter},
        {QStringLiteral("Collegamento"), 0.215},
        {QStringLiteral("Resistenza"), 0.15},
        {QStringLiteral("Potenza"), 0.07},
        {QStringLiteral("Corrente"), 0.09, Qt::AlignRight},
        {QStringLiteral("Alla sera"), 0.12, Qt::AlignRight},
    };
    std::vector<std::vector<Cell>> rows;
    const std::size_t n = std::min(plan.groups.size(), result.groups.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Group& group = plan.groups[i];
        const GroupResult& g = result.groups[i];
        const QFont font = sheet.cell();
        const QString name = groupName(group, i);
        const bool part = !groupKindInfo(group.kind).leds;
        const QString kind = part ? partKind(group, sep) : ledKind(group, g, sep);
        std::vector<Cell> row = {{{name, font}}, {{kind, font}}};
        if (!g.possible()) {
            // LEDs are counted in the table, a part's pieces in its wiring.
            row.push_back({{part ? QString() : qtext(group.count), font}});
            row.push_back({{qtext(g.reason), sheet.cell(false, true), warning}, 5});
        } else {
            const bool twoKinds = g.kinds.size() > 1;
            row.push_back({{part ? QString() : QString::number(g.leds), font}});
            row.push_back({{qtext(g.wiringText), font}});
            row.push_back({{joined(g.resistors(),
                                   [&](const StringResult& k) {
                                       QString text = qtext(k.chosenText);
                                       if (twoKinds)
                                           text += QStringLiteral(" (%1 LED)").arg(k.leds);
                                       return text;
                                   }) + drawerNote(drawerOf(drawer, i)),
                            font}});
            // A class that heats is marked as the range is; why is said under the table.
            row.push_back({{joined(g.resistors(), [](const StringResult& k) { return qtext(k.chosenRating); }),
                            g.classMarked() ? sheet.cell(true) : font, g.classMarked() ? warning : ink}});
            row.push_back({{qtext(g.currentText), font}});
            // Marked as the window marks it: the LEDs burn, stay dark or the resistor heats.
            const bool marked = g.rangeMarked();
            // A line per kind of string, beside its resistor; a part's own text.
            const bool perKind = !g.kinds.empty() && !g.kinds.front().rangeText.empty();
            const QString range = perKind ? joined(g.kinds, [](const StringResult& k) { return qtext(k.rangeText); })
                                          : qtext(g.rangeText);
            row.push_back({{range, marked ? sheet.cell(true) : font, marked ? warning : ink}});
        }
        rows.push_back(std::move(row));
    }
    const Totals& t = result.totals;
    const QFont font = sheet.cell();
    const QFont bold = sheet.cell(true);
    rows.push_back({{{QStringLiteral("Totale"), bold}, 2},
                    {{QString::number(t.leds), bold}},
                    {{powerText(t), font}, 3},
                    {{qtext(t.currentText), bold}},
                    {{QString(), bold}}});
    addTable(sheet, flow, columns, rows);
    // Beside ready-made parts the efficiency leaves them out: said under
    // the totals, as the window's totals say it.
    if (!t.efficiencyNote.empty()) {
        flow.items.push_back({sheet.mm(1), [](QPainter&, const QRectF&) {}});
        flow.items.push_back(paragraph(sheet, {qtext(t.efficiencyNote), sheet.small(), quiet}, 0.4));
    }
    addRangeNotices(sheet, flow, plan, result);
    addWires(sheet, flow, plan, result);
}

// A resistor's row says its bands in words too: a page printed in black
// and white still tells the resistors apart.
void addShoppingList(const Sheet& sheet, Flow& flow, const ShoppingList& list, const PlanResult& result)
{
    flow.items.push_back(heading(sheet, QStringLiteral("Lista della spesa")));
    const std::vector<Column> columns = {
        {QStringLiteral("Quantità"), 0.10, Qt::AlignHCenter},
        {QStringLiteral("Articolo"), 0.32},
        {QStringLiteral("Dettaglio"), 0.22},
        {QStringLiteral("Colori delle bande"), 0.36},
    };
    // Matched to the list by the item's text, so the words appear only while both use exactly the
    // same wording for a resistor.
    const std::vector<ResistorColours> colours = resistorColours(result);
    std::vector<std::vector<Cell>> rows;
    for (const ShoppingRow& row : list.rows) {
        // The total stands out in quantity and article; the detail keeps the normal weight.
        const bool total = row.kind == ShoppingKind::Total;
        const QFont font = sheet.cell(total);
        // A quantity of zero or less prints as a blank, for rows that are not counted in pieces.
        std::vector<Cell> cells = {{{row.quantity > 0 ? QString::number(row.quantity) : QString(), font}},
                                   {{qtext(row.item), font}}};
        const auto found = std::find_if(colours.begin(), colours.end(),
                                        [&](const ResistorColours& c) { return c.item == row.item; });
        // Only a resistor with known bands uses the fourth column. In every other row the detail
        // spans the last two, so long explanations wrap less and the table stays short.
        if (row.kind == ShoppingKind::Resistor && found != colours.end()) {
            cells.push_back({{qtext(row.detail), sheet.cell()}});
            cells.push_back({{qtext(found->words), sheet.cell()}});
        } else {
            cells.push_back({{qtext(row.detail), sheet.cell()}, 2});
        }
        rows.push_back(std::move(cells));
    }
    addTable(sheet, flow, columns, rows);
}

// The schematics, three groups a row: one drawing is never split over two
// pages, and one that would not fit its column is drawn smaller.
constexpr std::size_t schematicsPerRow = 3;

// The unit is the drawing's grid, at least 3 mm and never less than a line of its lettering,
// rounded up to a whole pixel. A larger font therefore enlarges the drawing instead of crowding
// it.
SchematicStyle paperStyle(const Sheet& sheet)
{
    SchematicStyle style;
    style.font = sheet.font(2.6);
    style.unit = std::max(sheet.mm(3.0), std::ceil(sheet.metrics(style.font).height()));
    style.line = ink;
    style.text = ink;
    style.background = Qt::white;
    return style;
}

struct SchematicCell {
    QString title;
    Wiring wiring;
    bool possible = true;  // else its hint is why it cannot be lit
    QString key;           // its drawing's: cells alike share one
};


// Every group's drawing, after the one its groups share, and the legend
// given once beside the heading.
struct Schematics {
    std::vector<SchematicCell> cells;
    QString legend;
};

// The drawings of one page's groups, each made once however many groups
// share it: groups alike draw alike. For a PDF they are made on a few
// threads beside the rest of the layout and the first pages' painting, as a
// drawing is measured and recorded with no other state than its fonts: the
// page needs only their sizes to be laid out, and waits for a drawing
// itself (or helps to make the ones left) when it comes to paint it.
// Another device (a printer) makes them here, one after the other.
class Drawings {
public:
    using Drawing = std::shared_ptr<const PreparedSchematic>;

    explicit Drawings(const Sheet& sheet) : style_(paperStyle(sheet)), device_(sheet.device()) {}
    Drawings(const Drawings&) = delete;
    Drawings& operator=(const Drawings&) = delete;
    // A page laid out and not painted (its pages counted) needs no more
    // drawings: the threads finish the one in hand. Every size is still
    // measured, as a drawing being made may wait for its own.
    ~Drawings() { work_->next = work_->jobs.size(); }

    // Starts making the drawings these cells need; the cells are kept, for
    // the threads read their wirings.
    void prepare(std::shared_ptr<const Schematics> schematics)
    {
        schematics_ = std::move(schematics);
        if (!dynamic_cast<const PdfDocument*>(device_))
            return;
        for (const SchematicCell& c : schematics_->cells) {
            if (!c.wiring.drawn() || entries_.count(c.key))
                continue;
            Work::Job job{&c.wiring, {}, {}, {}};
            job.size = job.sized.get_future().share();
            entries_[c.key] = {job.size, job.made.get_future().share()};
            work_->jobs.push_back(std::move(job));
        }
        const std::size_t threads = drawingThreads(work_->jobs.size());
        for (std::size_t t = 0; t < threads; ++t)
            workers_.push_back(std::async(std::launch::async, [work = work_, style = style_, device = device_] {
                work->run(style, device);
            }));
    }

    QSizeF sizeOf(const SchematicCell& cell)
    {
        const Entry& e = entryOf(cell);
        if (e.size.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            work_->runSizes(style_, device_);
        return e.size.get();
    }

    // The drawing, made or being made.
    std::shared_future<Drawing> of(const SchematicCell& cell) { return entryOf(cell).drawing; }

    // Waits for a drawing, making what is left to make meanwhile.
    Drawing wait(const std::shared_future<Drawing>& drawing) const
    {
        if (drawing.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            work_->run(style_, device_);
        return drawing.get();
    }

private:
    struct Entry {
        std::shared_future<QSizeF> size;
        std::shared_future<Drawing> drawing;
    };
    // The drawings to make, taken one at a time by whichever thread is free:
    // first every size, which the layout waits for, then the drawings.
    struct Work {
        struct Job {
            const Wiring* wiring;
            std::promise<QSizeF> sized;
            std::shared_future<QSizeF> size;  // sized's
            std::promise<Drawing> made;
        };
        std::vector<Job> jobs;
        std::atomic<std::size_t> nextSize{0};
        std::atomic<std::size_t> next{0};
        void runSizes(const SchematicStyle& style, const QPaintDevice* device)
        {
            for (std::size_t i = nextSize++; i < jobs.size(); i = nextSize++)
                jobs[i].sized.set_value(schematicSize(*jobs[i].wiring, style, device));
        }
        void run(const SchematicStyle& style, const QPaintDevice* device)
        {
            runSizes(style, device);
            for (std::size_t i = next++; i < jobs.size(); i = next++)
                jobs[i].made.set_value(
                    std::make_shared<const PreparedSchematic>(*jobs[i].wiring, style, device, jobs[i].size.get()));
        }
    };

    const Entry& entryOf(const SchematicCell& cell)
    {
        auto& e = entries_[cell.key];
        if (!e.drawing.valid()) {
            std::promise<Drawing> made;
            const auto drawing = std::make_shared<const PreparedSchematic>(cell.wiring, style_, device_);
            std::promise<QSizeF> sized;
            sized.set_value(drawing->size());
            made.set_value(drawing);
            e = {sized.get_future().share(), made.get_future().share()};
        }
        return e;
    }

    SchematicStyle style_;
    const QPaintDevice* device_;
    std::shared_ptr<const Schematics> schematics_;
    std::map<QString, Entry> entries_;
    std::shared_ptr<Work> work_ = std::make_shared<Work>();
    std::vector<std::future<void>> workers_;  // joined first when the drawings go, before the cells
};

Item schematicRow(const Sheet& sheet, const std::shared_ptr<Drawings>& drawings, std::span<const SchematicCell> cells)
{
    const QFont titleFont = sheet.cell(true);
    const QFont reasonFont = sheet.cell(false, true);
    const double gap = sheet.mm(4);
    const double column = (sheet.page().width() - gap * (schematicsPerRow - 1)) / schematicsPerRow;
    struct Placed {
        LaidText title;
        LaidText text;  // a drawing's hint: how a part goes on, or why a group cannot be lit
        QColor colour;  // the hint's
        QSizeF size;    // the drawing's
        std::shared_future<Drawings::Drawing> drawing;  // none for a hint
    };
    std::vector<Placed> placed;
    double height = 0;
    for (const SchematicCell& c : cells) {
        const bool drawn = c.wiring.drawn();
        Placed p{sheet.lay(c.title, titleFont, column),
                 sheet.lay(drawn ? QString() : qtext(c.wiring.hint), c.possible ? sheet.cell() : reasonFont, column),
                 c.possible ? ink : warning, drawn ? drawings->sizeOf(c) : QSizeF(),
                 drawn ? drawings->of(c) : std::shared_future<Drawings::Drawing>()};
        double body = 0;
        if (drawn) {
            body = p.size.height() * std::min(1.0, column / p.size.width());
        } else {
            body = p.text.height() + sheet.mm(1);
        }
        height = std::max(height, p.title.height() + sheet.mm(0.5) + body);
        placed.push_back(std::move(p));
    }
    height += sheet.mm(3);
    const double titleGap = sheet.mm(0.5);
    return {height, [placed = std::move(placed), drawings, column, gap, titleGap](QPainter& p, const QRectF& r) {
                for (std::size_t i = 0; i < placed.size(); ++i) {
                    const Placed& c = placed[i];
                    const double left = r.left() + static_cast<double>(i) * (column + gap);
                    p.setPen(ink);
                    c.title.draw(p, QPointF(left, r.top()));
                    const double top = r.top() + c.title.height() + titleGap;
                    if (!c.drawing.valid()) {
                        p.setPen(c.colour);
                        c.text.draw(p, QPointF(left, top));
                        continue;
                    }
                    const Drawings::Drawing drawing = drawings->wait(c.drawing);
                    const double scale = std::min(1.0, column / c.size.width());
                    p.save();
                    p.translate(left, top);
                    p.scale(scale, scale);
                    drawing->paint(p, QPointF());
                    p.restore();
                }
            }};
}

Schematics schematicCells(const Plan& plan, const PlanResult& result, const std::string& sep, const PageDrawer& drawer)
{
    Schematics s;
    const std::size_t n = std::min(plan.groups.size(), result.groups.size());
    if (n == 0)
        return s;
    // What every group shares, from the supply to the lines, is drawn once,
    // in the first place; each group from its own fuse.
    Wiring shared;
    shared.circuit = commonCircuit(plan, result, sep);
    if (!shared.circuit.empty()) {
        QString key = schematicKey(shared);
        s.cells.push_back({QStringLiteral("Alimentazione, per tutti i gruppi"), std::move(shared), true, std::move(key)});
    }
    // Each group's wiring is the core's, worked out on a few threads: a
    // long plan has hundreds.
    const std::size_t first = s.cells.size();
    s.cells.resize(first + n);
    // The legend of the LEDs' "+" is given once, beside the heading, rather
    // than under each drawing.
    std::vector<std::string> legends(n);
    const std::size_t threads = std::max<std::size_t>(1, drawingThreads(n / 32));
    {
        std::vector<std::future<void>> running;
        for (std::size_t t = 0; t < threads; ++t)
            running.push_back(std::async(std::launch::async, [&, t] {
                for (std::size_t i = t; i < n; i += threads) {
                    Wiring wiring = circuitWiring(plan, result, i, sep, true);
                    addDrawerToRows(wiring, result.groups[i], drawerOf(drawer, i));
                    legends[i] = std::move(wiring.anodeLegend);
                    wiring.anodeLegend.clear();
                    QString key = schematicKey(wiring);
                    s.cells[first + i] = {groupName(plan.groups[i], i), std::move(wiring), result.groups[i].possible(),
                                          std::move(key)};
                }
            }));
    }
    const auto legend = std::find_if(legends.begin(), legends.end(), [](const std::string& l) { return !l.empty(); });
    if (legend != legends.end())
        s.legend = qtext(*legend);
    return s;
}

void addSchematics(const Sheet& sheet, Flow& flow, const Schematics& schematics,
                   const std::shared_ptr<Drawings>& drawings)
{
    const std::span<const SchematicCell> cells = schematics.cells;
    if (cells.empty())
        return;
    flow.items.push_back(heading(sheet, QStringLiteral("Schemi di collegamento"), schematics.legend));
    for (std::size_t i = 0; i < cells.size(); i += schematicsPerRow)
        flow.items.push_back(
            schematicRow(sheet, drawings, cells.subspan(i, std::min(schematicsPerRow, cells.size() - i))));
}

// A plan whose groups are all lit "sempre", on no output, has no cycle and
// no controller to set up: its page stays as it was.
bool usesCycle(const Plan& plan)
{
    return std::any_of(plan.groups.begin(), plan.groups.end(), [](const Group& g) { return !g.always; });
}

// A cycle is enough; failing that, one group with an output or an output limit. An empty plan
// satisfies neither and leaves the section out.
bool usesController(const Plan& plan)
{
    return usesCycle(plan) || std::any_of(plan.groups.begin(), plan.groups.end(), [](const Group& g) {
               return !g.output.empty() || g.outputLimit != OutputLimit::None;
           });
}

// The bars differ by darkness, not by hue, so the worst phase stands out on a black and white
// print too.
CycleChartStyle paperChartStyle(const Sheet& sheet)
{
    CycleChartStyle style;
    style.font = sheet.font(2.6);
    style.text = ink;
    style.bar = QColor(150, 150, 150);
    style.worstBar = QColor(60, 60, 60);
    style.line = ink;
    style.background = Qt::white;
    return style;
}

// Per phase its share, current, power and lit groups; the worst phase; the
// rail; and the picture of the cycle, kept together with its heading.
void addCycle(const Sheet& sheet, Flow& flow, const Plan& plan, const PlanResult& result)
{
    const CycleResult& cycle = result.cycle;
    flow.items.push_back(heading(sheet, QStringLiteral("Il ciclo")));
    if (cycle.phases.size() == plan.phases.size() && !cycle.phases.empty()) {
        const std::vector<Column> columns = {
            {QStringLiteral("Fase"), 0.16},
            {QStringLiteral("Durata"), 0.09, Qt::AlignRight},
            {QStringLiteral("Corrente"), 0.11, Qt::AlignRight},
            {QStringLiteral("Potenza"), 0.11, Qt::AlignRight},
            {QStringLiteral("Gruppi accesi"), 0.53},
        };
        std::vector<std::vector<Cell>> rows;
        for (std::size_t i = 0; i < cycle.phases.size(); ++i) {
            const PhaseLoad& load = cycle.phases[i];
            const QFont font = sheet.cell(int(i) == cycle.worst);
            rows.push_back({{{qtext(plan.phases[i].name), font}},
                            {{qtext(plan.phases[i].sharePercent) + QStringLiteral("\u00a0%"), font}},
                            {{qtext(load.currentText), font}},
                            {{qtext(load.powerText), font}},
                            {{qtext(load.groupsText), font}}});
        }
        addTable(sheet, flow, columns, rows);
        flow.items.push_back({sheet.mm(1.5), [](QPainter&, const QRectF&) {}});
    }
    if (!cycle.worstText.empty())
        flow.items.push_back(paragraph(sheet, {qtext(cycle.worstText), sheet.body()}));
    if (!cycle.sharesNotice.empty())
        flow.items.push_back(paragraph(sheet, {qtext(cycle.sharesNotice), sheet.body(), warning}));
    for (std::size_t i = 0; i < plan.rails.size() && i < result.rails.size(); ++i) {
        const RailResult& made = result.rails[i];
        const QString rail = plan.rails[i].kind == RailKind::None ? QString()
                                                                  : qtext(made.reason.empty() ? made.text : made.reason);
        if (!rail.isEmpty())
            flow.items.push_back(paragraph(sheet, {rail, sheet.body(), made.reason.empty() ? ink : warning}));
    }
    const CycleChartStyle style = paperChartStyle(sheet);
    const double height = sheet.mm(26);
    flow.items.push_back({height + sheet.mm(2), [plan, cycle, style, height](QPainter& p, const QRectF& r) {
                              paintCycleChart(p, QRectF(r.left(), r.top(), r.width(), height), plan, cycle, style);
                          }});
}

// Greys in place of screen colours, with the curve's line darker than the area under it so that
// its course stays readable.
EveningChartStyle paperEveningStyle(const Sheet& sheet)
{
    EveningChartStyle style;
    style.font = sheet.font(2.6);
    style.text = ink;
    style.fill = QColor(200, 200, 200);
    style.line = QColor(110, 110, 110);
    style.background = Qt::white;
    return style;
}

// The light on a battery over its hours: the core's sentence, the picture
// and the note that it is an estimate, kept together with their heading.
void addEvening(const Sheet& sheet, Flow& flow, const Plan& plan, const PlanResult& result, QStringView sep)
{
    const EveningResult& evening = result.evening;
    Item title = heading(sheet, QStringLiteral("La sera a batteria"));
    flow.items.push_back(title);
    if (!evening.text.empty() && evening.text != result.verdict.text) {
        Item text = paragraph(sheet, {qtext(evening.text), sheet.body()});
        text.keepWithNext = true;
        flow.items.push_back(text);
    }
    const EveningChartStyle style = paperEveningStyle(sheet);
    const double height = sheet.mm(32);
    const double hours = readPlanNumber(plan.eveningHours);
    const QString separator = sep.toString();
    Item chart{height + sheet.mm(1.5), [evening, hours, style, height, separator](QPainter& p, const QRectF& r) {
                   paintEveningChart(p, QRectF(r.left(), r.top(), r.width(), height), evening, hours, style,
                                     separator);
               }};
    chart.keepWithNext = true;
    flow.items.push_back(chart);
    QString note = qtext(evening.note);
    if (hours > 0 && std::isfinite(hours))
        note += QStringLiteral(" Ogni tacca sull'asse delle ore chiude una sera da %1 ore.")
                    .arg(qtext(figures::hours(hours, utf8(sep))));
    flow.items.push_back(paragraph(sheet, {note.trimmed(), sheet.small(), quiet}));
}

// The few lines that keep a scene from burning, after the fuses and wires to
// buy: one small paragraph, so that a normal scene keeps to one page.
void addSafety(const Sheet& sheet, Flow& flow)
{
    QStringList lines;
    for (const std::string_view line : safetyLines())
        lines << qtext(line);
    flow.items.push_back({sheet.mm(1.5), [](QPainter&, const QRectF&) {}});
    // The lines are joined with blanks, not line breaks, which lets them fill the page's width and
    // take as few lines as possible.
    flow.items.push_back(
        paragraph(sheet, {QStringLiteral("Sicurezza — ") + lines.join(QLatin1Char(' ')), sheet.small(true)}));
}

// One row per group that counts; an output over its limit says so in red.
void addController(const Sheet& sheet, Flow& flow, const Plan& plan, const PlanResult& result)
{
    // Tested before the heading is added, so that a plan without lines does not leave a title over
    // nothing.
    const std::vector<ControllerLine> lines = controllerLines(plan, result);
    if (lines.empty())
        return;
    flow.items.push_back(heading(sheet, QStringLiteral("Tabella del controllore")));
    // The titles are asked of the controller table's own function rather than written again here.
    const std::vector<Column> columns = {
        {controllerColumnTitle(Uscita), 0.09},
        {controllerColumnTitle(Gruppo), 0.22},
        {controllerColumnTitle(FasiLuce), 0.32},
        {controllerColumnTitle(CorrenteUscita), 0.11, Qt::AlignRight},
        {controllerColumnTitle(Limite), 0.26},
    };
    std::vector<std::vector<Cell>> rows;
    for (const ControllerLine& l : lines) {
        const QFont font = sheet.cell();
        // The mark is put in capitals in front of the limit, so an excess can be read in words as
        // well as seen in bold red.
        const QString limit = l.overLimit ? QStringLiteral("%1: %2").arg(overLimitMark().toUpper(), l.limit) : l.limit;
        rows.push_back({{{l.output, font}},
                        {{l.group, font}},
                        {{l.phases, font}},
                        {{l.current, font}},
                        {{limit, sheet.cell(l.overLimit), l.overLimit ? warning : ink}}});
    }
    addTable(sheet, flow, columns, rows);
}

// The cycle's timeline: its note, its axis atop each page its rows reach.
void addTimeline(const Sheet& sheet, Flow& flow, const Plan& plan, const PlanResult& result, const std::string& sep)
{
    const auto paper = timelineOnPaper(plan, result, sep, sheet.font(2.6), sheet.device(), sheet.mm(1));
    if (!paper)
        return;
    flow.items.push_back(heading(sheet, QStringLiteral("La linea del tempo")));
    Item note = paragraph(sheet, {paper->note, sheet.small(), quiet});
    note.keepWithNext = true;
    flow.items.push_back(note);
    const Item axis{paper->axis.height, paper->axis.paint, true};
    flow.headers.push_back(axis);
    flow.items.push_back(axis);
    for (const PaperBand& row : paper->rows)
        flow.items.push_back({row.height, row.paint, false, int(flow.headers.size()) - 1});
}

Flow layOut(const Sheet& sheet, const Plan& plan, const PlanResult& result, const ShoppingList& list,
            const std::string& sep, const PageLabel& label, const PageDrawer& drawer)
{
    const QString separator = QString::fromStdString(sep);
    // The drawings, the longest part to make, are started first.
    const auto schematics = std::make_shared<const Schematics>(schematicCells(plan, result, sep, drawer));
    const auto drawings = std::make_shared<Drawings>(sheet);
    drawings->prepare(schematics);
    Flow flow;
    flow.items.push_back(titleItem(sheet, label));
    addSupply(sheet, flow, plan, result, sep);
    addGroups(sheet, flow, plan, result, sep, drawer);
    if (usesCycle(plan) || !plan.rails.empty())
        addCycle(sheet, flow, plan, result);
    addTimeline(sheet, flow, plan, result, sep);
    if (result.evening.present)
        addEvening(sheet, flow, plan, result, separator);
    if (usesController(plan))
        addController(sheet, flow, plan, result);
    addShoppingList(sheet, flow, list, result);
    addSafety(sheet, flow);
    addSchematics(sheet, flow, *schematics, drawings);
    for (PaperPiece& piece : controllerPaper(sheet.device(), sheet.page().width(), plan, result, separator)) {
        flow.items.push_back({piece.height, std::move(piece.paint), piece.keepWithNext,
                              piece.row ? static_cast<int>(flow.headers.size()) - 1 : -1, piece.newPage});
        if (piece.header)
            flow.headers.push_back(flow.items.back());
    }
    return flow;
}

// One line of the footer's font and 3 mm of air above it. paintFooter draws in that font at the
// very bottom, so a change of font there has to be made here too.
double footerHeight(const Sheet& sheet) { return sheet.metrics(sheet.small()).height() + sheet.mm(3); }

// Points at an Item owned by the Flow, either in its items or among its headers, so a repeated
// header needs no copy.
struct Placement {
    const Item* item;
    double top;
};
using Pages = std::vector<std::vector<Placement>>;

Pages paginate(const Sheet& sheet, const Flow& flow)
{
    const QRectF& page = sheet.page();
    const double bottom = page.bottom() - footerHeight(sheet);
    Pages pages(1);
    double y = page.top();
    const auto& items = flow.items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        double needed = 0;
        for (std::size_t j = i; j < items.size(); ++j) {
            needed += items[j].height;
            if (!items[j].keepWithNext)
                break;
        }
        if ((y + needed > bottom || items[i].newPage) && !pages.back().empty()) {
            pages.emplace_back();
            y = page.top();
            if (items[i].header >= 0) {
                const Item& header = flow.headers[static_cast<std::size_t>(items[i].header)];
                pages.back().push_back({&header, y});
                y += header.height;
            }
        }
        pages.back().push_back({&items[i], y});
        y += items[i].height;
    }
    return pages;
}

// The program, the plan and the day, and which page of how many: a loose
// sheet still says where it belongs. Worked out once for every page: only
// the page's number changes.
class Footer {
public:
    Footer(const Sheet& sheet, const PageLabel& label, int count)
        : font_(sheet.small()), count_(count), pdf_(dynamic_cast<const PdfDocument*>(sheet.device()))
    {
        const auto fm = sheet.metrics(font_);
        const QRectF& page = sheet.page();
        baseline_ = page.bottom() - fm.descent();
        left_ = page.left();
        right_ = page.right();
        // Room beside the widest of the pages' numbers.
        const double room = page.width() - (count > 1 ? width(fm, pages(count - 1)) + sheet.mm(5) : 0);
        text_ = fm.elidedText(QStringLiteral("luci-presepio — ") + labelText(label), Qt::ElideMiddle, room);
    }

    void paint(QPainter& painter, int index) const
    {
        painter.setFont(font_);
        painter.setPen(quiet);
        draw(painter, QPointF(left_, baseline_), text_);
        if (count_ > 1) {
            const QString number = pages(index);
            draw(painter, QPointF(right_ - width(QFontMetricsF(font_, painter.device()), number), baseline_), number);
        }
    }

private:
    QString pages(int index) const { return QStringLiteral("Pagina %1 di %2").arg(index + 1).arg(count_); }
    double width(const QFontMetricsF& fm, const QString& text) const
    {
        const auto measured = pdf_ ? pdf_->textWidth(font_, text) : std::nullopt;
        return measured ? *measured : fm.horizontalAdvance(text);
    }
    void draw(QPainter& painter, QPointF baseline, const QString& text) const
    {
        if (!PdfDocument::drawText(painter, baseline, text, font_))
            painter.drawText(baseline, text);
    }

    QFont font_;
    int count_;
    const PdfDocument* pdf_;
    double baseline_ = 0, left_ = 0, right_ = 0;
    QString text_;
};

void paintPage(QPainter& painter, const Sheet& sheet, const Footer& footer, const Pages& pages, int index)
{
    if (index < 0 || index >= static_cast<int>(pages.size()))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const Placement& p : pages[static_cast<std::size_t>(index)])
        p.item->paint(painter, QRectF(sheet.page().left(), p.top, sheet.page().width(), p.item->height));
    footer.paint(painter, index);
    painter.restore();
}

// Every page, one after the other; `newPage` starts the next one.
bool paintAll(QPainter& painter, const QRectF& page, const Plan& plan, const PlanResult& result,
              const ShoppingList& list, QStringView sep, const PageLabel& label, const PageDrawer& drawer,
              const std::function<bool()>& newPage)
{
    const Sheet sheet(painter, page);
    const Flow flow = layOut(sheet, plan, result, list, utf8(sep), label, drawer);
    const Pages pages = paginate(sheet, flow);
    const Footer footer(sheet, label, static_cast<int>(pages.size()));
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
        if (i > 0 && !newPage())
            return false;
        paintPage(painter, sheet, footer, pages, i);
    }
    return true;
}

}  // namespace

QString italianDate(QDate date) { return QLocale(QLocale::Italian, QLocale::Italy).toString(date, QStringLiteral("d MMMM yyyy")); }

PageLabel pageLabel(const QString& filePath, QDate date)
{
    return {filePath.isEmpty() ? QStringLiteral("Senza nome") : QFileInfo(filePath).fileName(), date};
}

int planPageCount(QPainter& painter, const QRectF& page, const Plan& plan, const PlanResult& result,
                  const ShoppingList& list, QStringView decimalSeparator, const PageLabel& label,
                  const PageDrawer& drawer)
{
    const Sheet sheet(painter, page);
    return static_cast<int>(
        paginate(sheet, layOut(sheet, plan, result, list, utf8(decimalSeparator), label, drawer)).size());
}

void paintPlanPage(QPainter& painter, const QRectF& page, const Plan& plan, const PlanResult& result,
                   const ShoppingList& list, QStringView decimalSeparator, const PageLabel& label, int pageIndex,
                   const PageDrawer& drawer)
{
    const Sheet sheet(painter, page);
    const Flow flow = layOut(sheet, plan, result, list, utf8(decimalSeparator), label, drawer);
    const Pages pages = paginate(sheet, flow);
    paintPage(painter, sheet, Footer(sheet, label, static_cast<int>(pages.size())), pages, pageIndex);
}

QString savePlanPdf(const QString& path, const Plan& plan, const PlanResult& result, const ShoppingList& list,
                    QStringView decimalSeparator, const PageLabel& label, const PageDrawer& drawer)
{
    // Made in memory first and written in one piece: a PDF cut short by a
    // full disk must not take the place of a good one.
    QByteArray bytes;
    {
        PdfDocument writer(QPageSize(QPageSize::A4), pageMargins, 600);
        writer.setTitle(pageTitle + QStringLiteral(" — ") + label.name);
        writer.setCreator(QStringLiteral("luci-presepio"));
        QPainter painter;
        if (!painter.begin(&writer))
            return QStringLiteral("Il PDF non si può preparare.");
        paintAll(painter, QRectF(0, 0, writer.width(), writer.height()), plan, result, list, decimalSeparator, label,
                 drawer, [&] { return writer.newPage(); });
        painter.end();
        bytes = writer.bytes();
    }
    return saveWhole(path, bytes, QStringLiteral("Il PDF"));
}

bool printPlan(QPrinter& printer, const Plan& plan, const PlanResult& result, const ShoppingList& list,
               QStringView decimalSeparator, const PageLabel& label, const PageDrawer& drawer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const bool painted = paintAll(painter, QRectF(0, 0, printer.width(), printer.height()), plan, result, list,
                                  decimalSeparator, label, drawer, [&] { return printer.newPage(); });
    return painter.end() && painted;
}

std::optional<bool> printPlanAsked(QWidget* parent, const QString& docName, const Plan& plan,
                                   const PlanResult& result, const ShoppingList& list, QStringView decimalSeparator,
                                   const PageLabel& label, const PageDrawer& drawer)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(pageMargins, QPageLayout::Millimeter);
    printer.setDocName(docName);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return printPlan(printer, plan, result, list, decimalSeparator, label, drawer);
}
