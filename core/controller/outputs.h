#pragma once

// "Proponi uscite": pins and drivers for the groups of a ControllerInput.
// Dimmed and fading groups go to PWM pins, on/off loads and groups lit
// always at full to the others (then to PWM pins left over), groups only
// ever off or at full to the PWM pins left, to fade with the scene, then to
// the others, where they switch; groups that light alike (the same levels,
// effect, offset and fade) share one pin when its driver carries them both.

#include <optional>
#include <string>
#include <vector>

#include "core/controller/program.h"

namespace controller {

struct OutputProposal {
    bool fits = true;                  // every group has its pins
    std::vector<std::string> pins;     // one per group of the input: "D9", or "" when none was left
    std::vector<std::string> pins2;    // a fire on two outputs: its second pin
    std::vector<OutputLimit> drivers;  // one per group
    int pwmNeeded = 0;                 // PWM pins the plan needs
    int pwmGiven = 0;                  // PWM pins given, switched groups that fade with the scene included
    int pinsNeeded = 0;                // pins in all
    // The smallest board that has them, when this one has not; empty when
    // no board has.
    std::optional<Board> better;
    std::string text;                  // what was done, or what is missing and which board would do
};

OutputProposal proposeOutputs(const ControllerInput& input);

}  // namespace controller
