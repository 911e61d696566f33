#include "ui/planner/totalspanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "ui/planner/panelparts.h"

namespace {

using panel::label;
using panel::note;
using panel::total;

constexpr Control totalControls[] = {
    label("lblCorrenteTotale", {0, 0}, "Corrente assorbita:"),
    total("txtCorrenteTotale", {0, 1}, "Corrente assorbita dall'alimentazione"),
    label("lblPotenzaTotale", {0, 2}, "Potenza assorbita:"),
    total("txtPotenzaTotale", {0, 3}, "Potenza assorbita dall'alimentazione"),
    label("lblPotenzaLed", {1, 0}, "Potenza ai LED:"),
    total("txtPotenzaLed", {1, 1}, "Potenza che arriva ai LED"),
    label("lblRendimento", {1, 2}, "Rendimento:"),
    total("txtRendimento", {1, 3}, "Rendimento"),
    note("lblVerdetto", {2, 0, 1, 5}, "Giudizio sull'alimentazione e fusibile generale"),
    note("lblSpegnimento", {3, 0, 1, 5}, "Avviso: il power bank si spegne da solo"),
    note("lblFasi", {4, 0, 1, 5}, "Corrente e potenza per fase"),
    note("lblPeggiore", {5, 0, 1, 5}, "La fase più pesante"),
    note("lblRamo", {6, 0, 1, 5}, "Le linee"),
    note("lblNota", {7, 0, 1, 5}, "Nota sulla stima"),
};

}  // namespace

TotalsPanel::TotalsPanel(PlanDocument* document, QWidget* parent) : QWidget(parent), document_(document)
{
    setObjectName("frmTotali");
    auto* grid = panel::gridOf(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(4);
    build(totalControls, this);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(8, 1);
    txtCorrenteTotale = built<QLineEdit>(this, "txtCorrenteTotale");
    txtPotenzaTotale = built<QLineEdit>(this, "txtPotenzaTotale");
    txtPotenzaLed = built<QLineEdit>(this, "txtPotenzaLed");
    txtRendimento = built<QLineEdit>(this, "txtRendimento");
    lblVerdetto = built<QLabel>(this, "lblVerdetto");
    lblSpegnimento = built<QLabel>(this, "lblSpegnimento");
    lblNota = built<QLabel>(this, "lblNota");
    lblFasi = built<QLabel>(this, "lblFasi");
    lblPeggiore = built<QLabel>(this, "lblPeggiore");
    lblRamo = built<QLabel>(this, "lblRamo");
    // The sentences wrap within the panel's width rather than widen it.
    for (QLabel* sentence : {lblFasi, lblPeggiore, lblVerdetto, lblSpegnimento, lblRamo, lblNota})
        sentence->setSizePolicy(QSizePolicy::Ignored, sentence->sizePolicy().verticalPolicy());
    for (QLineEdit* box : {txtCorrenteTotale, txtPotenzaTotale, txtPotenzaLed, txtRendimento})
        box->setMaximumWidth(panel::numberBoxWidth(box));
    // Picked out by screen readers when they change, like the calculator's notice.
    lblVerdetto->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // A power bank that switches itself off leaves the scene dark whatever
    // the estimate beside it says: its warning stands out.
    QFont strong = lblSpegnimento->font();
    strong.setBold(true);
    lblSpegnimento->setFont(strong);
    connect(document_, &PlanDocument::changed, this, [this] { freshness_.changed(); });
    showTotals();
}

QList<QWidget*> TotalsPanel::tabChain() const
{
    return {txtCorrenteTotale, txtPotenzaTotale, txtPotenzaLed, txtRendimento};
}

void TotalsPanel::showTotals()
{
    const Plan& plan = document_->plan();
    const PlanResult& result = document_->result();
    const Totals& t = result.totals;
    panel::showText(txtCorrenteTotale, t.currentText);
    panel::showText(txtPotenzaTotale, t.powerText);
    panel::showText(txtPotenzaLed, t.ledPowerText);
    panel::showText(txtRendimento, t.efficiencyText);
    QStringList verdict;
    if (!result.verdict.text.empty())
        verdict << qtext(result.verdict.text);
    if (t.impossible > 0)
        verdict << QStringLiteral("%1 fuori dai totali: non si possono accendere così.")
                       .arg(t.impossible == 1 ? QStringLiteral("1 gruppo resta")
                                              : QStringLiteral("%1 gruppi restano").arg(t.impossible));
    if (!result.mainFuse.text.empty())
        verdict << qtext(result.mainFuse.text);
    if (!t.efficiencyNote.empty())
        verdict << qtext(t.efficiencyNote);
    panel::showNotice(lblVerdetto, verdict.join(QLatin1Char(' ')));
    panel::showNotice(lblSpegnimento, qtext(result.verdict.warning));
    panel::showNotice(lblNota, qtext(result.verdict.note));

    // A scene lit all the time draws the same in every phase: the sentence
    // that says so is enough.
    const CycleResult& c = result.cycle;
    const bool cycles = std::any_of(plan.groups.begin(), plan.groups.end(), [](const Group& g) { return !g.always; });
    QStringList phases;
    for (const PhaseLoad& load : c.phases)
        phases << QStringLiteral("%1 %2, %3").arg(qtext(load.name), qtext(load.currentText), qtext(load.powerText));
    panel::showNotice(lblFasi, phases.isEmpty() || !cycles
                                   ? QString()
                                   : QStringLiteral("Per fase: ") + phases.join(QStringLiteral("; ")));
    panel::showNotice(lblPeggiore,
                      panel::sentences(c.worstText, c.sharesNotice.empty() ? std::vector<std::string>{}
                                                                           : std::vector<std::string>{c.sharesNotice}));
    // The rail's sentence once, even where the verdict says it too.
    QStringList rails;
    for (std::size_t i = 0; i < result.rails.size() && i < plan.rails.size(); ++i) {
        const RailResult& r = result.rails[i];
        const QString rail = plan.rails[i].kind == RailKind::None ? QString() : panel::sentences(r.reason, {r.text});
        if (!rail.isEmpty() && !lblVerdetto->text().contains(rail))
            rails << rail;
    }
    panel::showNotice(lblRamo, rails.join(QLatin1Char(' ')));
}
