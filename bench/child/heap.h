#pragma once

#include <cstddef>

// The most heap the process has held at once since it started, in bytes
// (what malloc handed out and was not yet freed, as malloc_usable_size counts
// it). Counted by heap.cpp, which takes glibc's malloc family by symbol
// interposition in the executable it is linked into, so Qt's, fontconfig's
// and libpng's allocations count as much as ours.
std::size_t heapPeakBytes();
