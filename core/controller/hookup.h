#pragma once

// "Collegamenti del controllore": the controller's wiring as a drawing, laid
// out here and painted by the window and the page (ui/ctlwiring).
//
//   the board    on the left, its name atop and, on its right edge, the pins
//                it uses as it prints them: Vin, 5V and GND first, then one
//                row per output ("D9"), then the test pin.
//   the feed     USB from a computer, Vin or the 5V pin from the supply, or
//                a step-down module between the supply and the 5V pin.
//   each output  a row: the pin's wire to its driver (the group's resistor
//                straight from the pin, a MOSFET module, a relay module with
//                its coil on the board's 5V), then the groups it switches.
//   the supply   top right: its + and its − run down the right side; the −
//                and the board's GND are one line, the common ground, which
//                also runs down beside the drivers for their GND.
//
// Lengths are in the painter's units: text is measured by the painter's
// own function, so that every label fits its box. The rows stack top to
// bottom and only vertical lines cross between them, so a long drawing may
// be cut between rows (`cuts`) and go on over pages.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/controller/program.h"
#include "core/planner/plan.h"
#include "core/planner/plan_result.h"

namespace controller {

// What each wire carries; the painter gives each its colour.
enum class Net {
    Signal,      // a pin to its driver's input
    Ground,      // the common ground
    SupplyPlus,  // the scene's supply's +
    BoardFive,   // the board's 5 V: a relay's coil, a step-down's output
    Load,        // a driver's output to its groups
    Last = Load,
};

enum class HookupPart {
    Board,
    Usb,
    Supply,
    StepDown,
    Resistor,  // the group's own resistor, fed straight by the pin
    Mosfet,
    Relay,
    Group,
    TestPin,   // where the test pin's wire goes: a note, not a part
    Last = TestPin,
};

struct HookupPoint {
    double x = 0;
    double y = 0;
    bool operator==(const HookupPoint&) const = default;
};

struct HookupRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
};

// A box and its lines of text, the first one its title.
struct HookupBox {
    HookupPart part = HookupPart::Board;
    HookupRect rect;
    std::vector<std::string> lines;
    int channel = -1;  // the program's channel it belongs to; -1 for the board, feed and supply
    int group = -1;    // a group's box: its index among the ControllerInput's groups
    std::vector<int> alike{};  // a box for many groups wired as the ones above it: theirs
};

// Where a wire meets a box: its label printed inside the box beside it.
struct HookupTerminal {
    int box = 0;
    std::string label;     // "D9", "GND", "SIG", "+"
    HookupPoint at;        // on the box's edge
    bool labelLeft = false;  // the label sits left of the point (on the box's right edge)
    Net net = Net::Signal;
};

struct HookupWire {
    Net net = Net::Signal;
    std::vector<HookupPoint> points;  // a line through them, only across and down
    int channel = -1;
};

// A text outside the boxes: a line's name ("+12 V"), a wire's note.
struct HookupLabel {
    std::string text;
    HookupRect rect;
};

// A line of the legend: a stretch of the net's wire and what it carries.
struct HookupLegend {
    Net net = Net::Signal;
    HookupPoint from;
    HookupPoint to;
    HookupLabel label;
};

// What each net carries, for the legend: "il + dell'alimentazione".
std::string_view netMeaning(Net net);

struct Hookup {
    double width = 0;
    double height = 0;
    double line = 0;  // the metrics' line it was laid out with
    std::vector<HookupBox> boxes;
    std::vector<HookupTerminal> terminals;
    std::vector<HookupWire> wires;
    std::vector<HookupPoint> joints;  // where wires are joined: a dot
    std::vector<HookupLabel> labels;
    std::vector<HookupLegend> legend;  // under the rows, one entry per net drawn
    // Heights between the rows where the drawing may be cut: only the
    // vertical lines cross them. Increasing, within (0, height).
    std::vector<double> cuts;
    // What the drawing cannot say, in Italian, one sentence each: the feed,
    // the groups left off and why, how to read the lines.
    std::vector<std::string> notes;
    // What keeps the sketch from being written, to set right first: the
    // program's errors, said even when nothing can be drawn.
    std::vector<std::string> problems;
    bool empty() const { return boxes.empty(); }
};

// A box's first line is its title, drawn bold, but a group's name and the
// test pin's note.
bool titled(HookupPart part);

struct HookupMetrics {
    std::function<double(std::string_view)> textWidth;   // a line of text, in the painter's units
    std::function<double(std::string_view)> titleWidth;  // a title's, in bold
    double line = 16;                                     // a line's height
};

// The drawing of the program's channels; empty when no group has an output
// the board can drive, with the program's problems even then.
Hookup hookup(const Plan& plan, const PlanResult& result, const ControllerInput& input, const Program& program,
              const HookupMetrics& metrics, std::string_view decimalSeparator);

}  // namespace controller
