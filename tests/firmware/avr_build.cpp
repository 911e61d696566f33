/*
 * Turns a sketch's text into an ELF program by running shell commands in three stages: compile,
 * link, measure. Each stage starts only if the one before exited 0; otherwise the result goes back
 * early with ok still false and whatever the tool printed in log. The work folder holds source,
 * object and program, while the board's core.a must already exist for the link.
 */
#include "tests/firmware/avr_build.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Gives the suffix of the "arduino-" folder where buildSketch looks for core.a, so a new board
// needs a case here.
std::string coreName(controller::Board board)
{
    switch (board) {
    case controller::Board::Uno: return "uno";
    case controller::Board::Nano: return "nano";
    case controller::Board::Mega2560: return "mega";
    }
    return "";
}

// Runs a command, its output and errors into log; true when it exits 0.
bool run(const std::string& command, std::string& log)
{
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return false;
    std::array<char, 4096> buffer{};
    // Reads to the end before pclose, so the command can finish writing. Appending keeps the
    // compile messages when the link adds its own.
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        log.append(buffer.data(), n);
    return pclose(pipe) == 0;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

}  // namespace

std::string sketchFolder(const std::string& workName)
{
    return (fs::path(LUCI_FIRMWARE_DIR) / "sketches" / workName).string();
}

FirmwareBuild buildSketch(const controller::Sketch& sketch, controller::Board board, const std::string& workName,
                          std::optional<int> cycleSeconds)
{
    FirmwareBuild b;
    const fs::path work = sketchFolder(workName);
    // Clears the previous build, so two builds under one workName cannot coexist.
    fs::remove_all(work);
    fs::create_directories(work / sketch.folder);
    std::ofstream(work / sketch.folder / sketch.fileName, std::ios::binary) << sketch.text;
    // The #line directive makes messages name the sketch's own file and lines, not sketch.cpp
    // shifted by the include.
    std::ofstream(work / "sketch.cpp", std::ios::binary)
        << "#include <Arduino.h>\n#line 1 \"" << sketch.fileName << "\"\n" << sketch.text;

    const controller::BoardInfo& info = controller::boardInfo(board);
    const std::string avr = LUCI_ARDUINO_AVR;
    const std::string flags = " -mmcu=" + std::string(info.mcu) + " -DF_CPU=16000000L -DARDUINO=10819 -D" +
                              std::string(info.define) + " -DARDUINO_ARCH_AVR -I" + avr + "/cores/arduino -I" +
                              avr + "/variants/" + std::string(info.variant);
    const std::string cycle = cycleSeconds ? " -DCICLO_SECONDI=" + std::to_string(*cycleSeconds) : "";
    const fs::path object = work / "sketch.o", elf = work / "sketch.elf";
    const fs::path core = fs::path(LUCI_FIRMWARE_DIR) / ("arduino-" + coreName(board)) / "core.a";
    // -Wall here, unlike the IDE's -w: the sketch should not make a beginner's IDE warn.
    if (!run(std::string(LUCI_AVR_GXX) + " -c -g -Os -Wall -Wextra -std=gnu++11 -fpermissive -fno-exceptions "
             "-ffunction-sections -fdata-sections -fno-threadsafe-statics -Wno-error=narrowing -flto" + flags + cycle +
             " " + quoted(work / "sketch.cpp") + " -o " + quoted(object), b.log))
        return b;
    // The object comes before the core because the linker takes from an archive only what is
    // already needed.
    if (!run(std::string(LUCI_AVR_GCC) + " -w -Os -g -flto -fuse-linker-plugin -Wl,--gc-sections -mmcu=" +
             std::string(info.mcu) + " -o " + quoted(elf) + " " + quoted(object) + " " + quoted(core) + " -lm", b.log))
        return b;
    // Kept apart from b.log, which gets this text only on failure.
    std::string sizes;
    if (!run(std::string(LUCI_AVR_SIZE) + " -A " + quoted(elf), sizes)) {
        b.log += sizes;
        return b;
    }
    std::istringstream lines(sizes);
    std::string line;
    const std::regex row(R"(^\.(text|data|bss)\s+(\d+))");
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, row))
            continue;
        const long n = std::stol(m[2]);
        // .data counts twice: its initial values sit in flash and are copied to RAM at startup.
        // Sections of 5000 text, 100 data and 300 bss give flash 5100 and ram 400.
        if (m[1] != "bss")
            b.flash += n;
        if (m[1] != "text")
            b.ram += n;
    }
    b.elf = elf.string();
    b.ok = true;
    return b;
}
