#pragma once

#include <QStringList>
#include <QWidget>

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
void storeDrawer(QSettings& settings, const QStringList& lines);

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
