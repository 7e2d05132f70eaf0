#include "desktop/host/LeaderboardOverlay.h"

#include <ctime>

#include "desktop/host/Leaderboard.h"
#include "desktop/host/Overlay.h"
#include "engine/label/Label.h"

namespace desktop {
namespace {

constexpr float kTitleSize = 22;
constexpr float kRowSize = 14;
constexpr float kRowHeight = 24;
const engine::Color3B kTitleColour{255, 214, 90};

std::string dateOf(int64_t millis) {
    const time_t seconds = static_cast<time_t>(millis / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

}  // namespace

LeaderboardOverlay* LeaderboardOverlay::create(const Leaderboard& leaderboard, int board) {
    return engine::createAutoreleased<LeaderboardOverlay>(leaderboard, board);
}

bool LeaderboardOverlay::init(const Leaderboard& leaderboard, int board) {
    if (!Layer::init()) return false;
    setName(kName);
    // The shade removes the whole overlay: `this` lives as long as the shade, its child.
    engine::LayerColor* shade = overlay::createModalShade({0, 0, 0, 210}, [this] { removeFromParent(); });
    if (!shade) return false;
    addChild(shade);

    const engine::Size size = overlay::visibleSize();
    const engine::Vec2 centre = overlay::visibleCentre() - shade->getPosition();
    float y = centre.y + size.height * 0.35f;
    if (auto* title =
            overlay::createLabel(Leaderboard::titleOf(board), kTitleSize, {centre.x, y}, kTitleColour))
        shade->addChild(title);
    y -= kRowHeight * 1.5f;

    const std::vector<Leaderboard::Entry> entries = leaderboard.best(board, kShownEntries);
    if (entries.empty()) {
        if (auto* none = overlay::createLabel("No scores yet", kRowSize, {centre.x, y}))
            shade->addChild(none);
    }
    for (size_t rank = 0; rank < entries.size(); ++rank, y -= kRowHeight) {
        const std::string row = std::to_string(rank + 1) + ".  " +
                                Leaderboard::formatScore(board, entries[rank].score) + "   " +
                                dateOf(entries[rank].millis);
        if (auto* label = overlay::createLabel(row, kRowSize, {centre.x, y})) shade->addChild(label);
    }
    if (auto* hint =
            overlay::createLabel("Tap to close", kRowSize, {centre.x, centre.y - size.height * 0.4f}))
        shade->addChild(hint);
    return true;
}

}  // namespace desktop
