#include "core/controller/hookup.h"

#include <algorithm>
#include <array>

#include "core/shared/enumtable.h"
#include "core/shared/figures.h"
#include "core/shared/plan_text.h"

namespace controller {

namespace {

// What a driver's box is called and the terminals on its two sides, from
// the top: the first on the left takes the pin's wire.
struct DriverBox {
    OutputLimit limit;
    HookupPart part;
    std::string_view title;
    std::array<std::string_view, 3> left;
    std::array<std::string_view, 2> right;
};
constexpr std::array<DriverBox, 4> driverBoxes{{
    {OutputLimit::None, HookupPart::Resistor, "", {}, {}},
    {OutputLimit::MicrocontrollerPin, HookupPart::Resistor, "resistenza", {"", "", ""}, {"", ""}},
    {OutputLimit::MosfetModule, HookupPart::Mosfet, "modulo MOSFET", {"SIG", "GND", ""}, {"OUT−", ""}},
    {OutputLimit::Relay, HookupPart::Relay, "modulo relè", {"IN", "VCC", "GND"}, {"COM", "NO"}},
}};
static_assert(enumtable::completeTable(driverBoxes, &DriverBox::limit));

struct NetInfo {
    Net net;
    std::string_view meaning;
};
constexpr std::array<NetInfo, 5> netRows{{
    {Net::Signal, "il segnale di un pin"},
    {Net::Ground, "la massa comune (GND)"},
    {Net::SupplyPlus, "il + dell'alimentazione"},
    {Net::BoardFive, "il 5 V della scheda"},
    {Net::Load, "l'uscita verso i gruppi"},
}};
static_assert(enumtable::completeTable(netRows, &NetInfo::net));

// One group on an output's row; `half` 1 or 2 for the two outputs of a
// fire. The last of many on one output stands for the rest (`alike`).
struct RowGroup {
    int input = 0;
    int half = 0;
    std::vector<int> alike{};
};
// The groups drawn on one output; past them a box says how many more are
// wired the same way.
constexpr std::size_t groupsDrawn = 5;
struct Row {
    int channel = 0;
    std::vector<RowGroup> groups;
};

class Layout {
public:
    Layout(const Plan& plan, const PlanResult& result, const ControllerInput& input, const Program& program,
           const HookupMetrics& metrics, std::string_view sep)
        : plan_(plan), result_(result), in_(input), p_(program), m_(metrics), sep_(sep), L(metrics.line),
          pad(metrics.line * 0.4)
    {
    }
    Hookup build();

private:
    double width(std::string_view text) const { return m_.textWidth(text); }
    std::string fitted(std::string text, double most) const;
    int box(HookupPart part, HookupRect rect, std::vector<std::string> lines, int channel = -1, int group = -1)
    {
        h_.boxes.push_back({part, rect, std::move(lines), channel, group});
        return static_cast<int>(h_.boxes.size()) - 1;
    }
    void terminal(int box, std::string label, HookupPoint at, bool labelLeft, Net net)
    {
        h_.terminals.push_back({box, std::move(label), at, labelLeft, net});
    }
    void wire(Net net, std::vector<HookupPoint> points, int channel = -1)
    {
        h_.wires.push_back({net, std::move(points), channel});
    }
    void joint(double x, double y) { h_.joints.push_back({x, y}); }
    // Everything moved right and down by d, within a margin of d all round:
    // a border on the drawing's edge is drawn whole.
    void shift(double d);
    double boxWidth(const std::vector<std::string>& lines, double margin = 0, bool title = true) const;
    std::vector<Row> rows() const;
    std::string groupName(int input) const;
    std::vector<std::string> groupLines(const RowGroup& g) const;
    std::string resistorLine(const Row& row) const;
    // The line that feeds it when it is not the supply ("seconda linea",
    // "linea 5 V"): its + is not the supply's. "" for the supply.
    std::string railOf(const RowGroup& g) const
    {
        const int i = in_.groups[static_cast<std::size_t>(g.input)].planGroup;
        return i >= 0 && static_cast<std::size_t>(i) < result_.groups.size()
                   ? result_.groups[static_cast<std::size_t>(i)].feedName
                   : std::string();
    }

    const Plan& plan_;
    const PlanResult& result_;
    const ControllerInput& in_;
    const Program& p_;
    const HookupMetrics& m_;
    std::string_view sep_;
    double L;
    double pad;
    Hookup h_;
};

// Cut to fit `most`, ending in "…", on a whole character.
std::string Layout::fitted(std::string text, double most) const
{
    if (width(text) <= most)
        return text;
    // No box holds more than some dozens of characters: measure from there.
    if (text.size() > 160) {
        text.resize(160);
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
            text.pop_back();
        if (!text.empty() && (static_cast<unsigned char>(text.back()) & 0x80))
            text.pop_back();
    }
    while (!text.empty()) {
        do
            text.pop_back();
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80);
        if (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0xC0)
            text.pop_back();
        if (width(text + "…") <= most)
            break;
    }
    return text + "…";
}

double Layout::boxWidth(const std::vector<std::string>& lines, double margin, bool title) const
{
    double w = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        w = std::max(w, i == 0 && title ? m_.titleWidth(lines[i]) : width(lines[i]));
    return w + 2 * (pad + margin);
}

// The channels in the program's order, each with the groups it switches:
// its own and any other group alike on the same pin through the same driver.
std::vector<Row> Layout::rows() const
{
    const BoardInfo& board = boardInfo(p_.board);
    // Each group's pins once, as numbers: -1 for none.
    std::vector<std::array<int, 2>> pins(in_.groups.size(), {-1, -1});
    for (std::size_t gi = 0; gi < in_.groups.size(); ++gi) {
        const ControllerGroup& g = in_.groups[gi];
        const std::string* typed[2] = {&g.pin, &g.pin2};
        for (int k = 0; k < effectInfo(g.effect).outputs; ++k)
            if (const auto pin = pinNamed(board, *typed[k]))
                pins[gi][static_cast<std::size_t>(k)] = pin->number;
    }
    std::vector<Row> out;
    for (std::size_t ci = 0; ci < p_.channels.size(); ++ci) {
        const Channel& c = p_.channels[ci];
        Row row{static_cast<int>(ci), {}};
        for (std::size_t gi = 0; gi < in_.groups.size(); ++gi) {
            const bool two = effectInfo(in_.groups[gi].effect).outputs > 1;
            for (std::size_t k = 0; k < 2; ++k)
                if (in_.groups[gi].driver == c.driver && pins[gi][k] == c.pin.number)
                    row.groups.push_back({static_cast<int>(gi), two ? static_cast<int>(k) + 1 : 0});
        }
        if (row.groups.empty())
            row.groups.push_back({c.group, 0});
        // The channel's own group first.
        std::stable_partition(row.groups.begin(), row.groups.end(),
                              [&](const RowGroup& g) { return g.input == c.group; });
        if (row.groups.size() > groupsDrawn + 1) {
            RowGroup rest{row.groups[groupsDrawn].input, 0, {}};
            for (std::size_t j = groupsDrawn; j < row.groups.size(); ++j)
                rest.alike.push_back(row.groups[j].input);
            row.groups.resize(groupsDrawn);
            row.groups.push_back(std::move(rest));
        }
        out.push_back(std::move(row));
    }
    return out;
}

std::string Layout::groupName(int input) const
{
    const ControllerGroup& g = in_.groups[static_cast<std::size_t>(input)];
    const std::string_view name = plantext::trimmed(g.name);
    return name.empty() ? "Gruppo " + std::to_string((g.planGroup >= 0 ? g.planGroup : input) + 1) : std::string(name);
}

std::vector<std::string> Layout::groupLines(const RowGroup& rg) const
{
    if (!rg.alike.empty())
        return {"e altri " + std::to_string(rg.alike.size()) + " gruppi", "collegati allo stesso modo"};
    const ControllerGroup& g = in_.groups[static_cast<std::size_t>(rg.input)];
    std::string name = groupName(rg.input);
    if (rg.half)
        name += ", uscita " + std::to_string(rg.half) + " di 2";
    const double amps = g.amps / (rg.half ? 2 : 1);
    return {fitted(name, 14 * L), figures::amperes(amps, sep_) + " a " + figures::volts(g.feedVolts, sep_) +
                                      (railOf(rg).empty() ? "" : ", + dalla " + railOf(rg))};
}

// The value of the resistor that a pin feeds: the strings' own, one each.
std::string Layout::resistorLine(const Row& row) const
{
    const ControllerGroup& g = in_.groups[static_cast<std::size_t>(row.groups.front().input)];
    if (g.planGroup < 0 || static_cast<std::size_t>(g.planGroup) >= result_.groups.size())
        return "";
    const GroupResult& r = result_.groups[static_cast<std::size_t>(g.planGroup)];
    std::string text;
    for (const StringResult& k : r.kinds)
        text += (text.empty() ? "" : " e ") + (k.count > 1 ? std::to_string(k.count) + " × " : "") + k.chosenText;
    if (text.empty() && r.pieceResistor)
        text = (r.pieces > 1 ? std::to_string(r.pieces) + " × " : "") + r.pieceResistor->chosenText;
    if (text.empty())
        text = "già nel pezzo";
    return row.groups.size() > 1 ? "di ogni gruppo" : text;
}

void Layout::shift(double d)
{
    const auto move = [d](HookupPoint& p) {
        p.x += d;
        p.y += d;
    };
    const auto moveRect = [d](HookupRect& r) {
        r.x += d;
        r.y += d;
    };
    for (HookupBox& b : h_.boxes)
        moveRect(b.rect);
    for (HookupTerminal& t : h_.terminals)
        move(t.at);
    for (HookupWire& w : h_.wires)
        for (HookupPoint& p : w.points)
            move(p);
    for (HookupPoint& j : h_.joints)
        move(j);
    for (HookupLabel& l : h_.labels)
        moveRect(l.rect);
    for (HookupLegend& l : h_.legend) {
        move(l.from);
        move(l.to);
        moveRect(l.label.rect);
    }
    for (double& c : h_.cuts)
        c += d;
    h_.width += 2 * d;
    h_.height += 2 * d;
}

Hookup Layout::build()
{
    const std::vector<Row> rows = this->rows();
    if (rows.empty())
        return {};
    const BoardInfo& board = boardInfo(p_.board);
    const auto has = [&](OutputLimit limit) {
        return std::any_of(p_.channels.begin(), p_.channels.end(), [&](const Channel& c) { return c.driver == limit; });
    };
    const bool relays = has(OutputLimit::Relay);
    const bool modules = relays || has(OutputLimit::MosfetModule);
    const BoardFeed feed = in_.feed;
    const bool fivePin = relays || feed == BoardFeed::FiveVoltPin || feed == BoardFeed::StepDown;

    // Widths: the board, the drivers' column, the groups' column.
    std::vector<std::string> pinLabels = {"Vin", "5V", "GND"};
    for (const Channel& c : p_.channels)
        pinLabels.emplace_back(c.pin.label);
    if (p_.testPin)
        pinLabels.emplace_back(p_.testPin->label);
    double widestPin = 0;
    for (const std::string& l : pinLabels)
        widestPin = std::max(widestPin, width(l));
    const double boardWidth = std::max(boxWidth({std::string(board.name)}), widestPin + 2 * pad + 2 * L);

    double driverWidth = 0;
    for (const Row& row : rows) {
        const DriverBox& d = enumtable::row(driverBoxes, p_.channels[static_cast<std::size_t>(row.channel)].driver);
        double terminals = 0;
        for (std::size_t i = 0; i < d.left.size(); ++i)
            terminals = std::max(terminals, width(d.left[i]) + (i < d.right.size() ? width(d.right[i]) : 0));
        driverWidth = std::max({driverWidth, boxWidth({std::string(d.title)}), terminals + 2 * pad + L});
        if (d.part == HookupPart::Resistor)
            driverWidth = std::max(driverWidth, boxWidth({resistorLine(row)}));
    }
    const std::vector<std::string> stepDownLines = {"step-down a 5 V"};
    if (feed == BoardFeed::StepDown)
        driverWidth = std::max({driverWidth, boxWidth(stepDownLines),
                                width("OUT−") + width("IN−") + 2 * pad + 2 * L});
    const double sideMargin = std::max(width("+"), width("−")) + pad;
    double groupWidth = 0;
    for (const Row& row : rows)
        for (const RowGroup& g : row.groups)
            groupWidth = std::max(groupWidth, boxWidth(groupLines(g), sideMargin, false));

    const double xV5 = boardWidth + 1.5 * L;
    const double xGl = boardWidth + 3 * L;
    const double xD = boardWidth + 4.5 * L;
    const double xFan = xD + driverWidth + 1.5 * L;
    const double xGr = xD + driverWidth + 3 * L;
    double xP = xGr + groupWidth + 1.5 * L;

    // The top: the USB's box over the board, the supply's over its lines.
    const std::string supplyVolts = figures::volts(in_.supplyVolts, sep_);
    const std::vector<std::string> supplyLines = {std::string(supplyKindInfo(plan_.supply.kind).listWord), supplyVolts};
    const double supplyWidth = std::max(boxWidth(supplyLines), 3.5 * L);
    const double supplyHeight = 3.5 * L;
    const std::vector<std::string> usbLines = {"USB", "computer o caricatore 5 V"};
    const double usbWidth = boxWidth(usbLines);
    const std::string plusName = "+ " + supplyVolts;
    // Clear of the USB's box: the supply's box and the +'s name beside it.
    if (feed == BoardFeed::Usb)
        xP = std::max({xP, usbWidth + L + supplyWidth - 2.25 * L, usbWidth + L + width(plusName)});
    const double xG = xP + 1.5 * L;
    const double supplyLeft = xG + 0.75 * L - supplyWidth;
    const int supply = box(HookupPart::Supply, {supplyLeft, 0, supplyWidth, supplyHeight}, supplyLines);
    terminal(supply, "+", {xP, supplyHeight}, false, Net::SupplyPlus);
    terminal(supply, "−", {xG, supplyHeight}, false, Net::Ground);
    h_.labels.push_back({plusName, {xP - 0.3 * L - width(plusName), supplyHeight + 0.3 * L, width(plusName), L}});
    const std::string groundName = "GND comune";
    h_.labels.push_back({groundName, {xG + 0.3 * L, supplyHeight + 0.3 * L, width(groundName), L}});

    const double boardTop = supplyHeight + 1.5 * L;
    double y = boardTop + 2 * L;
    const int boardBox = box(HookupPart::Board, {0, boardTop, boardWidth, 0}, {std::string(board.name)});
    if (feed == BoardFeed::Usb) {
        const double usbHeight = 2.5 * L;
        const int usb = box(HookupPart::Usb, {0, boardTop - usbHeight - L, usbWidth, usbHeight}, usbLines);
        const double x = std::min(usbWidth, boardWidth) / 2;
        terminal(usb, "", {x, boardTop - L}, false, Net::BoardFive);
        terminal(boardBox, "", {x, boardTop}, false, Net::BoardFive);
        wire(Net::BoardFive, {{x, boardTop - L}, {x, boardTop}});
    }
    double plusLowest = supplyHeight, groundLowest = supplyHeight;
    double fiveLowest = 0, leftGroundLowest = 0;
    if (feed == BoardFeed::Vin) {
        terminal(boardBox, "Vin", {boardWidth, y}, true, Net::SupplyPlus);
        wire(Net::SupplyPlus, {{boardWidth, y}, {xP, y}});
        joint(xP, y);
        plusLowest = y;
        y += 1.5 * L;
    }
    double y5 = 0;
    if (fivePin) {
        y5 = y;
        fiveLowest = y5;
        terminal(boardBox, "5V", {boardWidth, y5}, true, Net::BoardFive);
        y += feed == BoardFeed::StepDown ? 2.5 * L : 1.5 * L;
    }
    const double yGnd = y;
    terminal(boardBox, "GND", {boardWidth, yGnd}, true, Net::Ground);
    wire(Net::Ground, {{boardWidth, yGnd}, {xG, yGnd}});
    groundLowest = yGnd;
    leftGroundLowest = yGnd;
    if (feed == BoardFeed::StepDown) {
        const HookupRect r{xD, y5 - 1.5 * L, driverWidth, 3.1 * L};
        const int sd = box(HookupPart::StepDown, r, stepDownLines);
        const double outX = xD + pad + width("OUT−") / 2, inX = r.right() - pad - width("IN−") / 2;
        terminal(sd, "OUT+", {xD, y5}, false, Net::BoardFive);
        terminal(sd, "IN+", {r.right(), y5}, true, Net::SupplyPlus);
        terminal(sd, "OUT−", {outX, r.bottom()}, false, Net::Ground);
        terminal(sd, "IN−", {inX, r.bottom()}, false, Net::Ground);
        wire(Net::BoardFive, {{boardWidth, y5}, {xD, y5}});
        wire(Net::SupplyPlus, {{r.right(), y5}, {xP, y5}});
        joint(xP, y5);
        plusLowest = y5;
        wire(Net::Ground, {{outX, r.bottom()}, {outX, yGnd}});
        wire(Net::Ground, {{inX, r.bottom()}, {inX, yGnd}});
        joint(outX, yGnd);
        joint(inX, yGnd);
    } else if (feed == BoardFeed::FiveVoltPin) {
        wire(Net::SupplyPlus, {{boardWidth, y5}, {xP, y5}});
        joint(xP, y5);
        plusLowest = y5;
    } else if (fivePin) {
        wire(Net::BoardFive, {{boardWidth, y5}, {xV5, y5}});
    }
    if (relays && feed != BoardFeed::Usb && feed != BoardFeed::Vin)
        joint(xV5, y5);
    if (modules)
        joint(xGl, yGnd);
    y += 0.5 * L;

    // One row per output.
    for (const Row& row : rows) {
        const Channel& c = p_.channels[static_cast<std::size_t>(row.channel)];
        const DriverBox& d = enumtable::row(driverBoxes, c.driver);
        const int ch = row.channel;
        h_.cuts.push_back(y);
        const double rowTop = y;
        const double y0 = rowTop + 1.75 * L;
        terminal(boardBox, std::string(c.pin.label), {boardWidth, y0}, true, Net::Signal);
        const int left = d.part == HookupPart::Relay ? 3 : d.part == HookupPart::Mosfet ? 2 : 1;
        std::vector<std::string> lines = {std::string(d.title)};
        if (d.part == HookupPart::Resistor)
            lines.push_back(resistorLine(row));
        const double driverBottom = y0 + (left - 1) * L + 0.75 * L;
        const int drv = box(d.part, {xD, y0 - 1.5 * L, driverWidth, driverBottom - (y0 - 1.5 * L)}, lines, ch);
        const double dr = xD + driverWidth;
        for (int i = 0; i < left; ++i) {
            const std::string_view name = d.left[static_cast<std::size_t>(i)];
            terminal(drv, std::string(name), {xD, y0 + i * L}, false,
                     i == 0 ? Net::Signal : name == "VCC" ? Net::BoardFive : Net::Ground);
        }
        wire(Net::Signal, {{boardWidth, y0}, {xD, y0}}, ch);
        double bottom = driverBottom;
        double out = y0;  // the driver's output towards the groups
        if (d.part == HookupPart::Mosfet) {
            terminal(drv, "OUT−", {dr, y0}, true, Net::Load);
            wire(Net::Ground, {{xD, y0 + L}, {xGl, y0 + L}}, ch);
            joint(xGl, y0 + L);
            leftGroundLowest = std::max(leftGroundLowest, y0 + L);
        } else if (d.part == HookupPart::Relay) {
            terminal(drv, "COM", {dr, y0}, true, Net::SupplyPlus);
            terminal(drv, "NO", {dr, y0 + L}, true, Net::Load);
            wire(Net::BoardFive, {{xD, y0 + L}, {xV5, y0 + L}}, ch);
            joint(xV5, y0 + L);
            fiveLowest = std::max(fiveLowest, y0 + L);
            wire(Net::Ground, {{xD, y0 + 2 * L}, {xGl, y0 + 2 * L}}, ch);
            joint(xGl, y0 + 2 * L);
            leftGroundLowest = std::max(leftGroundLowest, y0 + 2 * L);
            wire(Net::SupplyPlus, {{dr, y0}, {dr + 0.5 * L, y0}, {dr + 0.5 * L, y0 - L}, {xP, y0 - L}}, ch);
            joint(xP, y0 - L);
            plusLowest = std::max(plusLowest, y0 - L);
            out = y0 + L;
        } else {
            terminal(drv, "", {dr, y0}, true, Net::Load);
        }
        const bool lowSide = d.part == HookupPart::Mosfet;
        for (std::size_t j = 0; j < row.groups.size(); ++j) {
            const double yt = out + static_cast<double>(j) * 3 * L;
            // Many groups on one output go on over pages between them.
            if (const double between = yt - 1.5 * L; j > 0 && between > driverBottom)
                h_.cuts.push_back(between);
            const RowGroup& g = row.groups[j];
            const int gb = box(HookupPart::Group, {xGr, yt - 1.25 * L, groupWidth, 2.5 * L}, groupLines(g), ch,
                               g.input);
            h_.boxes.back().alike = g.alike;
            terminal(gb, lowSide ? "−" : "+", {xGr, yt}, false, Net::Load);
            terminal(gb, lowSide ? "+" : "−", {xGr + groupWidth, yt}, true, lowSide ? Net::SupplyPlus : Net::Ground);
            if (j == 0)
                wire(Net::Load, {{dr, out}, {xGr, out}}, ch);
            else
                wire(Net::Load, {{xFan, yt - 3 * L}, {xFan, yt}, {xGr, yt}}, ch);
            if (j + 1 < row.groups.size())
                joint(xFan, yt);
            if (lowSide && !railOf(g).empty()) {
                wire(Net::SupplyPlus, {{xGr + groupWidth, yt}, {xGr + groupWidth + 0.75 * L, yt}}, ch);
            } else if (lowSide) {
                wire(Net::SupplyPlus, {{xGr + groupWidth, yt}, {xP, yt}}, ch);
                joint(xP, yt);
                plusLowest = std::max(plusLowest, yt);
            } else {
                wire(Net::Ground, {{xGr + groupWidth, yt}, {xG, yt}}, ch);
                joint(xG, yt);
                groundLowest = std::max(groundLowest, yt);
            }
            bottom = std::max(bottom, yt + 1.25 * L);
        }
        y = bottom + 0.5 * L;
    }
    if (p_.testPin) {
        h_.cuts.push_back(y);
        const double y0 = y + 1.25 * L;
        terminal(boardBox, std::string(p_.testPin->label), {boardWidth, y0}, true, Net::Signal);
        const std::vector<std::string> lines = {"prova delle uscite:", "a GND solo all'accensione"};
        const int tb = box(HookupPart::TestPin, {xD, y0 - 1.25 * L, boxWidth(lines, 0, false), 2.5 * L}, lines);
        terminal(tb, "", {xD, y0}, false, Net::Signal);
        wire(Net::Signal, {{boardWidth, y0}, {xD, y0}});
        y = y0 + 1.25 * L + 0.5 * L;
    }

    // The lines down, from where they start to the last wire that meets them.
    wire(Net::SupplyPlus, {{xP, supplyHeight}, {xP, plusLowest}});
    wire(Net::Ground, {{xG, supplyHeight}, {xG, groundLowest}});
    if (groundLowest > yGnd)
        joint(xG, yGnd);
    if (modules)
        wire(Net::Ground, {{xGl, yGnd}, {xGl, leftGroundLowest}});
    if (relays)
        wire(Net::BoardFive, {{xV5, y5}, {xV5, fiveLowest}});

    HookupRect& boardRect = h_.boxes[static_cast<std::size_t>(boardBox)].rect;
    boardRect.height = y - boardTop;
    h_.width = 0;
    for (const HookupBox& b : h_.boxes)
        h_.width = std::max(h_.width, b.rect.right());
    for (const HookupLabel& l : h_.labels)
        h_.width = std::max(h_.width, l.rect.right());
    h_.width += pad;

    // The legend, as many entries a line as the drawing is wide.
    y += 0.5 * L;
    h_.cuts.push_back(y);
    double x = 0;
    for (const NetInfo& n : netRows) {
        if (std::none_of(h_.wires.begin(), h_.wires.end(), [&](const HookupWire& w) { return w.net == n.net; }))
            continue;
        const double w = 2 * L + pad + width(n.meaning);
        if (x > 0 && x + w > h_.width) {
            x = 0;
            y += 1.25 * L;
        }
        const double mid = y + 0.5 * L;
        h_.legend.push_back({n.net, {x, mid}, {x + 2 * L, mid},
                             {std::string(n.meaning), {x + 2 * L + pad, y, width(n.meaning), L}}});
        x += w + 1.5 * L;
    }
    h_.height = y + 1.5 * L;
    for (const HookupLegend& l : h_.legend)
        h_.width = std::max(h_.width, l.label.rect.right() + pad);
    shift(pad);
    h_.line = L;
    return h_;
}

}  // namespace

std::string_view netMeaning(Net net) { return enumtable::row(netRows, net).meaning; }

bool titled(HookupPart part) { return part != HookupPart::Group && part != HookupPart::TestPin; }

Hookup hookup(const Plan& plan, const PlanResult& result, const ControllerInput& input, const Program& program,
              const HookupMetrics& metrics, std::string_view sep)
{
    Hookup h = Layout(plan, result, input, program, metrics, sep).build();
    // A plan that only follows the cycle, with no output typed, has no
    // controller yet: nothing to set right.
    const bool typed = std::any_of(input.groups.begin(), input.groups.end(),
                                   [](const ControllerGroup& g) { return !plantext::isBlank(g.pin); });
    if (typed || !h.empty())
        h.problems = program.errors;
    if (h.empty())
        return h;
    // The notes: the feed, what the drawing leaves out, how to read it.
    if (!program.feedText.empty())
        h.notes.push_back(program.feedText);
    std::vector<std::string> missing;
    for (std::size_t gi = 0; gi < input.groups.size(); ++gi) {
        const bool drawn = std::any_of(h.boxes.begin(), h.boxes.end(), [&](const HookupBox& b) {
            return b.part == HookupPart::Group &&
                   (b.group == static_cast<int>(gi) ||
                    std::find(b.alike.begin(), b.alike.end(), static_cast<int>(gi)) != b.alike.end());
        });
        if (!drawn)
            missing.push_back(plantext::quoted(plantext::trimmed(input.groups[gi].name).empty()
                                                   ? "Gruppo " + std::to_string(input.groups[gi].planGroup + 1)
                                                   : input.groups[gi].name));
    }
    if (!missing.empty()) {
        std::string names;
        for (std::size_t i = 0; i < missing.size() && i < 6; ++i)
            names += (i ? ", " : "") + missing[i];
        if (missing.size() > 6)
            names += " e altri " + std::to_string(missing.size() - 6);
        h.notes.push_back("Non sono nel disegno, perché la loro uscita ha un problema (vedi la tabella del "
                          "controllore): " + names + ".");
    }
    for (const HookupBox& b : h.boxes) {
        if (b.alike.empty())
            continue;
        std::string names;
        for (std::size_t i = 0; i < b.alike.size() && i < 10; ++i) {
            const ControllerGroup& g = input.groups[static_cast<std::size_t>(b.alike[i])];
            names += (i ? ", " : "") + plantext::quoted(plantext::trimmed(g.name).empty()
                                                            ? "Gruppo " + std::to_string(g.planGroup + 1)
                                                            : g.name);
        }
        if (b.alike.size() > 10)
            names += " e altri " + std::to_string(b.alike.size() - 10);
        h.notes.push_back("Su " + std::string(program.channels[static_cast<std::size_t>(b.channel)].pin.label) +
                          ", collegati come i gruppi sopra di loro: " + names + ".");
    }
    int always = 0;
    for (std::size_t i = 0; i < plan.groups.size() && i < result.groups.size(); ++i)
        if (result.groups[i].possible() && plan.groups[i].always && plantext::trimmed(plan.groups[i].output).empty())
            ++always;
    if (always > 0)
        h.notes.push_back(plantext::counted(always, "gruppo sempre acceso va", "gruppi sempre accesi vanno") +
                          " all'alimentazione senza passare dalla scheda, come nei loro schemi di collegamento.");
    const auto uses = [&](OutputLimit limit) {
        return std::any_of(program.channels.begin(), program.channels.end(),
                           [&](const Channel& c) { return c.driver == limit; });
    };
    if (uses(OutputLimit::MosfetModule))
        h.notes.push_back("Il modulo MOSFET accende e spegne il − del gruppo: il + del gruppo resta sempre sul + "
                          "dell'alimentazione.");
    if (uses(OutputLimit::Relay))
        h.notes.push_back("Sul modulo relè il carico va tra COM e NO: a scheda spenta resta spento.");
    h.notes.push_back("I fili si uniscono solo dove c'è un pallino: dove si incrociano senza pallino non si toccano.");
    return h;
}

}  // namespace controller
