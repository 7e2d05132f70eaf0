#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class AutoPlayer;
class HowToPlayLayer;
class PlayFieldLayer;
class ResultSceneBase;

namespace driver {

// How the bot plays a run of games.
struct BotPlan {
    // The bot lets go after this many frames of each game, so that a Classic game (which it rarely
    // loses) sinks to its end; 0 plays on.
    long framesPerGame = 0;
    // On a result screen the bot taps RESTART GAME: a soak plays game after game in one process.
    bool restartsFromResults = false;
};

// A game that reached its result screen.
struct EndedGame {
    long number = 0;     // 1 for the run's first
    std::string mode;    // "classic" or "timetrial"
    int skill = 0;
    uint64_t frames = 0;  // from its play scene's first frame to the result screen
};

// Runs the `--autoplay` bot on whichever play field is on screen, and checks the play field's
// invariants after every frame: a soak run stops at the first broken one.
class BotDriver {
public:
    explicit BotDriver(BotPlan plan = {});
    ~BotDriver();

    // Before a logic frame: lets the bot press or release.
    void beforeFrame();
    // After a logic frame: false (with the reason in `failure()`) when an invariant broke.
    bool afterFrame();
    const std::string& failure() const { return _failure; }
    // Whether the bot holds a touch down; it is let go before the bot is taken off.
    bool isPressing() const;

    // Called once per game, when its result screen comes up.
    void setOnGameEnded(std::function<void(const EndedGame&)> listener) { _onGameEnded = std::move(listener); }
    long gamesEnded() const { return _gamesEnded; }

private:
    PlayFieldLayer* runningPlayField() const;
    ResultSceneBase* runningResults() const;
    void playOn(PlayFieldLayer* field);
    void readGuide(HowToPlayLayer* guide);
    void leaveResults(ResultSceneBase* results);

    const BotPlan _plan;
    std::unique_ptr<AutoPlayer> _bot;
    PlayFieldLayer* _field = nullptr;
    uint64_t _gameFrames = 0;
    uint64_t _guideFrames = 0;
    ResultSceneBase* _results = nullptr;
    uint64_t _resultFrames = 0;
    long _gamesEnded = 0;
    std::function<void(const EndedGame&)> _onGameEnded;
    std::string _failure;
};

}  // namespace driver
