#pragma once

#include <QAccessible>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <vector>

// The table's grid cells as a screen reader and a mouse reach them, for the
// tests and the benchmarks alike: each is a text box of the accessibility
// tree under the frame "Frame1", numbered in reading order by their places
// on the screen, and a click goes
// to the middle of its rectangle on the screen, to whatever widget lies
// there.

inline void collectCells(QAccessibleInterface* node, std::vector<QAccessibleInterface*>& cells)
{
    for (int i = 0; node && i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child)
            continue;
        if (child->role() == QAccessible::EditableText)
            cells.push_back(child);
        else
            collectCells(child, cells);
    }
}

inline std::vector<QAccessibleInterface*> tableCells(const QWidget* table)
{
    std::vector<QAccessibleInterface*> cells;
    if (auto* frame = table ? table->findChild<QWidget*>(QStringLiteral("Frame1")) : nullptr)
        collectCells(QAccessible::queryAccessibleInterface(frame), cells);
    std::stable_sort(cells.begin(), cells.end(), [](QAccessibleInterface* a, QAccessibleInterface* b) {
        const QRect ra = a->rect(), rb = b->rect();
        return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
    });
    return cells;
}

// Null past the last cell.
inline QAccessibleInterface* tableCell(const QWidget* table, int n)
{
    const auto cells = tableCells(table);
    return n >= 0 && static_cast<std::size_t>(n) < cells.size() ? cells[static_cast<std::size_t>(n)] : nullptr;
}

inline QString cellText(const QWidget* table, int n)
{
    QAccessibleInterface* cell = tableCell(table, n);
    return cell ? cell->text(QAccessible::Value) : QString();
}

// The cell's rectangle in the window's coordinates.
inline QRect cellGeometry(const QWidget* table, int n)
{
    QAccessibleInterface* cell = tableCell(table, n);
    if (!cell)
        return {};
    const QRect onScreen = cell->rect();
    return {table->mapFromGlobal(onScreen.topLeft()), onScreen.size()};
}

// A click at a point of the window, on whatever widget lies there; false
// when nothing does.
inline bool clickAt(QWidget* table, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* target = table->childAt(point);
    if (!target)
        return false;
    QTest::mouseClick(target, button, {}, target->mapFrom(table, point));
    return true;
}

// False when there is no such cell or nothing to click on it.
inline bool clickCell(QWidget* table, int n, Qt::MouseButton button = Qt::LeftButton)
{
    const QRect r = cellGeometry(table, n);
    return !r.isEmpty() && clickAt(table, r.center(), button);
}

// As a screen reader moves the focus to it.
inline void focusCell(const QWidget* table, int n)
{
    if (QAccessibleInterface* cell = tableCell(table, n); cell && cell->actionInterface())
        cell->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
}

// -1 when no cell has the focus.
inline int focusedCell(const QWidget* table)
{
    const auto cells = tableCells(table);
    for (std::size_t n = 0; n < cells.size(); ++n)
        if (cells[n]->state().focused)
            return static_cast<int>(n);
    return -1;
}
