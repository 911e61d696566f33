#pragma once

#include <Qt>
#include <chrono>
#include <functional>

class QWidget;

// What both of the benchmark's child programs do once their main window
// exists: the calculator (calculator.cpp) and the reference of empty windows
// of the same sizes (reference.cpp). Each is started by the harness, does
// what argv[1] asks and says what it measured on stdout, one "name value"
// line per figure:
//
//   start     shows the main window; "painted_ns" is the CLOCK_MONOTONIC time
//             at which its first frame is in the display server, and after
//             the table and help windows have been opened from the menu too,
//             "rss_bytes" (peak), "pss_bytes" and "heap_bytes" (peak).
//   table N   opens the table window N times with the "Tabelle" key (Alt+T),
//             each time until it is painted, and closes it again; one
//             "open_ms" line per opening, the first one cold.
//   planner N opens the planner the same way with its "Progetto" key
//             (Alt+P), empty, N times: one "open_ms" line per opening.
//   click N   opens the table, then N times clicks a cell until the drawing is
//             repainted ("click_ms") and repaints the drawing alone
//             ("repaint_ms").
//   sizes     "main_size", "table_size", "help_size" and "planner_size" as
//             WxH: the main window's client area and the other windows.
//   plan G N  the planner's figures with a plan of G groups, in the
//             calculator's child alone (planner.h).
//
// The main window names its menu commands cmdTabelle, cmdProgetto and
// cmdHelp, and the windows they open are Form2, Form4 and Form3. Returns the exit status.
int runProbe(QWidget& mainWindow, int argc, char** argv);

// What the probes share.

// One "name value" line of the report.
void say(const char* name, double value);
// Says why on stderr, which the harness shows when a child fails; returns 1.
int failed(const char* what);
double millisecondsSince(std::chrono::steady_clock::time_point start);
// Returns once the X server has handled everything sent to it; at once
// elsewhere.
void syncWithDisplay();
// Shows the window and waits until it is painted.
bool showPainted(QWidget& window);
// Triggers the main window's command and waits until the window it opens is
// painted.
bool triggerPainted(QWidget& mainWindow, const char* command, const char* windowName);
// Keys go to the active window, so a key press waits for the window manager
// to hand the focus to it, after a window has closed, say.
bool waitActive(QWidget& window);
// A key with its modifiers, pressed and released. On X the events go
// through the server to the window, as a keyboard's do, and reach its focus
// widget; elsewhere they are handed to Qt. False for a key X has no code for.
bool pressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Milliseconds from the action until the widget, or anything inside it, has
// been repainted and the frame is on the screen; -1 when it never was.
double untilRepainted(QWidget* watched, const std::function<void()>& action);
// The same, counting only a repaint once `done` holds.
double untilRepainted(QWidget* watched, const std::function<void()>& action, const std::function<bool()>& done);
