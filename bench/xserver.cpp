/*
 * Starts Xvfb and then openbox as child processes and waits for each to show that it is ready. The
 * order is fixed, because the window manager needs the display number the server reports. If
 * either step fails, both processes are stopped and the display name is cleared, while the reason
 * stays available through failure(). A process id of 0 means there is nothing to stop.
 */
#include "bench/xserver.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Starts a program found on PATH with its output thrown away; 0 on failure.
pid_t spawnQuiet(std::vector<std::string> arguments, char** environment, int notInherited = -1)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The child inherits open descriptors, which is how Xvfb gets the pipe's write end. It has no
    // use for the read end, so that one is closed in the child.
    if (notInherited >= 0)
        posix_spawn_file_actions_addclose(&actions, notInherited);
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? 0 : pid;
}

void stop(pid_t& pid)
{
    // kill with an id of 0 would signal the harness's own process group. Setting pid to 0 after
    // the child is reaped also makes a second call harmless, as when the destructor runs after a
    // failed start.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = 0;
}

}  // namespace

VirtualDisplay::VirtualDisplay()
{
    if (!startServer() || !startWindowManager()) {
        stop(windowManager);
        stop(server);
        display.clear();
    }
}

VirtualDisplay::~VirtualDisplay()
{
    stop(windowManager);
    stop(server);
}

bool VirtualDisplay::startServer()
{
    // Xvfb writes the display number it took to -displayfd once it accepts
    // clients, which also avoids racing other servers for a number.
    int ends[2];
    if (pipe(ends) != 0) {
        why = "no pipe for Xvfb";
        return false;
    }
    server = spawnQuiet({"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0", "1920x1080x24", "-nolisten",
                         "tcp"},
                        environ, ends[0]);
    // The parent's copy of the write end has to go: while it is open, read would not see end of
    // file if Xvfb exits, and the loop below would sit out the poll timeout.
    close(ends[1]);
    std::string number;
    pollfd ready{ends[0], POLLIN, 0};
    char c = 0;
    // Reads byte by byte up to the newline, so "99" and a newline give ":99". The ten seconds
    // apply to each wait for a byte, not to the whole number.
    while (server && poll(&ready, 1, 10000) == 1 && read(ends[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(ends[0]);
    if (number.empty()) {
        why = server ? "Xvfb did not start" : "Xvfb is not installed";
        return false;
    }
    display = ":" + number;
    return true;
}

bool VirtualDisplay::startWindowManager()
{
    std::vector<std::string> environment;
    // An inherited DISPLAY is dropped so that the new server's is the only one openbox sees.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0)
            environment.emplace_back(*e);
    environment.push_back("DISPLAY=" + display);
    // Pointers are taken only once the list is complete, since adding to it could move the
    // strings.
    std::vector<char*> pointers;
    for (auto& e : environment)
        pointers.push_back(e.data());
    pointers.push_back(nullptr);
    windowManager = spawnQuiet({"openbox"}, pointers.data());
    if (!windowManager) {
        why = "openbox is not installed";
        return false;
    }

    // A window manager announces itself with a check window on the root.
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    bool announced = false;
    if (!xcb_connection_has_error(c)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const char atomName[] = "_NET_SUPPORTING_WM_CHECK";
        // The 0 asks the server to create the atom if it does not exist yet, so the lookup works
        // even before openbox has used the name.
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof atomName - 1, atomName), nullptr);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (atom && !announced && std::chrono::steady_clock::now() < deadline) {
            if (waitpid(windowManager, nullptr, WNOHANG) != 0) {
                // waitpid has already reaped it, so the id is cleared; stop could otherwise signal
                // an unrelated process that was given the same number.
                windowManager = 0;  // it ended
                break;
            }
            xcb_get_property_reply_t* property = xcb_get_property_reply(
                c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            announced = property && xcb_get_property_value_length(property) > 0;
            std::free(property);
            if (!announced)
                std::this_thread::sleep_for(10ms);
        }
        std::free(atom);
    }
    xcb_disconnect(c);
    if (!announced)
        why = "openbox did not start";
    return announced;
}
