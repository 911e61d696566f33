#include "core/controller/board.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/shared/enumtable.h"
#include "core/shared/plan_text.h"

namespace controller {

namespace {

// The Uno and the Nano share the ATmega328P's pins: PWM on the three
// timers' six outputs, the others on/off; D0 and D1 are the USB serial line.
constexpr std::array<PinInfo, 18> smallPins{{
    {"D3", 3, true}, {"D5", 5, true}, {"D6", 6, true}, {"D9", 9, true}, {"D10", 10, true}, {"D11", 11, true},
    {"D2", 2, false}, {"D4", 4, false}, {"D7", 7, false}, {"D8", 8, false}, {"D12", 12, false}, {"D13", 13, false},
    {"A0", 14, false}, {"A1", 15, false}, {"A2", 16, false}, {"A3", 17, false}, {"A4", 18, false}, {"A5", 19, false},
}};

// The Mega 2560: PWM on D2-D13 and D44-D46; on/off on the other digital
// pins from D14 and on A0-A15.
constexpr std::array<PinInfo, 68> megaPins = [] {
    std::array<PinInfo, 68> pins{};
    constexpr std::string_view digital[] = {
        "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "D10", "D11", "D12", "D13",
        "D14", "D15", "D16", "D17", "D18", "D19", "D20", "D21", "D22", "D23", "D24", "D25", "D26",
        "D27", "D28", "D29", "D30", "D31", "D32", "D33", "D34", "D35", "D36", "D37", "D38", "D39",
        "D40", "D41", "D42", "D43", "D44", "D45", "D46", "D47", "D48", "D49", "D50", "D51", "D52", "D53",
    };
    constexpr std::string_view analog[] = {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7",
                                           "A8", "A9", "A10", "A11", "A12", "A13", "A14", "A15"};
    std::size_t n = 0;
    auto pwm = [](int d) { return (d >= 2 && d <= 13) || (d >= 44 && d <= 46); };
    for (int d = 2; d <= 53; ++d)
        if (pwm(d))
            pins[n++] = {digital[d], d, true};
    for (int d = 14; d <= 53; ++d)
        if (!pwm(d))
            pins[n++] = {digital[d], d, false};
    for (int a = 0; a < 16; ++a)
        pins[n++] = {analog[a], 54 + a, false};
    return pins;
}();

// Flash without the bootloader (the Nano's older one takes 2 KB), and what
// the boards draw themselves at 5 V: the chip at 16 MHz, the USB interface
// chip and the power LED. The regulator is a 1117 in SOT-223: about 1 W on
// an Uno's or a Mega's copper, half that on a Nano's.
constexpr std::array<BoardInfo, 3> boardRows{{
    {Board::Uno, "Arduino Uno", "atmega328p", "standard", "ARDUINO_AVR_UNO", 32256, 2048, smallPins, 0.200, 0.050, 1.0},
    {Board::Nano, "Arduino Nano", "atmega328p", "eightanaloginputs", "ARDUINO_AVR_NANO", 30720, 2048, smallPins, 0.200,
     0.025, 0.5},
    {Board::Mega2560, "Arduino Mega 2560", "atmega2560", "mega", "ARDUINO_AVR_MEGA2560", 253952, 8192, megaPins, 0.200,
     0.080, 1.0},
}};
static_assert(enumtable::completeTable(boardRows, &BoardInfo::board));

// A relay module's coil (a 5 V miniature relay, about 70 Ohm) is fed from
// the board's 5 V and draws while its contacts are closed.
constexpr std::array<DriverInfo, 4> driverRows{{
    {OutputLimit::None, false, false, false, 0, "", ""},
    {OutputLimit::MicrocontrollerPin, true, true, true, 0, "",
     "il + del gruppo (con la sua resistenza) al pin, il - a GND della scheda"},
    {OutputLimit::MosfetModule, true, true, false, 0, "Modulo MOSFET logic level",
     "SIG del modulo al pin, GND del modulo a GND; il + dell'alimentazione al + del gruppo, il - del gruppo "
     "all'uscita - del modulo"},
    {OutputLimit::Relay, true, false, false, 0.070, "Modulo relè 5 V",
     "IN del modulo al pin, VCC al 5V della scheda, GND a GND; il + dell'alimentazione al comune (COM), il "
     "contatto normalmente aperto (NO) al + del carico"},
}};
static_assert(enumtable::completeTable(driverRows, &DriverInfo::limit));

constexpr std::array<BoardFeedInfo, 4> feedRows{{
    {BoardFeed::Usb, "USB", false},
    {BoardFeed::Vin, "Vin dall'alimentazione", true},
    {BoardFeed::StepDown, "modulo step-down a 5 V", true},
    {BoardFeed::FiveVoltPin, "pin 5V da un alimentatore da 5 V", true},
}};
static_assert(enumtable::completeTable(feedRows, &BoardFeedInfo::feed));

constexpr std::array<EffectInfo, 6> effectRows{{
    {Effect::None, "nessuno", 1, false, false, false, 0},
    {Effect::Fire, "fuoco", 1, false, true, false, 1},
    {Effect::FireTwo, "fuoco su due uscite", 2, false, true, false, 1},
    {Effect::Stars, "stelle che brillano", 1, false, true, false, 2},
    {Effect::Comet, "cometa che si accende con la notte", 1, false, false, true, 0},
    {Effect::Events, "accensioni a orario", 1, true, false, false, 0},
}};
static_assert(enumtable::completeTable(effectRows, &EffectInfo::effect));

}  // namespace

std::span<const BoardInfo> boards() { return boardRows; }
const BoardInfo& boardInfo(Board board) { return enumtable::row(boardRows, board); }
std::optional<Board> boardNamed(std::string_view name)
{
    return enumtable::named(boardRows, &BoardInfo::name, name, &BoardInfo::board);
}

std::optional<PinInfo> pinNamed(const BoardInfo& board, std::string_view text)
{
    const std::string t = plantext::lowerAscii(plantext::trimmed(text));
    if (t.empty())
        return std::nullopt;
    std::string_view digits = t;
    bool analog = false;
    if (digits.front() == 'd')
        digits.remove_prefix(1);
    else if (digits.front() == 'a') {
        digits.remove_prefix(1);
        analog = true;
    }
    int n = -1;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    for (const PinInfo& pin : board.pins) {
        const bool isAnalog = pin.label.front() == 'A';
        if (analog ? (isAnalog && pin.label.substr(1) == digits) : pin.number == n)
            return pin;
    }
    return std::nullopt;
}

std::span<const DriverInfo> drivers() { return driverRows; }
const DriverInfo& driverInfo(OutputLimit limit) { return enumtable::row(driverRows, limit); }

std::span<const BoardFeedInfo> boardFeeds() { return feedRows; }
const BoardFeedInfo& boardFeedInfo(BoardFeed feed) { return enumtable::row(feedRows, feed); }
std::optional<BoardFeed> boardFeedNamed(std::string_view name)
{
    return enumtable::named(feedRows, &BoardFeedInfo::name, name, &BoardFeedInfo::feed);
}

std::span<const EffectInfo> effects() { return effectRows; }
const EffectInfo& effectInfo(Effect effect) { return enumtable::row(effectRows, effect); }
std::optional<Effect> effectNamed(std::string_view name)
{
    return enumtable::named(effectRows, &EffectInfo::name, name, &EffectInfo::effect);
}

// As the sketch plays them: a fire's step takes low + (high - low) * s / 255
// for a random s of 0..255; a star's step drops to a quarter of its duty
// once in starChance.
EffectRange effectRange(Effect effect, int duty)
{
    switch (effectInfo(effect).code) {
    case 1: {
        EffectRange r{duty / 2, std::min(255, duty + duty / 2), 0};
        long sum = 0;
        for (int s = 0; s < 256; ++s)
            sum += r.low + (r.high - r.low) * s / 255;
        r.average = sum / 256.0;
        return r;
    }
    case 2:
        return {duty / 4, duty, (duty * (starChance - 1) + duty / 4) / double(starChance)};
    default:
        return {duty, duty, double(duty)};
    }
}

}  // namespace controller
