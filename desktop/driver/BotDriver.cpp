#include "desktop/driver/BotDriver.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/event/Touch.h"
#include "game/playfield/AutoPlayer.h"
#include "game/playfield/PlayFieldLayer.h"

namespace driver {

BotDriver::BotDriver() = default;
BotDriver::~BotDriver() = default;

PlayFieldLayer* BotDriver::runningPlayField() const {
    engine::Director* director = engine::Director::getInstance();
    if (director->isInTransition()) return nullptr;
    engine::Scene* scene = director->getRunningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* field = dynamic_cast<PlayFieldLayer*>(child)) return field;
    }
    return nullptr;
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
        if (field) ++_games;
    }
    if (_bot) _bot->update();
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
