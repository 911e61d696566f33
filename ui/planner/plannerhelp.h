#pragma once

#include <QWidget>

class QTextBrowser;

// The planner's help: what each column of the groups table means, how the
// strings of a group are wired, what the green and "sicuro" of the resistor
// to use say, why a row cannot be lit, how numbers are typed and how to
// begin. A window of its own beside the planner, never modal, so that the
// help stays open while the plan is written; it deletes itself when closed.
class PlannerHelp : public QWidget {
    Q_OBJECT
public:
    // Opens the planner's one help window, or brings it to the front if it is
    // open already. The help belongs to `planner` and closes with it; with no
    // planner there is one help for the program.
    static PlannerHelp* showFor(QWidget* planner);

    explicit PlannerHelp(QWidget* parent = nullptr);

    // The whole text, as rich text, its numbers written with `separator`.
    // The columns are named by the planner's own model, and only those the
    // help explains are listed.
    static QString html(const QString& separator);

    QSize sizeHint() const override;

private:
    QTextBrowser* txtAiuto = nullptr;
};
