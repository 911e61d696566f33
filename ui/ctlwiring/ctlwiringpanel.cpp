#include "ui/ctlwiring/ctlwiringpanel.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "ui/ctlwiring/ctlwiring.h"
#include "ui/shared/colours.h"
#include "ui/shared/utf8.h"

// The drawing at its own size, in the palette's colours.
class CtlWiringPanel::Canvas : public QWidget {
public:
    explicit Canvas(QWidget* parent) : QWidget(parent)
    {
        setObjectName("graCollegamenti");
        setAccessibleName(QStringLiteral("Collegamenti del controllore"));
        setAccessibleDescription(QStringLiteral("Disegno della scheda, dei suoi pin, dei moduli e dei fili di ogni "
                                                "gruppo; la tabella del controllore dà gli stessi pin a parole"));
    }
    void show(controller::Hookup hookup)
    {
        hookup_ = std::move(hookup);
        setFixedSize(static_cast<int>(std::ceil(hookup_.width)), static_cast<int>(std::ceil(hookup_.height)));
        setVisible(!hookup_.empty());
        update();
    }
    const controller::Hookup& hookup() const { return hookup_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const CtlWiringStyle style = ctlWiringStyle(*this);
        p.fillRect(rect(), style.background);
        paintCtlWiring(p, hookup_, style, QPointF(0, 0));
    }

private:
    controller::Hookup hookup_;
};

CtlWiringPanel::CtlWiringPanel(PlanDocument* document, QWidget* parent) : QScrollArea(parent), document_(document)
{
    setObjectName("pnlCollegamenti");
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* inside = new QWidget(this);
    inside->setBackgroundRole(QPalette::Base);
    inside->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(8, 8, 8, 8);
    canvas_ = new Canvas(inside);
    lblNote = new QLabel(inside);
    lblNote->setObjectName("lblNoteCollegamenti");
    lblNote->setWordWrap(true);
    lblNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblProblemi = new QLabel(inside);
    lblProblemi->setObjectName("lblProblemiCollegamenti");
    lblProblemi->setWordWrap(true);
    lblProblemi->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblProblemi->hide();
    column->addWidget(canvas_, 0, Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(lblProblemi);
    column->addWidget(lblNote);
    column->addStretch(1);
    setWidget(inside);
    connect(document_, &PlanDocument::changed, this, [this] { freshness_.changed(); });
}

const controller::Hookup& CtlWiringPanel::hookup() const { return canvas_->hookup(); }

// A new font or palette measures and colours the drawing anew.
void CtlWiringPanel::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        freshness_.changed();
}

void CtlWiringPanel::refresh()
{
    // On the panel's base, where a label writes in the text's role.
    QPalette warned = lblProblemi->palette();
    const QColor red = colours::readableOn(QColor(160, 0, 0), palette().color(QPalette::Base), colours::normalText);
    warned.setColor(QPalette::WindowText, red);
    warned.setColor(QPalette::Text, red);
    lblProblemi->setPalette(warned);
    controller::Hookup h = ctlWiringOf(document_->plan(), document_->result(), ctlWiringStyle(*canvas_), nullptr,
                                       document_->decimalSeparator());
    QStringList notes;
    if (h.empty() && h.problems.empty())
        notes << QStringLiteral("Nessun gruppo ha un'uscita del controllore: scrivi il pin nella colonna "
                                "«Uscita» o usa Modifica › Proponi uscite.");
    else if (h.empty())
        notes << QStringLiteral("Nessuna uscita si può ancora disegnare: prima va sistemato quanto scritto qui "
                                "sopra.");
    for (const std::string& n : h.notes)
        notes << qtext(n);
    lblNote->setText(notes.join(QLatin1Char('\n')));
    QStringList problems;
    for (const std::string& p : h.problems)
        problems << qtext(p);
    lblProblemi->setText(problems.join(QLatin1Char('\n')));
    lblProblemi->setVisible(!problems.isEmpty());
    canvas_->show(std::move(h));
}
