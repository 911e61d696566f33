#include "ui/planner/controllerpanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "core/controller/board.h"
#include "core/controller/outputs.h"
#include "core/controller/program.h"
#include "core/planner/plan_file.h"
#include "ui/planner/planmodel.h"
#include "ui/shared/utf8.h"

namespace {

QComboBox* chooser(QWidget* parent, const char* name, const char* spoken)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromUtf8(name));
    combo->setAccessibleName(QString::fromUtf8(spoken));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

}  // namespace

ControllerPanel::ControllerPanel(PlanDocument* document, QAction* proposeOutputs, QWidget* parent)
    : QWidget(parent), document_(document)
{
    setObjectName("pnlControllore");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(3);
    auto* line = new QHBoxLayout;
    cboScheda = chooser(this, "cboScheda", "Scheda del controllore");
    for (const controller::BoardInfo& b : controller::boards())
        cboScheda->addItem(qtext(b.name));
    cboAlimentazioneScheda = chooser(this, "cboAlimentazioneScheda", "Alimentazione della scheda");
    for (const controller::BoardFeedInfo& f : controller::boardFeeds())
        cboAlimentazioneScheda->addItem(qtext(f.name));
    auto* lblScheda = new QLabel(QStringLiteral("Scheda:"), this);
    lblScheda->setBuddy(cboScheda);
    auto* lblAlimentazione = new QLabel(QStringLiteral("Alimentata da:"), this);
    lblAlimentazione->setBuddy(cboAlimentazioneScheda);
    cmdProponiUscite = new QToolButton(this);
    cmdProponiUscite->setObjectName("cmdProponiUscite");
    cmdProponiUscite->setDefaultAction(proposeOutputs);
    cmdProponiUscite->setToolButtonStyle(Qt::ToolButtonTextOnly);
    line->addWidget(lblScheda);
    line->addWidget(cboScheda);
    line->addSpacing(8);
    line->addWidget(lblAlimentazione);
    line->addWidget(cboAlimentazioneScheda);
    line->addSpacing(8);
    line->addWidget(cmdProponiUscite);
    line->addStretch(1);
    column->addLayout(line);

    // The table and what the program says share the height as the user
    // drags their edge; neither closes.
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName("splControllore");
    split->setChildrenCollapsible(false);
    grdControllore = new ControllerView(split);
    grdControllore->edited = [this](int group, int column, const QString& text) { edit(group, column, text); };
    grdControllore->setMinimumHeight(grdControllore->verticalHeader()->defaultSectionSize() * 2 +
                                     grdControllore->horizontalHeader()->sizeHint().height());
    split->addWidget(grdControllore);

    lstProgramma = new QListWidget(split);
    lstProgramma->setObjectName("lstProgramma");
    lstProgramma->setAccessibleName(QStringLiteral("Che cosa dice il programma della scheda"));
    lstProgramma->setWordWrap(true);
    lstProgramma->setResizeMode(QListView::Adjust);
    lstProgramma->setSelectionMode(QAbstractItemView::NoSelection);
    lstProgramma->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstProgramma->setIconSize(QSize(16, 16));
    lstProgramma->setMinimumHeight(fontMetrics().height() * 2 + 8);
    split->addWidget(lstProgramma);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    column->addWidget(split, 1);

    connect(cboScheda, &QComboBox::activated, this, [this](int) {
        document_->editText(PlanField::BoardName, -1, cboScheda->currentText());
    });
    connect(cboAlimentazioneScheda, &QComboBox::activated, this, [this](int) {
        document_->editText(PlanField::BoardFeedName, -1, cboAlimentazioneScheda->currentText());
    });
    connect(document_, &PlanDocument::changed, this, [this] {
        stale_ = true;
        if (inSight_)
            refresh();
    });
    setInSight(false);
}

QList<QWidget*> ControllerPanel::tabChain() const
{
    return {cboScheda, cboAlimentazioneScheda, cmdProponiUscite, grdControllore, lstProgramma};
}

void ControllerPanel::setInSight(bool inSight)
{
    inSight_ = inSight;
    // Tab does not stop at a panel out of sight.
    for (QWidget* w : tabChain())
        w->setFocusPolicy(inSight ? (w == cmdProponiUscite ? Qt::TabFocus : Qt::StrongFocus) : Qt::NoFocus);
    if (inSight_ && stale_)
        refresh();
}

void ControllerPanel::commit()
{
    const QModelIndex current = grdControllore->currentIndex();
    QWidget* editor = current.isValid() ? grdControllore->indexWidget(current) : nullptr;
    if (!editor)
        return;
    emit grdControllore->itemDelegate()->commitData(editor);
    emit grdControllore->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ControllerPanel::edit(int group, int column, const QString& text)
{
    if (const std::optional<PlanField> field = controllerColumnField(column))
        document_->editText(*field, group, heldTo(text, maxTextBytes));
}

void ControllerPanel::refresh()
{
    const Plan& plan = document_->plan();
    const PlanResult& result = document_->result();
    {
        const QSignalBlocker a(cboScheda), b(cboAlimentazioneScheda);
        cboScheda->setCurrentText(qtext(controller::boardInfo(plan.board).name));
        cboAlimentazioneScheda->setCurrentText(qtext(controller::boardFeedInfo(plan.boardFeed).name));
    }
    grdControllore->showPlan(plan, result);

    const std::string sep = document_->decimalSeparator().toStdString();
    const controller::ControllerInput input = controller::controllerInput(plan, result);
    const controller::Program program = controller::buildProgram(input, sep);
    const controller::OutputProposal proposal = controller::proposeOutputs(input);
    lstProgramma->clear();
    const auto say = [this](QStyle::StandardPixmap icon, const std::string& text, const QString& kind) {
        auto* item = new QListWidgetItem(style()->standardIcon(icon), qtext(text), lstProgramma);
        item->setData(Qt::AccessibleDescriptionRole, kind);
        item->setFlags(Qt::ItemIsEnabled);
    };
    if (!proposal.fits)
        say(QStyle::SP_MessageBoxCritical, proposal.text, QStringLiteral("Le uscite"));
    for (const std::string& e : program.errors)
        say(QStyle::SP_MessageBoxCritical, e, QStringLiteral("Impedisce lo sketch"));
    for (const std::string& w : program.warnings)
        say(QStyle::SP_MessageBoxWarning, w, QStringLiteral("Da sapere"));
    if (!program.feedText.empty())
        say(QStyle::SP_MessageBoxInformation, program.feedText, QStringLiteral("L'alimentazione della scheda"));
    if (program.ok())
        say(QStyle::SP_DialogApplyButton, "Lo sketch si può esportare: File › Esporta sketch Arduino…",
            QStringLiteral("Lo sketch"));
    stale_ = false;
}
