#pragma once

#include <QApplication>
#include <QString>
#include <memory>
#include <optional>

// Why the program cannot open a window here, judged from the environment
// before Qt is started; empty when a display seems to be there.
std::optional<QString> missingDisplay(int argc, char** argv);

// Creates the QApplication so that a failed start ends the program with one
// line on stderr and exit status 1 instead of Qt's abort: either no display
// answers, or the platform plugin cannot start, named with what Qt said.
// Qt's own messages during start-up are held back, and passed on unchanged
// when it succeeds.
std::unique_ptr<QApplication> startApplication(int& argc, char** argv);

// Everything the program does before it makes its first window: checks for a
// display, creates the QApplication and names the program to Qt and the
// desktop, with Qt's own texts in Italian. Null, after one line on stderr,
// when there is no display.
std::unique_ptr<QApplication> startProgram(int& argc, char** argv);

// The QApplication for work without windows (--pdf): on Qt's offscreen
// platform, unless -platform names another, so that no display is needed.
std::unique_ptr<QApplication> startWithoutDisplay(int& argc, char** argv);
