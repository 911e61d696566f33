#include "ui/planner/plancommands.h"

namespace {

// Ids of the steps that merge: one per typed text of the supply. A group's
// cell is committed once per edit, so it never merges.
constexpr int mergeIdBase = 1000;

}  // namespace

TextCommand::TextCommand(PlanDocument* document, PlanField field, int row, std::string before, std::string after,
                         const QString& what)
    : QUndoCommand(what), document_(document), field_(field), row_(isGroupField(field) ? row : -1),
      before_(std::move(before)), after_(std::move(after))
{
}

void TextCommand::undo() { document_->applyText(field_, row_, before_); }

void TextCommand::redo() { document_->applyText(field_, row_, after_); }

int TextCommand::id() const { return isGroupField(field_) ? -1 : mergeIdBase + int(field_); }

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
