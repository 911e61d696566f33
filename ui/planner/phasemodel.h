#pragma once

#include <QAbstractTableModel>

#include "ui/planner/plandocument.h"

// The plan's phases as table rows, in the cycle's order: each phase's name
// and its share of the cycle in percent, edited in place as one step of the
// document's history. Phases come, go and move with the document's row
// signals, so that a view keeps its current phase.
class PhaseModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Share, ColumnCount };

    explicit PhaseModel(PlanDocument* document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    PlanDocument* document_;
    enum class Pending { None, Reset, Insert, Remove, Move };
    Pending pending_ = Pending::None;
};
