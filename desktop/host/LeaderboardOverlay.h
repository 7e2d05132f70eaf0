#pragma once

#include "engine/scene/Layer.h"

namespace desktop {

class Leaderboard;

// The desktop's leaderboard screen over the running scene: both boards, Classic points and
// Time Trial times, each with the player's best and the best entries, on the game's panel;
// modal, closed by a tap anywhere.
class LeaderboardOverlay : public engine::Layer {
public:
    static constexpr size_t kShownEntries = 5;  // of each board
    static constexpr const char* kName = "DesktopLeaderboard";

    // `board` is the one the game asked for; both are shown whichever it is.
    static LeaderboardOverlay* create(const Leaderboard& leaderboard, int board);
    using engine::Layer::init;
    bool init(const Leaderboard& leaderboard, int board);
    std::string getDescription() const override { return "LeaderboardOverlay"; }

private:
    engine::Node* createPanel(const engine::Size& size);
    // Adds the board's heading, best and rows below `top`; gives the y where the next part starts.
    float addBoard(engine::Node* panel, const Leaderboard& leaderboard, int board, float top);
};

}  // namespace desktop
