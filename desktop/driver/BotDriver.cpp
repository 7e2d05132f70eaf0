#include "desktop/driver/BotDriver.h"

#include "desktop/driver/TouchMapping.h"
#include "engine/director/Director.h"
#include "engine/event/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/playfield/AutoPlayer.h"
#include "game/playfield/PlayFieldLayer.h"
#include "game/popups/HowToPlayLayer.h"
#include "game/scenes/result/ResultSceneBase.h"

namespace driver {
namespace {

// A finger of its own, apart from the script's and the aiming bot's.
constexpr int kRestartFinger = 7;
// The guide's own finger, and the frames the bot looks at a card before it taps on.
constexpr int kGuideFinger = 8;
constexpr uint64_t kFramesPerCard = 30;
// The result screen's walls have slid in and its counters shown by then.
constexpr uint64_t kFramesOnResults = 90;

engine::Director& director() {
    return *engine::Director::getInstance();
}

// The running scene's first child of the given kind, once no transition runs.
template <typename Layer>
Layer* runningLayer() {
    if (director().isInTransition()) return nullptr;
    engine::Scene* scene = director().getRunningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<Layer*>(child)) return layer;
    }
    return nullptr;
}

void tapCentreOf(engine::Node* node, engine::EventTouch::Phase phase, int finger = kRestartFinger) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 centre = node->convertToWorldSpace({size.width / 2, size.height / 2});
    director().queueTouch(phase, finger, designToFramePixel(director().getView(), centre));
}

}  // namespace

BotDriver::BotDriver(BotPlan plan) : _plan(plan) {}
BotDriver::~BotDriver() = default;

PlayFieldLayer* BotDriver::runningPlayField() const {
    return runningLayer<PlayFieldLayer>();
}

ResultSceneBase* BotDriver::runningResults() const {
    return runningLayer<ResultSceneBase>();
}

bool BotDriver::isPressing() const {
    return _bot && _bot->isPressing();
}

void BotDriver::beforeFrame() {
    PlayFieldLayer* field = runningPlayField();
    if (field != _field) {
        // A new play scene (a restart, a new game): a fresh bot, nothing pressed.
        _field = field;
        _bot = field ? std::make_unique<AutoPlayer>(field) : nullptr;
        // Through the director's dispatch, where a player's finger enters (and is recorded).
        if (_bot)
            _bot->setTouchSink([](engine::EventTouch::Phase phase, int finger, const engine::Vec2& world) {
                director().queueDesignTouch(phase, finger, world);
            });
        if (field) _gameFrames = 0;  // the frames of the last game stay for its result screen
    }
    if (field) playOn(field);
    ResultSceneBase* results = runningResults();
    if (results != _results) {
        _results = results;
        _resultFrames = 0;
        if (results) {
            ++_gamesEnded;
            const bool classic = results->getMode() == MODE_ENDLESS;
            if (_onGameEnded)
                _onGameEnded({_gamesEnded, classic ? "classic" : "timetrial", results->getSkill(), _gameFrames});
        }
    }
    if (results && _plan.restartsFromResults) leaveResults(results);
}

void BotDriver::playOn(PlayFieldLayer* field) {
    // The game's frames start when its guide is closed, as its clock does.
    if (HowToPlayLayer* guide = field->getHowToPlay()) {
        readGuide(guide);
        return;
    }
    ++_gameFrames;
    const bool done = _plan.framesPerGame > 0 && _gameFrames > static_cast<uint64_t>(_plan.framesPerGame);
    // Past its frames the bot still finishes a shot it holds, then rests.
    if (_bot && done && !_bot->isPressing()) _bot.reset();
    if (_bot) _bot->update();
}

// As a player reads a first-game guide: a look at each card, then a tap on it, to the last.
void BotDriver::readGuide(HowToPlayLayer* guide) {
    ++_guideFrames;
    if (_guideFrames == kFramesPerCard)
        tapCentreOf(guide->getPanel(), engine::EventTouch::Phase::BEGAN, kGuideFinger);
    if (_guideFrames == kFramesPerCard + 1) {
        tapCentreOf(guide->getPanel(), engine::EventTouch::Phase::ENDED, kGuideFinger);
        _guideFrames = 0;
    }
}

void BotDriver::leaveResults(ResultSceneBase* results) {
    engine::ui::Button* restart = results->getRestartButton();
    if (!restart) return;
    ++_resultFrames;
    if (_resultFrames == kFramesOnResults) tapCentreOf(restart, engine::EventTouch::Phase::BEGAN);
    if (_resultFrames == kFramesOnResults + 1) tapCentreOf(restart, engine::EventTouch::Phase::ENDED);
}

bool BotDriver::afterFrame() {
    PlayFieldLayer* field = runningPlayField();
    if (!field || field != _field) return true;
    std::string why;
    if (field->checkInvariants(&why)) return true;
    _failure = why;
    return false;
}

}  // namespace driver
