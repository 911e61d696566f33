#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <functional>

#include "core/planner/plan.h"
#include "core/planner/plan_result.h"
#include "ui/planner/plandocument.h"
#include "ui/planner/planfile.h"

class ControllerPanel;
class CtlWiringPanel;
class DetailPanel;
class GroupsPanel;
class PhasesDialog;
class PicturesPanel;
class PreviewWindow;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class ShoppingListWindow;
class SupplyPanel;
class TimelinePanel;
class TotalsPanel;

// The planner: every light of the scene on one supply, a document editor.
// The window holds the plan's document and its panels, each a view that
// listens to the document: the supply and the groups' table in the middle,
// and around them, as docks the user may move, close and float, the
// selected group, the totals, the pictures and the controller's table;
// their arrangement is kept in the settings, and Finestra brings each one
// back. Every edit is a step of the document's undo history. The commands
// are actions kept here, in the menus, the tool bar and the buttons beside
// the table. The window has a task-bar entry of its own, deletes itself
// when closed, and asks before a close, Nuovo, Apri, the example or a
// recent plan throws away unsaved changes; a cell being edited is
// committed first.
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
        // The folder an Arduino sketch's own folder is made in; unset asks
        // with the desktop's folder dialog.
        std::function<QString(QWidget* parent, const QString& start)> sketchFolder = {};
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

    // The group whose details show, -1 for none.
    int selectedGroup() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The window's commands.
    struct Actions {
        QAction* nuovo;
        QAction* apri;
        QAction* esempio;
        QAction* salva;
        QAction* salvaConNome;
        QAction* stampa;
        QAction* salvaPdf;
        QAction* esportaSketch;
        QAction* svuotaRecenti;
        QAction* chiudi;
        QAction* annulla;
        QAction* ripeti;
        QAction* aggiungi;
        QAction* duplica;
        QAction* rimuovi;
        QAction* su;
        QAction* giu;
        QAction* proponi;
        QAction* proponiUscite;
        QAction* fasi;
        QAction* lista;
        QAction* anteprima;
        QAction* calcolatrice;
        QAction* leggi;
        QAction* cassetto;
        QAction* guida;
        QList<QAction*> recenti;
    };

    void createActions();
    void createPartsMenu();
    void createPanels();
    void createDocks();
    void createMenus();
    void createToolBar();
    void chainTabOrder();
    void makeControllerPanel();
    void restoreArrangement();
    void saveArrangement() const;

    void updateCaption();
    void updateCommands();
    void report(const QString& text);
    // Ends an edit the user has typed in a cell or a box but not confirmed:
    // its text goes into the plan, as Enter would put it.
    void commitEdits();

    void addGroup(const Group& group, const QString& what = {});
    void duplicateGroup();
    void removeGroup();
    void moveGroup(int step);
    void proposeWiring();
    void openShoppingList();
    void openPhases();
    void openPreview();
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
    void exportSketch();
    void proposeBoardOutputs();
    // True when there are no unsaved changes or the user let them go (or
    // saved them).
    bool maybeSave();

    PlanDocument* document_ = nullptr;
    Dialogs dialogs_;
    Actions actions_{};
    QMenu* partsMenu_ = nullptr;
    QPointer<ShoppingListWindow> shoppingListWindow;  // null once the user has closed it
    QPointer<PhasesDialog> phasesDialog;
    QPointer<PreviewWindow> previewWindow;

    SupplyPanel* supply_ = nullptr;
    GroupsPanel* groups_ = nullptr;
    DetailPanel* detail_ = nullptr;
    TotalsPanel* totals_ = nullptr;
    PicturesPanel* pictures_ = nullptr;
    ControllerPanel* controller_ = nullptr;
    CtlWiringPanel* wiring_ = nullptr;
    TimelinePanel* timeline_ = nullptr;
    QList<QDockWidget*> docks_;
    QLabel* lblEsito = nullptr;
};
