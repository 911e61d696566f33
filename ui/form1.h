#pragma once

#include <QMainWindow>
#include <QTimer>
#include <cstdint>

class CaptionFrame;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

// The calculator window, the program's hub. Loading it builds the standard
// value table; CALCOLA reads the four inputs, asks the core and writes the
// three results; the menu opens the other windows.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);

signals:
    void tabelleRequested();
    void helpRequested();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void cmdCalcola_Click();
    void showNotice(const QString& text);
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
    QLabel* Picture1 = nullptr;
    QLabel* Picture2 = nullptr;
    QLabel* lblAvviso = nullptr;  // why a calculation gave nothing; never modal
    QAction* cmdTabelle = nullptr;
    QAction* cmdHelp = nullptr;
    QTimer noticeTimer;
    bool placed = false;

    struct BoxSpec;
    static const BoxSpec boxes[7];
};
