#pragma once

#include <QSize>
#include <memory>

class QMainWindow;

// The reference every window figure is set against: a QMainWindow with
// nothing in it but a menu bar of two entries, its client area the given
// size, so that Qt's own cost of showing a window is what it measures.
std::unique_ptr<QMainWindow> emptyWindow(QSize clientSize);
