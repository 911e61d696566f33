#include "app/commandline.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

namespace {

using Request = CommandLine::Request;

struct Case {
    const char* name;
    QStringList arguments;  // after the program's name
    Request request;
    QStringList plans;
    const char* errorNames;  // what the error must quote, for Wrong
    const char* pdf = "";    // the file --pdf writes, for Pdf
    const char* sketch = ""; // the folder --sketch writes in, for Sketch
};

const Case cases[] = {
    {"nothing", {}, Request::Windows, {}, nullptr},
    {"two plans, in order", {"b.presepio", "a.presepio"}, Request::Windows, {"b.presepio", "a.presepio"}, nullptr},
    {"long help", {"--help"}, Request::Help, {}, nullptr},
    {"short help", {"-h"}, Request::Help, {}, nullptr},
    {"long version", {"--version"}, Request::Version, {}, nullptr},
    {"short version", {"-v"}, Request::Version, {}, nullptr},
    {"help among plans", {"a.presepio", "--help"}, Request::Help, {}, nullptr},
    {"a plan named like an option, after --", {"--", "--help"}, Request::Windows, {"--help"}, nullptr},
    {"an unknown long option", {"--aiuto", "a.presepio"}, Request::Wrong, {"a.presepio"}, "«--aiuto»"},
    {"an unknown short option", {"-x"}, Request::Wrong, {}, "«-x»"},
    // One dash and a word is one name, not letters: not -r -e -v...
    {"a word after one dash", {"-reverse"}, Request::Wrong, {}, "«--reverse»"},
    {"a plan's PDF", {"--pdf", "scena.pdf", "scena.presepio"}, Request::Pdf, {"scena.presepio"}, nullptr, "scena.pdf"},
    {"a PDF named after =", {"scena.presepio", "--pdf=scena.pdf"}, Request::Pdf, {"scena.presepio"}, nullptr,
     "scena.pdf"},
    {"a PDF without its file", {"--pdf"}, Request::Wrong, {}, "all'opzione «--pdf» manca il file"},
    {"a PDF without a plan", {"--pdf", "scena.pdf"}, Request::Wrong, {}, "un solo progetto"},
    {"a PDF of two plans", {"--pdf", "scena.pdf", "a.presepio", "b.presepio"}, Request::Wrong,
     {"a.presepio", "b.presepio"}, "un solo progetto"},
    {"a PDF with an unknown option", {"--pdf", "scena.pdf", "a.presepio", "-x"}, Request::Wrong, {"a.presepio"},
     "«-x»"},
    {"a plan's sketch", {"--sketch", "Arduino", "scena.presepio"}, Request::Sketch, {"scena.presepio"}, nullptr, "",
     "Arduino"},
    {"a sketch without its folder", {"--sketch"}, Request::Wrong, {}, "all'opzione «--sketch» manca la cartella"},
    {"a sketch of two plans", {"--sketch", "Arduino", "a.presepio", "b.presepio"}, Request::Wrong,
     {"a.presepio", "b.presepio"}, "«--sketch CARTELLA» vuole un solo progetto"},
    {"a sketch and a PDF", {"--sketch", "Arduino", "--pdf", "a.pdf", "a.presepio"}, Request::Wrong, {"a.presepio"},
     "uno alla volta"},
};

TEST(CommandLine, ReadsHelpVersionPlansAndRefusesOtherOptions)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList arguments{QStringLiteral("luci-presepio")};
        arguments += c.arguments;
        const CommandLine line = readCommandLine(arguments);
        EXPECT_EQ(line.request, c.request);
        if (c.request == Request::Windows || c.request == Request::Wrong || c.request == Request::Pdf ||
            c.request == Request::Sketch) {
            EXPECT_EQ(line.plans, c.plans);
        }
        if (c.request == Request::Pdf) {
            EXPECT_EQ(line.pdf, QString::fromUtf8(c.pdf));
        }
        if (c.request == Request::Sketch) {
            EXPECT_EQ(line.sketch, QString::fromUtf8(c.sketch));
        }
        if (c.request == Request::Wrong) {
            EXPECT_TRUE(line.error.startsWith(QStringLiteral("luci-presepio: "))) << line.error.toStdString();
            EXPECT_TRUE(line.error.contains(QString::fromUtf8(c.errorNames))) << line.error.toStdString();
            EXPECT_TRUE(line.error.contains(QStringLiteral("--help"))) << "it says where the options are";
        } else {
            EXPECT_TRUE(line.error.isEmpty());
        }
    }
}

// Before Qt starts, the raw arguments still hold Qt's own options; only
// --help, --version and an option neither has are acted on then.
TEST(CommandLine, EarlyReadingFindsHelpAndVersionAmongQtsOptions)
{
    struct Early {
        const char* name;
        std::vector<const char*> arguments;
        Request request;
    };
    const Early rows[] = {
        {"Qt's options only", {"-platform", "offscreen", "-reverse", "-style", "Fusion"}, Request::Windows},
        {"help after Qt's options", {"-style", "Fusion", "--help"}, Request::Help},
        {"version with a plan", {"scena.presepio", "-v"}, Request::Version},
        {"an unknown option, with no display needed", {"--aiuto"}, Request::Wrong},
        {"an unknown option among Qt's", {"-platform", "offscreen", "--bogus", "-reverse"}, Request::Wrong},
        {"Qt's options with two dashes", {"--style", "Fusion", "--reverse", "scena.presepio"}, Request::Windows},
        // Qt starts without a display for --pdf: its own options are set aside first.
        {"a PDF among Qt's options", {"-platform", "offscreen", "--pdf", "a.pdf", "a.presepio"}, Request::Pdf},
        {"a PDF without its file", {"--pdf"}, Request::Wrong},
        {"help before a PDF", {"--pdf", "a.pdf", "a.presepio", "-h"}, Request::Help},
        {"a plan named --pdf, after --", {"--", "--pdf"}, Request::Windows},
    };
    for (const Early& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<QByteArray> storage{"luci-presepio"};
        for (const char* a : row.arguments)
            storage.emplace_back(a);
        std::vector<char*> argv;
        for (QByteArray& s : storage)
            argv.push_back(s.data());
        EXPECT_EQ(earlyCommandLine(static_cast<int>(argv.size()), argv.data()).request, row.request);
    }
}

}  // namespace
