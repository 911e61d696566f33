/*
 * Runs a sibling executable to its end and turns what it prints into figures looked up by name.
 * runChild prepares the argument and environment arrays, spawns the child with stdout on a pipe,
 * drains the pipe, waits for the exit status and only then parses the text. Values stay as text in
 * the report until numbers or number converts them.
 */
#include "bench/children.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// readlink adds no terminator, so its count sets the length. If it fails, self is empty, rfind
// gives npos, npos + 1 wraps to 0 and the bare name is left, which posix_spawn takes relative to
// the current directory.
std::string besideThisProgram(const char* name)
{
    std::string self(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size());
    self.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return self.substr(0, self.rfind('/') + 1) + name;
}

// This process's environment with the platform's settings in place of any
// the shell had.
std::vector<std::string> environmentFor(const Platform& platform)
{
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        // The lengths include the '=', so QT_QPA_PLATFORM_PLUGIN_PATH, for one, still passes
        // through.
        const bool replaced = std::strncmp(*e, "QT_QPA_PLATFORM=", 16) == 0 || std::strncmp(*e, "DISPLAY=", 8) == 0 ||
                              std::strncmp(*e, "WAYLAND_DISPLAY=", 16) == 0;
        if (!replaced)
            out.emplace_back(*e);
    }
    out.push_back("QT_QPA_PLATFORM=" + platform.name);
    if (!platform.display.empty())
        out.push_back("DISPLAY=" + platform.display);
    return out;
}

// The result points into the strings, which must outlive it unchanged; the closing null ends the
// array for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

std::vector<double> ChildReport::numbers(const std::string& name) const
{
    std::vector<double> out;
    if (const auto found = lines.find(name); found != lines.end())
        for (const auto& text : found->second)
            out.push_back(std::strtod(text.c_str(), nullptr));
    return out;
}

std::optional<double> ChildReport::number(const std::string& name) const
{
    const auto all = numbers(name);
    return all.empty() ? std::nullopt : std::optional(all.front());
}

std::optional<ChildReport> runChild(Program program, const Platform& platform, const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{
        besideThisProgram(program == Program::Calculator ? "luci_bench_calculator" : "luci_bench_reference")};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto environment = environmentFor(platform);
    auto argvPointers = pointers(argv);
    auto environmentPointers = pointers(environment);

    int ends[2];
    if (pipe(ends) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    // Qt's notes (offscreen's "does not support raise()", say) are shown
    // only when the child fails.
    FILE* notes = std::tmpfile();
    if (notes)
        posix_spawn_file_actions_adddup2(&actions, fileno(notes), STDERR_FILENO);

    ChildReport report;
    pid_t pid = 0;
    report.spawnedNs = static_cast<double>(std::chrono::steady_clock::now().time_since_epoch() /
                                           std::chrono::nanoseconds(1));
    const int failed =
        posix_spawn(&pid, argvPointers[0], &actions, nullptr, argvPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process holds a write end, the read loop below would never see end of file.
    close(ends[1]);
    if (failed) {
        close(ends[0]);
        if (notes)
            std::fclose(notes);
        return std::nullopt;
    }

    // Draining comes before waitpid: a child blocked on a full pipe would never exit.
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const bool succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (notes) {
        if (!succeeded) {
            std::fprintf(stderr, "\n%s %s failed on %s:\n", argv[0].c_str(), arguments.empty() ? "" : arguments[0].c_str(),
                         platform.name.c_str());
            // The child wrote through the same file offset, which now stands at the end.
            std::rewind(notes);
            for (int c; (c = std::fgetc(notes)) != EOF;)
                std::fputc(c, stderr);
        }
        std::fclose(notes);
    }
    if (!succeeded)
        return std::nullopt;

    std::istringstream text(output);
    // Splits on any whitespace, so a value must be one word. "open_ms 12.5" then "open_ms 3.1"
    // gives open_ms the list 12.5, 3.1, in printed order, and number returns 12.5.
    for (std::string name, value; text >> name >> value;)
        report.lines[name].push_back(value);
    return report;
}
