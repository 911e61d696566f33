#include "ui/planner/phasesdialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "core/controller/program.h"
#include "core/planner/plan_file.h"
#include "core/shared/figures.h"
#include "core/planner/plan_result.h"
#include "core/shared/numtext.h"
#include "ui/planner/panelparts.h"
#include "ui/planner/phasemodel.h"
#include "ui/planner/planmodel.h"
#include "ui/shared/typedbox.h"
#include "ui/shared/utf8.h"

PhasesDialog::PhasesDialog(PlanDocument* document, QWidget* parent) : QDialog(parent), document_(document)
{
    setObjectName("PhasesDialog");
    setWindowTitle(QStringLiteral("Fasi del ciclo"));
    createTable();
    createCommands();
    // The rows follow the model; the total and the commands the document.
    connect(document_, &PlanDocument::changed, this, [this](PlanDocument::Part part, int) {
        if (part != PlanDocument::Part::Group)
            showPhases();
    });
    showPhases();
    choose(0);
    resize(sizeHint().expandedTo(QSize(520, 360)));
}

namespace {

// A blank transition's editor shows the default it stands for.
class PhaseDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* box = qobject_cast<QLineEdit*>(editor)) {
            box->setPlaceholderText(index.data(PhaseModel::PlaceholderRole).toString());
            box->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
        }
        return editor;
    }
};

}  // namespace

void PhasesDialog::createTable()
{
    auto* layout = new QGridLayout(this);
    auto* cycle = new QHBoxLayout;
    txtDurataCiclo = new QLineEdit(this);
    txtDurataCiclo->setObjectName("txtDurataCiclo");
    txtDurataCiclo->setAccessibleName(QStringLiteral("Durata del ciclo, in minuti"));
    txtDurataCiclo->setAccessibleDescription(QStringLiteral("Da 1 a 1440 minuti; le fasi se la dividono"));
    txtDurataCiclo->setPlaceholderText(QString::number(controller::defaultCycleMinutes));
    txtDurataCiclo->setMaxLength(int(maxTextBytes));
    txtDurataCiclo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtDurataCiclo->setFixedWidth(txtDurataCiclo->fontMetrics().averageCharWidth() * 8 + 16);
    refuseInvisibleCharacters(txtDurataCiclo);
    auto* lblDurata = new QLabel(QStringLiteral("Durata del &ciclo:"), this);
    lblDurata->setBuddy(txtDurataCiclo);
    cycle->addWidget(lblDurata);
    cycle->addWidget(txtDurataCiclo);
    cycle->addWidget(new QLabel(QStringLiteral("minuti"), this));
    cycle->addStretch(1);
    layout->addLayout(cycle, 0, 0, 1, 2);
    connect(txtDurataCiclo, &QLineEdit::textEdited, this, [this](const QString& typed) {
        document_->editText(PlanField::CycleMinutes, -1, heldTo(typed, maxTextBytes));
    });

    model_ = new PhaseModel(document_, this);
    grdFasi = new QTableView(this);
    grdFasi->setObjectName("grdFasi");
    grdFasi->setModel(model_);
    grdFasi->setAccessibleName(QStringLiteral("Fasi del ciclo"));
    grdFasi->setAccessibleDescription(
        QStringLiteral("Una riga per fase, nell'ordine del ciclo: il nome, la sua parte della durata in per cento e "
                       "in tempo, e la dissolvenza verso di lei in secondi"));
    grdFasi->setSelectionMode(QAbstractItemView::SingleSelection);
    grdFasi->setTabKeyNavigation(false);
    grdFasi->setItemDelegate(new PhaseDelegate(grdFasi));
    grdFasi->horizontalHeader()->setSectionResizeMode(PhaseModel::Name, QHeaderView::Stretch);
    for (int c : {PhaseModel::Share, PhaseModel::Length, PhaseModel::Transition})
        grdFasi->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    layout->addWidget(grdFasi, 1, 0, 5, 1);
    connect(grdFasi->selectionModel(), &QItemSelectionModel::currentChanged, this, &PhasesDialog::updateCommands);

    lblTotale = new QLabel(this);
    lblTotale->setObjectName("lblTotaleFasi");
    lblTotale->setWordWrap(true);
    lblTotale->setAccessibleDescription(QStringLiteral("La somma delle durate delle fasi"));
    layout->addWidget(lblTotale, 6, 0, 1, 2);
    lblCiclo = new QLabel(this);
    lblCiclo->setObjectName("lblCiclo");
    lblCiclo->setWordWrap(true);
    lblCiclo->setAccessibleDescription(QStringLiteral("Che cosa non va nella durata del ciclo e nelle dissolvenze"));
    layout->addWidget(lblCiclo, 7, 0, 1, 2);
}

void PhasesDialog::createCommands()
{
    auto* layout = static_cast<QGridLayout*>(this->layout());
    const struct {
        QPushButton** button;
        const char* name;
        const char* text;
        const char* spoken;
    } commands[] = {
        {&cmdAggiungi, "cmdAggiungiFase", "&Aggiungi", "Aggiungi una fase dopo quella scelta"},
        {&cmdRimuovi, "cmdRimuoviFase", "&Rimuovi", "Rimuovi la fase scelta"},
        {&cmdSu, "cmdSuFase", "S&u", "Sposta la fase prima"},
        {&cmdGiu, "cmdGiuFase", "&Giù", "Sposta la fase dopo"},
    };
    int line = 0;
    for (const auto& c : commands) {
        *c.button = new QPushButton(QString::fromUtf8(c.text), this);
        (*c.button)->setObjectName(QString::fromUtf8(c.name));
        (*c.button)->setAccessibleName(QString::fromUtf8(c.spoken));
        (*c.button)->setAutoDefault(false);
        layout->addWidget(*c.button, 1 + line++, 1);
    }
    connect(cmdAggiungi, &QPushButton::clicked, this, &PhasesDialog::add);
    connect(cmdRimuovi, &QPushButton::clicked, this, &PhasesDialog::remove);
    connect(cmdSu, &QPushButton::clicked, this, [this] { move(-1); });
    connect(cmdGiu, &QPushButton::clicked, this, [this] { move(1); });
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    close->button(QDialogButtonBox::Close)->setText(QStringLiteral("Chiudi"));
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(close, 8, 0, 1, 2);
}

int PhasesDialog::currentPhase() const
{
    const int row = grdFasi->currentIndex().row();
    return row >= 0 && row < model_->rowCount() ? row : -1;
}

void PhasesDialog::updateCommands()
{
    const int phase = currentPhase();
    const int count = model_->rowCount();
    cmdAggiungi->setEnabled(std::size_t(count) < maxPhases);
    cmdRimuovi->setEnabled(phase >= 0 && count > 1);
    cmdSu->setEnabled(phase > 0);
    cmdGiu->setEnabled(phase >= 0 && phase + 1 < count);
}

void PhasesDialog::showPhases()
{
    const auto& phases = document_->plan().phases;
    const CycleResult& cycle = document_->result().cycle;
    QString total = QStringLiteral("Totale: %1")
                        .arg(qtext(figures::percentage(cycle.sharesTotal, document_->decimalSeparator().toStdString())));
    if (!cycle.sharesNotice.empty())
        total += QStringLiteral(". ") + qtext(cycle.sharesNotice);
    lblTotale->setText(total);
    lblTotale->setAccessibleName(total);
    panel::showText(txtDurataCiclo, document_->plan().cycleMinutes);
    QStringList notes;
    for (const std::string& e : model_->times().errors)
        notes << qtext(e);
    for (const std::string& w : model_->times().warnings)
        notes << qtext(w);
    panel::showNotice(lblCiclo, notes.join(QLatin1Char('\n')));
    if (currentPhase() < 0 && !phases.empty())
        choose(int(phases.size()) - 1);
    updateCommands();
}

void PhasesDialog::choose(int phase)
{
    if (phase >= 0 && phase < model_->rowCount())
        grdFasi->setCurrentIndex(model_->index(phase, std::max(0, grdFasi->currentIndex().column())));
}

void PhasesDialog::add()
{
    const int at = currentPhase() + 1;
    const int count = int(document_->plan().phases.size());
    document_->addPhase(at, {QStringLiteral("fase %1").arg(count + 1).toStdString(), "0"});
    choose(at);
    grdFasi->setFocus();
}

void PhasesDialog::remove()
{
    const int phase = currentPhase();
    if (phase < 0 || model_->rowCount() <= 1)
        return;
    document_->removePhase(phase);
    choose(std::min(phase, model_->rowCount() - 1));
}

void PhasesDialog::move(int step)
{
    const int phase = currentPhase();
    const int to = phase + step;
    if (phase < 0 || to < 0 || to >= model_->rowCount())
        return;
    document_->movePhase(phase, to);
    choose(to);
}
