/*
 * Builds the leaderboard screen once, in init, from the scores as they are at that moment; nothing
 * updates it later. The nodes nest as overlay, shade, panel, labels, so a tap on the shade takes
 * everything down by removing the overlay. Layout runs downwards in the panel's own unscaled
 * units: title band, two boards of equal height, then the hint. The panel is scaled as a whole to
 * fit the screen, so the lines need no layout of their own for small ones.
 */
#include "desktop/host/LeaderboardOverlay.h"

#include <algorithm>
#include <ctime>

#include "desktop/host/Leaderboard.h"
#include "desktop/host/LeaderboardText.h"
#include "desktop/host/Overlay.h"
#include "engine/label/Label.h"
#include "game/app/PanelArt.h"
#include "game/scenes/base/LabelFit.h"

namespace desktop {
namespace {

constexpr int kBoards[] = {0, 1};  // Classic, then Time Trial
constexpr float kPanelWidth = 300;
constexpr float kTitleSize = 22, kHeadingSize = 18, kBestSize = 15, kRowSize = 14;
constexpr float kBand = 48;  // the panel picture's title band, which the stretch keeps
constexpr float kSide = 28;  // text keeps this far from the panel's left and right edges
constexpr float kHeadingHeight = 24, kBestHeight = 20, kRowHeight = 18, kGap = 10, kHintHeight = 20;
constexpr float kScreenMargin = 10;
// The result scenes' colours: the button titles, the record line and the counter rows.
const engine::Color3B kHeadingColour{163, 50, 22};
const engine::Color3B kBestColour{11, 173, 193};
const engine::Color3B kRowColour{0, 153, 51};
const engine::Color3B kHintColour{120, 90, 60};
const engine::Color4B kPlainPanel{70, 50, 35, 240};  // when the panel picture is missing

// Counts room for the full number of rows: 24 + 20 + 18 * 5 = 134. The panel's height thus does
// not depend on how many scores exist.
constexpr float boardHeight() {
    return kHeadingHeight + kBestHeight + kRowHeight * LeaderboardOverlay::kShownEntries;
}

// The stored time is in milliseconds and localtime_r wants seconds. The date is given in the local
// time zone.
std::string dateOf(int64_t millis) {
    const time_t seconds = static_cast<time_t>(millis / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// A label inside the panel's text room, drawn smaller when its text is wider.
void addFitted(engine::Node* panel, engine::Label* label) {
    // createLabel gives null when the label cannot be made; that line is then left out and the
    // rest still shows.
    if (!label) return;
    shrinkToWidth(label, panel->getContentSize().width - 2 * kSide);
    panel->addChild(label);
}

}  // namespace

LeaderboardOverlay* LeaderboardOverlay::create(const Leaderboard& leaderboard, int board) {
    return engine::createAutoreleased<LeaderboardOverlay>(leaderboard, board);
}

// The board asked for is ignored, hence the unnamed parameter.
bool LeaderboardOverlay::init(const Leaderboard& leaderboard, int) {
    if (!Layer::init()) return false;
    setName(kName);
    // The shade removes the whole overlay: `this` lives as long as the shade, its child.
    engine::LayerColor* shade = overlay::createModalShade({0, 0, 0, 170}, [this] { removeFromParent(); });
    if (!shade) return false;
    addChild(shade);

    // With the present sizes this is 48 + 10 + 2 * 134 + 10 + 20 + 20 = 376.
    const float height = kBand + kGap + 2 * boardHeight() + kGap + kHintHeight + kGap * 2;
    engine::Node* panel = createPanel({kPanelWidth, height});
    const engine::Size screen = overlay::visibleSize();
    // The panel is a child of the shade, which sits at the visible origin, so that origin is
    // subtracted from the centre.
    panel->setPosition(overlay::visibleCentre() - shade->getPosition());
    // A short screen gets the whole panel, smaller.
    panel->setScale(std::min(
        {1.0f, (screen.width - kScreenMargin) / kPanelWidth, (screen.height - 2 * kScreenMargin) / height}));
    shade->addChild(panel);

    addFitted(panel,
              overlay::createLabel("LEADERBOARD", kTitleSize, {kPanelWidth / 2, height - kBand * 0.55f},
                                   engine::Color3B::WHITE, overlay::kTitleFont));
    // Here y is the top of the next board. At a height of 376 the boards start at 318 and 174, and
    // the second ends at 40, exactly where the hint's line begins (centre 30, height 20). A change
    // to one height constant must keep this sum in step with the height computed above.
    float y = height - kBand - kGap;
    for (int board : kBoards) y = addBoard(panel, leaderboard, board, y) - kGap;
    addFitted(panel, overlay::createLabel("Tap to close", kRowSize,
                                          {kPanelWidth / 2, kGap * 2 + kHintHeight / 2}, kHintColour));
    return true;
}

engine::Node* LeaderboardOverlay::createPanel(const engine::Size& size) {
    engine::Node* panel = engine::Node::create();
    panel->setContentSize(size);
    // Centred, so that both the position and the scale apply about the panel's middle.
    panel->setAnchorPoint({0.5f, 0.5f});
    engine::Node* art =
        PanelArt::createStretchedPanel(PanelArt::LIGHT_PANEL, PanelArt::LIGHT_PANEL_BORDER, size);
    // Falls back to a plain rectangle; should that fail too, the panel is just the text.
    if (!art) art = engine::LayerColor::create(kPlainPanel, size.width, size.height);
    // Order -1 draws the background behind the labels, which are added without an order of their
    // own.
    if (art) panel->addChild(art, -1);
    return panel;
}

// Each label is placed by its vertical centre, so the step between two lines is half the sum of
// their heights: the heading lies 12 below `top`, the best 22 further down and the first row 19
// below that.
float LeaderboardOverlay::addBoard(engine::Node* panel, const Leaderboard& leaderboard, int board,
                                   float top) {
    const float middle = kPanelWidth / 2;
    float y = top - kHeadingHeight / 2;
    addFitted(panel, overlay::createLabel(Leaderboard::titleOf(board), kHeadingSize, {middle, y},
                                          kHeadingColour, overlay::kTitleFont));
    y -= (kHeadingHeight + kBestHeight) / 2;
    // The list arrives best first, so its front is the player's best and its index gives the rank.
    const std::vector<Leaderboard::Entry> entries = leaderboard.best(board, kShownEntries);
    const std::string best =
        entries.empty() ? "No scores yet" : "Your best: " + shownScore(board, entries.front().score);
    addFitted(panel, overlay::createLabel(best, kBestSize, {middle, y}, kBestColour));
    y -= (kBestHeight + kRowHeight) / 2;
    for (size_t rank = 0; rank < entries.size(); ++rank, y -= kRowHeight) {
        const std::string row = std::to_string(rank + 1) + ".  " + shownScore(board, entries[rank].score) +
                                "   " + dateOf(entries[rank].millis);
        engine::Label* label = overlay::createLabel(row, kRowSize, {kSide, y}, kRowColour);
        // Anchored at its left edge, a row starts at the same margin however wide it is or however
        // much it is shrunk.
        if (label) label->setAnchorPoint({0, 0.5f});
        addFitted(panel, label);
    }
    // Gives the full board height even with fewer rows, so the second board does not move up.
    return top - boardHeight();
}

}  // namespace desktop
