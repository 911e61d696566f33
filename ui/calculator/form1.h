#pragma once

#include <QMainWindow>
#include <QPointer>
#include <cstdint>

#include "ui/shared/geometry.h"

class CaptionFrame;
class Form2;
class Form3;
class Form4;
class PictureBox;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

// The calculator window, the program's hub. CALCOLA reads the four inputs,
// asks the core and writes the three results, or empties them and says why;
// the menu opens the other windows. Those are top-level
// windows of their own, not children: closing this one leaves them open.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    // The area below the menu bar that holds every control.
    static constexpr QSize clientSize = twipsRect(0, 0, 8310, 5295).size();

    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // Opens the planner, or brings the open one forward.
    Form4* openPlanner();
    // Opens the planner with a plan file; a refused file leaves it empty
    // (or as it was) after its message.
    void openPlan(const QString& path);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenu();
    void createControls();
    void connectInputs();
    void chainTabOrder();
    void createNotice();
    void load();
    void cmdCalcola_Click();
    void inputsChanged();
    void clearResults();
    void showNotice(const QString& text);
    Form2* openTable();
    void setDesignBackground(QLineEdit* box, std::uint32_t colour);
    void applyColours();

    CaptionFrame* frmCalcolo_R = nullptr;
    QLineEdit* txt_VALIM = nullptr;
    QLineEdit* txt_VLED = nullptr;
    QLineEdit* txt_ALED = nullptr;
    QLineEdit* txt_NLED = nullptr;
    QLineEdit* txt_RES_reale = nullptr;
    QLineEdit* txt_RES = nullptr;
    QLineEdit* txt_Watt = nullptr;
    QPushButton* cmdCalcola = nullptr;
    PictureBox* Picture1 = nullptr;
    PictureBox* Picture2 = nullptr;
    QLabel* lblAvviso = nullptr;  // how the inputs were read; never modal
    double matchedValue = 0;           // the table value txt_RES shows, 0 when none
    QAction* cmdTabelle = nullptr;
    QAction* cmdProgetto = nullptr;
    QAction* cmdHelp = nullptr;
    QPointer<Form2> form2;  // null once the user has closed it
    QPointer<Form3> form3;
    QPointer<Form4> form4;
};
