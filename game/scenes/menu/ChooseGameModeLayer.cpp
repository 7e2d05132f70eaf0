#include "game/scenes/menu/ChooseGameModeLayer.h"

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetPicture.h"
#include "game/app/GameManager.h"
#include "game/app/GameTables.h"
#include "game/app/GameUtils.h"
#include "game/modes/classic/EndlessScene.h"
#include "game/popups/PopupSupport.h"
#include "game/scenes/base/PictureOrBlank.h"
#include "game/scenes/base/SceneDirectory.h"
#include "game/scenes/base/TitledButton.h"
#include "game/scenes/loading/PartWaitLayer.h"
#include "game/scenes/loading/SceneParts.h"

using engine::Vec2;
using TouchEventType = engine::ui::Widget::TouchEventType;

namespace {

constexpr engine::Color4B ROW_TEXT_COLOR{24, 89, 24, 255};
// Taken from the table itself, so the range check on the mode follows when titles are added or
// removed.
constexpr int MODE_TITLE_COUNT = static_cast<int>(sizeof(listTitleGameMode) / sizeof(listTitleGameMode[0]));

const DifficultyInfo& difficultyOfRow(ssize_t idx) {
    // An index outside the rows falls back to the first entry instead of reading past the table.
    return listDifficultyInfo[idx >= 0 && idx < ChooseGameModeLayer::ROW_COUNT ? idx : 0];
}

}  // namespace

ChooseGameModeLayer* ChooseGameModeLayer::create(GAME_MODE mode) {
    return engine::createAutoreleased<ChooseGameModeLayer>(mode);
}

bool ChooseGameModeLayer::init(GAME_MODE mode) {
    if (!Layer::init()) return false;
    _gameMode = mode;
    createGUI();
    createTouchListener();
    return true;
}

// Takes every touch that starts anywhere on it: the menu below hears none.
void ChooseGameModeLayer::createTouchListener() { PopupSupport::swallowAllTouches(this); }

GameSkills ChooseGameModeLayer::skillForRow(int row) {
    // This order must match listDifficultyInfo: the rows show that table, but the game starts with
    // the skill chosen here. Any row other than 0 or 1 gives the hard skill.
    switch (row) {
        case 0: return SKILL_EASY;
        case 1: return SKILL_NORMAL;
        default: return SKILL_HARD;
    }
}

// Layout

void ChooseGameModeLayer::createGUI() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();

    // The shade and the panel share depth -1, so the order in which they are added puts the panel
    // on top. The table and the buttons, added at the default depth, stand above both.
    engine::LayerColor* shade = engine::LayerColor::create({0, 0, 0, 200}, visible.width, visible.height);
    shade->setPosition(origin);
    addChild(shade, -1);

    _panel = pictureOrBlank("background_options.png");
    _panel->setPosition(PopupSupport::visibleCentre());
    addChild(_panel, -1);
    const engine::Size panel = _panel->getBoundingBox().size;

    // The mode may come from a stored or sent number, so its range is checked as a number.
    const int mode = static_cast<int>(_gameMode);
    const bool knownMode = mode >= 0 && mode < MODE_TITLE_COUNT;
    if (!knownMode) engine::log("ChooseGameModeLayer: no title for mode %i", static_cast<int>(_gameMode));
    // An unknown mode gets an empty title, and the layer still opens.
    engine::Label* title =
        engine::Label::createWithTTF(knownMode ? listTitleGameMode[_gameMode] : "", GameManager::FILE_FONT_NAME, 22);
    title->setPosition(panel.width * 0.5f, panel.height * 0.94f);
    _panel->addChild(title);

    // Set before the table exists, since the table asks this layer about its cells. Three rows
    // take 0.48 of the panel's height and the table has 0.5, so three fit without scrolling.
    _cellSize = engine::Size{panel.width * 0.9f, panel.height * 0.16f};
    _tableView = engine::ui::TableView::create(this, {panel.width * 0.9f, panel.height * 0.5f});
    _tableView->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TOP_DOWN);
    _tableView->setDelegate(this);
    // The table is a child of the layer, not of the panel, so its place on the panel is converted
    // to world coordinates. The panel must already be positioned, and the layer itself must stand
    // at the world's origin.
    _tableView->setPosition(_panel->convertToWorldSpace({panel.width * 0.05f, panel.height * 0.4f}));
    addChild(_tableView);
    _tableView->reloadData();

    createListActionButton(_panel);
}

void ChooseGameModeLayer::createListActionButton(engine::Sprite* panel) {
    const engine::Size size = panel->getBoundingBox().size;
    auto handler = [this](engine::Ref* sender, TouchEventType type) { touchButtonEvent(sender, type); };
    _playGameButton = createTitledButton("btn_long.png", GameManager::STR_PLAY_GAME);
    _menuButton = createTitledButton("btn_short.png", GameManager::STR_MENU);
    const float playHeight = _playGameButton->getBoundingBox().size.height;
    const float menuHeight = _menuButton->getBoundingBox().size.height;
    // The two buttons keep 12 units between them, 6 on each side of a line at 0.19 of the panel's
    // height. With a panel 400 high the line is at 76; buttons 40 and 30 high get their centres at
    // 102 and 55, so their facing edges are at 82 and 70.
    _playGameButton->setPosition(
        panel->convertToWorldSpace({size.width * 0.5f, size.height * 0.19f + 6 + playHeight / 2}));
    _menuButton->setPosition(panel->convertToWorldSpace({size.width * 0.5f, size.height * 0.19f - 6 - menuHeight / 2}));
    for (engine::ui::Button* button : {_playGameButton, _menuButton}) {
        button->addTouchEventListener(handler);
        addChild(button);
    }
}

// Rows

engine::ui::TableViewCell* ChooseGameModeLayer::tableCellAtIndex(engine::ui::TableView* table, ssize_t idx) {
    // A dequeued cell may have belonged to another row, so its contents are refilled; a new one is
    // built only when there is none to reuse.
    engine::ui::TableViewCell* cell = table->dequeueCell();
    if (cell) {
        fillRow(cell, idx);
    } else {
        cell = createRow(idx);
    }
    // Set for new and reused cells alike, because a reused one still has the visibility of its
    // former row.
    if (engine::Node* highlight = cell->getChildByTag(TAG_ROW_HIGHLIGHT)) highlight->setVisible(idx == _selectedRow);
    return cell;
}

engine::ui::TableViewCell* ChooseGameModeLayer::createRow(ssize_t idx) {
    engine::ui::TableViewCell* cell = engine::ui::TableViewCell::create();
    const float width = _cellSize.width, height = _cellSize.height;
    const DifficultyInfo& row = difficultyOfRow(idx);

    engine::Sprite* highlight = pictureOrBlank("text_area.png");
    highlight->setPosition(width * 0.6f, height * 0.5f);
    // Added first so that it lies under the picture and the texts. The tags given here are how
    // fillRow and tableCellAtIndex find the parts again.
    cell->addChild(highlight, 0, TAG_ROW_HIGHLIGHT);

    engine::Sprite* picture = pictureOrBlank(row.picture);
    picture->setPosition(width * 0.15f, height * 0.5f);
    cell->addChild(picture, 0, TAG_ROW_PICTURE);

    engine::Label* name = engine::Label::createWithTTF(row.title, GameManager::FILE_FONT_NAME, 12);
    name->setTextColor(ROW_TEXT_COLOR);
    // Puts the name directly under the picture: with a picture 40 high and a name 12 high, its
    // centre is 20 + 6 = 26 below the picture's.
    name->setPosition(picture->getPositionX(), picture->getPositionY() - picture->getContentSize().height / 2 -
                                                   name->getContentSize().height / 2);
    cell->addChild(name, 0, TAG_ROW_NAME);

    // The text box is 0.7 of the row wide and centred at 0.6, so it runs from 0.25 to 0.95 of the
    // width, to the right of the picture's centre.
    engine::Label* description =
        engine::Label::createWithSystemFont(row.description, "Arial", 9, {width * 0.7f, height}, engine::TextHAlignment::LEFT,
                                            engine::TextVAlignment::CENTER);
    description->setTextColor(ROW_TEXT_COLOR);
    description->setPosition(width * 0.6f, picture->getPositionY());
    cell->addChild(description, 0, TAG_ROW_DESCRIPTION);
    return cell;
}

// A reused row keeps its layout and takes the row's picture and texts.
void ChooseGameModeLayer::fillRow(engine::ui::TableViewCell* cell, ssize_t idx) {
    const DifficultyInfo& row = difficultyOfRow(idx);
    // Each part is looked up by tag and checked for its type; one that is not found is skipped and
    // the others are still updated.
    if (auto* picture = dynamic_cast<engine::Sprite*>(cell->getChildByTag(TAG_ROW_PICTURE)))
        engine::ui::loadPicture(*picture, row.picture, engine::ui::Widget::TextureResType::LOCAL);
    if (auto* name = dynamic_cast<engine::Label*>(cell->getChildByTag(TAG_ROW_NAME))) name->setString(row.title);
    if (auto* description = dynamic_cast<engine::Label*>(cell->getChildByTag(TAG_ROW_DESCRIPTION)))
        description->setString(row.description);
}

void ChooseGameModeLayer::tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) {
    GameUtils::playSoundEffect(SE_INCHYPOP);
    // A touch on the row already selected plays the sound but spares the reload.
    if (!cell || cell->getIdx() == _selectedRow) return;
    _selectedRow = static_cast<int>(cell->getIdx());
    // The selection is stored first, since the reload makes tableCellAtIndex compare each row with
    // it.
    table->reloadData();
}

// Buttons

void ChooseGameModeLayer::touchButtonEvent(engine::Ref* sender, TouchEventType type) {
    // Acts on the release alone, so one press starts one action.
    if (type != TouchEventType::ENDED) return;
    if (sender == _playGameButton) {
        buttonPlayGameClicked();
    } else if (sender == _menuButton) {
        buttonMenuClicked();
    }
}

engine::Scene* ChooseGameModeLayer::createPlayScene(GameSkills skill) const {
    switch (_gameMode) {
        case MODE_ENDLESS:
            return PartWaitLayer::sceneFor(SceneParts::PLAY,
                                           [skill] { return EndlessScene::createScene(skill); });
        case MODE_TIME_TRIAL:
            if (!SceneDirectory::createTimeTrialScene) {
                engine::log("ChooseGameModeLayer: no Time Trial scene to open");
                return nullptr;
            }
            return PartWaitLayer::sceneFor(SceneParts::PLAY,
                                           [skill] { return SceneDirectory::createTimeTrialScene(skill); });
        default: return nullptr;  // a title only: nothing plays it
    }
}

void ChooseGameModeLayer::buttonPlayGameClicked() {
    GameUtils::playSoundEffect(SE_INCHYPOP);
    engine::Scene* play = createPlayScene(skillForRow(_selectedRow));
    // With no scene to open, the layer stays up and the player can still go back to the menu.
    if (!play) return;
    // The new game is the only scene left: a menu pushed over a paused game takes the paused
    // game and its pause screen with it instead of burying them for good.
    engine::Director::getInstance()->replaceAllScenes(engine::TransitionFade::create(PLAY_FADE_SECONDS, play));
}

void ChooseGameModeLayer::buttonMenuClicked() {
    GameUtils::playSoundEffect(SE_INCHYPOP);
    // Kept as the last statement: removal can release the layer, so no member may be used after
    // it. The touch listener goes with the layer, and the menu below hears touches again.
    removeFromParentAndCleanup(true);
}
