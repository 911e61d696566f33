#pragma once

#include <QElapsedTimer>
#include <QPixmap>
#include <map>
#include <QSlider>
#include <QTimer>
#include <QWidget>

#include "ui/planner/plandocument.h"
#include "ui/timeline/timelinechart.h"

class QComboBox;
class QLabel;
class QPushButton;

// "Anteprima": the plan's cycle played faster than life. Each group the
// board drives is a light of its LEDs' colour at the brightness the sketch
// gives it at that moment (controller::lightAt: the same dutyAt, its effect
// flickering at the wall clock's pace); under the lights the phases across
// the cycle above a time slider the user drags, the moment and the phase
// named, play and pause and the speed. A timer drives it only while it is
// in sight and playing; it listens to the document and catches up with an
// edit when it is next in sight.

// The lights, as many as fit, in rows: the groups the board drives, then
// those lit always at full brightness; each one's name under it where the
// lights are large enough to leave room for it.
class LightsView : public QWidget {
    Q_OBJECT
public:
    explicit LightsView(QWidget* parent = nullptr);
    void showLights(const TimelineDrawing* drawing, std::uint32_t cycleMs, std::uint64_t wallMs,
                    const QString& decimalSeparator);
    // The timeline's rows, then the groups lit always.
    int lights() const;
    // The middle of light `index` (the timeline's row), in this widget.
    QPointF centreOf(int index) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Grid {
        int columns = 1;
        double cell = 0;
        bool named = false;
        QPointF origin;
    };
    Grid grid() const;
    int lightAt(QPoint point) const;
    const QPixmap& glowOf(const QColor& colour, double radius) const;

    const TimelineDrawing* drawing_ = nullptr;
    std::uint32_t cycleMs_ = 0;
    std::uint64_t wallMs_ = 0;
    QString separator_;
    mutable std::map<QRgb, QPixmap> glows_;
    mutable int glowSide_ = 0;
};

// The slider across the cycle, in milliseconds, with the phases drawn
// above its groove where its handle's middle passes.
class TimeSlider : public QSlider {
    Q_OBJECT
public:
    explicit TimeSlider(QWidget* parent = nullptr);
    // Where value v falls, in this widget's x.
    double xOf(int value) const;
};

class PhaseStrip : public QWidget {
    Q_OBJECT
public:
    PhaseStrip(const TimeSlider* slider, QWidget* parent = nullptr);
    void showTimeline(const controller::Timeline* timeline);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TimeSlider* slider_;
    const controller::Timeline* timeline_ = nullptr;
};

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(PlanDocument* document, QWidget* parent = nullptr);

    // The moment of the cycle shown, in milliseconds.
    std::uint32_t moment() const { return std::uint32_t(moment_); }
    void setMoment(std::uint32_t ms);
    bool isPlaying() const { return playing_; }
    void setPlaying(bool playing);
    // How many times faster than life.
    int speed() const;
    const TimelineDrawing& drawing() const { return drawing_; }
    bool isTicking() const { return timer_.isActive(); }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void tick();
    void showMoment();
    void updateTimer();

    PlanDocument* document_;
    TimelineDrawing drawing_;
    bool stale_ = true;
    bool playing_ = true;
    double moment_ = 0;
    QTimer timer_;
    QElapsedTimer wall_;
    qint64 lastTick_ = 0;

    LightsView* graLuci = nullptr;
    PhaseStrip* graFasi = nullptr;
    TimeSlider* sldTempo = nullptr;
    QPushButton* btnAvvia = nullptr;
    QComboBox* cmbVelocita = nullptr;
    QLabel* lblTempo = nullptr;
    QLabel* lblFase = nullptr;
    QLabel* lblNessuno = nullptr;
};
