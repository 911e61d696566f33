#pragma once

// Tables keyed by an enum: one row for each enumerator, in the enum's
// order, so that a key finds its row by its value. Each enum so keyed ends
// with `Last`, an alias of its last enumerator; a table with a row too few or
// too many, or a row out of place, stops the build at its static_assert:
//
//   static_assert(completeTable(kinds, &SupplyKindInfo::kind));
//
// A key outside the table (a value cast from a number) is a fault of the
// program and aborts; a name that no row has is an empty optional the
// caller must handle.

#include <array>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace enumtable {

template <class E>
constexpr std::size_t count()
{
    return static_cast<std::size_t>(E::Last) + 1;
}

// Every enumerator has its row, row i the one of value i.
template <class Row, std::size_t N, class E>
constexpr bool completeTable(const std::array<Row, N>& table, E Row::*key)
{
    if (N != count<E>())
        return false;
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(table[i].*key) != i)
            return false;
    return true;
}

template <class Row, std::size_t N, class E>
const Row& row(const std::array<Row, N>& table, E key)
{
    const auto i = static_cast<std::size_t>(key);
    if (i >= N)
        std::abort();
    return table[i];
}

// The key of the row whose `name` member is this text; empty when none is.
template <class Row, std::size_t N, class E>
std::optional<E> named(const std::array<Row, N>& table, std::string_view Row::*name, std::string_view text,
                       E Row::*key)
{
    for (const Row& r : table)
        if (r.*name == text)
            return r.*key;
    return std::nullopt;
}

}  // namespace enumtable
