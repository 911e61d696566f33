#include "ui/planner/groupform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

#include "core/planner/plan_file.h"
#include "ui/planner/planmodel.h"
#include "ui/shared/typedbox.h"
#include "ui/shared/utf8.h"

namespace {

// The part's boxes, each used by the kinds that have such a figure.
struct PartField {
    PlanField field;
    GroupFigure figure;      // whether the group's kind has it
    const char* name;        // object name
    const char* label;
    const char* spokenName;
};
constexpr PartField partFields[] = {
    {PlanField::GroupRatedVoltage, GroupFigure::RatedVoltage, "txtTensioneNominale", "Tensione nominale (V):", "Tensione nominale, in volt"},
    {PlanField::GroupLength, GroupFigure::Length, "txtLunghezza", "Lunghezza (cm):", "Lunghezza della striscia, in centimetri"},
    {PlanField::GroupSegment, GroupFigure::Segment, "txtSegmento", "Segmento (cm):", "Lunghezza di un segmento, in centimetri"},
    {PlanField::GroupWattsPerMetre, GroupFigure::WattsPerMetre, "txtWattMetro", "Watt per metro:",
     "Watt per metro dall'etichetta; vuoto: la corrente per segmento"},
};

// A list narrow in the form opens as wide as its longest entry.
void openWide(QComboBox* list)
{
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
    list->view()->setMinimumWidth(widest + list->fontMetrics().averageCharWidth() * 6);
}

void showText(QLineEdit* box, const std::string& value)
{
    const QString shown = qtext(value);
    if (box->text() != shown)
        box->setText(shown);
}

}  // namespace

GroupForm::GroupForm(PlanDocument* document, QWidget* parent) : QWidget(parent), document_(document)
{
    setObjectName("frmParte");
    setAccessibleName(QStringLiteral("Parte, ciclo e uscita del gruppo scelto"));
    auto* grid = new QGridLayout(this);
    // Tight, so that a strip's four figures, the cycle and the output show
    // without scrolling in the room under the table.
    grid->setContentsMargins(2, 0, 2, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    createPart(grid);
    createCycle(grid);
    createOutput(grid);
    createWire(grid);
    grid->setRowStretch(grid->rowCount(), 1);
    grid->setColumnStretch(4, 1);
    showGroup(-1);
}

QLineEdit* GroupForm::newBox(const QString& spokenName)
{
    auto* box = new QLineEdit(this);
    box->setMaxLength(int(maxTextBytes));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setAccessibleName(spokenName);
    box->setMaximumWidth(fontMetrics().averageCharWidth() * 8 + 12);
    refuseInvisibleCharacters(box);
    return box;
}

// Two boxes a line: the rated voltage and the length, the segment and the
// watts per metre.
void GroupForm::createPart(QGridLayout* grid)
{
    static_assert(std::tuple_size_v<decltype(part_)> == std::size(partFields), "a box for each part figure");
    for (std::size_t i = 0; i < part_.size(); ++i) {
        const PartField& f = partFields[i];
        PartBox& p = part_[i];
        p.field = f.field;
        p.label = new QLabel(QString::fromUtf8(f.label), this);
        p.box = newBox(QString::fromUtf8(f.spokenName));
        p.box->setObjectName(QString::fromUtf8(f.name));
        p.label->setBuddy(p.box);
        // A kind without the figure leaves its place empty: the cycle and
        // the output below stay where the pointer expects them.
        for (QWidget* w : {static_cast<QWidget*>(p.label), static_cast<QWidget*>(p.box)}) {
            QSizePolicy policy = w->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            w->setSizePolicy(policy);
        }
        const int line = int(i) / 2;
        const int column = int(i) % 2 * 2;
        if (i == 0)
            p.label->setMinimumWidth(std::max(fontMetrics().horizontalAdvance(QStringLiteral("%1 (V):").arg(qtext(fieldMaximumVoltage))),
                                              fontMetrics().horizontalAdvance(QString::fromUtf8(f.label))));
        grid->addWidget(p.label, line, column, Qt::AlignRight);
        grid->addWidget(p.box, line, column + 1);
        connect(p.box, &QLineEdit::editingFinished, this, [this, &p] {
            if (row_ >= 0)
                document_->editText(p.field, row_, heldTo(p.box->text(), maxTextBytes));
        });
    }
}

// "sempre" and what feeds it on a line, then the phases two a line: a check with
// the phase's name and its brightness.
void GroupForm::createCycle(QGridLayout* grid)
{
    const int top = 2;
    chkSempre = new QCheckBox(QStringLiteral("Sempre acceso"), this);
    chkSempre->setObjectName("chkSempre");
    chkSempre->setAccessibleDescription(QStringLiteral("Acceso in ogni fase del ciclo, a piena luce"));
    // What feeds it, beside "sempre" where it reads on: "dall'alimentazione"
    // or "dalla Linea 5 V". As narrow as the check it replaced, whatever the
    // lines' names: the form does not widen with them.
    cmbAlimentatoDa = new QComboBox(this);
    cmbAlimentatoDa->setObjectName("cmbAlimentatoDa");
    cmbAlimentatoDa->setAccessibleName(QStringLiteral("Alimentato da"));
    cmbAlimentatoDa->setAccessibleDescription(
        QStringLiteral("L'alimentazione, o una delle linee a tensione più bassa fatte da essa"));
    cmbAlimentatoDa->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbAlimentatoDa->setMinimumContentsLength(12);
    grid->addWidget(chkSempre, top, 0, 1, 2);
    grid->addWidget(cmbAlimentatoDa, top, 2, 1, 2);
    connect(chkSempre, &QCheckBox::clicked, this, &GroupForm::editAlways);
    connect(cmbAlimentatoDa, &QComboBox::activated, this, [this](int index) {
        const int rail = cmbAlimentatoDa->itemData(index).toInt();
        document_->editGroupRail(row_, rail < 0 ? std::nullopt : std::optional<std::size_t>(std::size_t(rail)));
    });

    for (std::size_t i = 0; i < phases_.size(); ++i) {
        PhaseRow& r = phases_[i];
        r.on = new QCheckBox(this);
        r.on->setObjectName(QStringLiteral("chkFase%1").arg(i + 1));
        r.brightness = newBox(QStringLiteral("Luminosità nella fase %1, per cento").arg(i + 1));
        r.brightness->setObjectName(QStringLiteral("txtLuce%1").arg(i + 1));
        r.brightness->setMaximumWidth(fontMetrics().averageCharWidth() * 5 + 12);
        r.percent = new QLabel(QStringLiteral("%"), this);
        auto* cell = new QHBoxLayout;
        cell->setSpacing(3);
        cell->addWidget(r.brightness);
        cell->addWidget(r.percent);
        cell->addStretch(1);
        const int line = top + 1 + int(i) / 2;
        const int column = int(i) % 2 * 2;
        grid->addWidget(r.on, line, column);
        grid->addLayout(cell, line, column + 1);
        const int phase = int(i);
        connect(r.on, &QCheckBox::clicked, this, [this, phase](bool on) { editPhase(phase, on); });
        connect(r.brightness, &QLineEdit::editingFinished, this, [this, phase] { editBrightness(phase); });
    }
}

void GroupForm::createOutput(QGridLayout* grid)
{
    const int line = 3 + int(maxPhases) / 2;
    auto* label = new QLabel(QStringLiteral("Uscita:"), this);
    txtUscita = newBox(QStringLiteral("Uscita del controllore"));
    txtUscita->setObjectName("txtUscita");
    txtUscita->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txtUscita->setAccessibleDescription(QStringLiteral("Il numero o il nome dell'uscita che accende il gruppo"));
    label->setBuddy(txtUscita);
    lblLimite = new QLabel(QStringLiteral("Limite:"), this);
    cmbLimite = new QComboBox(this);
    cmbLimite->setObjectName("cmbLimite");
    cmbLimite->setAccessibleName(QStringLiteral("Limite dell'uscita"));
    for (const OutputLimitInfo& l : outputLimits())
        cmbLimite->addItem(qtext(l.name));
    // Narrow in the form, its list as wide as its longest limit.
    cmbLimite->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbLimite->setMinimumContentsLength(9);
    openWide(cmbLimite);
    lblLimite->setBuddy(cmbLimite);
    grid->addWidget(label, line, 0, Qt::AlignRight);
    grid->addWidget(txtUscita, line, 1);
    grid->addWidget(lblLimite, line, 2, Qt::AlignRight);
    grid->addWidget(cmbLimite, line, 3, 1, 2);
    connect(txtUscita, &QLineEdit::editingFinished, this, [this] {
        if (row_ >= 0)
            document_->editText(PlanField::GroupOutput, row_, heldTo(txtUscita->text(), maxTextBytes));
    });
    connect(cmbLimite, &QComboBox::activated, this, [this](int index) {
        if (row_ >= 0 && index >= 0 && std::size_t(index) < outputLimits().size())
            document_->editText(PlanField::GroupLimitName, row_, qtext(outputLimits()[std::size_t(index)].name));
    });
}

void GroupForm::createWire(QGridLayout* grid)
{
    const int line = 4 + int(maxPhases) / 2;
    auto* label = new QLabel(QStringLiteral("Filo (m):"), this);
    txtFilo = newBox(QStringLiteral("Lunghezza del filo fino al gruppo, in metri, solo andata"));
    txtFilo->setObjectName("txtFilo");
    txtFilo->setAccessibleDescription(QStringLiteral("Vuota: nessun filo da contare"));
    label->setBuddy(txtFilo);
    auto* section = new QLabel(QStringLiteral("Sezione:"), this);
    cmbSezione = new QComboBox(this);
    cmbSezione->setObjectName("cmbSezione");
    cmbSezione->setEditable(true);
    cmbSezione->setInsertPolicy(QComboBox::NoInsert);
    // A section is kept as typed: "2" must not become the list's "2,5 mm²".
    cmbSezione->setCompleter(nullptr);
    cmbSezione->setAccessibleName(QStringLiteral("Sezione del filo"));
    cmbSezione->setAccessibleDescription(
        QStringLiteral("In mm², in AWG, o «smaltato» con il diametro in millimetri; vuota: nessun filo da contare"));
    cmbSezione->lineEdit()->setMaxLength(int(maxTextBytes));
    for (const WirePreset& w : wirePresets())
        cmbSezione->addItem(qtext(w.text));
    cmbSezione->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbSezione->setMinimumContentsLength(9);
    openWide(cmbSezione);
    section->setBuddy(cmbSezione);
    grid->addWidget(label, line, 0, Qt::AlignRight);
    grid->addWidget(txtFilo, line, 1);
    grid->addWidget(section, line, 2, Qt::AlignRight);
    grid->addWidget(cmbSezione, line, 3, 1, 2);
    connect(txtFilo, &QLineEdit::editingFinished, this, [this] {
        if (row_ >= 0)
            document_->editText(PlanField::GroupWireLength, row_, heldTo(txtFilo->text(), maxTextBytes));
    });
    const auto editSection = [this](const QString& text) {
        if (row_ >= 0)
            document_->editText(PlanField::GroupWireSection, row_, heldTo(text, maxTextBytes));
    };
    connect(cmbSezione->lineEdit(), &QLineEdit::editingFinished, this,
            [this, editSection] { editSection(cmbSezione->currentText()); });
    connect(cmbSezione, &QComboBox::activated, this,
            [this, editSection](int index) { editSection(cmbSezione->itemText(index)); });
}

void GroupForm::showGroup(int row)
{
    const auto& groups = document_->plan().groups;
    row_ = row >= 0 && std::size_t(row) < groups.size() ? row : -1;
    setEnabled(row_ >= 0);
    static const Group none;
    const Group& group = row_ >= 0 ? groups[std::size_t(row_)] : none;
    showPart(group);
    showCycle(group);
    showText(txtUscita, group.output);
    cmbLimite->setCurrentIndex(int(group.outputLimit));
    showText(txtFilo, group.wireLengthM);
    if (cmbSezione->currentText() != qtext(group.wireSection))
        cmbSezione->setEditText(qtext(group.wireSection));
    showFeed(group);
}

// The supply and each line, by the names the core gives them; a group on
// a line the plan has not (a file's, refused) would show none chosen.
void GroupForm::showFeed(const Group& group)
{
    const Plan& plan = document_->plan();
    const auto& rails = document_->result().rails;
    QSignalBlocker quiet(cmbAlimentatoDa);
    cmbAlimentatoDa->clear();
    cmbAlimentatoDa->addItem(QStringLiteral("dall'alimentazione"), -1);
    for (std::size_t r = 0; r < rails.size(); ++r) {
        const QString name = qtext(rails[r].name);
        cmbAlimentatoDa->addItem(QStringLiteral("dalla ") + name.left(1).toLower() + name.mid(1), int(r));
    }
    cmbAlimentatoDa->setCurrentIndex(group.rail ? cmbAlimentatoDa->findData(int(*group.rail)) : 0);
    cmbAlimentatoDa->setEnabled(!plan.rails.empty() || group.rail);
}

void GroupForm::showPart(const Group& group)
{
    for (std::size_t i = 0; i < part_.size(); ++i) {
        PartBox& p = part_[i];
        const bool used = row_ >= 0 && usesFigure(group, partFields[i].figure);
        p.label->setVisible(used);
        p.box->setVisible(used);
        if (used)
            showText(p.box, document_->text(p.field, row_));
    }
    // A flickering LED's figure is the most it takes, not what it runs on;
    // the column is as wide as the longer label (see createPart).
    const std::string_view rated = figureName(group.kind, GroupFigure::RatedVoltage);
    if (!rated.empty()) {
        part_[0].label->setText(QStringLiteral("%1 (V):").arg(qtext(rated)));
        part_[0].box->setAccessibleName(QStringLiteral("%1, in volt").arg(qtext(rated)));
    }
}

void GroupForm::showCycle(const Group& group)
{
    const auto& phases = document_->plan().phases;
    chkSempre->setChecked(group.always);
    for (std::size_t i = 0; i < phases_.size(); ++i) {
        PhaseRow& r = phases_[i];
        const bool shown = i < phases.size();
        for (QWidget* w : {static_cast<QWidget*>(r.on), static_cast<QWidget*>(r.brightness),
                           static_cast<QWidget*>(r.percent)})
            w->setVisible(shown);
        if (!shown)
            continue;
        const PhaseUse use = i < group.phases.size() ? group.phases[i] : PhaseUse{};
        const QString name = qtext(phases[i].name);
        r.on->setText(name);
        r.on->setAccessibleName(QStringLiteral("Acceso in %1").arg(name));
        r.on->setChecked(group.always || use.on);
        r.on->setEnabled(!group.always);
        r.brightness->setAccessibleName(QStringLiteral("Luminosità in %1, per cento").arg(name));
        showText(r.brightness, group.always ? std::string("100") : use.brightnessPercent);
        r.brightness->setEnabled(!group.always && use.on);
    }
}

// Leaving "sempre" with no phase on lights the group in every phase, so
// that the current does not drop to nothing before a phase is unticked.
void GroupForm::editAlways(bool always)
{
    if (row_ < 0)
        return;
    GroupCycle cycle = cycleOf(document_->plan().groups[std::size_t(row_)]);
    cycle.always = always;
    const std::size_t count = document_->plan().phases.size();
    const bool anyOn = std::any_of(cycle.phases.begin(), cycle.phases.end(), [](const PhaseUse& u) { return u.on; });
    if (!always && !anyOn) {
        cycle.phases.resize(std::max(cycle.phases.size(), count));
        for (std::size_t i = 0; i < count; ++i)
            cycle.phases[i].on = true;
    }
    document_->editCycle(row_, cycle, QStringLiteral("Sempre acceso"));
}

void GroupForm::editPhase(int phase, bool on)
{
    if (row_ < 0)
        return;
    GroupCycle cycle = cycleOf(document_->plan().groups[std::size_t(row_)]);
    if (cycle.phases.size() <= std::size_t(phase))
        cycle.phases.resize(std::size_t(phase) + 1);
    cycle.phases[std::size_t(phase)].on = on;
    document_->editCycle(row_, cycle, QStringLiteral("Fase del gruppo"));
}

void GroupForm::editBrightness(int phase)
{
    if (row_ < 0 || !phases_[std::size_t(phase)].brightness->isEnabled())
        return;
    GroupCycle cycle = cycleOf(document_->plan().groups[std::size_t(row_)]);
    if (cycle.phases.size() <= std::size_t(phase))
        return;
    cycle.phases[std::size_t(phase)].brightnessPercent =
        heldTo(phases_[std::size_t(phase)].brightness->text(), maxTextBytes).toStdString();
    document_->editCycle(row_, cycle, QStringLiteral("Luminosità del gruppo"));
}

// The section's list has the focus while its text is typed.
void GroupForm::commit()
{
    QWidget* focused = focusWidget() == cmbSezione ? cmbSezione->lineEdit() : focusWidget();
    if (auto* box = qobject_cast<QLineEdit*>(focused); box && isAncestorOf(box))
        emit box->editingFinished();
}
