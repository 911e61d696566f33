#include "ui/planner/shoppinglistwindow.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

#include <QPainter>
#include <QPixmap>

#include "core/planner/wiring.h"
#include "ui/planner/bandstrip.h"
#include "ui/shared/controls.h"
#include "core/planner/plan_list.h"
#include "ui/planner/actionbutton.h"
#include "ui/planner/planfile.h"
#include "ui/planner/planpage.h"
#include "ui/shared/controls.h"

namespace {

constexpr QSize clientArea(600, 420);

constexpr Control controls[] = {
    {.kind = Kind::Button,
     .name = "cmdCopia",
     .place = Slot{1, 0},
     .text = "&Copia",
     .spokenName = "Copia",
     .description = "Copia la lista negli appunti come testo"},
    {.kind = Kind::Button,
     .name = "cmdStampa",
     .place = Slot{1, 1},
     .text = "&Stampa…",
     .spokenName = "Stampa",
     .description = "Stampa il progetto con la lista della spesa"},
    {.kind = Kind::Button,
     .name = "cmdSalvaPdf",
     .place = Slot{1, 2},
     .text = "Salva &PDF…",
     .spokenName = "Salva PDF",
     .description = "Salva il progetto con la lista della spesa in un file PDF"},
    {.kind = Kind::Label, .name = "lblEsito", .place = Slot{2, 0, 1, 3}, .spokenName = "Esito", .fit = Fit::Wrap},
};

enum Column { Quantity, Item, Detail, Bands, ColumnCount };

// A resistor's bands drawn in its row, at the window's density, with the
// colours in words beside them, as the printed list has them.
QPixmap bandsPicture(const BandDrawing& drawing, const QWidget& window)
{
    const int height = window.fontMetrics().height();
    const QSize size = bandStripSize(height);
    const qreal ratio = window.devicePixelRatioF();
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBandStrip(painter, QRect(QPoint(), size), drawing);
    return picture;
}

// The drawing of the resistor a list row buys, by the list's own item name.
const BandDrawing* drawingFor(const PlanResult& result, const std::string& item)
{
    for (const GroupResult& g : result.groups)
        if (g.possible())
            for (const StringResult& s : g.kinds)
                if ("Resistenza " + s.chosenText == item)
                    return &s.bands;
    return nullptr;
}

QString defaultChooser(QWidget* parent, const QString& suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Salva PDF"), suggested,
                                        QStringLiteral("Documenti PDF (*.pdf)"));
}

}  // namespace

ShoppingListWindow::ShoppingListWindow(const PlanDocument* document, QWidget* parent)
    : QWidget(parent, Qt::Window), document_(document), choosePdfPath_(defaultChooser)
{
    setUpWindow(this, "ShoppingListWindow", QStringLiteral("Lista della spesa"), clientArea);
    auto* grid = new QGridLayout(this);

    // A table is no control of the builder's; it heads the grid.
    grdLista = new QTableWidget(0, ColumnCount, this);
    grdLista->setObjectName(QStringLiteral("grdLista"));
    grdLista->setHorizontalHeaderLabels({QStringLiteral("Quantità"), QStringLiteral("Articolo"),
                                         QStringLiteral("Dettaglio"), QStringLiteral("Bande")});
    grdLista->setAccessibleName(QStringLiteral("Lista della spesa"));
    grdLista->setAccessibleDescription(QStringLiteral("Quantità, articolo e dettaglio di ogni cosa da comprare"));
    grdLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLista->setTabKeyNavigation(false);
    grdLista->setWordWrap(true);
    grdLista->verticalHeader()->hide();
    grdLista->horizontalHeader()->setSectionResizeMode(Quantity, QHeaderView::ResizeToContents);
    grdLista->horizontalHeader()->setSectionResizeMode(Item, QHeaderView::ResizeToContents);
    grdLista->horizontalHeader()->setSectionResizeMode(Detail, QHeaderView::Stretch);
    grdLista->horizontalHeader()->setSectionResizeMode(Bands, QHeaderView::Stretch);
    grid->addWidget(grdLista, 0, 0, 1, 3);
    // A wrapped detail is as tall as the width its column ends up with,
    // once the header has finished sharing out the width.
    connect(grdLista->horizontalHeader(), &QHeaderView::sectionResized, grdLista,
            &QTableWidget::resizeRowsToContents, Qt::QueuedConnection);

    build(controls, this);
    cmdCopia = built<QPushButton>(this, QStringLiteral("cmdCopia"));
    cmdStampa = built<QPushButton>(this, QStringLiteral("cmdStampa"));
    cmdSalvaPdf = built<QPushButton>(this, QStringLiteral("cmdSalvaPdf"));
    lblEsito = built<QLabel>(this, QStringLiteral("lblEsito"));

    // Actions of the window behind the buttons, so that an Alt key runs its
    // command at once.
    const std::pair<QPushButton*, void (ShoppingListWindow::*)()> commands[] = {
        {cmdCopia, &ShoppingListWindow::copyToClipboard},
        {cmdStampa, &ShoppingListWindow::print},
        {cmdSalvaPdf, &ShoppingListWindow::savePdf},
    };
    for (const auto& [button, run] : commands) {
        auto* action = new QAction(button->text(), this);
        action->setObjectName(QStringLiteral("act") + button->objectName().mid(3));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, run);
        addAction(action);
        runActionFrom(button, action);
    }
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &QWidget::close);

    connect(document_, &PlanDocument::changed, this, &ShoppingListWindow::showList);
    connect(document_, &QObject::destroyed, this, &QWidget::close);
    showList();
    grdLista->setFocus();
}

void ShoppingListWindow::setPdfPathChooser(PathChooser chooser) { choosePdfPath_ = std::move(chooser); }

void ShoppingListWindow::showList()
{
    lblEsito->clear();
    if (!document_)
        return;
    list_ = document_->shoppingList();
    const std::vector<ResistorColours> colours = resistorColours(document_->result());
    grdLista->setRowCount(static_cast<int>(list_.rows.size()));
    for (int r = 0; r < grdLista->rowCount(); ++r) {
        const ShoppingRow& row = list_.rows[static_cast<std::size_t>(r)];
        QString words;
        for (const ResistorColours& c : colours)
            if (row.kind == ShoppingKind::Resistor && c.item == row.item)
                words = QString::fromStdString(c.words);
        // A wire is bought by the metre: its quantity says so.
        QString quantity = row.quantity > 0 ? QString::number(row.quantity) : QString();
        if (row.kind == ShoppingKind::Wire && !quantity.isEmpty())
            quantity += QStringLiteral(" m");
        const QString cells[ColumnCount] = {quantity, QString::fromStdString(row.item),
                                            QString::fromStdString(row.detail), words};
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (c == Quantity)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == Bands && row.kind == ShoppingKind::Resistor)
                if (const BandDrawing* drawing = drawingFor(document_->result(), row.item))
                    item->setData(Qt::DecorationRole, bandsPicture(*drawing, *this));
            if (row.kind == ShoppingKind::Total) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            grdLista->setItem(r, c, item);
        }
    }
    grdLista->resizeRowsToContents();
}

// What a command did, told at once to screen readers too.
void ShoppingListWindow::report(const QString& text)
{
    lblEsito->setText(text);
    QAccessibleEvent alert(lblEsito, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void ShoppingListWindow::copyToClipboard()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(list_.text));
    report(QStringLiteral("Lista copiata negli appunti."));
}

void ShoppingListWindow::print()
{
    if (!document_)
        return;
    if (const auto printed = printPlanAsked(this, QStringLiteral("Lista della spesa"), document_->plan(),
                                            document_->result(), list_, document_->decimalSeparator(),
                                            pageLabel(document_->filePath()), document_->drawerChoices()))
        report(*printed ? QStringLiteral("Progetto mandato in stampa.") : QStringLiteral("La stampa non è riuscita."));
}

void ShoppingListWindow::savePdf()
{
    const QString suggested = QDir::home().filePath(QStringLiteral("lista-della-spesa.pdf"));
    const QString path = withExtension(choosePdfPath_(this, suggested), QStringLiteral(".pdf"));
    if (path.isEmpty() || !document_)
        return;
    const QString error =
        savePlanPdf(path, document_->plan(), document_->result(), list_, document_->decimalSeparator(),
                    pageLabel(document_->filePath()), document_->drawerChoices());
    report(error.isEmpty() ? QStringLiteral("PDF salvato in «%1».").arg(QFileInfo(path).fileName()) : error);
}
