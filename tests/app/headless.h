#pragma once

// The program as a script runs it, for the tests of the commands that write
// a file without a window: no display and no platform asked for, its status
// and what it wrote on stderr.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct Ran {
    int status = -1;
    QString err;
};

inline Ran luci(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(LUCI_PROGRAM), arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// The lines the program itself wrote (Qt may add its own).
inline QStringList programLines(const QString& err)
{
    QStringList lines;
    for (const QString& line : err.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("luci-presepio: ")))
            lines << line;
    return lines;
}
