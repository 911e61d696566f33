#include "ui/planner/supplypanel.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "core/planner/plan_file.h"
#include "ui/planner/panelparts.h"
#include "ui/planner/planmodel.h"
#include "ui/shared/colours.h"

namespace {

using panel::input;
using panel::label;
using panel::note;

// The rating shows for the kinds that have one (adapters, a transformer),
// the capacity and the evening for a battery or a power bank; the rating and
// the capacity share their cells. The cells of a battery follow them. The
// kinds are supplyKinds(), in its order. The Alt letters are the window's:
// none is a menu's.
constexpr Control supplyControls[] = {
    label("lblTipo", {0, 0}, "&Tipo:"),
    {.kind = Kind::ComboBox, .name = "cmbTipo", .place = Slot{0, 1}, .readOnly = true,
     .spokenName = "Tipo di alimentazione"},
    label("lblModello", {0, 2}, "M&odello:"),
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
    // An unregulated adapter or a transformer: what the meter shows with
    // nothing connected; an electronic transformer: its least load, in the
    // same place. A power bank: the current that keeps it on.
    label("lblVuoto", {0, 8}, "Misurata a vuoto (V):"),
    input("txtVuoto", {0, 9}, "Tensione misurata con il tester senza nulla collegato, in volt",
          "Facoltativa: senza, si conta quella tipica dei piccoli apparecchi"),
    label("lblCaricoMinimo", {0, 8}, "Carico minimo (W):"),
    input("txtCaricoMinimo", {0, 9}, "Carico minimo del trasformatore elettronico, in watt",
          "Quello scritto sull'etichetta; senza, 20 W"),
    label("lblPonte", {0, 10}, "Ponte:"),
    {.kind = Kind::ComboBox, .name = "cmbPonte", .place = Slot{0, 11}, .readOnly = true,
     .spokenName = "Ponte raddrizzatore",
     .description = "Senza ponte la tensione alternata non può accendere LED"},
    label("lblMinimoAcceso", {0, 10}, "Resta acceso da (mA):"),
    input("txtMinimoAcceso", {0, 11}, "Corrente sotto la quale il power bank si spegne, in milliampere",
          "Senza, 50 mA; alcuni vogliono fino a 100 mA"),
    label("lblPile", {0, 10}, "Pile:"),
    {.kind = Kind::ComboBox, .name = "cmbPile", .place = Slot{0, 11}, .readOnly = true,
     .spokenName = "Pile della batteria", .description = "Danno la tensione da nuove a scariche e la durata"},
    note("lblAvvisoAlimentazione", {2, 0, 1, 13}, "Avviso sull'alimentazione"),
};
constexpr int supplyColumns = 13;

// Below the supply, on a line of their own: the lines of lower voltage
// made from it for some groups, one shown at a time. Its list picks the
// line, + and − add one and take the chosen one away, then its kind and
// figures; the efficiency is a step-down module's. Nothing before the
// wires' drop moves when a line comes or goes.
constexpr Control railControls[] = {
    label("lblRamo2", {0, 0}, "Linee:"),
    {.kind = Kind::ComboBox, .name = "cmbLinea", .place = Slot{0, 1}, .readOnly = true,
     .spokenName = "Linea scelta",
     .description = "Le linee a tensione più bassa fatte dall'alimentazione, ognuna col suo regolatore"},
    {.kind = Kind::Button, .name = "btnAggiungiLinea", .place = Slot{0, 2}, .text = "+",
     .spokenName = "Aggiungi una linea", .description = "Una linea in più, con il suo regolatore"},
    {.kind = Kind::Button, .name = "btnTogliLinea", .place = Slot{0, 3}, .text = "\u2212",
     .spokenName = "Togli la linea scelta", .description = "I suoi gruppi tornano sull'alimentazione"},
    {.kind = Kind::ComboBox, .name = "cmbRamo", .place = Slot{0, 4}, .readOnly = true,
     .spokenName = "Tipo di linea", .description = "Il regolatore che fa la linea dall'alimentazione"},
    label("lblTensioneRamo", {0, 5}, "Tensione (V):"),
    input("txtTensioneRamo", {0, 6}, "Tensione della linea, in volt"),
    label("lblRendimentoRamo", {0, 7}, "Rendimento (%):"),
    input("txtRendimentoRamo", {0, 8}, "Rendimento del modulo step-down, per cento"),
    label("lblCaduta", {0, 9}, "Caduta massima nei fili (%):"),
    input("txtCaduta", {0, 10}, "Caduta massima nei fili, per cento della tensione",
          "La sezione proposta per il filo di ogni gruppo resta entro questa caduta"),
    note("lblIntervallo", {0, 11}, "La tensione vera dell'alimentazione"),
};
constexpr int railColumns = 12;

// The kinds a line can be given: each with a regulator. A line without one
// (from an earlier file) shows none chosen.
std::vector<RailKind> lineKinds()
{
    std::vector<RailKind> kinds;
    for (const RailKindInfo& k : railKinds())
        if (k.kind != RailKind::None)
            kinds.push_back(k.kind);
    return kinds;
}

// Labels that lead to the box beside them with their mnemonic.
constexpr std::pair<const char*, const char*> buddies[] = {
    {"lblTipo", "cmbTipo"},
    {"lblModello", "cmbModello"},
    {"lblTensione", "txtTensione"},
    {"lblCorrenteNominale", "txtCorrenteNominale"},
    {"lblCapacita", "txtCapacita"},
    {"lblOre", "txtOre"},
    {"lblVuoto", "txtVuoto"},
    {"lblMinimoAcceso", "txtMinimoAcceso"},
    {"lblCaricoMinimo", "txtCaricoMinimo"},
};

// The keys that move through a closed list.
bool browses(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde;
    }
}

// Two lines of the label's text, whatever it says: a notice that comes or
// goes moves nothing around it. A longer one is whole in its tooltip.
void holdTwoLines(QLabel* label)
{
    label->setFixedHeight(label->fontMetrics().lineSpacing() * 2 + 2);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panel::keepPlace(label);
}

void showHeldNotice(QLabel* label, const QString& text)
{
    panel::showNotice(label, text);
    label->setToolTip(text);
}

}  // namespace

SupplyPanel::SupplyPanel(PlanDocument* document, QAction* undo, QAction* redo, QWidget* parent)
    : CaptionFrame(QStringLiteral("Alimentazione"), colours::highlight, parent), document_(document), undo_(undo),
      redo_(redo)
{
    setObjectName("frmAlimentazione");
    createSupply();
    createRail();
    connectBoxes();
    // A group's edit may change the range too: the load sets a transformer's.
    connect(document_, &PlanDocument::changed, this, &SupplyPanel::showPlan);
    showPlan();
}

void SupplyPanel::createSupply()
{
    auto* grid = panel::gridOf(this);
    build(supplyControls, this);
    grid->setColumnStretch(supplyColumns - 1, 1);
    grid->setRowMinimumHeight(1, 0);
    cmbTipo = built<QComboBox>(this, "cmbTipo");
    cmbPile = built<QComboBox>(this, "cmbPile");
    lblPile = built<QLabel>(this, "lblPile");
    lblPile->setBuddy(cmbPile);
    cmbPonte = built<QComboBox>(this, "cmbPonte");
    lblPonte = built<QLabel>(this, "lblPonte");
    lblPonte->setBuddy(cmbPonte);
    cmbPonte->addItems({QStringLiteral("con ponte e condensatore"), QStringLiteral("senza ponte")});
    lblTensione = built<QLabel>(this, "lblTensione");
    for (const SupplyKindInfo& k : supplyKinds())
        cmbTipo->addItem(qtext(k.name));
    for (const ChemistryInfo& c : chemistries())
        cmbPile->addItem(qtext(c.name));
    cmbModello = built<QComboBox>(this, "cmbModello");
    txtTensione = built<QLineEdit>(this, "txtTensione");
    txtCorrenteNominale = built<QLineEdit>(this, "txtCorrenteNominale");
    txtCapacita = built<QLineEdit>(this, "txtCapacita");
    txtOre = built<QLineEdit>(this, "txtOre");
    lblCorrenteNominale = built<QLabel>(this, "lblCorrenteNominale");
    lblCapacita = built<QLabel>(this, "lblCapacita");
    lblOre = built<QLabel>(this, "lblOre");
    txtVuoto = built<QLineEdit>(this, "txtVuoto");
    txtMinimoAcceso = built<QLineEdit>(this, "txtMinimoAcceso");
    txtCaricoMinimo = built<QLineEdit>(this, "txtCaricoMinimo");
    lblVuoto = built<QLabel>(this, "lblVuoto");
    lblMinimoAcceso = built<QLabel>(this, "lblMinimoAcceso");
    lblCaricoMinimo = built<QLabel>(this, "lblCaricoMinimo");
    lblAvvisoAlimentazione = built<QLabel>(this, "lblAvvisoAlimentazione");
    holdTwoLines(lblAvvisoAlimentazione);
    // The boxes a kind does not have keep their places: the kind's list
    // does not move under the pointer.
    for (QWidget* w : {static_cast<QWidget*>(lblPile), static_cast<QWidget*>(cmbPile),
                       static_cast<QWidget*>(lblOre), static_cast<QWidget*>(txtOre)})
        panel::keepPlace(w);

    const std::string sep = document_->decimalSeparator().toStdString();
    for (const SupplyPreset& preset : supplyPresets())
        cmbModello->addItem(qtext(supplyPresetLabel(preset, sep)));
    cmbModello->addItem(QStringLiteral("Altro"));
    cmbModello->installEventFilter(this);
    for (const auto& [name, buddy] : buddies)
        built<QLabel>(this, name)->setBuddy(built<QWidget>(this, buddy));
    for (QLineEdit* box : {txtTensione, txtCorrenteNominale, txtCapacita, txtOre, txtVuoto, txtMinimoAcceso,
                           txtCaricoMinimo}) {
        box->setMaxLength(int(maxTextBytes));
        box->setMaximumWidth(panel::numberBoxWidth(box));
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
                    menu->insertAction(own, name == QLatin1String("edit-undo") ? undo_ : redo_);
                    menu->removeAction(own);
                }
            }
            menu->popup(box->mapToGlobal(at));
        });
    }
    txtCorrenteNominale->setPlaceholderText(QStringLiteral("non nota"));
    txtVuoto->setPlaceholderText(QStringLiteral("tipica"));
    txtMinimoAcceso->setPlaceholderText(QString::number(powerBankKeepOnMa));
    txtCaricoMinimo->setPlaceholderText(QString::number(electronicMinimumLoadW));
}

void SupplyPanel::createRail()
{
    auto* rail = new QWidget(this);
    rail->setObjectName("pnlRamo");
    auto* grid = panel::gridOf(rail);
    grid->setContentsMargins(0, 0, 0, 0);
    build(railControls, rail);
    grid->setColumnStretch(railColumns - 1, 1);
    static_cast<QGridLayout*>(layout())->addWidget(rail, 1, 0, 1, supplyColumns);
    cmbLinea = built<QComboBox>(rail, "cmbLinea");
    btnAggiungiLinea = built<QPushButton>(rail, "btnAggiungiLinea");
    btnTogliLinea = built<QPushButton>(rail, "btnTogliLinea");
    cmbRamo = built<QComboBox>(rail, "cmbRamo");
    txtTensioneRamo = built<QLineEdit>(rail, "txtTensioneRamo");
    txtRendimentoRamo = built<QLineEdit>(rail, "txtRendimentoRamo");
    lblTensioneRamo = built<QLabel>(rail, "lblTensioneRamo");
    lblRendimentoRamo = built<QLabel>(rail, "lblRendimentoRamo");
    txtCaduta = built<QLineEdit>(rail, "txtCaduta");
    lblIntervallo = built<QLabel>(rail, "lblIntervallo");
    holdTwoLines(lblIntervallo);
    built<QLabel>(rail, "lblCaduta")->setBuddy(txtCaduta);
    built<QLabel>(rail, "lblRamo2")->setBuddy(cmbLinea);
    lblTensioneRamo->setBuddy(txtTensioneRamo);
    lblRendimentoRamo->setBuddy(txtRendimentoRamo);
    for (const RailKind k : lineKinds())
        cmbRamo->addItem(qtext(railKindInfo(k).name));
    // As wide as a line's name usually is ("Linea 12 V"), whatever it holds
    // now: the boxes after it stay where they are. A longer name is elided.
    cmbLinea->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbLinea->setMinimumContentsLength(11);
    for (QPushButton* b : {btnAggiungiLinea, btnTogliLinea}) {
        b->setFixedWidth(b->fontMetrics().height() * 2);
        b->setToolTip(b->accessibleName());
    }
    // What a line has not keeps its place: with no line, or a line without
    // an efficiency, nothing after them moves.
    for (QWidget* w : {static_cast<QWidget*>(cmbRamo), static_cast<QWidget*>(lblTensioneRamo),
                       static_cast<QWidget*>(txtTensioneRamo), static_cast<QWidget*>(lblRendimentoRamo),
                       static_cast<QWidget*>(txtRendimentoRamo)})
        panel::keepPlace(w);
    for (QLineEdit* box : {txtTensioneRamo, txtRendimentoRamo, txtCaduta}) {
        box->setMaxLength(int(maxTextBytes));
        box->setMaximumWidth(panel::numberBoxWidth(box));
        box->installEventFilter(this);
    }
}

QList<QWidget*> SupplyPanel::tabChain() const
{
    return {cmbTipo, cmbModello, txtTensione, txtCorrenteNominale, txtCapacita, txtOre, txtVuoto, txtCaricoMinimo,
            cmbPile, cmbPonte, txtMinimoAcceso, cmbLinea, btnAggiungiLinea, btnTogliLinea, cmbRamo, txtTensioneRamo,
            txtRendimentoRamo, txtCaduta};
}

bool SupplyPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmbModello) {
        if (event->type() == QEvent::FocusOut) {
            commit();
        } else if (event->type() == QEvent::KeyPress && !keying_) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                commit();
            } else if (browses(key->key()) && !(key->modifiers() & Qt::AltModifier)) {
                // The list's own handling, told apart from a pick in the open list.
                keying_ = true;
                QCoreApplication::sendEvent(cmbModello, event);
                keying_ = false;
                return true;
            }
        }
        return CaptionFrame::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const QKeyCombination pressed = static_cast<QKeyEvent*>(event)->keyCombination();
        for (QAction* a : {undo_, redo_})
            for (const QKeySequence& k : a->shortcuts())
                if (k.count() == 1 && k[0] == pressed) {
                    a->trigger();
                    return true;
                }
    }
    return CaptionFrame::eventFilter(watched, event);
}

void SupplyPanel::commit()
{
    if (const std::optional<int> browsed = std::exchange(browsedModel_, std::nullopt))
        takeModel(*browsed);
}

void SupplyPanel::takeModel(int index)
{
    const auto presets = supplyPresets();
    if (index < 0 || static_cast<std::size_t>(index) >= presets.size())
        return;  // Altro: the voltage is typed
    Supply next = document_->plan().supply;
    const SupplyPreset& chosen = presets[static_cast<std::size_t>(index)];
    const Supply preset = presetSupply(chosen);
    next.kind = preset.kind;
    // "4,5" as the planner writes the user's numbers, not the table's "4.5".
    next.voltage = writtenWith(preset.voltage, document_->decimalSeparator());
    if (supplyKindInfo(preset.kind).capacity)
        next.capacityMah = writtenWith(preset.capacityMah, document_->decimalSeparator());
    if (supplyKindInfo(preset.kind).cells)
        next.chemistry = chosen.chemistry;
    document_->editSupply(next, QStringLiteral("Modello di alimentazione"));
}

void SupplyPanel::connectBoxes()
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
    connect(cmbPonte, &QComboBox::activated, this, [this](int index) { document_->editSupplyBridge(index == 0); });
    connect(cmbModello, &QComboBox::activated, this, [this](int index) {
        if (keying_) {
            browsedModel_ = index;
            return;
        }
        browsedModel_.reset();
        takeModel(index);
    });
    connect(cmbLinea, &QComboBox::activated, this, [this](int index) {
        shownRail_ = index;
        showPlan();
    });
    connect(btnAggiungiLinea, &QPushButton::clicked, this, [this] {
        document_->addRail();
        shownRail_ = int(document_->plan().rails.size()) - 1;
        showPlan();
    });
    connect(btnTogliLinea, &QPushButton::clicked, this, [this] {
        const QString said = document_->removeRail(shownRail_);
        if (!said.isEmpty())
            emit reported(said);
    });
    connect(cmbRamo, &QComboBox::activated, this, [this](int index) {
        const std::vector<RailKind> kinds = lineKinds();
        if (index >= 0 && std::size_t(index) < kinds.size())
            document_->editRailKind(shownRail_, kinds[std::size_t(index)]);
    });
    const std::pair<QLineEdit*, PlanField> supplyBoxes[] = {
        {txtTensione, PlanField::SupplyVoltage},
        {txtCorrenteNominale, PlanField::SupplyRating},
        {txtCapacita, PlanField::SupplyCapacity},
        {txtOre, PlanField::EveningHours},
        {txtVuoto, PlanField::SupplyNoLoad},
        {txtMinimoAcceso, PlanField::SupplyKeepOn},
        {txtCaricoMinimo, PlanField::SupplyMinimumLoad},
        {txtTensioneRamo, PlanField::RailVoltage},
        {txtRendimentoRamo, PlanField::RailEfficiency},
        {txtCaduta, PlanField::WireDrop},
    };
    // A rail's box edits the line shown.
    for (const auto& [box, field] : supplyBoxes)
        connect(box, &QLineEdit::textEdited, this, [this, field = field](const QString& typed) {
            document_->editText(field, isRailField(field) ? shownRail_ : -1, heldTo(typed, maxTextBytes));
        });
}

void SupplyPanel::showPlan()
{
    const Plan& p = document_->plan();
    const PlanResult& result = document_->result();
    const SupplyKindInfo& kind = supplyKindInfo(p.supply.kind);
    const bool battery = supplyKindInfo(p.supply.kind).cells;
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
    if (!browsedModel_) {
        const auto preset = matchingSupplyPreset(p.supply);
        cmbModello->setCurrentIndex(preset ? int(*preset) : cmbModello->count() - 1);
    }
    panel::showText(txtTensione, p.supply.voltage);
    panel::showText(txtCorrenteNominale, p.supply.ratingMa);
    panel::showText(txtCapacita, p.supply.capacityMah);
    panel::showText(txtOre, p.eveningHours);
    panel::showText(txtVuoto, p.supply.noLoadVoltage);
    panel::showText(txtMinimoAcceso, p.supply.keepOnMa);
    panel::showText(txtCaricoMinimo, p.supply.minimumLoadW);
    lblVuoto->setText(kind.alternating ? QStringLiteral("Misurata a vuoto (V~):") : QStringLiteral("Misurata a vuoto (V):"));
    for (QWidget* w : {static_cast<QWidget*>(lblVuoto), static_cast<QWidget*>(txtVuoto)})
        w->setVisible(kind.noLoad);
    for (QWidget* w : {static_cast<QWidget*>(lblCaricoMinimo), static_cast<QWidget*>(txtCaricoMinimo)})
        w->setVisible(kind.minimumLoadW > 0);
    for (QWidget* w : {static_cast<QWidget*>(lblMinimoAcceso), static_cast<QWidget*>(txtMinimoAcceso)})
        w->setVisible(kind.keepOnMa > 0);
    for (QWidget* w : {static_cast<QWidget*>(lblCorrenteNominale), static_cast<QWidget*>(txtCorrenteNominale)})
        w->setVisible(kind.rated);
    for (QWidget* w : {static_cast<QWidget*>(lblCapacita), static_cast<QWidget*>(txtCapacita),
                       static_cast<QWidget*>(lblOre), static_cast<QWidget*>(txtOre)})
        w->setVisible(kind.capacity);
    lblPile->setVisible(battery);
    cmbPile->setVisible(battery);
    cmbPonte->setCurrentIndex(p.supply.bridge ? 0 : 1);
    lblPonte->setVisible(kind.alternating);
    cmbPonte->setVisible(kind.alternating);
    showHeldNotice(lblAvvisoAlimentazione, panel::sentences(result.supplyReason, result.supplyNotices));
    panel::showText(txtCaduta, p.wireDropPercent);
    // What the LEDs see: a transformer's volts once its bridge and capacitor
    // have made them direct.
    const SupplyRange& range = result.range;
    const QString when = kind.alternating ? QStringLiteral("Alla sera, con ponte e condensatore")
                                                                   : QStringLiteral("Alla sera");
    showHeldNotice(lblIntervallo,
                   range.text.empty()
                       ? QString()
                       : QStringLiteral("%1: %2. %3").arg(when, qtext(range.text), qtext(range.why)).trimmed());
    showRails();
}

void SupplyPanel::showRails()
{
    const Plan& p = document_->plan();
    const auto& rails = document_->result().rails;
    const int count = int(p.rails.size());
    // The line shown stays the same one while it is there; an undo that
    // takes it away shows the last.
    shownRail_ = count == 0 ? -1 : std::clamp(shownRail_ < 0 ? 0 : shownRail_, 0, count - 1);
    {
        QSignalBlocker quiet(cmbLinea);
        cmbLinea->clear();
        for (std::size_t r = 0; r < rails.size(); ++r)
            cmbLinea->addItem(qtext(rails[r].name));
        if (count == 0)
            cmbLinea->addItem(QStringLiteral("nessuna"));
        cmbLinea->setCurrentIndex(std::max(shownRail_, 0));
    }
    cmbLinea->setEnabled(count > 0);
    btnAggiungiLinea->setEnabled(p.rails.size() < maxRails);
    btnTogliLinea->setEnabled(count > 0);
    const bool shown = shownRail_ >= 0;
    const Rail none{};
    const Rail& rail = shown ? p.rails[std::size_t(shownRail_)] : none;
    const std::vector<RailKind> kinds = lineKinds();
    const auto kind = std::find(kinds.begin(), kinds.end(), rail.kind);
    cmbRamo->setCurrentIndex(kind == kinds.end() ? -1 : int(kind - kinds.begin()));
    panel::showText(txtTensioneRamo, rail.voltage);
    panel::showText(txtRendimentoRamo, rail.efficiencyPercent);
    for (QWidget* w : {static_cast<QWidget*>(cmbRamo), static_cast<QWidget*>(lblTensioneRamo),
                       static_cast<QWidget*>(txtTensioneRamo)})
        w->setVisible(shown);
    for (QWidget* w : {static_cast<QWidget*>(lblRendimentoRamo), static_cast<QWidget*>(txtRendimentoRamo)})
        w->setVisible(shown && rail.kind == RailKind::StepDown);
}
