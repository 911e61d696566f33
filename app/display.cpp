#include "app/display.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "ui/shared/application.h"

namespace {

const char* const program = "luci-presepio";

QByteArray platformName(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0)
            return argv[i + 1];
    return qgetenv("QT_QPA_PLATFORM");
}

// The context's strings are copied: Qt may free them once the call returns.
// A string Qt left out stays null, so that the replay leaves it out too
// (Qt writes "category: " before the text of any message that has one).
struct Held {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

QtMessageHandler previous = nullptr;
QList<Held>* held = nullptr;
QByteArray requestedPlatform;  // "" when Qt picks one

const char* orNull(const QByteArray& s) { return s.isNull() ? nullptr : s.constData(); }

// Qt's messages in one line: its own line breaks and the blank lines
// between paragraphs become "; ".
QString oneLine(const QString& text)
{
    QStringList parts = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = part.trimmed();
    parts.removeAll(QString());
    return parts.join(QStringLiteral("; "));
}

// Qt gives up on start-up in two ways worth telling apart: the X display
// named by DISPLAY does not answer, or the platform plugin itself cannot be
// found or cannot start (a wrong QT_QPA_PLATFORM, Wayland without a
// compositor). The plugin's own messages say which.
QString startFailure(const QString& fatal)
{
    static const QRegularExpression named(QStringLiteral("platform plugin \"([^\"]*)\""));
    QString plugin;
    QStringList why;
    bool displayUnanswered = false;
    for (const auto& m : std::as_const(*held)) {
        if (const auto match = named.match(m.text); match.hasMatch() && plugin.isEmpty())
            plugin = match.captured(1);
        displayUnanswered = displayUnanswered || m.text.contains(QLatin1String("could not connect to display"));
        why.append(oneLine(m.text));
    }
    if (plugin.isEmpty())
        plugin = QString::fromLocal8Bit(requestedPlatform);

    const QByteArray display = qgetenv("DISPLAY");
    if (displayUnanswered || (plugin == QLatin1String("xcb") && why.isEmpty()))
        return QStringLiteral("%1: impossibile aprire le finestre: nessuno schermo grafico risponde%2.")
            .arg(QLatin1String(program),
                 display.isEmpty() ? QString() : QStringLiteral(" (DISPLAY=%1)").arg(QString::fromLocal8Bit(display)));
    // The plugins this Qt has, which the fatal message lists after its
    // advice to reinstall the program.
    static const QRegularExpression available(QStringLiteral("Available platform plugins are: [^\n]*"));
    if (const auto match = available.match(fatal); match.hasMatch())
        why.append(match.captured(0));
    if (why.isEmpty())
        why.append(oneLine(fatal));
    return QStringLiteral("%1: impossibile aprire le finestre: la piattaforma grafica «%2» di Qt non si avvia. "
                          "Qt dice: %3")
        .arg(QLatin1String(program), plugin.isEmpty() ? QStringLiteral("?") : plugin, why.join(QStringLiteral("; ")));
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(startFailure(text)));
        std::fflush(stderr);
        std::_Exit(1);
    }
    held->append({type, context.file, context.function, context.category, context.line, text});
}

}  // namespace

std::optional<QString> missingDisplay(int argc, char** argv)
{
    const QByteArray platform = platformName(argc, argv);
    const bool display = !qgetenv("DISPLAY").isEmpty();
    const bool wayland = !qgetenv("WAYLAND_DISPLAY").isEmpty();
    if ((platform.isEmpty() && !display && !wayland) || (platform.startsWith("xcb") && !display))
        return QStringLiteral("%1: nessuno schermo grafico disponibile (DISPLAY non impostato): "
                              "avviare il programma da una sessione grafica.")
            .arg(QString::fromLatin1(program));
    return std::nullopt;
}

std::unique_ptr<QApplication> startApplication(int& argc, char** argv)
{
    QList<Held> messages;
    held = &messages;
    requestedPlatform = platformName(argc, argv);
    previous = qInstallMessageHandler(holdMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    held = nullptr;
    for (const auto& m : std::as_const(messages)) {
        const QMessageLogContext context(orNull(m.file), m.line, orNull(m.function), orNull(m.category));
        qt_message_output(m.type, context, m.text);
    }
    return app;
}

std::unique_ptr<QApplication> startProgram(int& argc, char** argv)
{
    if (const auto why = missingDisplay(argc, argv)) {
        std::fprintf(stderr, "%s\n", qPrintable(*why));
        return nullptr;
    }
    auto app = startApplication(argc, argv);
    identifyApplication();
    translateQtIntoItalian();
    return app;
}

std::unique_ptr<QApplication> startWithoutDisplay(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = startApplication(argc, argv);
    identifyApplication();
    return app;
}
