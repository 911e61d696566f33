#include "bench/children.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QString>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/frames.h"
#include "bench/windows.h"
#include "ui/application.h"
#include "ui/form1.h"

extern char** environ;

namespace {

struct ChildName {
    Child child;
    std::string_view argument;
};
constexpr std::array<ChildName, 3> childNames = {{
    {Child::Calculator, "--child=calculator"},
    {Child::EmptyWindow, "--child=empty-window"},
    {Child::AllWindows, "--child=all-windows"},
}};

std::string_view argumentFor(Child child)
{
    for (const auto& name : childNames)
        if (name.child == child)
            return name.argument;
    return {};
}

double peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024;  // Linux counts in KiB
}

bool showAndWait(QWidget* window)
{
    PaintWatch watch(window);
    window->show();
    return watch.wait();
}

// The table and help windows come from the calculator's menu, as a user
// opens them.
bool openAndWait(QWidget* form1, const char* action, const char* windowName)
{
    auto* command = form1->findChild<QAction*>(action);
    if (!command)
        return false;
    PaintWatch watch{QString::fromLatin1(windowName)};
    command->trigger();
    return watch.wait();
}

}  // namespace

std::optional<Child> childFromArguments(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        for (const auto& name : childNames)
            if (argv[i] == name.argument)
                return name.child;
    return std::nullopt;
}

int runChild(Child child, int argc, char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    if (child == Child::EmptyWindow) {
        window = emptyWindow(Form1::clientSize);
    } else {
        identifyApplication();
        window = std::make_unique<Form1>();
    }
    if (!showAndWait(window.get()))
        return 1;
    const std::chrono::duration<double> started = std::chrono::steady_clock::now() - start;

    if (child == Child::AllWindows &&
        !(openAndWait(window.get(), "cmdTabelle", "Form2") && openAndWait(window.get(), "cmdHelp", "Form3")))
        return 1;
    std::printf("%.9f %.0f\n", started.count(), peakResidentBytes());
    std::fflush(stdout);
    // The windows that Form1 opened are deleted with it.
    return 0;
}

std::optional<ChildReport> launchChild(Child child)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);

    const std::string self = "/proc/self/exe";
    std::string argument(argumentFor(child));
    char* arguments[] = {const_cast<char*>(self.c_str()), argument.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }

    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;

    ChildReport report;
    if (std::sscanf(output.c_str(), "%lf %lf", &report.startSeconds, &report.peakBytes) != 2)
        return std::nullopt;
    return report;
}
