#include "core/planner/plan_file.h"
#include "ui/planner/planfile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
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
    return {bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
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

// The steps are done on the descriptor itself, unbuffered, so that a short
// write is seen here with its cause: the buffered device takes a partial
// flush on a full disk for success, and commit() would then rename a cut file
// over the old one.
int writeWithQt(const QString& path, QByteArrayView bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return unknownError;
    int error = writeAll(file.handle(), bytes);
    if (error == 0)
        error = syncToDisk(file.handle());
    if (error != 0) {
        file.cancelWriting();
        return error;
    }
    return file.commit() ? 0 : unknownError;
}

// QSaveFile only takes a name Qt can spell; a name that is not UTF-8 gets
// the same steps by hand: a new file beside the old one, with its
// permissions, renamed over it.
int writeBeside(const QByteArray& native, QByteArrayView bytes)
{
    struct stat old {};
    const bool replacing = ::stat(native.constData(), &old) == 0;
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folderOf(native) + "/.luci-presepio-" +
                    QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    int error = replacing && ::fchmod(fd, old.st_mode & 07777) != 0 ? errno : 0;
    if (error == 0)
        error = writeAll(fd, bytes);
    if (error == 0)
        error = syncToDisk(fd);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), native.constData()) != 0)
        error = errno;
    if (error != 0)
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

    PlanParse parsed =
        parsePlan(std::string_view(read.bytes.constData(), static_cast<std::size_t>(read.bytes.size())));
    if (!parsed.plan)
        return refused(namingTheFile(path, parsed.error));
    PlanFileRead out{std::move(parsed.plan), {}, {}, stampOf(read.bytes)};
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
    const int error = native.bytes == QFile::encodeName(path) ? writeWithQt(path, bytes)
                                                              : writeBeside(native.bytes, bytes);
    return error == 0 ? QString() : failed(saveCause(native.bytes, error));
}

PlanFileWrite savePlanFile(const QString& path, const Plan& plan)
{
    const std::string text = serializePlan(plan);
    const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
    QString error = saveWhole(path, bytes, QStringLiteral("Il progetto"));
    return {error, error.isEmpty() ? stampOf(bytes) : PlanFileStamp{}};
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
