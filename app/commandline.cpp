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
    const char* shortName;  // "" for none
    const char* longName;
    const char* description;
    CommandLine::Request request;
    const char* valueName = "";  // "" for an option without a value
};
constexpr Option options[] = {
    {"h", "help", "Mostra questo aiuto ed esce.", CommandLine::Request::Help},
    {"v", "version", "Mostra la versione ed esce.", CommandLine::Request::Version},
    {"", "pdf", "Scrive in FILE il foglio del progetto ed esce, senza finestre.",
     CommandLine::Request::Pdf, "FILE"},
    {"", "sketch", "Scrive in CARTELLA lo sketch per Arduino del progetto ed esce, senza finestre.",
     CommandLine::Request::Sketch, "CARTELLA"},
};

// An option that writes a file from one plan, and how its messages name it.
bool writes(CommandLine::Request r) { return r == CommandLine::Request::Pdf || r == CommandLine::Request::Sketch; }

QString wrong(const QString& what)
{
    return QStringLiteral("%1: %2. Le opzioni sono elencate da «%1 --help».").arg(QLatin1String(program), what);
}

// "--pdf" or "-pdf" (one dash and a word is a long option), before any "--".
bool namesOption(const QStringList& arguments, qsizetype i, const char* longName)
{
    const QString name = QLatin1String(longName);
    const QString& a = arguments.at(i);
    return a == QLatin1String("--") + name || a == QLatin1Char('-') + name || a.startsWith(QLatin1String("--") + name + '=');
}

qsizetype optionAt(const QStringList& arguments, const char* longName)
{
    for (qsizetype i = 1; i < arguments.size() && arguments.at(i) != QLatin1String("--"); ++i)
        if (namesOption(arguments, i, longName))
            return i;
    return -1;
}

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
    for (const Option& o : options) {
        QStringList names{QLatin1String(o.longName)};
        if (*o.shortName)
            names.prepend(QLatin1String(o.shortName));
        declared.append(QCommandLineOption(names, QString::fromUtf8(o.description), QLatin1String(o.valueName)));
    }
    parser.addOptions(declared);
    const bool ok = parser.parse(arguments);

    CommandLine line;
    for (qsizetype i = 0; i < declared.size(); ++i)
        if (parser.isSet(declared.at(i)) && !writes(options[i].request)) {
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
        // Qt's own words for a missing value are English.
        QString noValue;
        for (const Option& o : options) {
            const qsizetype at = optionAt(arguments, o.longName);
            if (writes(o.request) && at >= 0 && at == arguments.size() - 1 && !arguments.last().contains('='))
                noValue = QStringLiteral("all'opzione «--%1» manca %2")
                              .arg(QLatin1String(o.longName),
                                   o.request == CommandLine::Request::Pdf ? QStringLiteral("il file da scrivere")
                                                                          : QStringLiteral("la cartella"));
        }
        line.error = wrong(!name.isEmpty()     ? QStringLiteral("l'opzione «%1» non esiste").arg(name)
                           : !noValue.isEmpty() ? noValue
                                                : parser.errorText().chopped(parser.errorText().endsWith(QLatin1Char('.'))));
        return {false, line};
    }
    for (qsizetype i = 0; i < declared.size(); ++i) {
        if (!parser.isSet(declared.at(i)))
            continue;
        const Option& o = options[i];
        if (line.request != CommandLine::Request::Windows) {
            line.error = wrong(QStringLiteral("«--pdf» e «--sketch» vanno dati uno alla volta"));
            break;
        }
        line.request = o.request;
        const QString value = parser.value(declared.at(i));
        (o.request == CommandLine::Request::Pdf ? line.pdf : line.sketch) = value;
        const QString what = o.request == CommandLine::Request::Pdf ? QStringLiteral("FILE") : QStringLiteral("CARTELLA");
        if (value.isEmpty())
            line.error = wrong(QStringLiteral("all'opzione «--%1» manca %2")
                                   .arg(QLatin1String(o.longName), o.request == CommandLine::Request::Pdf
                                                                       ? QStringLiteral("il file da scrivere")
                                                                       : QStringLiteral("la cartella")));
        else if (line.plans.size() != 1)
            line.error = wrong(QStringLiteral("«--%1 %2» vuole un solo progetto dopo %3, non %4")
                                   .arg(QLatin1String(o.longName), what,
                                        o.request == CommandLine::Request::Pdf ? QStringLiteral("il file")
                                                                               : QStringLiteral("la cartella"))
                                   .arg(line.plans.size()));
    }
    if (!line.error.isEmpty())
        line.request = CommandLine::Request::Wrong;
    return {ok && line.request != CommandLine::Request::Wrong, line};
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
    for (const Option& o : options) {
        const QString name = (QStringLiteral("--") + QLatin1String(o.longName) +
                              (*o.valueName ? QLatin1Char(' ') + QLatin1String(o.valueName) : QString()))
                                 .leftJustified(17);
        optionLines += QStringLiteral("  %1%2  %3\n")
                           .arg(*o.shortName ? QStringLiteral("-%1, ").arg(QLatin1String(o.shortName))
                                             : QStringLiteral("    "),
                                name, QString::fromUtf8(o.description));
    }
    return QStringLiteral(
               "Uso: %1 [opzioni] [progetto.presepio...]\n"
               "     %1 --pdf FILE progetto.presepio\n"
               "     %1 --sketch CARTELLA progetto.presepio\n"
               "\n"
               "La resistenza in serie ai LED del presepio: apre la calcolatrice e, per\n"
               "ogni progetto dato, una finestra del progetto del presepio con quel file.\n"
               "Con --pdf scrive invece il foglio del progetto, come «Salva PDF...»,\n"
               "senza finestre e senza schermo grafico; con --sketch lo sketch per\n"
               "Arduino, come «Esporta sketch Arduino...»: la cartella NOME con NOME.ino.\n"
               "\n"
               "Opzioni:\n"
               "%2"
               "\n"
               "Argomenti:\n"
               "  progetto.presepio  Un progetto da aprire, ciascuno nella sua finestra.\n"
               "\n"
               "Accetta anche le opzioni comuni dei programmi Qt, come -platform nome.\n"
               "Stato di uscita: 0 a finestre chiuse (o dopo --help, --version, o con il\n"
               "PDF o lo sketch scritto), 1 se le finestre non si possono aprire o il PDF\n"
               "o lo sketch non si può scrivere, 2 per un'opzione che non esiste.\n"
               "Il manuale: man %1\n")
        .arg(QLatin1String(program), optionLines);
}

QString versionText()
{
    return QStringLiteral("%1 %2 (Qt %3)\n")
        .arg(QLatin1String(program), QStringLiteral(LUCI_VERSION), QLatin1String(qVersion()));
}
