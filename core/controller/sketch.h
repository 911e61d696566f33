#pragma once

// The Arduino sketch of a Program: a folder NAME holding NAME.ino, which the
// Arduino IDE opens and uploads as it is, with the Arduino core alone. It
// plays the program's tables (PROGMEM) with millis(), never delay(); its
// head comment, in Italian, tells the plan, the pins and how to wire them.
// The cycle's length is CICLO_SECONDI, which a build may define shorter:
// every moment of the tables scales with it.

#include <string>
#include <string_view>

#include "core/controller/program.h"

namespace controller {

// A folder and file name the IDE accepts, from the plan's name: letters of
// the English alphabet, digits and underscores, starting with a letter, at
// most 63 characters ("Presepio di Natale" -> "Presepio_di_Natale").
std::string sketchName(std::string_view planName);

struct Sketch {
    std::string error;      // why it cannot be written, in Italian; "" when it can
    std::string folder;     // NAME
    std::string fileName;   // NAME.ino
    std::string text;
};

// The sketch of a program built from input; refused with the program's
// errors when it has any.
Sketch exportSketch(const ControllerInput& input, const Program& program, std::string_view planName);

}  // namespace controller
