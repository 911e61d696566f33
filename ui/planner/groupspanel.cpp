#include "ui/planner/groupspanel.h"

#include <QAccessible>
#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "ui/planner/actionbutton.h"
#include "ui/planner/groupdelegate.h"
#include "ui/planner/groupheader.h"
#include "ui/planner/panelparts.h"
#include "ui/planner/planmodel.h"
#include "ui/shared/colours.h"

namespace {

// A button per command, in this order; the stretch goes before the last.
struct Button {
    const char* name;
    QAction* GroupsPanel::Commands::*command;
};
constexpr Button buttons[] = {
    {"cmdAggiungi", &GroupsPanel::Commands::add},
    {"cmdDuplica", &GroupsPanel::Commands::duplicate},
    {"cmdRimuovi", &GroupsPanel::Commands::remove},
    {"cmdSu", &GroupsPanel::Commands::up},
    {"cmdGiu", &GroupsPanel::Commands::down},
    {"cmdProponi", &GroupsPanel::Commands::propose},
    {"cmdLista", &GroupsPanel::Commands::list},
};

// The rows' numbers: as wide as the first's and the last's, the widest
// of the digits' counts. Qt's own header measures up to two hundred of its
// sections to find its width, a few milliseconds for a long plan on each
// row that comes or goes.
class RowHeader : public QHeaderView {
public:
    // Clickable and picking out the current row, as the table's own is.
    explicit RowHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    QSize sizeHint() const override
    {
        ensurePolished();
        QSize hint(0, 0);
        for (const int section : {0, count() - 1})
            if (section >= 0)
                hint = hint.expandedTo(sectionSizeFromContents(section));
        return hint;
    }
};

// A change to what only a cell's tooltip and description say repaints
// nothing: each key in the supply's boxes changes the names' tooltips, and
// the names and kinds were painted again for it. A screen reader, which
// reads the descriptions, still hears of the change.
class GroupTable : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override
    {
        const bool unseen = !roles.isEmpty() && std::all_of(roles.begin(), roles.end(), [](int role) {
            return role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole;
        });
        if (!unseen || QAccessible::isActive())
            QTableView::dataChanged(topLeft, bottomRight, roles);
    }
};

}  // namespace

GroupsPanel::GroupsPanel(PlanDocument* document, const Commands& commands, QWidget* parent)
    : CaptionFrame(QStringLiteral("Gruppi di luci"), colours::highlight, parent), document_(document)
{
    setObjectName("frmGruppi");
    auto* grid = panel::gridOf(this);
    int column = 0;
    for (const Button& b : buttons) {
        QAction* action = commands.*(b.command);
        auto* button = new QPushButton(action->text(), this);
        button->setObjectName(b.name);
        button->setAccessibleName(action->toolTip().isEmpty() ? action->iconText() : action->iconText());
        button->setAccessibleDescription(action->statusTip());
        button->setToolTip(action->toolTip());
        runActionFrom(button, action);
        if (b.command == &Commands::list)
            grid->setColumnStretch(column++, 1);
        grid->addWidget(button, 0, column++);
        buttons_ << button;
        // The part presets open from beside "Aggiungi gruppo".
        if (b.command == &Commands::add) {
            auto* parts = new QPushButton(commands.parts->title(), this);
            parts->setObjectName("cmdParte");
            parts->setAccessibleName(QStringLiteral("Aggiungi una parte già pronta"));
            parts->setMenu(commands.parts);
            grid->addWidget(parts, 0, column++);
            buttons_ << parts;
        }
    }
    model_ = new PlanModel(document_, this);
    createTable();
    grid->addWidget(grdGruppi, 1, 0, 1, column);
    // Before the document's other listeners: the rows are the table's first.
    connect(document_, &PlanDocument::changed, this, &GroupsPanel::documentChanged);
    fitColumns();
}

void GroupsPanel::createTable()
{
    grdGruppi = new GroupTable(this);
    grdGruppi->setObjectName("grdGruppi");
    grdGruppi->setHorizontalHeader(new GroupHeader(grdGruppi));
    grdGruppi->setVerticalHeader(new RowHeader(grdGruppi));
    grdGruppi->setAccessibleName(QStringLiteral("Gruppi di luci"));
    grdGruppi->setAccessibleDescription(
        QStringLiteral("Una riga per gruppo; F2 o un tasto per scrivere in una cella, Invio per confermare"));
    QHeaderView* header = grdGruppi->horizontalHeader();
    // The notices take the rest of the width.
    header->setStretchLastSection(true);
    header->setMinimumSectionSize(40);
    header->setDefaultSectionSize(40);
    // Rows as tall as a line of text and the bands need, so that a small
    // screen still shows most of a scene's groups.
    grdGruppi->verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 6);
    grdGruppi->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    // Fitted columns follow the rows in sight, not all of a long plan:
    // measuring every cell of 500 groups took most of a file's opening, and
    // a longer text further down is whole in its tooltip and the details.
    header->setResizeContentsPrecision(0);
    grdGruppi->setModel(model_);
    grdGruppi->setItemDelegate(new GroupDelegate(grdGruppi));
    grdGruppi->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdGruppi->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on the current cell edits it at once (see eventFilter) rather
    // than after a double click's wait, which lost the first key typed.
    grdGruppi->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    grdGruppi->viewport()->installEventFilter(this);
    // Tab leaves the table for the next control; the arrows move between cells.
    grdGruppi->setTabKeyNavigation(false);
    grdGruppi->setWordWrap(false);
    for (int column = 0; column < PlanModel::ColumnCount; ++column)
        if (PlanModel::sizingOf(column) == PlanModel::Sizing::Details)
            grdGruppi->setColumnHidden(column, true);
    connect(grdGruppi->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                if (now.row() != before.row() || now.isValid() != before.isValid())
                    tellChosen();
            });
}

bool GroupsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdGruppi->viewport() && (event->type() == QEvent::MouseButtonPress ||
                                             event->type() == QEvent::MouseButtonRelease)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex at = grdGruppi->indexAt(mouse->position().toPoint());
        const bool editing = at.isValid() && grdGruppi->indexWidget(at);
        if (mouse->button() != Qt::LeftButton || mouse->modifiers() != Qt::NoModifier) {
            pressedCurrent_ = QPersistentModelIndex();
        } else if (event->type() == QEvent::MouseButtonPress) {
            pressedCurrent_ = at.isValid() && at == grdGruppi->currentIndex() && !editing ? QPersistentModelIndex(at)
                                                                                          : QPersistentModelIndex();
        } else if (pressedCurrent_.isValid() && at == pressedCurrent_) {
            // Once the view has had its release: before, the editor would
            // close again as the release ends the click.
            const QPersistentModelIndex cell = std::exchange(pressedCurrent_, QPersistentModelIndex());
            if (!editing && (at.flags() & Qt::ItemIsEditable))
                QMetaObject::invokeMethod(grdGruppi, [table = grdGruppi, cell] {
                    if (cell.isValid() && table->currentIndex() == cell && !table->indexWidget(cell))
                        table->edit(cell);
                }, Qt::QueuedConnection);
        }
    }
    return CaptionFrame::eventFilter(watched, event);
}

QList<QWidget*> GroupsPanel::tabChain() const
{
    QList<QWidget*> chain;
    for (QPushButton* b : buttons_)
        chain << b;
    chain << grdGruppi;
    return chain;
}

int GroupsPanel::selectedGroup() const
{
    const QModelIndex current = grdGruppi->currentIndex();
    return current.isValid() && current.row() < model_->rowCount() ? current.row() : -1;
}

void GroupsPanel::selectGroup(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    const int column = std::max(0, grdGruppi->currentIndex().column());
    grdGruppi->setCurrentIndex(model_->index(row, column));
}

void GroupsPanel::commit()
{
    const QModelIndex current = grdGruppi->currentIndex();
    QWidget* editor = current.isValid() ? grdGruppi->indexWidget(current) : nullptr;
    if (!editor)
        return;
    emit grdGruppi->itemDelegate()->commitData(editor);
    emit grdGruppi->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void GroupsPanel::documentChanged(PlanDocument::Part part, int row)
{
    using Part = PlanDocument::Part;
    const int rows = model_->rowCount();
    if (part == Part::Totals)
        return;
    if (part == Part::Group) {
        showSpan(row);
        widenToValues(row, row);
        return;
    }
    for (int r = 0; r < rows; ++r)
        showSpan(r);
    // A new plan has no current row: the first is chosen.
    if (rows > 0 && !grdGruppi->currentIndex().isValid())
        grdGruppi->setCurrentIndex(model_->index(std::clamp(row, 0, rows - 1), 0));
    if (part == Part::Whole || (part == Part::Groups && rows == 1))
        fitColumns();
    else
        // The supply changes what was worked out, never what was typed.
        widenToValues(0, rows - 1, part != Part::Supply);
    if (selectedGroup() != chosenRow_)
        tellChosen();
}

void GroupsPanel::tellChosen()
{
    chosenRow_ = selectedGroup();
    emit groupChosen(chosenRow_);
}

// Each fitted column as wide as its widest cell in sight, up to a width
// that keeps the inputs, the resistor and the notices in sight; a longer
// text is whole in its tooltip and in the details.
void GroupsPanel::fitColumns()
{
    for (QHash<QString, int>& measured : measured_)
        measured.clear();
    const int character = grdGruppi->fontMetrics().averageCharWidth();
    for (int column = 0; column < PlanModel::ColumnCount; ++column) {
        if (PlanModel::sizingOf(column) != PlanModel::Sizing::Fitted)
            continue;
        grdGruppi->resizeColumnToContents(column);
        const int most = PlanModel::mostCharacters(column) * character;
        if (grdGruppi->columnWidth(column) > most)
            grdGruppi->setColumnWidth(column, most);
    }
    for (int column = 0; column < PlanModel::ColumnCount; ++column)
        if (PlanModel::sizingOf(column) == PlanModel::Sizing::Widest)
            grdGruppi->setColumnWidth(column, grdGruppi->horizontalHeader()->sectionSizeHint(column));
    widenToValues(0, model_->rowCount() - 1);
}

// Only wider: a column that narrowed under the pointer would move the
// cells after it for nothing.
void GroupsPanel::widenToValues(int first, int last, bool inputs)
{
    for (int column = 0; column < PlanModel::ColumnCount; ++column) {
        if (PlanModel::sizingOf(column) != PlanModel::Sizing::Widest || (!inputs && PlanModel::isInput(column)))
            continue;
        int widest = grdGruppi->columnWidth(column);
        // A long plan repeats its values: each text is measured once, and
        // the bands by how many resistors they draw.
        QHash<QString, int>& measured = measured_[std::size_t(column)];
        const auto& results = document_->result().groups;
        for (int r = first; r <= last; ++r) {
            const QModelIndex cell = model_->index(r, column);
            const QString key = column != PlanModel::Bande ? cell.data().toString()
                                : std::size_t(r) < results.size() && results[std::size_t(r)].possible()
                                    ? QString::number(results[std::size_t(r)].kinds.size())
                                    : QString();
            auto known = measured.constFind(key);
            if (known == measured.constEnd())
                known = measured.insert(key, GroupDelegate::wholeWidth(cell, *grdGruppi));
            widest = std::max(widest, *known);
        }
        if (widest != grdGruppi->columnWidth(column))
            grdGruppi->setColumnWidth(column, widest);
    }
}

// An impossible row's reason takes the place of its computed cells.
void GroupsPanel::showSpan(int row)
{
    if (row < 0 || std::size_t(row) >= document_->result().groups.size())
        return;
    const auto [first, count] = PlanModel::reasonSpan();
    const int span = document_->result().groups[std::size_t(row)].possible() ? 1 : count;
    if (grdGruppi->columnSpan(row, first) != span)
        grdGruppi->setSpan(row, first, 1, span);
}
