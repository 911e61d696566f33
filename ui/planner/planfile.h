#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/planner/plan.h"

// Plan files on disk. Reading never touches a plan on screen: the caller
// takes `plan` only when it is there, and shows `error` otherwise.
//
// Paths are as Qt reads them. Qt reads a file name that is not UTF-8 (from
// the command line, a desktop's dialog, a dropped file) with U+FFFD in place
// of each bad byte, and that text has no way back to the bytes; so where the
// name as written does not exist, its folder is searched for the one entry
// that reads the same, and that entry is read or written. The name is shown
// as Qt reads it, with the replacement characters.

// What a plan file held when it was last read or written here: enough to
// tell, before saving over it, whether someone else has written it since.
// The time is left out on purpose: a file written again with the same bytes
// has lost nothing, and one changed within the same tick of the clock is
// told by the hash.
struct PlanFileStamp {
    qint64 size = -1;
    QByteArray hash;  // BLAKE2b, a fifth of SHA-256's time on a long plan; empty when no file is known

    bool isNull() const { return hash.isEmpty(); }
    friend bool operator==(const PlanFileStamp&, const PlanFileStamp&) = default;
};

struct PlanFileRead {
    std::optional<Plan> plan;  // empty when the file is refused
    QString error;             // why, in Italian, naming the file
    QStringList notices;       // what was clamped in an accepted file
    PlanFileStamp stamp;       // of the bytes read, when the plan is there
};

// Refuses a missing or unreadable file, a folder, anything that is not a
// plain file, and a file over maxFileBytes (at most maxFileBytes + 1 bytes
// are ever read); then whatever parsePlan refuses.
PlanFileRead readPlanFile(const QString& path);

struct PlanFileWrite {
    QString error;        // empty on success, else why not, in Italian
    PlanFileStamp stamp;  // of the bytes written, on success
    QString note;         // one sentence when the file was in an older format
};

// The plan is written whole to a new file beside the old one, which is then
// renamed over it: a failure leaves the old file as it was, and the error
// tells its cause (a read-only file, a folder that cannot be written, a
// read-only or full disk, a folder that is not there). The same steps for
// every name, UTF-8 or not and up to the system's 255 bytes, and nothing
// is left beside it by a save that is killed. A symbolic link is followed
// and kept: the file it names is written.
PlanFileWrite savePlanFile(const QString& path, const Plan& plan);

// Called, when set, at the moment of a save when the bytes are whole and on
// disk but have no name yet: a test stops the save there, as a crash would.
extern void (*savedBeforeNamingForTests)();

// savePlanFile's error alone.
QString writePlanFile(const QString& path, const Plan& plan);

// Whether the file at path still holds the bytes of the stamp. Nothing is
// known of a null stamp, so it is never changed.
enum class DiskChange { None, Changed, Removed };
DiskChange diskChange(const QString& path, const PlanFileStamp& stamp);

// The question to put before saving over a changed or removed file, naming
// it (and, for a file replaced by a symbolic link, the file the link names
// and the save would write), in Italian; the answers are Sovrascrivi, Salva
// con nome… and Annulla.
QString diskChangeQuestion(const QString& path, DiskChange change);

// Writes bytes to path the same way, whole or not at all: empty on success,
// else "<what> non si può salvare in «file»: <why>." (what: "Il progetto").
QString saveWhole(const QString& path, QByteArrayView bytes, const QString& what);

// The path with the extension (".pdf") added when its file name does not
// already end so, in any case: the way a name typed in a save dialog is meant.
QString withExtension(const QString& path, const QString& extension);

// withExtension for ".presepio".
QString withPlanExtension(const QString& path);
