/*
 * Offers to continue a finished endless game, for gems or for a rewarded video. The gem choice is
 * settled at once, while the video choice waits for the host's callbacks: the reward is only noted
 * when it arrives, and the life is given when the video closes. Success ends in `doSaveLife`; a
 * refusal, a failure or a close without reward ends in `onTimeOut`, which leads to the result
 * scene.
 */
#include "engine/event/EventListener.h"
#include "engine/label/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameUtils.h"
#include "game/app/GlobalConstant.h"
#include "game/host/NativeHelper.h"
#include "game/modes/classic/ClassicRules.h"
#include "game/modes/classic/EndlessScene.h"
#include "game/popups/AskShowAnswerLayer.h"

void EndlessScene::logSaveLifeEvent(const char* pattern, const char* parameter, int64_t value) {
    const std::string name =
        format(pattern, GlobalConstant::getGameModeName(MODE_ENDLESS).c_str(), _saveLifeOffers);
    NativeHelper::logFirebaseAnalyticsEvent(name.c_str(), parameter, value);
}

void EndlessScene::showAskSaveLifeMessage(float) {
    // The price is taken with the count before this offer and the video choice with the count
    // after it: after two earlier offers the price uses 2 and the video check 3.
    const int price = ClassicRules::saveLifePrice(_saveLifeOffers);
    ++_saveLifeOffers;
    const bool offerVideo = ClassicRules::isFreeVideoOffered(_saveLifeOffers);
    AskShowAnswerLayer* dialog = AskShowAnswerLayer::create(this, price, offerVideo);
    if (!dialog) {
        onTimeOut();
        return;
    }
    dialog->setPosition(0, -GlobalConstant::layerAdjustPosY);
    addChild(dialog, Z_SAVE_LIFE_DIALOG);
}

void EndlessScene::onSelectedUsingGem(int gemCost) {
    // The dialog's button is disabled without enough gems; a stale or negative price is refused too.
    if (!_isGameOver || gemCost < 0 || GlobalConstant::totalGem < gemCost) {
        onTimeOut();
        return;
    }
    // `doSaveLife` does nothing unless the game is over, so that state is tested above, before
    // gems are taken.
    GlobalConstant::totalGem -= gemCost;
    GameUtils::saveEncryptedGameData();
    _gemLabel->setString(format("%i", GlobalConstant::totalGem));
    doSaveLife();
    logSaveLifeEvent("saveLifeGem_%s_%i", "saveLifeGem", gemCost);
}

void EndlessScene::onSelectedViewFreeVideo() {
    // Set before the video is asked for, since the video callbacks below drop what arrives while
    // this is false.
    _isWaitingForVideo = true;
    _videoReward = 0;
    NativeHelper::showRewardedVideo();
    logSaveLifeEvent("saveLifeFree_%s_%i", "saveLifeFree", 1);
}

void EndlessScene::onReceivedRewardWatchVideo(const char* amount) {
    // A video of another screen is not this offer's answer, and it is never credited here.
    if (!_isWaitingForVideo) return;
    const int reward = GameUtils::convertStringToUInt(amount ? amount : "");
    _videoReward = reward >= 1 ? reward : 0;
    logSaveLifeEvent("saveLifeFree_%s_%i_success", "saveLifeFreeSuccess", reward);
}

void EndlessScene::onCloseRewardWatchVideo() {
    if (!_isWaitingForVideo) return;
    // Cleared first, so a second close neither saves nor ends the game again.
    _isWaitingForVideo = false;
    if (_videoReward > 0) {
        _videoReward = 0;
        doSaveLife();
        return;
    }
    onTimeOut();
    logSaveLifeEvent("saveLifeFree_%s_%i_not_complete", "saveLifeFreeNotComplete", 1);
}

void EndlessScene::onFailToShowWatchVideo() {
    PlayFieldLayer::onFailToShowWatchVideo();
    if (!_isWaitingForVideo) return;
    _isWaitingForVideo = false;
    onTimeOut();
    logSaveLifeEvent("saveLifeFree_%s_%i_fail", "saveLifeFreeFail", 1);
}

void EndlessScene::onTimeOut() {
    // The result scene follows three seconds after the message.
    scheduleOnce(&EndlessScene::showGameOverMsg, 0.5f);
    scheduleOnce(&EndlessScene::moveToEndlessResultScene, 3.5f);
    logSaveLifeEvent("saveLifeTimeOut_%s_%i", "saveLifeTimeOut", 1);
}

void EndlessScene::doSaveLife() {
    if (!_isGameOver) return;  // only a finished game is saved
    resetAllParameters();
    initAllEggs(true);
    ballsMovingDown(true);
    if (engine::Node* pause = pauseButton()) pause->setVisible(true);
    _gun->setVisible(true);
    startPlayCallbacks();
}
