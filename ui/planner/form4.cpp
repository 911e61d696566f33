#include "ui/planner/form4.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include "core/planner/plan_file.h"
#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"
#include "ui/planner/actionbutton.h"
#include "ui/planner/controllertable.h"
#include "ui/planner/cyclechart.h"
#include "ui/planner/eveningchart.h"
#include "ui/planner/groupdelegate.h"
#include "ui/planner/groupform.h"
#include "ui/planner/groupheader.h"
#include "ui/planner/phasesdialog.h"
#include "ui/planner/planfile.h"
#include "ui/planner/planmodel.h"
#include "ui/planner/plannerhelp.h"
#include "ui/planner/planpage.h"
#include "ui/planner/recentplans.h"
#include "ui/planner/schematic.h"
#include "ui/planner/shoppinglistwindow.h"
#include "ui/shared/captionframe.h"
#include "ui/shared/controls.h"
#include "ui/shared/geometry.h"
#include "ui/shared/utf8.h"

namespace {

constexpr const char* caption = "Progetto del presepio";
// Room for the table of the example scene and the selected group's details;
// a smaller screen gets what it has (see Form4::sizeHint).
constexpr QSize startSize(1400, 760);

constexpr Control label(const char* name, Slot slot, const char* text)
{
    return {.kind = Kind::Label, .name = name, .place = slot, .text = text,
            .alignment = Qt::AlignRight | Qt::AlignVCenter};
}

constexpr Control input(const char* name, Slot slot, const char* spokenName, const char* description = nullptr)
{
    return {.kind = Kind::LineEdit, .name = name, .place = slot,
            .alignment = Qt::AlignRight | Qt::AlignVCenter, .spokenName = spokenName,
            .description = description};
}

constexpr Control total(const char* name, Slot slot, const char* spokenName)
{
    return {.kind = Kind::LineEdit, .name = name, .place = slot, .alignment = Qt::AlignCenter,
            .readOnly = true, .spokenName = spokenName};
}

constexpr Control button(const char* name, Slot slot, const char* text, const char* spokenName,
                         const char* description)
{
    return {.kind = Kind::Button, .name = name, .place = slot, .text = text, .spokenName = spokenName,
            .description = description};
}

// A notice reads as its own text; what it is about is its description (see
// showNotice).
constexpr Control note(const char* name, Slot slot, const char* about)
{
    return {.kind = Kind::Label, .name = name, .place = slot,
            .alignment = Qt::AlignLeft | Qt::AlignVCenter, .description = about, .fit = Fit::Wrap};
}

// In the central widget's grid, one column: the three frames.
constexpr Control frames[] = {
    {.kind = Kind::Frame, .name = "frmAlimentazione", .place = Slot{0, 0}, .text = "Alimentazione"},
    {.kind = Kind::Frame, .name = "frmGruppi", .place = Slot{1, 0}, .text = "Gruppi di luci"},
    {.kind = Kind::Frame, .name = "frmTotali", .place = Slot{2, 0}, .text = "Totali"},
};

// The rating shows for the kinds that have one (adapters, a transformer),
// the capacity and the evening for a battery or a power bank; the rating and
// the capacity share their cells. The cells of a battery follow them. The
// kinds are supplyKinds(), in its order.
constexpr Control supplyControls[] = {
    label("lblTipo", {0, 0}, "Tip&o:"),
    {.kind = Kind::ComboBox, .name = "cmbTipo", .place = Slot{0, 1}, .readOnly = true,
     .spokenName = "Tipo di alimentazione"},
    label("lblModello", {0, 2}, "&Modello:"),
    {.kind = Kind::ComboBox, .name = "cmbModello", .place = Slot{0, 3}, .readOnly = true,
     .spokenName = "Modello di alimentazione", .description = "Altro: la tensione scritta a mano"},
    label("lblTensione", {0, 4}, "Tensione (&V):"),
    input("txtTensione", {0, 5}, "Tensione di alimentazione, in volt"),
    label("lblCorrenteNominale", {0, 6}, "Corrente nominal&e (mA):"),
    input("txtCorrenteNominale", {0, 7}, "Corrente nominale dell'alimentatore, in milliampere",
          "Facoltativa: quella scritta sull'alimentatore"),
    label("lblCapacita", {0, 6}, "Capacità (mA&h):"),
    input("txtCapacita", {0, 7}, "Capacità della batteria, in milliampere ora"),
    label("lblOre", {0, 8}, "Ore per s&era:"),
    input("txtOre", {0, 9}, "Ore di luce per sera"),
    label("lblPile", {0, 10}, "Pile:"),
    {.kind = Kind::ComboBox, .name = "cmbPile", .place = Slot{0, 11}, .readOnly = true,
     .spokenName = "Pile della batteria", .description = "Danno la tensione da nuove a scariche e la durata"},
    note("lblAvvisoAlimentazione", {2, 0, 1, 13}, "Avviso sull'alimentazione"),
};
constexpr int supplyColumns = 13;

// Below the supply, on a line of their own: a lower voltage made from it
// for some groups. The efficiency is a step-down module's.
constexpr Control railControls[] = {
    label("lblRamo2", {0, 0}, "Seconda linea:"),
    {.kind = Kind::ComboBox, .name = "cmbRamo", .place = Slot{0, 1}, .readOnly = true,
     .spokenName = "Seconda linea", .description = "Una tensione più bassa fatta dall'alimentazione per alcuni gruppi"},
    label("lblTensioneRamo", {0, 2}, "Tensione della linea (V):"),
    input("txtTensioneRamo", {0, 3}, "Tensione della seconda linea, in volt"),
    label("lblRendimentoRamo", {0, 4}, "Rendimento (%):"),
    input("txtRendimentoRamo", {0, 5}, "Rendimento del modulo step-down, per cento"),
    label("lblCaduta", {0, 6}, "Caduta massima nei fili (%):"),
    input("txtCaduta", {0, 7}, "Caduta massima nei fili, per cento della tensione",
          "La sezione proposta per il filo di ogni gruppo resta entro questa caduta"),
    note("lblIntervallo", {0, 8}, "La tensione vera dell'alimentazione"),
};

// Each runs the action of the same name after "cmd" (see createActions).
constexpr Control groupCommands[] = {
    button("cmdAggiungi", {0, 0}, "Agg&iungi gruppo", "Aggiungi un gruppo", "Un gruppo nuovo sotto quello scelto"),
    button("cmdRimuovi", {0, 1}, "&Rimuovi", "Rimuovi il gruppo", "Toglie il gruppo scelto"),
    button("cmdSu", {0, 2}, "S&u", "Sposta il gruppo su", "Ctrl+Freccia su"),
    button("cmdGiu", {0, 3}, "&Giù", "Sposta il gruppo giù", "Ctrl+Freccia giù"),
    button("cmdProponi", {0, 4}, "&Proponi collegamento", "Proponi il collegamento",
           "I LED per stringa più adatti a questa alimentazione"),
    button("cmdLista", {0, 6}, "&Lista della spesa", "Lista della spesa", "Resistenze, LED e alimentazione da comprare"),
};

constexpr Control totalControls[] = {
    label("lblCorrenteTotale", {0, 0}, "Corrente assorbita:"),
    total("txtCorrenteTotale", {0, 1}, "Corrente assorbita dall'alimentazione"),
    label("lblPotenzaTotale", {0, 2}, "Potenza assorbita:"),
    total("txtPotenzaTotale", {0, 3}, "Potenza assorbita dall'alimentazione"),
    label("lblPotenzaLed", {0, 4}, "Potenza ai LED:"),
    total("txtPotenzaLed", {0, 5}, "Potenza che arriva ai LED"),
    label("lblRendimento", {0, 6}, "Rendimento:"),
    total("txtRendimento", {0, 7}, "Rendimento"),
    note("lblFasi", {1, 0, 1, 9}, "Corrente e potenza per fase"),
    note("lblPeggiore", {2, 0, 1, 9}, "La fase più pesante"),
    note("lblVerdetto", {3, 0, 1, 9}, "Giudizio sull'alimentazione e fusibile generale"),
    note("lblSpegnimento", {4, 0, 1, 9}, "Avviso: il power bank si spegne da solo"),
    note("lblRamo", {5, 0, 1, 9}, "La seconda linea"),
    note("lblNota", {6, 0, 1, 9}, "Nota sulla stima"),
};
constexpr int totalRows = 7;

// Labels that lead to the box beside them with their mnemonic.
constexpr std::pair<const char*, const char*> buddies[] = {
    {"lblTipo", "cmbTipo"},
    {"lblModello", "cmbModello"},
    {"lblTensione", "txtTensione"},
    {"lblCorrenteNominale", "txtCorrenteNominale"},
    {"lblCapacita", "txtCapacita"},
    {"lblOre", "txtOre"},
};

// The menus and the tool bar, by the actions' names; nullptr is a separator.
struct Menu {
    const char* title;
    std::initializer_list<const char*> actions;
};
// Only File has a letter of its own: every other letter of these titles is
// already the Alt key of a command or a box.
const Menu menus[] = {
    {"&File", {"actNuovo", "actApri", "actEsempio", nullptr, "actSalva", "actSalvaConNome", nullptr, "actStampa",
               "actSalvaPdf", nullptr, "actRecente1", "actRecente2", "actRecente3", "actRecente4", "actRecente5",
               "actRecente6", "actRecente7", "actRecente8", "actSvuotaRecenti", nullptr, "actChiudi"}},
    {"Modifica", {"actAnnulla", "actRipeti", nullptr, "actAggiungi", "actRimuovi", "actSu", "actGiu", "actProponi",
                  nullptr, "actFasi"}},
    {"Finestra", {"actLista", "actControllore", "actCalcolatrice"}},
    {"Aiuto", {"actGuida"}},
};
const std::initializer_list<const char*> toolBarActions = {
    "actNuovo", "actApri", "actSalva", nullptr, "actStampa", "actSalvaPdf", nullptr, "actAnnulla", "actRipeti",
    nullptr, "actCalcolatrice"};

// Columns of the model the table leaves out, so that the inputs, the
// resistor to buy and the notices fit a small screen; the selected group's
// details below the table show them.
constexpr int detailOnlyColumns[] = {PlanModel::Esatta, PlanModel::CorrenteReale, PlanModel::PotenzaReale};

// Columns held narrower than the others when they are fitted, so that the
// first notice still shows on a 1280-pixel screen: their texts are whole in
// the details below the table. In average characters.
constexpr std::pair<int, int> narrowColumns[] = {{PlanModel::Stringhe, 17}, {PlanModel::AllaSera, 17}};
constexpr int widestColumn = 24;

// Room for a capacity's five digits and a little more: the supply's two
// lines hold every box of a battery on a rail at 1280 pixels.
int numberBoxWidth(const QWidget* box) { return box->fontMetrics().averageCharWidth() * 8 + 16; }

QGridLayout* gridOf(QWidget* container)
{
    auto* grid = new QGridLayout(container);
    if (qobject_cast<CaptionFrame*>(container)) {
        const int top = QFontMetrics(container->font()).height() + 4;
        grid->setContentsMargins(10, top, 10, 10);
    }
    return grid;
}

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

// A box shows what the plan holds without counting as an edit, and keeps
// the cursor where the user is typing.
void showText(QLineEdit* box, std::string_view value)
{
    const QString shown = qtext(value);
    if (box->text() != shown)
        box->setText(shown);
}

// A notice is read by screen readers as what it says.
void showNotice(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setAccessibleName(text);
    label->setVisible(!text.isEmpty());
}

// What a group does at the supply's ends, through its wire and behind its
// fuse, a line each, for the details below the table.
QStringList eveningLines(const GroupResult& g)
{
    QStringList lines;
    if (!g.rangeText.empty())
        lines << QStringLiteral("Alla sera: %1").arg(qtext(g.rangeText));
    if (g.wire.present && !g.wire.text.empty())
        lines << QStringLiteral("Filo: ") + qtext(g.wire.text);
    if (g.wire.present && !g.wire.proposedText.empty())
        lines << QStringLiteral("Sezione proposta: %1").arg(qtext(g.wire.proposedText));
    if (!g.fuse.text.empty())
        lines << qtext(g.fuse.text);
    return lines;
}

QString sentences(std::string_view first, const std::vector<std::string>& more)
{
    QStringList all;
    if (!first.empty())
        all << qtext(first);
    for (const std::string& s : more)
        all << qtext(s);
    return all.join(QLatin1Char(' '));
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
    : QMainWindow(parent, Qt::Window), document_(new PlanDocument(QLocale().decimalPoint(), this)),
      dialogs_(standardDialogs(document_))
{
    setObjectName("Form4");
    setAttribute(Qt::WA_DeleteOnClose);

    createFrames();
    createSupply();
    createRail();
    createGroups();
    createDetail();
    createTotals();
    createActions();
    createRecentActions();
    createMenus();
    createToolBar();
    chainTabOrder();
    connectSupply();
    connectDocument();

    documentChanged(PlanDocument::Part::Whole, -1);
    updateCaption();
    // Beside the calculator where the screen has room, so that it stays in
    // sight; the user may move and size the planner at will afterwards.
    resize(sizeHint());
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
    model->disconnect(this);
    grdGruppi->selectionModel()->disconnect(this);
}

QAction* Form4::action(const char* name) const
{
    auto* found = findChild<QAction*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
    if (!found)
        qFatal("no action %s", name);
    return found;
}

// Every command is an action of the window, so that its keys work wherever
// the focus is in it. The commands with a button beside the table take its
// text, and its Alt key runs them at once.
void Form4::createActions()
{
    struct Command {
        const char* name;
        const char* text;  // nullptr: the text of the button "cmd" + name without "act"
        QList<QKeySequence> keys;
        bool mnemonic;     // Alt and the underlined letter run it, as they did when it was a button
        std::function<void()> run;
    };
    const Command commands[] = {
        {"actNuovo", "&Nuovo", {QKeySequence::New}, true, [this] { newPlan(); }},
        {"actApri", "&Apri…", {QKeySequence::Open}, true, [this] { openPlan(); }},
        {"actEsempio", "Apri l'&esempio", {}, false, [this] { openExample(); }},
        {"actSalva", "&Salva", {QKeySequence::Save}, true, [this] { save(); }},
        {"actSalvaConNome", "Salva &con nome…",
         // Desktops without a key theme bind no standard key to Save As.
         {QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, true, [this] { saveAs(); }},
        {"actStampa", "S&tampa…", {QKeySequence::Print}, true, [this] { print(); }},
        {"actSalvaPdf", "Salva P&DF…", {}, true, [this] { savePdf(); }},
        {"actSvuotaRecenti", "S&vuota l'elenco", {}, false, [this] { clearRecent(); }},
        {"actChiudi", "C&hiudi", {QKeySequence::Close}, false, [this] { close(); }},
        {"actAggiungi", nullptr, {}, true, [this] { addGroup(); }},
        {"actRimuovi", nullptr, {}, true, [this] { removeGroup(); }},
        {"actSu", nullptr, {QKeySequence(Qt::CTRL | Qt::Key_Up)}, true, [this] { moveGroup(-1); }},
        {"actGiu", nullptr, {QKeySequence(Qt::CTRL | Qt::Key_Down)}, true, [this] { moveGroup(1); }},
        {"actProponi", nullptr, {}, true, [this] { proposeWiring(); }},
        {"actLista", nullptr, {}, true, [this] { openShoppingList(); }},
        {"actFasi", "&Fasi del ciclo…", {}, false, [this] { openPhases(); }},
        {"actControllore", "&Tabella del controllore", {}, false, [this] { showControllerTable(); }},
        {"actCalcolatrice", "&Calcolatrice", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, false,
         [this] { showCalculator(); }},
        {"actGuida", "&Guida del progetto", {QKeySequence::HelpContents}, false, [this] { PlannerHelp::showFor(this); }},
    };
    for (const Command& c : commands) {
        auto* a = new QAction(this);
        a->setObjectName(c.name);
        QList<QKeySequence> keys;
        for (const QKeySequence& k : c.keys)
            if (!k.isEmpty() && !keys.contains(k))
                keys << k;
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, c.run);
        addAction(a);
        QPushButton* runner = nullptr;
        if (!c.text) {
            runner = built<QPushButton>(frmGruppi, QStringLiteral("cmd") + QString::fromUtf8(c.name + 3));
            a->setText(runner->text());
            a->setToolTip(runner->accessibleDescription());
        } else {
            a->setText(QString::fromUtf8(c.text));
        }
        if (runner)
            runActionFrom(runner, a);
        else if (c.mnemonic)
            addMnemonicKey(a);
    }

    QUndoStack* undo = document_->undoStack();
    QAction* annulla = undo->createUndoAction(this, QStringLiteral("Annulla"));
    annulla->setObjectName("actAnnulla");
    annulla->setShortcuts(QKeySequence::Undo);
    QAction* ripeti = undo->createRedoAction(this, QStringLiteral("Ripeti"));
    ripeti->setObjectName("actRipeti");
    ripeti->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction* a : {annulla, ripeti}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
}

// The recent plans' entries of the File menu, filled from the settings
// each time the menu opens: another planner window may have changed them.
void Form4::createRecentActions()
{
    for (int i = 0; i < maxRecentPlans; ++i) {
        auto* a = new QAction(this);
        a->setObjectName(QStringLiteral("actRecente%1").arg(i + 1));
        connect(a, &QAction::triggered, this, [this, a] { openRecent(a->data().toString()); });
        addAction(a);
    }
    action("actSvuotaRecenti")->setStatusTip(QStringLiteral("Toglie tutti i progetti dall'elenco dei recenti"));
    action("actEsempio")->setStatusTip(
        QStringLiteral("Una scena di otto gruppi su un alimentatore da 12 V; si apre senza nome"));
    showRecentPlans();
}

void Form4::createMenus()
{
    for (const Menu& m : menus) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.title));
        for (const char* name : m.actions) {
            if (name)
                menu->addAction(action(name));
            else
                menu->addSeparator();
        }
        if (menu->actions().contains(action("actSvuotaRecenti")))
            connect(menu, &QMenu::aboutToShow, this, &Form4::showRecentPlans);
    }
}

void Form4::showRecentPlans()
{
    const QStringList plans = recentPlans(*programSettings());
    for (int i = 0; i < maxRecentPlans; ++i) {
        QAction* a = action(QStringLiteral("actRecente%1").arg(i + 1).toUtf8().constData());
        const bool used = i < plans.size();
        a->setVisible(used);
        a->setData(used ? plans[i] : QString());
        a->setText(used ? recentPlanText(i, plans[i]) : QString());
        a->setStatusTip(used ? QDir::toNativeSeparators(plans[i]) : QString());
    }
    action("actSvuotaRecenti")->setVisible(!plans.isEmpty());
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
    for (const char* name : toolBarActions) {
        if (name)
            bar->addAction(action(name));
        else
            bar->addSeparator();
    }
}

void Form4::createFrames()
{
    auto* central = new QWidget(this);
    central->setObjectName("centrale");
    setCentralWidget(central);
    auto* grid = new QGridLayout(central);
    build(frames, central);
    frmAlimentazione = built<CaptionFrame>(central, "frmAlimentazione");
    frmGruppi = built<CaptionFrame>(central, "frmGruppi");
    frmTotali = built<CaptionFrame>(central, "frmTotali");
    grid->setRowStretch(1, 1);

    auto* esito = new QLabel(this);
    esito->setObjectName("lblEsito");
    esito->setAccessibleDescription(QStringLiteral("Esito dell'ultimo comando"));
    statusBar()->addWidget(esito, 1);
}

void Form4::createSupply()
{
    auto* grid = gridOf(frmAlimentazione);
    build(supplyControls, frmAlimentazione);
    grid->setColumnStretch(supplyColumns - 1, 1);
    grid->setRowMinimumHeight(1, 0);
    cmbTipo = built<QComboBox>(frmAlimentazione, "cmbTipo");
    cmbPile = built<QComboBox>(frmAlimentazione, "cmbPile");
    lblPile = built<QLabel>(frmAlimentazione, "lblPile");
    lblPile->setBuddy(cmbPile);
    lblTensione = built<QLabel>(frmAlimentazione, "lblTensione");
    for (const SupplyKindInfo& k : supplyKinds())
        cmbTipo->addItem(qtext(k.name));
    for (const ChemistryInfo& c : chemistries())
        cmbPile->addItem(qtext(c.name));
    cmbModello = built<QComboBox>(frmAlimentazione, "cmbModello");
    txtTensione = built<QLineEdit>(frmAlimentazione, "txtTensione");
    txtCorrenteNominale = built<QLineEdit>(frmAlimentazione, "txtCorrenteNominale");
    txtCapacita = built<QLineEdit>(frmAlimentazione, "txtCapacita");
    txtOre = built<QLineEdit>(frmAlimentazione, "txtOre");
    lblCorrenteNominale = built<QLabel>(frmAlimentazione, "lblCorrenteNominale");
    lblCapacita = built<QLabel>(frmAlimentazione, "lblCapacita");
    lblOre = built<QLabel>(frmAlimentazione, "lblOre");
    lblAvvisoAlimentazione = built<QLabel>(frmAlimentazione, "lblAvvisoAlimentazione");

    const std::string sep = document_->decimalSeparator().toStdString();
    for (const SupplyPreset& preset : supplyPresets())
        cmbModello->addItem(qtext(supplyPresetLabel(preset, sep)));
    cmbModello->addItem(QStringLiteral("Altro"));
    for (const auto& [name, buddy] : buddies)
        built<QLabel>(frmAlimentazione, name)->setBuddy(built<QWidget>(frmAlimentazione, buddy));
    for (QLineEdit* box : {txtTensione, txtCorrenteNominale, txtCapacita, txtOre}) {
        box->setMaxLength(int(maxTextBytes));
        box->setMaximumWidth(numberBoxWidth(box));
        // Undo in a box is the plan's undo, so that the box and the plan
        // never disagree about what was typed (see eventFilter).
        box->installEventFilter(this);
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& at) {
            QMenu* menu = box->createStandardContextMenu();
            menu->setAttribute(Qt::WA_DeleteOnClose);
            for (QAction* own : menu->actions()) {
                const QString name = own->objectName();
                if (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo")) {
                    menu->insertAction(own, action(name == QLatin1String("edit-undo") ? "actAnnulla" : "actRipeti"));
                    menu->removeAction(own);
                }
            }
            menu->popup(box->mapToGlobal(at));
        });
    }
    txtCorrenteNominale->setPlaceholderText(QStringLiteral("non nota"));
}

void Form4::createRail()
{
    auto* panel = new QWidget(frmAlimentazione);
    panel->setObjectName("pnlRamo");
    auto* grid = gridOf(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    build(railControls, panel);
    grid->setColumnStretch(8, 1);
    static_cast<QGridLayout*>(frmAlimentazione->layout())->addWidget(panel, 1, 0, 1, supplyColumns);
    cmbRamo = built<QComboBox>(panel, "cmbRamo");
    txtTensioneRamo = built<QLineEdit>(panel, "txtTensioneRamo");
    txtRendimentoRamo = built<QLineEdit>(panel, "txtRendimentoRamo");
    lblTensioneRamo = built<QLabel>(panel, "lblTensioneRamo");
    lblRendimentoRamo = built<QLabel>(panel, "lblRendimentoRamo");
    txtCaduta = built<QLineEdit>(panel, "txtCaduta");
    lblIntervallo = built<QLabel>(panel, "lblIntervallo");
    built<QLabel>(panel, "lblCaduta")->setBuddy(txtCaduta);
    built<QLabel>(panel, "lblRamo2")->setBuddy(cmbRamo);
    lblTensioneRamo->setBuddy(txtTensioneRamo);
    lblRendimentoRamo->setBuddy(txtRendimentoRamo);
    for (const RailKindInfo& k : railKinds())
        cmbRamo->addItem(qtext(k.name));
    for (QLineEdit* box : {txtTensioneRamo, txtRendimentoRamo, txtCaduta}) {
        box->setMaxLength(int(maxTextBytes));
        box->setMaximumWidth(numberBoxWidth(box));
        box->installEventFilter(this);
    }
}

bool Form4::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeyCombination pressed = key->keyCombination();
        for (const char* name : {"actAnnulla", "actRipeti"})
            for (const QKeySequence& k : action(name)->shortcuts())
                if (k.count() == 1 && k[0] == pressed) {
                    action(name)->trigger();
                    return true;
                }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form4::createGroups()
{
    auto* grid = gridOf(frmGruppi);
    build(groupCommands, frmGruppi);
    grid->setColumnStretch(5, 1);

    model = new PlanModel(document_, this);
    splGruppi = new QSplitter(Qt::Vertical, frmGruppi);
    splGruppi->setObjectName("splGruppi");
    splGruppi->setChildrenCollapsible(false);
    grdGruppi = new QTableView(splGruppi);
    grdGruppi->setObjectName("grdGruppi");
    grdGruppi->setHorizontalHeader(new GroupHeader(grdGruppi));
    grdGruppi->setAccessibleName(QStringLiteral("Gruppi di luci"));
    grdGruppi->setAccessibleDescription(
        QStringLiteral("Una riga per gruppo; F2 o un tasto per scrivere in una cella, Invio per confermare"));
    // The columns are fitted to their contents when a plan is opened or
    // begun, and then keep their widths while the user edits: a column that
    // moved under the pointer would take a click meant for its neighbour.
    // The notices take the rest of the width.
    grdGruppi->horizontalHeader()->setStretchLastSection(true);
    grdGruppi->horizontalHeader()->setMinimumSectionSize(40);
    // Sizes are given before the model makes the sections: the notices'
    // column starts at its least and only stretches.
    grdGruppi->horizontalHeader()->setDefaultSectionSize(40);
    // Rows as tall as a line of text and the bands need, so that a small
    // screen still shows most of a scene's groups.
    grdGruppi->verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 6);
    grdGruppi->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    // Columns are fitted to the rows in sight, not to all of a long plan:
    // measuring every cell of 500 groups took most of a file's opening, and
    // a longer text further down is shown whole in the details anyway.
    grdGruppi->horizontalHeader()->setResizeContentsPrecision(0);
    grdGruppi->setModel(model);
    grdGruppi->setItemDelegate(new GroupDelegate(grdGruppi));
    grdGruppi->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdGruppi->setSelectionMode(QAbstractItemView::SingleSelection);
    grdGruppi->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Tab leaves the table for the next control; the arrows move between cells.
    grdGruppi->setTabKeyNavigation(false);
    grdGruppi->setWordWrap(false);
    for (int column : detailOnlyColumns)
        grdGruppi->setColumnHidden(column, true);
    grid->addWidget(splGruppi, 1, 0, 1, 7);

    connect(grdGruppi->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                updateCommands();
                if (now.row() != before.row())
                    showDetail();
            });
}

// Below the table: the selected group's wiring and every notice in full,
// and the place of its schematic beside them.
void Form4::createDetail()
{
    tabDettaglio = new QTabWidget(splGruppi);
    tabDettaglio->setObjectName("tabDettaglio");
    tabDettaglio->setDocumentMode(true);
    tabDettaglio->findChild<QTabBar*>()->setObjectName("barDettaglio");
    auto* panel = new QWidget(tabDettaglio);
    panel->setObjectName("pnlDettaglio");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 4, 0, 0);

    auto* scroll = new QScrollArea(panel);
    scroll->setObjectName("scrDettaglio");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    lblDettaglio = new QLabel(scroll);
    lblDettaglio->setObjectName("lblDettaglio");
    lblDettaglio->setTextFormat(Qt::PlainText);  // it echoes what the user typed
    lblDettaglio->setWordWrap(true);
    lblDettaglio->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDettaglio->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    lblDettaglio->setAccessibleDescription(QStringLiteral("Il gruppo scelto e i suoi avvisi"));
    lblDettaglio->setMargin(4);
    scroll->setWidget(lblDettaglio);
    row->addWidget(scroll, 1);

    // The part's figures, the cycle and the output, beside the text.
    auto* form = new QScrollArea(panel);
    form->setObjectName("scrParte");
    form->setWidgetResizable(true);
    form->setFrameShape(QFrame::NoFrame);
    form->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form->setFocusPolicy(Qt::NoFocus);  // its boxes take the focus
    frmParte = new GroupForm(document_, form);
    form->setWidget(frmParte);
    // Its widest line, the limit's list, and room for a scroll bar it may need.
    form->setMinimumWidth(frmParte->sizeHint().width() + form->verticalScrollBar()->sizeHint().width() +
                          fontMetrics().averageCharWidth() * 4);
    row->addWidget(form, 0);

    // A group of many strings is drawn short, but a long string may still be
    // wider than the room beside the notices.
    auto* drawing = new QScrollArea(panel);
    drawing->setObjectName("scrSchema");
    drawing->setWidgetResizable(true);
    drawing->setFrameShape(QFrame::NoFrame);
    schSchema = new SchematicView(drawing);
    schSchema->setObjectName("schSchema");
    drawing->setWidget(schSchema);
    row->addWidget(drawing, 1);

    // Room for a group's wiring, its resistor, what the table leaves out and
    // two notices without scrolling, for the drawing of two strings, and
    // for the part's form whole.
    panel->setMinimumHeight(std::max(QFontMetrics(lblDettaglio->font()).lineSpacing() * 9 + 16,
                                     frmParte->sizeHint().height() + 8));
    tabDettaglio->addTab(panel, QStringLiteral("Gruppo scelto"));
    grdControllore = new ControllerView(tabDettaglio);
    tabDettaglio->addTab(grdControllore, QStringLiteral("Tabella del controllore"));
    splGruppi->addWidget(tabDettaglio);
    splGruppi->setStretchFactor(0, 3);
    splGruppi->setStretchFactor(1, 2);
}

void Form4::createTotals()
{
    auto* grid = gridOf(frmTotali);
    build(totalControls, frmTotali);
    grid->setColumnStretch(8, 1);
    txtCorrenteTotale = built<QLineEdit>(frmTotali, "txtCorrenteTotale");
    txtPotenzaTotale = built<QLineEdit>(frmTotali, "txtPotenzaTotale");
    txtPotenzaLed = built<QLineEdit>(frmTotali, "txtPotenzaLed");
    txtRendimento = built<QLineEdit>(frmTotali, "txtRendimento");
    lblVerdetto = built<QLabel>(frmTotali, "lblVerdetto");
    lblSpegnimento = built<QLabel>(frmTotali, "lblSpegnimento");
    lblNota = built<QLabel>(frmTotali, "lblNota");
    lblFasi = built<QLabel>(frmTotali, "lblFasi");
    lblPeggiore = built<QLabel>(frmTotali, "lblPeggiore");
    lblRamo = built<QLabel>(frmTotali, "lblRamo");
    // The cycle's picture and the evening's on a battery at the right of the
    // figures, as high as they are, sharing the width when both show.
    graCiclo = new CycleChart(frmTotali);
    graSera = new EveningChart(frmTotali);
    grid->addWidget(graCiclo, 0, 9, totalRows, 1);
    grid->addWidget(graSera, 0, 10, totalRows, 1);
    // The sentences wrap within the figures' width rather than claim the
    // pictures' room (see shareTotals).
    for (QLabel* sentence : {lblFasi, lblPeggiore, lblVerdetto, lblSpegnimento, lblRamo, lblNota})
        sentence->setSizePolicy(QSizePolicy::Ignored, sentence->sizePolicy().verticalPolicy());
    // As wide as the supply's number boxes: the sentences below them wrap
    // within their width, and the pictures beside them get the rest.
    for (QLineEdit* box : {txtCorrenteTotale, txtPotenzaTotale, txtPotenzaLed, txtRendimento})
        box->setMaximumWidth(numberBoxWidth(box));
    // Picked out by screen readers when they change, like the calculator's notice.
    lblVerdetto->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // A power bank that switches itself off leaves the scene dark whatever
    // the estimate beside it says: its warning stands out.
    QFont strong = lblSpegnimento->font();
    strong.setBold(true);
    lblSpegnimento->setFont(strong);
}

// Reading order: the supply, the group commands, the table, the selected
// group's details, then the totals. The menus and the tool bar are reached
// with their keys.
void Form4::chainTabOrder()
{
    std::vector<QWidget*> chain = {cmbTipo, cmbModello, txtTensione, txtCorrenteNominale, txtCapacita, txtOre,
                                   cmbPile, cmbRamo,    txtTensioneRamo, txtRendimentoRamo, txtCaduta};
    for (const Control& row : groupCommands)
        chain.push_back(built<QWidget>(frmGruppi, row.name));
    chain.push_back(grdGruppi);
    chain.push_back(tabDettaglio->findChild<QTabBar*>());
    for (QWidget* w : frmParte->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->focusPolicy() & Qt::TabFocus)
            chain.push_back(w);
    chain.push_back(grdControllore);
    for (QWidget* w : {txtCorrenteTotale, txtPotenzaTotale, txtPotenzaLed, txtRendimento})
        chain.push_back(w);
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void Form4::connectSupply()
{
    connect(cmbTipo, &QComboBox::activated, this, [this](int index) {
        const auto kinds = supplyKinds();
        if (index >= 0 && std::size_t(index) < kinds.size())
            document_->editSupplyKind(kinds[std::size_t(index)].kind);
    });
    connect(cmbPile, &QComboBox::activated, this, [this](int index) {
        const auto all = chemistries();
        if (index >= 0 && std::size_t(index) < all.size())
            document_->editSupplyChemistry(all[std::size_t(index)].chemistry);
    });
    connect(cmbModello, &QComboBox::activated, this, [this](int index) {
        const auto presets = supplyPresets();
        if (index < 0 || static_cast<std::size_t>(index) >= presets.size())
            return;  // Altro: the voltage is typed
        Supply next = plan().supply;
        const SupplyPreset& chosen = presets[static_cast<std::size_t>(index)];
        const Supply preset = presetSupply(chosen);
        next.kind = preset.kind;
        next.voltage = preset.voltage;
        if (supplyKindInfo(preset.kind).capacity)
            next.capacityMah = preset.capacityMah;
        if (supplyKindInfo(preset.kind).cells)
            next.chemistry = chosen.chemistry;
        document_->editSupply(next, QStringLiteral("Modello di alimentazione"));
    });
    const std::pair<QLineEdit*, PlanField> supplyBoxes[] = {
        {txtTensione, PlanField::SupplyVoltage},
        {txtCorrenteNominale, PlanField::SupplyRating},
        {txtCapacita, PlanField::SupplyCapacity},
        {txtOre, PlanField::EveningHours},
        {txtTensioneRamo, PlanField::RailVoltage},
        {txtRendimentoRamo, PlanField::RailEfficiency},
        {txtCaduta, PlanField::WireDrop},
    };
    connect(cmbRamo, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && std::size_t(index) < railKinds().size())
            document_->editRailKind(railKinds()[std::size_t(index)].kind);
    });
    for (const auto& [box, field] : supplyBoxes)
        connect(box, &QLineEdit::textEdited, this, [this, field = field](const QString& typed) {
            document_->editText(field, -1, heldTo(typed, maxTextBytes));
        });
}

void Form4::connectDocument()
{
    connect(document_, &PlanDocument::changed, this, &Form4::documentChanged);
    connect(document_, &PlanDocument::modifiedChanged, this, &Form4::updateCaption);
    connect(document_, &PlanDocument::filePathChanged, this, &Form4::updateCaption);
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

void Form4::documentChanged(PlanDocument::Part part, int row)
{
    using Part = PlanDocument::Part;
    if (part == Part::Group) {
        showSpan(row);
    } else {
        showSpans();
        // After a reset the table has no current row; the one the change
        // was about, or the nearest, is chosen again.
        if (part != Part::Supply && model->rowCount() > 0 && !grdGruppi->currentIndex().isValid())
            grdGruppi->setCurrentIndex(model->index(std::clamp(row, 0, model->rowCount() - 1), 0));
        if (part == Part::Whole || (part == Part::Groups && model->rowCount() == 1))
            fitColumns();
    }
    showSupply();
    showTotals();
    updateCommands();
    if (part != Part::Group || row == selectedGroup())
        showDetail();
}

// Each column as wide as its widest cell, up to a width that keeps the
// inputs, the resistor and the notices in sight; a longer text is cut in its
// cell and shown whole below the table.
void Form4::fitColumns()
{
    const int character = grdGruppi->fontMetrics().averageCharWidth();
    for (int column = 0; column < PlanModel::Avvisi; ++column) {
        if (grdGruppi->isColumnHidden(column))
            continue;
        int most = widestColumn;
        for (const auto& [narrow, width] : narrowColumns)
            if (narrow == column)
                most = width;
        grdGruppi->resizeColumnToContents(column);
        if (grdGruppi->columnWidth(column) > most * character)
            grdGruppi->setColumnWidth(column, most * character);
    }
}

void Form4::showSupply()
{
    const Plan& p = plan();
    const SupplyKindInfo& kind = supplyKindInfo(p.supply.kind);
    const bool battery = kind.cells;
    const auto kinds = supplyKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].kind == p.supply.kind)
            cmbTipo->setCurrentIndex(int(i));
    const auto all = chemistries();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].chemistry == p.supply.chemistry)
            cmbPile->setCurrentIndex(int(i));
    // A transformer's label gives volts of alternating current.
    lblTensione->setText(kind.alternating ? QStringLiteral("Tensione (&V~):")
                                                                   : QStringLiteral("Tensione (&V):"));
    const auto preset = matchingSupplyPreset(p.supply);
    cmbModello->setCurrentIndex(preset ? int(*preset) : cmbModello->count() - 1);
    showText(txtTensione, p.supply.voltage);
    showText(txtCorrenteNominale, p.supply.ratingMa);
    showText(txtCapacita, p.supply.capacityMah);
    showText(txtOre, p.eveningHours);
    for (QWidget* w : {static_cast<QWidget*>(lblCorrenteNominale), static_cast<QWidget*>(txtCorrenteNominale)})
        w->setVisible(kind.rated);
    for (QWidget* w : {static_cast<QWidget*>(lblCapacita), static_cast<QWidget*>(txtCapacita),
                       static_cast<QWidget*>(lblOre), static_cast<QWidget*>(txtOre)})
        w->setVisible(kind.capacity);
    lblPile->setVisible(battery);
    cmbPile->setVisible(battery);
    showNotice(lblAvvisoAlimentazione, sentences(result().supplyReason, result().supplyNotices));
    showText(txtCaduta, p.wireDropPercent);
    // What the LEDs see: a transformer's volts once its bridge and capacitor
    // have made them direct.
    const SupplyRange& range = result().range;
    const QString when = kind.alternating ? QStringLiteral("Alla sera, con ponte e condensatore")
                                                                   : QStringLiteral("Alla sera");
    showNotice(lblIntervallo, range.text.empty()
                                  ? QString()
                                  : QStringLiteral("%1: %2. %3").arg(when, qtext(range.text), qtext(range.why)).trimmed());
    cmbRamo->setCurrentIndex(int(p.rail.kind));
    showText(txtTensioneRamo, p.rail.voltage);
    showText(txtRendimentoRamo, p.rail.efficiencyPercent);
    const bool rail = p.rail.kind != RailKind::None;
    for (QWidget* w : {static_cast<QWidget*>(lblTensioneRamo), static_cast<QWidget*>(txtTensioneRamo)})
        w->setVisible(rail);
    for (QWidget* w : {static_cast<QWidget*>(lblRendimentoRamo), static_cast<QWidget*>(txtRendimentoRamo)})
        w->setVisible(p.rail.kind == RailKind::StepDown);
}

void Form4::showTotals()
{
    const Totals& t = result().totals;
    showText(txtCorrenteTotale, t.currentText);
    showText(txtPotenzaTotale, t.powerText);
    showText(txtPotenzaLed, t.ledPowerText);
    showText(txtRendimento, t.efficiencyText);
    QString verdict = qtext(result().verdict.text);
    if (t.impossible > 0)
        verdict += (verdict.isEmpty() ? QString() : QStringLiteral(" ")) +
                   QStringLiteral("%1 fuori dai totali: non si possono accendere così.")
                       .arg(t.impossible == 1 ? QStringLiteral("1 gruppo resta")
                                              : QStringLiteral("%1 gruppi restano").arg(t.impossible));
    if (!result().mainFuse.text.empty())
        verdict += (verdict.isEmpty() ? QString() : QStringLiteral(" ")) + qtext(result().mainFuse.text);
    showNotice(lblVerdetto, verdict);
    showNotice(lblSpegnimento, qtext(result().verdict.warning));
    showNotice(lblNota, qtext(result().verdict.note));
    showCycle();
    showEvening();
    grdControllore->showPlan(plan(), result());
}

// Per phase its current and power, the worst phase, the rail, the picture.
void Form4::showCycle()
{
    const CycleResult& c = result().cycle;
    // A scene lit all the time draws the same in every phase: the sentence
    // that says so is enough, and the room goes to the groups.
    const bool cycles = std::any_of(plan().groups.begin(), plan().groups.end(), [](const Group& g) { return !g.always; });
    QStringList phases;
    for (const PhaseLoad& load : c.phases)
        phases << QStringLiteral("%1 %2, %3").arg(qtext(load.name), qtext(load.currentText), qtext(load.powerText));
    showNotice(lblFasi, phases.isEmpty() || !cycles ? QString()
                                                    : QStringLiteral("Per fase: ") + phases.join(QStringLiteral("; ")));
    showNotice(lblPeggiore, sentences(c.worstText, c.sharesNotice.empty() ? std::vector<std::string>{}
                                                                           : std::vector<std::string>{c.sharesNotice}));
    const RailResult& r = result().rail;
    showNotice(lblRamo, plan().rail.kind == RailKind::None ? QString() : sentences(r.reason, {r.text}));
    graCiclo->showCycle(plan(), c);
    graCiclo->setVisible(cycles);
}

// The light on a battery over its hours, where the core has worked it out.
void Form4::showEvening()
{
    const EveningResult& evening = result().evening;
    graSera->showEvening(evening, readPlanNumber(plan().eveningHours), document_->decimalSeparator());
    graSera->setVisible(evening.present);
    shareTotals();
}

// The pictures that show share the room beside the figures; without one the
// sentences take the whole width.
void Form4::shareTotals()
{
    auto* grid = static_cast<QGridLayout*>(frmTotali->layout());
    const bool cycle = !graCiclo->isHidden();
    const bool evening = !graSera->isHidden();
    grid->setColumnStretch(8, cycle || evening ? 0 : 1);
    // The cycle's narrowest phase needs its name and current; the evening
    // reads at its least width.
    grid->setColumnStretch(9, cycle ? 3 : 0);
    grid->setColumnStretch(10, evening ? 2 : 0);
}

// An impossible row's reason takes the place of its computed cells.
void Form4::showSpans()
{
    grdGruppi->clearSpans();
    for (std::size_t row = 0; row < result().groups.size(); ++row)
        if (!result().groups[row].possible())
            grdGruppi->setSpan(int(row), PlanModel::Stringhe, 1, PlanModel::Avvisi - PlanModel::Stringhe);
}

void Form4::showSpan(int row)
{
    if (row < 0 || std::size_t(row) >= result().groups.size())
        return;
    const int span = result().groups[std::size_t(row)].possible() ? 1 : PlanModel::Avvisi - PlanModel::Stringhe;
    if (grdGruppi->columnSpan(row, PlanModel::Stringhe) != span)
        grdGruppi->setSpan(row, PlanModel::Stringhe, 1, span);
}

// The selected group: its name, its wiring or why it cannot be lit, the
// resistor to buy and the columns the table leaves out, and each of its
// notices on a line of its own.
void Form4::showDetail()
{
    const int row = selectedGroup();
    QStringList lines;
    if (row < 0) {
        lines << (model->rowCount() == 0
                      ? QStringLiteral("Per cominciare: «Aggiungi gruppo» (Alt+I), oppure File › Apri l'esempio.")
                      : QStringLiteral("Nessun gruppo scelto."));
    } else {
        const Group& group = plan().groups[std::size_t(row)];
        const GroupResult& g = result().groups[std::size_t(row)];
        lines << QStringLiteral("Gruppo %1: %2").arg(row + 1).arg(qtext(group.name));
        if (g.possible() && !groupKindInfo(group.kind).leds) {
            // A ready-made part has no resistor to buy: its wiring and what it draws.
            if (!g.wiringText.empty())
                lines << qtext(g.wiringText);
            lines << QStringLiteral("%1: %2").arg(qtext(groupKindInfo(group.kind).name), qtext(g.currentText));
            lines << eveningLines(g);
        } else if (g.possible()) {
            lines << qtext(g.wiringText);
            const auto cell = [&](int column) { return model->index(row, column).data().toString(); };
            lines << QStringLiteral("Resistenza da usare: %1, %2").arg(cell(PlanModel::DaUsare), cell(PlanModel::Classe));
            QStringList more;
            for (int column : detailOnlyColumns)
                more << QStringLiteral("%1: %2").arg(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                                                     cell(column));
            lines << more.join(QStringLiteral("; "));
            lines << eveningLines(g);
        } else {
            lines << qtext(g.reason);
        }
        for (const std::string& n : g.notices)
            lines << QStringLiteral("• ") + qtext(n);
        for (const std::string& n : g.rangeNotices)
            lines << QStringLiteral("• ") + qtext(n);
        if (g.possible() && g.notices.empty() && g.rangeNotices.empty())
            lines << QStringLiteral("Nessun avviso.");
    }
    frmParte->showGroup(row);
    // A ready-made part is bought wired: the room goes to its text and form.
    const bool part = row >= 0 && !groupKindInfo(plan().groups[std::size_t(row)].kind).leds;
    findChild<QScrollArea*>("scrSchema")->setVisible(!part);
    if (row < 0)
        schSchema->clear();
    else
        schSchema->showGroup(plan().groups[std::size_t(row)], result().groups[std::size_t(row)],
                             document_->decimalSeparator());
    const QString text = lines.join(QLatin1Char('\n'));
    if (lblDettaglio->text() != text) {
        lblDettaglio->setText(text);
        lblDettaglio->setAccessibleName(text);
    }
}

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
    const int rows = model->rowCount();
    action("actAggiungi")->setEnabled(plan().groups.size() < maxGroups);
    action("actRimuovi")->setEnabled(row >= 0);
    action("actSu")->setEnabled(row > 0);
    action("actGiu")->setEnabled(row >= 0 && row + 1 < rows);
    action("actProponi")->setEnabled(row >= 0);
}

int Form4::selectedGroup() const
{
    const QModelIndex current = grdGruppi->currentIndex();
    return current.isValid() && current.row() < model->rowCount() ? current.row() : -1;
}

void Form4::selectGroup(int row)
{
    if (row < 0 || row >= model->rowCount())
        return;
    const int column = std::max(0, grdGruppi->currentIndex().column());
    grdGruppi->setCurrentIndex(model->index(row, column));
    updateCommands();
}

// What a command did, in the status bar, told at once to screen readers too.
void Form4::report(const QString& text)
{
    auto* esito = findChild<QLabel*>("lblEsito");
    esito->setText(text);
    esito->setAccessibleName(text);
    QAccessibleEvent alert(esito, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void Form4::commitEdits()
{
    frmParte->commit();
    const QModelIndex current = grdGruppi->currentIndex();
    QWidget* editor = current.isValid() ? grdGruppi->indexWidget(current) : nullptr;
    if (!editor)
        return;
    emit grdGruppi->itemDelegate()->commitData(editor);
    emit grdGruppi->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void Form4::addGroup()
{
    const int row = selectedGroup() < 0 ? int(plan().groups.size()) : selectedGroup() + 1;
    Group group;
    group.name = QStringLiteral("Gruppo %1").arg(plan().groups.size() + 1).toStdString();
    document_->addGroup(row, group);
    selectGroup(row);
    grdGruppi->setFocus();
}

void Form4::removeGroup()
{
    const int row = selectedGroup();
    document_->removeGroup(row);
    selectGroup(std::min(row, model->rowCount() - 1));
}

void Form4::moveGroup(int step)
{
    const int row = selectedGroup();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= model->rowCount())
        return;
    document_->moveGroup(row, to);
    selectGroup(to);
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
        phasesDialog->addAction(action("actAnnulla"));
        phasesDialog->addAction(action("actRipeti"));
    }
    showInFront(phasesDialog);
}

void Form4::showControllerTable()
{
    tabDettaglio->setCurrentWidget(grdControllore);
    grdControllore->setFocus();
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
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}

void Form4::newPlan()
{
    if (!maybeSave())
        return;
    document_->reset(Plan{});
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
    document_->reset(*read.plan, path, read.stamp);
    rememberFile(path, true);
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
    report(QStringLiteral("Progetto salvato in «%1».").arg(QDir::toNativeSeparators(filePath())));
    return true;
}

void Form4::print()
{
    commitEdits();
    const QString docName =
        filePath().isEmpty() ? QString::fromUtf8(caption) : QFileInfo(filePath()).completeBaseName();
    const auto printed =
        printPlanAsked(this, docName, plan(), result(), document_->shoppingList(), document_->decimalSeparator());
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
                                          document_->decimalSeparator());
        !error.isEmpty()) {
        dialogs_.warn(this, error);
        return;
    }
    rememberFile(path, false);
    report(QStringLiteral("PDF salvato in «%1».").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}
