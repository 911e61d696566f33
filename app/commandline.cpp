#include "app/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QtGlobal>
#include <algorithm>
#include <iterator>

namespace {

const char* const program = "luci-presepio";

// The options a user types are the English words; what they do is said in
// Italian. The help text and the parser both come from this one table.
struct Option {
    const char* shortName;
    const char* longName;
    const char* description;
    CommandLine::Request request;
};
constexpr Option options[] = {
    {"h", "help", "Mostra questo aiuto ed esce.", CommandLine::Request::Help},
    {"v", "version", "Mostra la versione ed esce.", CommandLine::Request::Version},
};

struct Parsed {
    bool ok;
    CommandLine line;
};

// One dash and a word is a long option, as Qt's own -platform or -style,
// so that "-reverse" is not read as -r -e -v...
Parsed parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    QList<QCommandLineOption> declared;
    for (const Option& o : options)
        declared.append(QCommandLineOption({QLatin1String(o.shortName), QLatin1String(o.longName)},
                                           QString::fromUtf8(o.description)));
    parser.addOptions(declared);
    const bool ok = parser.parse(arguments);

    CommandLine line;
    for (qsizetype i = 0; i < declared.size(); ++i)
        if (parser.isSet(declared.at(i))) {
            line.request = options[i].request;
            return {ok, line};
        }
    line.plans = parser.positionalArguments();
    if (!ok) {
        line.request = CommandLine::Request::Wrong;
        const QStringList unknown = parser.unknownOptionNames();
        const QString name = unknown.isEmpty() ? QString()
                             : unknown.first().size() == 1 ? QLatin1Char('-') + unknown.first()
                                                           : QLatin1String("--") + unknown.first();
        line.error = QStringLiteral("%1: %2. Le opzioni sono elencate da «%1 --help».")
                         .arg(QLatin1String(program),
                              name.isEmpty() ? parser.errorText().chopped(parser.errorText().endsWith(QLatin1Char('.')))
                                             : QStringLiteral("l'opzione «%1» non esiste").arg(name));
    }
    return {ok, line};
}

}  // namespace

// The options QGuiApplication and QApplication take out of the arguments
// when they start, with one dash or two: those followed by a value, then
// those that stand alone. Without a display Qt never starts, so they are
// taken out here the same way.
constexpr const char* qtValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry",
    "qwindowicon", "qwindowtitle", "session", "style", "stylesheet", "display", "geometry", "title", "name",
    "visual", "ncols", "cmap", "fn", "font", "bg", "background", "fg", "foreground", "btn", "button", "im",
    "inputstyle"};
constexpr const char* qtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

QStringList withoutQtOptions(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const QString word = a.startsWith(QLatin1String("--")) ? a.mid(2) : a.startsWith(QLatin1Char('-')) ? a.mid(1) : QString();
        const auto is = [&](const char* name) { return i > 0 && word == QLatin1String(name); };
        if (std::any_of(std::begin(qtValueOptions), std::end(qtValueOptions), is)) {
            ++i;
            continue;
        }
        if (std::none_of(std::begin(qtFlagOptions), std::end(qtFlagOptions), is))
            arguments.append(a);
    }
    return arguments;
}

CommandLine earlyCommandLine(int argc, char** argv)
{
    return parse(withoutQtOptions(argc, argv)).line;
}

CommandLine readCommandLine(const QStringList& arguments) { return parse(arguments).line; }

QString helpText()
{
    QString optionLines;
    for (const Option& o : options)
        optionLines += QStringLiteral("  -%1, --%2  %3\n")
                           .arg(QLatin1String(o.shortName), QString::fromLatin1(o.longName).leftJustified(8),
                                QString::fromUtf8(o.description));
    return QStringLiteral(
               "Uso: %1 [opzioni] [progetto.presepio...]\n"
               "\n"
               "La resistenza in serie ai LED del presepio: apre la calcolatrice e, per\n"
               "ogni progetto dato, una finestra del progetto del presepio con quel file.\n"
               "\n"
               "Opzioni:\n"
               "%2"
               "\n"
               "Argomenti:\n"
               "  progetto.presepio  Un progetto da aprire, ciascuno nella sua finestra.\n"
               "\n"
               "Accetta anche le opzioni comuni dei programmi Qt, come -platform nome.\n"
               "Stato di uscita: 0 a finestre chiuse (o dopo --help, --version), 1 se\n"
               "le finestre non si possono aprire, 2 per un'opzione che non esiste.\n"
               "Il manuale: man %1\n")
        .arg(QLatin1String(program), optionLines);
}

QString versionText()
{
    return QStringLiteral("%1 %2 (Qt %3)\n")
        .arg(QLatin1String(program), QStringLiteral(LUCI_VERSION), QLatin1String(qVersion()));
}
