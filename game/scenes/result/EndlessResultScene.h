#pragma once

#include <cstdint>

#include "game/scenes/result/ResultSceneBase.h"

// The scene after a Classic game: five counters, the all-time high score, the leaderboard
// report, sharing of the score, and the way back to a new game or the menu.
class EndlessResultScene : public ResultSceneBase {
public:
    static engine::Scene* createScene(GameSkills skill, int64_t seconds, int bestCombo, int babies,
                                      int whirleys, int64_t score);
    static EndlessResultScene* create(GameSkills skill, int64_t seconds, int bestCombo, int babies,
                                      int whirleys, int64_t score);
    using ResultSceneBase::init;
    virtual bool init(GameSkills skill, int64_t seconds, int bestCombo, int babies, int whirleys,
                      int64_t score);
    std::string getDescription() const override { return "EndlessResultScene"; }

    int64_t getFinalScore() const { return _finalScore; }

protected:
    friend struct engine::RefFactory;
    EndlessResultScene() : ResultSceneBase(MODE_ENDLESS) {}

    void createResultGUI(int64_t seconds, int bestCombo, int babies, int whirleys, int64_t score);
    void PostEndlessScore();

    engine::Scene* createRestartScene() const override;
    std::string getShareText() const override;
    int64_t getShareValue() const override { return _finalScore; }

    int64_t _finalScore = 0;
};
