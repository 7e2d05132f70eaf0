#pragma once

namespace replay {

// The version of the game's rules: bump it with any change that alters a game's outcome (a rule,
// a number, a random draw, the geometry), so that older replays are refused instead of misjudged.
inline constexpr int kRulesVersion = 1;

}  // namespace replay
