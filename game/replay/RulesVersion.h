#pragma once

namespace replay {

// The version of the game's rules: bump it with any change that alters a game's outcome (a rule,
// a number, a random draw, the geometry). A replay is played by the rules its header names, as
// long as this build still knows them; any other version is refused instead of misjudged.
inline constexpr int kRulesVersion = 2;
// The oldest rules this build still plays: games kept in an outbox stay verifiable.
inline constexpr int kOldestRulesVersion = 1;
// From these rules on, a game in play that comes back from the background opens its pause screen.
inline constexpr int kRulesPauseOnComingBack = 2;

inline constexpr bool isKnownRulesVersion(int rules) {
    return rules >= kOldestRulesVersion && rules <= kRulesVersion;
}

}  // namespace replay
