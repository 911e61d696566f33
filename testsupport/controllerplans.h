#pragma once

#include <string>

#include "core/controller/program.h"

// The largest plan a board can run, for the tests and the benchmarks alike:
// twelve phases, every PWM pin dimming a group of its own (fires, stars and
// a comet among them), every other pin switching a relay or a MOSFET, some
// with an offset or an event; the test pin is then left without a pin.
inline controller::ControllerInput largestInput(controller::Board board)
{
    using namespace controller;
    ControllerInput in;
    in.name = "Il presepio più grande per " + std::string(boardInfo(board).name);
    in.board = board;
    in.feed = BoardFeed::StepDown;
    in.cycleMinutes = 20;
    for (std::size_t i = 0; i < maxPhases; ++i) {
        in.phaseNames.push_back("fase " + std::to_string(i + 1));
        in.phaseShares.push_back(double(5 + i % 4));
        in.transitionSeconds.push_back(i % 3 == 0 ? 20.0 : -1.0);
    }
    int n = 0;
    for (const PinInfo& pin : boardInfo(board).pins) {
        ControllerGroup g;
        g.name = "Gruppo " + std::to_string(++n);
        g.pin = std::string(pin.label);
        g.amps = pin.pwm ? 0.3 : 0.1;
        g.feedVolts = 12;
        for (std::size_t i = 0; i < maxPhases; ++i)
            g.levels.push_back(((i + n) % 4) / 3.0);
        if (pin.pwm) {
            static constexpr Effect cycle[] = {Effect::None, Effect::Fire, Effect::Stars, Effect::Comet};
            g.effect = cycle[n % 4];
            g.offsetSeconds = n % 3 * 5.0;
            g.fadeSeconds = n % 5 == 0 ? 60.0 : 0.0;
            g.driver = OutputLimit::MosfetModule;
        } else {
            g.onOff = true;
            g.load = n % 2 == 0;
            g.driver = g.load ? OutputLimit::Relay : OutputLimit::MosfetModule;
            if (n % 3 == 0) {
                g.effect = Effect::Events;
                g.eventFrom = 0.2;
                g.eventTo = 0.6;
            } else {
                g.offsetSeconds = n % 4 * 3.0;
            }
        }
        in.groups.push_back(std::move(g));
    }
    return in;
}
