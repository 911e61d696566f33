#include "ui/planner/controllertable.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>
#include <array>
#include <cstdlib>
#include <optional>

#include "core/controller/board.h"
#include "core/controller/program.h"
#include "core/planner/plan_file.h"
#include "core/planner/plan_result.h"
#include "core/shared/plan_text.h"
#include "ui/planner/plandocument.h"
#include "ui/shared/colours.h"
#include "ui/shared/typedbox.h"
#include "ui/shared/utf8.h"

namespace {

// The lists a cell may choose from.
enum class Choices { None, Pins, Limits, Effects };

QString typedNothing(const Group&) { return {}; }

// One column: its title, and for the ones set on screen what it edits, the
// setting a group must use for it, its text as typed, its list of choices
// and what its blank means.
struct ColumnInfo {
    ControllerColumn column;
    const char* title;
    const char* blank = nullptr;  // shown greyed in a blank cell; nullptr for a read-only column
    std::optional<PlanField> field = std::nullopt;
    std::optional<controller::GroupSetting> setting = std::nullopt;
    QString (*typed)(const Group&) = typedNothing;
    Choices choices = Choices::None;
    bool typedChoice = false;  // a list the user may also type past
};

using controller::GroupSetting;
constexpr std::array<ColumnInfo, ControllerColumnCount> columns{{
    {Uscita, "Uscita", "—", PlanField::GroupOutput, std::nullopt, [](const Group& g) { return qtext(g.output); },
     Choices::Pins, true},
    {Gruppo, "Gruppo"},
    {FasiLuce, "Fasi e luminosità"},
    {CorrenteUscita, "Corrente"},
    {Limite, "Limite", "da scegliere", PlanField::GroupLimitName, std::nullopt,
     [](const Group& g) { return qtext(outputLimitInfo(g.outputLimit).name); }, Choices::Limits},
    {Effetto, "Effetto", "", PlanField::GroupEffectName, GroupSetting::Effect,
     [](const Group& g) { return qtext(controller::effectInfo(g.effect).name); }, Choices::Effects},
    {SecondaUscita, "Seconda uscita", "—", PlanField::GroupOutput2, GroupSetting::Output2,
     [](const Group& g) { return qtext(g.output2); }, Choices::Pins, true},
    {Ritardo, "Ritardo (s)", "0", PlanField::GroupOffset, GroupSetting::Offset,
     [](const Group& g) { return qtext(g.offsetSeconds); }},
    {Dissolvenza, "Dissolvenza (s)", "della scena", PlanField::GroupFade, GroupSetting::Fade,
     [](const Group& g) { return qtext(g.fadeSeconds); }},
    {EventoDa, "Evento dal %", "0", PlanField::GroupEventFrom, GroupSetting::EventFrom,
     [](const Group& g) { return qtext(g.eventFromPercent); }},
    {EventoA, "Evento al %", "100", PlanField::GroupEventTo, GroupSetting::EventTo,
     [](const Group& g) { return qtext(g.eventToPercent); }},
}};

// Each column at its place, and a column the user types in edits a field.
static_assert([] {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].column != ControllerColumn(i) || bool(columns[i].blank) != bool(columns[i].field))
            return false;
    return true;
}());

const ColumnInfo& columnInfo(int column)
{
    if (column < 0 || column >= ControllerColumnCount)
        std::abort();
    return columns[std::size_t(column)];
}

QStringList choicesFor(const Plan& plan, const Group& g, const ColumnInfo& column)
{
    QStringList choices;
    switch (column.choices) {
    case Choices::Pins:
        choices << QString();
        for (const controller::PinInfo& pin : controller::boardInfo(plan.board).pins)
            choices << qtext(pin.label);
        break;
    case Choices::Limits:
        for (const OutputLimitInfo& limit : outputLimits())
            choices << qtext(limit.name);
        break;
    case Choices::Effects:
        for (const controller::EffectInfo& e : controller::effects())
            if (controller::canPlay(g, e.effect) || e.effect == g.effect)
                choices << qtext(e.name);
        break;
    case Choices::None: break;
    }
    return choices;
}

}  // namespace

std::optional<PlanField> controllerColumnField(int column) { return columnInfo(column).field; }

namespace {

// Edits a cell with its list of choices, or as text held to the file's
// limits; what is typed goes to the view's `edited`, never into the item.
class ControllerDelegate : public QStyledItemDelegate {
public:
    explicit ControllerDelegate(ControllerView* view) : QStyledItemDelegate(view), view_(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString name = view_->horizontalHeaderItem(index.column())->text();
        const QStringList choices = index.data(ControllerView::ChoicesRole).toStringList();
        if (!choices.isEmpty()) {
            auto* combo = new QComboBox(parent);
            combo->addItems(choices);
            combo->setEditable(index.data(ControllerView::EditableChoiceRole).toBool());
            if (combo->isEditable())
                combo->lineEdit()->setMaxLength(int(maxTextBytes));
            combo->setAccessibleName(name);
            return combo;
        }
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* box = qobject_cast<QLineEdit*>(editor)) {
            box->setMaxLength(int(maxTextBytes));
            box->setPlaceholderText(index.data(ControllerView::PlaceholderRole).toString());
            box->setAccessibleName(name);
            refuseInvisibleCharacters(box);
        }
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString typed = index.data(ControllerView::TypedRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentText(typed);
        else if (auto* box = qobject_cast<QLineEdit*>(editor))
            box->setText(typed);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            text = combo->currentText();
        else if (auto* box = qobject_cast<QLineEdit*>(editor))
            text = box->text();
        else
            return;
        const int group = view_->groupAt(index.row());
        if (group >= 0 && text != index.data(ControllerView::TypedRole).toString() && view_->edited)
            view_->edited(group, index.column(), text);
    }

private:
    ControllerView* view_;
};

}  // namespace

QString controllerColumnTitle(int column)
{
    return column >= 0 && column < ControllerColumnCount ? QString::fromUtf8(columnInfo(column).title)
                                                         : QString();
}

QString overLimitMark() { return QStringLiteral("oltre il limite"); }

std::vector<ControllerLine> controllerLines(const Plan& plan, const PlanResult& result)
{
    std::vector<ControllerLine> lines;
    for (const ControllerRow& row : result.controller) {
        if (row.group < 0 || std::size_t(row.group) >= plan.groups.size())
            continue;
        const QString name = qtext(plan.groups[std::size_t(row.group)].name).trimmed();
        lines.push_back({row.output.empty() ? QStringLiteral("—") : qtext(row.output),
                         name.isEmpty() ? QStringLiteral("Gruppo %1").arg(row.group + 1) : name,
                         qtext(row.phasesText), qtext(row.currentText), qtext(row.limitText), row.overLimit});
    }
    return lines;
}

ControllerView::ControllerView(QWidget* parent) : QTableWidget(0, ControllerColumnCount, parent)
{
    setObjectName("grdControllore");
    QStringList headers;
    for (int c = 0; c < ControllerColumnCount; ++c)
        headers << controllerColumnTitle(c);
    setHorizontalHeaderLabels(headers);
    setAccessibleName(QStringLiteral("Tabella del controllore"));
    setAccessibleDescription(QStringLiteral(
        "Una riga per gruppo: l'uscita, le fasi in cui è acceso con la luminosità, la corrente dell'uscita e il suo "
        "limite, l'effetto, la seconda uscita, il ritardo, la dissolvenza e l'evento; F2 cambia la cella scelta"));
    setItemDelegate(new ControllerDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    // Fitted once a plan is shown, to its first hundred rows: a section fitted to
    // its contents measured all of a long plan's rows at every cell set. The
    // columns keep their widths and the table scrolls sideways, so that no
    // phase's brightness is cut short.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // On screen the phases, the longest cell, come last, so that the
    // settings are in sight beside the group's name and current.
    horizontalHeader()->moveSection(horizontalHeader()->visualIndex(FasiLuce), ControllerColumnCount - 1);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setResizeContentsPrecision(100);
}

int ControllerView::groupAt(int row) const
{
    const QTableWidgetItem* cell = item(row, Gruppo);
    return cell ? cell->data(GroupRole).toInt() : -1;
}

void ControllerView::showPlan(const Plan& plan, const PlanResult& result)
{
    const std::vector<ControllerLine> lines = controllerLines(plan, result);
    const QColor placeholder = colours::greyedOn(palette());
    setUpdatesEnabled(false);
    setRowCount(int(lines.size()));
    std::size_t r = 0;
    for (const ControllerRow& row : result.controller) {
        if (row.group < 0 || std::size_t(row.group) >= plan.groups.size())
            continue;
        const Group& group = plan.groups[std::size_t(row.group)];
        const ControllerLine& l = lines[r];
        QString limit = l.limit;
        if (l.overLimit)
            limit = limit.isEmpty() ? overLimitMark() : QStringLiteral("%1: %2").arg(overLimitMark(), limit);
        const QString texts[ControllerColumnCount] = {l.output, l.group, l.phases, l.current, limit};
        for (int c = 0; c < ControllerColumnCount; ++c) {
            const ColumnInfo& column = columnInfo(c);
            auto* item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(c == CorrenteUscita ? (Qt::AlignRight | Qt::AlignVCenter)
                                                       : (Qt::AlignLeft | Qt::AlignVCenter));
            if (c == Limite && l.overLimit)
                item->setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (column.blank) {
                const QString typed = column.typed(group);
                const std::string unused = column.setting ? controller::unusedBecause(group, *column.setting) : "";
                if (!unused.empty()) {
                    flags = Qt::ItemIsSelectable;
                    item->setText({});
                    item->setToolTip(qtext(unused));
                } else {
                    flags |= Qt::ItemIsEditable;
                    item->setData(TypedRole, typed);
                    // A group on no output needs no driver yet.
                    const QString blank = c == Limite && plantext::isBlank(row.output)
                                              ? QStringLiteral("—")
                                              : QString::fromUtf8(column.blank);
                    item->setData(PlaceholderRole, blank);
                    if (c >= Effetto)
                        item->setText(typed);
                    if (item->text().isEmpty() || (c == Uscita && plantext::isBlank(row.output))) {
                        item->setText(blank);
                        item->setForeground(placeholder);
                    }
                    const QStringList choices = choicesFor(plan, group, column);
                    if (!choices.isEmpty()) {
                        item->setData(ChoicesRole, choices);
                        item->setData(EditableChoiceRole, column.typedChoice);
                    }
                }
            }
            if (c == Gruppo)
                item->setData(GroupRole, row.group);
            item->setFlags(flags);
            setItem(int(r), c, item);
        }
        ++r;
    }
    for (int c = 0; c < ControllerColumnCount; ++c)
        resizeColumnToContents(c);
    setUpdatesEnabled(true);
}
