#pragma once

#include <QString>
#include <QStringList>

// The program's exit statuses, as the manual page lists them.
enum ExitStatus : int {
    exitDone = 0,          // the last window was closed, or --help / --version answered
    exitNoWindows = 1,     // no display, or Qt's platform cannot start
    exitWrongOptions = 2,  // an option the program does not have
};

// What the command line asks for. Qt's own options (-platform, -style...)
// are taken out by QApplication before the rest is read.
struct CommandLine {
    enum class Request { Windows, Help, Version, Wrong };
    Request request = Request::Windows;
    QStringList plans;  // in the order given
    QString error;      // for Wrong: one Italian line, the program's name first
};

// Read before Qt starts, so that --help, --version and a wrong option need
// no display: Help or Version when either is among the raw arguments, Wrong
// (with its error) for an option neither the program nor Qt has, else
// Windows (the plans are read later by readCommandLine).
CommandLine earlyCommandLine(int argc, char** argv);

// The arguments Qt has left (QCoreApplication::arguments()).
CommandLine readCommandLine(const QStringList& arguments);

QString helpText();
QString versionText();
