#include "ui/table/cellgrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <cmath>
#include <map>
#include <memory>

namespace {

QRect bounds(const std::vector<QRect>& cells)
{
    QRect all;
    for (const QRect& cell : cells)
        all |= cell;
    return all;
}

// A cell as a screen reader meets it: a read-only text box of its own, as
// a read-only line edit is.
class CellAccessible : public QAccessibleInterface,
                       public QAccessibleTextInterface,
                       public QAccessibleActionInterface {
public:
    CellAccessible(CellGrid* grid, int cell) : grid_(grid), cell_(cell) {}

    bool isValid() const override { return grid_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(grid_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!grid_)
            return {};
        switch (t) {
        case QAccessible::Name: return grid_->cellName();
        case QAccessible::Description: return grid_->cellDescription();
        case QAccessible::Value: return grid_->text(cell_);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!grid_)
            return {};
        const QRect r = grid_->cellRect(cell_);
        return {grid_->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!grid_)
            return s;
        s.focusable = true;
        s.focused = grid_->hasFocus() && grid_->currentCell() == cell_;
        s.readOnly = true;
        s.selectableText = true;
        s.invisible = !grid_->isVisible();
        s.active = grid_->isActiveWindow();
        s.disabled = !grid_->isEnabled();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // Text: the whole label, selected or not, as a read-only cell holds it.
    int characterCount() const override { return static_cast<int>(label().size()); }
    QString text(int start, int end) const override { return label().mid(start, end - start); }
    int selectionCount() const override { return selectedHere() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && selectedHere())
            *end = characterCount();
    }
    void addSelection(int, int) override { selectHere(); }
    void setSelection(int, int, int) override { selectHere(); }
    void removeSelection(int) override {}
    int cursorPosition() const override { return selectedHere() ? characterCount() : 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

    QStringList actionNames() const override { return {setFocusAction()}; }
    void doAction(const QString& name) override
    {
        if (grid_ && name == setFocusAction())
            grid_->focusCell(cell_, Qt::OtherFocusReason);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QString label() const { return grid_ ? grid_->text(cell_) : QString(); }
    bool selectedHere() const { return grid_ && grid_->currentCell() == cell_ && grid_->hasSelectedText(); }
    void selectHere()
    {
        if (grid_ && grid_->currentCell() == cell_)
            grid_->selectAll();
    }

    QPointer<CellGrid> grid_;
    int cell_;
};

// The grid itself is an unnamed pane: a screen reader goes through to its
// cells, as it would to line edits lying in the frame.
class CellGridAccessible : public QAccessibleWidget {
public:
    explicit CellGridAccessible(CellGrid* grid) : QAccessibleWidget(grid, QAccessible::Pane) {}
    ~CellGridAccessible() override
    {
        for (const auto& [slot, id] : ids_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return grid()->last() - grid()->first() + 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        auto found = ids_.find(index);
        if (found == ids_.end())
            found = ids_.emplace(index, QAccessible::registerAccessibleInterface(
                                            new CellAccessible(grid(), grid()->first() + index)))
                        .first;
        return QAccessible::accessibleInterface(found->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (const auto& [slot, id] : ids_)
            if (QAccessible::accessibleInterface(id) == child)
                return slot;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const int cell = grid()->cellAt(grid()->mapFromGlobal(QPoint(x, y)));
        return cell < 0 ? nullptr : child(cell - grid()->first());
    }
    QAccessibleInterface* focusChild() const override
    {
        return grid()->hasFocus() ? child(grid()->currentCell() - grid()->first()) : nullptr;
    }
    QStringList actionNames() const override { return {}; }

private:
    CellGrid* grid() const { return static_cast<CellGrid*>(widget()); }
    mutable std::map<int, QAccessible::Id> ids_;
};

QAccessibleInterface* cellGridInterface(const QString& key, QObject* object)
{
    if (key == QLatin1String("CellGrid"))
        if (auto* grid = qobject_cast<CellGrid*>(object))
            return new CellGridAccessible(grid);
    return nullptr;
}

}  // namespace

CellGrid::CellGrid(std::vector<QRect> cells, int first, QWidget* parent)
    : QWidget(parent), cells_(std::move(cells)), texts_(cells_.size()), layouts_(cells_.size()), first_(first),
      current_(first)
{
    static const bool installed = [] {
        QAccessible::installFactory(cellGridInterface);
        return true;
    }();
    Q_UNUSED(installed);

    const QRect area = bounds(cells_);
    setGeometry(area);
    QRegion own;
    for (QRect& cell : cells_) {
        cell.translate(-area.topLeft());
        own += cell;
    }
    // Only the cells are the grid's: a click between them, or on a widget
    // lying in the grid's rectangle beneath it, goes where it would without
    // the grid.
    setMask(own);
    // The focus comes by Tab or by a click on a cell, never by a click
    // between cells, where a line edit would not have been.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void CellGrid::setText(int cell, const QString& text)
{
    if (!contains(cell))
        return;
    texts_[slot(cell)] = text;
    layouts_[slot(cell)] = nullptr;
    updateCell(cell);
}

QString CellGrid::text(int cell) const { return contains(cell) ? texts_[slot(cell)] : QString(); }

void CellGrid::setCellTexts(const QString& name, const QString& description)
{
    cellName_ = name;
    cellDescription_ = description;
}

QRect CellGrid::cellRect(int cell) const { return contains(cell) ? cells_[slot(cell)] : QRect(); }

int CellGrid::cellAt(QPoint position) const
{
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i].contains(position))
            return first_ + static_cast<int>(i);
    return -1;
}

void CellGrid::focusCell(int cell, Qt::FocusReason reason)
{
    if (!contains(cell))
        return;
    const bool selects = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                         reason == Qt::ShortcutFocusReason;
    if (hasFocus()) {
        setCurrent(cell, selects || (cell == current_ && selected_));
        return;
    }
    setCurrent(cell, selects);
    placed_ = true;
    setFocus(reason);
    placed_ = false;
}

void CellGrid::selectAll()
{
    selected_ = !text(current_).isEmpty();
    updateCell(current_);
    QAccessibleTextSelectionEvent event(this, 0, selected_ ? static_cast<int>(text(current_).size()) : 0);
    event.setChild(current_ - first_);
    QAccessible::updateAccessibility(&event);
}

void CellGrid::setCurrent(int cell, bool selected)
{
    const int before = current_;
    current_ = cell;
    selected_ = selected && !text(cell).isEmpty();
    updateCell(before);
    updateCell(cell);
    if (hasFocus() && before != cell)
        announceFocus();
}

void CellGrid::updateCell(int cell)
{
    if (contains(cell))
        update(cells_[slot(cell)]);
}

void CellGrid::announceFocus()
{
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(current_ - first_);
    QAccessible::updateAccessibility(&event);
}

// Laid out as a line edit lays out its one line, so that the text sits on
// the same pixels. Shaping the labels is a good part of painting the grid,
// and the table is made anew at each opening with the same labels, so the
// layouts are kept for the whole run, and let go before Qt's fonts are.
const QTextLayout& CellGrid::layout(int cell) const
{
    using Layouts = QHash<QString, std::shared_ptr<QTextLayout>>;
    static Layouts* kept = nullptr;
    if (!kept) {
        kept = new Layouts;
        qAddPostRoutine([] {
            delete kept;
            kept = nullptr;
        });
    }
    const QTextLayout*& found = layouts_[slot(cell)];
    if (found)
        return *found;
    const QString& text = texts_[slot(cell)];
    const QString key = font().key() + QLatin1Char(layoutDirection() == Qt::RightToLeft ? '<' : '>') + text;
    auto& made = (*kept)[key];
    if (!made) {
        made = std::make_shared<QTextLayout>(text, font());
        QTextOption option = made->textOption();
        option.setTextDirection(layoutDirection());
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        made->setTextOption(option);
        made->setCacheEnabled(true);
        made->beginLayout();
        made->createLine();
        made->endLayout();
    }
    found = made.get();
    return *found;
}

// Each cell is drawn as QLineEdit draws a read-only box: the style's panel,
// then the text centred in the contents rectangle, a selection in the
// highlight colours.
void CellGrid::paintEvent(QPaintEvent* event)
{
    constexpr int horizontalMargin = 2;
    QPainter painter(this);
    const QPalette pal = palette();
    const QFontMetrics fm = fontMetrics();

    QStyleOptionFrame panel;
    panel.initFrom(this);
    panel.state &= ~QStyle::State_HasFocus;
    panel.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
    panel.features = QStyleOptionFrame::None;

    // Every cell without the focus has the same panel, which the style draws
    // with antialiased rounded rectangles, the dearest part of the grid's
    // painting: it is drawn once, on the background the cells lie on, and
    // copied. A copy lands on the same pixels only on whole device pixels and
    // on a plain background; otherwise each panel is drawn in place.
    const qreal ratio = devicePixelRatioF();
    const QBrush ground = pal.window();
    QPixmap plain;
    if (ratio == std::floor(ratio) && ground.style() == Qt::SolidPattern && ground.isOpaque() && !cells_.empty()) {
        plain = QPixmap(cells_.front().size() * ratio);
        plain.setDevicePixelRatio(ratio);
        plain.fill(ground.color());
        QPainter onPlain(&plain);
        QStyleOptionFrame option = panel;
        option.rect = QRect(QPoint(), cells_.front().size());
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &onPlain, this);
    }

    for (int cell = first(); cell <= last(); ++cell) {
        const QRect& box = cells_[slot(cell)];
        if (!event->rect().intersects(box))
            continue;
        QStyleOptionFrame option = panel;
        option.rect = box;
        const bool current = cell == current_;
        if (current && hasFocus())
            option.state |= QStyle::State_HasFocus;
        if (!plain.isNull() && !(option.state & QStyle::State_HasFocus) && box.size() == cells_.front().size())
            painter.drawPixmap(box.topLeft(), plain);
        else
            style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);

        const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
        const QRect lineRect(r.x() + horizontalMargin, r.y() + (r.height() - fm.height() + 1) / 2,
                             r.width() - 2 * horizontalMargin, fm.height());
        const QTextLayout& text = layout(cell);
        const QTextLine line = text.lineAt(0);
        const int widthUsed = qRound(line.naturalTextWidth()) + 1;
        const int hscroll = widthUsed <= lineRect.width() ? (widthUsed - lineRect.width()) / 2 : 0;
        const QPoint topLeft = lineRect.topLeft() - QPoint(hscroll, qRound(line.ascent()) - fm.ascent());

        QList<QTextLayout::FormatRange> selections;
        if (current && selected_) {
            QTextLayout::FormatRange all;
            all.start = 0;
            all.length = static_cast<int>(texts_[slot(cell)].size());
            all.format.setBackground(pal.brush(QPalette::Highlight));
            all.format.setForeground(pal.brush(QPalette::HighlightedText));
            selections.append(all);
        }
        painter.save();
        painter.setClipRect(r);
        painter.setPen(pal.text().color());
        text.draw(&painter, topLeft, selections, r);
        painter.restore();
    }
}

void CellGrid::mousePressEvent(QMouseEvent* event)
{
    const int cell = cellAt(event->position().toPoint());
    pressed_ = event->button() == Qt::LeftButton ? cell : -1;
    if (cell < 0) {
        event->ignore();
        return;
    }
    // A press puts a line edit's cursor in its text, which takes the
    // selection away.
    setCurrent(cell, false);
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
}

void CellGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const int cell = cellAt(event->position().toPoint());
    const bool click = event->button() == Qt::LeftButton && cell >= 0 && cell == pressed_;
    pressed_ = -1;
    if (click)
        emit clicked(cell);
}

// A double click selects the label, as it selects a word in a line edit.
void CellGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
    if (cellAt(event->position().toPoint()) == current_)
        selectAll();
}

void CellGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        if (selected_)
            QApplication::clipboard()->setText(text(current_));
        return;
    }
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: emit clicked(current_); return;
    case Qt::Key_Left: emit stepRequested(current_, -1, 0); return;
    case Qt::Key_Right: emit stepRequested(current_, 1, 0); return;
    case Qt::Key_Up: emit stepRequested(current_, 0, -1); return;
    case Qt::Key_Down: emit stepRequested(current_, 0, 1); return;
    default: event->ignore();
    }
}

void CellGrid::focusInEvent(QFocusEvent* event)
{
    switch (placed_ ? Qt::OtherFocusReason : event->reason()) {
    case Qt::TabFocusReason: setCurrent(first(), true); break;
    case Qt::BacktabFocusReason: setCurrent(last(), true); break;
    case Qt::ShortcutFocusReason: setCurrent(current_, true); break;
    default: updateCell(current_); break;
    }
    QWidget::focusInEvent(event);
    announceFocus();
}

// Leaving the grid takes the selection with it, unless the window only
// lost its activation or a popup opened.
void CellGrid::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        selected_ = false;
    updateCell(current_);
    QWidget::focusOutEvent(event);
}

// Tab and Shift+Tab go through the cells in order, as through line edits,
// and leave the grid past its ends.
bool CellGrid::focusNextPrevChild(bool next)
{
    const int target = current_ + (next ? 1 : -1);
    if (hasFocus() && contains(target)) {
        setCurrent(target, true);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void CellGrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        for (auto& found : layouts_)
            found = nullptr;
    if (event->type() == QEvent::ActivationChange && !palette().isEqual(QPalette::Active, QPalette::Inactive))
        update();
    QWidget::changeEvent(event);
}
