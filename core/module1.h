#pragma once

#include <optional>

// The E12 series over eight decades. The values are a table, not a formula:
// E12 values are rounded historical choices (2.7, 3.3, 4.7 ...) that no
// closed expression reproduces, and the products are kept exactly as the
// double multiplication gives them (2.2 * 100 is 220.00000000000003), because
// the match scan compares against those raw products.
namespace Module1 {

inline constexpr int baseCount = 12;   // serieE12[0..11]
inline constexpr int decadeCount = 8;  // decadi[0..7]

// Sets serieE12 and decadi, then calls res(). Only the first call in a run
// writes anything; the table is constant from then on.
void startupFill();

// Fills tabella(c, r) = serieE12[c] * decadi[r], decade outer, base inner.
void res();

// Read-only access. An element that was never set (before startupFill, or at
// the spare base index 12 / decade index 8, or out of range) is empty.
std::optional<double> serieE12(int c);
std::optional<double> decadi(int r);
std::optional<double> tabella(int c, int r);

}  // namespace Module1
