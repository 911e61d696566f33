#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "core/planner/plan.h"
#include "ui/planner/planfile.h"

class CaptionFrame;
class PlanModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QUndoStack;
class ShoppingListWindow;

// The planner: every light of the scene on one supply. The supply and the
// groups are edited in place; every edit is a step of the undo history and
// is followed by a new computePlan, whose results fill the computed columns
// and the totals. The window has a task-bar entry of its own, deletes itself
// when closed, and asks before a close, Nuovo or Apri throws away unsaved
// changes.
class Form4 : public QWidget {
    Q_OBJECT
public:
    // The answers to a file changed on disk since it was opened or saved here.
    enum class OverwriteChoice { Overwrite, SaveElsewhere, Cancel };
    // What the window asks the user; the file dialogs and message boxes
    // unless replaced (a test answers them itself). An empty path means the
    // user cancelled.
    struct Dialogs {
        std::function<QString(QWidget* parent)> openPath;
        std::function<QString(QWidget* parent, const QString& suggested, bool pdf)> savePath;
        // Salva, Non salvare (Discard) or Annulla (Cancel).
        std::function<QMessageBox::StandardButton(QWidget* parent, const QString& question)> askToSave;
        std::function<void(QWidget* parent, const QString& message)> warn;
        // Sovrascrivi, Salva con nome… or Annulla; unset means Annulla, and
        // the default lets callers that set the others leave it out.
        std::function<OverwriteChoice(QWidget* parent, const QString& question)> askOverwrite = {};
    };

    explicit Form4(QWidget* parent = nullptr);
    ~Form4() override;

    // Reads a plan file; a refused one is reported and the plan on screen is
    // kept. True when the file was taken.
    bool openFile(const QString& path);

    const Plan& plan() const { return plan_; }
    const PlanResult& result() const { return result_; }
    QString filePath() const { return path_; }
    bool isModified() const;
    void setDialogs(Dialogs dialogs);
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createCommands();
    void createSupply();
    void createGroups();
    void createTotals();
    void createShortcuts();
    void chainTabOrder();
    void connectSupply();
    void connectButtons(QWidget* container,
                        std::initializer_list<std::pair<const char*, std::function<void()>>> commands);

    // Every change of the plan comes here: it becomes one undo step. Edits
    // with the same merge key in a row (typing in one box) make one step.
    void edit(const Plan& next, const QString& what, int mergeKey = -1);
    // Shows a plan: recomputes it and refreshes every control from it.
    void apply(const Plan& plan);
    friend class PlanSnapshot;

    void showSupply();
    void showTotals();
    void showSpans();
    void updateCaption();
    void updateCommands();
    void selectGroup(int row);
    int selectedGroup() const;

    void addGroup();
    void removeGroup();
    void moveGroup(int step);
    void proposeWiring();
    void openShoppingList();
    void newPlan();
    void openPlan();
    bool save();
    bool saveAs();
    void print();
    void savePdf();
    // True when there are no unsaved changes or the user let them go (or
    // saved them).
    bool maybeSave();
    QString separator() const;

    Plan plan_;
    PlanResult result_;
    QString path_;
    PlanFileStamp stamp_;  // of path_ as last read or written here
    bool placed = false;
    Dialogs dialogs_;
    QPointer<ShoppingListWindow> shoppingListWindow;  // null once the user has closed it
    QUndoStack* undo = nullptr;
    PlanModel* model = nullptr;

    CaptionFrame* frmAlimentazione = nullptr;
    CaptionFrame* frmGruppi = nullptr;
    CaptionFrame* frmTotali = nullptr;
    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbModello = nullptr;
    QLineEdit* txtTensione = nullptr;
    QLineEdit* txtCorrenteNominale = nullptr;
    QLineEdit* txtCapacita = nullptr;
    QLineEdit* txtOre = nullptr;
    QLabel* lblCorrenteNominale = nullptr;
    QLabel* lblCapacita = nullptr;
    QLabel* lblOre = nullptr;
    QLabel* lblAvvisoAlimentazione = nullptr;
    QTableView* grdGruppi = nullptr;
    QLineEdit* txtCorrenteTotale = nullptr;
    QLineEdit* txtPotenzaTotale = nullptr;
    QLineEdit* txtPotenzaLed = nullptr;
    QLineEdit* txtRendimento = nullptr;
    QLabel* lblVerdetto = nullptr;
    QLabel* lblNota = nullptr;
};
