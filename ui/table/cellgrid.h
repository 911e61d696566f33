#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

class QTextLayout;

// Read-only cells drawn by one widget, each looking and answering as a
// read-only CellBox would: a click, Enter or Space on a cell reports it, the
// arrow keys ask to step on, Tab walks the cells in order before leaving the
// grid, and a screen reader finds every cell as a read-only text box of its
// own. Eighty-odd line edits cost the table most of its opening time and a
// good part of its memory; cells that never take typing need none of what a
// line edit carries.
class CellGrid : public QWidget {
    Q_OBJECT
public:
    // The cells' rectangles in the parent's coordinates; the grid spans
    // them, and of its rectangle only they are its own. Cells are numbered
    // from `first`, the number of the first rectangle, as the window numbers
    // them.
    CellGrid(std::vector<QRect> cells, int first, QWidget* parent);

    int first() const { return first_; }
    int last() const { return first_ + static_cast<int>(cells_.size()) - 1; }
    bool contains(int cell) const { return cell >= first() && cell <= last(); }

    void setText(int cell, const QString& text);
    QString text(int cell) const;
    // What a screen reader calls every cell, and says of it.
    QString cellName() const { return cellName_; }
    QString cellDescription() const { return cellDescription_; }
    void setCellTexts(const QString& name, const QString& description);

    // In the grid's coordinates.
    QRect cellRect(int cell) const;
    int cellAt(QPoint position) const;  // -1 between cells

    // The cell that has, or last had, the focus.
    int currentCell() const { return current_; }
    // Gives the grid the focus on that cell, its text selected or not, as a
    // line edit's would be after such a reason.
    void focusCell(int cell, Qt::FocusReason reason);
    bool hasSelectedText() const { return selected_; }
    void selectAll();

signals:
    void clicked(int cell);
    void stepRequested(int cell, int columns, int rows);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

private:
    std::size_t slot(int cell) const { return static_cast<std::size_t>(cell - first_); }
    void setCurrent(int cell, bool selected);
    void updateCell(int cell);
    void announceFocus();
    const QTextLayout& layout(int cell) const;

    std::vector<QRect> cells_;  // in the grid's coordinates
    std::vector<QString> texts_;
    mutable std::vector<const QTextLayout*> layouts_;  // found when first painted
    int first_;
    int current_;
    int pressed_ = -1;
    bool placed_ = false;  // the focus comes to a cell chosen before it
    bool selected_ = false;
    QString cellName_;
    QString cellDescription_;
};
