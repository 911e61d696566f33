#include "ui/planner/detailpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>

#include "core/planner/wiring.h"
#include "core/resistors/drawer.h"
#include "ui/planner/groupform.h"
#include "ui/planner/planmodel.h"
#include "ui/planner/schematic.h"
#include "ui/shared/utf8.h"

namespace {

// What a group does at the supply's ends, through its wire and behind its
// fuse, a line each.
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

QScrollArea* scrolled(QWidget* inside, const char* name, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(inside);
    return scroll;
}

}  // namespace

DetailPanel::DetailPanel(PlanDocument* document, QWidget* parent) : QWidget(parent), document_(document)
{
    setObjectName("pnlDettaglio");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);

    lblDettaglio = new QLabel;
    lblDettaglio->setObjectName("lblDettaglio");
    lblDettaglio->setTextFormat(Qt::PlainText);  // it echoes what the user typed
    lblDettaglio->setWordWrap(true);
    lblDettaglio->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDettaglio->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    lblDettaglio->setAccessibleDescription(QStringLiteral("Il gruppo scelto e i suoi avvisi"));
    lblDettaglio->setMargin(4);
    row->addWidget(scrolled(lblDettaglio, "scrDettaglio", this), 3);

    // The part's figures, the cycle and the output, beside the text.
    frmParte = new GroupForm(document_);
    QScrollArea* form = scrolled(frmParte, "scrParte", this);
    form->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form->setFocusPolicy(Qt::NoFocus);  // its boxes take the focus
    // Its widest line, the limit's list, and room for a scroll bar it may need.
    // Fixed, so that a kind's boxes never move the form's others.
    form->setFixedWidth(frmParte->sizeHint().width() + form->verticalScrollBar()->sizeHint().width() +
                        fontMetrics().averageCharWidth() * 2);
    row->addWidget(form, 0);

    // A group of many strings is drawn short, but a long string may still be
    // wider than the room beside the notices. A ready-made part is bought
    // wired: in the drawing's place, a line that says where it goes.
    auto* drawing = new QWidget(this);
    auto* stack = new QStackedLayout(drawing);
    schSchema = new SchematicView;
    schSchema->setObjectName("schSchema");
    scrSchema = scrolled(schSchema, "scrSchema", drawing);
    lblSenzaSchema = new QLabel(drawing);
    lblSenzaSchema->setObjectName("lblSenzaSchema");
    lblSenzaSchema->setWordWrap(true);
    lblSenzaSchema->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSenzaSchema->setMargin(4);
    stack->addWidget(scrSchema);
    stack->addWidget(lblSenzaSchema);
    row->addWidget(drawing, 2);

    connect(document_, &PlanDocument::changed, this, [this](PlanDocument::Part part, int changed) {
        // The evening's hours reach no group's details.
        if ((part == PlanDocument::Part::Group && changed != row_) || part == PlanDocument::Part::Totals)
            return;
        freshness_.changed();
    });
    showGroup(-1);
}

QList<QWidget*> DetailPanel::tabChain() const
{
    QList<QWidget*> chain;
    for (QWidget* w : frmParte->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w;
    return chain;
}

void DetailPanel::commit() { frmParte->commit(); }

void DetailPanel::showGroup(int row)
{
    row_ = row >= 0 && std::size_t(row) < document_->plan().groups.size() ? row : -1;
    freshness_.changed();
}

void DetailPanel::refresh()
{
    if (row_ >= 0 && std::size_t(row_) >= document_->plan().groups.size())
        row_ = -1;
    frmParte->showGroup(row_);
    const bool part = row_ >= 0 && !groupKindInfo(document_->plan().groups[std::size_t(row_)].kind).leds;
    auto* stack = static_cast<QStackedLayout*>(scrSchema->parentWidget()->layout());
    stack->setCurrentWidget(part ? static_cast<QWidget*>(lblSenzaSchema) : scrSchema);
    if (part) {
        // Where the part goes, and the resistor each piece may need: the
        // core's own sentence, so that a flickering LED on 12 V is not told
        // it has nothing to add.
        const std::size_t row = std::size_t(row_);
        const PlanResult& result = document_->result();
        lblSenzaSchema->setText(row < result.groups.size()
                                    ? qtext(groupWiring(document_->plan().groups[row], result.groups[row],
                                                        document_->decimalSeparator().toStdString())
                                                .hint)
                                    : QString());
    }
    if (row_ < 0)
        schSchema->clear();
    else if (!part) {
        const auto& drawer = document_->drawerChoices();
        const std::size_t row = std::size_t(row_);
        schSchema->showGroup(document_->plan(), document_->result(), row, document_->decimalSeparator(),
                             row < drawer.size() ? std::span<const DrawerChoice>(drawer[row]) : std::span<const DrawerChoice>());
    }
    showText();
}

// The group's name, its wiring or why it cannot be lit, the resistor to
// buy and the figures the table leaves out, and each of its notices on a
// line of its own.
void DetailPanel::showText()
{
    QStringList lines;
    if (row_ < 0) {
        lines << (document_->plan().groups.empty()
                      ? QStringLiteral("Per cominciare: «Aggiungi gruppo» (Alt+I), oppure File › Apri l'esempio.")
                      : QStringLiteral("Nessun gruppo scelto."));
    } else {
        const Group& group = document_->plan().groups[std::size_t(row_)];
        const GroupResult& g = document_->result().groups[std::size_t(row_)];
        const QString name = qtext(group.name);
        const QString heading = QStringLiteral("Gruppo %1").arg(row_ + 1);
        lines << (name.isEmpty() || name == heading ? heading : QStringLiteral("%1: %2").arg(heading, name));
        if (g.possible() && !groupKindInfo(group.kind).leds) {
            // A ready-made part has no resistor to buy: its wiring and what it draws.
            if (!g.wiringText.empty())
                lines << qtext(g.wiringText);
            lines << QStringLiteral("%1: %2").arg(qtext(groupKindInfo(group.kind).name), qtext(g.currentText));
            lines << eveningLines(g);
        } else if (g.possible()) {
            lines << qtext(g.wiringText);
            const QString rating = perKind(g, [](const StringResult& s) {
                return s.hot ? qtext(s.chosenRating) + QStringLiteral(" (scalda)") : qtext(s.chosenRating);
            });
            lines << QStringLiteral("Resistenza da usare: %1, %2")
                         .arg(perKind(g, [](const StringResult& s) { return qtext(s.choiceText); }), rating);
            // What the user's drawer gives instead, kind by kind.
            if (std::size_t(row_) < document_->drawerChoices().size())
                for (std::size_t k = 0; k < document_->drawerChoices()[std::size_t(row_)].size() && k < g.kinds.size(); ++k)
                    lines << qtext(drawerSentence(document_->drawerChoices()[std::size_t(row_)][k], g.kinds[k],
                                                  document_->decimalSeparator().toStdString()));
            lines << QStringLiteral("%1: %2; %3: %4; %5: %6")
                         .arg(PlanModel::columnTitle(PlanModel::Esatta),
                              perKind(g, [](const StringResult& s) { return qtext(s.series.exactText) + " Ohm"; }),
                              PlanModel::columnTitle(PlanModel::CorrenteReale),
                              perKind(g, [](const StringResult& s) { return qtext(s.currentText); }),
                              PlanModel::columnTitle(PlanModel::PotenzaReale),
                              perKind(g, [](const StringResult& s) { return qtext(s.powerText); }));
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
    const QString text = lines.join(QLatin1Char('\n'));
    if (lblDettaglio->text() != text) {
        lblDettaglio->setText(text);
        lblDettaglio->setAccessibleName(text);
    }
}
