#include "ui/planner/plandocument.h"

#include <QFileInfo>
#include <QUndoStack>
#include <algorithm>

#include "ui/planner/plancommands.h"
#include "ui/shared/utf8.h"

namespace {

// The text a field names, in a plan that may be const.
template <class P>
auto* supplyText(P& plan, PlanField field)
{
    using Text = decltype(&plan.supply.voltage);
    switch (field) {
    case PlanField::SupplyVoltage: return &plan.supply.voltage;
    case PlanField::SupplyRating: return &plan.supply.ratingMa;
    case PlanField::SupplyCapacity: return &plan.supply.capacityMah;
    case PlanField::EveningHours: return &plan.eveningHours;
    default: return Text(nullptr);
    }
}

template <class G>
auto* groupText(G& group, PlanField field)
{
    using Text = decltype(&group.name);
    switch (field) {
    case PlanField::GroupName: return &group.name;
    case PlanField::GroupForwardVoltage: return &group.forwardVoltage;
    case PlanField::GroupCurrent: return &group.currentMa;
    case PlanField::GroupCount: return &group.count;
    case PlanField::GroupPerString: return &group.perString;
    default: return Text(nullptr);
    }
}

// What the step is called in Annulla and Ripeti.
QString stepName(PlanField field)
{
    switch (field) {
    case PlanField::SupplyVoltage: return QStringLiteral("Tensione");
    case PlanField::SupplyRating: return QStringLiteral("Corrente nominale");
    case PlanField::SupplyCapacity: return QStringLiteral("Capacità");
    case PlanField::EveningHours: return QStringLiteral("Ore per sera");
    case PlanField::GroupName: return QStringLiteral("Nome del gruppo");
    case PlanField::GroupColour: return QStringLiteral("Colore del gruppo");
    case PlanField::GroupForwardVoltage: return QStringLiteral("Tensione LED");
    case PlanField::GroupCurrent: return QStringLiteral("Corrente del gruppo");
    case PlanField::GroupCount: return QStringLiteral("Numero di LED");
    case PlanField::GroupPerString: return QStringLiteral("LED per stringa");
    }
    return {};
}

}  // namespace

PlanDocument::PlanDocument(QString decimalSeparator, QObject* parent)
    : QObject(parent), separator_(std::move(decimalSeparator)), undo_(new QUndoStack(this))
{
    result_ = computePlan(plan_, separator_.toStdString());
}

ShoppingList PlanDocument::shoppingList() const { return ::shoppingList(plan_, result_, separator_.toStdString()); }

void PlanDocument::reset(const Plan& plan, const QString& path, const PlanFileStamp& stamp)
{
    emit aboutToChange(Part::Whole);
    plan_ = plan;
    saved_ = plan;
    undo_->clear();
    const QString absolute = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    const bool moved = absolute != path_;
    path_ = absolute;
    stamp_ = stamp;
    recompute(Part::Whole, -1);
    if (moved)
        emit filePathChanged(path_);
}

void PlanDocument::markSaved(const QString& path, const PlanFileStamp& stamp)
{
    saved_ = plan_;
    stamp_ = stamp;
    undo_->setClean();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute != path_) {
        path_ = absolute;
        emit filePathChanged(path_);
    }
    if (wasModified_) {
        wasModified_ = false;
        emit modifiedChanged(false);
    }
}

std::string PlanDocument::text(PlanField field, int row) const
{
    if (!isGroupField(field))
        return *supplyText(plan_, field);
    if (row < 0 || row >= int(plan_.groups.size()))
        return {};
    const Group& group = plan_.groups[std::size_t(row)];
    if (field == PlanField::GroupColour)
        return std::string(ledColourInfo(group.colour).name);
    return *groupText(group, field);
}

void PlanDocument::editText(PlanField field, int row, const QString& text)
{
    if (isGroupField(field) && (row < 0 || row >= int(plan_.groups.size())))
        return;
    std::string typed = text.toStdString();
    if (field == PlanField::GroupColour && !ledColourNamed(typed))
        return;
    std::string before = this->text(field, row);
    if (typed == before)
        return;
    undo_->push(new TextCommand(this, field, row, std::move(before), std::move(typed), stepName(field)));
}

void PlanDocument::editSupplyKind(SupplyKind kind)
{
    Supply next = plan_.supply;
    next.kind = kind;
    editSupply(next, QStringLiteral("Tipo di alimentazione"));
}

void PlanDocument::editSupply(const Supply& supply, const QString& what)
{
    if (supply != plan_.supply)
        undo_->push(new SupplyCommand(this, plan_.supply, supply, what));
}

void PlanDocument::addGroup(int row, const Group& group)
{
    if (plan_.groups.size() >= maxGroups)
        return;
    undo_->push(new GroupCommand(this, GroupCommand::Add, std::clamp(row, 0, int(plan_.groups.size())), group));
}

void PlanDocument::removeGroup(int row)
{
    if (row >= 0 && row < int(plan_.groups.size()))
        undo_->push(new GroupCommand(this, GroupCommand::Remove, row, plan_.groups[std::size_t(row)]));
}

void PlanDocument::moveGroup(int from, int to)
{
    const int rows = int(plan_.groups.size());
    if (from != to && from >= 0 && to >= 0 && from < rows && to < rows)
        undo_->push(new MoveCommand(this, from, to));
}

void PlanDocument::applyText(PlanField field, int row, const std::string& text)
{
    if (!isGroupField(field)) {
        *supplyText(plan_, field) = text;
        recompute(Part::Supply, -1);
        return;
    }
    Group& group = plan_.groups.at(std::size_t(row));
    if (field == PlanField::GroupColour)
        group.colour = ledColourNamed(text).value_or(group.colour);
    else
        *groupText(group, field) = text;
    recompute(Part::Group, row);
}

void PlanDocument::applySupply(const Supply& supply)
{
    plan_.supply = supply;
    recompute(Part::Supply, -1);
}

void PlanDocument::applyInsert(int row, const Group& group)
{
    emit aboutToChange(Part::Groups);
    plan_.groups.insert(plan_.groups.begin() + row, group);
    recompute(Part::Groups, row);
}

void PlanDocument::applyRemove(int row)
{
    emit aboutToChange(Part::Groups);
    plan_.groups.erase(plan_.groups.begin() + row);
    recompute(Part::Groups, row);
}

void PlanDocument::applyMove(int from, int to)
{
    emit aboutToChange(Part::Groups);
    Group moved = std::move(plan_.groups[std::size_t(from)]);
    plan_.groups.erase(plan_.groups.begin() + from);
    plan_.groups.insert(plan_.groups.begin() + to, std::move(moved));
    recompute(Part::Groups, to);
}

void PlanDocument::recompute(Part part, int row)
{
    result_ = computePlan(plan_, separator_.toStdString());
    emit changed(part, part == Part::Whole || part == Part::Supply ? -1 : row);
    const bool modified = isModified();
    if (modified != wasModified_) {
        wasModified_ = modified;
        emit modifiedChanged(modified);
    }
}
