#pragma once

#include <QString>
#include <QStringList>

// The program's exit statuses, as the manual page lists them.
enum ExitStatus : int {
    exitDone = 0,          // the last window was closed, --help / --version answered, or the PDF written
    exitNoWindows = 1,     // no display, or Qt's platform cannot start
    exitNoPdf = 1,         // --pdf: the plan is refused or the PDF cannot be written
    exitNoSketch = 1,      // --sketch: the plan is refused, its controller has a fault, or the folder cannot be written
    exitWrongOptions = 2,  // an option the program does not have
};

// What the command line asks for. Qt's own options (-platform, -style...)
// are taken out by QApplication before the rest is read.
struct CommandLine {
    enum class Request { Windows, Help, Version, Pdf, Sketch, Wrong };
    Request request = Request::Windows;
    QStringList plans;  // in the order given; for Pdf, the one plan to print
    QString pdf;        // for Pdf: the file to write
    QString sketch;     // for Sketch: the folder the sketch's own folder is made in
    QString error;      // for Wrong: one Italian line, the program's name first
};

// Read before Qt starts, so that --help, --version and a wrong option need
// no display and --pdf starts Qt without one: Help or Version when either is
// among the raw arguments, Wrong (with its error) for an option neither the
// program nor Qt has or a --pdf or --sketch without its file or its one
// plan, Pdf or Sketch for a whole one, else Windows (the plans are read
// later by readCommandLine).
CommandLine earlyCommandLine(int argc, char** argv);

// The arguments Qt has left (QCoreApplication::arguments()).
CommandLine readCommandLine(const QStringList& arguments);

QString helpText();
QString versionText();
