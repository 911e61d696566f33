#pragma once

// The controller's kinds, each one row of one table: the boards the planner
// programs, the drivers an output switches its group through, how the board
// is fed, and the effects a group can play. The program (program.h) reads
// them; of the plan they know only its OutputLimit, which keys the drivers.

#include <optional>
#include <span>
#include <string_view>

#include "core/controller/kinds.h"
#include "core/planner/plan.h"

namespace controller {

// ---------------------------------------------------------------------------
// Boards


// One pin the board offers a group, as the board prints it.
struct PinInfo {
    std::string_view label;  // "D9", "A0"
    int number;              // the Arduino core's pin number: 9, 14
    bool pwm;                // analogWrite dims it
};

struct BoardInfo {
    Board board;
    std::string_view name;      // "Arduino Uno": shown, listed, in files and in the sketch
    std::string_view mcu;       // "atmega328p", as avr-gcc's -mmcu and simavr name it
    std::string_view variant;   // the Arduino core's variants/ folder
    std::string_view define;    // the IDE's -DARDUINO_... for the board
    int flashBytes;             // program memory left by the bootloader
    int ramBytes;
    std::span<const PinInfo> pins;  // the pins a group may use: PWM first, in the board's order
    double pinsTotalAmps;       // what all the pins together may source (the chip's supply pins)
    double ownAmps;             // the board itself: chip, USB interface, power LED
    double regulatorWatts;      // heat its Vin regulator sheds without overheating
};

std::span<const BoardInfo> boards();
const BoardInfo& boardInfo(Board board);
std::optional<Board> boardNamed(std::string_view name);

// The pin a typed output names: "D9", "d9", "9", "A0" (also as "14" on an
// Uno). Empty when the board has no such pin for a group.
std::optional<PinInfo> pinNamed(const BoardInfo& board, std::string_view text);

inline constexpr double pinMaxAmps = 0.020;  // one pin, as the chip's datasheet recommends
inline constexpr double vinLowestVolts = 7;  // below it the regulator cannot make 5 V
inline constexpr double vinHighestVolts = 12;
inline constexpr double boardVolts = 5;

// ---------------------------------------------------------------------------
// Drivers: what an output switches its group through. Keyed by the plan's
// OutputLimit, whose table keeps each one's current limit.

struct DriverInfo {
    OutputLimit limit;
    bool usable;          // a controller's output needs one: None is not a driver
    bool dims;            // PWM passes through it (a relay's contacts cannot follow PWM)
    bool pinFeeds;        // the group is fed by the pin itself, at the board's 5 V
    double coilAmps;      // what it draws from the board's 5 V while on (a relay module's coil)
    std::string_view item;   // the shopping list's line: "Modulo MOSFET logic level"
    std::string_view wiring; // how it is wired, for the sketch's head comment
};
std::span<const DriverInfo> drivers();
const DriverInfo& driverInfo(OutputLimit limit);

// ---------------------------------------------------------------------------
// How the board is fed


struct BoardFeedInfo {
    BoardFeed feed;
    std::string_view name;      // "USB", "Vin dall'alimentazione", ...
    bool fromSupply;            // it draws from the scene's supply
};
std::span<const BoardFeedInfo> boardFeeds();
const BoardFeedInfo& boardFeedInfo(BoardFeed feed);
std::optional<BoardFeed> boardFeedNamed(std::string_view name);

// ---------------------------------------------------------------------------
// Effects


// What an effect does to a group's duty d (0..255) at rest, as the sketch
// plays it: it stays within [low, high] and averages `average`.
struct EffectRange {
    int low = 0;
    int high = 0;
    double average = 0;
};

struct EffectInfo {
    Effect effect;
    std::string_view name;   // shown, listed, in files
    int outputs;             // pins it takes: two for a fire on two outputs
    bool onOff;              // switches, never dims: a relay's events
    bool random;             // flickers at random around the duty
    bool slowRise;           // rises over half of each phase it brightens in
    int code;                // its number in the sketch
};
std::span<const EffectInfo> effects();
const EffectInfo& effectInfo(Effect effect);
std::optional<Effect> effectNamed(std::string_view name);
EffectRange effectRange(Effect effect, int duty);

// The fire's step lasts fireStepMs plus up to fireStepSpreadMs more; a
// star's step twinkles with one chance in starChance.
inline constexpr int fireStepMs = 40;
inline constexpr int fireStepSpreadMs = 80;
inline constexpr int starStepMs = 60;
inline constexpr int starStepSpreadMs = 120;
inline constexpr int starChance = 8;

}  // namespace controller
