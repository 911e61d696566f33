#pragma once

// The controller: what a board does with a plan, second by second.
//
//   ControllerInput  the plan as the controller sees it: the cycle's length
//                    and phases, each group's levels per phase, its effect,
//                    offset, fade, pin and driver, the board and its feed.
//                    controllerInput() builds it from a Plan and its results.
//   Program          buildProgram(): every output's steps through the cycle,
//                    in milliseconds, as whole numbers the sketch stores as
//                    they are; the limits checked (pins, drivers, the board's
//                    feed) and the current budget per phase, effects counted
//                    by their average and their peak.
//   timeline         dutyAt(): an output's duty at any moment, computed with
//                    the same integer arithmetic the sketch runs, so that it
//                    is the reference the firmware is tested against.
//   outputs.h        proposeOutputs(): "Proponi uscite", pins and drivers.
//   sketch.h         the Arduino sketch of a Program.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/controller/board.h"
#include "core/planner/plan.h"
#include "core/planner/plan_result.h"

namespace controller {

inline constexpr double lowestCycleMinutes = 1;
inline constexpr double highestCycleMinutes = 1440;
inline constexpr double defaultCycleMinutes = 8;
// A transition left blank lasts this share of the shorter of the two phases
// it joins; a typed one is held to half of it.
inline constexpr double defaultTransitionShare = 0.1;
inline constexpr double highestTransitionShare = 0.5;
// Fades follow this perceptual curve: the light seen grows as the square
// root of the duty, so a fade moves the root evenly.
inline constexpr int fadeGamma = 2;
// A board fed from a computer's USB port may take this much.
inline constexpr double usbAmps = 0.5;
// A 5 V supply on the 5V pin must be within this of 5 V.
inline constexpr double fiveVoltTolerance = 0.5;
// A step-down module's efficiency when it feeds the board.
inline constexpr double stepDownEfficiency = 0.85;

// One group as the controller drives it.
struct ControllerGroup {
    int planGroup = -1;          // its index among the plan's groups; -1 when it comes from no plan
    std::string name;
    double amps = 0;             // lit at full brightness, from what feeds it
    double feedVolts = 0;        // the voltage feeding it
    bool onOff = false;          // switched, never dimmed: a motor, a pump, flickering LEDs, a relay
    bool load = false;           // a motor or a pump: a relay is the driver to propose
    std::vector<double> levels;  // one per phase, 0 (off) to 1
    Effect effect = Effect::None;
    double offsetSeconds = 0;    // it changes this long after its phase begins
    double fadeSeconds = 0;      // its own fade, longer than the scene's; 0 for the scene's
    double eventFrom = 0;        // Events: on from this share of each lit phase...
    double eventTo = 1;          // ...to this one
    std::string pin;             // as typed: "D9"
    std::string pin2;            // a fire on two outputs: the second one
    OutputLimit driver = OutputLimit::None;
};

struct ControllerInput {
    std::string name;            // the plan's, for the sketch's head comment
    Board board = Board::Uno;
    BoardFeed feed = BoardFeed::Usb;
    double supplyVolts = 12;     // what the scene's supply gives
    double cycleMinutes = defaultCycleMinutes;
    std::vector<std::string> phaseNames;
    std::vector<double> phaseShares;        // weights, as typed; divided by their total
    std::vector<double> transitionSeconds;  // per phase, the fade into it; negative for the default
    std::vector<ControllerGroup> groups;
};

// The plan's controller: its board and feed, the cycle, each group lit by
// phases or given an output, with its levels, effect, offset, fade, events,
// pins and driver. Groups lit always without an output are wired to the
// supply, not to the board; impossible groups are left out.
ControllerInput controllerInput(const Plan& plan, const PlanResult& result);

// Whether a group needs a PWM pin: it dims, plays an effect or fades slower
// than the scene. One only ever off or at full needs none: on an on/off pin
// it switches at its moment, on a PWM pin it fades with the scene.
bool needsPwm(const ControllerGroup& group);

// One output's behaviour within one phase, q milliseconds into it: before
// `from` it holds `before`; from `from` for `length` ms a dimmed output fades
// from `before` to `after` and an on/off one holds `during`; then `after`.
struct Step {
    std::uint8_t before = 0;
    std::uint8_t during = 0;
    std::uint8_t after = 0;
    std::uint32_t from = 0;
    std::uint32_t length = 0;
};

// One pin the sketch drives.
struct Channel {
    int group = 0;               // index into the input's groups
    PinInfo pin{};
    bool pwm = false;            // analogWrite; otherwise digitalWrite
    Effect effect = Effect::None;
    OutputLimit driver = OutputLimit::None;
    double amps = 0;             // what the pin's load draws at full duty
    std::vector<Step> steps;     // one per phase
};

struct PhaseBudget {
    std::string name;
    std::uint32_t startMs = 0;
    std::uint32_t lengthMs = 0;
    std::uint32_t transitionMs = 0;  // the scene's fade into it
    bool held = false;           // typed longer than half the shorter phase it joins, and held to that
    std::string transitionNote;  // what is wrong with its typed transition, or that it was held; "" when nothing
    double averageAmps = 0;      // the outputs' loads, effects by their average
    double peakAmps = 0;         // and by their peak
    double boardAmps = 0;        // the board's 5 V: itself, the relays' coils, the pin-fed groups at their peak
};

struct Program {
    Board board = Board::Uno;
    std::uint32_t cycleMs = 0;
    bool cycleAsTyped = true;        // false when the typed length cannot be used and the default stands in
    std::vector<PhaseBudget> phases;
    std::vector<Channel> channels;   // in the groups' order, a fire on two outputs twice
    std::optional<PinInfo> testPin;  // held to ground at power-up: every output in turn
    std::vector<std::string> errors;    // what keeps the sketch from being written, in Italian
    std::vector<std::string> warnings;  // what the builder should know
    // The board's feed: amperes at its 5 V at the worst phase, what it takes
    // from the scene's supply (0 on USB), and its regulator's heat on Vin.
    double boardAmps = 0;
    double supplyAmps = 0;
    double regulatorWatts = 0;
    std::string feedText;
    bool ok() const { return errors.empty(); }
};

Program buildProgram(const ControllerInput& input, std::string_view decimalSeparator);

// The cycle alone, no group looked at: its length, its phases' starts,
// lengths and transitions, and what is wrong with the length or with a
// typed transition (errors), or held (warnings), as buildProgram says it.
Program cycleTimes(const ControllerInput& input, std::string_view decimalSeparator);
// The cycle's part of a plan, its groups left out.
ControllerInput cycleInput(const Plan& plan);

// A length of time for a person: "9,6 s", "1 min 36 s", "2 min", "8 h 24 min".
std::string durationText(std::uint32_t ms, std::string_view decimalSeparator);

// What a group's row of the controller's table sets, beyond its pin and
// its driver, which every group has.
enum class GroupSetting { Effect, Offset, Fade, EventFrom, EventTo, Output2, Last = Output2 };
// Why the group has no use for the setting, in Italian; empty when it has:
// its kind or driver only switches, it is lit always, or its effect does
// not take it.
std::string unusedBecause(const Group& group, GroupSetting setting);
// Whether the group can play the effect: one that dims wants a group that
// dims (its kind, not on a relay); none and the events suit every group.
bool canPlay(const Group& group, Effect effect);

// The program as a sketch built with a cycle of cycleMs plays it (a build
// may shorten CICLO_SECONDI): every moment x becomes x * cycleMs / the
// plan's cycle, rounded down, as the sketch's T() computes it.
Program scaledTo(const Program& program, std::uint32_t cycleMs);

// The phase a moment of the cycle falls in.
std::size_t phaseAt(const Program& program, std::uint32_t ms);

// An output's duty (0..255) ms into the cycle (any ms: the cycle repeats),
// before its effect; its effect keeps it within effectRange of this.
int dutyAt(const Program& program, const Channel& channel, std::uint64_t ms);

// The fade's curve: the duty between `before` and `after` at fraction
// f (0..65536) of the way, and the square roots it moves along.
int fadeDuty(int before, int after, std::uint32_t f);
std::uint16_t fadeRoot(int duty);
// x ms into a fade of length ms, as a fraction of 65536.
std::uint32_t fadeFraction(std::uint32_t x, std::uint32_t length);

}  // namespace controller
