#pragma once

#include "desktop/host/BoardsView.h"
#include "engine/scene/Layer.h"

namespace desktop {

// The desktop's leaderboard screen over the running scene: both boards, Classic points and
// Time Trial times, each with the player's own line and the best entries, on the game's panel,
// under one line that says where they come from; modal, closed by a tap anywhere.
class LeaderboardOverlay : public engine::Layer {
public:
    static constexpr size_t kShownEntries = 5;         // of each board, from the device's records
    static constexpr size_t kShownGlobalEntries = 10;  // of each board, from the service
    static constexpr const char* kName = "DesktopLeaderboard";

    static LeaderboardOverlay* create(const BoardsView& view);
    using engine::Layer::init;
    bool init(const BoardsView& view);
    std::string getDescription() const override { return "LeaderboardOverlay"; }

private:
    engine::Node* createPanel(const engine::Size& size);
    // Adds the board's heading, best and rows below `top`; gives the y where the next part starts.
    float addBoard(engine::Node* panel, const BoardView& board, size_t rows, float top);
};

}  // namespace desktop
