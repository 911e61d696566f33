#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ui/planner/planfile.h"

namespace {

class PlanFileTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    static void put(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

Plan batteryScene()
{
    Plan plan;
    plan.supply = {SupplyKind::Battery, "4,5", "", "2400"};
    plan.eveningHours = "3.5";
    plan.groups = {
        {"Stella «cometa» — è", LedColour::Bianco, "", "20", "5", ""},
        {"Fuoco 🔥", LedColour::Arancione, "2.1", "15", "4", "2"},
        {"Pozzo", LedColour::Altro, "2.5", "12,5 mA", "1", "1"},
    };
    return plan;
}

Plan adapterScene()
{
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "12", "500", ""};
    plan.groups = {
        {"Capanna", LedColour::BiancoCaldo, "", "20", "3", ""},
        {"Finestre delle case", LedColour::Giallo, "", "20", "10", "3"},
        {"Grotta", LedColour::UV, "", "10", "2", ""},
    };
    return plan;
}

TEST_F(PlanFileTest, RoundTripKeepsEveryField)
{
    const struct {
        const char* name;
        Plan plan;
    } cases[] = {{"batteria", batteryScene()}, {"alimentatore", adapterScene()}, {"vuoto", Plan{}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path("scena.presepio");
        ASSERT_EQ(writePlanFile(file, c.plan), QString());
        const PlanFileRead back = readPlanFile(file);
        ASSERT_TRUE(back.plan) << back.error.toStdString();
        EXPECT_EQ(*back.plan, c.plan);
        EXPECT_TRUE(back.error.isEmpty());
        EXPECT_TRUE(back.notices.isEmpty());
    }
}

TEST_F(PlanFileTest, AnOverlongNameIsCutWithANotice)
{
    Plan plan = adapterScene();
    plan.groups[0].name = std::string(maxNameBytes + 50, 'a');
    const QString file = path("lungo.presepio");
    ASSERT_EQ(writePlanFile(file, plan), QString());
    const PlanFileRead back = readPlanFile(file);
    ASSERT_TRUE(back.plan) << back.error.toStdString();
    EXPECT_EQ(back.plan->groups[0].name.size(), maxNameBytes);
    ASSERT_EQ(back.notices.size(), 1);
    EXPECT_TRUE(back.notices[0].contains(QStringLiteral("accorciato"))) << back.notices[0].toStdString();
}

// Each bad file is made by `make` at the path it is given.
struct BadFile {
    const char* name;
    std::function<void(const QString&)> make;
    const char* says;  // a part of the message that tells the cause
};

QByteArray good() { return QByteArray::fromStdString(serializePlan(adapterScene())); }

QByteArray replaced(QByteArray text, const char* from, const char* to)
{
    const auto at = text.indexOf(from);
    EXPECT_GE(at, 0) << from;
    return at < 0 ? text : text.replace(at, qstrlen(from), to);
}

void write(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray groupsOf(int n)
{
    QByteArray groups;
    for (int i = 0; i < n; ++i)
        groups += QByteArray(i ? "," : "") +
                  R"({"name":"","colour":"rosso","forwardVoltage":"","currentMa":"20","count":"1","perString":""})";
    return R"({"format":"luci-presepio","version":1,"supply":{"kind":"adapter","voltage":"12","ratingMa":"",)"
           R"("capacityMah":""},"eveningHours":"4","groups":[)" +
           groups + "]}";
}

const BadFile badFiles[] = {
    {"danneggiato", [](const QString& f) { write(f, replaced(good(), "\"groups\": [", "\"groups\": [}")); },
     "danneggiato"},
    {"troncato", [](const QString& f) { write(f, good().left(good().indexOf("\"groups\": [") + 11)); }, "incompleto"},
    {"vuoto", [](const QString& f) { write(f, {}); }, "incompleto"},
    {"altro formato", [](const QString& f) { write(f, R"({"type":"FeatureCollection","features":[]})"); },
     "non è un progetto di luci-presepio"},
    {"un'immagine", [](const QString& f) { write(f, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)); },
     "danneggiato"},
    {"versione più recente", [](const QString& f) { write(f, replaced(good(), "\"version\": 1", "\"version\": 7")); },
     "versione più recente"},
    {"troppi gruppi", [](const QString& f) { write(f, groupsOf(static_cast<int>(maxGroups) + 1)); },
     "al massimo 500"},
    {"numero lunghissimo",
     [](const QString& f) { write(f, replaced(good(), "\"count\": \"3\"", "\"count\": \"" + QByteArray(100, '9') + "\"")); },
     "troppo lungo"},
    {"conteggio come numero", [](const QString& f) { write(f, replaced(good(), "\"count\": \"3\"", "\"count\": -4")); },
     "non è un testo"},
    {"colore sconosciuto", [](const QString& f) { write(f, replaced(good(), "\"giallo\"", "\"fucsia\"")); },
     "non è tra quelli conosciuti"},
    {"troppo grande",
     [](const QString& f) { write(f, good() + QByteArray(static_cast<qsizetype>(maxFileBytes), ' ')); },
     "troppo grande"},
    {"non UTF-8", [](const QString& f) { write(f, replaced(good(), "Capanna", "Capanna \xe8 bella")); },
     "danneggiato"},
    {"una cartella", [](const QString& f) { QDir().mkpath(f); }, "è una cartella"},
    {"una pipe", [](const QString& f) { ::mkfifo(QFile::encodeName(f).constData(), 0600); }, "non è un file ordinario"},
    {"mancante", [](const QString&) {}, "non esiste"},
};

TEST_F(PlanFileTest, BadFilesAreRefusedNamingTheFile)
{
    for (const BadFile& bad : badFiles) {
        SCOPED_TRACE(bad.name);
        const QString file = path((std::string(bad.name) + ".presepio").c_str());
        bad.make(file);
        const PlanFileRead read = readPlanFile(file);
        EXPECT_FALSE(read.plan);
        EXPECT_TRUE(read.error.contains(QString::fromUtf8(bad.says))) << read.error.toStdString();
        EXPECT_TRUE(read.error.contains(QStringLiteral("«%1.presepio»").arg(QString::fromUtf8(bad.name))))
            << read.error.toStdString();
    }
}

// Holds the process's files to `bytes`, as a full disk would; writing past
// it fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(PlanFileTest, AFailedSaveOnAFullDiskLeavesTheOldFile)
{
    const QString file = path("scena.presepio");
    ASSERT_EQ(writePlanFile(file, adapterScene()), QString());
    const QByteArray before = contents(file);

    Plan bigger = batteryScene();
    bigger.groups.resize(40, bigger.groups[0]);
    QString error;
    {
        const FileSizeLimit full(static_cast<rlim_t>(before.size()));
        error = writePlanFile(file, bigger);
    }
    EXPECT_TRUE(error.contains(QStringLiteral("«scena.presepio»"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("disco è pieno"))) << error.toStdString();
    EXPECT_EQ(contents(file), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("scena.presepio")})
        << "no half-written file is left beside it";
}

TEST_F(PlanFileTest, AFailedSaveInAReadOnlyFolderLeavesTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "run as root, which writes in a read-only folder too: the save cannot be made to fail";
    const QString folder = path("sola-lettura");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/scena.presepio");
    ASSERT_EQ(writePlanFile(file, adapterScene()), QString());
    const QByteArray before = contents(file);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    const QString error = writePlanFile(file, batteryScene());
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    EXPECT_TRUE(error.contains(QStringLiteral("permessi"))) << error.toStdString();
    EXPECT_EQ(contents(file), before);
}

TEST_F(PlanFileTest, SavingWhereNoFileCanBeIsRefused)
{
    const QString plainFile = path("un-file");
    put(plainFile, "x");
    const QString folder = path("cartella.presepio");
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        const char* name;
        QString target;
        const char* says;
    } cases[] = {
        {"in un file", plainFile + QStringLiteral("/scena.presepio"), "la cartella non esiste"},
        {"in una cartella mancante", path("manca/scena.presepio"), "la cartella non esiste"},
        {"al posto di una cartella", folder, "è una cartella"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString error = writePlanFile(c.target, adapterScene());
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
    }
    EXPECT_EQ(contents(plainFile), QByteArray("x"));
}

TEST(PlanExtension, IsAddedOnlyWhenMissing)
{
    const struct {
        const char* name;
        const char* typed;
        const char* saved;
    } cases[] = {
        {"senza", "/casa/scena", "/casa/scena.presepio"},
        {"con", "/casa/scena.presepio", "/casa/scena.presepio"},
        {"maiuscole", "/casa/SCENA.PRESEPIO", "/casa/SCENA.PRESEPIO"},
        {"altra estensione", "/casa/scena.json", "/casa/scena.json.presepio"},
        {"cartella con punto", "/casa/presepio.presepio/scena", "/casa/presepio.presepio/scena.presepio"},
        {"vuoto", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withPlanExtension(QString::fromUtf8(c.typed)), QString::fromUtf8(c.saved));
    }
}

}  // namespace
