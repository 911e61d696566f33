#include "ui/planner/plancommands.h"

namespace {

// Ids of the steps that merge: one per typed text of the supply and the
// rail. A group's cell or a phase's is committed once per edit, so it never
// merges.
constexpr int mergeIdBase = 1000;

}  // namespace

TextCommand::TextCommand(PlanDocument* document, PlanField field, int row, std::string before, std::string after,
                         const QString& what)
    : QUndoCommand(what), document_(document), field_(field), row_(takesRow(field) ? row : -1),
      before_(std::move(before)), after_(std::move(after))
{
}

void TextCommand::undo() { document_->applyText(field_, row_, before_); }

void TextCommand::redo() { document_->applyText(field_, row_, after_); }

// A rail's box merges as the supply's do, with its own rail only; a
// choice from a list never merges.
int TextCommand::id() const
{
    return isGroupField(field_) || isPhaseField(field_) || isChoiceField(field_) ? -1 : mergeIdBase + int(field_);
}

bool TextCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const TextCommand*>(other);
    if (next->field_ != field_ || next->row_ != row_)
        return false;
    after_ = next->after_;
    setObsolete(after_ == before_);
    return true;
}

SupplyCommand::SupplyCommand(PlanDocument* document, Supply before, Supply after, const QString& what)
    : QUndoCommand(what), document_(document), before_(std::move(before)), after_(std::move(after))
{
}

void SupplyCommand::undo() { document_->applySupply(before_); }

void SupplyCommand::redo() { document_->applySupply(after_); }

GroupCommand::GroupCommand(PlanDocument* document, Kind kind, int row, Group group)
    : QUndoCommand(kind == Add ? QStringLiteral("Aggiungi gruppo") : QStringLiteral("Rimuovi gruppo")),
      document_(document), kind_(kind), row_(row), group_(std::move(group))
{
}

void GroupCommand::insert() { document_->applyInsert(row_, group_); }

void GroupCommand::remove() { document_->applyRemove(row_); }

void GroupCommand::undo() { kind_ == Add ? remove() : insert(); }

void GroupCommand::redo() { kind_ == Add ? insert() : remove(); }

MoveCommand::MoveCommand(PlanDocument* document, int from, int to)
    : QUndoCommand(QStringLiteral("Sposta gruppo")), document_(document), from_(from), to_(to)
{
}

void MoveCommand::undo() { document_->applyMove(to_, from_); }

void MoveCommand::redo() { document_->applyMove(from_, to_); }

CycleCommand::CycleCommand(PlanDocument* document, int row, GroupCycle before, GroupCycle after, const QString& what)
    : QUndoCommand(what), document_(document), row_(row), before_(std::move(before)), after_(std::move(after))
{
}

void CycleCommand::undo() { document_->applyCycle(row_, before_); }

void CycleCommand::redo() { document_->applyCycle(row_, after_); }

GroupRailCommand::GroupRailCommand(PlanDocument* document, int row, std::optional<std::size_t> before,
                                   std::optional<std::size_t> after)
    : QUndoCommand(QStringLiteral("Alimentazione del gruppo")), document_(document), row_(row), before_(before),
      after_(after)
{
}

void GroupRailCommand::undo() { document_->applyGroupRail(row_, before_); }

void GroupRailCommand::redo() { document_->applyGroupRail(row_, after_); }

RailsCommand::RailsCommand(PlanDocument* document, RailSetup before, RailSetup after, const QString& what)
    : QUndoCommand(what), document_(document), before_(std::move(before)), after_(std::move(after))
{
}

void RailsCommand::undo() { document_->applyRails(before_); }

void RailsCommand::redo() { document_->applyRails(after_); }

PhaseCommand::PhaseCommand(PlanDocument* document, Kind kind, int at, Phase phase)
    : QUndoCommand(kind == Add ? QStringLiteral("Aggiungi fase") : QStringLiteral("Rimuovi fase")),
      document_(document), kind_(kind), at_(at), phase_(std::move(phase))
{
    if (kind_ == Remove)
        uses_ = document_->phaseUsesAt(at_);
    else
        for (auto& [group, use] : document_->phaseUsesAt(at_))
            uses_.emplace_back(group, PhaseUse{});
}

void PhaseCommand::insert() { document_->applyPhaseInsert(at_, phase_, uses_); }

void PhaseCommand::remove() { document_->applyPhaseRemove(at_); }

void PhaseCommand::undo() { kind_ == Add ? remove() : insert(); }

void PhaseCommand::redo() { kind_ == Add ? insert() : remove(); }

PhaseMoveCommand::PhaseMoveCommand(PlanDocument* document, int from, int to)
    : QUndoCommand(QStringLiteral("Sposta fase")), document_(document), from_(from), to_(to),
      sizes_(document->shortUses(from, to))
{
}

void PhaseMoveCommand::undo() { document_->applyPhaseMove(to_, from_, sizes_); }

void PhaseMoveCommand::redo() { document_->applyPhaseMove(from_, to_); }
