#pragma once

#include <QObject>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "core/resistors/drawer.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSettings;

// "Il mio cassetto": the resistors one owns, one value a line as typed
// ("4,7k", "20 × 4k7", "470R: 10"), kept in the settings under
// drawerSettingsKey as a list of those texts, saved as they are typed. An
// assortment sold is added to what is there: the values merge, the counts
// add up, and the list is then written the program's way ("20 × 4,7 kOhm"),
// lines it could not read kept at the end. The core (core/resistors/drawer.h)
// reads the lines and says what the drawer holds.
// It deletes itself when closed.

inline constexpr const char* drawerSettingsKey = "cassetto/valori";

QStringList storedDrawer(const QSettings& settings);
// Also tells drawerChanges().
void storeDrawer(QSettings& settings, const QStringList& lines);
// The stored lines as one entry per value, for a plan's choice.
std::vector<DrawerEntry> drawerEntries(const QSettings& settings);

// Says when the drawer was stored anew, so that a planner shows choices
// from what the user owns now.
class DrawerChanges : public QObject {
    Q_OBJECT
signals:
    void changed();
};
DrawerChanges& drawerChanges();

class DrawerWindow : public QWidget {
    Q_OBJECT
public:
    explicit DrawerWindow(QWidget* parent = nullptr);

    QStringList lines() const;
    void addAssortment(int index);

private:
    void edited();
    void showSummary();

    QPlainTextEdit* txtValori = nullptr;
    QLabel* lblRiepilogo = nullptr;
    QComboBox* cmbAssortimento = nullptr;
    QLabel* lblAssortimento = nullptr;
    QPushButton* cmdAggiungi = nullptr;
    QPushButton* cmdSvuota = nullptr;
    QPushButton* cmdChiudi = nullptr;
};

// The program's one drawer window: made when it is not open, brought to the
// front when it is.
DrawerWindow* openDrawerWindow();
