#pragma once

#include <optional>
#include <string_view>

// Start-up and memory are measured in fresh processes: a QApplication can be
// made only once per process, and a second window in the same process would
// find fonts, plugins and pictures already loaded. The harness runs itself
// again with --child=NAME; the child reports on one line how long it took
// from making its QApplication to its first painted frame, and its peak
// resident memory.
enum class Child { Calculator, EmptyWindow, AllWindows };

struct ChildReport {
    double startSeconds = 0;
    double peakBytes = 0;
};

// The child this process was started as, if any.
std::optional<Child> childFromArguments(int argc, char** argv);
int runChild(Child child, int argc, char** argv);

// Runs a child to its end; empty if it failed or said nothing usable.
std::optional<ChildReport> launchChild(Child child);
