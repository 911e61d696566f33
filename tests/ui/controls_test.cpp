/*
 * Checks that a declared Control row becomes a widget with the class, place, texts and behaviour
 * it states. One table covers the kinds of control, and a single loop builds each row into a fresh
 * container and reads the properties back, with some checks applying only to certain widget
 * classes. A row is placed either by a fixed rectangle or by a cell of the parent's grid layout. A
 * second test covers the stacking of pictures that overlap.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "assets.h"
#include "ui/shared/captionframe.h"
#include "ui/shared/controls.h"
#include "ui/shared/pictures.h"

namespace {

// Every kind of control, placed by rectangle and by grid cell: what each
// row declares is what the made control has.
struct Case {
    const char* rowName;
    Control control;
    const char* className;
};

// Fields a row leaves out keep their defaults, and the loop checks several of those too, such as
// an empty description. The markup in the label and the ampersand in the button are there on
// purpose: both must come back from text() as written, while the spoken name is declared without
// them.
const Case cases[] = {
    {"label in a rectangle",
     {.kind = Kind::Label,
      .name = "lblTotale",
      .place = QRect(10, 20, 120, 18),
      .text = "Corrente totale <b>",
      .alignment = Qt::AlignRight | Qt::AlignVCenter,
      .spokenName = "Corrente totale"},
     "QLabel"},
    {"input in a grid cell",
     {.kind = Kind::LineEdit,
      .name = "txtTensione",
      .place = Slot{1, 2},
      .text = "12",
      .font = {"Arial", 14.25},
      .alignment = Qt::AlignRight | Qt::AlignVCenter,
      .spokenName = "Tensione, in volt",
      .description = "Invio ricalcola"},
     "QLineEdit"},
    {"read-only result spanning two cells",
     {.kind = Kind::LineEdit,
      .name = "txtOre",
      .place = Slot{0, 0, 1, 2},
      .alignment = Qt::AlignCenter,
      .readOnly = true,
      .spokenName = "Ore di luce"},
     "QLineEdit"},
    {"button",
     {.kind = Kind::Button, .name = "cmdAggiungi", .place = Slot{3, 0}, .text = "&Aggiungi", .spokenName = "Aggiungi"},
     "QPushButton"},
    {"picture at its own size",
     {.kind = Kind::Picture,
      .name = "imgStella",
      .place = QRect(30, 40, 0, 0),
      .text = assets::decoration.resource,
      .spokenName = "Stella"},
     "PictureBox"},
    {"frame",
     {.kind = Kind::Frame, .name = "frmAlimentazione", .place = QRect(5, 5, 200, 100), .text = "Alimentazione"},
     "CaptionFrame"},
    {"combo box of fixed choices",
     {.kind = Kind::ComboBox,
      .name = "cboColore",
      .place = Slot{2, 1},
      .text = "rosso\nverde\nbianco caldo",
      .readOnly = true,
      .spokenName = "Colore dei LED"},
     "QComboBox"},
};

TEST(Controls, EachRowMakesTheControlItDeclares)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowName);
        QWidget container;
        // The layout has to exist before build runs, because a row with a Slot is expected to end
        // up in the parent's grid. The container owns both and deletes them at the end of each
        // round.
        auto* grid = new QGridLayout(&container);
        QWidget* w = build(c.control, &container);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), &container);
        // Compares the exact class name, where the casts further down would also accept a derived
        // class.
        EXPECT_STREQ(w->metaObject()->className(), c.className);
        EXPECT_EQ(w->objectName(), c.control.name);
        if (c.control.spokenName) {
            EXPECT_EQ(w->accessibleName(), QString::fromUtf8(c.control.spokenName));
        }
        EXPECT_EQ(w->accessibleDescription(),
                  QString::fromUtf8(c.control.description ? c.control.description : ""));

        // The place holds one of two types. A Slot must be found in the grid with its row, column
        // and spans; a rectangle must stay out of the layout, which would otherwise move the
        // widget.
        if (const auto* slot = std::get_if<Slot>(&c.control.place)) {
            const int index = grid->indexOf(w);
            ASSERT_GE(index, 0) << "in the grid";
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            EXPECT_EQ(row, slot->row);
            EXPECT_EQ(column, slot->column);
            EXPECT_EQ(rowSpan, slot->rowSpan);
            EXPECT_EQ(columnSpan, slot->columnSpan);
        } else {
            const QRect rect = std::get<QRect>(c.control.place);
            EXPECT_EQ(grid->indexOf(w), -1) << "a designed rectangle is not in the layout";
            EXPECT_EQ(w->pos(), rect.topLeft());
            // A picture declares a size of 0 x 0 and takes that of its image, which is checked
            // further down.
            if (c.control.kind != Kind::Picture) {
                EXPECT_EQ(w->size(), rect.size());
            }
        }

        const QString text = QString::fromUtf8(c.control.text ? c.control.text : "");
        // The cast also succeeds for classes derived from QLabel, so the declared kind decides
        // whether the label rules apply.
        if (auto* label = qobject_cast<QLabel*>(w); label && c.control.kind == Kind::Label) {
            EXPECT_EQ(label->text(), text);
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << "a label never reads markup";
            EXPECT_EQ(label->alignment(), c.control.alignment);
        }
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(box->text(), text);
            EXPECT_EQ(box->isReadOnly(), c.control.readOnly);
            EXPECT_EQ(box->alignment(), c.control.alignment);
        }
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            EXPECT_EQ(button->text(), text);
        }
        // A resource path that does not load would give a null picture of size 0 x 0, and the size
        // check alone would still pass.
        if (auto* picture = qobject_cast<PictureBox*>(w)) {
            EXPECT_FALSE(picture->picture().isNull());
            EXPECT_EQ(picture->size(), picture->picture().size());
        }
        if (auto* frame = qobject_cast<CaptionFrame*>(w)) {
            EXPECT_EQ(frame->caption(), text);
        }
        // Each line of the row's text becomes one entry, so two line breaks give three. For this
        // kind readOnly means that the user can pick but not type.
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            EXPECT_EQ(combo->count(), 3);
            EXPECT_EQ(combo->itemText(2), "bianco caldo");
            EXPECT_EQ(combo->isEditable(), !c.control.readOnly);
        }
        // Without a family the row declares no font, so there is no size to compare.
        if (c.control.font.family) {
            EXPECT_DOUBLE_EQ(w->font().pointSizeF(), c.control.font.pointSize);
        }
    }
}

// A picture that reaches over its right-hand neighbour stays above it
// although the neighbour is made after it.
TEST(Controls, OnTopRowsLieOverLaterOnes)
{
    // Qt stacks a later sibling above an earlier one, so the body would normally cover the band
    // where they meet. The onTop flag has to reverse that even though the body is made second.
    const Control rows[] = {
        {.kind = Kind::Picture, .name = "band", .place = QRect(0, 0, 0, 0), .text = assets::band04.resource,
         .onTop = true},
        {.kind = Kind::Picture, .name = "body", .place = QRect(16, 0, 0, 0), .text = assets::body.resource},
    };
    QWidget container;
    build(rows, &container);
    const auto children = container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(children.size(), 2);
    // The body starts at x = 16, so x = 17 lies within both pictures. childAt returns the
    // uppermost widget there, which tells who is in front.
    EXPECT_EQ(container.childAt(17, 10), container.findChild<QWidget*>("band"));
}

}  // namespace
