#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/planner/plan.h"

// Plan files on disk. Reading never touches a plan on screen: the caller
// takes `plan` only when it is there, and shows `error` otherwise.

struct PlanFileRead {
    std::optional<Plan> plan;  // empty when the file is refused
    QString error;             // why, in Italian, naming the file
    QStringList notices;       // what was clamped in an accepted file
};

// Refuses a missing or unreadable file, a folder, anything that is not a
// plain file, and a file over maxFileBytes (at most maxFileBytes + 1 bytes
// are ever read); then whatever parsePlan refuses.
PlanFileRead readPlanFile(const QString& path);

// Empty on success, else why not, in Italian. The plan is written whole to a
// new file beside the old one, which is then renamed over it: a failure
// (a folder that cannot be written, a full disk) leaves the old file as it was.
QString writePlanFile(const QString& path, const Plan& plan);

// Writes bytes to path the same way, whole or not at all: empty on success,
// else "<what> non si può salvare in «file»: <why>." (what: "Il progetto").
QString saveWhole(const QString& path, QByteArrayView bytes, const QString& what);

// The path with the extension (".pdf") added when its file name does not
// already end so, in any case: the way a name typed in a save dialog is meant.
QString withExtension(const QString& path, const QString& extension);

// withExtension for ".presepio".
QString withPlanExtension(const QString& path);
