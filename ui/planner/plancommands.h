#pragma once

#include <QUndoCommand>
#include <string>

#include "core/planner/plan.h"
#include "ui/planner/plandocument.h"

// The steps of the planner's undo history. Each keeps only what it changed,
// so that a long session at the file's limit of groups holds a few texts a
// step, not the plan.

// One typed text: a supply box or a group's cell. Typing on in the same box
// merges into this step; typed back to where it began, the step goes away.
class TextCommand : public QUndoCommand {
public:
    TextCommand(PlanDocument* document, PlanField field, int row, std::string before, std::string after,
                const QString& what);
    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

    PlanField field() const { return field_; }
    int row() const { return row_; }
    const std::string& before() const { return before_; }
    const std::string& after() const { return after_; }

private:
    PlanDocument* document_;
    PlanField field_;
    int row_;
    std::string before_;
    std::string after_;
};

// The supply as a whole: its kind, or a preset's kind, voltage and capacity.
class SupplyCommand : public QUndoCommand {
public:
    SupplyCommand(PlanDocument* document, Supply before, Supply after, const QString& what);
    void undo() override;
    void redo() override;

private:
    PlanDocument* document_;
    Supply before_;
    Supply after_;
};

// A group added at a row, or taken away from it: the group is kept, to be
// put back.
class GroupCommand : public QUndoCommand {
public:
    enum Kind { Add, Remove };
    GroupCommand(PlanDocument* document, Kind kind, int row, Group group);
    void undo() override;
    void redo() override;

    const Group& group() const { return group_; }

private:
    void insert();
    void remove();

    PlanDocument* document_;
    Kind kind_;
    int row_;
    Group group_;
};

// A group moved from one row to another.
class MoveCommand : public QUndoCommand {
public:
    MoveCommand(PlanDocument* document, int from, int to);
    void undo() override;
    void redo() override;

private:
    PlanDocument* document_;
    int from_;
    int to_;
};

// A group's cycle: "sempre", or its use of the phases (at most maxPhases
// entries).
class CycleCommand : public QUndoCommand {
public:
    CycleCommand(PlanDocument* document, int row, GroupCycle before, GroupCycle after, const QString& what);
    void undo() override;
    void redo() override;

    const GroupCycle& before() const { return before_; }
    const GroupCycle& after() const { return after_; }

private:
    PlanDocument* document_;
    int row_;
    GroupCycle before_;
    GroupCycle after_;
};

// What feeds a group: a rail of the plan, or the supply.
class GroupRailCommand : public QUndoCommand {
public:
    GroupRailCommand(PlanDocument* document, int row, std::optional<std::size_t> before,
                     std::optional<std::size_t> after);
    void undo() override;
    void redo() override;

private:
    PlanDocument* document_;
    int row_;
    std::optional<std::size_t> before_;
    std::optional<std::size_t> after_;
};

// The rails as a whole: one added or taken away, or a kind changed. It
// keeps the rails (a handful) and the feeds of only the groups it moves.
class RailsCommand : public QUndoCommand {
public:
    RailsCommand(PlanDocument* document, RailSetup before, RailSetup after, const QString& what);
    void undo() override;
    void redo() override;

private:
    PlanDocument* document_;
    RailSetup before_;
    RailSetup after_;
};

// A phase added or taken away, with the groups' uses of it: the ones
// taken, to be put back, or the "off" ones given to the groups whose uses
// reach past it.
class PhaseCommand : public QUndoCommand {
public:
    enum Kind { Add, Remove };
    PhaseCommand(PlanDocument* document, Kind kind, int at, Phase phase);
    void undo() override;
    void redo() override;

    const std::vector<std::pair<int, PhaseUse>>& uses() const { return uses_; }

private:
    void insert();
    void remove();

    PlanDocument* document_;
    Kind kind_;
    int at_;
    Phase phase_;
    std::vector<std::pair<int, PhaseUse>> uses_;
};

// A phase moved: the groups' uses move with it. Uses that stopped short of
// it are filled with "off" and cut back to their length on undo.
class PhaseMoveCommand : public QUndoCommand {
public:
    PhaseMoveCommand(PlanDocument* document, int from, int to);
    void undo() override;
    void redo() override;

private:
    PlanDocument* document_;
    int from_;
    int to_;
    std::vector<std::pair<int, std::size_t>> sizes_;
};
