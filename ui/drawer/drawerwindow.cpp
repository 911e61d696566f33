#include "ui/drawer/drawerwindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <string>
#include <vector>

#include "core/resistors/bandcode.h"
#include "core/resistors/drawer.h"
#include "ui/planner/recentplans.h"
#include "ui/shared/controls.h"
#include "ui/shared/geometry.h"
#include "ui/shared/utf8.h"

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

std::vector<std::string> toStd(const QStringList& lines)
{
    std::vector<std::string> out;
    for (const QString& l : lines)
        out.push_back(l.toStdString());
    return out;
}

}  // namespace

QStringList storedDrawer(const QSettings& settings)
{
    QStringList lines;
    for (const QString& l : settings.value(QString::fromLatin1(drawerSettingsKey)).toStringList())
        if (!l.trimmed().isEmpty())
            lines.push_back(l);
    return lines;
}

void storeDrawer(QSettings& settings, const QStringList& lines)
{
    QStringList kept;
    for (const QString& l : lines)
        if (!l.trimmed().isEmpty())
            kept.push_back(l);
    if (kept.isEmpty())
        settings.remove(QString::fromLatin1(drawerSettingsKey));
    else
        settings.setValue(QString::fromLatin1(drawerSettingsKey), kept);
    emit drawerChanges().changed();
}

std::vector<DrawerEntry> drawerEntries(const QSettings& settings)
{
    return readDrawer(toStd(storedDrawer(settings))).entries;
}

DrawerChanges& drawerChanges()
{
    static DrawerChanges changes;
    return changes;
}

DrawerWindow::DrawerWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("DrawerWindow"));
    setWindowTitle(QStringLiteral("Il mio cassetto"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout(this);

    auto* lblValori = new QLabel(QStringLiteral("&Valori che hai, uno per riga (4,7k · 4k7 · 470R · 20 × 1M):"), this);
    txtValori = new QPlainTextEdit(this);
    txtValori->setObjectName(QStringLiteral("txtValori"));
    txtValori->setAccessibleName(QStringLiteral("Valori del cassetto"));
    txtValori->setAccessibleDescription(
        QStringLiteral("Un valore per riga, con la quantità se la sai: 20 × 4,7k"));
    txtValori->setTabChangesFocus(true);
    lblValori->setBuddy(txtValori);
    lblRiepilogo = new QLabel(this);
    lblRiepilogo->setObjectName(QStringLiteral("lblRiepilogo"));
    lblRiepilogo->setAccessibleName(QStringLiteral("Riepilogo del cassetto"));
    lblRiepilogo->setWordWrap(true);
    lblRiepilogo->setTextFormat(Qt::PlainText);

    auto* lblKit = new QLabel(QStringLiteral("A&ssortimento:"), this);
    cmbAssortimento = new QComboBox(this);
    cmbAssortimento->setObjectName(QStringLiteral("cmbAssortimento"));
    cmbAssortimento->setAccessibleName(QStringLiteral("Assortimento"));
    for (int i = 0; i < assortmentCount; ++i)
        cmbAssortimento->addItem(qs(std::string(assortmentInfo(static_cast<Assortment>(i)).name)));
    lblKit->setBuddy(cmbAssortimento);
    lblAssortimento = new QLabel(this);
    lblAssortimento->setObjectName(QStringLiteral("lblAssortimento"));
    lblAssortimento->setWordWrap(true);
    cmdAggiungi = new QPushButton(QStringLiteral("&Aggiungi al cassetto"), this);
    cmdAggiungi->setObjectName(QStringLiteral("cmdAggiungi"));
    cmdSvuota = new QPushButton(QStringLiteral("Svuo&ta"), this);
    cmdSvuota->setObjectName(QStringLiteral("cmdSvuota"));
    cmdChiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));

    grid->addWidget(lblValori, 0, 0, 1, 4);
    grid->addWidget(txtValori, 1, 0, 1, 4);
    grid->addWidget(lblRiepilogo, 2, 0, 1, 4);
    grid->addWidget(lblKit, 3, 0);
    grid->addWidget(cmbAssortimento, 3, 1);
    grid->addWidget(cmdAggiungi, 3, 2);
    grid->addWidget(lblAssortimento, 4, 0, 1, 4);
    grid->addWidget(cmdSvuota, 5, 2);
    grid->addWidget(cmdChiudi, 5, 3);
    grid->setColumnStretch(1, 1);

    txtValori->setPlainText(storedDrawer(*programSettings()).join(QLatin1Char('\n')));
    connect(txtValori, &QPlainTextEdit::textChanged, this, &DrawerWindow::edited);
    const auto describe = [this](int i) {
        lblAssortimento->setText(qs(std::string(assortmentInfo(static_cast<Assortment>(i)).description)));
    };
    connect(cmbAssortimento, &QComboBox::currentIndexChanged, this, describe);
    describe(0);
    connect(cmdAggiungi, &QPushButton::clicked, this, [this] { addAssortment(cmbAssortimento->currentIndex()); });
    connect(cmdSvuota, &QPushButton::clicked, txtValori, &QPlainTextEdit::clear);
    connect(cmdChiudi, &QPushButton::clicked, this, &QWidget::close);
    showSummary();
    resize(fontMetrics().averageCharWidth() * 70, fontMetrics().height() * 28);
    centreWhenFirstShown(this);
}

QStringList DrawerWindow::lines() const { return txtValori->toPlainText().split(QLatin1Char('\n')); }

void DrawerWindow::addAssortment(int index)
{
    if (index < 0 || index >= assortmentCount)
        return;
    const DrawerRead now = readDrawer(toStd(lines()));
    const auto merged = mergeEntries(now.entries, assortmentEntries(static_cast<Assortment>(index)));
    QStringList out;
    const std::string sep{figures::italianComma};
    for (const DrawerEntry& e : merged)
        out.push_back(qs(drawerEntryText(e, sep)));
    for (const std::string& kept : now.unreadable)
        out.push_back(qs(kept));
    txtValori->setPlainText(out.join(QLatin1Char('\n')));
}

void DrawerWindow::edited()
{
    storeDrawer(*programSettings(), lines());
    showSummary();
}

void DrawerWindow::showSummary() { lblRiepilogo->setText(qs(drawerSummary(readDrawer(toStd(lines()))))); }

DrawerWindow* openDrawerWindow()
{
    static QPointer<DrawerWindow> drawer;
    if (!drawer)
        drawer = new DrawerWindow;
    showInFront(drawer);
    return drawer;
}
