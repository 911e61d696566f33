/*
 * Keeps a most-recent-first list of plan files and the last folder used in QSettings, and turns
 * them into menu texts and a starting folder for dialogs. The list is not cached: rememberPlan and
 * forgetPlan read it through recentPlans, change that copy and store it back. Paths pass through
 * samePath on reading and on writing, so comparing strings is enough to find a file again.
 */
#include "ui/planner/recentplans.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

constexpr auto recentKey = "planner/recentPlans";
constexpr auto folderKey = "planner/lastFolder";

// One spelling per file, so that "a/./b.presepio" and "a/b.presepio" are one
// entry. Links are left as they are: the file may be gone.
QString samePath(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

void store(QSettings& settings, const QStringList& plans)
{
    if (plans.isEmpty())
        settings.remove(recentKey);
    else
        settings.setValue(recentKey, plans);
}

bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

}  // namespace

std::unique_ptr<QSettings> programSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("luci-presepio"),
                                       QStringLiteral("luci-presepio"));
}

QStringList recentPlans(const QSettings& settings)
{
    QStringList plans;
    for (const QString& stored : settings.value(recentKey).toStringList()) {
        if (stored.isEmpty())
            continue;
        // Stored entries that differ only in spelling merge here, and the first, the more recent
        // one, keeps its place.
        const QString path = samePath(stored);
        if (!plans.contains(path))
            plans << path;
        if (plans.size() == maxRecentPlans)
            break;
    }
    return plans;
}

void rememberPlan(QSettings& settings, const QString& path)
{
    QStringList plans = recentPlans(settings);
    const QString file = samePath(path);
    // Removed before it is prepended: remembering c in a, b, c gives c, a, b rather than a second
    // c.
    plans.removeAll(file);
    plans.prepend(file);
    store(settings, plans.mid(0, maxRecentPlans));
}

void forgetPlan(QSettings& settings, const QString& path)
{
    QStringList plans = recentPlans(settings);
    plans.removeAll(samePath(path));
    store(settings, plans);
}

void clearRecentPlans(QSettings& settings) { settings.remove(recentKey); }

QString recentPlanText(int index, const QString& path)
{
    QString name = QFileInfo(path).fileName();
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    // The name goes in last, so a "%1" inside it stays text; index 0 with "a&b.presepio" gives "&1
    // a&&b.presepio".
    return QStringLiteral("&%1 %2").arg(index + 1).arg(name);
}

QString dialogFolder(const QSettings& settings, const QString& planPath, const QString& documents)
{
    if (!planPath.isEmpty())
        return QFileInfo(planPath).absolutePath();
    // The remembered folder may have gone since it was stored, so it is checked on disk before it
    // is offered.
    if (const QString last = settings.value(folderKey).toString(); isFolder(last))
        return last;
    if (isFolder(documents))
        return documents;
    return QDir::homePath();
}

void rememberFolder(QSettings& settings, const QString& file)
{
    settings.setValue(folderKey, QFileInfo(file).absolutePath());
}

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
