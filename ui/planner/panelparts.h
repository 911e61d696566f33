#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/shared/captionframe.h"
#include "ui/shared/controls.h"
#include "ui/shared/utf8.h"

// What the planner's panels share: how their controls' rows read and how a
// box or a notice shows a text of the plan.
namespace panel {

constexpr Control label(const char* name, Slot slot, const char* text)
{
    return {.kind = Kind::Label, .name = name, .place = slot, .text = text,
            .alignment = Qt::AlignRight | Qt::AlignVCenter};
}

constexpr Control input(const char* name, Slot slot, const char* spokenName, const char* description = nullptr)
{
    return {.kind = Kind::LineEdit, .name = name, .place = slot,
            .alignment = Qt::AlignRight | Qt::AlignVCenter, .spokenName = spokenName,
            .description = description};
}

constexpr Control total(const char* name, Slot slot, const char* spokenName)
{
    return {.kind = Kind::LineEdit, .name = name, .place = slot, .alignment = Qt::AlignCenter,
            .readOnly = true, .spokenName = spokenName};
}

// A notice reads as its own text; what it is about is its description (see
// showNotice).
constexpr Control note(const char* name, Slot slot, const char* about)
{
    return {.kind = Kind::Label, .name = name, .place = slot,
            .alignment = Qt::AlignLeft | Qt::AlignVCenter, .description = about, .fit = Fit::Wrap};
}

// Room for a capacity's five digits and a little more: the supply's two
// lines hold every box of a battery on a rail at 1280 pixels.
inline int numberBoxWidth(const QWidget* box) { return box->fontMetrics().averageCharWidth() * 8 + 16; }

inline QGridLayout* gridOf(QWidget* container)
{
    auto* grid = new QGridLayout(container);
    if (qobject_cast<CaptionFrame*>(container)) {
        const int top = QFontMetrics(container->font()).height() + 4;
        grid->setContentsMargins(10, top, 10, 10);
    }
    return grid;
}

// A box shows what the plan holds without counting as an edit, and keeps
// the cursor where the user is typing.
inline void showText(QLineEdit* box, std::string_view value)
{
    const QString shown = qtext(value);
    if (box->text() != shown)
        box->setText(shown);
}

// A notice is read by screen readers as what it says. Its place is kept
// when it has nothing to say, so that nothing below it moves.
inline void showNotice(QLabel* label, const QString& text)
{
    if (label->text() != text) {
        label->setText(text);
        label->setAccessibleName(text);
    }
    label->setVisible(!text.isEmpty());
}

inline void keepPlace(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

inline QString sentences(std::string_view first, const std::vector<std::string>& more)
{
    QStringList all;
    if (!first.empty())
        all << qtext(first);
    for (const std::string& s : more)
        all << qtext(s);
    all.removeDuplicates();
    return all.join(QLatin1Char(' '));
}

// A panel out of sight (its dock closed, or behind another's tab) skips
// the plan's changes and catches up once when it comes back into sight.
// In sight until told otherwise: a window not yet shown keeps every panel
// up to date.
class Freshness {
public:
    explicit Freshness(std::function<void()> refresh, bool inSight = true)
        : refresh_(std::move(refresh)), inSight_(inSight), stale_(!inSight)
    {
    }
    void changed()
    {
        if (inSight_)
            refresh_();
        else
            stale_ = true;
    }
    void setInSight(bool inSight)
    {
        inSight_ = inSight;
        if (inSight_ && stale_) {
            stale_ = false;
            refresh_();
        }
    }
    bool isStale() const { return stale_; }

private:
    std::function<void()> refresh_;
    bool inSight_;
    bool stale_;
};

}  // namespace panel
