#include "app/display.h"

#include <QByteArray>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "ui/application.h"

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
struct Held {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

QtMessageHandler previous = nullptr;
QList<Held>* held = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        const QByteArray display = qgetenv("DISPLAY");
        std::fprintf(stderr, "%s: impossibile aprire le finestre: nessuno schermo grafico risponde%s%s%s.\n", program,
                     display.isEmpty() ? "" : " (DISPLAY=", display.constData(), display.isEmpty() ? "" : ")");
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
    previous = qInstallMessageHandler(holdMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    held = nullptr;
    for (const auto& m : std::as_const(messages)) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(), m.category.constData());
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
    return app;
}
