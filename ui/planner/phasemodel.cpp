#include "ui/planner/phasemodel.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <utility>

#include "core/planner/plan_file.h"
#include "core/shared/figures.h"
#include "core/shared/plan_text.h"
#include "ui/planner/planmodel.h"
#include "ui/shared/colours.h"
#include "ui/shared/utf8.h"

PhaseModel::PhaseModel(PlanDocument* document, QObject* parent) : QAbstractTableModel(parent), document_(document)
{
    connect(document_, &PlanDocument::aboutToChange, this, [this](PlanDocument::Part) {
        beginResetModel();
        pending_ = Pending::Reset;
    });
    connect(document_, &PlanDocument::phaseAboutToBeInserted, this, [this](int at) {
        beginInsertRows({}, at, at);
        pending_ = Pending::Insert;
    });
    connect(document_, &PlanDocument::phaseAboutToBeRemoved, this, [this](int at) {
        beginRemoveRows({}, at, at);
        pending_ = Pending::Remove;
    });
    connect(document_, &PlanDocument::phaseAboutToBeMoved, this, [this](int from, int to) {
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        pending_ = Pending::Move;
    });
    retime();
    connect(document_, &PlanDocument::changed, this, [this](PlanDocument::Part part) {
        if (part != PlanDocument::Part::Group)
            retime();
        switch (std::exchange(pending_, Pending::None)) {
        case Pending::Reset: endResetModel(); return;
        case Pending::Insert: endInsertRows(); return;
        case Pending::Remove: endRemoveRows(); return;
        case Pending::Move: endMoveRows(); return;
        case Pending::None: break;
        }
        if (part == PlanDocument::Part::Supply && rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    });
}

void PhaseModel::retime()
{
    times_ = controller::cycleTimes(controller::cycleInput(document_->plan()), document_->decimalSeparator().toStdString());
}

int PhaseModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(document_->plan().phases.size());
}

int PhaseModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PhaseModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Phase& phase = document_->plan().phases[std::size_t(index.row())];
    const std::size_t row = std::size_t(index.row());
    const controller::PhaseBudget* time = row < times_.phases.size() ? &times_.phases[row] : nullptr;
    const std::string sep = document_->decimalSeparator().toStdString();
    const bool blank = plantext::isBlank(phase.transitionSeconds);
    const QString fallback = time ? qtext(figures::number(time->transitionMs / 1000.0, sep)) : QString();
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Name: return qtext(phase.name);
        case Share: return qtext(phase.sharePercent);
        case Length:
            return time && times_.cycleAsTyped ? qtext(controller::durationText(time->lengthMs, sep)) : QString();
        case Transition:
            if (blank)
                return fallback;
            if (time && time->held)
                return QStringLiteral("%1 → %2").arg(qtext(phase.transitionSeconds), fallback);
            return qtext(phase.transitionSeconds);
        }
        return {};
    case Qt::EditRole:
        switch (index.column()) {
        case Name: return qtext(phase.name);
        case Share: return qtext(phase.sharePercent);
        case Transition: return qtext(phase.transitionSeconds);
        }
        return {};
    case PlaceholderRole: return index.column() == Transition ? fallback : QVariant();
    case Qt::ForegroundRole:
        if (index.column() == Transition && blank)
            return colours::greyedOn(QApplication::palette());
        return {};
    case Qt::DecorationRole:
        if (index.column() == Transition && time && !time->transitionNote.empty())
            return QApplication::style()->standardIcon(time->held ? QStyle::SP_MessageBoxWarning
                                                                  : QStyle::SP_MessageBoxCritical);
        return {};
    case Qt::ToolTipRole:
        if (index.column() == Transition && time)
            return time->transitionNote.empty()
                       ? (blank ? QStringLiteral("Vuota: un decimo della più corta delle due fasi che unisce")
                                : QString())
                       : qtext(time->transitionNote);
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(index.column() == Name ? (Qt::AlignLeft | Qt::AlignVCenter)
                                                          : (Qt::AlignRight | Qt::AlignVCenter));
    default: return {};
    }
}

QVariant PhaseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case Name: return QStringLiteral("Fase");
    case Share: return QStringLiteral("Durata (%)");
    case Length: return QStringLiteral("Tempo");
    case Transition: return QStringLiteral("Dissolvenza (s)");
    }
    return {};
}

Qt::ItemFlags PhaseModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) |
           (index.isValid() && index.column() != Length ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

// A text refused or cut shows as the plan holds it: the view asks again.
bool PhaseModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount())
        return false;
    if (index.column() == Length)
        return false;
    const PlanField fields[ColumnCount] = {PlanField::PhaseName, PlanField::PhaseShare, PlanField::PhaseName,
                                           PlanField::PhaseTransition};
    const bool name = index.column() == Name;
    document_->editText(fields[index.column()], index.row(),
                        heldTo(value.toString(), name ? maxNameBytes : maxTextBytes));
    emit dataChanged(index, index);
    return true;
}
