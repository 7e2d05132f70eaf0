#pragma once

#include <string>

namespace desktop {

// A board's value as its row shows it, never longer than a row holds: points with their digits
// grouped ("1,234,567") up to 999,999,999, then in billions or trillions with two decimals
// ("12.35 B"), then in powers of ten ("1.23e+18"); a Time Trial time as "m:ss.mmm" under an hour,
// "h:mm:ss" under a thousand hours, then in whole hours the same way points are.
std::string shownScore(int board, double score);

}  // namespace desktop
