#pragma once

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
//
// The main window names its menu commands cmdTabelle, cmdProgetto and
// cmdHelp, and the windows they open are Form2, Form4 and Form3. Returns the exit status.
int runProbe(QWidget& mainWindow, int argc, char** argv);
