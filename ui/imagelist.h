#pragma once

#include <QPixmap>
#include <vector>

// The band pictures of the resistor drawing, handed out by their numbers
// counting from 1, the numbers drawBands gives.
class ImageList {
public:
    void add(const QPixmap& picture) { pictures_.push_back(picture); }
    int count() const { return static_cast<int>(pictures_.size()); }

    // A null pixmap for a number outside 1 to count().
    QPixmap picture(int number) const
    {
        return number >= 1 && number <= count() ? pictures_[static_cast<std::size_t>(number - 1)] : QPixmap();
    }

private:
    std::vector<QPixmap> pictures_;
};
