#pragma once

#include <vector>

#include "ui/shared/pictures.h"

// The band pictures of the resistor drawing, handed out by their numbers
// counting from 1, the numbers drawBands gives.
class ImageList {
public:
    void add(const Picture& picture) { pictures_.push_back(picture); }
    int count() const { return static_cast<int>(pictures_.size()); }

    // A null picture for a number outside 1 to count().
    Picture picture(int number) const
    {
        return number >= 1 && number <= count() ? pictures_[static_cast<std::size_t>(number - 1)] : Picture();
    }

private:
    std::vector<Picture> pictures_;
};
