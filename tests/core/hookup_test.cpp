// The controller's wiring drawing: each output wired from its pin through
// its driver to its groups, one common ground, nothing drawn over anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "core/controller/hookup.h"

using namespace controller;

namespace {

// Seven units a character, as a plain font would be near a 16-unit line;
// "M" wider, so that a box sized by its characters' count would not do.
double measure(std::string_view text)
{
    double w = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            w += c == 'M' ? 13 : 7;
    return w;
}
// Bold titles a little wider.
double measureTitle(std::string_view text) { return measure(text) * 1.15; }
const HookupMetrics metrics{measure, measureTitle, 16};

ControllerGroup lamp(std::string name, std::string pin, OutputLimit driver, double amps = 0.2)
{
    ControllerGroup g;
    g.name = std::move(name);
    g.amps = amps;
    g.feedVolts = driver == OutputLimit::MicrocontrollerPin ? 5 : 12;
    g.levels = {1, 0.5};
    g.pin = std::move(pin);
    g.driver = driver;
    g.onOff = driver == OutputLimit::Relay;
    return g;
}

ControllerInput inputOf(Board board, BoardFeed feed, double volts, std::vector<ControllerGroup> groups)
{
    ControllerInput in;
    in.board = board;
    in.feed = feed;
    in.supplyVolts = volts;
    in.phaseNames = {"giorno", "notte"};
    in.phaseShares = {50, 50};
    in.transitionSeconds = {-1, -1};
    in.groups = std::move(groups);
    return in;
}

// Every pin of the board given a group: PWM pins dimmed through MOSFET
// modules and straight from the pin in turn, the others on relays.
ControllerInput fullBoard(Board board, BoardFeed feed, double volts)
{
    std::vector<ControllerGroup> groups;
    int i = 0;
    for (const PinInfo& pin : boardInfo(board).pins) {
        const OutputLimit driver = !pin.pwm         ? OutputLimit::Relay
                                   : i++ % 3 == 2 ? OutputLimit::MicrocontrollerPin
                                                  : OutputLimit::MosfetModule;
        groups.push_back(lamp("Casa " + std::string(pin.label), std::string(pin.label), driver,
                              driver == OutputLimit::MicrocontrollerPin ? 0.015 : 0.5));
    }
    return inputOf(board, feed, volts, std::move(groups));
}

struct Case {
    const char* name;
    ControllerInput input;
};

std::vector<Case> cases()
{
    std::vector<Case> all;
    all.push_back({"one MOSFET on USB",
                   inputOf(Board::Uno, BoardFeed::Usb, 12, {lamp("Stella", "D9", OutputLimit::MosfetModule)})});
    all.push_back({"a pin, a MOSFET and a relay on Vin",
                   inputOf(Board::Nano, BoardFeed::Vin, 9,
                           {lamp("Lanterna", "D3", OutputLimit::MicrocontrollerPin, 0.015),
                            lamp("Casa", "D5", OutputLimit::MosfetModule),
                            lamp("Pompa", "D2", OutputLimit::Relay)})});
    all.push_back({"relays on a step-down",
                   inputOf(Board::Uno, BoardFeed::StepDown, 12,
                           {lamp("Mulino", "D4", OutputLimit::Relay), lamp("Pompa", "A0", OutputLimit::Relay)})});
    all.push_back({"a 5 V supply on the 5V pin, only pins",
                   inputOf(Board::Uno, BoardFeed::FiveVoltPin, 5,
                           {lamp("Lucciola", "D6", OutputLimit::MicrocontrollerPin, 0.01)})});
    ControllerInput shared = inputOf(Board::Uno, BoardFeed::Usb, 12,
                                     {lamp("Casa 1", "D9", OutputLimit::MosfetModule),
                                      lamp("Casa 2", "D9", OutputLimit::MosfetModule),
                                      lamp("Casa 3", "D9", OutputLimit::MosfetModule),
                                      lamp("Grotta", "D10", OutputLimit::Relay)});
    ControllerGroup fire = lamp("Fuoco del pastore con un nome lungo, molto lungo MMMMMMMMMM", "D5",
                                OutputLimit::MosfetModule);
    fire.effect = Effect::FireTwo;
    fire.pin2 = "D6";
    shared.groups.push_back(fire);
    all.push_back({"three groups on one pin and a fire on two", std::move(shared)});
    std::vector<ControllerGroup> street;
    for (int i = 0; i < 30; ++i)
        street.push_back(lamp("Casa " + std::to_string(i + 1), "D9", OutputLimit::Relay, 0.05));
    all.push_back({"thirty groups on one relay", inputOf(Board::Uno, BoardFeed::Usb, 12, std::move(street))});
    all.push_back({"a short name straight from a pin, on USB",
                   inputOf(Board::Nano, BoardFeed::Usb, 5, {lamp("A", "D3", OutputLimit::MicrocontrollerPin, 0.01)})});
    all.push_back({"a full Uno on a step-down", fullBoard(Board::Uno, BoardFeed::StepDown, 12)});
    all.push_back({"a full Mega on a step-down", fullBoard(Board::Mega2560, BoardFeed::StepDown, 24)});
    return all;
}

bool overlaps(const HookupRect& a, const HookupRect& b)
{
    constexpr double e = 1e-9;
    return a.x < b.right() - e && b.x < a.right() - e && a.y < b.bottom() - e && b.y < a.bottom() - e;
}

bool onSegment(HookupPoint p, HookupPoint a, HookupPoint b)
{
    constexpr double e = 1e-9;
    return p.x >= std::min(a.x, b.x) - e && p.x <= std::max(a.x, b.x) + e && p.y >= std::min(a.y, b.y) - e &&
           p.y <= std::max(a.y, b.y) + e && (std::abs(a.x - b.x) < e || std::abs(a.y - b.y) < e);
}

bool touches(const HookupWire& w, HookupPoint p)
{
    for (std::size_t i = 0; i + 1 < w.points.size(); ++i)
        if (onSegment(p, w.points[i], w.points[i + 1]))
            return true;
    return false;
}

// The wires of one net that meet, end on line, as groups of indices.
std::vector<int> components(const Hookup& h, Net net)
{
    std::vector<int> parent(h.wires.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto find = [&](int i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    for (std::size_t i = 0; i < h.wires.size(); ++i)
        for (std::size_t j = 0; j < h.wires.size(); ++j) {
            const HookupWire &a = h.wires[i], &b = h.wires[j];
            if (i == j || a.net != net || b.net != net)
                continue;
            if (touches(a, b.points.front()) || touches(a, b.points.back()))
                parent[find(int(i))] = find(int(j));
        }
    std::vector<int> out(h.wires.size());
    for (std::size_t i = 0; i < h.wires.size(); ++i)
        out[i] = find(int(i));
    return out;
}

class HookupDrawing : public testing::TestWithParam<std::size_t> {};

TEST_P(HookupDrawing, WiresEveryChannelOnOneGroundWithoutOverlaps)
{
    Case c = cases()[GetParam()];
    SCOPED_TRACE(c.name);
    const Program program = buildProgram(c.input, ",");
    ASSERT_TRUE(program.ok()) << program.errors.front();
    const Hookup h = hookup(Plan{}, PlanResult{}, c.input, program, metrics, ",");
    ASSERT_FALSE(h.empty());

    // Every channel: its pin on the board, a wire from it to its driver.
    const auto boardBox = std::find_if(h.boxes.begin(), h.boxes.end(),
                                       [](const HookupBox& b) { return b.part == HookupPart::Board; });
    ASSERT_NE(boardBox, h.boxes.end());
    const int board = int(boardBox - h.boxes.begin());
    for (std::size_t ci = 0; ci < program.channels.size(); ++ci) {
        const Channel& ch = program.channels[ci];
        SCOPED_TRACE(std::string(ch.pin.label));
        const auto pin = std::find_if(h.terminals.begin(), h.terminals.end(), [&](const HookupTerminal& t) {
            return t.box == board && t.label == ch.pin.label;
        });
        ASSERT_NE(pin, h.terminals.end());
        const auto driver = std::find_if(h.boxes.begin(), h.boxes.end(), [&](const HookupBox& b) {
            return b.channel == int(ci) && b.part != HookupPart::Group;
        });
        ASSERT_NE(driver, h.boxes.end());
        const HookupPart expected = ch.driver == OutputLimit::MosfetModule ? HookupPart::Mosfet
                                    : ch.driver == OutputLimit::Relay      ? HookupPart::Relay
                                                                           : HookupPart::Resistor;
        EXPECT_EQ(driver->part, expected);
        const bool wired = std::any_of(h.wires.begin(), h.wires.end(), [&](const HookupWire& w) {
            return w.net == Net::Signal && w.points.front() == pin->at &&
                   std::abs(w.points.back().x - driver->rect.x) < 1e-9 && w.points.back().y > driver->rect.y &&
                   w.points.back().y < driver->rect.bottom();
        });
        EXPECT_TRUE(wired);
        EXPECT_TRUE(std::any_of(h.boxes.begin(), h.boxes.end(), [&](const HookupBox& b) {
            return b.channel == int(ci) && b.part == HookupPart::Group;
        }));
    }

    // Every group is drawn, or counted in the box for the many alike on one output.
    for (std::size_t gi = 0; gi < c.input.groups.size(); ++gi)
        EXPECT_TRUE(std::any_of(h.boxes.begin(), h.boxes.end(), [&](const HookupBox& b) {
            return b.part == HookupPart::Group &&
                   (b.group == int(gi) || std::find(b.alike.begin(), b.alike.end(), int(gi)) != b.alike.end());
        })) << c.input.groups[gi].name;
    EXPECT_TRUE(std::none_of(h.notes.begin(), h.notes.end(), [](const std::string& n) {
        return n.starts_with("Non sono nel disegno");
    }));

    // One ground: the board's GND, every driver's, the supply's − and every
    // group's − that goes to ground, on wires that all meet.
    const std::vector<int> ground = components(h, Net::Ground);
    int joined = -1;
    for (const HookupTerminal& t : h.terminals) {
        if (t.net != Net::Ground)
            continue;
        SCOPED_TRACE(t.label);
        int found = -1;
        for (std::size_t i = 0; i < h.wires.size(); ++i)
            if (h.wires[i].net == Net::Ground && touches(h.wires[i], t.at))
                found = ground[i];
        ASSERT_GE(found, 0) << "a ground terminal without its wire";
        if (joined < 0)
            joined = found;
        EXPECT_EQ(found, joined) << "a ground apart from the board's";
    }
    EXPECT_TRUE(std::any_of(h.terminals.begin(), h.terminals.end(), [&](const HookupTerminal& t) {
        return t.box == board && t.label == "GND";
    }));

    // Nothing over anything; the drawing holds it all, and a cut between
    // rows crosses no box but the board's.
    std::vector<HookupRect> rects;
    for (const HookupBox& b : h.boxes)
        rects.push_back(b.rect);
    for (const HookupLabel& l : h.labels)
        rects.push_back(l.rect);
    for (const HookupLegend& l : h.legend)
        rects.push_back(l.label.rect);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_GE(rects[i].x, 0);
        EXPECT_GE(rects[i].y, 0);
        EXPECT_LE(rects[i].right(), h.width);
        EXPECT_LE(rects[i].bottom(), h.height);
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(overlaps(rects[i], rects[j])) << i << " and " << j;
    }
    EXPECT_TRUE(std::is_sorted(h.cuts.begin(), h.cuts.end()));
    for (const double cut : h.cuts)
        for (const HookupBox& b : h.boxes) {
            const bool across = b.part != HookupPart::Board && b.rect.y < cut && cut < b.rect.bottom();
            EXPECT_FALSE(across) << "a box across a cut at " << cut;
        }
    // No wire runs through a box: it ends on its edge.
    for (const HookupWire& w : h.wires)
        for (std::size_t i = 0; i + 1 < w.points.size(); ++i) {
            const HookupPoint a = w.points[i], b = w.points[i + 1];
            const HookupRect span{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
            for (const HookupBox& box : h.boxes) {
                const HookupRect inside{box.rect.x + 1e-6, box.rect.y + 1e-6, box.rect.width - 2e-6,
                                        box.rect.height - 2e-6};
                const bool through = span.x <= inside.right() && inside.x <= span.right() &&
                                     span.y <= inside.bottom() && inside.y <= span.bottom();
                EXPECT_FALSE(through) << "a wire through the box of " << box.lines.front();
            }
        }

    // Lines go across and down only, and a box's text fits it.
    for (const HookupWire& w : h.wires)
        for (std::size_t i = 0; i + 1 < w.points.size(); ++i)
            EXPECT_TRUE(w.points[i].x == w.points[i + 1].x || w.points[i].y == w.points[i + 1].y);
    for (const HookupBox& b : h.boxes)
        for (std::size_t i = 0; i < b.lines.size(); ++i)
            EXPECT_LE(i == 0 && titled(b.part) ? measureTitle(b.lines[i]) : measure(b.lines[i]), b.rect.width)
                << b.lines[i];
}

INSTANTIATE_TEST_SUITE_P(Plans, HookupDrawing, testing::Range<std::size_t>(0, cases().size()));

// A plan without outputs has nothing to draw; one with a group its output
// cannot take says so under the drawing.
TEST(HookupNotes, WhatTheDrawingLeavesOutIsSaid)
{
    const ControllerInput none = inputOf(Board::Uno, BoardFeed::Usb, 12, {lamp("Stella", "", OutputLimit::None)});
    const Hookup nothing = hookup(Plan{}, PlanResult{}, none, buildProgram(none, ","), metrics, ",");
    EXPECT_TRUE(nothing.empty());
    EXPECT_TRUE(nothing.problems.empty()) << "no controller yet, nothing to set right";
    const ControllerInput wrong =
        inputOf(Board::Uno, BoardFeed::Usb, 12, {lamp("Stella", "D99", OutputLimit::MosfetModule)});
    const Hookup refused = hookup(Plan{}, PlanResult{}, wrong, buildProgram(wrong, ","), metrics, ",");
    EXPECT_TRUE(refused.empty());
    EXPECT_FALSE(refused.problems.empty()) << "a pin the board has not is said even with nothing drawn";

    ControllerInput in = inputOf(Board::Uno, BoardFeed::Usb, 12,
                                 {lamp("Stella", "D9", OutputLimit::MosfetModule),
                                  lamp("Cometa", "D99", OutputLimit::MosfetModule)});
    const Hookup h = hookup(Plan{}, PlanResult{}, in, buildProgram(in, ","), metrics, ",");
    ASSERT_FALSE(h.empty());
    EXPECT_TRUE(std::any_of(h.notes.begin(), h.notes.end(), [](const std::string& n) {
        return n.find("«Cometa»") != std::string::npos && n.starts_with("Non sono nel disegno");
    }));
    EXPECT_TRUE(std::any_of(h.problems.begin(), h.problems.end(), [](const std::string& n) {
        return n.starts_with("«Cometa»");
    })) << "the program's own reason";
}

}  // namespace
