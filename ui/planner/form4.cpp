#include "ui/planner/form4.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUndoStack>

#include "ui/planner/bandstrip.h"
#include "ui/shared/captionframe.h"
#include "ui/shared/controls.h"
#include "ui/shared/geometry.h"
#include "ui/planner/planfile.h"
#include "ui/planner/planmodel.h"
#include "ui/planner/planpage.h"
#include "ui/planner/shoppinglistwindow.h"
#include "ui/shared/utf8.h"

namespace {

constexpr const char* caption = "Progetto del presepio";
constexpr QSize startSize(1400, 560);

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

constexpr Control note(const char* name, Slot slot, const char* spokenName)
{
    return {.kind = Kind::Label, .name = name, .place = slot,
            .alignment = Qt::AlignLeft | Qt::AlignVCenter, .spokenName = spokenName, .fit = Fit::Wrap};
}

// In the window's grid, one column: the file commands, then the three frames.
constexpr Control frames[] = {
    {.kind = Kind::Frame, .name = "frmAlimentazione", .place = Slot{1, 0}, .text = "Alimentazione"},
    {.kind = Kind::Frame, .name = "frmGruppi", .place = Slot{2, 0}, .text = "Gruppi di luci"},
    {.kind = Kind::Frame, .name = "frmTotali", .place = Slot{3, 0}, .text = "Totali"},
};

constexpr Control fileCommands[] = {
    button("cmdNuovo", {0, 0}, "&Nuovo", "Nuovo progetto", "Ctrl+N; un progetto vuoto"),
    button("cmdApri", {0, 1}, "&Apri…", "Apri un progetto", "Ctrl+O; legge un file .presepio"),
    button("cmdSalva", {0, 2}, "&Salva", "Salva il progetto", "Ctrl+S"),
    button("cmdSalvaConNome", {0, 3}, "Salva &con nome…", "Salva il progetto con un altro nome", "Ctrl+Maiusc+S"),
    button("cmdStampa", {0, 4}, "S&tampa…", "Stampa il progetto", "Ctrl+P"),
    button("cmdSalvaPdf", {0, 5}, "Salva P&DF…", "Salva il progetto come PDF", "Una pagina A4"),
};

// The rating shows for an adapter, the capacity and the evening for a
// battery; the rating and the capacity share their cells.
constexpr Control supplyControls[] = {
    label("lblTipo", {0, 0}, "Tip&o:"),
    {.kind = Kind::ComboBox, .name = "cmbTipo", .place = Slot{0, 1}, .text = "alimentatore\nbatteria",
     .readOnly = true, .spokenName = "Tipo di alimentazione"},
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
    note("lblAvvisoAlimentazione", {1, 0, 1, 11}, "Avviso sull'alimentazione"),
};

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
    note("lblVerdetto", {1, 0, 1, 9}, "Giudizio sull'alimentazione"),
    note("lblNota", {2, 0, 1, 9}, "Nota sulla stima"),
};

// Labels that lead to the box beside them with their mnemonic.
constexpr std::pair<const char*, const char*> buddies[] = {
    {"lblTipo", "cmbTipo"},
    {"lblModello", "cmbModello"},
    {"lblTensione", "txtTensione"},
    {"lblCorrenteNominale", "txtCorrenteNominale"},
    {"lblCapacita", "txtCapacita"},
    {"lblOre", "txtOre"},
};

// Typing in one box merges into one undo step.
enum MergeKey { VoltageKey = 1, RatingKey, CapacityKey, HoursKey };

QGridLayout* gridOf(QWidget* container)
{
    auto* grid = new QGridLayout(container);
    if (qobject_cast<CaptionFrame*>(container)) {
        const int top = QFontMetrics(container->font()).height() + 4;
        grid->setContentsMargins(10, top, 10, 10);
    }
    return grid;
}

// The colour column edits with the list of colours, the bands column draws
// the chosen resistors, the others edit as text held to the file's limits.
class GroupDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() == PlanModel::Colore) {
            auto* combo = new QComboBox(parent);
            for (const LedColourInfo& c : ledColours())
                combo->addItem(qtext(c.name));
            combo->setAccessibleName(QStringLiteral("Colore"));
            return combo;
        }
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* box = qobject_cast<QLineEdit*>(editor)) {
            box->setMaxLength(index.column() == PlanModel::Nome ? int(maxNameBytes) : int(maxTextBytes));
            box->setPlaceholderText(index.data(Qt::DisplayRole).toString());
            box->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
        }
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentText(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, combo->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QVariantList drawings = index.data(PlanModel::BandsRole).toList();
        if (drawings.isEmpty())
            return;
        const int height = stripHeight(option);
        const QSize one = bandStripSize(height);
        const int width = int(drawings.size()) * one.width() + int(drawings.size() - 1) * gap;
        int x = option.rect.x() + (option.rect.width() - width) / 2;
        for (const QVariant& d : drawings) {
            const auto* drawing = static_cast<const BandDrawing*>(d.value<const void*>());
            paintBandStrip(*painter, QRect(QPoint(x, option.rect.y() + (option.rect.height() - height) / 2), one),
                           *drawing);
            x += one.width() + gap;
        }
    }

    // A reason spread over several columns does not widen the first of them.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (index.data(PlanModel::SpansRole).toBool())
            size.setWidth(0);
        const int count = int(index.data(PlanModel::BandsRole).toList().size());
        if (count > 0)
            size.setWidth(std::max(size.width(), count * bandStripSize(stripHeight(option)).width() +
                                                     (count - 1) * gap + 2 * gap));
        return size;
    }

private:
    static constexpr int gap = 6;
    // A little taller than a line of the table's text, the same in every row.
    static int stripHeight(const QStyleOptionViewItem& option) { return option.fontMetrics.height() + 4; }
};

QString planFilter() { return QStringLiteral("Progetti del presepio (*%1)").arg(qtext(planFileExtension)); }

Form4::Dialogs standardDialogs()
{
    return {
        .openPath = [](QWidget* parent) {
            return QFileDialog::getOpenFileName(parent, QStringLiteral("Apri un progetto"), {}, planFilter());
        },
        .savePath = [](QWidget* parent, const QString& suggested, bool pdf) {
            return QFileDialog::getSaveFileName(parent,
                                                pdf ? QStringLiteral("Salva come PDF")
                                                    : QStringLiteral("Salva il progetto"),
                                                suggested,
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

}  // namespace

// One undo step: the whole plan before and after. A plan is small, and a
// snapshot cannot get out of step with the edit it undoes.
class PlanSnapshot : public QUndoCommand {
public:
    PlanSnapshot(Form4* window, Plan before, Plan after, const QString& what, int mergeKey)
        : QUndoCommand(what), window_(window), before_(std::move(before)), after_(std::move(after)), key_(mergeKey)
    {
    }
    void undo() override { window_->apply(before_); }
    void redo() override { window_->apply(after_); }
    int id() const override { return key_; }
    bool mergeWith(const QUndoCommand* other) override
    {
        after_ = static_cast<const PlanSnapshot*>(other)->after_;
        return true;
    }

private:
    Form4* window_;
    Plan before_;
    Plan after_;
    int key_;
};

Form4::Form4(QWidget* parent) : QWidget(parent, Qt::Window), dialogs_(standardDialogs())
{
    setObjectName("Form4");
    setAttribute(Qt::WA_DeleteOnClose);
    undo = new QUndoStack(this);

    new QGridLayout(this);
    build(frames, this);
    frmAlimentazione = built<CaptionFrame>(this, "frmAlimentazione");
    frmGruppi = built<CaptionFrame>(this, "frmGruppi");
    frmTotali = built<CaptionFrame>(this, "frmTotali");
    static_cast<QGridLayout*>(layout())->setRowStretch(2, 1);

    createCommands();
    createSupply();
    createGroups();
    createTotals();
    createShortcuts();
    chainTabOrder();
    connectSupply();

    connect(undo, &QUndoStack::cleanChanged, this, &Form4::updateCaption);
    apply(plan_);
    updateCaption();
}

// The shopping list has no parent, so that it has a task-bar entry of its own.
// The children that are deleted after this destructor must not call back
// into a window that is no longer one.
Form4::~Form4()
{
    delete shoppingListWindow;
    undo->disconnect(this);
    model->disconnect(this);
    grdGruppi->selectionModel()->disconnect(this);
}

void Form4::createCommands()
{
    auto* bar = new QWidget(this);
    bar->setObjectName("barFile");
    gridOf(bar)->setContentsMargins(0, 0, 0, 0);
    build(fileCommands, bar);
    static_cast<QGridLayout*>(bar->layout())->setColumnStretch(std::size(fileCommands), 1);
    static_cast<QGridLayout*>(layout())->addWidget(bar, 0, 0);

    connectButtons(bar, {{"cmdNuovo", [this] { newPlan(); }},
                         {"cmdApri", [this] { openPlan(); }},
                         {"cmdSalva", [this] { save(); }},
                         {"cmdSalvaConNome", [this] { saveAs(); }},
                         {"cmdStampa", [this] { print(); }},
                         {"cmdSalvaPdf", [this] { savePdf(); }}});
}

void Form4::connectButtons(QWidget* container,
                           std::initializer_list<std::pair<const char*, std::function<void()>>> commands)
{
    for (const auto& [name, run] : commands)
        connect(built<QPushButton>(container, name), &QPushButton::clicked, this, run);
}

void Form4::createSupply()
{
    auto* grid = gridOf(frmAlimentazione);
    build(supplyControls, frmAlimentazione);
    grid->setColumnStretch(10, 1);
    cmbTipo = built<QComboBox>(frmAlimentazione, "cmbTipo");
    cmbModello = built<QComboBox>(frmAlimentazione, "cmbModello");
    txtTensione = built<QLineEdit>(frmAlimentazione, "txtTensione");
    txtCorrenteNominale = built<QLineEdit>(frmAlimentazione, "txtCorrenteNominale");
    txtCapacita = built<QLineEdit>(frmAlimentazione, "txtCapacita");
    txtOre = built<QLineEdit>(frmAlimentazione, "txtOre");
    lblCorrenteNominale = built<QLabel>(frmAlimentazione, "lblCorrenteNominale");
    lblCapacita = built<QLabel>(frmAlimentazione, "lblCapacita");
    lblOre = built<QLabel>(frmAlimentazione, "lblOre");
    lblAvvisoAlimentazione = built<QLabel>(frmAlimentazione, "lblAvvisoAlimentazione");

    const std::string sep = separator().toStdString();
    for (const SupplyPreset& preset : supplyPresets())
        cmbModello->addItem(qtext(supplyPresetLabel(preset, sep)));
    cmbModello->addItem(QStringLiteral("Altro"));
    for (const auto& [name, buddy] : buddies)
        built<QLabel>(frmAlimentazione, name)->setBuddy(built<QWidget>(frmAlimentazione, buddy));
    for (QLineEdit* box : {txtTensione, txtCorrenteNominale, txtCapacita, txtOre}) {
        box->setMaxLength(int(maxTextBytes));
        box->setMaximumWidth(90);
    }
    txtCorrenteNominale->setPlaceholderText(QStringLiteral("non nota"));
}

void Form4::createGroups()
{
    auto* grid = gridOf(frmGruppi);
    build(groupCommands, frmGruppi);
    grid->setColumnStretch(5, 1);

    model = new PlanModel(this);
    model->onEdit = [this](const Plan& next) { edit(next, QStringLiteral("Modifica del gruppo")); };
    grdGruppi = new QTableView(frmGruppi);
    grdGruppi->setObjectName("grdGruppi");
    grdGruppi->setAccessibleName(QStringLiteral("Gruppi di luci"));
    grdGruppi->setAccessibleDescription(
        QStringLiteral("Una riga per gruppo; F2 o un tasto per scrivere in una cella, Invio per confermare"));
    // The columns are fitted to their contents after each recomputation (see
    // apply), once, rather than by the header on every layout; the notices
    // take the rest of the width.
    grdGruppi->horizontalHeader()->setStretchLastSection(true);
    grdGruppi->horizontalHeader()->setMinimumSectionSize(40);
    // Sizes are given before the model makes the sections: the notices'
    // column starts at its least and only stretches.
    grdGruppi->horizontalHeader()->setDefaultSectionSize(40);
    grdGruppi->setModel(model);
    grdGruppi->setItemDelegate(new GroupDelegate(grdGruppi));
    grdGruppi->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdGruppi->setSelectionMode(QAbstractItemView::SingleSelection);
    grdGruppi->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Tab leaves the table for the next control; the arrows move between cells.
    grdGruppi->setTabKeyNavigation(false);
    grdGruppi->setWordWrap(false);
    grid->addWidget(grdGruppi, 1, 0, 1, 7);

    connect(grdGruppi->selectionModel(), &QItemSelectionModel::currentChanged, this, &Form4::updateCommands);
    connect(model, &QAbstractItemModel::modelReset, this, &Form4::updateCommands);
    connectButtons(frmGruppi, {{"cmdAggiungi", [this] { addGroup(); }},
                               {"cmdRimuovi", [this] { removeGroup(); }},
                               {"cmdSu", [this] { moveGroup(-1); }},
                               {"cmdGiu", [this] { moveGroup(1); }},
                               {"cmdProponi", [this] { proposeWiring(); }},
                               {"cmdLista", [this] { openShoppingList(); }}});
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
    lblNota = built<QLabel>(frmTotali, "lblNota");
    for (QLineEdit* box : {txtCorrenteTotale, txtPotenzaTotale, txtPotenzaLed, txtRendimento})
        box->setMaximumWidth(110);
    // Picked out by screen readers when they change, like the calculator's notice.
    lblVerdetto->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
}

void Form4::createShortcuts()
{
    struct Shortcut {
        const char* name;
        QList<QKeySequence> keys;
        std::function<void()> run;
    };
    const Shortcut shortcuts[] = {
        {"actAnnulla", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { undo->undo(); }},
        {"actRipeti",
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         [this] { undo->redo(); }},
        {"actNuovo", {QKeySequence(Qt::CTRL | Qt::Key_N)}, [this] { newPlan(); }},
        {"actApri", {QKeySequence(Qt::CTRL | Qt::Key_O)}, [this] { openPlan(); }},
        {"actSalva", {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { save(); }},
        {"actSalvaConNome", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, [this] { saveAs(); }},
        {"actStampa", {QKeySequence(Qt::CTRL | Qt::Key_P)}, [this] { print(); }},
        {"actSu", {QKeySequence(Qt::CTRL | Qt::Key_Up)}, [this] { moveGroup(-1); }},
        {"actGiu", {QKeySequence(Qt::CTRL | Qt::Key_Down)}, [this] { moveGroup(1); }},
    };
    for (const Shortcut& s : shortcuts) {
        auto* action = new QAction(this);
        action->setObjectName(s.name);
        action->setShortcuts(s.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, s.run);
        addAction(action);
    }
}

// Reading order: the file commands, the supply, the group commands, the
// table, then the totals.
void Form4::chainTabOrder()
{
    std::vector<QWidget*> chain;
    for (const Control& row : fileCommands)
        chain.push_back(built<QWidget>(findChild<QWidget*>("barFile"), row.name));
    for (QWidget* w : {static_cast<QWidget*>(cmbTipo), static_cast<QWidget*>(cmbModello),
                       static_cast<QWidget*>(txtTensione), static_cast<QWidget*>(txtCorrenteNominale),
                       static_cast<QWidget*>(txtCapacita), static_cast<QWidget*>(txtOre)})
        chain.push_back(w);
    for (const Control& row : groupCommands)
        chain.push_back(built<QWidget>(frmGruppi, row.name));
    chain.push_back(grdGruppi);
    for (QWidget* w : {txtCorrenteTotale, txtPotenzaTotale, txtPotenzaLed, txtRendimento})
        chain.push_back(w);
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void Form4::connectSupply()
{
    connect(cmbTipo, &QComboBox::activated, this, [this](int index) {
        Plan next = plan_;
        next.supply.kind = index == 1 ? SupplyKind::Battery : SupplyKind::Adapter;
        edit(next, QStringLiteral("Tipo di alimentazione"));
    });
    connect(cmbModello, &QComboBox::activated, this, [this](int index) {
        const auto presets = supplyPresets();
        if (index < 0 || static_cast<std::size_t>(index) >= presets.size())
            return;  // Altro: the voltage is typed
        Plan next = plan_;
        const Supply preset = presetSupply(presets[static_cast<std::size_t>(index)]);
        next.supply.kind = preset.kind;
        next.supply.voltage = preset.voltage;
        if (preset.kind == SupplyKind::Battery)
            next.supply.capacityMah = preset.capacityMah;
        edit(next, QStringLiteral("Modello di alimentazione"));
    });
    const std::pair<QLineEdit*, std::pair<std::string Supply::*, MergeKey>> supplyBoxes[] = {
        {txtTensione, {&Supply::voltage, VoltageKey}},
        {txtCorrenteNominale, {&Supply::ratingMa, RatingKey}},
        {txtCapacita, {&Supply::capacityMah, CapacityKey}},
    };
    for (const auto& [box, field] : supplyBoxes)
        connect(box, &QLineEdit::textEdited, this, [this, field = field](const QString& typed) {
            Plan next = plan_;
            next.supply.*field.first = heldTo(typed, maxTextBytes).toStdString();
            edit(next, QStringLiteral("Alimentazione"), field.second);
        });
    connect(txtOre, &QLineEdit::textEdited, this, [this](const QString& typed) {
        Plan next = plan_;
        next.eveningHours = heldTo(typed, maxTextBytes).toStdString();
        edit(next, QStringLiteral("Ore per sera"), HoursKey);
    });
}

// Room for the whole table of the example scene, as far as the screen has it.
QSize Form4::sizeHint() const
{
    QSize size = startSize.expandedTo(minimumSizeHint());
    if (const QScreen* s = screen())
        size = size.boundedTo(s->availableSize() * 9 / 10);
    return size;
}

// Placed once, when the frame exists: the size it asks for, in the middle
// of its screen. Afterwards the user may move and size it at will.
void Form4::showEvent(QShowEvent* event)
{
    if (!placed && windowHandle()) {
        placed = true;
        resize(sizeHint());
        if (const QScreen* s = screen()) {
            QRect frame({0, 0}, size());
            frame.moveCenter(s->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

QString Form4::separator() const { return QLocale().decimalPoint(); }

bool Form4::isModified() const { return !undo->isClean(); }

void Form4::setDialogs(Dialogs dialogs) { dialogs_ = std::move(dialogs); }

void Form4::edit(const Plan& next, const QString& what, int mergeKey)
{
    if (next == plan_)
        return;
    undo->push(new PlanSnapshot(this, plan_, next, what, mergeKey));
}

void Form4::apply(const Plan& plan)
{
    const QModelIndex current = grdGruppi->currentIndex();
    plan_ = plan;
    result_ = computePlan(plan_, separator().toStdString());
    model->setPlan(plan_, result_);
    // A row stays chosen, so that the group commands have one to act on.
    if (!grdGruppi->currentIndex().isValid() && model->rowCount() > 0)
        grdGruppi->setCurrentIndex(model->index(std::clamp(current.row(), 0, model->rowCount() - 1),
                                                std::max(0, current.column())));
    showSpans();
    for (int column = 0; column < PlanModel::Avvisi; ++column)
        grdGruppi->resizeColumnToContents(column);
    showSupply();
    showTotals();
    updateCommands();
    if (shoppingListWindow)
        shoppingListWindow->setPlan(plan_, result_);
}

namespace {

// A box shows what the plan holds without counting as an edit, and keeps
// the cursor where the user is typing.
void showText(QLineEdit* box, std::string_view value)
{
    const QString shown = qtext(value);
    if (box->text() != shown)
        box->setText(shown);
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

}  // namespace

void Form4::showSupply()
{
    const bool battery = plan_.supply.kind == SupplyKind::Battery;
    cmbTipo->setCurrentIndex(battery ? 1 : 0);
    const auto preset = matchingSupplyPreset(plan_.supply);
    cmbModello->setCurrentIndex(preset ? int(*preset) : cmbModello->count() - 1);
    showText(txtTensione, plan_.supply.voltage);
    showText(txtCorrenteNominale, plan_.supply.ratingMa);
    showText(txtCapacita, plan_.supply.capacityMah);
    showText(txtOre, plan_.eveningHours);
    for (QWidget* w : {static_cast<QWidget*>(lblCorrenteNominale), static_cast<QWidget*>(txtCorrenteNominale)})
        w->setVisible(!battery);
    for (QWidget* w : {static_cast<QWidget*>(lblCapacita), static_cast<QWidget*>(txtCapacita),
                       static_cast<QWidget*>(lblOre), static_cast<QWidget*>(txtOre)})
        w->setVisible(battery);
    const QString notice = sentences(result_.supplyReason, result_.supplyNotices);
    lblAvvisoAlimentazione->setText(notice);
    lblAvvisoAlimentazione->setVisible(!notice.isEmpty());
}

void Form4::showTotals()
{
    const Totals& t = result_.totals;
    showText(txtCorrenteTotale, t.currentText);
    showText(txtPotenzaTotale, t.powerText);
    showText(txtPotenzaLed, t.ledPowerText);
    showText(txtRendimento, t.efficiencyText);
    QString verdict = qtext(result_.verdict.text);
    if (t.impossible > 0)
        verdict += (verdict.isEmpty() ? QString() : QStringLiteral(" ")) +
                   QStringLiteral("%1 fuori dai totali: non si possono accendere così.")
                       .arg(t.impossible == 1 ? QStringLiteral("1 gruppo resta")
                                              : QStringLiteral("%1 gruppi restano").arg(t.impossible));
    lblVerdetto->setText(verdict);
    lblNota->setText(qtext(result_.verdict.note));
    lblNota->setVisible(!result_.verdict.note.empty());
}

// An impossible row's reason takes the place of its computed cells.
void Form4::showSpans()
{
    grdGruppi->clearSpans();
    for (std::size_t row = 0; row < result_.groups.size(); ++row)
        if (!result_.groups[row].possible())
            grdGruppi->setSpan(int(row), PlanModel::Stringhe, 1, PlanModel::Avvisi - PlanModel::Stringhe);
}

void Form4::updateCaption()
{
    const QString title = QString::fromUtf8(caption);
    setWindowTitle(path_.isEmpty() ? title + QStringLiteral("[*]")
                                   : QStringLiteral("%1[*] — %2").arg(QFileInfo(path_).fileName(), title));
    setWindowModified(isModified());
}

void Form4::updateCommands()
{
    const int row = selectedGroup();
    const int rows = model->rowCount();
    built<QPushButton>(frmGruppi, "cmdAggiungi")->setEnabled(plan_.groups.size() < maxGroups);
    built<QPushButton>(frmGruppi, "cmdRimuovi")->setEnabled(row >= 0);
    built<QPushButton>(frmGruppi, "cmdSu")->setEnabled(row > 0);
    built<QPushButton>(frmGruppi, "cmdGiu")->setEnabled(row >= 0 && row + 1 < rows);
    built<QPushButton>(frmGruppi, "cmdProponi")->setEnabled(row >= 0);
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

void Form4::addGroup()
{
    if (plan_.groups.size() >= maxGroups)
        return;
    Plan next = plan_;
    const int row = selectedGroup() < 0 ? int(next.groups.size()) : selectedGroup() + 1;
    Group group;
    group.name = QStringLiteral("Gruppo %1").arg(next.groups.size() + 1).toStdString();
    next.groups.insert(next.groups.begin() + row, group);
    edit(next, QStringLiteral("Aggiungi gruppo"));
    selectGroup(row);
    grdGruppi->setFocus();
}

void Form4::removeGroup()
{
    const int row = selectedGroup();
    if (row < 0)
        return;
    Plan next = plan_;
    next.groups.erase(next.groups.begin() + row);
    edit(next, QStringLiteral("Rimuovi gruppo"));
    selectGroup(std::min(row, model->rowCount() - 1));
}

void Form4::moveGroup(int step)
{
    const int row = selectedGroup();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= model->rowCount())
        return;
    Plan next = plan_;
    std::swap(next.groups[std::size_t(row)], next.groups[std::size_t(to)]);
    edit(next, QStringLiteral("Sposta gruppo"));
    selectGroup(to);
}

void Form4::proposeWiring()
{
    const int row = selectedGroup();
    if (row < 0)
        return;
    const auto proposal = proposedPerString(plan_.supply, plan_.groups[std::size_t(row)]);
    if (!proposal) {
        QApplication::beep();
        return;
    }
    Plan next = plan_;
    next.groups[std::size_t(row)].perString = std::to_string(*proposal);
    edit(next, QStringLiteral("Proponi collegamento"));
}

void Form4::openShoppingList()
{
    if (!shoppingListWindow) {
        shoppingListWindow = new ShoppingListWindow(plan_, result_);
        placeAsideWhenFirstShown(shoppingListWindow, this);
    }
    showInFront(shoppingListWindow);
}

bool Form4::maybeSave()
{
    if (!isModified())
        return true;
    const QString which = path_.isEmpty() ? QStringLiteral("al progetto")
                                          : QStringLiteral("a «%1»").arg(QFileInfo(path_).fileName());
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
    path_.clear();
    apply(Plan{});
    undo->clear();
    updateCaption();
}

void Form4::openPlan()
{
    if (!maybeSave())
        return;
    if (const QString path = dialogs_.openPath(this); !path.isEmpty())
        openFile(path);
}

bool Form4::openFile(const QString& path)
{
    PlanFileRead read = readPlanFile(path);
    if (!read.plan) {
        dialogs_.warn(this, read.error);
        return false;
    }
    path_ = QFileInfo(path).absoluteFilePath();
    stamp_ = read.stamp;
    apply(*read.plan);
    undo->clear();
    updateCaption();
    if (!read.notices.isEmpty())
        dialogs_.warn(this, read.notices.join(QLatin1Char('\n')));
    return true;
}

bool Form4::save()
{
    if (path_.isEmpty())
        return saveAs();
    // Another window or program may have written the file since.
    if (const DiskChange change = diskChange(path_, stamp_); change != DiskChange::None) {
        const auto choice = dialogs_.askOverwrite ? dialogs_.askOverwrite(this, diskChangeQuestion(path_, change))
                                                  : OverwriteChoice::Cancel;
        if (choice == OverwriteChoice::SaveElsewhere)
            return saveAs();
        if (choice != OverwriteChoice::Overwrite)
            return false;
    }
    const PlanFileWrite written = savePlanFile(path_, plan_);
    if (!written.error.isEmpty()) {
        dialogs_.warn(this, written.error);
        return false;
    }
    stamp_ = written.stamp;
    undo->setClean();
    updateCaption();
    return true;
}

bool Form4::saveAs()
{
    const QString suggested = path_.isEmpty() ? QStringLiteral("presepio") + qtext(planFileExtension) : path_;
    const QString chosen = dialogs_.savePath(this, suggested, false);
    if (chosen.isEmpty())
        return false;
    const QString path = withPlanExtension(chosen);
    const PlanFileWrite written = savePlanFile(path, plan_);
    if (!written.error.isEmpty()) {
        dialogs_.warn(this, written.error);
        return false;
    }
    path_ = QFileInfo(path).absoluteFilePath();
    stamp_ = written.stamp;
    undo->setClean();
    updateCaption();
    return true;
}

void Form4::print()
{
    const QString docName = path_.isEmpty() ? QString::fromUtf8(caption) : QFileInfo(path_).completeBaseName();
    const ShoppingList list = ::shoppingList(plan_, result_, separator().toStdString());
    if (const auto printed = printPlanAsked(this, docName, plan_, result_, list, separator()); printed && !*printed)
        dialogs_.warn(this, QStringLiteral("La stampa non è riuscita."));
}

// Beside the plan's file and of the same name, or in the home folder.
void Form4::savePdf()
{
    const QString suggested = path_.isEmpty()
                                  ? QDir::home().filePath(QStringLiteral("presepio.pdf"))
                                  : QFileInfo(path_).dir().filePath(QFileInfo(path_).completeBaseName() + ".pdf");
    const QString path = withExtension(dialogs_.savePath(this, suggested, true), QStringLiteral(".pdf"));
    if (path.isEmpty())
        return;
    const ShoppingList list = ::shoppingList(plan_, result_, separator().toStdString());
    if (const QString error = savePlanPdf(path, plan_, result_, list, separator()); !error.isEmpty())
        dialogs_.warn(this, error);
}
