#pragma once

#include <QWidget>

class QLabel;

// The help window: fixed texts that say what to enter in the calculator.
// Nothing in it reacts to the user. It deletes itself when closed.
class Form3 : public QWidget {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
};
