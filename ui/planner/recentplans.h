#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

// What the planner remembers from one run to the next, in the user's
// settings (on Linux ~/.config/luci-presepio/luci-presepio.conf): the plans
// opened or saved last, and the folder a plan or a PDF was last opened or
// saved in. The functions over the list and the folder take the settings,
// so that a test hands them a file of its own.

// The program's settings, under its own name whatever the running binary is
// called.
std::unique_ptr<QSettings> programSettings();

constexpr int maxRecentPlans = 8;

// Most recent first, at most maxRecentPlans, each file once; whatever else
// the settings hold under the key is passed over.
QStringList recentPlans(const QSettings& settings);
// The file goes to the top of the list (and out of its old place); the
// oldest falls off beyond maxRecentPlans.
void rememberPlan(QSettings& settings, const QString& path);
void forgetPlan(QSettings& settings, const QString& path);
void clearRecentPlans(QSettings& settings);

// The entry of the File menu for the recent plan at index (from 0): "&1
// nome.presepio", the name's own ampersands kept as text.
QString recentPlanText(int index, const QString& path);

// The folder a file dialog opens in: the plan's own when it has a file, else
// the last one used while it is still there, else documents when that
// exists, else the home folder.
QString dialogFolder(const QSettings& settings, const QString& planPath, const QString& documents);
// The folder of a file just opened or saved becomes the last one used.
void rememberFolder(QSettings& settings, const QString& file);
// The user's Documents folder as the desktop names it; empty when none is
// known.
QString documentsFolder();
