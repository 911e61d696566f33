/*
 * Builds plain-text labels from table rows and gives top-level windows their common setup.
 */
#include "ui/controls.h"

#include <QLabel>

#include "ui/geometry.h"

QLabel* addLabel(const LabelSpec& row, QWidget* container, const QFont& font, Qt::Alignment alignment)
{
    auto* label = new QLabel(container);
    label->setObjectName(row.name);
    // Without this QLabel guesses the format, and text that looks like markup would be rendered as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromUtf8(row.text));
    label->setGeometry(row.rect);
    label->setFont(font);
    label->setAlignment(alignment);
    return label;
}

void setUpWindow(QWidget* window, const char* name, const QString& caption, QSize clientSize)
{
    window->setObjectName(name);
    window->setWindowTitle(caption);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setFixedSize(clientSize);
    centreWhenFirstShown(window);
}
