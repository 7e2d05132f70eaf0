#pragma once

#include "game/scenes/result/ResultSceneBase.h"

// The scene after a Classic game: five counters, the all-time high score, the leaderboard
// report, sharing of the score, and the way back to a new game or the menu.
class EndlessResultScene : public ResultSceneBase {
public:
    static engine::Scene* createScene(GameSkills skill, long seconds, int bestCombo, int babies, int whirleys,
                                      long score);
    static EndlessResultScene* create(GameSkills skill, long seconds, int bestCombo, int babies, int whirleys,
                                      long score);
    using ResultSceneBase::init;
    virtual bool init(GameSkills skill, long seconds, int bestCombo, int babies, int whirleys, long score);
    std::string getDescription() const override { return "EndlessResultScene"; }

    long getFinalScore() const { return _finalScore; }

protected:
    friend struct engine::RefFactory;
    EndlessResultScene() : ResultSceneBase(MODE_ENDLESS) {}

    void createResultGUI(long seconds, int bestCombo, int babies, int whirleys, long score);
    void PostEndlessScore();

    engine::Scene* createRestartScene() const override;
    std::string getShareText() const override;
    long getShareValue() const override { return _finalScore; }

    long _finalScore = 0;
};
