#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <functional>

#include "core/planner/plan.h"
#include "core/planner/plan_result.h"
#include "ui/planner/plandocument.h"
#include "ui/planner/planfile.h"

class CaptionFrame;
class ControllerView;
class CycleChart;
class EveningChart;
class GroupForm;
class PhasesDialog;
class PlanModel;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QTabWidget;
class QTableView;
class SchematicView;
class ShoppingListWindow;

// The planner: every light of the scene on one supply. The window is a view
// of its PlanDocument: the supply and the groups are edited in place, every
// edit is a step of the document's undo history, and the document's changes
// refresh the table, the totals and the selected group's details. The
// commands are actions, in the menus, the tool bar and the buttons beside
// the table. The window has a task-bar entry of its own, deletes itself when
// closed, and asks before a close, Nuovo, Apri, the example or a recent plan
// throws away unsaved changes; a cell being edited is committed first.
class Form4 : public QMainWindow {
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

    const Plan& plan() const { return document_->plan(); }
    const PlanResult& result() const { return document_->result(); }
    QString filePath() const { return document_->filePath(); }
    bool isModified() const { return document_->isModified(); }
    PlanDocument* document() const { return document_; }
    void setDialogs(Dialogs dialogs);
    QSize sizeHint() const override;

    // The group whose details show below the table, -1 for none.
    int selectedGroup() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createActions();
    void createRecentActions();
    void createMenus();
    void createToolBar();
    void createFrames();
    void createSupply();
    void createRail();
    void createGroups();
    void createDetail();
    void createTotals();
    void chainTabOrder();
    void connectSupply();
    void connectDocument();

    QAction* action(const char* name) const;

    void documentChanged(PlanDocument::Part part, int row);
    void showSupply();
    void showTotals();
    void showCycle();
    void showEvening();
    void shareTotals();
    void showSpans();
    void showSpan(int row);
    void showDetail();
    void fitColumns();
    void updateCaption();
    void updateCommands();
    void selectGroup(int row);
    void report(const QString& text);
    // Ends an edit the user has typed in a cell but not confirmed: its text
    // goes into the plan, as Enter would put it.
    void commitEdits();

    void addGroup();
    void removeGroup();
    void moveGroup(int step);
    void proposeWiring();
    void openShoppingList();
    void openPhases();
    void showControllerTable();
    void showCalculator();
    void newPlan();
    void openPlan();
    void openExample();
    void openRecent(const QString& path);
    void showRecentPlans();
    void clearRecent();
    // plan: false for a PDF, whose folder alone is remembered.
    void rememberFile(const QString& path, bool plan);
    bool save();
    bool saveAs();
    bool saveTo(const QString& path);
    void print();
    void savePdf();
    // True when there are no unsaved changes or the user let them go (or
    // saved them).
    bool maybeSave();

    PlanDocument* document_ = nullptr;
    Dialogs dialogs_;
    QPointer<ShoppingListWindow> shoppingListWindow;  // null once the user has closed it
    QPointer<PhasesDialog> phasesDialog;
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
    QLabel* lblTensione = nullptr;
    QComboBox* cmbPile = nullptr;
    QLabel* lblPile = nullptr;
    QLineEdit* txtCaduta = nullptr;
    QLabel* lblIntervallo = nullptr;
    QComboBox* cmbRamo = nullptr;
    QLineEdit* txtTensioneRamo = nullptr;
    QLineEdit* txtRendimentoRamo = nullptr;
    QLabel* lblTensioneRamo = nullptr;
    QLabel* lblRendimentoRamo = nullptr;
    QSplitter* splGruppi = nullptr;
    QTableView* grdGruppi = nullptr;
    QTabWidget* tabDettaglio = nullptr;
    QLabel* lblDettaglio = nullptr;
    GroupForm* frmParte = nullptr;
    SchematicView* schSchema = nullptr;
    ControllerView* grdControllore = nullptr;
    QLineEdit* txtCorrenteTotale = nullptr;
    QLineEdit* txtPotenzaTotale = nullptr;
    QLineEdit* txtPotenzaLed = nullptr;
    QLineEdit* txtRendimento = nullptr;
    QLabel* lblVerdetto = nullptr;
    QLabel* lblSpegnimento = nullptr;
    QLabel* lblNota = nullptr;
    QLabel* lblFasi = nullptr;
    QLabel* lblPeggiore = nullptr;
    QLabel* lblRamo = nullptr;
    CycleChart* graCiclo = nullptr;
    EveningChart* graSera = nullptr;
};
