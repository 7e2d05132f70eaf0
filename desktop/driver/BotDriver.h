#pragma once

#include <memory>
#include <string>

class AutoPlayer;
class PlayFieldLayer;

namespace driver {

// Runs the `--autoplay` bot on whichever play field is on screen, and checks the play field's
// invariants after every frame: a soak run stops at the first broken one.
class BotDriver {
public:
    BotDriver();
    ~BotDriver();

    // Before a logic frame: lets the bot press or release.
    void beforeFrame();
    // After a logic frame: false (with the reason in `failure()`) when an invariant broke.
    bool afterFrame();
    const std::string& failure() const { return _failure; }
    // Whether the bot holds a touch down; it is let go before the bot is taken off.
    bool isPressing() const;
    int shotsSeen() const { return _games; }

private:
    PlayFieldLayer* runningPlayField() const;

    std::unique_ptr<AutoPlayer> _bot;
    PlayFieldLayer* _field = nullptr;
    std::string _failure;
    int _games = 0;
};

}  // namespace driver
