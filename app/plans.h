#pragma once

#include <QPointer>
#include <QStringList>
#include <vector>

class Form1;
class Form4;

// Opens a planner window for each plan, in the order given: the first is the
// calculator's own planner (its Progetto menu brings it forward), each other
// a window of its own, set a little apart so that none hides another. A plan
// that cannot be read is refused in its window with the planner's message,
// as when it is opened from the menu. The windows besides the calculator's
// are returned; they delete themselves when closed.
std::vector<QPointer<Form4>> openPlans(Form1& calculator, const QStringList& plans);
