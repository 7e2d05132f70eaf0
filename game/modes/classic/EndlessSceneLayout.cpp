/*
 * Lays out the score, combo callout, score gain and gem counter around the shared backdrop,
 * footer, pause button and gun. Later pieces take their places from earlier ones, so the order of
 * the steps matters. The labels made here are used without null checks by the score and callout
 * methods, so initInterface must run before play starts.
 */
#include <string>

#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameManager.h"
#include "game/app/GameUtils.h"
#include "game/app/GlobalConstant.h"
#include "game/modes/classic/EndlessScene.h"
#include "game/scenes/base/PictureOrBlank.h"

void EndlessScene::initInterface() {
    const engine::Size design = GameManager::designResolutionSize;
    const float W = design.width;
    const engine::Size game = GlobalConstant::gameSize;

    engine::Sprite* header = layOutBackdrop(design, game, TAG_CHARACTER);

    _talkArea = pictureOrBlank("talkarea.png");
    const engine::Size talkSize = _talkArea->getContentSize();
    _talkArea->setPosition(0.51f * talkSize.width, 1.8f * talkSize.height);
    _talkArea->setVisible(false);
    addChild(_talkArea, 11, TAG_TALK_AREA);

    // Font sizes grow with the design width: 10 at a width of 320, 20 at 640.
    _comboLabel = engine::Label::createWithTTF("Combo!", "Dimbo.ttf", W / 320 * 10);
    _comboLabel->setAnchorPoint({0.5f, 0.5f});
    _comboLabel->setPosition(_talkArea->getPosition());
    _comboLabel->setColor({164, 99, 11});
    _comboLabel->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    _comboLabel->setVisible(false);
    addChild(_comboLabel, 12, TAG_COMBO_LABEL);

    layOutNextEggSignAndFooter(design);

    _scoreLabel = engine::Label::createWithTTF("0", "Noteworthy.ttf", W / 320 * 24);
    _scoreLabel->setPosition(header->getPosition());
    _scoreLabel->setColor(engine::Color3B::RED);
    addChild(_scoreLabel, 11, TAG_SCORE_LABEL);

    layOutPauseAndGun(design, game);
    const engine::Size gunSize = _gun->getContentSize();
    // Shots start 0.3 of the gun's height above its position; _gun has to be laid out first.
    _aim.launchPoint = {_gun->getPositionX(), _gun->getPositionY() + 0.3f * gunSize.height};

    _scoreGainLabel = engine::Label::createWithTTF("", "Noteworthy.ttf", W / 320 * 24);
    _scoreGainLabel->setPosition(0, 0);
    _scoreGainLabel->setColor(engine::Color3B::YELLOW);
    _scoreGainLabel->setVisible(false);
    // Above everything else placed here, the gem counter at 100 included. updateScoreHud moves it
    // to the place of each gain.
    addChild(_scoreGainLabel, 102, TAG_SCORE_GAIN);

    layOutGemCounter();
}

void EndlessScene::layOutGemCounter() {
    const engine::Size game = GlobalConstant::gameSize;
    const float S = GlobalConstant::ABSOLUTE_CONTENT_SCALE;
    _gemCounter = pictureOrBlank("bird_counter.png");
    const engine::Size box = _gemCounter->getBoundingBox().size;
    // Aligned with the top and shifted left by half the width that the scale S takes off. With S
    // 0.9, a game width of 640 and a box 100 wide, x is 50 - 32 = 18; with S 1 there is no shift.
    _gemCounter->setPosition(box.width / 2 - (1 - S) * game.width / 2, game.height - box.height / 2);
    addChild(_gemCounter, 100);

    // Shows the total at the time of layout; a later change appears only when _gemLabel is set
    // again.
    _gemLabel = engine::Label::createWithTTF(format("%i", GlobalConstant::totalGem), "Dimbo.ttf", 24);
    const engine::Size counter = _gemCounter->getContentSize();
    _gemLabel->setPosition(0.7f * counter.width, 0.5f * counter.height);
    _gemCounter->addChild(_gemLabel);
}

// Looked up by tag on each call; null if there is no such child, so callers must test the result.
engine::Node* EndlessScene::pauseButton() const { return getChildByTag(TAG_PAUSE_BUTTON); }
