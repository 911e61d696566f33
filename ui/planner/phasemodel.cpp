#include "ui/planner/phasemodel.h"

#include "core/planner/plan_file.h"

#include <utility>

#include "core/planner/plan_file.h"
#include "ui/planner/planmodel.h"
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
    connect(document_, &PlanDocument::changed, this, [this](PlanDocument::Part part) {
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
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return qtext(index.column() == Name ? phase.name : phase.sharePercent);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(index.column() == Share ? (Qt::AlignRight | Qt::AlignVCenter)
                                                           : (Qt::AlignLeft | Qt::AlignVCenter));
    default: return {};
    }
}

QVariant PhaseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section == Name ? QStringLiteral("Fase") : QStringLiteral("Durata (%)");
}

Qt::ItemFlags PhaseModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

// A text refused or cut shows as the plan holds it: the view asks again.
bool PhaseModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount())
        return false;
    const bool name = index.column() == Name;
    document_->editText(name ? PlanField::PhaseName : PlanField::PhaseShare, index.row(),
                        heldTo(value.toString(), name ? maxNameBytes : maxTextBytes));
    emit dataChanged(index, index);
    return true;
}
