#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// The child programs built beside the harness (bench/child/): the program's
// calculator, and the reference of empty windows, linked alike.
enum class Program { Calculator, Reference };

// Where a child shows its windows: Qt's offscreen platform, or xcb on the
// given X display.
struct Platform {
    std::string name;     // "offscreen" or "xcb"
    std::string display;  // ":N" for xcb
};

// What a child said, by figure name, one value per line it printed; and when
// it was started, on CLOCK_MONOTONIC, just before the fork and exec.
struct ChildReport {
    double spawnedNs = 0;
    std::map<std::string, std::vector<std::string>> lines;

    std::vector<double> numbers(const std::string& name) const;
    std::optional<double> number(const std::string& name) const;  // the first
};

// Runs a child to its end with the arguments given (the probe's mode first;
// the reference gets the windows' sizes after them). Empty if it could not be
// started or failed.
std::optional<ChildReport> runChild(Program program, const Platform& platform, const std::vector<std::string>& arguments);
