#include "desktop/host/LeaderboardOverlay.h"

#include <algorithm>

#include "desktop/host/Overlay.h"
#include "engine/label/Label.h"
#include "game/app/PanelArt.h"
#include "game/scenes/base/LabelFit.h"

namespace desktop {
namespace {

constexpr float kPanelWidth = 300;
constexpr float kTitleSize = 22, kHeadingSize = 18, kBestSize = 15, kRowSize = 14;
constexpr float kBand = 48;  // the panel picture's title band, which the stretch keeps
constexpr float kSide = 28;  // text keeps this far from the panel's left and right edges
constexpr float kHeadingHeight = 24, kBestHeight = 20, kRowHeight = 18, kGap = 10, kHintHeight = 20,
                kNoteHeight = 18;
constexpr float kScreenMargin = 10;
// The result scenes' colours: the button titles, the record line and the counter rows.
const engine::Color3B kHeadingColour{163, 50, 22};
const engine::Color3B kBestColour{11, 173, 193};
const engine::Color3B kRowColour{0, 153, 51};
const engine::Color3B kHintColour{120, 90, 60};
const engine::Color4B kPlainPanel{70, 50, 35, 240};  // when the panel picture is missing

const engine::Color3B kNoteColour{190, 60, 40};

constexpr float boardHeight(size_t rows) {
    return kHeadingHeight + kBestHeight + kRowHeight * static_cast<float>(rows);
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

LeaderboardOverlay* LeaderboardOverlay::create(const BoardsView& view) {
    return engine::createAutoreleased<LeaderboardOverlay>(view);
}

bool LeaderboardOverlay::init(const BoardsView& view) {
    if (!Layer::init()) return false;
    setName(kName);
    // The shade removes the whole overlay: `this` lives as long as the shade, its child.
    engine::LayerColor* shade = overlay::createModalShade({0, 0, 0, 170}, [this] { removeFromParent(); });
    if (!shade) return false;
    addChild(shade);

    const float note = view.note.empty() ? 0 : kNoteHeight;
    // As tall as the longest board needs: a board of few entries leaves no empty half panel.
    size_t rows = 1;
    for (const BoardView& board : view.boards) rows = std::max(rows, board.rows.size());
    rows = std::min(rows, view.rowsPerBoard);
    const float boards = static_cast<float>(view.boards.size()) * (boardHeight(rows) + kGap);
    const float height = kBand + kGap + note + boards + kHintHeight + kGap * 2;
    engine::Node* panel = createPanel({kPanelWidth, height});
    const engine::Size screen = overlay::visibleSize();
    panel->setPosition(overlay::visibleCentre() - shade->getPosition());
    // A short screen gets the whole panel, smaller.
    panel->setScale(std::min(
        {1.0f, (screen.width - kScreenMargin) / kPanelWidth, (screen.height - 2 * kScreenMargin) / height}));
    shade->addChild(panel);

    addFitted(panel,
              overlay::createLabel("LEADERBOARD", kTitleSize, {kPanelWidth / 2, height - kBand * 0.55f},
                                   engine::Color3B::WHITE, overlay::kTitleFont));
    float y = height - kBand - kGap;
    if (!view.note.empty()) {
        addFitted(panel, overlay::createLabel(view.note, kRowSize, {kPanelWidth / 2, y - kNoteHeight / 2},
                                              kNoteColour));
        y -= kNoteHeight;
    }
    for (const BoardView& board : view.boards) y = addBoard(panel, board, rows, y) - kGap;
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

float LeaderboardOverlay::addBoard(engine::Node* panel, const BoardView& board, size_t rows, float top) {
    const float middle = kPanelWidth / 2;
    float y = top - kHeadingHeight / 2;
    addFitted(panel, overlay::createLabel(board.title, kHeadingSize, {middle, y}, kHeadingColour,
                                          overlay::kTitleFont));
    y -= (kHeadingHeight + kBestHeight) / 2;
    addFitted(panel, overlay::createLabel(board.best, kBestSize, {middle, y}, kBestColour));
    y -= (kBestHeight + kRowHeight) / 2;
    for (size_t i = 0; i < board.rows.size() && i < rows; ++i, y -= kRowHeight) {
        const BoardRow& row = board.rows[i];
        engine::Label* left = overlay::createLabel(row.left, kRowSize, {kSide, y}, kRowColour);
        if (left) left->setAnchorPoint({0, 0.5f});
        if (row.right.empty()) {
            addFitted(panel, left);
            continue;
        }
        engine::Label* right =
            overlay::createLabel(row.right, kRowSize, {kPanelWidth - kSide, y}, kRowColour);
        if (!right || !left) continue;
        right->setAnchorPoint({1, 0.5f});
        // The value keeps its room; a long name is drawn smaller.
        const float room = kPanelWidth - 2 * kSide;
        shrinkToWidth(right, room / 2);
        shrinkToWidth(left, room - right->getContentSize().width * right->getScaleX() - 8);
        panel->addChild(left);
        panel->addChild(right);
    }
    return top - boardHeight(rows);
}

}  // namespace desktop
