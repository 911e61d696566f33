#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <functional>
#include <optional>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/planner/plan_file.h"
#include "testsupport/earlierfile.h"
#include "testsupport/toplevel.h"
#include "ui/planner/form4.h"
#include "ui/planner/planfile.h"
#include "ui/planner/planmodel.h"

namespace {

class PlanFileTest : public testing::Test {
public:
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    static void put(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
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
// The same plan as the format before the rails wrote it.
QByteArray fourth() { return QByteArray::fromStdString(asVersionFour(serializePlan(adapterScene()))); }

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
    {"vuoto", [](const QString& f) { write(f, {}); }, "è vuoto"},
    {"zeri in mezzo",
     [](const QString& f) {
         QByteArray bytes = good();
         write(f, bytes.insert(bytes.indexOf("Capanna") + 3, QByteArray(64, '\0')));
     },
     "danneggiato (un byte nullo"},
    {"altro formato", [](const QString& f) { write(f, R"({"type":"FeatureCollection","features":[]})"); },
     "non è un progetto di luci-presepio"},
    {"un'immagine", [](const QString& f) { write(f, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)); },
     "danneggiato"},
    {"versione più recente",
     [](const QString& f) {
         const std::string current = "\"version\": " + std::to_string(planFormatVersion);
         const std::string newer = "\"version\": " + std::to_string(planFormatVersion + 1);
         write(f, replaced(good(), current.c_str(), newer.c_str()));
     },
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

// Holds the process's files to `bytes`; writing past it fails with EFBIG
// instead of raising SIGXFSZ.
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

// The superuser writes through any mode bits, so a save that must meet them
// runs as the user nobody: real and effective ids, as the access checks use
// the real one, while the saved id 0 lets the test come back. Files made
// for it have the same group and other bits, so that root's groups do not
// matter.
class AsNobody {
public:
    AsNobody()
    {
        if (::geteuid() != 0)
            return;
        const passwd* nobody = ::getpwnam("nobody");
        failed_ = !nobody || ::setresgid(nobody->pw_gid, nobody->pw_gid, 0) != 0;
        if (!failed_ && ::setresuid(nobody->pw_uid, nobody->pw_uid, 0) != 0) {
            failed_ = true;
            back();
        }
        switched_ = !failed_;
    }
    ~AsNobody()
    {
        // Carrying on as nobody would make every later test lie.
        if (switched_ && (::setresuid(0, 0, 0) != 0 || !back()))
            std::abort();
    }
    bool failed() const { return failed_; }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

private:
    static bool back() { return ::setresgid(0, 0, 0) == 0; }
    bool switched_ = false;
    bool failed_ = false;
};

// A disk of one page of its own on a folder, to fill or to turn read-only.
class SmallDisk {
public:
    explicit SmallDisk(const QString& folder) : at_(QFile::encodeName(folder))
    {
        mounted_ = ::mount("tmpfs", at_.constData(), "tmpfs", 0, "size=4k,mode=0700") == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(at_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    bool makeReadOnly() const
    {
        return ::mount("tmpfs", at_.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

private:
    QByteArray at_;
    bool mounted_ = false;
};

// What a failing save needs to be real.
enum class Needs { Nothing, ModeBits, OwnDisk, FileSizeLimit };

struct SaveFailure {
    const char* name;
    Needs needs;
    // Done to the folder, holding the old file, before the save.
    std::function<bool(const QString& folder, const QString& file, const SmallDisk* disk)> trouble;
    const char* says;  // the cause, as the message tells it
};

void PrintTo(const SaveFailure& row, std::ostream* os) { *os << row.name; }

bool modes(const QString& folder, mode_t folderMode, const QString& file, mode_t fileMode)
{
    return ::chmod(QFile::encodeName(file).constData(), fileMode) == 0 &&
           ::chmod(QFile::encodeName(folder).constData(), folderMode) == 0;
}

const SaveFailure saveFailures[] = {
    {"ReadOnlyFile", Needs::ModeBits,
     [](const QString& folder, const QString& file, const SmallDisk*) { return modes(folder, 0777, file, 0444); },
     "il file è di sola lettura"},
    {"ReadOnlyFolder", Needs::ModeBits,
     [](const QString& folder, const QString& file, const SmallDisk*) { return modes(folder, 0555, file, 0666); },
     "mancano i permessi per scrivere nella cartella"},
    {"ReadOnlyDisk", Needs::OwnDisk,
     [](const QString&, const QString&, const SmallDisk* disk) { return disk->makeReadOnly(); },
     "il disco è di sola lettura"},
    {"FullDisk", Needs::OwnDisk, [](const QString&, const QString&, const SmallDisk*) { return true; },
     "il disco è pieno"},
    {"FileSizeLimit", Needs::FileSizeLimit, [](const QString&, const QString&, const SmallDisk*) { return true; },
     "più grande di quanto il sistema permetta"},
    {"FolderGone", Needs::Nothing,
     [](const QString& folder, const QString&, const SmallDisk*) { return QDir(folder).removeRecursively(); },
     "la cartella non esiste"},
};

class SaveFailureTest : public testing::TestWithParam<SaveFailure> {};

TEST_P(SaveFailureTest, TellsTheCauseAndLeavesTheOldFile)
{
    const SaveFailure& row = GetParam();
    QTemporaryDir dir;
    // Open to nobody down to the folder, which each row closes its own way.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString folder = dir.filePath(QStringLiteral("presepi"));
    ASSERT_TRUE(QDir().mkpath(folder));
    std::optional<SmallDisk> disk;
    if (row.needs == Needs::OwnDisk && !disk.emplace(folder).mounted())
        GTEST_SKIP() << "a small disk of its own needs the right to mount one (root with CAP_SYS_ADMIN)";
    const QString file = folder + QStringLiteral("/scena.presepio");
    ASSERT_EQ(writePlanFile(file, adapterScene()), QString());
    const QByteArray before = PlanFileTest::contents(file);
    ASSERT_TRUE(row.trouble(folder, file, disk ? &*disk : nullptr));

    Plan bigger = batteryScene();
    bigger.groups.resize(40, bigger.groups[0]);
    QString error;
    {
        std::optional<AsNobody> person;
        if (row.needs == Needs::ModeBits && person.emplace().failed()) {
            ::chmod(QFile::encodeName(folder).constData(), 0700);
            GTEST_SKIP() << "the superuser writes through mode bits, and could not become nobody (CAP_SETUID)";
        }
        std::optional<FileSizeLimit> limit;
        if (row.needs == Needs::FileSizeLimit)
            limit.emplace(static_cast<rlim_t>(before.size()));
        error = writePlanFile(file, bigger);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);

    EXPECT_TRUE(error.contains(QString::fromUtf8(row.says))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("«scena.presepio»"))) << error.toStdString();
    if (QFileInfo::exists(folder)) {
        EXPECT_EQ(PlanFileTest::contents(file), before);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("scena.presepio")})
            << "no half-written file is left beside it";
    }
}

INSTANTIATE_TEST_SUITE_P(Causes, SaveFailureTest, testing::ValuesIn(saveFailures),
                         [](const testing::TestParamInfo<SaveFailure>& info) { return info.param.name; });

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

// Files named by their bytes, as another program (or a person with another
// encoding) leaves them: é in Latin-1 is the lone byte 0xE9, not UTF-8.
class ByteNames : public PlanFileTest {
protected:
    // QTemporaryDir cannot spell these names to remove them.
    void TearDown() override
    {
        ::nftw(QFile::encodeName(dir.path()).constData(),
               [](const char* name, const struct stat*, int, FTW*) { return ::remove(name); }, 16,
               FTW_DEPTH | FTW_PHYS);
    }
    QByteArray raw(const char* name) const { return QFile::encodeName(dir.path()) + '/' + name; }
    // The name as Qt gives it from the command line or a folder: U+FFFD for the bad byte.
    static QString asQtReadsIt(const QByteArray& native) { return QFile::decodeName(native); }
    static void putRaw(const QByteArray& native, const QByteArray& bytes)
    {
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << native.toStdString();
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    }
    static QByteArray rawContents(const QByteArray& native)
    {
        QFile f;
        const int fd = ::open(native.constData(), O_RDONLY);
        return fd >= 0 && f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) ? f.readAll() : QByteArray();
    }
    QList<QByteArray> entries(const QByteArray& folder) const
    {
        QList<QByteArray> names;
        DIR* d = ::opendir(folder.constData());
        while (const dirent* e = d ? ::readdir(d) : nullptr)
            if (qstrcmp(e->d_name, ".") && qstrcmp(e->d_name, ".."))
                names << e->d_name;
        if (d)
            ::closedir(d);
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ByteNames, ANameInLatin1OpensShowsTheReplacementAndSavesUnderItsOwnBytes)
{
    const struct {
        const char* name;
        const char* folder;  // made first, when there is one
        const char* file;
    } cases[] = {
        {"il file", nullptr, "caf\xe9.presepio"},
        {"la cartella", "pres\xe9pi", "pres\xe9pi/scena.presepio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folder) {
            ASSERT_EQ(::mkdir(raw(c.folder).constData(), 0755), 0);
        }
        const QByteArray native = raw(c.file);
        putRaw(native, good());
        const QString shown = asQtReadsIt(native);
        ASSERT_TRUE(shown.contains(QChar::ReplacementCharacter));

        const PlanFileRead read = readPlanFile(shown);
        ASSERT_TRUE(read.plan) << read.error.toStdString();
        EXPECT_EQ(*read.plan, adapterScene());

        ASSERT_EQ(writePlanFile(shown, batteryScene()), QString());
        EXPECT_EQ(rawContents(native), QByteArray::fromStdString(serializePlan(batteryScene())));
        const qsizetype slash = native.lastIndexOf('/');
        EXPECT_EQ(entries(native.left(slash)), QList<QByteArray>{native.mid(slash + 1)})
            << "saved over the same bytes, no look-alike beside it";
    }
}

TEST_F(ByteNames, AWindowShowsTheNameWithTheReplacementCharacter)
{
    const QByteArray native = raw("caf\xe9.presepio");
    putRaw(native, good());
    putRaw(raw("rott\xe9.presepio"), "{");
    QPointer<Form4> form = new Form4;
    form->setDialogs({.openPath = {}, .savePath = {}, .askToSave = {}, .warn = [](QWidget*, const QString&) {}});
    ASSERT_TRUE(form->openFile(asQtReadsIt(native)));
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("caf\uFFFD.presepio")))
        << form->windowTitle().toStdString();
    closeAndDiscard(form);
    const QString refused = readPlanFile(asQtReadsIt(raw("rott\xe9.presepio"))).error;
    EXPECT_TRUE(refused.contains(QStringLiteral("«rott\uFFFD.presepio»"))) << refused.toStdString();
}

TEST_F(ByteNames, OnlyANameThatCannotMeanAnotherIsTaken)
{
    // Two names that Qt reads alike: neither is guessed.
    putRaw(raw("doppio\xe9.presepio"), good());
    putRaw(raw("doppio\xe8.presepio"), good());
    const QString alike = asQtReadsIt(raw("doppio\xe9.presepio"));
    const PlanFileRead read = readPlanFile(alike);
    EXPECT_FALSE(read.plan);
    EXPECT_TRUE(read.error.contains(QStringLiteral("più nomi si leggono allo stesso modo")))
        << read.error.toStdString();
    EXPECT_TRUE(writePlanFile(alike, batteryScene()).contains(QStringLiteral("più nomi si leggono allo stesso modo")));

    // A name really spelt with U+FFFD is itself, beside a look-alike.
    const QString spelt = path("vero\uFFFD.presepio");
    ASSERT_EQ(writePlanFile(spelt, batteryScene()), QString());
    putRaw(raw("vero\xe9.presepio"), good());
    ASSERT_TRUE(readPlanFile(spelt).plan);
    EXPECT_EQ(*readPlanFile(spelt).plan, batteryScene());
}

// Names up to the system's 255 bytes save in place, a new file and over an
// old one, with nothing left beside them: the temporary name is short.
TEST_F(ByteNames, LongNamesSaveInPlace)
{
    const auto named = [](std::size_t bytes, char filler) {
        return QByteArray(static_cast<qsizetype>(bytes - planFileExtension.size()), filler) +
               QByteArray(planFileExtension.data(), static_cast<qsizetype>(planFileExtension.size()));
    };
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"249 bytes", named(249, 'a')},
        {"255 bytes", named(255, 'b')},
        {"255 bytes, not UTF-8", named(255, '\xe9')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray folder = raw(c.name);
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
        const QByteArray native = folder + '/' + c.file;
        // A name that is not UTF-8 can only be one that exists: Qt's text of it has lost its bytes.
        if (c.file.contains('\xe9'))
            putRaw(native, good());
        const QString shown = asQtReadsIt(native);
        for (const Plan& plan : {adapterScene(), batteryScene()}) {
            ASSERT_EQ(writePlanFile(shown, plan), QString());
            EXPECT_EQ(rawContents(native), QByteArray::fromStdString(serializePlan(plan)));
        }
        EXPECT_EQ(entries(folder), QList<QByteArray>{c.file});
    }
}

// A save killed when its bytes are written and on disk, the longest part of
// it, leaves the old file as it was and nothing beside it, whatever the
// name: the new bytes have no name until they replace the old ones. (Only
// between naming them and the rename, two calls to the system, could a
// kill leave the new file beside the old.)
TEST_F(ByteNames, ASaveKilledHalfwayLeavesNothingBeside)
{
    for (const char* name : {"scena.presepio", "caf\xe9.presepio", "lungo-249-byte"}) {
        SCOPED_TRACE(name);
        const QByteArray folder = raw(name[0] == 's' ? "utf8" : name[0] == 'c' ? "latin1" : "long");
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
        const QByteArray file =
            name[0] == 'l' ? QByteArray(240, 'l') + QByteArray(planFileExtension.data()) : QByteArray(name);
        const QByteArray native = folder + '/' + file;
        putRaw(native, good());
        const QString shown = asQtReadsIt(native);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            savedBeforeNamingForTests = [] { ::raise(SIGKILL); };
            writePlanFile(shown, batteryScene());
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save reached the moment before naming";
        EXPECT_EQ(entries(folder), QList<QByteArray>{file});
        EXPECT_EQ(rawContents(native), good());
    }
}

// A file replaced by a symbolic link to another plan: the question names
// the file the link points to, and Sovrascrivi writes that file as such,
// keeping the link.
TEST_F(PlanFileTest, AFileReplacedByALinkIsNamedAndItsTargetWritten)
{
    const QString file = path("scena.presepio");
    const QString other = path("altra.presepio");
    const PlanFileWrite written = savePlanFile(file, adapterScene());
    ASSERT_EQ(written.error, QString());
    put(other, QByteArray::fromStdString(serializePlan(batteryScene())));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::link(other, file));

    const DiskChange change = diskChange(file, written.stamp);
    ASSERT_EQ(change, DiskChange::Changed);
    const QString question = diskChangeQuestion(file, change);
    EXPECT_TRUE(question.contains(QStringLiteral("collegamento a «%1»").arg(other))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Sovrascrivere «%1»").arg(other))) << question.toStdString();
    // A file changed in place is asked about as before.
    EXPECT_FALSE(diskChangeQuestion(other, DiskChange::Changed).contains(QStringLiteral("collegamento")));

    Plan nine = adapterScene();
    nine.supply.voltage = "9";
    ASSERT_EQ(writePlanFile(file, nine), QString());
    EXPECT_TRUE(QFileInfo(file).isSymLink()) << "the link is kept";
    EXPECT_EQ(contents(other), QByteArray::fromStdString(serializePlan(nine)));
}

// Saving a file of an older format over itself says, in one sentence, that
// the older program cannot open it any more; a current file says nothing.
TEST_F(PlanFileTest, SavingAnOlderFormatSaysSo)
{
    const QByteArray one = R"({"format":"luci-presepio","version":1,"supply":{"kind":"adapter","voltage":"12",)"
                           R"("ratingMa":"","capacityMah":""},"eveningHours":"4","groups":[]})";
    const struct {
        const char* name;
        QByteArray before;  // empty: no file yet
        const char* note;
    } cases[] = {
        {"version 1", one, "Il file era nel formato 1 e ora è nel formato 5"},
        {"version 2", replaced(replaced(fourth(), "\"version\": 4", "\"version\": 2"), "\"wireDropPercent\": \"3\",", ""),
         "Il file era nel formato 2 e ora è nel formato 5"},
        {"version 3", replaced(fourth(), "\"version\": 4", "\"version\": 3"),
         "Il file era nel formato 3 e ora è nel formato 5"},
        {"version 4", fourth(), "Il file era nel formato 4 e ora è nel formato 5"},
        {"version 5", good(), ""},
        {"a new file", {}, ""},
        {"a damaged file", "{", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path((std::string(c.name) + ".presepio").c_str());
        if (!c.before.isEmpty()) {
            put(file, c.before);
            ASSERT_TRUE(std::string(c.name) == "a damaged file" || readPlanFile(file).plan);
        }
        const PlanFileWrite written = savePlanFile(file, adapterScene());
        ASSERT_EQ(written.error, QString());
        if (*c.note)
            EXPECT_TRUE(written.note.startsWith(QString::fromUtf8(c.note))) << written.note.toStdString();
        else
            EXPECT_EQ(written.note, QString());
        EXPECT_EQ(savePlanFile(file, adapterScene()).note, QString()) << "said once: the file is now current";
    }
}

// What another program does to the file between this window's save and the next.
TEST_F(PlanFileTest, AFileWrittenElsewhereIsToldFromTheOneSavedHere)
{
    const auto sameSizeAndTime = [](const QString& file) {
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
        put(file, replaced(contents(file), "\"voltage\": \"12\"", "\"voltage\": \"13\""));
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
        ASSERT_EQ(after.st_size, before.st_size);
        ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    };
    const struct {
        const char* name;
        std::function<void(const QString&)> meanwhile;
        DiskChange seen;
    } cases[] = {
        {"left alone", [](const QString&) {}, DiskChange::None},
        {"written again with the same bytes", [](const QString& f) { put(f, contents(f)); }, DiskChange::None},
        {"one figure changed, same size and time", sameSizeAndTime, DiskChange::Changed},
        {"a byte added", [](const QString& f) { put(f, contents(f) + ' '); }, DiskChange::Changed},
        {"emptied", [](const QString& f) { put(f, {}); }, DiskChange::Changed},
        {"removed", [](const QString& f) { QFile::remove(f); }, DiskChange::Removed},
        {"a folder in its place", [](const QString& f) { QFile::remove(f), QDir().mkpath(f); }, DiskChange::Changed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path((std::string(c.name) + ".presepio").c_str());
        const PlanFileWrite written = savePlanFile(file, adapterScene());
        ASSERT_EQ(written.error, QString());
        EXPECT_EQ(readPlanFile(file).stamp, written.stamp) << "reading the file gives the stamp of writing it";
        c.meanwhile(file);
        EXPECT_EQ(diskChange(file, written.stamp), c.seen);
    }
    EXPECT_EQ(diskChange(path("mai salvato.presepio"), PlanFileStamp{}), DiskChange::None);
}

// A planner on a file, its questions answered by the test.
class Window {
public:
    explicit Window(const QString& file) : form(new Form4)
    {
        form->setDialogs({
            .openPath = [](QWidget*) { return QString(); },
            .savePath = [this](QWidget*, const QString&, bool) { return savePath; },
            .askToSave = [](QWidget*, const QString&) { return QMessageBox::Discard; },
            .warn = [this](QWidget*, const QString& message) { warnings << message; },
            .askOverwrite =
                [this](QWidget*, const QString& question) {
                    questions << question;
                    return answer;
                },
        });
        EXPECT_TRUE(form->openFile(file));
    }
    ~Window()
    {
        if (form)
            closeAndDiscard(form);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void setLeds(const char* count) const
    {
        QAbstractItemModel* model = form->findChild<QTableView*>("grdGruppi")->model();
        model->setData(model->index(0, PlanModel::NumeroLed), QString::fromUtf8(count), Qt::EditRole);
    }
    void save() const { form->findChild<QAction*>("actSalva")->trigger(); }

    QPointer<Form4> form;
    QString savePath;
    Form4::OverwriteChoice answer = Form4::OverwriteChoice::Cancel;
    QStringList questions;
    QStringList warnings;
};

TEST_F(PlanFileTest, TwoWindowsOnOneFileAskBeforeOverwritingEachOther)
{
    using Choice = Form4::OverwriteChoice;
    const struct {
        const char* name;
        Choice answer;
        bool fileHoldsTheSecond;  // else the first window's save stays
        bool savedElsewhere;
    } cases[] = {
        {"Sovrascrivi", Choice::Overwrite, true, false},
        {"Salva con nome", Choice::SaveElsewhere, false, true},
        {"Annulla", Choice::Cancel, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path((std::string(c.name) + ".presepio").c_str());
        const QString elsewhere = path((std::string(c.name) + " altrove.presepio").c_str());
        ASSERT_EQ(writePlanFile(file, adapterScene()), QString());
        Window first(file);
        Window second(file);

        first.setLeds("4");
        first.save();
        EXPECT_TRUE(first.questions.isEmpty()) << "its own last save is no change";
        second.setLeds("7");
        second.answer = c.answer;
        second.savePath = elsewhere;
        second.save();

        ASSERT_EQ(second.questions.size(), 1);
        EXPECT_TRUE(second.questions[0].contains(QStringLiteral("«%1.presepio» è cambiato").arg(c.name)))
            << second.questions[0].toStdString();
        EXPECT_EQ(readPlanFile(file).plan, (c.fileHoldsTheSecond ? second : first).form->plan());
        EXPECT_EQ(readPlanFile(elsewhere).plan, c.savedElsewhere ? std::optional(second.form->plan()) : std::nullopt);
        EXPECT_EQ(second.form->isModified(), c.answer == Choice::Cancel);
        EXPECT_EQ(second.form->filePath(), c.savedElsewhere ? elsewhere : file);
        EXPECT_TRUE(second.warnings.isEmpty()) << second.warnings.join('\n').toStdString();

        // Now the first window's save is the stale one.
        first.setLeds("5");
        first.save();
        EXPECT_EQ(first.questions.size(), c.fileHoldsTheSecond ? 1 : 0);
    }
}

// The supply's rated current is shown as the plan holds it: after an undo
// of a typed rating, and after another file is opened in the window.
TEST_F(PlanFileTest, TheRatedCurrentBoxFollowsUndoAndOpening)
{
    const QString first = path("primo.presepio");
    const QString second = path("secondo.presepio");
    Plan other = adapterScene();
    other.supply.ratingMa = "2000";
    ASSERT_EQ(writePlanFile(first, adapterScene()), QString());
    ASSERT_EQ(writePlanFile(second, other), QString());
    Window w(first);
    auto* rating = w.form->findChild<QLineEdit*>("txtCorrenteNominale");
    ASSERT_TRUE(rating);
    EXPECT_EQ(rating->text(), QStringLiteral("500"));
    rating->setFocus();
    rating->selectAll();
    QTest::keyClicks(rating, "750");
    ASSERT_EQ(w.form->plan().supply.ratingMa, "750");
    w.form->findChild<QAction*>("actAnnulla")->trigger();
    EXPECT_EQ(w.form->plan().supply.ratingMa, "500");
    EXPECT_EQ(rating->text(), QStringLiteral("500")) << "after the undo";
    w.form->findChild<QAction*>("actRipeti")->trigger();
    EXPECT_EQ(rating->text(), QStringLiteral("750")) << "after the redo";
    w.form->findChild<QAction*>("actAnnulla")->trigger();
    ASSERT_TRUE(w.form->openFile(second));
    EXPECT_EQ(rating->text(), QStringLiteral("2000")) << "after opening another file";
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
