#include "tests/firmware/simulation.h"

#include <array>
#include <cstdlib>
#include <cstdint>
#include <optional>

extern "C" {
#include <simavr/avr_ioport.h>
#include <simavr/sim_avr.h>
#include <simavr/sim_elf.h>
}

namespace {

// A timer's output compare channel: its control registers A and B, its
// compare register, its COMnx1 bit in A, and whether the timer is 16-bit.
struct Compare {
    std::uint16_t tccrA, tccrB, ocr;
    std::uint8_t com;
    bool wide;
};

// Data-space addresses, from the chips' register summaries.
constexpr Compare t0a{0x44, 0x45, 0x47, 7, false}, t0b{0x44, 0x45, 0x48, 5, false};
constexpr Compare t1a{0x80, 0x81, 0x88, 7, true}, t1b{0x80, 0x81, 0x8A, 5, true};
constexpr Compare t2a{0xB0, 0xB1, 0xB3, 7, false}, t2b{0xB0, 0xB1, 0xB4, 5, false};
constexpr Compare t3a{0x90, 0x91, 0x98, 7, true}, t3b{0x90, 0x91, 0x9A, 5, true}, t3c{0x90, 0x91, 0x9C, 3, true};
constexpr Compare t4a{0xA0, 0xA1, 0xA8, 7, true}, t4b{0xA0, 0xA1, 0xAA, 5, true}, t4c{0xA0, 0xA1, 0xAC, 3, true};
constexpr Compare t5a{0x120, 0x121, 0x128, 7, true}, t5b{0x120, 0x121, 0x12A, 5, true},
    t5c{0x120, 0x121, 0x12C, 3, true};

struct Pin {
    char port;
    int bit;
    std::optional<Compare> timer;
};

// Each port's PINx address; DDRx and PORTx follow it.
std::uint16_t portBase(controller::Board board, char port)
{
    if (board != controller::Board::Mega2560)
        return port == 'B' ? 0x23 : port == 'C' ? 0x26 : 0x29;
    static constexpr std::pair<char, std::uint16_t> mega[] = {
        {'A', 0x20}, {'B', 0x23}, {'C', 0x26}, {'D', 0x29}, {'E', 0x2C}, {'F', 0x2F},
        {'G', 0x32}, {'H', 0x100}, {'J', 0x103}, {'K', 0x106}, {'L', 0x109},
    };
    for (auto [p, a] : mega)
        if (p == port)
            return a;
    return 0;
}

// The Arduino core's pin numbers, as its variants map them.
Pin pinOf(controller::Board board, int n)
{
    if (board != controller::Board::Mega2560) {
        if (n < 8) {
            const std::optional<Compare> t = n == 3 ? t2b : n == 5 ? t0b : n == 6 ? t0a : std::optional<Compare>();
            return {'D', n, t};
        }
        if (n < 14) {
            const std::optional<Compare> t = n == 9 ? t1a : n == 10 ? t1b : n == 11 ? t2a : std::optional<Compare>();
            return {'B', n - 8, t};
        }
        return {'C', n - 14, std::nullopt};
    }
    static constexpr std::array<Pin, 14> low{{
        {'E', 0, {}}, {'E', 1, {}}, {'E', 4, t3b}, {'E', 5, t3c}, {'G', 5, t0b}, {'E', 3, t3a}, {'H', 3, t4a},
        {'H', 4, t4b}, {'H', 5, t4c}, {'H', 6, t2b}, {'B', 4, t2a}, {'B', 5, t1a}, {'B', 6, t1b}, {'B', 7, t0a},
    }};
    if (n < 14)
        return low[static_cast<std::size_t>(n)];
    static constexpr std::array<Pin, 8> serial{{
        {'J', 1, {}}, {'J', 0, {}}, {'H', 1, {}}, {'H', 0, {}}, {'D', 3, {}}, {'D', 2, {}}, {'D', 1, {}}, {'D', 0, {}},
    }};
    if (n < 22)
        return serial[static_cast<std::size_t>(n - 14)];
    if (n < 30)
        return {'A', n - 22, {}};
    if (n < 38)
        return {'C', 37 - n, {}};
    if (n == 38)
        return {'D', 7, {}};
    if (n < 42)
        return {'G', 41 - n, {}};
    if (n < 50) {
        const std::optional<Compare> t = n == 44 ? t5c : n == 45 ? t5b : n == 46 ? t5a : std::optional<Compare>();
        return {'L', 49 - n, t};
    }
    if (n < 54)
        return {'B', 53 - n, {}};
    if (n < 62)
        return {'F', n - 54, {}};
    return {'K', n - 62, {}};
}

}  // namespace

Simulation::Simulation(const std::string& elf, controller::Board board, int holdLow) : board_(board)
{
    elf_firmware_t firmware{};
    if (elf_read_firmware(elf.c_str(), &firmware) != 0)
        return;
    const std::string mcu(controller::boardInfo(board).mcu);
    avr_ = avr_make_mcu_by_name(mcu.c_str());
    if (!avr_)
        return;
    avr_init(avr_);
    avr_->log = 0;
    // Sleeping until the next interrupt skips ahead rather than waiting as
    // long in real time.
    avr_->sleep = [](avr_t*, avr_cycle_count_t) {};
    firmware.frequency = 16000000;
    avr_load_firmware(avr_, &firmware);
    // The chip keeps its own copy; what the reader allocated goes.
    for (std::uint8_t* part : {firmware.flash, firmware.eeprom, firmware.fuse, firmware.lockbits})
        free(part);
    // The test mode's pin held to ground, whatever its pull-up does.
    if (holdLow >= 0) {
        const Pin p = pinOf(board, holdLow);
        avr_ioport_external_t ground{};
        ground.name = static_cast<unsigned char>(p.port);
        ground.mask = 1u << p.bit;
        ground.value = 0;
        avr_ioctl(avr_, AVR_IOCTL_IOPORT_SET_EXTERNAL(p.port), &ground);
        avr_raise_irq(avr_io_getirq(avr_, AVR_IOCTL_IOPORT_GETIRQ(p.port), p.bit), 0);
    }
}

Simulation::~Simulation()
{
    if (avr_) {
        avr_terminate(avr_);
        free(avr_);
    }
}

double Simulation::seconds() const { return avr_ ? double(avr_->cycle) / avr_->frequency : 0; }

bool Simulation::runTo(double seconds)
{
    if (!avr_)
        return false;
    const auto target = static_cast<avr_cycle_count_t>(seconds * avr_->frequency);
    while (avr_->cycle < target) {
        const int state = avr_run(avr_);
        if (state == cpu_Done || state == cpu_Crashed)
            return false;
    }
    return true;
}

double Simulation::duty(int number) const
{
    const Pin p = pinOf(board_, number);
    const std::uint8_t* data = avr_->data;
    if (p.timer && (data[p.timer->tccrA] >> p.timer->com & 1)) {
        const Compare& t = *p.timer;
        const unsigned a = data[t.tccrA], b = data[t.tccrB];
        const unsigned wgm = (a & 3) | (t.wide ? (b >> 3 & 3) << 2 : (b >> 3 & 1) << 2);
        const unsigned ocr = data[t.ocr] | (t.wide ? data[t.ocr + 1] << 8 : 0);
        // Fast PWM counts 0..255 and sets the pin at 0, so it is high for
        // OCR + 1 steps of 256; phase-correct PWM, OCR of 255.
        const bool fast = t.wide ? wgm == 5 : (wgm == 3 || wgm == 7);
        return fast ? (ocr + 1) / 256.0 : ocr / 255.0;
    }
    const std::uint16_t base = portBase(board_, p.port);
    const bool out = data[base + 1] >> p.bit & 1, high = data[base + 2] >> p.bit & 1;
    return out && high ? 1 : 0;
}
