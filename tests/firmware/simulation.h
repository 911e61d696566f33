#pragma once

// A built sketch running in simavr: its outputs read from the chip's
// registers at simulated times, as a scope on the board's pins would see
// them on average. A PWM output's duty comes from its timer's compare
// register and waveform mode while the timer drives the pin; otherwise the
// pin is high or low from its port and direction registers.

#include <memory>
#include <string>
#include <string_view>

#include "core/controller/board.h"

struct avr_t;

class Simulation {
public:
    // Loads the program for the board's chip at 16 MHz; holdLow names a pin
    // held to ground from power-up (the test mode's), others float high as
    // the sketch's pull-up makes them.
    Simulation(const std::string& elf, controller::Board board, int holdLow = -1);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    bool loaded() const { return avr_ != nullptr; }
    // Runs until the simulated clock reaches this many seconds since
    // power-up; false when the chip stopped or crashed.
    bool runTo(double seconds);
    double seconds() const;
    // The pin's duty, 0 (low) to 1 (high), of the board's pin number.
    double duty(int pin) const;

private:
    avr_t* avr_ = nullptr;
    controller::Board board_;
};
