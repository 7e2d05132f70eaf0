#pragma once

#include <cstdint>

#include "game/scenes/result/ResultSceneBase.h"

// The scene after a Time Trial game: the Classic result scene's twin with four counters, the
// shortest time as its record, the time in milliseconds on the leaderboard and a time to share.
class TimeTrialResultScene : public ResultSceneBase {
public:
    static engine::Scene* createScene(GameSkills skill, int64_t seconds, int rowsCleared, int eggsBroken,
                                      int eggsDropped);
    static TimeTrialResultScene* create(GameSkills skill, int64_t seconds, int rowsCleared, int eggsBroken,
                                        int eggsDropped);
    using ResultSceneBase::init;
    virtual bool init(GameSkills skill, int64_t seconds, int rowsCleared, int eggsBroken, int eggsDropped);
    std::string getDescription() const override { return "TimeTrialResultScene"; }

    int64_t getGameTime() const { return _gameTime; }
    // The share text of a time.
    std::string getStringCaption(int64_t seconds) const;

protected:
    friend struct engine::RefFactory;
    TimeTrialResultScene() : ResultSceneBase(MODE_TIME_TRIAL) {}

    void createResultGUI(int64_t seconds, int rowsCleared, int eggsBroken, int eggsDropped);
    void PostEndlessScore();

    engine::Scene* createRestartScene() const override;
    bool switchesInputOffForMenu() const override { return false; }
    std::string getShareText() const override { return getStringCaption(_gameTime); }
    int64_t getShareValue() const override { return _gameTime; }

    int64_t _gameTime = 0;
};
