#pragma once

class QAction;
class QPushButton;

// The window's commands are actions; a button is one more way to run one.
// Clicking the button triggers the action, the button is enabled with it,
// and the Alt key of the button's underlined letter becomes one of the
// action's shortcuts, so that it runs at once rather than after the
// button's press animation.
void runActionFrom(QPushButton* button, QAction* action);

// The Alt key of the action's underlined letter as one more shortcut.
void addMnemonicKey(QAction* action);
