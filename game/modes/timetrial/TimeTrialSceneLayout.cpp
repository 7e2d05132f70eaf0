/*
 * Builds the HUD and slides the finished grid into view. `initInterface` places the backdrop,
 * clock, pause button and gun, then the progress bar and the final line's emitter, keeping
 * pointers that the clock, progress and grid code update later. `startingGame` needs the eggs
 * already laid out, because it lifts their batch and lets it slide back to where it stood.
 */
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/event/EventListener.h"
#include "engine/label/Label.h"
#include "engine/scene/ParticleMeteor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/GlobalConstant.h"
#include "game/modes/timetrial/TimeTrialScene.h"
#include "game/scenes/base/PictureOrBlank.h"

namespace {

constexpr float SLIDE_IN_SECONDS = 1.5f;
constexpr float SLIDE_IN_ROWS = 11;

}  // namespace

void TimeTrialScene::initInterface() {
    const float W = _screenSize.width;
    engine::Sprite* header = layOutBackdrop(_screenSize, _screenSize, TAG_CHARACTER);
    // Read back by tag after the backdrop is laid out; `prepareLayout` takes its height and copes
    // with a null.
    _rubberBand = static_cast<engine::Sprite*>(getChildByTag(TAG_RUBBER_BAND));

    layOutNextEggSignAndFooter(_screenSize);

    // Placeholder until the first clock tick. The size follows the screen width: 24 at 320 wide,
    // 48 at 640.
    _timeLabel = engine::Label::createWithTTF("0:0", "Noteworthy.ttf", W / 320 * 24);
    _timeLabel->setPosition(header->getPosition());
    _timeLabel->setColor({164, 99, 11});
    addChild(_timeLabel, 11, TAG_TIME_LABEL);

    layOutPauseAndGun(_screenSize, _screenSize);

    layOutProgress();
    layOutFinalLine();
}

void TimeTrialScene::layOutProgress() {
    engine::Sprite* frame = pictureOrBlank("flag_bg.png");
    const engine::Size frameSize = frame->getContentSize();
    frame->setPosition(frameSize.width / 2, frameSize.height / 2);
    addChild(frame, 11, TAG_PROGRESS_FRAME);

    _progressTrack = pictureOrBlank("flag_status.png");
    _progressBar = engine::ProgressTimer::create(_progressTrack);
    _progressBar->setType(engine::ProgressTimer::Type::BAR);
    // Together with the change rate below, this fills the bar from the left edge and leaves its
    // height alone.
    _progressBar->setMidpoint({0, 0});
    _progressBar->setBarChangeRate({1, 0});
    _progressBar->setPercentage(0);
    _progressBar->setPosition(frame->getPosition());
    addChild(_progressBar, 12, TAG_PROGRESS_BAR);

    _progressFlag = pictureOrBlank("flag.png");
    // The same formula as in `updatePlayingStatus`; change both, or the flag jumps at the first
    // update.
    _progressFlag->setPosition(_progressBar->getPercentage() / 100 * _progressTrack->getContentSize().width,
                               0.7f * _progressFlag->getContentSize().height);
    _progressFlag->setScaleX(-1);
    addChild(_progressFlag, 13, TAG_PROGRESS_FLAG);
}

void TimeTrialScene::layOutFinalLine() {
    _finalLineHolder = pictureOrBlank("fire.png");
    _finalLineHolder->setPosition(0, 0);
    addChild(_finalLineHolder, 0);

    _finalLineEmitter = engine::ParticleMeteor::create();
    if (!_finalLineEmitter) return;
    _finalLineEmitter->setTextureByName("fire.png");
    _finalLineEmitter->setGravity({0, 0});
    _finalLineEmitter->setStartSize(20);
    _finalLineEmitter->setEndSize(10);
    // `_finalLineY` is still 0 at this point of `init`; `runFinalLineEffect` sets the real height
    // before the sparks are used.
    _finalLineEmitter->setPosition(-_screenSize.width / 2, _finalLineY + 0.25f * static_cast<float>(_eggHeight));
    _finalLineHolder->addChild(_finalLineEmitter, 0);
    // Silent until `stopMovingUpDown` finds the ceiling near the line.
    _finalLineEmitter->stopSystem();
}

void TimeTrialScene::startingGame() {
    if (_eggBatch) {
        // Input waits for the grid to stand: a shot would meet eggs still sliding in.
        if (_touchListener) _touchListener->setEnabled(false);
        const engine::Vec2 home = _eggBatch->getPosition();
        // With eggs 100 high the grid starts 11 * 90 = 990 units above its place.
        _eggBatch->setPosition(home.x, home.y + SLIDE_IN_ROWS * 0.9f * static_cast<float>(_eggHeight));
        // The closing callback gives touch back, so a slide that is cut short must restore it some
        // other way.
        auto* slide = engine::Sequence::create(engine::MoveTo::create(SLIDE_IN_SECONDS, home),
                                               engine::CallFunc::create([this] { stopMovingUpDown(); }));
        slide->setTag(TAG_MOVE_DOWN_ACTION);
        _eggBatch->runAction(slide);
    }
    schedule(&TimeTrialScene::showPlayingTime, 0.1f);
}
