#pragma once

// Compiles an exported sketch for its board as the Arduino IDE would: the
// .ino after #include <Arduino.h>, with the IDE's flags, linked with the
// board's Arduino core (built by CMake), and measured with avr-size.

#include <optional>
#include <string>

#include "core/controller/sketch.h"

struct FirmwareBuild {
    bool ok = false;
    std::string log;       // the compiler's messages
    std::string elf;       // path of the program
    long flash = 0;        // .text + .data
    long ram = 0;          // .data + .bss
};

// Writes the sketch's folder under a directory of this name in the tests'
// work folder and builds it; cycleSeconds defines CICLO_SECONDI.
FirmwareBuild buildSketch(const controller::Sketch& sketch, controller::Board board, const std::string& workName,
                          std::optional<int> cycleSeconds = std::nullopt);

// The folder buildSketch wrote the sketch into.
std::string sketchFolder(const std::string& workName);
