#include "ui/shared/controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/shared/captionframe.h"
#include "ui/shared/colours.h"
#include "ui/shared/fittext.h"
#include "ui/shared/geometry.h"
#include "ui/shared/pictures.h"
#include "ui/shared/typedbox.h"

namespace {

QString utf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

// A frame style of 0 leaves the control's own, a plain shadow without a frame.
QWidget* make(const Control& row, QWidget* container)
{
    switch (row.kind) {
    case Kind::Label: {
        auto* label = new QLabel(container);
        label->setTextFormat(Qt::PlainText);
        label->setText(utf8(row.text));
        label->setWordWrap(row.fit == Fit::Wrap);
        if (row.frameStyle)
            label->setFrameStyle(row.frameStyle);
        return label;
    }
    case Kind::LineEdit: {
        auto* box = new QLineEdit(container);
        box->setReadOnly(row.readOnly);
        box->setText(utf8(row.text));
        if (!row.readOnly)
            refuseInvisibleCharacters(box);
        return box;
    }
    case Kind::Button: return new QPushButton(utf8(row.text), container);
    case Kind::Picture: {
        auto* picture = new PictureBox(container);
        if (row.frameStyle)
            picture->setFrameStyle(row.frameStyle);
        picture->setPicture(Picture(utf8(row.text)));
        return picture;
    }
    case Kind::Frame: return new CaptionFrame(utf8(row.text), colours::highlight, container);
    case Kind::ComboBox: {
        auto* combo = new QComboBox(container);
        combo->setEditable(!row.readOnly);
        if (combo->lineEdit())
            refuseInvisibleCharacters(combo->lineEdit());
        combo->addItems(utf8(row.text).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        return combo;
    }
    }
    return nullptr;
}

void setAlignment(QWidget* w, Qt::Alignment alignment)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setAlignment(alignment);
    else if (auto* box = qobject_cast<QLineEdit*>(w))
        box->setAlignment(alignment);
}

void place(QWidget* w, const Place& where, Kind kind, QWidget* container)
{
    if (const auto* rect = std::get_if<QRect>(&where)) {
        if (kind == Kind::Picture)
            w->move(rect->topLeft());
        else
            w->setGeometry(*rect);
        return;
    }
    const Slot& slot = std::get<Slot>(where);
    auto* grid = qobject_cast<QGridLayout*>(container->layout());
    if (!grid)
        qFatal("%s is placed in a grid its container does not have", qPrintable(w->objectName()));
    grid->addWidget(w, slot.row, slot.column, slot.rowSpan, slot.columnSpan);
}

}  // namespace

QWidget* build(const Control& row, QWidget* container)
{
    QWidget* w = make(row, container);
    w->setObjectName(QString::fromLatin1(row.name));
    place(w, row.place, row.kind, container);
    if (row.font.family) {
        const QFont font = designFont(row.font.family, row.font.pointSize, row.font.style);
        if (auto* box = qobject_cast<QLineEdit*>(w); box && row.readOnly && !row.text)
            setResultFont(box, font);
        else
            w->setFont(font);
    }
    if (row.alignment)
        setAlignment(w, row.alignment);
    if (row.spokenName)
        w->setAccessibleName(QString::fromUtf8(row.spokenName));
    if (row.description)
        w->setAccessibleDescription(QString::fromUtf8(row.description));
    if (row.fit == Fit::Widen)
        if (auto* label = qobject_cast<QLabel*>(w))
            widenToFit(label);
    return w;
}

void build(std::span<const Control> rows, QWidget* container)
{
    std::vector<QWidget*> onTop;
    for (const Control& row : rows)
        if (QWidget* w = build(row, container); row.onTop)
            onTop.push_back(w);
    for (QWidget* w : onTop)
        w->raise();
}

void setUpWindow(QWidget* window, const char* name, const QString& caption, QSize clientSize)
{
    window->setObjectName(name);
    window->setWindowTitle(caption);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setFixedSize(clientSize);
    centreWhenFirstShown(window);
}

void showInFront(QWidget* window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
