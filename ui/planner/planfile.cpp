#include "core/planner/plan_file.h"
#include "ui/planner/planfile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <algorithm>
#include <future>
#include <system_error>
#include <cerrno>
#include <dirent.h>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QString shownName(const QString& path) { return QStringLiteral("«%1»").arg(QFileInfo(path).fileName()); }

// --- Names as bytes -------------------------------------------------------

bool exists(const QByteArray& native)
{
    struct stat st {};
    return ::lstat(native.constData(), &st) == 0;
}

QByteArray folderOf(const QByteArray& native)
{
    const qsizetype slash = native.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : native.left(slash);
}

// The names in a folder that Qt reads as `name`.
QList<QByteArray> entriesReadAs(const QByteArray& folder, const QString& name)
{
    QList<QByteArray> found;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return found;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray native(entry->d_name);
        if (QFile::decodeName(native) == name)
            found << native;
    }
    ::closedir(dir);
    return found;
}

struct Native {
    QByteArray bytes;
    bool ambiguous = false;  // more than one name reads as the path does
};

// The bytes of the file a path means (see planfile.h): the name as written
// when it exists or cannot stand for another, else each part that does not
// exist is looked up in its folder.
Native nativeOf(const QString& path)
{
    const QByteArray literal = QFile::encodeName(path);
    if (!path.contains(QChar::ReplacementCharacter) || exists(literal))
        return {literal};
    QByteArray native;
    bool found = false;
    for (const QString& part : QFileInfo(path).absoluteFilePath().split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QByteArray next = native + '/' + QFile::encodeName(part);
        if (part.contains(QChar::ReplacementCharacter) && !exists(next)) {
            const QList<QByteArray> alike = entriesReadAs(native.isEmpty() ? QByteArray("/") : native, part);
            if (alike.size() > 1)
                return {{}, true};
            if (alike.size() == 1) {
                next = native + '/' + alike.front();
                found = true;
            }
        }
        native = std::move(next);
    }
    // A new name is the name as written.
    return {found ? native : literal};
}

QString ambiguity() { return QStringLiteral("nella cartella più nomi si leggono allo stesso modo; rinominane uno"); }

// --- Reading --------------------------------------------------------------

struct Contents {
    enum Problem { None, Missing, Folder, NotPlain, Unreadable } problem = None;
    int error = 0;  // errno, when Unreadable
    QByteArray bytes;
};

// A plain file's first `limit` bytes.
Contents readUpTo(const QByteArray& native, qint64 limit)
{
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? Contents::Missing : Contents::Unreadable, errno, {}};
    if (S_ISDIR(st.st_mode))
        return {Contents::Folder, 0, {}};
    if (!S_ISREG(st.st_mode))
        return {Contents::NotPlain, 0, {}};
    // Without blocking, so that a pipe put in its place since the look above
    // cannot hang the window; then that look again, on what was opened.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return {Contents::Unreadable, errno, {}};
    Contents out;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        out.problem = Contents::NotPlain;
    char chunk[1 << 16];
    while (out.problem == Contents::None && out.bytes.size() < limit) {
        const qint64 wanted = std::min<qint64>(sizeof chunk, limit - out.bytes.size());
        const ssize_t n = ::read(fd, chunk, static_cast<size_t>(wanted));
        if (n < 0 && errno != EINTR)
            out = {Contents::Unreadable, errno, {}};
        else if (n == 0)
            break;
        else if (n > 0)
            out.bytes.append(chunk, n);
    }
    ::close(fd);
    return out;
}

QString readCause(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("mancano i permessi");
    case EIO: return QStringLiteral("il disco non risponde");
    default: return QStringLiteral("il sistema non lo permette");
    }
}

PlanFileStamp stampOf(QByteArrayView bytes)
{
    return {bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256)};
}

// The core says "Il file non si può aprire…"; the window says which file.
QString namingTheFile(const QString& path, const std::string& error)
{
    const QString text = QString::fromStdString(error);
    const QString file = QStringLiteral("Il file ");
    if (text.startsWith(file))
        return file + shownName(path) + QLatin1Char(' ') + text.mid(file.size());
    return shownName(path) + QStringLiteral(": ") + text;
}

PlanFileRead refused(const QString& message) { return {std::nullopt, message, {}, {}}; }

// --- Writing --------------------------------------------------------------

// Not an errno: the step failed inside Qt, and the cause is found by looking.
constexpr int unknownError = -1;

int writeAll(int fd, QByteArrayView bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    return 0;
}

// The bytes reach the disk before the rename, so that a disk that fills at
// the last moment is told here and not after the old file is gone.
int syncToDisk(int fd) { return ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno; }

// What a name finally means: a symbolic link is followed to the file it
// names, as far as the links go, even to one not there yet. The save writes
// that file and keeps the link, as editors do.
QByteArray finalTarget(const QByteArray& native, int& error)
{
    QByteArray at = native;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        QByteArray link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.constData(), link.data(), static_cast<size_t>(link.size()));
        if (n < 0 || n >= link.size()) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return at;
        }
        link.truncate(n);
        at = link.startsWith('/') ? link : folderOf(at) + '/' + link;
    }
    error = ELOOP;
    return at;
}

// A short name beside the file, whatever the length of its own: a name of
// up to 255 bytes saves in place.
QByteArray temporaryBeside(const QByteArray& folder)
{
    return folder + "/.luci-presepio-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

// One way of saving for every name. The bytes go to a file with no name in
// the folder (O_TMPFILE), whole and on disk before it is given a short name
// and at once renamed over the old file: a save killed at any moment before
// leaves nothing behind. Where the file system has no unnamed files, a
// named one is made, and removed if the save fails. The steps are done on
// the descriptor itself, unbuffered, so that a short write is seen with its
// cause; the old file's permissions are kept.
int writeAtomically(const QByteArray& native, QByteArrayView bytes, bool tryUnnamed = true)
{
    int error = 0;
    const QByteArray target = finalTarget(native, error);
    if (error != 0)
        return error;
    const QByteArray folder = folderOf(target);
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    // A read-only file is not replaced, though its folder would allow it.
    if (replacing && ::access(target.constData(), W_OK) != 0)
        return EACCES;
    QByteArray temporary;
    int fd = tryUnnamed ? ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
    const bool unnamed = fd >= 0;
    if (tryUnnamed && !unnamed && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return errno;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = temporaryBeside(folder);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    error = replacing && ::fchmod(fd, old.st_mode & 07777) != 0 ? errno : 0;
    if (error == 0)
        error = writeAll(fd, bytes);
    if (error == 0)
        error = syncToDisk(fd);
    if (error == 0 && savedBeforeNamingForTests)
        savedBeforeNamingForTests();
    if (error == 0 && unnamed) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            temporary = temporaryBeside(folder);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) == 0) {
                error = 0;
                break;
            }
            error = errno;
            temporary.clear();
            if (error != EEXIST)
                break;
        }
        // Without /proc the unnamed file cannot be given a name: the named way.
        if (error == ENOENT) {
            ::close(fd);
            return writeAtomically(native, bytes, false);
        }
    }
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0 && !temporary.isEmpty())
        ::unlink(temporary.constData());
    return error;
}

// The cause of a failed save, from the error where one is known and from a
// look at the disk, the folder and the file where it is not.
QString saveCause(const QByteArray& native, int error)
{
    const QByteArray folder = folderOf(native);
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QStringLiteral("la cartella non esiste");
    struct statvfs disk {};
    const bool measured = ::statvfs(folder.constData(), &disk) == 0;
    if (error == EROFS || (measured && (disk.f_flag & ST_RDONLY)))
        return QStringLiteral("il disco è di sola lettura");
    // Some file systems give no counts at all; none of theirs is taken for
    // a full disk.
    const bool full =
        measured && ((disk.f_blocks > 0 && disk.f_bavail == 0) || (disk.f_files > 0 && disk.f_favail == 0));
    if (error == ENOSPC || (error == unknownError && full))
        return QStringLiteral("il disco è pieno");
    if (error == EDQUOT)
        return QStringLiteral("lo spazio concesso sul disco è esaurito");
    if (error == EFBIG)
        return QStringLiteral("il file sarebbe più grande di quanto il sistema permetta");
    if (exists(native) && ::access(native.constData(), W_OK) != 0)
        return QStringLiteral("il file è di sola lettura");
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("mancano i permessi per scrivere nella cartella");
    return readCause(error);
}

}  // namespace

void (*savedBeforeNamingForTests)() = nullptr;

PlanFileRead readPlanFile(const QString& path)
{
    const Native native = nativeOf(path);
    if (native.ambiguous)
        return refused(QStringLiteral("Il file %1 non si può aprire: %2.").arg(shownName(path), ambiguity()));
    // A file may grow between a look at its size and the reading; one byte
    // more than allowed tells it is too big.
    Contents read = readUpTo(native.bytes, static_cast<qint64>(maxFileBytes) + 1);
    switch (read.problem) {
    case Contents::Missing: return refused(QStringLiteral("Il file %1 non esiste.").arg(shownName(path)));
    case Contents::Folder: return refused(QStringLiteral("%1 è una cartella, non un progetto.").arg(shownName(path)));
    case Contents::NotPlain: return refused(QStringLiteral("%1 non è un file ordinario.").arg(shownName(path)));
    case Contents::Unreadable:
        return refused(
            QStringLiteral("Il file %1 non si può leggere: %2.").arg(shownName(path), readCause(read.error)));
    case Contents::None: break;
    }
    if (read.bytes.size() > static_cast<qsizetype>(maxFileBytes))
        return refused(
            QStringLiteral("Il file %1 non si può aprire: è troppo grande per un progetto (al massimo %2 MB).")
                .arg(shownName(path))
                .arg(maxFileBytes >> 20));

    // A long plan's stamp is worked out beside the reading, whose time its
    // hash would add a good part to; a short one's takes less than a thread.
    constexpr qsizetype besideFrom = 64 << 10;
    std::future<PlanFileStamp> stamp;
    const auto hash = [&read] { return stampOf(read.bytes); };
    try {
        stamp = std::async(read.bytes.size() >= besideFrom ? std::launch::async : std::launch::deferred, hash);
    } catch (const std::system_error&) {
        stamp = std::async(std::launch::deferred, hash);
    }
    PlanParse parsed =
        parsePlan(std::string_view(read.bytes.constData(), static_cast<std::size_t>(read.bytes.size())));
    PlanFileStamp made = stamp.get();
    if (!parsed.plan)
        return refused(namingTheFile(path, parsed.error));
    PlanFileRead out{std::move(parsed.plan), {}, {}, std::move(made)};
    for (const std::string& notice : parsed.notices)
        out.notices << QString::fromStdString(notice);
    return out;
}

QString saveWhole(const QString& path, QByteArrayView bytes, const QString& what)
{
    const auto failed = [&](const QString& why) {
        return QStringLiteral("%1 non si può salvare in %2: %3.").arg(what, shownName(path), why);
    };
    const Native native = nativeOf(path);
    if (native.ambiguous)
        return failed(ambiguity());
    struct stat st {};
    if (::stat(native.bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return QStringLiteral("%1 non si può salvare: %2 è una cartella.").arg(what, shownName(path));
    const int error = writeAtomically(native.bytes, bytes);
    return error == 0 ? QString() : failed(saveCause(native.bytes, error));
}

PlanFileWrite savePlanFile(const QString& path, const Plan& plan)
{
    // The format of the file being replaced, to say when it changes: an
    // older program can no longer open the file once it is saved.
    long long before = 0;
    if (const Native native = nativeOf(path); !native.ambiguous) {
        const Contents old = readUpTo(native.bytes, static_cast<qint64>(maxFileBytes));
        if (old.problem == Contents::None)
            before = parsePlan(std::string_view(old.bytes.constData(), static_cast<std::size_t>(old.bytes.size())))
                         .version;
    }
    const std::string text = serializePlan(plan);
    const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
    QString error = saveWhole(path, bytes, QStringLiteral("Il progetto"));
    if (!error.isEmpty())
        return {error, {}, {}};
    QString note;
    if (before > 0 && before < planFormatVersion)
        note = QStringLiteral("Il file era nel formato %1 e ora è nel formato %2: le versioni del programma che "
                              "leggono solo il formato %1 non lo aprono più.")
                   .arg(before)
                   .arg(planFormatVersion);
    return {error, stampOf(bytes), note};
}

QString writePlanFile(const QString& path, const Plan& plan) { return savePlanFile(path, plan).error; }

DiskChange diskChange(const QString& path, const PlanFileStamp& stamp)
{
    if (stamp.isNull())
        return DiskChange::None;
    const Native native = nativeOf(path);
    if (native.ambiguous)
        return DiskChange::Changed;
    // A byte more than the stamp's tells a longer file without reading it all.
    const Contents now = readUpTo(native.bytes, stamp.size + 1);
    if (now.problem == Contents::Missing)
        return DiskChange::Removed;
    return now.problem == Contents::None && stampOf(now.bytes) == stamp ? DiskChange::None : DiskChange::Changed;
}

QString diskChangeQuestion(const QString& path, DiskChange change)
{
    // A file replaced by a symbolic link: the save would write where the
    // link points, and the question says so.
    const Native native = nativeOf(path);
    struct stat st {};
    if (change == DiskChange::Changed && !native.ambiguous && ::lstat(native.bytes.constData(), &st) == 0 &&
        S_ISLNK(st.st_mode)) {
        int error = 0;
        const QString target = QFile::decodeName(finalTarget(native.bytes, error));
        return QStringLiteral("Il file %1 è stato sostituito da un collegamento a «%2» da quando questa finestra "
                              "l'ha aperto o salvato. Sovrascrivere «%2» con questo progetto, salvare il progetto "
                              "con un altro nome o annullare?")
            .arg(shownName(path), target);
    }
    if (change == DiskChange::Removed)
        return QStringLiteral("Il file %1 è stato spostato o eliminato da quando questa finestra l'ha aperto o "
                              "salvato. Salvare il progetto lo stesso al suo posto, salvarlo con un altro nome "
                              "o annullare?")
            .arg(shownName(path));
    return QStringLiteral("Il file %1 è cambiato da quando questa finestra l'ha aperto o salvato: l'ha scritto "
                          "un altro programma o un'altra finestra. Sovrascriverlo con questo progetto, salvare "
                          "il progetto con un altro nome o annullare?")
        .arg(shownName(path));
}

QString withExtension(const QString& path, const QString& extension)
{
    if (path.isEmpty() || QFileInfo(path).fileName().endsWith(extension, Qt::CaseInsensitive))
        return path;
    return path + extension;
}

QString withPlanExtension(const QString& path)
{
    return withExtension(path, QString::fromUtf8(planFileExtension.data(),
                                                 static_cast<qsizetype>(planFileExtension.size())));
}
