#pragma once

// The cycle as the planner shows it, from the program the sketch runs:
//
//   Timeline     timelineOf(): one row per group the controller drives, in
//                the plan's order, each with the channel that plays it (the
//                same steps the sketch stores, also for a group that has no
//                pin yet), and the phases marked with their times.
//   traceOf()    a row's duty over one cycle as points to draw: every hold
//                and step exact, each fade sampled along its curve, with the
//                range its effect keeps it in (a fire's flicker, a star's
//                twinkle).
//   lightAt()    what the preview shows of a row at a moment of the cycle:
//                its duty with its effect played as the sketch plays it, the
//                flicker at the wall clock's pace, as on the board, however
//                fast the cycle runs.
// Everything reads dutyAt(), so what is drawn is what the board does.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/controller/program.h"
#include "core/planner/plan.h"
#include "core/planner/plan_result.h"

namespace controller {

struct TimelineRow {
    int planGroup = -1;        // its index among the plan's groups
    std::string name;          // as the plan names it; "Gruppo N" when blank
    std::string outputs;       // "D9", "D5 + D6"; empty while it has none the board can drive
    std::string effect;        // the effect's name; empty for none
    Channel channel;           // what plays it: pwm, effect and the steps per phase
};

struct PhaseMark {
    std::string name;
    std::uint32_t startMs = 0;
    std::uint32_t lengthMs = 0;
    std::uint32_t transitionMs = 0;  // the scene's fade into it
    std::string startText;           // "1:36"
};

struct Timeline {
    Program program;                 // the phases and the cycle dutyAt reads
    std::vector<PhaseMark> phases;
    std::vector<TimelineRow> rows;
    std::string cycleText;           // the cycle's length: "8:00"
    // The plan's groups lit always on no output: wired to the supply, not
    // to the board, so not in the rows; named so that none seems forgotten,
    // and lit in the preview at full brightness.
    struct AlwaysLit {
        int planGroup = -1;
        std::string name;
        bool operator==(const AlwaysLit&) const = default;
    };
    std::vector<AlwaysLit> alwaysLit;
};

// The plan's rows are its groups lit by phases or given an output (see
// controllerInput); planGroup leads back to each one's colour.
Timeline timelineOf(const ControllerInput& input, std::string_view decimalSeparator);
Timeline timelineOf(const Plan& plan, const PlanResult& result, std::string_view decimalSeparator);

// A moment of the cycle as minutes:seconds, to the nearest second: "1:36", "90:00".
std::string clockText(std::uint32_t ms);

// One point of a trace: `duty` at `ms` before the effect, which keeps it
// within [low, high]. Two points at the same ms are a step: the value just
// before it, then the one from it on.
struct TracePoint {
    std::uint32_t ms = 0;
    int duty = 0;
    int low = 0;
    int high = 0;
};

// From 0 to the cycle's end. A fade gets more points the longer it lasts,
// so that its curve reads at any width a row is drawn at.
std::vector<TracePoint> traceOf(const Program& program, const Channel& channel);

// The phase a moment falls in, named as the preview says it: "giorno", or
// "tramonto, in dissolvenza da giorno" during the scene's fade into it.
struct PhaseNow {
    std::size_t index = 0;
    bool fading = false;
    std::string text;
};
PhaseNow phaseNow(const Program& program, std::uint32_t ms);

// A row's light (0..255) at `cycleMs` into the cycle, its effect played at
// `wallMs` of the wall clock; `seed` keeps two fires from flickering alike.
int lightAt(const Program& program, const Channel& channel, std::uint64_t cycleMs, std::uint64_t wallMs,
            std::uint32_t seed);

// A row's light as a person reads it: its share of full duty to the whole
// per cent ("40 %"), "acceso" or "spento" for an on/off output.
std::string levelText(const Channel& channel, int duty, std::string_view decimalSeparator);
// Each phase's level at rest: "alba 60 %, giorno spento, tramonto 100 %".
std::string restText(const Timeline& timeline, const TimelineRow& row, std::string_view decimalSeparator);
// What is lit at a moment, before the effects: "Accesi: Capanna 40 %,
// Fuochi, Lanterne. Spenti: Angelo." (the groups lit always among the lit).
std::string litText(const Timeline& timeline, std::uint32_t ms, std::string_view decimalSeparator);

}  // namespace controller
