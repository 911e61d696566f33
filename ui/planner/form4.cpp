#include "ui/planner/form4.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include "core/controller/outputs.h"
#include "core/planner/plan_file.h"
#include "core/planner/plan_list.h"
#include "ui/ctlwiring/ctlwiringpanel.h"
#include "ui/drawer/drawerwindow.h"
#include "ui/planner/actionbutton.h"
#include "ui/planner/controllerpanel.h"
#include "ui/planner/detailpanel.h"
#include "ui/planner/groupform.h"
#include "ui/planner/groupspanel.h"
#include "ui/planner/phasesdialog.h"
#include "ui/planner/picturespanel.h"
#include "ui/planner/planfile.h"
#include "ui/planner/planmodel.h"
#include "ui/planner/plannerhelp.h"
#include "ui/planner/planpage.h"
#include "ui/planner/recentplans.h"
#include "ui/planner/shoppinglistwindow.h"
#include "ui/planner/sketchfile.h"
#include "ui/planner/supplypanel.h"
#include "ui/planner/totalspanel.h"
#include "ui/preview/previewwindow.h"
#include "ui/reader/readerwindow.h"
#include "ui/shared/controls.h"
#include "ui/shared/geometry.h"
#include "ui/shared/utf8.h"
#include "ui/timeline/timelinepanel.h"

namespace {

constexpr const char* caption = "Progetto del presepio";
// Room for the table of an eleven-group scene and the panels around it;
// a smaller screen gets what it has (see Form4::sizeHint).
constexpr QSize startSize(1500, 940);

// The arrangement of the docks, in the settings; a new version drops an
// arrangement of docks that no longer exist.
constexpr auto arrangementKey = "planner/arrangement";
constexpr int arrangementVersion = 1;

QString planFilter() { return QStringLiteral("Progetti del presepio (*%1)").arg(qtext(planFileExtension)); }

// The example scene, built into the program (it is installed beside it too,
// for the user to find).
constexpr auto exampleResource = ":/examples/esempio.presepio";

// Where the dialogs open: the plan's folder, else the last one used, else
// Documents.
QString startFolder(const PlanDocument* document)
{
    return dialogFolder(*programSettings(), document->filePath(), documentsFolder());
}

// A suggested bare name is put in the folder the dialog starts in.
Form4::Dialogs standardDialogs(const PlanDocument* document)
{
    return {
        .openPath = [document](QWidget* parent) {
            return QFileDialog::getOpenFileName(parent, QStringLiteral("Apri un progetto"), startFolder(document),
                                                planFilter());
        },
        .savePath = [document](QWidget* parent, const QString& suggested, bool pdf) {
            const QString start =
                QFileInfo(suggested).isAbsolute() ? suggested : QDir(startFolder(document)).filePath(suggested);
            return QFileDialog::getSaveFileName(parent,
                                                pdf ? QStringLiteral("Salva come PDF")
                                                    : QStringLiteral("Salva il progetto"),
                                                start,
                                                pdf ? QStringLiteral("Documenti PDF (*.pdf)") : planFilter());
        },
        .askToSave = [](QWidget* parent, const QString& question) {
            QMessageBox box(QMessageBox::Question, QString::fromUtf8(caption), question,
                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
            box.button(QMessageBox::Save)->setText(QStringLiteral("&Salva"));
            box.button(QMessageBox::Discard)->setText(QStringLiteral("&Non salvare"));
            box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
            box.setDefaultButton(QMessageBox::Save);
            return static_cast<QMessageBox::StandardButton>(box.exec());
        },
        .warn = [](QWidget* parent, const QString& message) {
            QMessageBox::warning(parent, QString::fromUtf8(caption), message);
        },
        .askOverwrite = [](QWidget* parent, const QString& question) {
            QMessageBox box(QMessageBox::Warning, QString::fromUtf8(caption), question, QMessageBox::NoButton, parent);
            const QPushButton* overwrite = box.addButton(QStringLiteral("&Sovrascrivi"), QMessageBox::DestructiveRole);
            QPushButton* elsewhere = box.addButton(QStringLiteral("Salva con &nome…"), QMessageBox::AcceptRole);
            box.addButton(QStringLiteral("Annulla"), QMessageBox::RejectRole);
            box.setDefaultButton(elsewhere);
            box.exec();
            return box.clickedButton() == overwrite   ? Form4::OverwriteChoice::Overwrite
                   : box.clickedButton() == elsewhere ? Form4::OverwriteChoice::SaveElsewhere
                                                      : Form4::OverwriteChoice::Cancel;
        },
    };
}

// The calculator, when it is open: the planner is opened from it and must
// not hide it for good.
QWidget* calculatorWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("Form1") && w->isVisible())
            return w;
    return nullptr;
}

}  // namespace

Form4::Form4(QWidget* parent)
    : QMainWindow(parent, Qt::Window), document_(new PlanDocument(italianComma(), this)),
      dialogs_(standardDialogs(document_))
{
    setObjectName("Form4");
    setAttribute(Qt::WA_DeleteOnClose);

    createActions();
    createPartsMenu();
    createPanels();
    createDocks();
    createMenus();
    createToolBar();
    chainTabOrder();

    connect(document_, &PlanDocument::changed, this, &Form4::updateCommands);
    connect(document_, &PlanDocument::modifiedChanged, this, &Form4::updateCaption);
    connect(document_, &PlanDocument::filePathChanged, this, &Form4::updateCaption);
    connect(groups_, &GroupsPanel::groupChosen, this, [this](int row) {
        detail_->showGroup(row);
        updateCommands();
    });
    detail_->showGroup(selectedGroup());
    updateCommands();
    updateCaption();
    // Beside the calculator where the screen has room, so that it stays in
    // sight; the user may move and size the planner at will afterwards.
    resize(sizeHint());
    restoreArrangement();
    // The last child, so the last deleted: the panels and their models read
    // the document until they go.
    document_->setParent(nullptr);
    document_->setParent(this);
    placeAsideWhenFirstShown(this, calculatorWindow());
}

// The shopping list has no parent, so that it has a task-bar entry of its own.
// The children that are deleted after this destructor must not call back
// into a window that is no longer one.
Form4::~Form4()
{
    delete shoppingListWindow;
    document_->disconnect(this);
    document_->undoStack()->disconnect(this);
    groups_->disconnect(this);
    // A dock hidden as the window goes says so.
    for (QDockWidget* dock : docks_)
        dock->disconnect(this);
}

// Every command is an action of the window, so that its keys work wherever
// the focus is in it. The window's Alt letters are each one command's or
// one box's: Nuovo, Apri and Stampa keep their letters in the File menu and
// their Ctrl keys, leaving Alt+N, Alt+A and Alt+T to the menus and the
// supply's Tipo.
void Form4::createActions()
{
    struct Command {
        QAction* Actions::*slot;
        const char* name;
        const char* text;
        QList<QKeySequence> keys;
        bool mnemonic;  // Alt and the underlined letter run it, as they did when it was a button
        std::function<void()> run;
        const char* tip = nullptr;
    };
    const Command commands[] = {
        {&Actions::nuovo, "actNuovo", "&Nuovo", {QKeySequence::New}, false, [this] { newPlan(); }},
        {&Actions::apri, "actApri", "&Apri…", {QKeySequence::Open}, false, [this] { openPlan(); }},
        {&Actions::esempio, "actEsempio", "Apri l'&esempio", {}, false, [this] { openExample(); },
         "Una scena di otto gruppi su un alimentatore da 12 V; si apre senza nome"},
        {&Actions::salva, "actSalva", "&Salva", {QKeySequence::Save}, true, [this] { save(); }},
        {&Actions::salvaConNome, "actSalvaConNome", "Salva &con nome…",
         // Desktops without a key theme bind no standard key to Save As.
         {QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, true, [this] { saveAs(); }},
        {&Actions::stampa, "actStampa", "S&tampa…", {QKeySequence::Print}, false, [this] { print(); }},
        {&Actions::salvaPdf, "actSalvaPdf", "Salva P&DF…", {}, true, [this] { savePdf(); }},
        {&Actions::esportaSketch, "actEsportaSketch", "Esporta s&ketch Arduino…", {}, false, [this] { exportSketch(); },
         "La cartella dello sketch che l'IDE di Arduino carica sulla scheda"},
        {&Actions::svuotaRecenti, "actSvuotaRecenti", "S&vuota l'elenco", {}, false, [this] { clearRecent(); },
         "Toglie tutti i progetti dall'elenco dei recenti"},
        {&Actions::chiudi, "actChiudi", "C&hiudi", {QKeySequence::Close}, false, [this] { close(); }},
        {&Actions::aggiungi, "actAggiungi", "Agg&iungi gruppo", {}, true, [this] { addGroup(Group{}); },
         "Un gruppo nuovo sotto quello scelto"},
        {&Actions::duplica, "actDuplica", "Duplica gruppo", {QKeySequence(Qt::CTRL | Qt::Key_D)}, false,
         [this] { duplicateGroup(); }, "Una copia del gruppo scelto, sotto di esso (Ctrl+D)"},
        {&Actions::rimuovi, "actRimuovi", "&Rimuovi", {}, true, [this] { removeGroup(); }, "Toglie il gruppo scelto"},
        {&Actions::su, "actSu", "S&u", {QKeySequence(Qt::CTRL | Qt::Key_Up)}, true, [this] { moveGroup(-1); },
         "Ctrl+Freccia su"},
        {&Actions::giu, "actGiu", "&Giù", {QKeySequence(Qt::CTRL | Qt::Key_Down)}, true, [this] { moveGroup(1); },
         "Ctrl+Freccia giù"},
        {&Actions::proponi, "actProponi", "&Proponi collegamento", {}, true, [this] { proposeWiring(); },
         "I LED per stringa più adatti a questa alimentazione"},
        {&Actions::proponiUscite, "actProponiUscite", "Proponi usci&te", {}, false, [this] { proposeBoardOutputs(); },
         "Un pin della scheda per ogni gruppo del ciclo: PWM a chi si regola, gli altri a chi si accende e si spegne"},
        {&Actions::lista, "actLista", "&Lista della spesa", {}, true, [this] { openShoppingList(); },
         "Resistenze, LED e alimentazione da comprare"},
        {&Actions::anteprima, "actAnteprima", "&Anteprima del ciclo", {}, false, [this] { openPreview(); },
         "Il ciclo che scorre più in fretta del vero: ogni gruppo una luce del suo colore"},
        {&Actions::fasi, "actFasi", "&Fasi del ciclo…", {}, false, [this] { openPhases(); }},
        {&Actions::calcolatrice, "actCalcolatrice", "&Calcolatrice", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
         false, [this] { showCalculator(); }},
        {&Actions::leggi, "actLeggi", "Leggi una resistenza…", {}, false, [] { openReaderWindow(); },
         "I colori delle bande o il codice SMD di una resistenza"},
        {&Actions::cassetto, "actCassetto", "Il mio cassetto…", {}, false, [] { openDrawerWindow(); },
         "Le resistenze che hai, da usare prima di comprarne"},
        {&Actions::guida, "actGuida", "&Guida del progetto", {QKeySequence::HelpContents}, false,
         [this] { PlannerHelp::showFor(this); }},
    };
    for (const Command& c : commands) {
        auto* a = new QAction(QString::fromUtf8(c.text), this);
        a->setObjectName(c.name);
        QList<QKeySequence> keys;
        for (const QKeySequence& k : c.keys)
            if (!k.isEmpty() && !keys.contains(k))
                keys << k;
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        if (c.tip) {
            a->setToolTip(QString::fromUtf8(c.tip));
            a->setStatusTip(QString::fromUtf8(c.tip));
        }
        if (c.mnemonic)
            addMnemonicKey(a);
        connect(a, &QAction::triggered, this, c.run);
        addAction(a);
        actions_.*(c.slot) = a;
    }

    QUndoStack* undo = document_->undoStack();
    actions_.annulla = undo->createUndoAction(this, QStringLiteral("Annulla"));
    actions_.annulla->setObjectName("actAnnulla");
    actions_.annulla->setShortcuts(QKeySequence::Undo);
    actions_.ripeti = undo->createRedoAction(this, QStringLiteral("Ripeti"));
    actions_.ripeti->setObjectName("actRipeti");
    actions_.ripeti->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction* a : {actions_.annulla, actions_.ripeti}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }

    // The recent plans' entries of the File menu, filled from the settings
    // each time the menu opens: another planner window may have changed them.
    for (int i = 0; i < maxRecentPlans; ++i) {
        auto* a = new QAction(this);
        a->setObjectName(QStringLiteral("actRecente%1").arg(i + 1));
        connect(a, &QAction::triggered, this, [this, a] { openRecent(a->data().toString()); });
        addAction(a);
        actions_.recenti << a;
    }
    showRecentPlans();
}

// The ready-made parts a shop sells, each a group with its figures filled.
void Form4::createPartsMenu()
{
    partsMenu_ = new QMenu(QStringLiteral("Aggiungi parte"), this);
    partsMenu_->setObjectName("mnuParti");
    for (const PartPreset& preset : partPresets()) {
        QAction* a = partsMenu_->addAction(qtext(preset.name));
        a->setStatusTip(qtext(preset.source));
        connect(a, &QAction::triggered, this, [this, &preset] {
            Group group = presetGroup(preset);
            const QString separator = document_->decimalSeparator();
            for (std::string* figure : {&group.ratedVoltage, &group.currentMa, &group.lengthCm, &group.segmentCm})
                *figure = writtenWith(*figure, separator);
            addGroup(group, QStringLiteral("Aggiungi parte"));
        });
    }
}

void Form4::createPanels()
{
    auto* central = new QWidget(this);
    central->setObjectName("centrale");
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(6, 4, 6, 0);
    supply_ = new SupplyPanel(document_, actions_.annulla, actions_.ripeti, central);
    connect(supply_, &SupplyPanel::reported, this, &Form4::report);
    groups_ = new GroupsPanel(document_,
                              {actions_.aggiungi, partsMenu_, actions_.duplica, actions_.rimuovi, actions_.su,
                               actions_.giu, actions_.proponi, actions_.lista},
                              central);
    column->addWidget(supply_);
    column->addWidget(groups_, 1);
    detail_ = new DetailPanel(document_);
    totals_ = new TotalsPanel(document_);
    pictures_ = new PicturesPanel(document_);
    // The controller's table is made when its dock first comes into sight:
    // it starts behind the selected group, and a window that never shows it
    // need not build it.
    wiring_ = new CtlWiringPanel(document_);
    timeline_ = new TimelinePanel(document_);

    lblEsito = new QLabel(this);
    lblEsito->setObjectName("lblEsito");
    lblEsito->setAccessibleDescription(QStringLiteral("Esito dell'ultimo comando"));
    statusBar()->addWidget(lblEsito, 1);
}

// Below the table by default: the selected group beside the totals, the
// controller's table, its wiring and the timeline behind the group (where
// the width is) and the pictures behind the totals.
// A panel's own scroll bars take a change of its contents: the docks keep
// their sizes, and so does the table.
void Form4::createDocks()
{
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);
    setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);
    struct Dock {
        const char* name;
        const char* title;
        QWidget* panel;
        bool scrolled;
    };
    const Dock docks[] = {
        {"dckGruppo", "Gruppo scelto", detail_, false},
        {"dckTotali", "Totali", totals_, true},
        {"dckFigure", "Ciclo e sera", pictures_, false},
        {"dckControllore", "Tabella del controllore", nullptr, false},
        {"dckCollegamenti", "Collegamenti del controllore", wiring_, false},
        {"dckLineaTempo", "Linea del tempo", timeline_, false},
    };
    for (const Dock& d : docks) {
        auto* dock = new QDockWidget(QString::fromUtf8(d.title), this);
        dock->setObjectName(d.name);
        dock->setAllowedAreas(Qt::AllDockWidgetAreas);
        if (d.scrolled) {
            auto* scroll = new QScrollArea(dock);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setWidget(d.panel);
            dock->setWidget(scroll);
        } else if (d.panel) {
            dock->setWidget(d.panel);
        }
        docks_ << dock;
    }
    QDockWidget* group = docks_[0];
    QDockWidget* totals = docks_[1];
    addDockWidget(Qt::BottomDockWidgetArea, group);
    splitDockWidget(group, totals, Qt::Horizontal);
    tabifyDockWidget(totals, docks_[2]);
    tabifyDockWidget(group, docks_[3]);
    tabifyDockWidget(docks_[3], docks_[4]);
    tabifyDockWidget(docks_[4], docks_[5]);
    group->raise();
    totals->raise();
    resizeDocks({group, totals}, {2, 1}, Qt::Horizontal);
    // Finestra shows a closed panel again and brings one behind another forward.
    for (QDockWidget* dock : docks_)
        connect(dock->toggleViewAction(), &QAction::triggered, dock, [dock](bool shown) {
            if (shown)
                dock->raise();
        });
    docks_[3]->toggleViewAction()->setObjectName("actControllore");
    // A panel out of sight waits to be seen to catch up with the plan. The
    // controller's table, its wiring and the timeline, the costliest, start
    // out of sight; the others count as in sight until the window shows
    // where they are.
    const auto seen = [this](auto* panel) {
        return [this, panel](bool visible) { panel->setInSight(visible || !isVisible()); };
    };
    connect(docks_[0], &QDockWidget::visibilityChanged, detail_, seen(detail_));
    connect(docks_[1], &QDockWidget::visibilityChanged, totals_, seen(totals_));
    connect(docks_[2], &QDockWidget::visibilityChanged, pictures_, seen(pictures_));
    connect(docks_[3], &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            makeControllerPanel();
        if (controller_)
            controller_->setInSight(visible);
    });
    connect(docks_[4], &QDockWidget::visibilityChanged, wiring_, &CtlWiringPanel::setInSight);
    connect(docks_[5], &QDockWidget::visibilityChanged, timeline_, &TimelinePanel::setInSight);
}

void Form4::createMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addActions({actions_.nuovo, actions_.apri, actions_.esempio});
    file->addSeparator();
    file->addActions({actions_.salva, actions_.salvaConNome});
    file->addSeparator();
    file->addActions({actions_.stampa, actions_.salvaPdf, actions_.esportaSketch});
    file->addSeparator();
    file->addActions(actions_.recenti);
    file->addAction(actions_.svuotaRecenti);
    file->addSeparator();
    file->addAction(actions_.chiudi);
    connect(file, &QMenu::aboutToShow, this, &Form4::showRecentPlans);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Modifica"));
    edit->addActions({actions_.annulla, actions_.ripeti});
    edit->addSeparator();
    edit->addAction(actions_.aggiungi);
    edit->addMenu(partsMenu_);
    edit->addActions({actions_.duplica, actions_.rimuovi, actions_.su, actions_.giu, actions_.proponi,
                      actions_.proponiUscite});
    edit->addSeparator();
    edit->addAction(actions_.fasi);

    QMenu* window = menuBar()->addMenu(QStringLiteral("Fi&nestra"));
    for (QDockWidget* dock : docks_)
        window->addAction(dock->toggleViewAction());
    window->addSeparator();
    window->addActions({actions_.lista, actions_.anteprima, actions_.calcolatrice, actions_.leggi, actions_.cassetto});

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Aiuto"));
    help->addAction(actions_.guida);
}

void Form4::showRecentPlans()
{
    const QStringList plans = recentPlans(*programSettings());
    for (int i = 0; i < maxRecentPlans; ++i) {
        QAction* a = actions_.recenti[i];
        const bool used = i < plans.size();
        a->setVisible(used);
        a->setData(used ? plans[i] : QString());
        a->setText(used ? recentPlanText(i, plans[i]) : QString());
        a->setStatusTip(used ? QDir::toNativeSeparators(plans[i]) : QString());
    }
    actions_.svuotaRecenti->setVisible(!plans.isEmpty());
}

// A plan opened or saved goes to the top of the recent ones, and its folder
// is where the next dialog opens.
void Form4::rememberFile(const QString& path, bool plan)
{
    const auto settings = programSettings();
    if (plan)
        rememberPlan(*settings, path);
    rememberFolder(*settings, path);
    showRecentPlans();
}

void Form4::clearRecent()
{
    clearRecentPlans(*programSettings());
    showRecentPlans();
}

void Form4::createToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("Comandi"));
    bar->setObjectName("barComandi");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addActions({actions_.nuovo, actions_.apri, actions_.salva});
    bar->addSeparator();
    bar->addActions({actions_.stampa, actions_.salvaPdf});
    bar->addSeparator();
    bar->addActions({actions_.annulla, actions_.ripeti});
    bar->addSeparator();
    bar->addAction(actions_.calcolatrice);
}

// Reading order: the supply, the group commands, the table, the selected
// group's form, then the totals, and the controller's table when it is in
// sight. The menus and the tool bar are reached with their keys.
void Form4::chainTabOrder()
{
    QList<QWidget*> chain = supply_->tabChain();
    chain << groups_->tabChain() << detail_->tabChain() << totals_->tabChain();
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// In its dock, in the tab order after the totals, up to date with the plan.
void Form4::makeControllerPanel()
{
    if (controller_)
        return;
    controller_ = new ControllerPanel(document_, actions_.proponiUscite);
    QDockWidget* dock = docks_[3];
    dock->setWidget(controller_);
    // At once, not at the next turn of the event loop: it is in sight now.
    if (!dock->isHidden())
        controller_->show();
    QList<QWidget*> chain{totals_->tabChain().constLast()};
    chain << controller_->tabChain();
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void Form4::restoreArrangement()
{
    const QByteArray state = programSettings()->value(QLatin1String(arrangementKey)).toByteArray();
    if (!state.isEmpty() && restoreState(state, arrangementVersion))
        return;
    // On a tall screen the panels below get a third of the window; on a
    // small one the table keeps what they leave.
    QMetaObject::invokeMethod(this, [this] {
        if (height() > 800)
            resizeDocks({docks_[0], docks_[1]}, {height() * 3 / 10, height() * 3 / 10}, Qt::Vertical);
    }, Qt::QueuedConnection);
}

void Form4::saveArrangement() const
{
    programSettings()->setValue(QLatin1String(arrangementKey), saveState(arrangementVersion));
}

// Room for the whole table of the example scene, as far as the screen has
// it, its frame and title bar included.
QSize Form4::sizeHint() const
{
    QSize size = startSize.expandedTo(minimumSizeHint());
    if (const QScreen* s = screen())
        size = size.boundedTo(s->availableSize() - QSize(48, 64));
    return size;
}

void Form4::setDialogs(Dialogs dialogs) { dialogs_ = std::move(dialogs); }

void Form4::updateCaption()
{
    const QString title = QString::fromUtf8(caption);
    const QString path = filePath();
    setWindowTitle(path.isEmpty() ? title + QStringLiteral("[*]")
                                  : QStringLiteral("%1[*] — %2").arg(QFileInfo(path).fileName(), title));
    setWindowModified(isModified());
}

void Form4::updateCommands()
{
    const int row = selectedGroup();
    const int rows = int(plan().groups.size());
    const bool room = plan().groups.size() < maxGroups;
    actions_.aggiungi->setEnabled(room);
    partsMenu_->setEnabled(room);
    actions_.duplica->setEnabled(room && row >= 0);
    actions_.rimuovi->setEnabled(row >= 0);
    actions_.su->setEnabled(row > 0);
    actions_.giu->setEnabled(row >= 0 && row + 1 < rows);
    actions_.proponi->setEnabled(row >= 0);
}

int Form4::selectedGroup() const { return groups_->selectedGroup(); }

// What a command did, in the status bar, told at once to screen readers too.
void Form4::report(const QString& text)
{
    lblEsito->setText(text);
    lblEsito->setAccessibleName(text);
    QAccessibleEvent alert(lblEsito, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void Form4::commitEdits()
{
    detail_->commit();
    supply_->commit();
    groups_->commit();
    if (controller_)
        controller_->commit();
}

void Form4::addGroup(const Group& group, const QString& what)
{
    const int row = selectedGroup() < 0 ? int(plan().groups.size()) : selectedGroup() + 1;
    Group added = group;
    if (added.name.empty())
        added.name = QStringLiteral("Gruppo %1").arg(plan().groups.size() + 1).toStdString();
    document_->addGroup(row, added, what);
    groups_->selectGroup(row);
    groups_->table()->setFocus();
}

// The copy keeps every figure, its cycle and its wire; its name says it is
// the second.
void Form4::duplicateGroup()
{
    const int row = selectedGroup();
    if (row < 0)
        return;
    commitEdits();
    Group copy = plan().groups[std::size_t(row)];
    copy.name = heldTo(qtext(copy.name) + QStringLiteral(" (2)"), maxNameBytes).toStdString();
    document_->addGroup(row + 1, copy, QStringLiteral("Duplica gruppo"));
    groups_->selectGroup(row + 1);
}

void Form4::removeGroup()
{
    const int row = selectedGroup();
    document_->removeGroup(row);
    groups_->selectGroup(std::min(row, int(plan().groups.size()) - 1));
}

void Form4::moveGroup(int step)
{
    const int row = selectedGroup();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= int(plan().groups.size()))
        return;
    document_->moveGroup(row, to);
    groups_->selectGroup(to);
}

void Form4::proposeWiring()
{
    const int row = selectedGroup();
    if (row < 0)
        return;
    const auto proposal = proposedPerString(plan().supply, plan().groups[std::size_t(row)]);
    if (!proposal) {
        QApplication::beep();
        return;
    }
    document_->editText(PlanField::GroupPerString, row, QString::number(*proposal));
}

void Form4::openShoppingList()
{
    if (!shoppingListWindow) {
        shoppingListWindow = new ShoppingListWindow(document_);
        placeAsideWhenFirstShown(shoppingListWindow, this);
    }
    showInFront(shoppingListWindow);
}

// Beside the window, and not modal: the table and the totals follow each
// edit. Annulla and Ripeti work in it as in the window.
void Form4::openPhases()
{
    if (!phasesDialog) {
        phasesDialog = new PhasesDialog(document_, this);
        phasesDialog->setAttribute(Qt::WA_DeleteOnClose);
        phasesDialog->addAction(actions_.annulla);
        phasesDialog->addAction(actions_.ripeti);
    }
    showInFront(phasesDialog);
}

// Beside the window, which it follows edit by edit.
void Form4::openPreview()
{
    if (!previewWindow) {
        previewWindow = new PreviewWindow(document_, this);
        previewWindow->setAttribute(Qt::WA_DeleteOnClose);
        previewWindow->addAction(actions_.annulla);
        previewWindow->addAction(actions_.ripeti);
        placeAsideWhenFirstShown(previewWindow, this);
    }
    showInFront(previewWindow);
}

// The calculator has no task-bar entry; this brings it back from behind.
void Form4::showCalculator()
{
    if (QWidget* calculator = calculatorWindow())
        showInFront(calculator);
    else
        QApplication::beep();
}

bool Form4::maybeSave()
{
    commitEdits();
    if (!isModified())
        return true;
    const QString which = filePath().isEmpty() ? QStringLiteral("al progetto")
                                               : QStringLiteral("a «%1»").arg(QFileInfo(filePath()).fileName());
    switch (dialogs_.askToSave(this, QStringLiteral("Le modifiche %1 non sono salvate. Salvarle?").arg(which))) {
    case QMessageBox::Save: return save();
    case QMessageBox::Discard: return true;
    default: return false;
    }
}

void Form4::closeEvent(QCloseEvent* event)
{
    if (maybeSave()) {
        saveArrangement();
        event->accept();
    } else {
        event->ignore();
    }
}

void Form4::newPlan()
{
    if (!maybeSave())
        return;
    document_->reset(Plan{});
    report(QString());
}

void Form4::openPlan()
{
    if (!maybeSave())
        return;
    if (const QString path = dialogs_.openPath(this); !path.isEmpty())
        openFile(path);
}

// Without a file of its own, so that Salva asks where: the copy installed
// with the program is never written over.
void Form4::openExample()
{
    if (!maybeSave())
        return;
    QFile file(QString::fromLatin1(exampleResource));
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    PlanParse parsed = parsePlan(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!parsed.plan) {
        dialogs_.warn(this, QStringLiteral("L'esempio non si può aprire: %1").arg(qtext(parsed.error)));
        return;
    }
    document_->reset(*parsed.plan);
    report(QStringLiteral("Aperto l'esempio: è un progetto senza nome, «Salva» chiede dove tenerlo."));
}

// A file that is gone leaves the list at once, without a question about the
// plan on screen, which stays.
void Form4::openRecent(const QString& path)
{
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path) && !readPlanFile(path).plan) {
        forgetPlan(*programSettings(), path);
        showRecentPlans();
        dialogs_.warn(this, QStringLiteral("Il progetto «%1» non c'è più: è stato tolto dall'elenco dei recenti.")
                                .arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (maybeSave())
        openFile(path);
}

bool Form4::openFile(const QString& path)
{
    commitEdits();
    PlanFileRead read = readPlanFile(path);
    if (!read.plan) {
        dialogs_.warn(this, read.error);
        return false;
    }
    document_->reset(std::move(*read.plan), path, read.stamp);
    rememberFile(path, true);
    // What the status bar said belongs to the plan that was on screen.
    report(QStringLiteral("Aperto «%1».").arg(QDir::toNativeSeparators(filePath())));
    if (!read.notices.isEmpty())
        dialogs_.warn(this, read.notices.join(QLatin1Char('\n')));
    return true;
}

bool Form4::save()
{
    commitEdits();
    if (filePath().isEmpty())
        return saveAs();
    // Another window or program may have written the file since.
    if (const DiskChange change = diskChange(filePath(), document_->fileStamp()); change != DiskChange::None) {
        const auto choice = dialogs_.askOverwrite ? dialogs_.askOverwrite(this, diskChangeQuestion(filePath(), change))
                                                  : OverwriteChoice::Cancel;
        if (choice == OverwriteChoice::SaveElsewhere)
            return saveAs();
        if (choice != OverwriteChoice::Overwrite)
            return false;
    }
    return saveTo(filePath());
}

bool Form4::saveAs()
{
    commitEdits();
    const QString suggested =
        filePath().isEmpty() ? QStringLiteral("presepio") + qtext(planFileExtension) : filePath();
    const QString chosen = dialogs_.savePath(this, suggested, false);
    return !chosen.isEmpty() && saveTo(withPlanExtension(chosen));
}

bool Form4::saveTo(const QString& path)
{
    const PlanFileWrite written = savePlanFile(path, plan());
    if (!written.error.isEmpty()) {
        dialogs_.warn(this, written.error);
        return false;
    }
    document_->markSaved(path, written.stamp);
    rememberFile(filePath(), true);
    const QString saved = QStringLiteral("Progetto salvato in «%1».").arg(QDir::toNativeSeparators(filePath()));
    report(written.note.isEmpty() ? saved : saved + QLatin1Char(' ') + written.note);
    return true;
}

void Form4::print()
{
    commitEdits();
    const QString docName =
        filePath().isEmpty() ? QString::fromUtf8(caption) : QFileInfo(filePath()).completeBaseName();
    const auto printed =
        printPlanAsked(this, docName, plan(), result(), document_->shoppingList(), document_->decimalSeparator(),
                       pageLabel(filePath()), document_->drawerChoices());
    if (printed && !*printed)
        dialogs_.warn(this, QStringLiteral("La stampa non è riuscita."));
    else if (printed)
        report(QStringLiteral("Progetto mandato in stampa."));
}

// Beside the plan's file and of the same name, or where the dialogs start.
void Form4::savePdf()
{
    commitEdits();
    const QString suggested =
        filePath().isEmpty()
            ? QStringLiteral("presepio.pdf")
            : QFileInfo(filePath()).dir().filePath(QFileInfo(filePath()).completeBaseName() + ".pdf");
    const QString path = withExtension(dialogs_.savePath(this, suggested, true), QStringLiteral(".pdf"));
    if (path.isEmpty())
        return;
    if (const QString error = savePlanPdf(path, plan(), result(), document_->shoppingList(),
                                          document_->decimalSeparator(), pageLabel(filePath()),
                                          document_->drawerChoices());
        !error.isEmpty()) {
        dialogs_.warn(this, error);
        return;
    }
    rememberFile(path, false);
    report(QStringLiteral("PDF salvato in «%1».").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

// Every group the board drives gets its pin and its driver, as one step of
// the history; a plan that needs more pins than the board has is told so,
// with the board that would do, and nothing changes.
void Form4::proposeBoardOutputs()
{
    commitEdits();
    const controller::ControllerInput input = controller::controllerInput(plan(), result());
    const controller::OutputProposal proposal = controller::proposeOutputs(input);
    if (!proposal.fits) {
        dialogs_.warn(this, QString::fromStdString(proposal.text));
        return;
    }
    // Nothing to change is no step of the history.
    bool changes = false;
    for (std::size_t i = 0; i < input.groups.size(); ++i) {
        const Group& group = plan().groups[std::size_t(input.groups[i].planGroup)];
        changes = changes || group.output != proposal.pins[i] || group.output2 != proposal.pins2[i] ||
                  group.outputLimit != proposal.drivers[i];
    }
    if (!changes) {
        report(QString::fromStdString(proposal.text));
        return;
    }
    QUndoStack* undo = document_->undoStack();
    undo->beginMacro(QStringLiteral("Proponi uscite"));
    for (std::size_t i = 0; i < input.groups.size(); ++i) {
        const int row = input.groups[i].planGroup;
        const Group& group = plan().groups[std::size_t(row)];
        if (group.output != proposal.pins[i])
            document_->editText(PlanField::GroupOutput, row, QString::fromStdString(proposal.pins[i]));
        if (group.output2 != proposal.pins2[i])
            document_->editText(PlanField::GroupOutput2, row, QString::fromStdString(proposal.pins2[i]));
        if (group.outputLimit != proposal.drivers[i])
            document_->editText(PlanField::GroupLimitName, row,
                                QString::fromUtf8(outputLimitInfo(proposal.drivers[i]).name.data(),
                                                  qsizetype(outputLimitInfo(proposal.drivers[i]).name.size())));
    }
    undo->endMacro();
    report(QString::fromStdString(proposal.text));
}

// Beside the plan's file, named after it, or where the dialogs start.
void Form4::exportSketch()
{
    commitEdits();
    const QString start = filePath().isEmpty() ? startFolder(document_) : QFileInfo(filePath()).absolutePath();
    const QString folder =
        dialogs_.sketchFolder
            ? dialogs_.sketchFolder(this, start)
            : QFileDialog::getExistingDirectory(this, QStringLiteral("Esporta sketch Arduino: dove scrivere la sua cartella"),
                                                start);
    if (folder.isEmpty())
        return;
    const SketchSaved saved = saveSketch(folder, plan(), result(), document_->decimalSeparator(),
                                         filePath().isEmpty() ? QString() : QFileInfo(filePath()).completeBaseName());
    if (!saved.error.isEmpty()) {
        dialogs_.warn(this, saved.error);
        return;
    }
    report(QStringLiteral("Sketch scritto in «%1».").arg(QDir::toNativeSeparators(saved.path)));
}
