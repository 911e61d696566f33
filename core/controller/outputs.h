#pragma once

// "Proponi uscite": pins and drivers for the groups of a ControllerInput.
// Dimmed and fading groups go to PWM pins, on/off loads to the others
// (then to PWM pins left over); groups that light alike (the same levels,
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
    int pinsNeeded = 0;                // pins in all
    // The smallest board that has them, when this one has not; empty when
    // no board has.
    std::optional<Board> better;
    std::string text;                  // what was done, or what is missing and which board would do
};

OutputProposal proposeOutputs(const ControllerInput& input);

}  // namespace controller
