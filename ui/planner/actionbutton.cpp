#include "ui/planner/actionbutton.h"

#include <QAction>
#include <QKeySequence>
#include <QPushButton>

namespace {

void addKey(QAction* action, const QKeySequence& key)
{
    QList<QKeySequence> keys = action->shortcuts();
    if (!key.isEmpty() && !keys.contains(key)) {
        keys << key;
        action->setShortcuts(keys);
    }
}

}  // namespace

void runActionFrom(QPushButton* button, QAction* action)
{
    addKey(action, QKeySequence::mnemonic(button->text()));
    button->setShortcut(QKeySequence());
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    const auto follow = [button, action] { button->setEnabled(action->isEnabled()); };
    QObject::connect(action, &QAction::changed, button, follow);
    follow();
}

void addMnemonicKey(QAction* action) { addKey(action, QKeySequence::mnemonic(action->text())); }
