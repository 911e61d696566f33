#pragma once

#include <string>
#include <sys/types.h>

// An X server of the harness's own for the xcb figures: Xvfb on a display
// number it picks itself, with openbox managing its windows, as a desktop
// user's windows are managed (the window manager maps, places and focuses
// each window; without one, none of that is in the figures). Both are
// stopped when this goes.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when the server or the window manager did not start.
    const std::string& name() const { return display; }
    // Why not, for the summary.
    const std::string& failure() const { return why; }

private:
    bool startServer();
    bool startWindowManager();

    std::string display;
    std::string why;
    pid_t server = 0;
    pid_t windowManager = 0;
};
