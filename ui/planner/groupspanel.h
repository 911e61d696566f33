#pragma once

#include <QHash>
#include <QPersistentModelIndex>
#include <array>

#include "ui/planner/plandocument.h"
#include "ui/planner/planmodel.h"
#include "ui/shared/captionframe.h"

class QAction;
class QMenu;
class QPushButton;
class QTableView;

// "Gruppi di luci": the commands on the groups, as buttons that run the
// window's actions, and the table of groups, edited in place. The table's
// rows follow the model's row signals, so the current cell stays where the
// user left it; its columns are sized by the column table's rules: fitted
// when a plan is opened, the resistor's columns widened whenever a value
// needs it, the notices taking what is left.
class GroupsPanel : public CaptionFrame {
    Q_OBJECT
public:
    // The window's commands that have a button here, in the buttons' order.
    struct Commands {
        QAction* add;
        QMenu* parts;  // "Aggiungi parte", the part presets
        QAction* duplicate;
        QAction* remove;
        QAction* up;
        QAction* down;
        QAction* propose;
        QAction* list;
    };
    GroupsPanel(PlanDocument* document, const Commands& commands, QWidget* parent = nullptr);

    QTableView* table() const { return grdGruppi; }
    PlanModel* model() const { return model_; }
    QList<QWidget*> tabChain() const;
    // The group whose cell is current, -1 for none.
    int selectedGroup() const;
    void selectGroup(int row);
    // Ends an edit typed in a cell but not confirmed: its text goes into the
    // plan, as Enter would put it.
    void commit();

signals:
    // The current row changed: another group, or none (-1).
    void groupChosen(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createTable();
    void documentChanged(PlanDocument::Part part, int row);
    void fitColumns();
    // Widens the columns that show every value whole, for these rows; the
    // input columns among them too unless told not to.
    void widenToValues(int first, int last, bool inputs = true);
    void showSpan(int row);
    void tellChosen();

    PlanDocument* document_;
    PlanModel* model_ = nullptr;
    QTableView* grdGruppi = nullptr;
    QList<QPushButton*> buttons_;
    // The cell under a press that was current already: its release edits it
    // at once, so that the keys typed next go into it.
    QPersistentModelIndex pressedCurrent_;
    // The row last told by groupChosen: rows that came or went above it
    // give the same group another row.
    int chosenRow_ = -1;
    // The widths of the texts a Widest column has shown, by column and text.
    std::array<QHash<QString, int>, PlanModel::ColumnCount> measured_;
};
