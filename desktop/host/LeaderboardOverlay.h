#pragma once

#include "engine/scene/Layer.h"

namespace desktop {

class Leaderboard;

// The desktop's leaderboard screen: the best entries of one board over the running scene,
// modal, closed by a tap anywhere.
class LeaderboardOverlay : public engine::Layer {
public:
    static constexpr size_t kShownEntries = 10;
    static constexpr const char* kName = "DesktopLeaderboard";

    static LeaderboardOverlay* create(const Leaderboard& leaderboard, int board);
    bool init(const Leaderboard& leaderboard, int board);
    std::string getDescription() const override { return "LeaderboardOverlay"; }
};

}  // namespace desktop
