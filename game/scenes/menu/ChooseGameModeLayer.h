#pragma once

#include <sys/types.h>

#include "engine/scene/Layer.h"
#include "engine/ui/TableView.h"
#include "game/app/GameEnums.h"

namespace engine {
class Scene;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

// The modal choice the menu lays over itself: the mode's title, the three difficulty rows (Easy
// selected when it opens), PLAY GAME, which starts the mode at the chosen level, and MENU, which
// closes the choice. It takes every touch, so nothing of the menu below reacts while it is up.
class ChooseGameModeLayer : public engine::Layer,
                            public engine::ui::TableViewDataSource,
                            public engine::ui::TableViewDelegate {
public:
    // Children of a row, found again by tag when the row is reused.
    static constexpr int TAG_ROW_PICTURE = 1;
    static constexpr int TAG_ROW_NAME = 2;
    static constexpr int TAG_ROW_DESCRIPTION = 3;
    static constexpr int TAG_ROW_HIGHLIGHT = 4;
    static constexpr int ROW_COUNT = 3;
    static constexpr float PLAY_FADE_SECONDS = 1.0f;

    static ChooseGameModeLayer* create(GAME_MODE mode);
    using engine::Layer::init;
    virtual bool init(GAME_MODE mode);
    std::string getDescription() const override { return "ChooseGameModeLayer"; }

    engine::Size cellSizeForTable(engine::ui::TableView* /*table*/) override { return _cellSize; }
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::ui::TableView* /*table*/) override { return ROW_COUNT; }
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;

    // Row 0 Easy, 1 Normal, 2 Hard.
    static GameSkills skillForRow(int row);

    GAME_MODE getGameMode() const { return _gameMode; }
    int getSelectedRow() const { return _selectedRow; }
    engine::ui::TableView* getTableView() const { return _tableView; }
    engine::ui::Button* getPlayGameButton() const { return _playGameButton; }
    engine::ui::Button* getMenuButton() const { return _menuButton; }

protected:
    friend struct engine::RefFactory;
    ChooseGameModeLayer() = default;

    void createGUI();
    void createTouchListener();
    void createListActionButton(engine::Sprite* panel);
    void fillRow(engine::ui::TableViewCell* cell, ssize_t idx);
    engine::ui::TableViewCell* createRow(ssize_t idx);
    void touchButtonEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void buttonPlayGameClicked();
    void buttonMenuClicked();
    // The play scene for the mode at the skill, or null when the mode has none (yet).
    engine::Scene* createPlayScene(GameSkills skill) const;

    GAME_MODE _gameMode = MODE_ENDLESS;
    int _selectedRow = 0;
    engine::Sprite* _panel = nullptr;
    engine::ui::TableView* _tableView = nullptr;
    engine::Size _cellSize;
    engine::ui::Button* _playGameButton = nullptr;
    engine::ui::Button* _menuButton = nullptr;
};
