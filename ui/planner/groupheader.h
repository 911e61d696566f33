#pragma once

#include <QHeaderView>

// The groups table's headings, each on one line or broken at a blank onto
// two: "Tensione LED (V)" over a column of "3,2" takes the room of its
// longer half, so that a small screen still shows the notices. The header
// is two lines high.
class GroupHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GroupHeader(QWidget* parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};
